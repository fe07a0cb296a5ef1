#pragma once

#include "core/clsChargeProperties.h"
#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace QMGrid {
class ctlGrid;
}

namespace cancellation {

// "CREDIT MEMO": credits back charged items of an in-patient's admission or
// a charge patient's visit, line by line (charge slip, item, quantity), and
// prints the credit memo form. The lines are checked again and posted in one
// transaction when saved.
class frmRefund : public ui::Screen {
    Q_OBJECT

public:
    explicit frmRefund(QWidget *parent = nullptr);

    // The grid's columns.
    enum Column { CS = 1, ItemCode = 2, Desc = 3, Dept = 4, QtyIssued = 5, Charged = 6, Qty = 7, Credit = 8, Price = 9 };

    // The unit price of a charged amount, to the cent; none for a charged
    // quantity of 0.
    static std::optional<double> UnitPrice(double amount, qint16 quantity);
    static double LineAmount(double price, qint16 quantity);
    static bool IsQuantityAllowed(qint16 quantityCharged, qint16 quantity);
    // A cell's text as a quantity: whole numbers, a fraction rounded half to
    // even; 0 for anything else or beyond the 16-bit range.
    static qint16 QuantityOf(const QString &text);

    void Form_Load() override;

    void FillMemoPatientTypes();
    void Initialize_TableInput();
    void ClearCreditMemoScreen();
    void LoadCreditMemoPatient();
    bool ShowCreditMemoPatient();
    bool IsChargeSlipValid();
    bool IsLineUnique(const QString &csNumber, const QString &code, bool onlyWithCode) const;
    bool SaveCreditMemo();
    bool PrintCreditMemo();

    void cboPatientType_Change();
    void txtAdmNum_Change();
    void txtAdmNum_KeyPress(int &KeyAscii);
    void grdInput_CellEntered();
    void grdInput_CellEdited();
    void grdInput_Key(int &KeyCode);
    void grdInput_Validate(bool &Cancel);
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdPrintCreditMemo_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    core::LabelArray lblHeader;
    QComboBox *cboPatientType;
    QLineEdit *txtAdmNum;
    QPushButton *cmdSerach;
    QLabel *lblHospNum, *lblPatientName, *lblAge, *lblSex, *lblRoom, *lblDoctor, *lblCompany;
    QLabel *lblCreditMemo;   // beside "Total Charges"
    QLabel *lblTotalCharges; // beside "Credit Memo"
    QGroupBox *frame3;
    QMGrid::ctlGrid *grdInput;
    QPushButton *cmdPrintCreditMemo;
    QPushButton *cmdSave;
    QPushButton *cmdPrint;
    QPushButton *cmdCancel;
    QPushButton *cmdExit;

    bool LineRefused = false;
    bool QuantityRefused = false;
    QString PatientBillingDate;

private:
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QVariant &value);
    void refuseLine(const QString &text, const QString &title, bool critical = false);
    void showTotals();
    // Fills the current line from a charged item; false (told) when its
    // charged quantity gives no unit price.
    bool fillLine(const QString &cs, const QString &code, const QString &description, const QString &dept,
                  qint16 quantity, double amount, bool withCredit);
    void enterChargeSlip(int &KeyCode);
    void enterItemCode(int &KeyCode);
    void enterQuantity();
    QVariantMap pick(const QVariantMap &properties);

    std::unique_ptr<core::clsChargeProperties> ChargeDetails;
};

} // namespace cancellation
