/*
 * Turns laboratory exams into profiles and gives each profile its member exams, on two tabs. The
 * first tab runs on m_header: picking an exam makes it NewProfile, Edit makes it Editing, and a
 * completed save brings it back to Idle and rereads the lists. On the second tab a tree node's key
 * leads through m_codes to the exam, which sets m_profileCode and fills the member grid; saving
 * there replaces that profile's members by what the grid holds. A member's specimen is filled in
 * at once or chosen from a list laid over the form, with m_specimenRow remembering the grid row
 * meanwhile. The constructor only builds and connects the widgets, so Form_Load has to run before
 * the tree and the grid can be used.
 */
#include "masterfiles/frmLaboratoryProfile.h"

#include "core/modLab.h"
#include "core/session.h"
#include "masterfiles/profiles_p.h"
#include "masterfiles/screenparts_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"
#include "platform/ui/validation.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace masterfiles {

using namespace parts;

namespace {

// Heads the database errors and the save messages; a few short notices carry a title of their own.
const QString Title = QStringLiteral("Profile Entry");
// Must not begin with "A": tvwProfEntry_NodeClick takes that letter as the mark of an exam node.
const QString RootKey = QStringLiteral("r");
// Item data slot of a tree node's key: RootKey on the root, "A0", "A1" and so on for the exams
// below it.
constexpr int KeyRole = Qt::UserRole;

// The exam grid's columns.
enum MemberCol { SeqCol = 0, ExamCol = 1, ExamNameCol = 2, SpecimenCol = 3, SpecimenNameCol = 4, FixedCol = 5 };

// Makes a flat list whose rows are chosen whole and one at a time, so the current item is the
// choice. Columns and headings are left to the caller; openSpecimenList sets them each time it
// fills the list.
QTreeWidget *reportList(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *list = placed(new QTreeWidget(parent), name, x, y, w, h);
    list->setRootIsDecorated(false);
    // Spares Qt measuring each row, which holds only while all rows have the same height, as
    // single lines of text do.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

frmLaboratoryProfile::frmLaboratoryProfile(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("Laboratory Profiling Entry"));
    setFixedSize(800, 570);

    lblHeader = placed(new QLabel(QStringLiteral("Laboratory Profiling Entry  "), this), QStringLiteral("lblHeader"), 10, 6,
                       780, 30);
    lblHeader->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));

    SSTab1 = placed(new QTabWidget(this), QStringLiteral("SSTab1"), 10, 40, 780, 520);
    // Both pages are made without a parent; addTab hands them to the tab widget, which deletes
    // them with itself.
    auto *profileTab = new QWidget;
    auto *membersTab = new QWidget;
    SSTab1->addTab(profileTab, QStringLiteral("Add &New Profile"));
    SSTab1->addTab(membersTab, QStringLiteral("Add &Exams to Profile"));

    fraOptions = placed(new QGroupBox(QStringLiteral("&Options"), profileTab), QStringLiteral("fraOptions"), 10, 10, 170,
                        176);
    cmdAdd = button(fraOptions, QStringLiteral("cmdAdd"), QStringLiteral("Add &New Profile"), 10, 26, 150);
    cmdEdit = button(fraOptions, QStringLiteral("cmdEdit"), QStringLiteral("&Edit Profile"), 10, 62, 150);
    cmdSave = button(fraOptions, QStringLiteral("cmdSave"), QStringLiteral("&Save"), 10, 98, 150);
    cmdClose = button(fraOptions, QStringLiteral("cmdClose"), QStringLiteral("&Close"), 10, 134, 150);

    caption(profileTab, QStringLiteral("Exam Name :"), 190, 14, 86, 22);
    txtExamCode = textBox(profileTab, QStringLiteral("txtExamCode"), 280, 12, 80, 24);
    txtExamName = textBox(profileTab, QStringLiteral("txtExamName"), 364, 12, 360, 24);
    cmdSearch = button(profileTab, QStringLiteral("cmdSearch"), QStringLiteral("..."), 728, 11, 30);
    cmdSearch->setFixedHeight(26);

    fraClassification = placed(new QGroupBox(QStringLiteral("Classification"), profileTab),
                               QStringLiteral("fraClassification"), 190, 46, 570, 140);
    const QStringList options = {QStringLiteral("Charging"), QStringLiteral("Result Entry"), QStringLiteral("Package")};
    // The order counts: the array goes whole to the profiles helpers, and index 0, Charging, is
    // the default chosen in Form_Load and PickProfileExam.
    for (int i = 0; i < 3; ++i)
        optForm[i] = placed(new QRadioButton(options.at(i), fraClassification), QStringLiteral("optForm_%1").arg(i),
                            14 + i * 160, 28, 150, 22);
    caption(fraClassification, QStringLiteral("Specimen"), 14, 70, 200, 22);
    txtSpecimenID = textBox(fraClassification, QStringLiteral("txtSpecimenID"), 14, 96, 80, 24);
    cmdBrowse = button(fraClassification, QStringLiteral("cmdBrowse"), QStringLiteral("..."), 98, 95, 30);
    cmdBrowse->setFixedHeight(26);
    txtSpecimen = textBox(fraClassification, QStringLiteral("txtSpecimen"), 132, 96, 424, 24);
    // The name is not typed: grdProfileList_Click writes it together with the specimen's ID.
    lock(txtSpecimen, true);

    fraList = placed(new QGroupBox(QStringLiteral("&List of Profile Exams"), profileTab), QStringLiteral("fraList"), 10,
                     196, 750, 280);
    grdProfileList = placed(new ui::FlexGrid(fraList), QStringLiteral("grdProfileList"), 10, 24, 730, 246);

    tvwProfEntry = placed(new QTreeWidget(membersTab), QStringLiteral("tvwProfEntry"), 10, 10, 260, 466);
    tvwProfEntry->setHeaderHidden(true);
    caption(membersTab, QStringLiteral("Profile :"), 280, 12, 60, 22);
    lblCode = placed(new QLabel(membersTab), QStringLiteral("lblCode"), 340, 12, 420, 22);
    lblCode->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    fraExams = placed(new QGroupBox(QStringLiteral("Ex&ams"), membersTab), QStringLiteral("fraExams"), 280, 40, 480, 390);
    grdExams = placed(new QMGrid::ctlGrid(fraExams), QStringLiteral("grdExams"), 10, 24, 460, 356);
    const QStringList actions = {QStringLiteral("&Save"), QStringLiteral("&Cancel"), QStringLiteral("E&xit")};
    // Save stands at 280 and Cancel at 400 (280 + 1 * 120), while Exit is set apart at 650. The
    // indexes matter below, where the buttons are connected by number.
    for (int i = 0; i < 3; ++i)
        cmdLABProfile[i] = button(membersTab, QStringLiteral("cmdLABProfile_%1").arg(i), actions.at(i),
                                  i == 2 ? 650 : 280 + i * 120, 442, 110);

    // A child of the form and not of fraExams: a disabled parent disables its children, and
    // fraExams is disabled while this list is open.
    fraSpecimen = placed(new QGroupBox(QStringLiteral("List of Specimen"), this), QStringLiteral("fraSpecimen"), 360, 230,
                         400, 220);
    // Without a filled background the controls under the list would show through it.
    fraSpecimen->setAutoFillBackground(true);
    lvwSpecimen = reportList(fraSpecimen, QStringLiteral("lvwSpecimen"), 10, 24, 380, 186);
    fraSpecimen->hide();

    connect(cmdAdd, &QPushButton::clicked, this, &frmLaboratoryProfile::cmdAdd_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmLaboratoryProfile::cmdSearch_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmLaboratoryProfile::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmLaboratoryProfile::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLaboratoryProfile::cmdClose_Click);
    connect(grdProfileList, &ui::FlexGrid::Click, this, &frmLaboratoryProfile::grdProfileList_Click);
    // A key moves the list first; the header follows the row it lands on.
    connect(grdProfileList, &ui::FlexGrid::KeyDown, this,
            [this](int &, int) { QTimer::singleShot(0, this, &frmLaboratoryProfile::grdProfileList_Click); });
    // Close is left out of the specimen check, so that an empty box does not hold the user on the
    // form.
    ui::validation(txtSpecimenID).skip(cmdClose);
    connect(&ui::validation(txtSpecimenID), &ui::Validation::Validate, this,
            &frmLaboratoryProfile::txtSpecimenID_Validate);
    connect(tvwProfEntry, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { tvwProfEntry_NodeClick(node); });
    // The arrows choose a node as a click does, once the tree has moved.
    ui::typing(tvwProfEntry).onKeyDown([this](int &, int) {
        // Taken before the tree handles the key; the zero timer compares once that is done. A key
        // that moves nothing, such as Up on the first node, therefore reads no exam again. The old
        // pointer is only compared, never followed, so it does no harm if the tree was refilled in
        // between.
        QTreeWidgetItem *before = tvwProfEntry->currentItem();
        QTimer::singleShot(0, this, [this, before] {
            if (tvwProfEntry->currentItem() && tvwProfEntry->currentItem() != before)
                tvwProfEntry_NodeClick(tvwProfEntry->currentItem());
        });
    });
    connect(tvwProfEntry, &QTreeWidget::itemExpanded, this, &frmLaboratoryProfile::setNodeImage);
    connect(tvwProfEntry, &QTreeWidget::itemCollapsed, this, &frmLaboratoryProfile::setNodeImage);
    connect(grdExams, &QMGrid::ctlGrid::Event9_CellEntered, this, &frmLaboratoryProfile::grdExams_CellEntered);
    connect(grdExams, &QMGrid::ctlGrid::Event12_LookupKey, this, &frmLaboratoryProfile::grdExams_LookupKey);
    connect(grdExams, &QMGrid::ctlGrid::Event14_Key, this, &frmLaboratoryProfile::grdExams_Key);
    // The code is passed by reference, so the handler can swallow the key by setting it to 0.
    ui::typing(lvwSpecimen).onKeyPress([this](int &KeyAscii) { lvwSpecimen_KeyPress(KeyAscii); });
    connect(cmdLABProfile[0], &QPushButton::clicked, this, &frmLaboratoryProfile::SaveProfileMembers);
    connect(cmdLABProfile[2], &QPushButton::clicked, this, &frmLaboratoryProfile::cmdClose_Click);
    setCancelButton(cmdLABProfile[2]);
    setExitQuestion(QStringLiteral("Are you sure you want to exit without saving?"));
}

