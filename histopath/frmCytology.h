#pragma once

#include "core/screenhelpers.h"
#include "histopath/clsHistopathRequest.h"
#include "histopath/clsRenalBiopsyRequest.h"
#include "platform/db/recordset.h"
#include "platform/ui/screen.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace histopath {

// "Histopath Request Form Entry": a cytology examination, surgical pathology
// consultation or renal biopsy consultation request for one walk-in,
// out-patient, confined or regular patient. Save and Print stores it under
// the control number the server issues at its first save and previews its
// request form. In edit mode (EditMode, set by the opener) Enter in the
// control number lists the patient's saved requests of the chosen kind and
// opens the one chosen; saving it again keeps its number.
//
// A control number belongs to one kind and one patient: a change of either
// empties it, and the save procedures refuse a number that is not the
// chosen kind's or is another patient's request. A save that fails keeps
// the screen and what was typed.
class frmCytology : public ui::Screen {
    Q_OBJECT
    // Set by the opener before the screen shows; each showing without it is
    // a new entry.
    Q_PROPERTY(bool EditMode READ EditMode WRITE setEditMode)

public:
    explicit frmCytology(QWidget *parent = nullptr);

    bool EditMode() const { return m_editMode; }
    void setEditMode(bool editMode) { m_editMode = editMode; }

    void Form_Load() override;
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override;
    void Form_Unload(bool &Cancel) override;

    void FillPatientTypes();
    void FillFormTypes();
    void ShowFormPanel(int index);
    void LookUpPatient();
    void LoadPatientInfo();
    void ClearCytologyPanel();
    void ClearSurgicalPanel();
    void ClearRenalPanel();
    void ClearPatientFields();
    void ShowCytologyRequest();
    void ShowSurgicalRequest();
    void ShowRenalRequest();

    bool SaveCytologyRequest();
    bool SaveSurgicalRequest();
    bool SaveRenalRequest();
    // 1 cytology, 2 surgical, anything else renal.
    void PrintHistopathRequestForm(int kind);

    void cboFormType_Click();
    void cboPatientType_Click();
    void txtIdNum_Change();
    void txtHospNum_Change();
    void txtdrID_Change();
    void txtControlNum_Enter();
    void PreCytology_Click();
    void sstbRenal_Click(int tab);
    void cmdSave_Click();
    void cmdClose_Click();

    core::LabelArray lblHeader;
    QGroupBox *fraFormType;
    QComboBox *cboFormType;
    QComboBox *cboPatientType;

    QLineEdit *txtIdNum;
    QLineEdit *txtHospNum;
    QLineEdit *txtName;
    QLineEdit *txtAge;
    QLineEdit *txtSex;
    QLineEdit *txtRoom;
    QLineEdit *txtWard;
    QLineEdit *txtdrID;
    QLineEdit *txtDRName;
    QLineEdit *txtCompany;
    QLineEdit *txtControlNum;

    QGroupBox *fraCytology;
    QPlainTextEdit *txtSpecimen;
    QPlainTextEdit *txtHistory;
    QPlainTextEdit *txtXRFindings;
    QPlainTextEdit *txtImpression;
    QPlainTextEdit *txtRemarks;
    QCheckBox *PreCytology;
    QDateEdit *dtpPreCytology;

    QGroupBox *fraSurgical;
    QTabWidget *SSTab1;
    QPlainTextEdit *txtTissue;
    QPlainTextEdit *txtOperationFindings;
    QPlainTextEdit *txtOperationType;
    QPlainTextEdit *txtPreOperation;
    QDateTimeEdit *dtpDateOfOperation;
    QPlainTextEdit *txtPastDiseases;
    QPlainTextEdit *txtPrexDate;
    QPlainTextEdit *txtClinicalDiag;
    QPlainTextEdit *txtMenstrualHistory;
    QPlainTextEdit *txtQuestions;

    QGroupBox *fraRenalBiopsy;
    QTabWidget *sstbRenal;
    QPlainTextEdit *txtRenalTissue;
    QPlainTextEdit *txtRenalOperationFindings;
    QPlainTextEdit *txtRenalOperationType;
    QPlainTextEdit *txtRenalPreOperation;
    QDateEdit *dtpRenalDateOfOperation;
    QPlainTextEdit *txtClinicalHistory;
    QPlainTextEdit *txtClinicalImpression;
    QPlainTextEdit *txtHypertensive;
    QPlainTextEdit *txtHypertensiveDuration;
    QPlainTextEdit *txtDiabetic;
    QPlainTextEdit *txtDiabeticDuration;
    QPlainTextEdit *txtOtherPastIllnesses;
    QPlainTextEdit *txtUrinalysisResult;
    QPlainTextEdit *txtSerumCrea;
    QPlainTextEdit *txt24HrUrineProtein;
    QPlainTextEdit *txtAsoTiter;
    QPlainTextEdit *txtANA;
    QPlainTextEdit *txtHepBsAg;
    QPlainTextEdit *txtHCV;
    QPlainTextEdit *txtOtherLabs;
    QPlainTextEdit *txtPresentMedications;
    QPlainTextEdit *txtPreviousBiopsies;
    QPlainTextEdit *txtDonorName;
    QPlainTextEdit *txtDonorAge;
    QPlainTextEdit *txtDonorRelationship;
    QDateEdit *dtpTransplantDate;
    QPlainTextEdit *txtCYALevel;
    QPlainTextEdit *txtReasonForBiopsy;
    QPlainTextEdit *txtRenalQuestions;

    QPushButton *cmdSave;
    QPushButton *cmdClose;

private:
    void buildHeader();
    void buildCytologyPanel();
    void buildSurgicalPanel();
    void buildRenalPanel();
    // The kind code of the chosen form type: "0", "1" or "2".
    QString kindCode() const;
    // The control number taken inside the save's transaction when the
    // request has none yet; throws db::DbError.
    void takeControlNumber(const QString &kind);
    // One save: the control number when the request has none, then write,
    // in one transaction; a failure (told) rolls both back and leaves the
    // control number as it was.
    bool saveRequest(const QString &kind, const std::function<bool()> &write);
    clsHistopathRequest &request();
    clsRenalBiopsyRequest &renal();
    void reportError(const QString &providerText);

    // The renal panel's boxes and the record field each one is saved to.
    std::vector<std::pair<QPlainTextEdit *, clsRenalBiopsyRequest::Field>> m_renalBoxes;
    QList<QPlainTextEdit *> m_surgicalBoxes;
    QList<QWidget *> m_renalTabFirst;

    bool m_editMode = false;
    bool m_saved = false;
    std::unique_ptr<clsHistopathRequest> m_request;
    std::unique_ptr<clsRenalBiopsyRequest> m_renal;
    db::Recordset m_rs;
};

} // namespace histopath
