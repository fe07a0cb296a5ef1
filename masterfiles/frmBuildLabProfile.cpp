/*
 * Shows the laboratory's profiles in a list and lets the user change, separately, a profile's
 * header and the exams that belong to it. selectProfile fetches the list, picks a row and runs
 * grdFormats_Click, which fills the header boxes and has LoadProfileDetails read the members into
 * the entry grid. SetHeaderEditing and lockMembers open and close the two halves for input
 * independently. m_detailCode records whose members the grid holds, and cmdSave2_Click compares it
 * with the header's code before replacing anything. A successful save of either half reads the
 * database again, so the screen then shows what was stored.
 */
#include "masterfiles/frmBuildLabProfile.h"

#include "core/modLab.h"
#include "core/session.h"
#include "masterfiles/profiles_p.h"
#include "masterfiles/screenparts_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/grids/labentry.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace masterfiles {

using namespace parts;

namespace {

const QString Title = QStringLiteral("Profile Exams");
const QString SaveTitle = QStringLiteral("Profile Entry");

// The member grid's columns.
enum MemberCol { SeqCol = 0, ExamCol = 1, ExamNameCol = 2, SpecimenCol = 3, SpecimenNameCol = 4, FixedCol = 5 };
// The list's columns.
enum ListCol { CodeCol = 0, DescriptionCol = 1, ActiveCol = 4, ClassCol = 5 };

} // namespace

