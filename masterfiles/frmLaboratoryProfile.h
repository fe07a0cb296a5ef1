#pragma once

#include "platform/db/recordset.h"
#include "platform/ui/screen.h"

#include <QStringList>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class FlexGrid;
}
namespace QMGrid {
class ctlGrid;
}

namespace masterfiles {

// "Laboratory Profiling Entry": the second editor of the profiles. One tab
// makes an exam a profile (classification and header specimen), the other
// enters the member exams of a profile chosen from a tree. The exam search
// dialog writes its choice into GetExam, GetExamCode and Cancelled.
class frmLaboratoryProfile : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString GetExam READ GetExam WRITE setGetExam)
    Q_PROPERTY(QString GetExamCode READ GetExamCode WRITE setGetExamCode)
    Q_PROPERTY(bool Cancelled READ Cancelled WRITE setCancelled)

public:
    explicit frmLaboratoryProfile(QWidget *parent = nullptr);

    QString GetExam() const { return m_getExam; }
    void setGetExam(const QString &exam) { m_getExam = exam; }
    QString GetExamCode() const { return m_getExamCode; }
    void setGetExamCode(const QString &code) { m_getExamCode = code; }
    bool Cancelled() const { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }

    // Every showing starts afresh: idle, no profile chosen.
    void Form_Load() override;

    void LoadProfileTree();
    void SetupMemberGrid();
    void PickProfileExam();
    void LoadProfileMembers(const QString &profileCode);
    void SearchMemberExam(const QString &text);
    void PickMemberSpecimen(const QString &examCode, const QString &specimenText);
    void SaveProfileMembers();

    void cmdAdd_Click();
    void cmdSearch_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void grdProfileList_Click();
    void txtSpecimenID_Validate(bool &Cancel);
    void tvwProfEntry_NodeClick(QTreeWidgetItem *node);
    void grdExams_CellEntered();
    void grdExams_LookupKey();
    void grdExams_Key(int &KeyCode);
    void lvwSpecimen_KeyPress(int &KeyAscii);

    // The profile chosen in the tree; the members are saved under it.
    QString ChosenProfile() const { return m_profileCode; }
    // The codes of the tree's profile nodes, in tree order.
    QStringList ProfileCodes() const { return m_codes; }

    QLabel *lblHeader;
    QTabWidget *SSTab1;
    // Tab "Add New Profile".
    QGroupBox *fraOptions;
    QPushButton *cmdAdd;
    QPushButton *cmdEdit;
    QPushButton *cmdSave;
    QPushButton *cmdClose;
    QLineEdit *txtExamCode;
    QLineEdit *txtExamName;
    QPushButton *cmdSearch;
    QGroupBox *fraList;
    ui::FlexGrid *grdProfileList;
    QGroupBox *fraClassification;
    std::array<QRadioButton *, 3> optForm{};
    QLineEdit *txtSpecimenID;
    QPushButton *cmdBrowse;
    QLineEdit *txtSpecimen;
    // Tab "Add Exams to Profile".
    QTreeWidget *tvwProfEntry;
    QLabel *lblCode;
    QGroupBox *fraExams;
    QMGrid::ctlGrid *grdExams;
    std::array<QPushButton *, 3> cmdLABProfile{};
    // The floating specimen list.
    QGroupBox *fraSpecimen;
    QTreeWidget *lvwSpecimen;

private:
    enum class Header { Idle, NewProfile, Editing };
    void setIdle();
    void openSpecimenList(const db::Recordset &rows);
    void setNodeImage(QTreeWidgetItem *node);

    QString m_getExam;
    QString m_getExamCode;
    bool m_cancelled = false;
    QStringList m_codes;
    QString m_profileCode;
    Header m_header = Header::Idle;
    QString m_editedCode;   // the profile that Edit Profile opened
    int m_specimenRow = -1; // the grid row the specimen list writes into
};

} // namespace masterfiles
