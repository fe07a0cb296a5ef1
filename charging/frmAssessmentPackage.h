#pragma once

#include "charging/assessmentposting.h"
#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class FlexGrid;
}

namespace charging {

// Package deal assessment: the clerk picks the patient by kind (walk-in,
// OPD/regular, confined), the requesting doctor and the transplant and
// dialysis categories, and types the code of a package (an exam of the form
// "K"); the screen lists the package's component exams with their specimens
// and the price of each for the patient's rate class. Saving posts one
// assessment row per priced component under a new charge-slip number
// (postAssessment with takeChargeSlipNumber); Save/Print then writes the
// user's charge-slip print rows and prints LabChargeSlip.RPT.
class frmAssessmentPackage : public ui::Screen {
    Q_OBJECT

public:
    explicit frmAssessmentPackage(QWidget *parent = nullptr);
    ~frmAssessmentPackage() override;

    // The number of the last save, "C…L".
    QString chargeSlip() const { return m_chargeSlip; }
    core::Money grossAmount() const { return m_gross; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;

    void Initialize_TableInput();
    void ClearEntry();
    void EnableEntry();
    void LoadPackageExams();
    void SaveAssessment();
    void PrintChargeSlip();

    void optPatientType_Click();
    void txtLName_Enter();
    void txtDoctorID_Change();
    void txtDoctorID_Enter();
    void cmdBrowseDoctor_Click();
    void txtDoctor_Validate(bool &Cancel);
    void txtPackageCode_Enter();
    void cmdRequestEntry_Click(int index);
    void cmdCancel_Click();

    core::LabelArray lblHeader;
    QCheckBox *chkService;
    std::array<QRadioButton *, 3> optPatientType{};
    QLineEdit *txtLName;
    QLineEdit *txtHospNum;
    QLineEdit *txtSex;
    QLineEdit *txtStatus;
    QLineEdit *txtAge;
    QLineEdit *txtDoctorID;
    QPushButton *cmdBrowseDoctor;
    QLineEdit *txtDoctor;
    QComboBox *cboTransplant;
    QComboBox *cboDialysis;
    QLineEdit *txtPackageCode;
    QPushButton *cmdBrowse;
    QLineEdit *txtPackageName;
    QComboBox *cboStat;
    // 3 the discount row, 4 the net amount, 5 the gross amount.
    std::array<QLabel *, 6> lblRequestEntry{};
    ui::FlexGrid *grdInput;
    QLabel *lblToday;
    // 0 Save/Next, 1 Save/Exit, 2 Save/Print, 3 Exit.
    std::array<QPushButton *, 4> cmdRequestEntry{};
    QPushButton *cmdCancel;
    // Carried but never shown.
    QLineEdit *txtIdNumber;
    QLineEdit *txtRoomClassId;

private:
    int patientKind() const;
    void setSaveButtons(bool enabled);
    void showAmounts();
    QList<PackageLine> gridLines() const;
    bool readyToSave();

    QString m_chargeSlip;
    bool m_saved = false;
    // Set by Save/Exit's successful save: the screen then closes at once.
    bool m_closingAfterSave = false;
    core::Money m_gross;
    core::Money m_discount;
    core::Money m_net;
};

} // namespace charging