// Builds the widgets at fixed positions and connects them; no data is read here. Form_Load fills
// the grids and sets the locks at every showing, so it must run before the screen is usable.
frmBuildLabProfile::frmBuildLabProfile(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    // Kept as the base for cmdExtend_Click, which works out both window heights from it.
    m_collapsedHeight = 584;
    setFixedSize(960, m_collapsedHeight);

    lblHeader = {title(this, QStringLiteral("Build Laboratory Profile"), 10, 6, 940, 34, 16)};

    fraProfileList = placed(new QGroupBox(this), QStringLiteral("fraProfileList"), 10, 44, 440, 300);
    caption(fraProfileList, QStringLiteral("Profile List"), 10, 6, 200, 20);
    grdFormats = placed(new ui::FlexGrid(fraProfileList), QStringLiteral("grdFormats"), 10, 28, 420, 262);

    fraFormat = placed(new QGroupBox(QStringLiteral("Add Exam Format"), this), QStringLiteral("fraFormat"), 10, 350, 440,
                       160);
    caption(fraFormat, QStringLiteral("Code:"), 12, 30, 80, 22);
    txtFormatID = textBox(fraFormat, QStringLiteral("txtFormatID"), 96, 28, 90, 24);
    txtFormatID->setReadOnly(true); // only the search fills it
    txtFormatID->setEnabled(false);
    cmdSearchExam = button(fraFormat, QStringLiteral("cmdSearchExam"), QStringLiteral("..."), 190, 27, 30);
    cmdSearchExam->setFixedHeight(26);
    chkActive = checkBox(fraFormat, QStringLiteral("chkActive"), QStringLiteral("Active"), 250, 29, 100);
    caption(fraFormat, QStringLiteral("Description"), 12, 62, 80, 22);
    txtFormat = textBox(fraFormat, QStringLiteral("txtFormat"), 96, 60, 330, 24);
    // The description is never typed: it comes from the list's row or from the exam that the
    // search found.
    txtFormat->setEnabled(false);
    fraClassification = placed(new QGroupBox(QStringLiteral("Classification"), fraFormat),
                               QStringLiteral("fraClassification"), 12, 92, 414, 56);
    const QStringList options = {QStringLiteral("Charging"), QStringLiteral("Result Entry"), QStringLiteral("Package")};
    // The buttons share one parent, so Qt lets only one be checked at a time. They stand 134
    // apart, at x 14, 148 and 282. The whole array goes to the profiles helpers that turn a class
    // letter into a choice and back, so the order of the captions has to agree with them.
    for (int i = 0; i < 3; ++i)
        optForm[i] = placed(new QRadioButton(options.at(i), fraClassification), QStringLiteral("optForm_%1").arg(i),
                            14 + i * 134, 24, 126, 22);
    optForm[0]->setChecked(true);

    fraDetail = placed(new QGroupBox(this), QStringLiteral("fraDetail"), 460, 44, 490, 466);
    caption(fraDetail, QStringLiteral("Profile Details"), 10, 6, 200, 20);
    LabEntry = placed(new LabgrdEntry::LabEntry(fraDetail), QStringLiteral("LabEntry"), 10, 28, 470, 396);
    chkFixed = checkBox(fraDetail, QStringLiteral("chkFixed"), QStringLiteral("Fixed Specimen"), 10, 434, 160);
    lblItems = placed(new QLabel(QStringLiteral("Profile Details"), fraDetail), QStringLiteral("lblItems"), 200, 434, 280,
                      22);
    lblItems->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cmdEditProfile = button(this, QStringLiteral("cmdEditProfile"), QStringLiteral("&Edit Profile"), 10, 518, 140);
    // Add and Save share one place: exactly one of them shows.
    cmdAdd = button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add Profile"), 155, 518, 140);
    // Neither button is hidden here; SetHeaderEditing(false) in Form_Load makes the first choice
    // between them.
    cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save Profile"), 155, 518, 140);
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 300, 518, 140);
    cmdEdit2 = button(this, QStringLiteral("cmdEdit2"), QStringLiteral("Edi&t/Add Detail"), 460, 518, 120);
    cmdSave2 = button(this, QStringLiteral("cmdSave2"), QStringLiteral("Save Details"), 585, 518, 120);
    cmdCancel2 = button(this, QStringLiteral("cmdCancel2"), QStringLiteral("&Cancel"), 710, 518, 110);
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit Form"), 830, 518, 120);

    imgDown = style()->standardIcon(QStyle::SP_ArrowDown);
    imgUp = style()->standardIcon(QStyle::SP_ArrowUp);
    cmdExtend = placed(new QToolButton(this), QStringLiteral("cmdExtend"), 10, 558, 940, 20);
    cmdExtend->setAutoRaise(true);
    cmdExtend->setToolTip(QStringLiteral("Click for Other Options"));
    cmdExtend->setIcon(imgDown);
    cmdDelete = button(this, QStringLiteral("cmdDelete"), QStringLiteral("De&lete Profile"), 10, 554, 140);
    cmdDelete2 = button(this, QStringLiteral("cmdDelete2"), QStringLiteral("Delete Exam"), 460, 554, 120);
    // While the window is collapsed, the delete buttons' place (y 554) is overlapped by the
    // cmdExtend strip (y 558), so they stay hidden until cmdExtend_Click has moved the strip down.
    cmdDelete->hide();
    cmdDelete2->hide();

    connect(grdFormats, &ui::FlexGrid::Click, this, &frmBuildLabProfile::grdFormats_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmBuildLabProfile::cmdAdd_Click);
    connect(cmdEditProfile, &QPushButton::clicked, this, &frmBuildLabProfile::cmdEditProfile_Click);
    connect(cmdSearchExam, &QPushButton::clicked, this, &frmBuildLabProfile::cmdSearchExam_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBuildLabProfile::cmdCancel_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmBuildLabProfile::cmdSave_Click);
    connect(cmdEdit2, &QPushButton::clicked, this, &frmBuildLabProfile::cmdEdit2_Click);
    connect(cmdCancel2, &QPushButton::clicked, this, &frmBuildLabProfile::cmdCancel2_Click);
    connect(cmdSave2, &QPushButton::clicked, this, &frmBuildLabProfile::cmdSave2_Click);
    connect(LabEntry, &LabgrdEntry::LabEntry::KeyDown, this, &frmBuildLabProfile::LabEntry_KeyDown);
    connect(LabEntry, &LabgrdEntry::LabEntry::RowColChange, this, &frmBuildLabProfile::LabEntry_RowColChange);
    connect(cmdExtend, &QToolButton::clicked, this, &frmBuildLabProfile::cmdExtend_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmBuildLabProfile::cmdExit_Click);
    setCancelButton(cmdCancel2);
}

