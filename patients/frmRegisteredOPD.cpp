/*
 * Lists registered visits from one of two stored procedures, chosen by the emergency-only box, and
 * marks the emergency rows with a drawn icon. Each listing runs through the base class's loadList;
 * formatGrid then sets up the columns and marks the rows present, and the grid's RowsFetched
 * signal has markEmergencyRows treat rows that arrive later. The mark itself comes from the server
 * as an asterisk in a column kept at zero width.
 */
#include "patients/frmRegisteredOPD.h"

#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/typing.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace patients {

namespace {

constexpr int kGridColumns = 7;
// Column 1 holds the emergency mark, column 2 the visit number.
constexpr int kMarkColumn = 1;
constexpr int kNumberColumn = 2;

// Both procedures take the same three values in the same order, so the two lists can share this
// call and one grid layout.
db::Recordset registered(const QString &procedure, const QString &current, const QString &type,
                         const QString &criteria)
{
    return core::labConnection().call(procedure, {current, type, criteria});
}

} // namespace

// Drawn once, on the first call, and then handed out as cheap shared copies. A QPixmap needs a
// running GUI application, so the drawing must not move to static initialisation.
QPixmap frmRegisteredOPD::emergencyIcon()
{
    static const QPixmap icon = [] {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x80, 0, 0), 1));
        painter.setBrush(Qt::white);
        // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp
        // under antialiasing.
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xd0, 0, 0));
        // The two bars form a centred cross: the upright covers 6 to 10 across, leaving 6 of the
        // 16 pixels on either side.
        painter.drawRect(6, 2, 4, 12);
        painter.drawRect(2, 6, 12, 4);
        return p;
    }();
    return icon;
}

frmRegisteredOPD::frmRegisteredOPD(QWidget *parent) : detail::PickList(QStringLiteral("Admission #"), parent)
{
    setWindowTitle(QStringLiteral("Registered Outpatients"));
    setTitle(QStringLiteral("Registered Outpatients"));

    auto *checks = new QHBoxLayout;
    chkCurrent = new QCheckBox(QStringLiteral("Current &Registration Only"), fraList);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    chkCurrent->setChecked(true);
    // Checked and disabled, so the user cannot widen the list beyond current registrations.
    chkCurrent->setEnabled(false);
    chkER = new QCheckBox(QStringLiteral("&ER Patients Only"), fraList);
    chkER->setObjectName(QStringLiteral("chkER"));
    checks->addWidget(chkCurrent);
    checks->addWidget(chkER);
    checks->addStretch(1);
    listArea()->addLayout(checks);

    imgER = new QLabel(this);
    imgER->setObjectName(QStringLiteral("imgER"));
    lblER = new QLabel(QStringLiteral("ER Patients"), this);
    lblER->setObjectName(QStringLiteral("lblER"));
    buttonRow()->insertWidget(0, imgER);
    buttonRow()->insertWidget(1, lblER);

    ui::typing(txtSearch)
        .upperCase()
        .onKeyDown([this](int &KeyCode, int Shift) { txtSearch_KeyDown(KeyCode, Shift); })
        .onEnter([this] { loadOutpatients(); });
    connect(chkER, &QCheckBox::clicked, this, &frmRegisteredOPD::chkER_Click);
    connect(chkCurrent, &QCheckBox::clicked, this, &frmRegisteredOPD::chkCurrent_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmRegisteredOPD::cmdSelect_Click);
    connect(grdTable, &ui::FlexGrid::RowsFetched, this, &frmRegisteredOPD::markEmergencyRows);
}

db::Recordset frmRegisteredOPD::spOutpatient(const QString &strCurrent, const QString &strType,
                                             const QString &strCriteria)
{
    return registered(QStringLiteral("spGlobal_RegisteredOPD"), strCurrent, strType, strCriteria);
}

db::Recordset frmRegisteredOPD::spERpatient(const QString &strCurrent, const QString &strType,
                                            const QString &strCriteria)
{
    return registered(QStringLiteral("spGlobal_RegisteredER"), strCurrent, strType, strCriteria);
}

