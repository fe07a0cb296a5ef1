/*
 * Shows the laboratory sections in a grid and lets one at a time be added or edited in the group
 * below it. The grid's current row feeds the entry boxes through showSelectedRow, and Add or Edit
 * opens the group through EnableSectionEntry. Save tests the code against the listed rows, stores
 * the record through core::SaveMasterRecord, reads the list again and closes the entry on the
 * saved row. m_addingSection and m_editedCode are set when an entry begins and tell the save
 * whether it writes a new section or changes one, so they must stay untouched until it has
 * succeeded.
 */
#include "masterfiles/frmBuildLabSection.h"

#include "core/session.h"
#include "masterfiles/screenparts_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <optional>

namespace masterfiles {

using namespace parts;

namespace {

const QString Title = QStringLiteral("Laboratory Sections");

} // namespace

// The table and key column that cmdSaveFormat_Click hands to core::SaveMasterRecord.
const core::MasterFile frmBuildLabSection::Sections{QStringLiteral("Build_File..tbCoLabSection"),
                                                     QStringLiteral("LabSectionID")};

frmBuildLabSection::frmBuildLabSection(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    setFixedSize(640, 476);

    lblHeader = {title(this, QStringLiteral("Build Laboratory Sections"), 10, 6, 620, 34, 16)};

    grdFormats = placed(new ui::FlexGrid(this), QStringLiteral("grdFormats"), 10, 46, 620, 224);
    // Column 0 holds the section code, which is data, so no column is fixed.
    grdFormats->setFixedCols(0);

    fraFormat = placed(new QGroupBox(QStringLiteral("Section Information"), this), QStringLiteral("fraFormat"), 10, 278,
                       620, 140);
    caption(fraFormat, QStringLiteral("Section Code"), 14, 28, 100, 20);
    cboSectionCode = placed(new QComboBox(fraFormat), QStringLiteral("cboSectionCode"), 120, 26, 70, 24);
    chkActive = placed(new QCheckBox(QStringLiteral("Active"), fraFormat), QStringLiteral("chkActive"), 220, 27, 120, 22);
    caption(fraFormat, QStringLiteral("Section Name"), 14, 64, 100, 20);
    txtSectionName = textBox(fraFormat, QStringLiteral("txtSectionName"), 120, 62, 486, 24);
    caption(fraFormat, QStringLiteral("Section Head"), 14, 98, 100, 20);
    txtSectionHead = textBox(fraFormat, QStringLiteral("txtSectionHead"), 120, 96, 486, 24);

    cmdEditFormat = button(this, QStringLiteral("cmdEditFormat"), QStringLiteral("&Edit Section"), 10, 432, 150);
    // Add and Save share one place: the save button shows while Add is hidden.
    cmdAddFormat = button(this, QStringLiteral("cmdAddFormat"), QStringLiteral("&Add Section"), 170, 432, 150);
    cmdSaveFormat = button(this, QStringLiteral("cmdSaveFormat"), QStringLiteral("&Save Exam Format"), 170, 432, 150);
    cmdCancelFormat = button(this, QStringLiteral("cmdCancelFormat"), QStringLiteral("&Cancel"), 480, 432, 150);

    setTabOrder(cboSectionCode, chkActive);
    setTabOrder(chkActive, txtSectionName);
    setTabOrder(txtSectionName, txtSectionHead);
    setTabOrder(txtSectionHead, cmdSaveFormat);

    connect(grdFormats, &ui::FlexGrid::Click, this, &frmBuildLabSection::grdFormats_Click);
    connect(cmdAddFormat, &QPushButton::clicked, this, &frmBuildLabSection::cmdAddFormat_Click);
    connect(cmdEditFormat, &QPushButton::clicked, this, &frmBuildLabSection::cmdEditFormat_Click);
    connect(cmdSaveFormat, &QPushButton::clicked, this, &frmBuildLabSection::cmdSaveFormat_Click);
    connect(cmdCancelFormat, &QPushButton::clicked, this, &frmBuildLabSection::cmdCancelFormat_Click);
    setCancelButton(cmdCancelFormat);
    FillSectionCodeList();
}

// Puts the buttons, the group and both entry fields back to browsing, whatever state the last
// showing was closed in. The list itself is read by Form_Activate.
void frmBuildLabSection::Form_Load()
{
    core::MakeShadowHeader(this);
    FillSectionCodeList();
    m_addingSection = false;
    m_editedCode.clear();
    fraFormat->setEnabled(false);
    cmdAddFormat->show();
    cmdSaveFormat->hide();
    cmdEditFormat->setEnabled(true);
}

void frmBuildLabSection::Form_Activate()
{
    LoadSectionList();
    showSelectedRow();
}

bool frmBuildLabSection::event(QEvent *event)
{
    // Back from a screen opened from here; message boxes are no activation.
    if (event->type() == ui::screenReturnEvent()) {
        Form_Activate();
        return true;
    }
    return ui::Screen::event(event);
}

void frmBuildLabSection::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // does not read the list again.
    if (!event->spontaneous())
        Form_Activate();
}