// Brings the screen back to its starting state at each showing. The grids get their columns before
// the list is loaded, because loading writes into them, and both halves end up locked.
void frmBuildLabProfile::Form_Load()
{
    core::MakeShadowHeader(this);
    SetupProfileGrids();
    // With no code here, cmdSave2_Click refuses to save until LoadProfileDetails has succeeded for
    // a profile.
    m_detailCode.clear();
    m_adding = false;
    m_editedCode.clear();
    m_list.close(); // each showing starts on the first profile
    LoadProfileList();
    // cmdExtend_Click toggles, so it is called only when the last showing left the window
    // extended.
    if (m_extended)
        cmdExtend_Click();
    SetHeaderEditing(false);
    lockMembers(true);
}

void frmBuildLabProfile::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    m_list.close();
    m_members.close();
}

// Gives both grids their columns. Row 0 of the member grid holds the headings, hence one row more
// than MemberRows.
void frmBuildLabProfile::SetupProfileGrids()
{
    LabEntry->setCols(6);
    LabEntry->setRows(MemberRows + 1);
    LabEntry->ClearGrid();
    // FixedCol gets width 0: it takes no room on the screen, but its text is still read by
    // LabEntry_RowColChange and saved by cmdSave2_Click.
    const QList<int> widths = {500, 800, 2500, 800, 2000, 0};
    const QStringList headings = {QString(), QStringLiteral("Code"), QStringLiteral("Exam Name"), QStringLiteral("Sp.ID"),
                                  QStringLiteral("Specimen"), QString()};
    for (int c = 0; c < 6; ++c) {
        LabEntry->setColWidth(c, widths.at(c));
        LabEntry->setTextMatrix(0, c, headings.at(c));
    }
    // Only the two code columns can be typed in; the names beside them are filled by the lookups
    // in LabEntry_KeyDown.
    LabEntry->setColEditable(ExamCol, true);
    LabEntry->setColEditable(SpecimenCol, true);

    grdFormats->setRows(2);
    grdFormats->setCols(6);
    grdFormats->setFixedCols(0);
    const QList<int> listWidths = {800, 3500, 0, 0, 800, 800};
    for (int c = 0; c < 6; ++c)
        grdFormats->setColWidth(c, listWidths.at(c));
}

void frmBuildLabProfile::LoadProfileList()
{
    // The profile shown stays shown when it is still listed.
    const int row = grdFormats->Row();
    // The code has to be read before selectProfile replaces the list. Row 0 is the heading, so it
    // never counts as a profile; an empty code makes selectProfile take row 1.
    selectProfile(m_list.recordCount() > 0 && row >= 1 ? grdFormats->TextMatrix(row, CodeCol) : QString());
}

// Reads the profiles again and shows the one with the given code. The result goes into a local
// recordset first, so after a database error the old list and the grid bound to it remain as they
// were.
void frmBuildLabProfile::selectProfile(const QString &code)
{
    db::Recordset rs;
    try {
        ui::Hourglass wait;
        rs = core::labConnection().call(QStringLiteral("Lab_BF_SearchProfiles"));
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the profiles: "), Title);
        return;
    }
    m_list.close();
    m_list = rs;
    if (!m_list.isEmpty()) {
        grdFormats->setDataSource(m_list);
        // The widths are set again after the data source, so that columns 2 and 3 stay at width 0
        // however the binding leaves them.
        const QList<int> listWidths = {800, 3500, 0, 0, 800, 800};
        for (int c = 0; c < 6; ++c)
            grdFormats->setColWidth(c, listWidths.at(c));
        // Falls back on the first profile when the code is empty or no longer listed. A code found
        // on row 4 gives 4; if a code occurs twice, the later row wins, since the loop runs to the
        // end.
        int row = 1;
        for (int r = 1; r < grdFormats->Rows(); ++r)
            if (!code.isEmpty() && grdFormats->TextMatrix(r, CodeCol) == code)
                row = r;
        grdFormats->setRow(row);
    }
    // The handlers are called directly, so the header, the members and the Fixed Specimen box
    // follow the chosen row just as after a click. They also run for an empty list.
    grdFormats_Click();
    LabEntry_RowColChange();
}

