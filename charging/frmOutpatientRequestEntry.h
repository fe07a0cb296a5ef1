#pragma once

#include "charging/chargeposting.h"
#include "charging/requestsave.h"
#include "core/screenhelpers.h"
#include "patients/lookupwindow.h"
#include "platform/ui/screen.h"

#include <QDateTime>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace QMGrid {
class ctlGrid;
}

namespace charging {

class ExamLineController;

// Out-patient request entry: charges laboratory exams to a registered
// out-patient or emergency visit under a new charge slip. The clerk types
// the visit number, gives the requesting doctor (a code, or "0" and a typed
// name), enters the exam lines (ExamLineController with outpatientProfile())
// and ends with Save/Next, Save/Exit or Save/Print, which post the lines
// (postRequestLines) and, for Save/Print, print the charge slip
// (PrintChargeSlip).
//
// The patient lookup window writes a chosen visit or walk-in into the
// header through patients::LookupOpener: setLookupEntryText(0, ...) the
// visit number box, setLookupLabel(0 to 4, ...) the account number, sex,
// age, name and hospital number labels, setLookupExamCell the exam grid.
class frmOutpatientRequestEntry : public ui::Screen, public patients::LookupOpener {
    Q_OBJECT
    // Set by the main window; it changes nothing on the screen.
    Q_PROPERTY(int mode READ mode WRITE setMode)
    // Stored; nothing in the system sets them.
    Q_PROPERTY(QString GetSpecimen READ GetSpecimen WRITE setGetSpecimen)
    Q_PROPERTY(QString GetSpecimenID READ GetSpecimenID WRITE setGetSpecimenID)
    Q_PROPERTY(bool Cancelled READ Cancelled WRITE setCancelled)
    Q_PROPERTY(double Discounted READ Discounted WRITE setDiscounted)
    Q_PROPERTY(QString DonorName READ DonorName WRITE setDonorName)
    Q_PROPERTY(bool WithDonor READ WithDonor WRITE setWithDonor)

public:
    explicit frmOutpatientRequestEntry(QWidget *parent = nullptr);
    ~frmOutpatientRequestEntry() override;

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    QString GetSpecimen() const { return m_getSpecimen; }
    void setGetSpecimen(const QString &v) { m_getSpecimen = v; }
    QString GetSpecimenID() const { return m_getSpecimenId; }
    void setGetSpecimenID(const QString &v) { m_getSpecimenId = v; }
    bool Cancelled() const { return m_cancelled; }
    void setCancelled(bool v) { m_cancelled = v; }
    double Discounted() const { return m_discounted; }
    void setDiscounted(double v) { m_discounted = v; }
    QString DonorName() const { return m_donorName; }
    void setDonorName(const QString &v) { m_donorName = v; }
    bool WithDonor() const { return m_withDonor; }
    void setWithDonor(bool v) { m_withDonor = v; }

    // The number and request date-time of the last posting.
    QString chargeSlip() const { return m_chargeSlip; }
    QDateTime requestDate() const { return m_requestDate; }
    ExamLineController *examLines() const { return m_lines; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    bool Search_RegisteredOPD();
    void Initialize_TableInput();
    void ClearEntry();
    void EnableEntry();
    bool ValidateExamCodes();
    bool ConfirmStudyCharges();
    void LookUpStudy();
    void SaveRequests();
    void PrintChargeSlip();

    void txtRequestEntry_KeyDown(int &KeyCode, int Shift);
    void txtRequestEntry_Enter();
    void cmdBrowse_Click();
    void txtDoctorID_Change();
    void txtDoctorID_Enter();
    void cmdDoctor_Click();
    void txtDoctorName_Validate(bool &Cancel);
    void cmdSaveNext_Click();
    void cmdSaveExit_Click();
    void cmdSavePrint_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    void cmdCDF_Click();

    // patients::LookupOpener
    void setLookupEntryText(int index, const QString &text) override;
    void setLookupLabel(int index, const QString &caption) override;
    void selectLookupEntryText(int index) override;
    void setLookupEntryEnabled(int index, bool enabled) override;
    void enableLookupDoctorEntry() override;
    void setLookupExamCell(int row, int col, const QVariant &value) override;

    core::LabelArray lblHeader;
    std::array<QLineEdit *, 1> txtRequestEntry{};
    QPushButton *cmdBrowse;
    std::array<QLabel *, 5> lblRequestEntry{};
    QLineEdit *txtDoctorID;
    QPushButton *cmdDoctor;
    QLineEdit *txtDoctorName;
    QLabel *lblPackage;
    QGroupBox *fraTable;
    QMGrid::ctlGrid *grdInput;
    QLabel *lblBatchTotal;
    QLabel *lblToday;
    QPushButton *cmdSaveNext;
    QPushButton *cmdSaveExit;
    QPushButton *cmdSavePrint;
    QPushButton *cmdCancel;
    QPushButton *cmdExit;
    QGroupBox *fraSpecimen;
    QTreeWidget *lvwSpecimen;
    // Carried but never shown.
    QComboBox *cboTransplant;
    QComboBox *cboDialysis;
    QCheckBox *chkService;
    QGroupBox *fraStudy;
    QLineEdit *txtStudyId;
    QLineEdit *txtStudyName;
    QPushButton *cmdBrowseStudy;
    QLabel *lblPatientType;
    QPushButton *cmdCDF;
    QLabel *lblTotalRequests;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void runSave(SaveButton button);
    void setSaveButtons(bool enabled);
    void lookUpVisit(bool askPackage);
    void searchDoctor();
    void showDoctorName();

    ExamLineController *m_lines = nullptr;
    int m_mode = 0;
    QString m_getSpecimen;
    QString m_getSpecimenId;
    bool m_cancelled = false;
    double m_discounted = 0;
    QString m_donorName;
    bool m_withDonor = false;

    QString m_chargeSlip;
    QDateTime m_requestDate;
    bool m_saveSucceeded = false;
    // Lets the screen close without the exit question.
    bool m_saved = false;
};

} // namespace charging
