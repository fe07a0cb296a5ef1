#pragma once

#include "charging/requestsave.h"
#include "core/screenhelpers.h"
#include "platform/hospital/components.h"
#include "platform/ui/screen.h"

#include <QDateTime>

#include <array>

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

// In-patient request entry: charges laboratory exams to a confined patient
// under a new charge slip. The clerk types the admission number (or browses
// for it), keeps the attending doctor or picks another requesting doctor,
// enters the exam lines (ExamLineController with inpatientProfile(), priced
// at the rate of the admission's room class) and ends with Save/Next,
// Save/Exit or Save/Print; Save/Print previews the charge slip in the report
// viewer, from which the clerk prints.
//
// The patient that the header shows is the admission of the last look-up
// that succeeded, and it alone is what the posting charges and what prices
// new lines: a look-up that is refused or fails clears the header and the
// lines, so the number typed in the box is never posted beside another
// patient's fields.
class frmInpatientRequestEntry : public ui::Screen {
    Q_OBJECT
    // Written by callers; it shows nothing and reads back empty.
    Q_PROPERTY(QString TitleHeading READ TitleHeading WRITE setTitleHeading)
    // Stored; nothing in the system reads them.
    Q_PROPERTY(QString GetSpecimen READ GetSpecimen WRITE setGetSpecimen)
    Q_PROPERTY(QString GetSpecimenID READ GetSpecimenID WRITE setGetSpecimenID)
    Q_PROPERTY(bool Cancelled READ Cancelled WRITE setCancelled)
    Q_PROPERTY(bool WithDonor READ WithDonor WRITE setWithDonor)
    Q_PROPERTY(double Discounted READ Discounted WRITE setDiscounted)
    Q_PROPERTY(QString DonorName READ DonorName WRITE setDonorName)

public:
    explicit frmInpatientRequestEntry(QWidget *parent = nullptr);
    ~frmInpatientRequestEntry() override;

    QString TitleHeading() const { return QString(); }
    void setTitleHeading(const QString &) {}
    QString GetSpecimen() const { return m_getSpecimen; }
    void setGetSpecimen(const QString &v) { m_getSpecimen = v; }
    QString GetSpecimenID() const { return m_getSpecimenId; }
    void setGetSpecimenID(const QString &v) { m_getSpecimenId = v; }
    bool Cancelled() const { return m_cancelled; }
    void setCancelled(bool v) { m_cancelled = v; }
    bool WithDonor() const { return m_withDonor; }
    void setWithDonor(bool v) { m_withDonor = v; }
    double Discounted() const { return m_discounted; }
    void setDiscounted(double v) { m_discounted = v; }
    QString DonorName() const { return m_donorName; }
    void setDonorName(const QString &v) { m_donorName = v; }

    // The number and request date-time of the last posting.
    QString chargeSlip() const { return m_chargeSlip; }
    QDateTime requestDate() const { return m_requestDate; }
    ExamLineController *examLines() const { return m_lines; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void Initialize_TableInput();
    // The admission of the text (an empty text opens the component's list);
    // the package question only by Enter. False when refused.
    bool LoadAdmission(const QString &text, bool askPackage);
    void EnableEntry();
    void ClearEntry();
    void LookUpDoctor(const QString &criteria);
    bool ValidateExamCodes();
    bool ConfirmStudyCharges();
    bool SaveInpatientRequests();
    void PrintChargeSlip();

    void txtRequestEntry_Enter(int index);
    void cmdBrowse_Click();
    void txtDoctorID_Enter();
    void cmdBrowseDoctor_Click();
    void cmdSaveNext_Click();
    void cmdSaveExit_Click();
    void cmdSavePrint_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    core::LabelArray lblHeader;
    // 0 the admission number, 1 the requesting doctor's name.
    std::array<QLineEdit *, 2> txtRequestEntry{};
    QPushButton *cmdBrowse;
    // 0 hospital no., 1 sex, 2 age, 3 civil status, 4 room, 5 name,
    // 6 account, 7 blood type.
    std::array<QLabel *, 8> lblRequestEntry{};
    QLineEdit *txtDoctorID;
    QPushButton *cmdBrowseDoctor;
    QLabel *lblToday;
    QLabel *lblPackage;
    QLabel *lblBatchTotal;
    QGroupBox *fraTable;
    QMGrid::ctlGrid *grdInput;
    QGroupBox *fraSpecimen;
    QTreeWidget *lvwSpecimen;
    QPushButton *cmdSaveNext;
    QPushButton *cmdSaveExit;
    QPushButton *cmdSavePrint;
    QPushButton *cmdCancel;
    QPushButton *cmdExit;
    // Carried but never shown.
    QGroupBox *fraStudy;
    QLineEdit *txtStudyId;
    QLineEdit *txtStudyName;
    QPushButton *cmdBrowseStudy;
    QComboBox *cmbRush;
    QComboBox *cboTransplant;
    QComboBox *cboDialysis;
    QPushButton *cmdCDF;
    QLabel *lblTotalRequests;

private:
    void runSave(SaveButton button);
    void setSaveButtons(bool enabled);
    void refuseAdmission();
    void showAdmission(const hospital::AdmissionRecord &a);

    ExamLineController *m_lines = nullptr;
    QString m_getSpecimen;
    QString m_getSpecimenId;
    bool m_cancelled = false;
    bool m_withDonor = false;
    double m_discounted = 0;
    QString m_donorName;

    // The admission of the last look-up that succeeded; empty while the
    // header shows no patient.
    hospital::AdmissionRecord m_admission;
    QString m_chargeSlip;
    QDateTime m_requestDate;
    bool m_posted = false;
    // Lets the screen close without the exit question.
    bool m_noQuestion = false;
};

} // namespace charging