// Shows the current row's header and members. With an empty list the header boxes are left alone
// and an empty code is loaded, which empties m_detailCode and so blocks saving the members.
void frmBuildLabProfile::grdFormats_Click()
{
    const bool listed = m_list.recordCount() > 0;
    const int row = grdFormats->Row();
    if (listed)
        showHeader(row);
    LoadProfileDetails(listed ? grdFormats->TextMatrix(row, CodeCol) : QString());
}

// Copies one list row into the header boxes without touching the database. cmdEditProfile_Click
// uses it too, to undo what a cancelled edit typed.
void frmBuildLabProfile::showHeader(int row)
{
    // A letter other than C, P and K leaves the options as they were.
    profiles::chooseClassification(optForm, grdFormats->TextMatrix(row, ClassCol));
    txtFormatID->setText(grdFormats->TextMatrix(row, CodeCol));
    txtFormat->setText(grdFormats->TextMatrix(row, DescriptionCol));
    // The comparison is exact and case-sensitive: any text other than "True" unticks the box.
    chkActive->setChecked(grdFormats->TextMatrix(row, ActiveCol) == QLatin1String("True"));
}

// Reads a profile's members into the entry grid. On a database error it returns before anything
// changes, so the grid and m_detailCode still agree on the earlier profile. The header may already
// show the new one by then; cmdSave2_Click catches that difference.
void frmBuildLabProfile::LoadProfileDetails(const QString &profileCode)
{
    db::Recordset rs;
    try {
        ui::Hourglass wait;
        rs = core::labConnection().call(QStringLiteral("Lab_BF_SearchProfileExams"), {profileCode});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the profile's exams: "), Title);
        return;
    }
    m_members.close();
    m_members = rs;
    // Set only once the read has succeeded, together with the new contents of the grid; the two
    // must change together.
    m_detailCode = profileCode;
    LabEntry->ClearGrid();
    // A profile with more members than the grid's rows gets the rows it
    // needs: a member not shown would be lost at the next save.
    LabEntry->setRows(qMax(MemberRows, m_members.recordCount()) + 1);
    if (m_members.isEmpty())
        return;
    // The position in this list is the grid column, so the order must match MemberCol: Counter
    // goes to SeqCol, FixedSpecimen to FixedCol.
    static const QStringList columns = {QStringLiteral("Counter"),    QStringLiteral("ExamID"),
                                        QStringLiteral("ExamName"),   QStringLiteral("SpecimenID"),
                                        QStringLiteral("Specimen"),   QStringLiteral("FixedSpecimen")};
    (void)LabEntry->setRow(1);
    for (m_members.moveFirst(); !m_members.eof(); m_members.moveNext()) {
        const int row = LabEntry->Row();
        for (int c = 0; c < columns.size(); ++c)
            LabEntry->setTextMatrix(row, c, m_members.text(columns.at(c)));
        // Moving the current row on is what advances the target row. When the members fill the
        // grid exactly, the move past the last row comes after the last member is written, so
        // stopping there loses nothing.
        if (!LabEntry->setRow(row + 1))
            break;
    }
}

// Switches the header between showing and editing. The profile list is disabled during an edit, so
// a click cannot overwrite the boxes or move the current row that cmdEditProfile_Click relies on.
void frmBuildLabProfile::SetHeaderEditing(bool editing)
{
    fraFormat->setEnabled(editing);
    cmdEditProfile->setEnabled(!editing);
    cmdAdd->setVisible(!editing);
    cmdSave->setVisible(editing);
    fraProfileList->setEnabled(!editing);
}

// Opens or closes the member grid for input. Edit is enabled exactly when Save is not, and the
// header's state is not touched.
void frmBuildLabProfile::lockMembers(bool locked)
{
    fraDetail->setEnabled(!locked);
    cmdSave2->setEnabled(!locked);
    cmdEdit2->setEnabled(locked);
}