void frmBuildLabSection::FillSectionCodeList()
{
    // Emptied first because both the constructor and Form_Load call this; otherwise the codes
    // would be listed twice.
    cboSectionCode->clear();
    cboSectionCode->addItems(core::OneCharacterCodes());
    // The four columns are code, name, head and active flag, in the order showSelectedRow reads
    // them.
    grdFormats->setCols(4);
}

// Reads the sections and keeps the current row where it can. After a database error, or when no
// section comes back, the grid stays as it was.
void frmBuildLabSection::LoadSectionList()
{
    db::Recordset rs;
    try {
        ui::Hourglass wait;
        rs = core::labConnection().call(QStringLiteral("Lab_BF_SearchLabSection"));
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the laboratory sections: "), Title);
        return;
    }
    if (!rs.isEmpty()) {
        const int row = grdFormats->Row();
        grdFormats->setDataSource(rs);
        grdFormats->setColWidth(0, 700);
        grdFormats->setColWidth(1, 4200);
        grdFormats->setColWidth(2, 3600);
        grdFormats->setColWidth(3, 700);
        // The row number noted before binding is used again if it still exists. With row 5 current
        // and Rows() now 4, the first section, row 1, becomes current.
        grdFormats->setRow(row >= 1 && row < grdFormats->Rows() ? row : 1);
    }
    rs.close();
}

// Copies the current row to the entry boxes. Row 0 is the headings, so a grid without a current
// section leaves the boxes alone.
void frmBuildLabSection::showSelectedRow()
{
    const int r = grdFormats->Row();
    if (r < 1 || r >= grdFormats->Rows())
        return;
    txtSectionName->setText(grdFormats->TextMatrix(r, 1));
    txtSectionHead->setText(grdFormats->TextMatrix(r, 2));
    const QString active = grdFormats->TextMatrix(r, 3);
    // A blank flag counts as active; a flag that truth cannot read counts as inactive.
    chkActive->setChecked(active.trimmed().isEmpty() || truth(active).value_or(false));
    selectCode(grdFormats->TextMatrix(r, 0));
}

void frmBuildLabSection::selectCode(const QString &code)
{
    // A code that is none of the list's entries shows as the empty one.
    const int index = code.isEmpty() ? 0 : cboSectionCode->findText(code);
    cboSectionCode->setCurrentIndex(index < 0 ? 0 : index);
}

// Opens or closes the entry group. Opening blanks the name and the code, so a caller that wants a
// section's values there must fill them afterwards; closing fills the boxes from the current row
// again.
void frmBuildLabSection::EnableSectionEntry(bool enabled)
{
    fraFormat->setEnabled(enabled);
    if (enabled) {
        txtSectionName->clear();
        cboSectionCode->setCurrentIndex(0);
        cboSectionCode->setEnabled(true);
        chkActive->setChecked(true);
        cmdAddFormat->hide();
        cmdSaveFormat->show();
        cmdEditFormat->setEnabled(false);
        // A save that went through left its button disabled, so it is enabled here for the next
        // entry.
        cmdSaveFormat->setEnabled(true);
    } else {
        showSelectedRow();
        cmdAddFormat->show();
        cmdSaveFormat->hide();
        cmdEditFormat->setEnabled(true);
    }
}

