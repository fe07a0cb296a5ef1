/*
 * Browses five code tables through one grid: a type from 1 to 5 picks a row of a static table that
 * tells how to read and lay out the list. Showing the window, or returning to it from another
 * screen, reads the list again. Add and Edit put their outcome into the entry members and close,
 * so the opener has to read them before the next Form_Load empties them. Delete stays open and
 * reloads.
 */
#include "masterfiles/frmBrowseLabCodes.h"

#include "core/screenhelpers.h"
#include "core/session.h"
#include "masterfiles/labcodes.h"
#include "masterfiles/screenparts_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"

#include <QPushButton>
#include <QShowEvent>

#include <vector>

namespace masterfiles {

using namespace parts;

namespace {

const QString Title = QStringLiteral("Browse Codes");

// How the browser lists one code table.
struct CodeList {
    QString procedure; // the list procedure, or empty for the statement below
    int cols;          // grid columns, the hidden first one included
    QString headers;
    std::vector<int> widths; // twips, of the visible columns
    QString alignment;
    QString noData;
};

// The result points into a static array: it stays valid and is not to be freed. Type 4 gives
// lists[3], the specimens; types outside 1 to 5 give nullptr, on which the callers do nothing.
const CodeList *codeList(int codeType)
{
    static const QString Alignment = QStringLiteral("<|<|<|>|>|>|>");
    static const CodeList lists[] = {
        {QStringLiteral("Build_File..global_SearchOVA"), 5, QStringLiteral("OVA ID?OVA?CLASS?Status?"),
         {650, 2300, 600, 600}, Alignment, QStringLiteral("The OVA build field has no data.")},
        {QStringLiteral("Build_File..global_SearchAntibiotics"), 4, QStringLiteral("CODE?DESCRIPTION?STATUS?"),
         {650, 2650, 700}, Alignment, QStringLiteral("The Antibiotics build field has no data.")},
        {QStringLiteral("Build_File..global_SearchAmoeba"), 4, QStringLiteral("CODE?DESCRIPTION?Status?"),
         {650, 2750, 700}, Alignment, QStringLiteral("The Amoeba build field has no data.")},
        {QStringLiteral("Build_File..global_SearchSpecimen"), 5, QStringLiteral("CODE?DESCRIPTION?CLASS?Status?"),
         {650, 2750, 700, 700}, Alignment, QStringLiteral("The Specimen build field has no data.")},
        {QString(), 5, QStringLiteral("CODE?DESCRIPTION?HEAD?GROUPACCESS?"), {650, 2500, 2200, 800},
         QStringLiteral("<|<|<|<|<|>|>"), QStringLiteral("The LAB-SECTION build field has no data.")},
    };
    return codeType >= 1 && codeType <= 5 ? &lists[codeType - 1] : nullptr;
}


} // namespace

// Keeps the order of the first three entries of codeList. Types 4 and 5 have a list but no entry
// here, so Add proposes no code for them.
const core::MasterFile *LabCodeFile(int codeType)
{
    static const core::MasterFile files[] = {
        {QStringLiteral("Build_File..tbCoOva"), QStringLiteral("OvaID")},
        {QStringLiteral("Build_File..tbCoAntibiotic"), QStringLiteral("Code")},
        {QStringLiteral("Build_File..tbCoAmoeba"), QStringLiteral("AmoebaID")},
    };
    return codeType >= 1 && codeType <= 3 ? &files[codeType - 1] : nullptr;
}

frmBrowseLabCodes::frmBrowseLabCodes(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    setFixedSize(520, 400);

    gridLab = placed(new ui::FlexGrid(this), QStringLiteral("gridLab"), 10, 10, 500, 334);
    gridLab->setColWidth(0, 0);
    cmdADD = button(this, QStringLiteral("cmdADD"), QStringLiteral("&ADD"), 10, 356, 96);
    cmdEdit = button(this, QStringLiteral("cmdEdit"), QStringLiteral("&EDIT"), 112, 356, 96);
    cmdDelete = button(this, QStringLiteral("cmdDelete"), QStringLiteral("&DELETE"), 214, 356, 96);
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&CANCEL"), 414, 356, 96);

    connect(cmdADD, &QPushButton::clicked, this, &frmBrowseLabCodes::cmdADD_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmBrowseLabCodes::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmBrowseLabCodes::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBrowseLabCodes::cmdCancel_Click);
    // The slot is called directly, which a disabled button would not stop, so the enabled state is
    // checked here. Edit is disabled while the list is empty.
    connect(gridLab, &ui::FlexGrid::DblClick, this, [this] {
        if (cmdEdit->isEnabled())
            cmdEdit_Click();
    });
}

void frmBrowseLabCodes::Form_Load()
{
    m_entryMode = 0;
    m_entryCode.clear();
    m_entryDescription.clear();
    m_entryClassification.clear();
    m_entryStatus.clear();
}

void frmBrowseLabCodes::Form_Activate() { Show_Details(BrowseCodeType); }

bool frmBrowseLabCodes::event(QEvent *event)
{
    // Back from a screen opened from here; message boxes are no activation.
    if (event->type() == ui::screenReturnEvent()) {
        Form_Activate();
        return true;
    }
    return ui::Screen::event(event);
}

void frmBrowseLabCodes::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored, and
    // does not read the list again.
    if (!event->spontaneous())
        Form_Activate();
}

