#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

class QPushButton;

namespace cancellation {

class ChargeSlipRequests;

// "Laboratory Requests Cancellation": the clerk loads a charge slip, tags
// the lines to cancel (with the quantity to cancel on a line of several)
// and cancels them, all of them or none, unless the patient's account is
// closed, the admission is under a pre-paid package or the patient is
// billed; the same screen reprints the charge slip as a duplicate.
class frmCancellation : public ui::Screen {
    Q_OBJECT

public:
    explicit frmCancellation(QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void cmdCancel_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void CancelTaggedRequests();
    void PrintDuplicateChargeSlip();

    // "Y" for a patient who pays at the cashier, by the slip's patient type.
    static QString cashFlag(const QString &patientType);

    core::LabelArray lblHeader;
    ChargeSlipRequests *requests;
    QPushButton *cmdPrint;
    QPushButton *cmdCancel;
    QPushButton *cmdClose;
};

} // namespace cancellation
