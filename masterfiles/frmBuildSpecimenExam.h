#pragma once

#include "core/masterfile.h"
#include "core/screenhelpers.h"
#include "masterfiles/specimenstates.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace db {
class Recordset;
}
namespace ui {
class FlexGrid;
}

namespace masterfiles {

// The laboratory's specimens (code, description, class, report group,
// active flag) and, for each exam, the specimens it is run on: specimens
// are added and changed on the first page, linked to an exam and taken off
// it on the second. Specimens themselves are never deleted here.
class frmBuildSpecimenExam : public ui::Screen {
    Q_OBJECT
    // Written by the exam search dialog when it works for this screen.
    Q_PROPERTY(bool Cancelled READ Cancelled WRITE setCancelled)
    Q_PROPERTY(QString GetSpecimen READ GetSpecimen WRITE setGetSpecimen)
    Q_PROPERTY(QString GetSpecimenID READ GetSpecimenID WRITE setGetSpecimenID)

public:
    explicit frmBuildSpecimenExam(QWidget *parent = nullptr);

    static const core::MasterFile Specimens;

    bool Cancelled() const { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }
    QString GetSpecimen() const { return m_getSpecimen; }
    void setGetSpecimen(const QString &specimen) { m_getSpecimen = specimen; }
    QString GetSpecimenID() const { return m_getSpecimenId; }
    void setGetSpecimenID(const QString &code) { m_getSpecimenId = code; }

    // Every showing opens on the exam page and asks for an exam.
    void Form_Load() override;

    void ProposeSpecimenCode();
    // The page shown, read again; on the specimen page true when the class
    // has specimens that match the text.
    bool LoadSpecimenList(const QString &text);
    // Looks the exam up and lists its specimens; false when none was chosen.
    bool LoadExamSpecimens(const QString &examCode);
    void SizeSpecimenGrids();
    void DeleteExamSpecimen(const QString &specimenCode);
    // One transaction; false (with the message shown) when nothing was saved.
    bool SaveSpecimen();
    static QString SpecimenClassLetter(int index);
    void SetSpecimenButtons(bool edit, bool add, bool save, bool cancel);
    void ShowSpecimenStatus(const QString &text);
    QString CurrentSpecimenText() const;
    void KeepSpecimenBeforeEdit();
    void CheckSpecimenChanged();

    void cboClass_Click();
    void grdSpecimen_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdDelete_Click();
    void cmdSearch_Click();
    void tabMain_Click(int pageLeft);
    void txtSpecimen_Change();
    void txtLabExamID_Enter();
    void txtExamSpecimenID_Enter();
    void txtSpecimen_Validate(bool &Cancel);
    void txtExamSpecimenID_Validate(bool &Cancel);

    // The state of the screen.
    QString SpecimenSaveMode() const { return m_states.saveMode(); }
    bool IsEditingSpecimen() const { return m_states.editing(); }
    QString SpecimenBeforeEdit() const { return m_specimenBeforeEdit; }
    bool DescriptionTyped() const { return m_descriptionTyped; }
    const SpecimenScreenStates &states() const { return m_states; }
    // The exam whose specimens the exam page lists (what Delete acts on).
    QString ShownExamID() const { return m_shownExamId; }

    core::LabelArray lblHeader;
    QTabWidget *tabMain;
    // Page 0: the specimens.
    QComboBox *cboClass;
    ui::FlexGrid *grdSpecimen;
    QGroupBox *fraSpecimen;
    QLineEdit *txtSpecimenID;
    QCheckBox *chkActive;
    QLineEdit *txtReportGroup;
    QLineEdit *txtSpecimen;
    QLabel *lblStatus;
    // Page 1: the specimens of an exam.
    QGroupBox *fraLabExam;
    QLineEdit *txtLabExamID;
    QPushButton *cmdSearch;
    QLineEdit *txtLabExam;
    ui::FlexGrid *grdExam;
    QGroupBox *fraAddSpecimen;
    QLineEdit *txtExamSpecimenID;
    QLineEdit *txtExamSpecimen;
    QPushButton *cmdDelete;
    // Below the pages.
    QPushButton *cmdEdit;
    QPushButton *cmdAdd;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;
    QPushButton *cmdClose;

private:
    SpecimenScreenStates::Page page() const;
    void showStates();
    void showExamList(const db::Recordset &rs, const QString &examCode);
    bool rowHasCode() const;
    void fillFromRow();

    SpecimenScreenStates m_states;
    QString m_specimenBeforeEdit;
    bool m_descriptionTyped = false;
    QString m_shownExamId;
    QString m_shownExamName;
    bool m_cancelled = false;
    QString m_getSpecimen;
    QString m_getSpecimenId;
};

} // namespace masterfiles
