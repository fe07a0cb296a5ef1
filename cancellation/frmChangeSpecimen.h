#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

class QLineEdit;
class QPushButton;

namespace cancellation {

class ChargeSlipRequests;

// "Change Exam's Specimen": the specimen recorded for one request line of a
// charge slip is replaced by another of those allowed for its exam; a line
// that has a result already is changed after a warning, its result kept.
class frmChangeSpecimen : public ui::Screen {
    Q_OBJECT

public:
    explicit frmChangeSpecimen(QWidget *parent = nullptr);

    void Form_Load() override;

    void grdRequests_GotFocus();
    void grdRequests_Click();
    void grdRequests_KeyDown(int &KeyCode, int Shift);
    void txtCSNum_KeyDown(int &KeyCode, int Shift);
    void txtSpecimenId_Validate(bool &Cancel);
    void cmdBrowse_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    core::LabelArray lblHeader;
    ChargeSlipRequests *requests;
    QLineEdit *txtSpecimenId;
    QPushButton *cmdBrowse;
    QLineEdit *txtSpecimen;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;
    QPushButton *cmdExit;

private:
    void copyLineSpecimen();
};

} // namespace cancellation
