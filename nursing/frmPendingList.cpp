/*
 * Lists patients with pending nursing requests, searches them by last name and opens the take-up
 * screen for the chosen row. The recordset in m_pending comes in through a property, and
 * activated() binds it to the grid whenever the screen is shown or returned to. A search fills the
 * grid from its own result and leaves m_pending alone, so the next activation brings the pending
 * list back. Button, double click and Enter all end in cmdPending_Click, which requeries m_pending
 * afterwards and closes the screen once it is empty. m_confirmClose decides whether a close asks
 * first.
 */
#include "nursing/frmPendingList.h"

#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nursing {

namespace {

const QString Title = QStringLiteral("Nurse Pending Requests");

// The widths of result columns 0 to 13, in twips; 0 hides a column.
const QList<int> Widths = {2500, 0, 3000, 500, 0, 1500, 1350, 3500, 0, 0, 0, 1000, 0, 3000};

// The columns of a row that Select reads.
namespace pc {
// These are positions in the query result, so a change in its column order must be followed here.
// IdNum and DoctorID sit in columns that Widths hides, yet are still read from the grid.
constexpr int IdNum = 1, DoctorID = 8, RequestingNurse = 13, PatientType = 15, Dialysis = 16, Transplant = 17;
}

// Blank or non-numeric text gives 0, and surrounding spaces are ignored: " 2 " gives 2.
int code(const QString &text) { return text.trimmed().toInt(); }

} // namespace