// Clears the fields and state first and then reads the tree, so a form loaded again starts on the
// first tab with nothing carried over.
void frmLaboratoryProfile::Form_Load()
{
    m_getExam.clear();
    m_getExamCode.clear();
    m_cancelled = false;
    m_profileCode.clear();
    m_editedCode.clear();
    // -1 means that no specimen list is open; rows that can take a specimen begin at 1.
    m_specimenRow = -1;
    SSTab1->setCurrentIndex(0);
    txtExamCode->clear();
    txtExamName->clear();
    txtSpecimenID->clear();
    txtSpecimen->clear();
    optForm[0]->setChecked(true);
    lblCode->clear();
    fraSpecimen->hide();
    // An open specimen list leaves the grid's frame disabled, so a fresh load has to enable it
    // again.
    fraExams->setEnabled(true);
    setIdle();
    LoadProfileTree();
    // Row 0 holds the headings and row 1 is the blank row for a first exam. SetupMemberGrid fills
    // both and relies on them being there.
    grdExams->setRows(2);
    SetupMemberGrid();
}

// The resting state of the first tab: profiles can be browsed, but the classification is locked
// and Save is off until PickProfileExam or cmdEdit_Click turns it on.
void frmLaboratoryProfile::setIdle()
{
    m_header = Header::Idle;
    cmdAdd->setEnabled(true);
    cmdEdit->setEnabled(true);
    cmdSave->setEnabled(false);
    fraList->setEnabled(true);
    fraClassification->setEnabled(false);
}

