#pragma once

#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

#include <QDateTime>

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
}

namespace backlog {

// Manual backlog entry: the laboratory lines of requests charged elsewhere
// (at the cashier, on paper), so that their results can be entered. The
// technologist picks a walk-in, a charge patient (an out-patient visit) or a
// confined patient, gives the requesting doctor, the charge-slip number the
// request already carries (CS #, digits only) and its receipt (OR #), enters
// the exams (ExamLineController with backlogProfile(), priced by the room
// class) and saves: the laboratory master lines alone, under "M" + CS # + "L",
// in one transaction; no number is drawn, nothing is charged. Save/Print then
// prints the lines' charge slip.
class frmBackLogEntry : public ui::Screen {
    Q_OBJECT
    // Stored; nothing in the system sets or reads them.
    Q_PROPERTY(QString GetSpecimen READ GetSpecimen WRITE setGetSpecimen)
    Q_PROPERTY(QString GetSpecimenID READ GetSpecimenID WRITE setGetSpecimenID)
    Q_PROPERTY(bool Cancelled READ Cancelled WRITE setCancelled)

public:
    explicit frmBackLogEntry(QWidget *parent = nullptr);
    ~frmBackLogEntry() override;

    QString GetSpecimen() const { return m_getSpecimen; }
    void setGetSpecimen(const QString &v) { m_getSpecimen = v; }
    QString GetSpecimenID() const { return m_getSpecimenId; }
    void setGetSpecimenID(const QString &v) { m_getSpecimenId = v; }
    bool Cancelled() const { return m_cancelled; }
    void setCancelled(bool v) { m_cancelled = v; }

    // Of the last save.
    QString backlogReference() const { return m_backlogReference; }
    QString savedPatientName() const { return m_savedPatientName; }
    QDateTime requestDateTime() const { return m_requestDateTime; }
    bool saveSucceeded() const { return m_saveSucceeded; }
    bool savedSinceOpen() const { return m_savedSinceOpen; }
    charging::ExamLineController *examLines() const { return m_lines; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void Initialize_TableInput();
    bool Search_RegisteredOPD();
    void ClearPatient();
    void ClearEntry();
    void EnableEntry();
    void LookUpDoctor();
    bool ValidateExamCodes();
    void SaveBacklogRequests();
    void PrintChargeSlip();
    // The hidden package path: the members of the package in the package box
    // as the exam lines.
    void LoadPackageExams();

    void optPatientType_Click(int index);
    void txtLName_Enter();
    void txtDoctorID_Change();
    void txtDoctorID_Enter();
    void txtDoctorID_Validate(bool &Cancel);
    void txtDoctorName_Validate(bool &Cancel);
    void txtCSNum_KeyPress(int &KeyAscii);
    void txtPackageCode_Enter();
    void cmdRequestEntry_Click(int index);
    void cmdCancel_Click();

    core::LabelArray lblHeader;
    QCheckBox *chkService;
    QGroupBox *Frame2;
    std::array<QRadioButton *, 3> optPatientType{};
    QLineEdit *txtLName;
    std::array<QLabel *, 14> lblRequest{}; // 13: "Transaction No. :" / "Hospital No. :"
    QLineEdit *txtHospNum;
    QLineEdit *txtSex;
    QLineEdit *txtAge;
    QLineEdit *txtStatus;
    QLineEdit *txtDoctorID;
    QPushButton *cmdBrowseDoctor;
    QLineEdit *txtDoctorName;
    QComboBox *cboTransplant;
    QComboBox *cboDialysis;
    QLineEdit *txtCSNum;
    QLineEdit *txtORNum;
    QLabel *lblBatchTotal;
    QGroupBox *fraTable;
    QMGrid::ctlGrid *grdInput;
    QGroupBox *fraSpecimen;
    QTreeWidget *lvwSpecimen;
    std::array<QPushButton *, 5> cmdRequestEntry{}; // 0 Save/Next, 1 Save/Exit, 3 Save/Print, 4 Exit
    QPushButton *cmdCancel;
    QLabel *lblToday;
    // Carried but never shown.
    QLineEdit *txtIdNumber;
    QLineEdit *txtRoomClassId;
    QLineEdit *txtRoom;
    QLineEdit *txtAccountNum;
    QLabel *lblTotalRequests;
    QLabel *lblPackage;
    QLineEdit *txtPackageCode;
    QLineEdit *txtPackageName;
    QPushButton *cmdBrowse;

private:
    int patientType() const;
    void setSaveButtons(bool enabled);
    void fillPatient(const QString &hospNum, const QString &idNum, const QString &name, const QString &sex,
                     const QString &age, const QString &civilStatus);

    charging::ExamLineController *m_lines = nullptr;
    QString m_getSpecimen;
    QString m_getSpecimenId;
    bool m_cancelled = false;

    bool m_saveSucceeded = false;
    bool m_savedSinceOpen = false;
    QString m_backlogReference;
    QString m_savedPatientName;
    QDateTime m_requestDateTime;
};

} // namespace backlog