frmPendingList::frmPendingList(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(12000, 7200));

    lblHeader = {core::TitleLabel(this, Title, twipsRect(240, 120, 7000, 500))};

    fraSearch = new QGroupBox(QStringLiteral("&Search Patient"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    fraSearch->setGeometry(twipsRect(240, 720, 6600, 780));
    auto *caption = new QLabel(QStringLiteral("&Last Name :"), fraSearch);
    caption->setGeometry(twipsRect(150, 330, 1200, 285));
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(twipsRect(1400, 300, 4400, 330));
    caption->setBuddy(txtSearch);
    cmdSearch = new QPushButton(QStringLiteral("..."), fraSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setGeometry(twipsRect(5880, 300, 500, 330));

    grdPendingList = new ui::FlexGrid(this);
    grdPendingList->setObjectName(QStringLiteral("grdPendingList"));
    grdPendingList->setGeometry(twipsRect(240, 1620, 11520, 4600));
    // Column 0 holds data, so it must not be a fixed column: the row highlight starts there.
    grdPendingList->setFixedCols(0);

    auto *hint = new QLabel(QStringLiteral("Choose Patient then click Select button or Double click the Patient."), this);
    hint->setGeometry(twipsRect(240, 6420, 7000, 285));
    cmdPending[0] = new QPushButton(QStringLiteral("&Select"), this);
    cmdPending[0]->setObjectName(QStringLiteral("cmdPending_0"));
    cmdPending[0]->setGeometry(twipsRect(8500, 6330, 1500, 450));
    cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twipsRect(10200, 6330, 1500, 450));

    setTabOrder(txtSearch, cmdSearch);
    setTabOrder(cmdSearch, grdPendingList);
    setTabOrder(grdPendingList, cmdPending[0]);
    setTabOrder(cmdPending[0], cmdClose);

    ui::typing(txtSearch).upperCase().onEnter([this] { cmdSearch_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, &frmPendingList::cmdSearch_Click);
    connect(cmdPending[0], &QPushButton::clicked, this, [this] { cmdPending_Click(0); });
    connect(cmdClose, &QPushButton::clicked, this, &frmPendingList::cmdClose_Click);
    connect(grdPendingList, &ui::FlexGrid::EnterCell, this, &frmPendingList::grdPendingList_EnterCell);
    connect(grdPendingList, &ui::FlexGrid::DblClick, this, [this] { cmdPending_Click(0); });
    connect(grdPendingList, &ui::FlexGrid::KeyPress, this, &frmPendingList::grdPendingList_KeyPress);
    // Esc pressed in a control acts as Exit and so asks first, unlike the Esc that keyPressEvent
    // handles itself.
    setCancelButton(cmdClose);
}

void frmPendingList::Form_Load()
{
    core::MakeShadowHeader(this);
    m_confirmClose = false;
    txtSearch->clear();
}

bool frmPendingList::event(QEvent *event)
{
    // The event is still passed on to the base class after the list has been bound again.
    if (event->type() == ui::screenReturnEvent())
        activated();
    return ui::Screen::event(event);
}

void frmPendingList::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    activated();
    grdPendingList->setFocus(Qt::OtherFocusReason);
}

void frmPendingList::keyPressEvent(QKeyEvent *event)
{
    // Esc on the screen itself, no control holding the focus: closed without
    // the question.
    if (event->key() == Qt::Key_Escape && (!focusWidget() || focusWidget() == this)) {
        m_confirmClose = false;
        close();
        return;
    }
    ui::Screen::keyPressEvent(event);
}

void frmPendingList::activated()
{
    BindPendingList();
    m_confirmClose = false;
}

void frmPendingList::BindPendingList()
{
    grdPendingList->setDataSource(m_pending);
    // Bounded on both sides: a result with fewer columns than Widths is not overrun, and columns
    // from 14 on keep the grid's own width.
    for (int c = 0; c < Widths.size() && c < grdPendingList->Cols(); ++c)
        grdPendingList->setColWidth(c, Widths.at(c));
    // Row 0 is the header, so more than one row means there is a patient to preselect.
    if (grdPendingList->Rows() > 1) {
        grdPendingList->setRow(1);
        grdPendingList_EnterCell();
    }
}

void frmPendingList::RequeryPendingList()
{
    if (m_pending.isOpen())
        m_pending.requery();
}

void frmPendingList::cmdSearch_Click()
{
    // Held apart from m_pending, so that a failed or empty search leaves the grid showing what it
    // had.
    db::Recordset found;
    try {
        // Scoped to the try block, so the hourglass is gone before the catch shows its message.
        ui::Hourglass wait;
        found = core::labConnection().call(QStringLiteral("laboratory..LAB_Get_NursingRequests"),
                                           {m_bloodBank ? QStringLiteral("2") : QStringLiteral("1"),
                                            txtSearch->text().trimmed()});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to search the nursing requests: "), QStringLiteral("Nursing Communication"));
        return;
    }
    if (found.isEmpty())
        return;
    grdPendingList->setDataSource(found);
    // Bold is set on the current cell, so the loop has to walk the header row cell by cell; the
    // current cell is then moved back to the first patient, or to the header if there is none.
    for (int c = 1; c < grdPendingList->Cols(); ++c) {
        grdPendingList->setRow(0);
        grdPendingList->setCol(c);
        grdPendingList->setCellFontBold(true);
    }
    grdPendingList->setRow(grdPendingList->Rows() > 1 ? 1 : 0);
    grdPendingList->setCol(0);
    grdPendingList_EnterCell();
}

void frmPendingList::grdPendingList_EnterCell()
{
    // Stretches the selection from column 0 to the last column, so that the whole row looks
    // chosen. Redraw is off in between, to paint the change once.
    ui::FlexGrid *g = grdPendingList;
    g->setRedraw(false);
    g->setCol(0);
    g->setColSel(g->Cols() - 1);
    g->setRedraw(true);
}

void frmPendingList::grdPendingList_KeyPress(int &KeyAscii)
{
    if (KeyAscii != ui::keys::Enter || grdPendingList->Row() <= 0)
        return;
    // Zeroed through the reference before the modal screen opens, so the grid does not go on to
    // handle the Enter itself.
    KeyAscii = 0;
    cmdPending_Click(0);
}

void frmPendingList::cmdPending_Click(int Index)
{
    if (Index != 0)
        return;
    ui::FlexGrid *g = grdPendingList;
    const int row = g->Row();
    if (row < 1 || row >= g->Rows())
        return;
    ui::Hourglass wait;
    // A column the result lacks reads as empty text instead of going out of range. With 16 columns
    // (0 to 15), Dialysis at 16 reads empty and code() turns it into 0.
    const auto cell = [g, row](int c) { return c < g->Cols() ? g->TextMatrix(row, c) : QString(); };
    ui::ScreenProperties properties{{QStringLiteral("IdNum"), cell(pc::IdNum)},
                                    {QStringLiteral("DoctorID"), cell(pc::DoctorID)},
                                    {QStringLiteral("PatientType"), cell(pc::PatientType)},
                                    {QStringLiteral("RequestingNurse"), cell(pc::RequestingNurse)}};
    QString screen = QStringLiteral("frmCommunication");
    if (m_bloodBank) {
        screen = QStringLiteral("frmCommBBK");
        properties.append({QStringLiteral("Dialysis"), code(cell(pc::Dialysis))});
        properties.append({QStringLiteral("Transplant"), code(cell(pc::Transplant))});
    }
    // The button caption goes in without its mnemonic mark, "&Select" as "Select". If the check
    // fails, nothing is opened and the list stays as it is.
    if (!ui::inBuild(screen, cmdPending[0]->text().remove(QLatin1Char('&'))))
        return;
    ui::screens().showModal(screen, properties);
    // Must follow the modal call, since the take-up may have changed which requests are pending.
    // On an error the method returns before the emptiness test, so a failed read is not taken for
    // an empty list.
    try {
        RequeryPendingList();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the nursing requests: "), QStringLiteral("Nursing Communication"));
        return;
    }
    if (m_pending.isEmpty()) {
        ui::warn(QStringLiteral("No Pending Request!"), QStringLiteral("Nursing Communication"));
        // Cleared so that this close goes through without the question.
        m_confirmClose = false;
        close();
    }
}

void frmPendingList::cmdClose_Click()
{
    m_confirmClose = true;
    close();
}

void frmPendingList::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    // Closes that did not come from Exit pass straight through, leaving Cancel untouched.
    if (!m_confirmClose)
        return;
    if (!ui::askYesNo(QStringLiteral("Are you sure you want to Close Nurse Pending Request?"), QStringLiteral("Message"))) {
        Cancel = true;
        return;
    }
    m_confirmClose = false;
    // Only a confirmed close gets here; both the member and the grid let go of the result.
    m_pending = db::Recordset();
    grdPendingList->setDataSource(db::Recordset());
}

} // namespace nursing
