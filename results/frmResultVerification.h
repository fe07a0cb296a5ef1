#pragma once

#include "results/requestheader.h"

#include "platform/hospital/components.h"
#include "platform/ui/screen.h"

#include <memory>

class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace results {

// "Verification": the results of one section and date range that wait for
// verification. The exam chosen shows its request's header and goes to the
// hospital system's result entry to be verified; the list is then read
// again, and the screen closes once none is left.
class frmResultVerification : public ui::Screen {
    Q_OBJECT
public:
    explicit frmResultVerification(QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;
    void Form_Activate();

    void InitVerificationColumns();
    // False when the list came back empty and the screen closed.
    bool LoadVerificationList();
    // False when the request's header was not found (the user was told).
    bool ShowVerificationHeader(const QString &requestNum);

    void grdResults_DblClick();
    void cmdExit_Click();

    RequestHeaderView header;
    QList<QLabel *> &lblHeader = header.lblHeader;
    QGroupBox *fraDetails;
    QTreeWidget *grdResults;
    QPushButton *cmdExit;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showList(bool list);

    std::shared_ptr<hospital::IResultEntry> m_component;
};

} // namespace results