void frmBrowseLabCodes::Show_Details(int codeType)
{
    const CodeList *list = codeList(codeType);
    if (!list)
        return;
    db::Recordset rs;
    // A failed read returns before the grid is touched, so the previous list and button states
    // stay.
    if (!ui::tryDb(QStringLiteral("Unable to read the codes: "), Title, [&] {
            ui::Hourglass wait;
            if (list->procedure.isEmpty())
                rs = core::labConnection().query(QStringLiteral("select labsectionid,labsection,sectionhead,groupaccess "
                                                                "from Build_File..tbColabsection order by labsection"));
            else
                rs = core::session().CurrentUser->SQLConnection()->call(list->procedure, {QString(), 1});
        }))
        return;
    if (rs.isEmpty()) {
        // Takes the previous table's rows off the grid; without this they would stay under the new
        // type.
        gridLab->setDataSource(db::Recordset());
        gridLab->setRows(2);
        cmdEdit->setEnabled(false);
        ui::messages().show({list->noData, QStringLiteral("Notification"), ui::Icon::None, ui::Buttons::Ok, ui::Answer::Ok});
        return;
    }
    gridLab->setDataSource(rs);
    core::SetGridHeaders(*gridLab, list->cols, list->headers);
    gridLab->setColWidth(0, 0);
    // The widths leave out the hidden column, so entry i belongs to grid column i + 1: for type 1
    // the 2300 goes to column 2.
    for (int i = 0; i < int(list->widths.size()); ++i)
        gridLab->setColWidth(i + 1, list->widths[i]);
    core::SetGridAlignment(*gridLab, list->alignment);
    cmdEdit->setEnabled(true);
    // Marks the whole first row, from column 1 to the last, so that Edit and Delete have a
    // selection at once.
    gridLab->setRow(1);
    gridLab->setCol(1);
    gridLab->setColSel(gridLab->Cols() - 1);
    gridLab->setTopRow(1);
}

// Columns count from the hidden column 0, so 1 is the code. The heading row, a row out of range or
// a missing column gives an empty text.
QString frmBrowseLabCodes::selected(int visibleColumn) const
{
    const int r = gridLab->Row();
    if (r < 1 || r >= gridLab->Rows() || visibleColumn >= gridLab->Cols())
        return {};
    return gridLab->TextMatrix(r, visibleColumn);
}

// Types 4 and 5 return before anything is set, so the mode stays at the 0 of Form_Load. For the
// others the old values go first, so that a new code does not inherit those of an earlier row.
void frmBrowseLabCodes::FillCodeEntryFields(int codeType, int mode)
{
    if (codeType < 1 || codeType > 3)
        return;
    m_entryMode = mode;
    m_entryCode.clear();
    m_entryDescription.clear();
    m_entryClassification.clear();
    m_entryStatus.clear();
    if (mode != 2)
        return;
    // The values as they are stored; only the status is read in any case.
    m_entryCode = selected(1);
    m_entryDescription = selected(2);
    if (codeType == 1)
        m_entryClassification = selected(3);
    // Only type 1 has a class column, which moves its status from column 3 to 4.
    const QString status = selected(codeType == 1 ? 4 : 3).trimmed().toUpper();
    // Whatever is not an A counts as inactive: " a " gives "A", an empty status gives "I".
    m_entryStatus = status == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("I");
}

void frmBrowseLabCodes::cmdADD_Click()
{
    const int codeType = BrowseCodeType;
    FillCodeEntryFields(codeType, 1);
    // Has to follow FillCodeEntryFields, which empties the code.
    if (const core::MasterFile *file = LabCodeFile(codeType))
        ui::tryDb(QStringLiteral("Unable to number the new code: "), Title,
                  [&] { m_entryCode = core::ProposeMasterCode(*file); });
    close();
}

void frmBrowseLabCodes::cmdEdit_Click()
{
    FillCodeEntryFields(BrowseCodeType, 2);
    close();
}

void frmBrowseLabCodes::cmdDelete_Click()
{
    // Type and code are taken once, before the question, so that the deletion and the reload work
    // with the same ones. The list is read again even when the deletion failed.
    const int codeType = BrowseCodeType;
    const QString code = selected(1);
    if (!codeList(codeType) || code.trimmed().isEmpty())
        return;
    if (!ui::askYesNo(QStringLiteral("Are you sure you want to delete this item?"), QStringLiteral("Delete")))
        return;
    ui::tryDb(QStringLiteral("Unable to delete the code: "), Title, [&] {
        ui::Hourglass wait;
        core::session().CurrentUser->SQLConnection()->call(QStringLiteral("Lab_BF_DeleteLabCode"),
                                                           {QString::number(codeType), code});
    });
    Show_Details(codeType);
}

void frmBrowseLabCodes::cmdCancel_Click() { close(); }

} // namespace masterfiles
