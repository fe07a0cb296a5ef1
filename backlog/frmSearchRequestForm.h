#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

class QLineEdit;
class QPushButton;

namespace backlog {

// Where a clerk starts a request form: a charge slip named by its number
// (or found by the patient's last name through the charge-slip number
// search) or by its O.R. number; the slip's patient fills frmRequestForm,
// which then shows. The window stays open for the next slip.
class frmSearchRequestForm : public ui::Screen {
    Q_OBJECT

public:
    explicit frmSearchRequestForm(QWidget *parent = nullptr);

    void txtCSNum_Enter();
    void cmdSearch_Click();

    core::LabelArray lblHeader;
    QLineEdit *txtCSNum;
    QLineEdit *txtORNum;
    QPushButton *cmdSearch;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void backToSlipNumber();
};

} // namespace backlog
