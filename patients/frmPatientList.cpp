/*
 * A listing always takes the same path here: Form_Load, Enter in the search box, the current-only
 * box and the walk-in registration each end in ShowList, which hands the base class's loadList a
 * call of spPatientList. The caller's properties therefore have to be set before Form_Load runs,
 * since it copies them into the widgets and lists at once. A choice goes through the base class's
 * choose, which is told which column holds the number.
 */
#include "patients/frmPatientList.h"

#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/typing.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace patients {

namespace {
// The first column of the result, after the selector column.
constexpr int kNumberColumn = 1;
} // namespace

frmPatientList::frmPatientList(QWidget *parent) : detail::PickList(QStringLiteral("Hospital #"), parent)
{
    auto *help = new QHBoxLayout;
    lblHelp = new QLabel(QStringLiteral("For easier searching, you can type Patient's LastName, FirstName, "
                                        "MiddleName.  Be sure that it is always separated by comma(,).  example:"),
                         fraSearch);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);
    lblHelp->setStyleSheet(QStringLiteral("background: #ffd8a8; padding: 2px;"));
    lblExample = new QLabel(QStringLiteral("DELA CRUZ, JUAN"), fraSearch);
    lblExample->setObjectName(QStringLiteral("lblExample"));
    lblExample->setStyleSheet(QStringLiteral("color: #800080; font-weight: bold;"));
    help->addWidget(lblHelp, 1);
    help->addWidget(lblExample);
    searchArea()->addLayout(help);

    chkCurrent = new QCheckBox(QStringLiteral("Current Registration Only"), fraList);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    listArea()->addWidget(chkCurrent);

    cmdAddWalkIn = new QPushButton(QStringLiteral("&Add Walk-In Patient"), this);
    cmdAddWalkIn->setObjectName(QStringLiteral("cmdAddWalkIn"));
    buttonRow()->insertWidget(0, cmdAddWalkIn);

    // Enter searches with the text as it stands, without touching the current-only box or the
    // search type.
    ui::typing(txtSearch)
        .upperCase()
        .onKeyDown([this](int &KeyCode, int Shift) { txtSearch_KeyDown(KeyCode, Shift); })
        .onEnter([this] { ShowList(searchText()); });
    connect(chkCurrent, &QCheckBox::clicked, this, &frmPatientList::chkCurrent_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmPatientList::cmdSelect_Click);
    connect(cmdAddWalkIn, &QPushButton::clicked, this, &frmPatientList::cmdAddWalkIn_Click);
}

db::Recordset frmPatientList::spPatientList(const QString &strCurrent, const QString &strType,
                                            const QString &strCriteria) const
{
    // No user and a user without a connection end alike, in a DbError, so the call below never
    // meets a null connection.
    const auto &user = core::session().CurrentUser;
    const db::ConnectionPtr c = user ? user->SQLConnection() : nullptr;
    if (!c)
        throw db::DbError(QStringLiteral("No user is logged in."));
    return c->call(m_patientQuery, {strCurrent, strType, strCriteria});
}

void frmPatientList::Form_Load()
{
    startLoad();
    setWindowTitle(m_listCaption);
    setTitle(m_listCaption);
    // As a window made afresh: the button shown, the box checked.
    cmdAddWalkIn->setVisible(!m_hideAddWalkIn);
    m_hideAddWalkIn = false;
    // QCheckBox emits clicked for the user's clicks and not for setChecked, so this does not start
    // a listing of its own before the one at the end.
    chkCurrent->setChecked(true);
    chkCurrent->setVisible(!m_currentCaption.isEmpty());
    chkCurrent->setText(m_currentCaption);
    txtSearch->setText(m_patientRecord);
    ShowList(searchText());
}

void frmPatientList::ShowList(const QString &strSearch)
{
    // The text is captured by value, while the box and the search type are read when loadList runs
    // the call.
    loadList([this, strSearch] { return spPatientList(flag(chkCurrent), searchType(), strSearch); });
}

void frmPatientList::formatGrid()
{
    // Column 0 is the narrow selector and column 1 the number that cmdSelect_Click takes, six
    // columns in all.
    static const int widths[] = {200, 1000, 2000, 2000, 2000, 1500};
    constexpr int columns = int(sizeof(widths) / sizeof(*widths));
    grdTable->setCols(columns);
    for (int c = 0; c < columns; ++c)
        grdTable->setColWidth(c, widths[c]);
    cmdSelect->setEnabled(false);
}

void frmPatientList::txtSearch_KeyDown(int &KeyCode, int)
{
    if (KeyCode != ui::keys::Down || !grdTable->isVisible())
        return;
    // Zeroing the code uses up the key, so the edit box does not act on it as well; row 1 is the
    // first below the headings.
    KeyCode = 0;
    grdTable->setRow(1);
    grdTable->setFocus();
}

void frmPatientList::chkCurrent_Click() { ShowList(searchText()); }

void frmPatientList::cmdSelect_Click() { choose(kNumberColumn); }

void frmPatientList::cmdAddWalkIn_Click()
{
    // Nothing is refreshed after the call, because the registration screen itself fills txtSearch
    // and calls ShowList as it closes.
    if (ui::inBuild(QStringLiteral("frmRegisterOPD"), cmdAddWalkIn->text()))
        ui::screens().showModal(QStringLiteral("frmRegisterOPD"));
}

} // namespace patients
