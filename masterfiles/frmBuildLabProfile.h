#pragma once

#include "core/screenhelpers.h"
#include "platform/db/recordset.h"
#include "platform/ui/screen.h"

#include <QIcon>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ui {
class FlexGrid;
}
namespace LabgrdEntry {
class LabEntry;
}

namespace masterfiles {

// "Profile Exams": the charging profiles, result-entry profiles and packages
// with their member exams and specimens. The header (code, classification,
// active flag) and the members are edited apart, each with its own buttons.
class frmBuildLabProfile : public ui::Screen {
    Q_OBJECT
public:
    explicit frmBuildLabProfile(QWidget *parent = nullptr);

    // The member rows of the grid, row 0 being the headings.
    static constexpr int MemberRows = 24;

    // Every showing starts browsing, collapsed, with the list read afresh.
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

    void SetHeaderEditing(bool editing);
    void SetupProfileGrids();
    void LoadProfileList();
    void LoadProfileDetails(const QString &profileCode);

    void grdFormats_Click();
    void cmdAdd_Click();
    void cmdEditProfile_Click();
    void cmdSearchExam_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void cmdEdit2_Click();
    void cmdCancel2_Click();
    void cmdSave2_Click();
    void LabEntry_KeyDown(int &KeyCode, int Shift);
    void LabEntry_RowColChange();
    void cmdExtend_Click();
    void cmdExit_Click();

    // The profile whose members the grid holds (empty when none is).
    QString DetailCode() const { return m_detailCode; }
    bool Extended() const { return m_extended; }

    core::LabelArray lblHeader;
    QGroupBox *fraProfileList;
    ui::FlexGrid *grdFormats;
    QGroupBox *fraFormat;
    QLineEdit *txtFormatID;
    QPushButton *cmdSearchExam;
    QCheckBox *chkActive;
    QLineEdit *txtFormat;
    QGroupBox *fraClassification;
    std::array<QRadioButton *, 3> optForm{};
    QGroupBox *fraDetail;
    LabgrdEntry::LabEntry *LabEntry;
    QCheckBox *chkFixed;
    QLabel *lblItems;
    QPushButton *cmdEditProfile;
    QPushButton *cmdAdd;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;
    QPushButton *cmdEdit2;
    QPushButton *cmdSave2;
    QPushButton *cmdCancel2;
    QPushButton *cmdExit;
    QToolButton *cmdExtend;
    QPushButton *cmdDelete;
    QPushButton *cmdDelete2;
    QIcon imgDown;
    QIcon imgUp;

private:
    void showHeader(int row);
    void lockMembers(bool locked);
    void selectProfile(const QString &code);

    db::Recordset m_list;    // open while the screen is
    db::Recordset m_members; // until the next member load
    QString m_detailCode;
    bool m_adding = false;   // the header edit began with Add Profile
    QString m_editedCode;    // the profile that Edit Profile opened
    bool m_extended = false;
    int m_collapsedHeight = 0;
};

} // namespace masterfiles