void frmBuildLabSection::ClearSectionEntry()
{
    cboSectionCode->setCurrentIndex(0);
    chkActive->setChecked(true);
    txtSectionName->clear();
    txtSectionHead->clear();
}

void frmBuildLabSection::grdFormats_Click() { showSelectedRow(); }

void frmBuildLabSection::cmdAddFormat_Click()
{
    m_addingSection = true;
    m_editedCode.clear();
    EnableSectionEntry(true);
    // EnableSectionEntry does not touch the section head, so the head of the row last shown is
    // emptied here.
    ClearSectionEntry();
    cboSectionCode->setFocus();
}

void frmBuildLabSection::cmdEditFormat_Click()
{
    m_addingSection = false;
    EnableSectionEntry(true);
    // Comes after EnableSectionEntry, which has just blanked the code and the name. m_editedCode
    // is then taken from the refilled code box.
    showSelectedRow();
    m_editedCode = cboSectionCode->currentText();
    txtSectionName->setFocus();
}

void frmBuildLabSection::cmdSaveFormat_Click()
{
    // Disabled at once so that a second click cannot start another save; the paths that give up
    // enable it again through refuse.
    cmdSaveFormat->setEnabled(false);
    const QString code = cboSectionCode->currentText();
    const auto refuse = [this] {
        cmdSaveFormat->setEnabled(true);
        cboSectionCode->setFocus();
    };
    if (code.isEmpty()) {
        refuse();
        return;
    }
    const auto duplicate = [&] {
        ui::critical(QStringLiteral("Section Code already exists! \nPlease select for a new code from list."),
                     QStringLiteral("Duplicate Code"));
        refuse();
    };
    // A new section, or one moved to another code, must not take the code of
    // a section listed; the save tests it again against the sections stored.
    const bool newCode = m_addingSection || code != m_editedCode;
    // Editing section A and keeping A skips this search, which would otherwise find the section
    // itself. Changing A to B searches the rows for B.
    if (newCode) {
        for (int r = 1; r < grdFormats->Rows(); ++r) {
            if (grdFormats->TextMatrix(r, 0) == code) {
                duplicate();
                return;
            }
        }
    }
    core::MasterSaveResult result;
    try {
        ui::Hourglass wait;
        const QVariantList values{code, txtSectionName->text(), txtSectionHead->text(),
                                  chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                                  core::session().CurrentUser->EmployeeCode()};
        // The callback ignores the code it is passed, since values already carries the chosen one.
        // For an edit, m_editedCode names the section as it was before its code was changed.
        result = core::SaveMasterRecord(Sections, m_addingSection ? core::SaveAs::NewUnderCode : core::SaveAs::Edit,
                                        code, m_editedCode, [&values](const QString &) {
                                            core::labConnection().call(QStringLiteral("Lab_BF_SaveLabSection"), values);
                                        });
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to save the section: "), Title);
        refuse();
        return;
    }
    // Here the grid did not list the code but the stored sections have it, so the user gets the
    // same message and the entry stays open.
    if (!result.saved) {
        duplicate();
        return;
    }
    // The row is sought in the list as read after the save, and before EnableSectionEntry(false),
    // which shows whichever row is current.
    LoadSectionList();
    // The entry closes on the section just saved.
    for (int r = 1; r < grdFormats->Rows(); ++r)
        if (grdFormats->TextMatrix(r, 0) == code)
            grdFormats->setRow(r);
    m_addingSection = false;
    m_editedCode.clear();
    EnableSectionEntry(false);
}

// Cancel closes the whole screen, not just the entry; Form_Load clears what was begun.
void frmBuildLabSection::cmdCancelFormat_Click() { close(); }

} // namespace masterfiles
