/*
 * Lists the antibiotics and lets one be added or edited in the fields below the list. The screen
 * is either listing or in entry, switched by showListing and showEntry, while m_isEditing tells
 * the save whether to edit or to number a new record. A click copies the grid's row into the
 * fields without reading the database. A save checks and writes inside one master save and then
 * reloads the list, which returns the screen to listing.
 */
#include "masterfiles/frmBuildAntibiotic.h"

#include "core/session.h"
#include "masterfiles/screenparts_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterfiles {

using namespace parts;

namespace {

const QString Title = QStringLiteral("Antiobiotics");


} // namespace

// Proposing and saving both take the table and key column from here, so that the code shown and
// the code given come from the same numbering.
const core::MasterFile frmBuildAntibiotic::Antibiotics{QStringLiteral("Build_File..tbCoAntibiotic"), QStringLiteral("Code")};

frmBuildAntibiotic::frmBuildAntibiotic(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    setFixedSize(580, 520);

    lblHeader = {title(this, QStringLiteral("Build Laboratory Antiobiotics"), 10, 6, 560, 34, 16)};

    grdFormats = placed(new ui::FlexGrid(this), QStringLiteral("grdFormats"), 10, 46, 560, 290);
    // Without a fixed column the code stands in column 0, where grdFormats_Click reads it.
    grdFormats->setFixedCols(0);

    fraInfo = placed(new QGroupBox(this), QStringLiteral("fraInfo"), 10, 342, 560, 118);
    caption(fraInfo, QStringLiteral("Code"), 14, 20, 90, 20);
    txtCode = textBox(fraInfo, QStringLiteral("txtCode"), 110, 18, 90, 24);
    // The code is not typed: it comes from the selected row or from the numbering.
    lock(txtCode, true);
    caption(fraInfo, QStringLiteral("Description"), 14, 52, 90, 20);
    txtDescription = textBox(fraInfo, QStringLiteral("txtDescription"), 110, 50, 430, 24);
    chkStatus = placed(new QCheckBox(QStringLiteral("Active"), fraInfo), QStringLiteral("chkStatus"), 110, 84, 100, 22);

    cmdEdit = button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), 10, 476, 110);
    // Add and Save share one place: Save shows while Add is hidden.
    cmdAdd = button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"), 128, 476, 110);
    cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"), 128, 476, 110);
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"), 460, 476, 110);

    setTabOrder(txtDescription, chkStatus);
    setTabOrder(chkStatus, cmdSave);

    connect(grdFormats, &ui::FlexGrid::Click, this, &frmBuildAntibiotic::grdFormats_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmBuildAntibiotic::cmdEdit_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmBuildAntibiotic::cmdAdd_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmBuildAntibiotic::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmBuildAntibiotic::cmdExit_Click);
    setCancelButton(cmdExit);
    showListing();
}

void frmBuildAntibiotic::Form_Load()
{
    core::MakeShadowHeader(this);
    // Emptied first, because LoadAntibioticList leaves the grid as it is when the read fails or
    // finds nothing.
    grdFormats->setDataSource(db::Recordset());
    m_isEditing = false;
    LoadAntibioticList();
    grdFormats->setCols(3);
    grdFormats->setColWidth(0, 1000);
    grdFormats->setColWidth(1, 6000);
    grdFormats->setColWidth(2, 1000);
    fraInfo->setEnabled(false);
    // Fills the fields from the row that the load has selected, as a click would.
    grdFormats_Click();
}

// Also gives back the list, which cmdAdd_Click disables for the length of an entry.
void frmBuildAntibiotic::showListing()
{
    m_adding = false;
    cmdSave->setEnabled(false);
    cmdSave->hide();
    cmdEdit->setEnabled(true);
    cmdAdd->show();
    grdFormats->setEnabled(true);
}

// Shared by Add and Edit. It leaves the list alone: Add disables it by itself, while during Edit a
// click still brings another row into the fields.
void frmBuildAntibiotic::showEntry()
{
    cmdSave->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdAdd->hide();
    cmdSave->show();
}

void frmBuildAntibiotic::LoadAntibioticList()
{
    db::Recordset rs;
    if (ui::tryDb(QStringLiteral("Unable to read the antibiotics: "), Title, [&] {
            ui::Hourglass wait;
            rs = core::labConnection().call(QStringLiteral("Lab_BF_SearchAntibiotic"));
        })) {
        if (!rs.isEmpty()) {
            // Read before the new data goes in, so that the selection survives a reload. A row
            // past the new end falls back to 1: row 7 does when Rows() is now 6.
            const int row = grdFormats->Row();
            grdFormats->setDataSource(rs);
            grdFormats->setRow(row >= 1 && row < grdFormats->Rows() ? row : 1);
        }
        rs.close();
    }
    // Runs after a failed read as well, so that the screen does not stay in entry.
    showListing();
}

