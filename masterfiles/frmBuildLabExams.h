#pragma once

#include "core/masterfile.h"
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

namespace masterfiles {

// The laboratory's exam master records: an exam is found by its code, its
// properties are shown, unlocked by Edit Properties and saved; a new exam is
// numbered and stored through Add New Exam behind the administrator's
// password. What the charging screens price from (the shared exam record)
// is what this screen saves.
class frmBuildLabExams : public ui::Screen {
    Q_OBJECT
public:
    explicit frmBuildLabExams(QWidget *parent = nullptr);

    // Where the exams are numbered.
    static const core::MasterFile Exams;

    // Every showing starts with no exam loaded.
    void Form_Load() override;

    // The exam record.
    void NextExamCode();
    void ShowExamProperties(const QString &code);
    bool SaveExamProperties();

    // The screen.
    void ClearExamScreen();
    void SetButtonStates(bool saveEnabled, bool editEnabled, bool addEnabled);
    void LookUpReader(const QString &code);
    void LookUpSupplementalExam(const QString &code);

    void txtExamID_Change();
    void txtSectionId_Enter();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdAdd_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    // The code of the exam loaded last, or the new code Add New Exam showed;
    // empty when none is.
    QString LoadedExamID() const { return m_loadedExamId; }
    // True from Add New Exam until the new exam is saved or given up.
    bool adding() const { return m_adding; }

    core::LabelArray lblHeader;
    QLineEdit *txtExamID;
    QLineEdit *txtExam;
    QPushButton *cmdAdd;
    QPushButton *cmdSave;
    QPushButton *cmdEdit;
    QPushButton *cmdCancel;
    QPushButton *cmdExit;

    QGroupBox *fraProperties;
    QLineEdit *txtExamName;
    QLineEdit *txtResultName;
    QLineEdit *txtShortName;
    QLineEdit *txtSectionId;
    QLineEdit *txtSectionName;
    QLabel *lblDivision;
    QLineEdit *txtISO;
    QComboBox *cboStat;
    QComboBox *cboMedType;
    QComboBox *cboLabGroup;
    std::array<QLineEdit *, 5> txtRate{};    // txtRateA ... txtRateE
    std::array<QLineEdit *, 5> txtProfFee{}; // txtProfFeeA ... txtProfFeeE
    QLineEdit *txtReaderId;
    QPushButton *cmdSearchReader;
    QLineEdit *txtReader;
    std::array<QRadioButton *, 3> optClass{};
    std::array<QRadioButton *, 4> optForm{};
    QCheckBox *chkActive;
    QCheckBox *chkFixRate;
    QCheckBox *chkCommon;
    QCheckBox *chkConfidential;
    QCheckBox *chkOpenQty;
    QCheckBox *chkOpenPF;
    QCheckBox *chkWithPF;
    QCheckBox *chkWithReagent;
    QCheckBox *chkAutoMarkUp;
    QCheckBox *chkHolidayMarkup;
    QCheckBox *chkDetail;
    QLineEdit *txtMarkupPercentage;
    QGroupBox *fraMaxQty;
    QLineEdit *txtMaxQty;
    QCheckBox *chkIsProcedure;
    QLineEdit *txtSupplementalID;
    QLineEdit *txtSupplemental;

private:
    void resetScreen();
    void focusChanged(QWidget *from, QWidget *to);
    bool medicareTypeValid() const;
    // A refused medicare type swallows the press of the button that took the
    // focus from it.
    bool refusedJustNow();
    void saveError(const QString &description);
    void setExamBoxEditable(bool editable);

    QString m_loadedExamId;
    bool m_adding = false;
    bool m_medTypeRefused = false;
    bool m_checkingMedType = false;
};

} // namespace masterfiles
