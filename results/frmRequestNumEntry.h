#pragma once

#include "platform/ui/screen.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace results {

// "Request Form Entry": the administrator's deletion of a wrongly entered
// result, by its request number, so that the request takes a new result.
// Used from the keyboard: Enter deletes, Esc leaves.
class frmRequestNumEntry : public ui::Screen {
    Q_OBJECT
public:
    explicit frmRequestNumEntry(QWidget *parent = nullptr);

    void Form_Load() override;

    void cmdDelete_Click();
    void cmdCancel_Click();

    QFrame *Frame1;
    QLineEdit *txtRequestNum;
    QPushButton *cmdDelete;
    QPushButton *cmdCancel;
};

} // namespace results
