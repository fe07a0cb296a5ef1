#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

#include <QDate>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace QMGrid {
class ctlGrid;
}

namespace charging {

class ExamLineController;

// Cash-patient assessment entry: prices laboratory exams for a patient who
// pays at the cashier and gives them an assessment number ("LB" and the
// counter). The clerk picks the kind of patient (walk-in, OPD/regular,
// confined), finds the patient, gives the requesting doctor (a code, or "0"
// and a typed name), enters the exam lines (ExamLineController, priced by the
// patient's rate class A to G) and ends with Save/Next, Save/Exit or
// Save/Print, which post the lines (postAssessment) and, for Save/Print,
// print the cash-patient charge slip.
class frmAssessmentEntry : public ui::Screen {
    Q_OBJECT
    // Stored; nothing in the system reads them.
    Q_PROPERTY(QString GetSpecimen READ GetSpecimen WRITE setGetSpecimen)
    Q_PROPERTY(QString GetSpecimenID READ GetSpecimenID WRITE setGetSpecimenID)
    Q_PROPERTY(bool Cancelled READ Cancelled WRITE setCancelled)

public:
    explicit frmAssessmentEntry(QWidget *parent = nullptr);
    ~frmAssessmentEntry() override;

    QString GetSpecimen() const { return m_getSpecimen; }
    void setGetSpecimen(const QString &v) { m_getSpecimen = v; }
    QString GetSpecimenID() const { return m_getSpecimenId; }
    void setGetSpecimenID(const QString &v) { m_getSpecimenId = v; }
    bool Cancelled() const { return m_cancelled; }
    void setCancelled(bool v) { m_cancelled = v; }

    // The number and patient of the last posting.
    QString assessmentNumber() const { return m_assessmentNum; }
    QString savedPatientName() const { return m_savedPatient; }
    ExamLineController *examLines() const { return m_lines; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void Initialize_TableInput();
    void EnableEntry();
    void DisableEntry();
    void ClearEntry();
    void LookUpDoctor(const QString &criterion);
    bool ValidateExamCodes();
    void SaveAssessment();
    void PrintChargeSlip();
    bool Search_RegisteredOPD();
    // Explodes the package of the package box into the exam grid.
    void LoadPackageExams();

    void optPatientType_Click(int index);
    void txtLName_Enter();
    void txtDoctorID_Change();
    void txtDoctorID_Enter();
    void txtDoctorName_Validate(bool &Cancel);
    void txtPackageCode_Enter();
    void cmdSaveNext_Click();
    void cmdSaveExit_Click();
    void cmdSavePrint_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    core::LabelArray lblHeader;
    QGroupBox *fraPatientType;
    std::array<QRadioButton *, 3> optPatientType{};
    QLineEdit *txtLName;
    QLabel *lblHospNum; // lblRequest(13)
    QLineEdit *txtHospNum;
    QLineEdit *txtSex;
    QLineEdit *txtAge;
    QLineEdit *txtStatus;
    QLineEdit *txtDoctorID;
    QPushButton *cmdBrowseDoctor;
    QLineEdit *txtDoctorName;
    QGroupBox *fraTable;
    QMGrid::ctlGrid *grdInput;
    QGroupBox *fraSpecimen;
    QTreeWidget *lvwSpecimen;
    QLabel *lblBatchTotal;
    QLabel *lblToday;
    QPushButton *cmdSaveNext;  // cmdRequestEntry(0)
    QPushButton *cmdSaveExit;
    QPushButton *cmdSavePrint; // cmdRequestEntry(3)
    QPushButton *cmdCancel;
    QPushButton *cmdExit;      // cmdRequestEntry(4)
    // Carried but never shown.
    QLineEdit *txtIdNumber;
    QLineEdit *txtRoomClassId;
    QLineEdit *txtRoom;
    QComboBox *cboTransplant;
    QComboBox *cboDialysis;
    QCheckBox *chkService;
    QLabel *lblPackage;
    QLineEdit *txtPackageCode;
    QPushButton *cmdBrowse;
    QLineEdit *txtPackageName;

private:
    enum class SaveButton { Next, Exit, Print };
    void runSave(SaveButton button);
    void setSaveButtons(bool enabled);
    int patientKind() const;

    ExamLineController *m_lines = nullptr;
    QString m_getSpecimen;
    QString m_getSpecimenId;
    bool m_cancelled = false;

    QString m_assessmentNum;
    QString m_savedPatient;
    bool m_saved = false;
    // Lets the screen close without the exit question.
    bool m_skipExitQuestion = false;
};

} // namespace charging