// Starts a new profile with an empty header, Charging and Active. The member grid is not cleared:
// it still holds the profile shown before, and m_detailCode still says so.
void frmBuildLabProfile::cmdAdd_Click()
{
    m_adding = true;
    m_editedCode.clear();
    // Comes before setFocus at the end, because a button inside a disabled frame cannot take the
    // focus.
    SetHeaderEditing(true);
    txtFormatID->clear();
    txtFormat->clear();
    optForm[0]->setChecked(true);
    chkActive->setChecked(true);
    cmdSearchExam->setFocus();
}

void frmBuildLabProfile::cmdEditProfile_Click()
{
    m_adding = false;
    SetHeaderEditing(true);
    // The header shows the profile of the list's current row, which the
    // edit keeps, whatever a cancelled edit left in the boxes.
    const int row = grdFormats->Row();
    if (m_list.recordCount() > 0 && row >= 1)
        showHeader(row);
    // Remembers the code from before the edit, since the search may put another one in the box;
    // the save passes on both. It is read after showHeader, or a code left by a cancelled edit
    // would be taken for the original.
    m_editedCode = txtFormatID->text().trimmed();
    chkActive->setFocus();
}

void frmBuildLabProfile::cmdSearchExam_Click()
{
    // The search reports success through the global core::LabCodeFound, which has to be read
    // before another search changes it. When nothing is found, the code and description boxes keep
    // their contents.
    const hospital::CodeRecord found = core::SearchLabCode(1, txtFormatID->text(), QStringLiteral("C"));
    if (core::LabCodeFound) {
        core::LabCodeRecord = found;
        txtFormatID->setText(found.text(QStringLiteral("LabExamID")));
        txtFormat->setText(found.text(QStringLiteral("LabExam")));
    } else {
        ui::critical(QStringLiteral("Invalid Exam Code!"), QStringLiteral("Invalid Code"));
    }
    chkActive->setChecked(true);
}

// Only closes the header for input; the boxes keep what was typed until a row is shown again.
// m_adding can stay as it is, because both Add and Edit set it before a save becomes possible.
void frmBuildLabProfile::cmdCancel_Click() { SetHeaderEditing(false); }

// Ends in one of three ways. A saved header is shown by its code in the reloaded list; a declined
// question reloads the list's current profile, which replaces what was typed; a failed save
// returns early, leaving the header open and m_adding and m_editedCode intact for another try.
void frmBuildLabProfile::cmdSave_Click()
{
    const QString letter = profiles::classificationLetter(optForm);
    const QString code = txtFormatID->text().trimmed();
    QString show;
    if (profiles::askSaveAsProfile()) {
        // A failed save keeps the header as typed, to be corrected.
        if (!profiles::saveHeader(m_adding, code, m_editedCode,
                                  {QString(), letter, chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
                                  SaveTitle))
            return;
        show = code;
    }
    SetHeaderEditing(false);
    m_adding = false;
    m_editedCode.clear();
    if (show.isEmpty())
        LoadProfileList();
    else
        selectProfile(show);
}

void frmBuildLabProfile::cmdEdit2_Click()
{
    // Unlocking comes first, because the grid cannot take the focus while its frame is disabled.
    lockMembers(false);
    LabEntry->setFocus();
}

void frmBuildLabProfile::cmdCancel2_Click() { lockMembers(true); }

// Enter on a code cell looks the code up and fills in the code and its name; F3 removes the row.
// Search kind 1 yields exams and kind 2 specimens.
void frmBuildLabProfile::LabEntry_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    const int row = LabEntry->Row();
    if (KeyCode == ui::keys::Enter && LabEntry->Col() == ExamCol) {
        const hospital::CodeRecord found = core::SearchLabCode(1, LabEntry->CellText(), QStringLiteral("C"));
        if (!core::LabCodeFound)
            return;
        core::LabCodeRecord = found;
        // Only the code and name change: a specimen or fixed mark already on the row stays, and
        // both are empty on a fresh row.
        LabEntry->setTextMatrix(row, ExamCol, found.text(QStringLiteral("LabExamID")));
        LabEntry->setTextMatrix(row, ExamNameCol, found.text(QStringLiteral("LabExam")));
    } else if (KeyCode == ui::keys::Enter && LabEntry->Col() == SpecimenCol) {
        const hospital::CodeRecord found = core::SearchLabCode(2, LabEntry->CellText(), QStringLiteral("A"));
        if (!core::LabCodeFound) {
            ui::critical(QStringLiteral("Invalid Specimen Code!"), QStringLiteral("Invalid Code"));
            return;
        }
        core::LabCodeRecord = found;
        LabEntry->setTextMatrix(row, SpecimenCol, found.text(QStringLiteral("SpecimenID")));
        LabEntry->setTextMatrix(row, SpecimenNameCol, found.text(QStringLiteral("Specimen")));
    } else if (KeyCode == ui::keys::F3) {
        // KeyCode is a reference, so the grid that sent the key sees 0 once the handler is done.
        KeyCode = 0;
        LabEntry->setCellText(QString());
        LabEntry->RemoveRow(row);
    }
}

