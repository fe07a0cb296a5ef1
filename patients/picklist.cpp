/*
 * Builds the window that the patient pick lists derive from and carries one chosen row back as
 * m_valid and m_resultCode. A derived list hands loadList a function that fetches its rows; the
 * rows are bound to the grid, the derived formatGrid lays them out, and cmdSelect is enabled or
 * disabled to match. Double-click and Enter in the grid both end in a click of cmdSelect, which
 * this constructor leaves unconnected, so a derived list connects it and calls choose with its
 * code column. startLoad has to run before each use, because the outcome fields keep their values
 * between loads.
 */
#include "patients/picklist_p.h"

#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace patients::detail {

PickList::PickList(const QString &numberItem, QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(ui::twipsSize(9255, 7065));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTitle->setMinimumHeight(ui::twipsToPixels(600));
    lblTitle->setStyleSheet(QStringLiteral("background: #000080; color: #c0ffff; font: bold italic 14pt;"));
    layout->addWidget(lblTitle);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    layout->addLayout(body, 1);

    fraSearch = new QGroupBox(this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    m_searchArea = new QVBoxLayout(fraSearch);
    auto *searchRow = new QHBoxLayout;
    lblSearch = new QLabel(QStringLiteral("Search"), fraSearch);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    cmbSearch = new QComboBox(fraSearch);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    // The order of the items is part of the search: searchType sends the position in this list, so
    // an item put before these two would change what the existing codes select.
    cmbSearch->addItems({QStringLiteral("Last Name"), numberItem});
    cmbSearch->setFixedWidth(ui::twipsToPixels(1800));
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    searchRow->addWidget(lblSearch);
    searchRow->addWidget(cmbSearch);
    searchRow->addWidget(txtSearch, 1);
    m_searchArea->addLayout(searchRow);
    body->addWidget(fraSearch);

    fraList = new QGroupBox(QStringLiteral("Patient List"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    m_listArea = new QVBoxLayout(fraList);
    grdTable = new ui::FlexGrid(fraList);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    m_listArea->addWidget(grdTable, 1);
    body->addWidget(fraList, 1);

    m_buttonRow = new QHBoxLayout;
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(cmdSelect);
    m_buttonRow->addWidget(cmdClose);
    body->addLayout(m_buttonRow);

    connect(cmdClose, &QPushButton::clicked, this, &PickList::cmdClose_Click);
    connect(grdTable, &ui::FlexGrid::DblClick, this, &PickList::grdTable_DblClick);
    connect(grdTable, &ui::FlexGrid::KeyPress, this, &PickList::grdTable_KeyPress);
    setCancelButton(cmdClose);

    // The window is fixed in size above, so rect() is already final here. In a 1920 by 1040 area a
    // 600 by 400 window goes to (959 - 299, 519 - 199), that is (660, 320). With no screen present
    // it keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void PickList::startLoad()
{
    // The screen lives for the whole run, so the code of an earlier choice would otherwise still
    // be here. The text in txtSearch is not touched.
    m_valid = false;
    m_resultCode.clear();
    cmbSearch->setCurrentIndex(0);
}

void PickList::setTitle(const QString &caption) { lblTitle->setText(caption + QStringLiteral("    ")); }

QString PickList::searchText() const { return txtSearch->text().trimmed(); }

// A combo box without a current item reports -1, which is sent as "0".
QString PickList::searchType() const { return QString::number(qMax(0, cmbSearch->currentIndex())); }

QString PickList::flag(const QCheckBox *box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

void PickList::loadList(const std::function<db::Recordset()> &read)
{
    ui::Hourglass wait;
    db::Recordset rs;
    try {
        rs = read();
    } catch (const db::DbError &e) {
        // The closed recordset steers the code below into its empty branch, so a failed read still
        // replaces the old rows instead of leaving them selectable.
        rs = db::Recordset();
        ui::showDbError(e, QStringLiteral("Unable to list the patients: "), QStringLiteral("Message"));
    }
    // Drawing stays off until formatGrid is done, so the grid never shows rows with unfinished
    // columns.
    grdTable->setRedraw(false);
    const bool rows = rs.isOpen() && !rs.isEmpty();
    if (rows) {
        grdTable->setDataSource(rs);
    } else {
        // A header row and one empty row.
        grdTable->setDataSource(rs.isOpen() ? rs : db::Recordset(QStringList(), {}));
        // An open recordset without rows is still bound, which keeps its columns; only a failed or
        // closed one gives a grid without fields.
        grdTable->setRows(2);
    }
    formatGrid();
    grdTable->setRedraw(true);
    // This state also guards double-click and Enter, which would otherwise choose the blank
    // placeholder row.
    cmdSelect->setEnabled(rows);
    rs.close();
}

void PickList::choose(int column)
{
    // Call this only while cmdSelect is enabled. On the placeholder row it would report a valid
    // choice with an empty code.
    m_valid = true;
    m_resultCode = grdTable->TextMatrix(grdTable->Row(), column);
    accept();
}

void PickList::cmdClose_Click()
{
    // m_resultCode is left as it was, so m_valid has to be tested before the code is used.
    m_valid = false;
    close();
}

void PickList::grdTable_DblClick()
{
    if (cmdSelect->isEnabled())
        cmdSelect->click();
}

void PickList::grdTable_KeyPress(int &KeyAscii)
{
    if (KeyAscii != ui::keys::Enter)
        return;
    // The key is passed by reference and cleared even when Select is disabled, so the sender gets
    // no Enter back to act on.
    KeyAscii = 0;
    if (cmdSelect->isEnabled())
        cmdSelect->click();
}

bool PickList::event(QEvent *event)
{
    // Back from a window it opened, the search box has the keyboard again.
    if (event->type() == ui::screenReturnEvent() && txtSearch->isVisible())
        txtSearch->setFocus();
    // The base class receives the event in either case; the focus change is only an addition to
    // its handling.
    return ui::Screen::event(event);
}

void PickList::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    if (txtSearch->isVisible())
        txtSearch->setFocus();
}

} // namespace patients::detail
