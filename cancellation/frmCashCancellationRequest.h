#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace cancellation {

class ChargeSlipRequests;

// "Request For Refund": the clerk loads the charge slip of a cash-basis
// patient who paid at the cashier, tags the lines to refund (paid ones too)
// and cancels them for refund, all of them or none, unless the patient's
// account is closed, the admission is under a pre-paid package or the
// patient is billed; the refund form for the cashier follows. The same
// screen reprints the charge slip as a duplicate. Only a user who may cancel
// requests opens it.
class frmCashCancellationRequest : public ui::Screen {
    Q_OBJECT

public:
    explicit frmCashCancellationRequest(QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void cmdCancel_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    // True when the refund was committed.
    bool CancelRequestsForRefund();
    void PrintRefundForm();
    void PrintDuplicateChargeSlip();

    core::LabelArray lblHeader;
    ChargeSlipRequests *requests;
    QLabel *Label1;
    QLabel *imgHelp;
    QPushButton *cmdPrint;
    QPushButton *cmdCancel;
    QPushButton *cmdClose;
};

} // namespace cancellation