void frmBuildAntibiotic::ClearAntibioticFields()
{
    txtCode->clear();
    txtDescription->clear();
    chkStatus->setChecked(true);
    fraInfo->setEnabled(true);
}

// Only a proposal: the save settles the final code. When this fails the box stays empty, as
// ClearAntibioticFields left it.
void frmBuildAntibiotic::ProposeAntibioticCode()
{
    ui::tryDb(QStringLiteral("Unable to number the new antibiotic: "), Title,
              [this] { txtCode->setText(core::ProposeMasterCode(Antibiotics)); });
}

// Without a valid row the fields are emptied and the box unchecked. Only an exact "A" counts as
// active.
void frmBuildAntibiotic::grdFormats_Click()
{
    const int r = grdFormats->Row();
    const bool row = r >= 1 && r < grdFormats->Rows();
    txtCode->setText(row ? grdFormats->TextMatrix(r, 0) : QString());
    txtDescription->setText(row ? grdFormats->TextMatrix(r, 1) : QString());
    chkStatus->setChecked(row && grdFormats->TextMatrix(r, 2) == QLatin1String("A"));
}

void frmBuildAntibiotic::cmdAdd_Click()
{
    m_isEditing = false;
    m_adding = true;
    showEntry();
    // A click on the list would put an antibiotic listed into the fields of
    // the new one.
    grdFormats->setEnabled(false);
    // Clearing comes before the proposal, which it would wipe out, and before the focus, since it
    // enables the frame and a disabled field cannot take the keyboard.
    ClearAntibioticFields();
    ProposeAntibioticCode();
    txtDescription->setFocus();
}

void frmBuildAntibiotic::cmdEdit_Click()
{
    m_isEditing = true;
    m_adding = false;
    showEntry();
    fraInfo->setEnabled(true);
    txtDescription->setFocus();
}

void frmBuildAntibiotic::cmdSave_Click()
{
    const bool editing = m_isEditing;
    bool duplicate = false;
    core::MasterSaveResult result;
    try {
        ui::Hourglass wait;
        const QString code = txtCode->text().trimmed();
        QVariantList values{code, txtDescription->text(),
                            chkStatus->isChecked() ? QStringLiteral("A") : QStringLiteral("I"),
                            core::session().CurrentUser->EmployeeCode()};
        // A new antibiotic takes the next code, and is tested against the
        // list, inside the save: two workstations adding at once get two
        // codes, and one name is listed once.
        result = core::SaveMasterRecord(Antibiotics, editing ? core::SaveAs::Edit : core::SaveAs::NewNumbered, code, code,
                                        [&](const QString &given) {
                                            if (!editing && !core::labConnection()
                                                                 .call(QStringLiteral("Lab_BF_CheckAntibiotic"),
                                                                       {txtDescription->text()})
                                                                 .isEmpty()) {
                                                // Returning normally reports no failure to the
                                                // master save, so this flag is what tells a refused
                                                // name from a written one.
                                                duplicate = true;
                                                return;
                                            }
                                            // The code in first place was only the proposal; the
                                            // one given inside the save replaces it.
                                            values[0] = given;
                                            core::labConnection().call(QStringLiteral("Lab_BF_SaveAntibiotic"), values);
                                        });
        // Thrown so that a code already in use takes the same path as a database error.
        if (!result.saved)
            throw db::DbError(QStringLiteral("The code %1 is another antibiotic's.").arg(result.code));
    } catch (const db::DbError &e) {
        ui::critical(QStringLiteral("Data was not saved! Error: [") + e.providerText() + QStringLiteral("]"),
                     QStringLiteral("Save_Entries of Result Entry Class"));
        // Returns before the reload, so that the entry stays open with its text for another try.
        return;
    }
    if (duplicate) {
        ui::critical(QStringLiteral("Antibiotic already exists.  Please double check items on the list. "),
                     QStringLiteral("Antibiotic Exists"));
    } else {
        // The code given can differ from the one proposed when another workstation has added in
        // between.
        txtCode->setText(result.code);
        ui::inform(QStringLiteral("Data successfully saved!"), QStringLiteral("Data Saved"));
    }
    LoadAntibioticList();
}

void frmBuildAntibiotic::cmdExit_Click() { close(); }

} // namespace masterfiles