void frmRegisteredOPD::Form_Load()
{
    startLoad();
    txtSearch->setText(m_patientRecord);
    imgER->setPixmap(emergencyIcon());
    loadOutpatients();
}

void frmRegisteredOPD::loadOutpatients()
{
    // Box, search type and text are read when loadList runs the call, not when it is prepared.
    loadList([this] { return spOutpatient(flag(chkCurrent), searchType(), searchText()); });
}

void frmRegisteredOPD::loadEmergencyPatients()
{
    loadList([this] { return spERpatient(flag(chkCurrent), searchType(), searchText()); });
}

void frmRegisteredOPD::formatGrid()
{
    // Column 0 shows the icon; column 1, the asterisk, has width 0 but must stay in the grid, as
    // markEmergencyRows reads it.
    static const int widths[kGridColumns] = {500, 0, 1000, 2000, 2000, 2000, 1500};
    grdTable->setCols(kGridColumns);
    for (int c = 0; c < kGridColumns; ++c)
        grdTable->setColWidth(c, widths[c]);
    // With no visits Rows() is 1, the range becomes 1 to 0 and nothing is marked.
    markEmergencyRows(1, grdTable->Rows() - 1);
    const QStringList headings = {QStringLiteral("Adm #"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                                  QStringLiteral("Middle Name"), QStringLiteral("Adm. Date")};
    // Five headings from column 2 fill columns 2 to 6, the last one.
    for (int c = 0; c < headings.size(); ++c)
        grdTable->setTextMatrix(0, kNumberColumn + c, headings.at(c));
    if (grdTable->Rows() > 1) {
        grdTable->setRow(1);
        grdTable->setCol(1);
        grdTable->setColSel(kGridColumns - 1);
    }
    cmdSelect->setEnabled(false);
}

// The icon cell of each emergency-room visit, also of the rows that come as
// the list is scrolled; the current cell stays where it was.
void frmRegisteredOPD::markEmergencyRows(int firstRow, int lastRow)
{
    // A picture goes into the current cell, so marking has to move it; position and selection are
    // noted here and put back at the end.
    const int row = grdTable->Row();
    const int col = grdTable->Col();
    const int colSel = grdTable->ColSel();
    // The earlier state is restored instead of plain true, so a caller that had drawing off keeps
    // it off.
    const bool redraw = grdTable->Redraw();
    grdTable->setRedraw(false);
    // Row 0 holds the headings and is never marked, even if the range starts there.
    for (int r = qMax(1, firstRow); r <= lastRow; ++r) {
        if (grdTable->TextMatrix(r, kMarkColumn) != QLatin1String("*"))
            continue;
        grdTable->setRow(r);
        grdTable->setCol(0);
        grdTable->setCellPicture(emergencyIcon());
        grdTable->setCellPictureAlignment(4);
    }
    grdTable->setRow(row);
    grdTable->setCol(col);
    grdTable->setColSel(colSel);
    grdTable->setRedraw(redraw);
}

void frmRegisteredOPD::txtSearch_KeyDown(int &KeyCode, int)
{
    // formatGrid has already selected row 1, so Down goes on to row 2 and needs at least two
    // visits, three rows with the headings. With fewer the key is left to the edit box.
    if (KeyCode != ui::keys::Down || grdTable->Rows() <= 2)
        return;
    KeyCode = 0;
    grdTable->setRow(2);
    grdTable->setFocus();
}

void frmRegisteredOPD::chkER_Click()
{
    if (chkER->isChecked())
        loadEmergencyPatients();
    else
        loadOutpatients();
}

// Goes through the other box's handler, so a reload keeps to the list chosen there.
void frmRegisteredOPD::chkCurrent_Click() { chkER_Click(); }

// The visit number is in column 2 here, because the mark takes column 1.
void frmRegisteredOPD::cmdSelect_Click() { choose(kNumberColumn); }

} // namespace patients