// Only the root changes its icon, an open or a closed folder; the exam nodes keep the file icon
// given in LoadProfileTree.
void frmLaboratoryProfile::setNodeImage(QTreeWidgetItem *node)
{
    if (node->data(0, KeyRole).toString() == RootKey)
        node->setIcon(0, style()->standardIcon(node->isExpanded() ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
}

// Fills the tree and the profile list together. Both reads come before anything is cleared, so a
// failure in either leaves the old tree, codes and list on the screen.
void frmLaboratoryProfile::LoadProfileTree()
{
    db::Recordset nodes;
    db::Recordset list;
    try {
        // Lives only inside the try block, so it is destroyed before the error message opens.
        ui::Hourglass wait;
        nodes = core::labConnection().call(QStringLiteral("laboratory..LAB_Get_TreeViewLabExam"));
        list = core::labConnection().call(QStringLiteral("LAB_Get_TreeViewLabExam"));
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the profiles: "), Title);
        return;
    }
    tvwProfEntry->clear();
    // Emptied along with the tree, because the node keys are positions in this list.
    m_codes.clear();
    auto *root = new QTreeWidgetItem(tvwProfEntry, {QStringLiteral("Laboratory Exams")});
    root->setData(0, KeyRole, RootKey);
    int k = 0;
    // The counter runs with the records and keeps keys and codes in step: the third record gets
    // the key "A2" and its ID stands at m_codes[2]. Skipping a record for just one of them would
    // make the nodes after it open the wrong exam.
    for (nodes.moveFirst(); !nodes.eof(); nodes.moveNext(), ++k) {
        m_codes << nodes.text(QStringLiteral("LabExamID"));
        auto *node = new QTreeWidgetItem(root, {nodes.text(QStringLiteral("LabExam"))});
        node->setData(0, KeyRole, QStringLiteral("A%1").arg(k));
        node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
    nodes.close();
    root->setExpanded(true);
    // Gives the root its first icon whether or not the expansion raised the signal that does so.
    setNodeImage(root);
    if (!list.isEmpty()) {
        grdProfileList->setDataSource(list);
        // Zero width hides the first column. Name and code follow in columns 1 and 2;
        // grdProfileList_Click also reads the classification letter from 3 and the specimen's ID
        // and name from 4 and 5, so the result's column order matters.
        grdProfileList->setColWidth(0, 0);
        grdProfileList->setColWidth(1, 5000);
        grdProfileList->setColWidth(2, 1000);
    }
    list.close();
}

// Lays out the six member columns, writes the headings and blanks row 1. It does not set the
// number of rows; both callers set two before calling it.
void frmLaboratoryProfile::SetupMemberGrid()
{
    grdExams->setCols(6);
    grdExams->RefreshGrid();
    grdExams->SetColumnWidths({350, 800, 3500, 500, 1500, 8});
    // The editor belongs to one cell, here row 1; LoadProfileMembers sets it again for each row it
    // fills.
    grdExams->SetColumnEditor(1, ExamCol, QMGrid::ctlGrid::LookupEditor, QString());
    // The description is written by SearchMemberExam along with the code, so the two stay a pair.
    grdExams->LockColumn(ExamNameCol);
    grdExams->setLookupKey(112);
    grdExams->setMaxRows(27);
    grdExams->setNextControl(cmdLABProfile[0]);
    grdExams->setGridOption(true);
    grdExams->SetColumnOption(2, 0);
    grdExams->SetColumnOption(4, 0);
    grdExams->Set_CellText(0, ExamCol, QStringLiteral("Code"));
    grdExams->Set_CellText(0, ExamNameCol, QStringLiteral("Description"));
    grdExams->Set_CellText(0, SpecimenCol, QStringLiteral("SpecimenID"));
    grdExams->Set_CellText(0, SpecimenNameCol, QStringLiteral("Specimen"));
    for (int c = 0; c < 6; ++c)
        grdExams->Set_CellText(1, c, QString());
    // The specimen's ID is filled in by the specimen lookup; the user works in the specimen name
    // column instead.
    grdExams->LockColumn(SpecimenCol);
    grdExams->LockColumn(FixedCol);
}

// Lets the user search for an exam and accepts it only if it is not a profile yet. A search that
// finds nothing leaves the form untouched; an accepted exam switches the header to NewProfile and
// turns Save on.
void frmLaboratoryProfile::PickProfileExam()
{
    const hospital::CodeRecord found = core::SearchLabCode(1, QString(), QStringLiteral("C"));
    if (!core::LabCodeFound)
        return;
    core::LabCodeRecord = found;
    const QString code = found.text(QStringLiteral("LabExamID"));
    db::Recordset profile;
    try {
        ui::Hourglass wait;
        profile = core::labConnection().call(QStringLiteral("LAB_CheckProfile"), {code.trimmed()});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the profiles: "), Title);
        return;
    }
    txtExamCode->setText(code);
    txtExamName->setText(found.text(QStringLiteral("LabExam")));
    // No rows from the check means the exam is not a profile yet; otherwise the boxes just filled
    // are emptied again.
    if (profile.isEmpty()) {
        m_header = Header::NewProfile;
        cmdAdd->setEnabled(false);
        cmdSave->setEnabled(true);
        // The focus goes to Save only while the button can be seen, which it cannot when the other
        // tab is in front.
        if (cmdSave->isVisible())
            cmdSave->setFocus();
    } else {
        txtExamCode->clear();
        txtExamName->clear();
        ui::inform(QStringLiteral("Exam is already a profile!"), QStringLiteral("Message"));
    }
    // Both outcomes reset the classification and specimen, so values of a profile shown earlier do
    // not stick to the exam just picked.
    optForm[0]->setChecked(true);
    txtSpecimenID->clear();
    txtSpecimen->clear();
}

void frmLaboratoryProfile::cmdAdd_Click()
{
    PickProfileExam();
    fraClassification->setEnabled(true);
}

void frmLaboratoryProfile::cmdSearch_Click() { PickProfileExam(); }

// Opens the shown profile for changes. The list is disabled meanwhile, since a click there would
// overwrite the boxes being edited.
void frmLaboratoryProfile::cmdEdit_Click()
{
    m_header = Header::Editing;
    // The code as it stood when editing began. The box can be changed afterwards, so the save
    // passes both this code and the new one.
    m_editedCode = txtExamCode->text().trimmed();
    cmdAdd->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(true);
    fraList->setEnabled(false);
    fraClassification->setEnabled(true);
}

// Saves the header as new unless m_header is Editing. Answering no to the question writes nothing,
// yet still returns the form to idle and reads the lists again.
void frmLaboratoryProfile::cmdSave_Click()
{
    const QString letter = profiles::classificationLetter(optForm);
    if (profiles::askSaveAsProfile()) {
        // The code box can be typed into: a new profile's exam must not be
        // a profile already, and the exam must exist (the save checks it).
        // A refused or failed save keeps the screen as it is.
        if (!profiles::saveHeader(m_header != Header::Editing, txtExamCode->text().trimmed(), m_editedCode,
                                  {txtSpecimenID->text().trimmed(), letter}, Title))
            return;
    }
    setIdle();
    m_editedCode.clear();
    LoadProfileTree();
}

void frmLaboratoryProfile::cmdClose_Click() { close(); }

// Copies the list's current row into the header boxes. It runs for clicks and, through a timer,
// after keys, so it asks the grid for the row each time.
void frmLaboratoryProfile::grdProfileList_Click()
{
    const int row = grdProfileList->Row();
    // Row 0 holds the headings, and the upper test covers a row that is no longer in the list.
    if (row < 1 || row >= grdProfileList->Rows())
        return;
    txtExamName->setText(grdProfileList->TextMatrix(row, 1));
    txtExamCode->setText(grdProfileList->TextMatrix(row, 2));
    txtSpecimenID->setText(grdProfileList->TextMatrix(row, 4));
    txtSpecimen->setText(grdProfileList->TextMatrix(row, 5));
    const QString letter = grdProfileList->TextMatrix(row, 3);
    // An empty letter is a charging profile; any other unknown letter
    // chooses nothing.
    if (!profiles::chooseClassification(optForm, letter.isEmpty() ? QStringLiteral("C") : letter))
        deselect({optForm[0], optForm[1], optForm[2]});
}

// Setting Cancel refuses the entry; a box holding only blanks counts as empty.
void frmLaboratoryProfile::txtSpecimenID_Validate(bool &Cancel)
{
    if (!txtSpecimenID->text().trimmed().isEmpty())
        return;
    ui::warn(QStringLiteral("Please fill-in specimenid first."), QStringLiteral("Incomplete Entry"));
    Cancel = true;
}

// Makes the chosen exam the profile to work on. The key "A3" gives 3 and so m_codes[3]; the root's
// key has no "A" and ends here. If the exam cannot be read or has expired, the former profile
// stays, with its label and its members.
void frmLaboratoryProfile::tvwProfEntry_NodeClick(QTreeWidgetItem *node)
{
    core::session().CodeLookup->setSearchMode(false);
    const QString key = node ? node->data(0, KeyRole).toString() : QString();
    if (!key.startsWith(QLatin1Char('A')))
        return;
    const int k = key.mid(1).toInt();
    // Guards the list access below, as the index comes from text.
    if (k < 0 || k >= m_codes.size())
        return;
    db::Recordset exam;
    try {
        ui::Hourglass wait;
        exam = core::labConnection().call(QStringLiteral("sp_LabLoadExamEntry"), {m_codes.at(k).trimmed()});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the exam: "), Title);
        return;
    }
    if (exam.isEmpty()) {
        ui::critical(QStringLiteral("Laboratory Item has already Expired!"), Title);
        return;
    }
    const QString code = exam.text(QStringLiteral("ExamID"));
    lblCode->setText(code + QStringLiteral(" - ") + exam.text(QStringLiteral("Exam")));
    // SaveProfileMembers writes to this code, not to the text of the label.
    m_profileCode = code;
    LoadProfileMembers(code);
}

// Reads the members, then each one's name and specimen, and shows them. Every member costs two
// further calls, so a profile of 10 exams takes 21. The rows are gathered first and the grid is
// filled afterwards, so an error halfway does not leave it partly filled.
void frmLaboratoryProfile::LoadProfileMembers(const QString &profileCode)
{
    core::session().CodeLookup->setSearchMode(false);
    const QString profile = profileCode.trimmed();
    db::Connection &c = core::labConnection();
    struct Row {
        QString exam, name, specimen, specimenName, fixed;
    };
    QList<Row> rows;
    try {
        ui::Hourglass wait;
        db::Recordset members = c.call(QStringLiteral("laboratory..LAB_Get_ExamProfiles"), {profile});
        for (members.moveFirst(); !members.eof(); members.moveNext()) {
            // Name and specimen start empty and are filled by the lookups below. A member whose
            // lookups find nothing is still listed, by its code.
            Row row{members.text(QStringLiteral("ExamID")).trimmed(), {}, {}, {},
                    members.text(QStringLiteral("FixedSpecimen"))};
            const db::Recordset exam =
                c.call(QStringLiteral("Laboratory..Lab_SearchLabExam"), {row.exam, QString(), QStringLiteral("0")});
            // The search also lists names that begin with the code: only the
            // exam of that code names the member.
            for (int r = 0; r < exam.recordCount(); ++r)
                if (exam.textAt(r, exam.fieldIndex(QStringLiteral("Code"))) == row.exam)
                    row.name = exam.textAt(r, exam.fieldIndex(QStringLiteral("Exam")));
            const db::Recordset specimen = c.call(QStringLiteral("Lab_SearchProfileSpecimen"), {profile, row.exam});
            // Without a specimen both cells stay blank; only PickMemberSpecimen writes "0" and
            // "None".
            if (!specimen.isEmpty()) {
                row.specimen = specimen.text(QStringLiteral("SpecimenID"));
                row.specimenName = specimen.text(QStringLiteral("Specimen"));
            }
            rows << row;
        }
        members.close();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the profile's exams: "), Title);
        return;
    }
    // A profile without members gets the headings and one blank row, ready for its first exam.
    if (rows.isEmpty()) {
        grdExams->setRows(2);
        SetupMemberGrid();
        return;
    }
    // One row more than there are members, for the headings: 3 members make 4 rows and fill rows 1
    // to 3.
    grdExams->setRows(int(rows.size()) + 1);
    grdExams->RefreshGrid();
    for (int i = 1; i <= rows.size(); ++i) {
        const Row &row = rows.at(i - 1);
        grdExams->SetColumnEditor(i, ExamCol, QMGrid::ctlGrid::LookupEditor, QString());
        // The order must follow MemberCol, since the position in this list is the grid column; the
        // first cell is just a running number.
        const QStringList cells = {QString::number(i), row.exam, row.name, row.specimen, row.specimenName, row.fixed};
        for (int col = 0; col < cells.size(); ++col)
            grdExams->Set_CellText(i, col, cells.at(col));
    }
}

void frmLaboratoryProfile::grdExams_CellEntered()
{
    // The description and the specimen's ID are not for typing, so the cursor goes back to the
    // code. The specimen name column stays reachable.
    if (grdExams->Col() == ExamNameCol || grdExams->Col() == SpecimenCol)
        grdExams->setCol(ExamCol);
}

// Searches with no text, whatever the cell holds; Enter in the code cell searches with what was
// typed.
void frmLaboratoryProfile::grdExams_LookupKey() { SearchMemberExam(QString()); }

// Enter looks up whatever the cursor's column asks for: an exam in the code column, a specimen in
// the specimen name column. Other keys and columns are left alone.
void frmLaboratoryProfile::grdExams_Key(int &KeyCode)
{
    if (KeyCode != ui::keys::Enter)
        return;
    const int row = grdExams->Row();
    if (grdExams->Col() == ExamCol)
        SearchMemberExam(grdExams->CellText());
    else if (grdExams->Col() == SpecimenNameCol)
        PickMemberSpecimen(grdExams->Get_CellText(row, ExamCol), grdExams->Get_CellText(row, SpecimenNameCol));
}

// Opens the exam search over the form and writes the choice into the current row. The result r
// only tells whether the screen opened; the exam itself is taken from m_getExamCode and m_getExam,
// and m_cancelled tells that none was chosen.
void frmLaboratoryProfile::SearchMemberExam(const QString &text)
{
    const ui::ScreenResult r = ui::screens().showModal(
        QStringLiteral("frmSearchExam"), {{QStringLiteral("ExamCode"), text}, {QStringLiteral("mode"), QStringLiteral("0")}});
    if (!r.opened)
        return;
    if (m_cancelled) {
        ui::inform(QStringLiteral("Invalid Exam Code!"), QStringLiteral("Message"));
    } else {
        const int row = grdExams->Row();
        grdExams->Set_CellText(row, ExamCol, m_getExamCode);
        grdExams->Set_CellText(row, ExamNameCol, m_getExam);
    }
    grdExams->setCol(SpecimenCol);
}

// Looks up the exam's specimens by the typed text. Exactly one match is filled in at once and
// several open the list; no match asks again with empty text. A single row from that second call
// still opens the list, because the typed text did not match it.
void frmLaboratoryProfile::PickMemberSpecimen(const QString &examCode, const QString &specimenText)
{
    const int row = grdExams->Row();
    db::Recordset specimens;
    try {
        ui::Hourglass wait;
        specimens = core::labConnection().call(QStringLiteral("Lab_Get_Specimen"), {examCode, specimenText});
        if (specimens.isEmpty())
            specimens = core::labConnection().call(QStringLiteral("Lab_Get_Specimen"), {examCode, QString()});
        else if (specimens.recordCount() == 1) {
            grdExams->Set_CellText(row, SpecimenNameCol, specimens.text(QStringLiteral("Specimen")));
            grdExams->Set_CellText(row, SpecimenCol, specimens.text(QStringLiteral("Code")));
            grdExams->setCol(SpecimenNameCol);
            return;
        }
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the exam's specimens: "), Title);
        return;
    }
    // Still empty here means that the call with empty text found nothing either.
    if (specimens.isEmpty()) {
        // An exam without specimens takes none.
        grdExams->Set_CellText(row, SpecimenCol, QStringLiteral("0"));
        grdExams->Set_CellText(row, SpecimenNameCol, QStringLiteral("None"));
    } else {
        openSpecimenList(specimens);
    }
    grdExams->setCol(SpecimenNameCol);
}

// Shows the specimens over the form and waits for a key. The grid is disabled so that its row
// cannot change meanwhile; lvwSpecimen_KeyPress closes the list and enables the grid again.
void frmLaboratoryProfile::openSpecimenList(const db::Recordset &rows)
{
    m_specimenRow = grdExams->Row();
    fraExams->setEnabled(false);
    lvwSpecimen->clear();
    lvwSpecimen->setColumnCount(2);
    lvwSpecimen->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    lvwSpecimen->header()->setStretchLastSection(false);
    lvwSpecimen->setColumnWidth(0, ui::twipsToPixels(1000));
    lvwSpecimen->setColumnWidth(1, ui::twipsToPixels(4000));
    fraSpecimen->show();
    fraSpecimen->raise();
    lvwSpecimen->setEnabled(true);
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString code = rows.textAt(r, rows.fieldIndex(QStringLiteral("Code")));
        if (code.isEmpty())
            continue; // a row without a code cannot be listed
        // The list given as parent takes the new item in and owns it; clear() deletes it on the
        // next opening.
        new QTreeWidgetItem(lvwSpecimen, {code, rows.textAt(r, rows.fieldIndex(QStringLiteral("Specimen")))});
    }
    // Makes Enter choose the first specimen straight away. If every row lacked a code there is no
    // first item, and the key handler then writes nothing.
    lvwSpecimen->setCurrentItem(lvwSpecimen->topLevelItem(0));
    lvwSpecimen->setFocus();
}

// Ends the list opened by openSpecimenList. The remembered row is checked against the grid before
// the specimen's name and code are written to it.
void frmLaboratoryProfile::lvwSpecimen_KeyPress(int &KeyAscii)
{
    const QTreeWidgetItem *item = lvwSpecimen->currentItem();
    if (KeyAscii == ui::keys::Enter && item && m_specimenRow >= 1 && m_specimenRow < grdExams->Rows()) {
        grdExams->Set_CellText(m_specimenRow, SpecimenNameCol, item->text(1));
        grdExams->Set_CellText(m_specimenRow, SpecimenCol, item->text(0));
    }
    // Any character, Esc too, closes the list; only Enter chooses.
    KeyAscii = 0;
    // Kept because the member is reset before the cursor moves on. In a grid of 5 rows, row 2
    // leads to row 3, while row 4, the last, stays where it is.
    const int row = m_specimenRow;
    m_specimenRow = -1;
    fraSpecimen->hide();
    // Has to come before setFocus, since a widget in a disabled frame cannot take the focus.
    fraExams->setEnabled(true);
    grdExams->setFocus();
    // The cursor goes on to the next member's code, as after a specimen
    // found at once.
    if (row >= 1)
        grdExams->setRow(qMin(row + 1, grdExams->Rows() - 1));
    grdExams->setCol(ExamCol);
}

// Replaces the chosen profile's members by the rows of the grid. Rows with a blank code are left
// out, so blanking a code drops that exam from the profile.
void frmLaboratoryProfile::SaveProfileMembers()
{
    if (m_profileCode.trimmed().isEmpty()) {
        ui::warn(QStringLiteral("Please choose a profile from the tree first."), Title);
        return;
    }
    QList<profiles::Member> members;
    // Starts below the headings in row 0.
    for (int r = 1; r < grdExams->Rows(); ++r) {
        const QString code = grdExams->Get_CellText(r, ExamCol).trimmed();
        if (!code.isEmpty())
            members.append({code, grdExams->Get_CellText(r, SpecimenCol).trimmed(), grdExams->Get_CellText(r, FixedCol)});
    }
    try {
        // A failure arrives as a DbError, so the success message is reached only when the call
        // returns. The grid is not changed either way, and a failed save can be tried again.
        profiles::replaceMembers(m_profileCode.trimmed(), members);
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to save the profile's exams: "), Title);
        return;
    }
    ui::warn(QStringLiteral("Profile Successfully Saved!"), Title);
}

} // namespace masterfiles