// Makes the Fixed Specimen box follow the current row. An empty exam code in row 1 is taken as a
// grid without members, and the box is then left unchanged.
void frmBuildLabProfile::LabEntry_RowColChange()
{
    if (LabEntry->TextMatrix(1, ExamCol).isEmpty())
        return;
    // The test is for presence, not value: any text in FixedCol ticks the box.
    chkFixed->setChecked(!LabEntry->TextMatrix(LabEntry->Row(), FixedCol).isEmpty());
}

// Replaces the stored members of the profile with the rows of the grid, then locks the grid and
// reads them back.
void frmBuildLabProfile::cmdSave2_Click()
{
    // The members are saved under the profile that the header shows, and
    // only when the grid holds that profile's members.
    const QString code = txtFormatID->text().trimmed();
    if (code.isEmpty() || m_detailCode.trimmed().isEmpty()) {
        ui::warn(QStringLiteral("Please choose a profile from the list first."), SaveTitle);
        return;
    }
    // The two codes can differ: Add Profile empties the header's code and the search can put in
    // another, while the grid keeps the members loaded before. Saving then would store one
    // profile's exams under another's code.
    if (code != m_detailCode.trimmed()) {
        ui::warn(QStringLiteral("The details shown are not those of profile %1.\nClick the profile in the list first.")
                     .arg(code),
                 SaveTitle);
        return;
    }
    // Every row with a code, in grid order: rows left empty between members
    // close up.
    QList<profiles::Member> members;
    // Starts at 1 to skip the headings. With codes in rows 1 and 3 and row 2 empty, the list gets
    // two members, the second from row 3. The SeqCol number is not passed on; the order of the
    // list stands for it.
    for (int r = 1; r < LabEntry->Rows(); ++r)
        if (!LabEntry->TextMatrix(r, ExamCol).trimmed().isEmpty())
            members.append({LabEntry->TextMatrix(r, ExamCol), LabEntry->TextMatrix(r, SpecimenCol),
                            LabEntry->TextMatrix(r, FixedCol)});
    // A failure returns with the grid still unlocked and filled, so the entries can be corrected
    // and saved again.
    try {
        profiles::replaceMembers(code, members);
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to save the profile's exams: "), SaveTitle);
        return;
    }
    lockMembers(true);
    // Reading back also closes the gaps on the screen and shows the counters as stored.
    LoadProfileDetails(code);
    ui::warn(QStringLiteral("Profile Successfully Saved!"), SaveTitle);
}

// Toggles the strip with the delete buttons. The window grows and the strip moves by the same
// step, so two calls restore the first layout. With a step of 30, the height goes from 584 to 614
// and the strip from y 558 to 588, which uncovers the buttons at 554.
void frmBuildLabProfile::cmdExtend_Click()
{
    const int step = cmdDelete->height();
    m_extended = !m_extended;
    setFixedSize(width(), m_collapsedHeight + (m_extended ? step : 0));
    cmdExtend->move(cmdExtend->x(), cmdExtend->y() + (m_extended ? step : -step));
    cmdExtend->setIcon(m_extended ? imgUp : imgDown);
    cmdDelete->setVisible(m_extended);
    cmdDelete2->setVisible(m_extended);
}

void frmBuildLabProfile::cmdExit_Click() { close(); }

} // namespace masterfiles
