/*
 * Lists the results waiting for verification and takes the user from a row to its request's
 * header, to the hospital component's result entry and back to a freshly read list. The list is
 * read on each activation, which arrives either as a show event or as the screen host's return
 * event, and again after each hand-over. The list and the header frame take turns in the same
 * place, switched by showList. A disabled list means that no rows have been loaded since the
 * columns were set up, and the row handler then does nothing.
 */
#include "results/frmResultVerification.h"

#include "results/clsGetPXRequestInfo.h"
#include "results/resultlists.h"

#include "core/modLab.h"
#include "core/reportprompts.h"
#include "core/screenhelpers.h"
#include "core/screenparts.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTreeWidget>

namespace results {

using namespace core::parts;

namespace {

const QString Title = QStringLiteral("Verification");
constexpr int Width = 1000;

// Each entry gives the heading, the width in twips and the result field. Heading and field may
// differ, as with "Acc.#", which is filled from "Accession #". A field name the result lacks
// leaves its cells empty without an error.
const QList<ListColumn> VerificationColumns = {
    {QStringLiteral("Hosp.#"), 1300, QStringLiteral("Hosp.#")},
    {QStringLiteral("Patient Name"), 3000, QStringLiteral("patient name")},
    {QStringLiteral("Adm.#"), 1300, QStringLiteral("Adm.#")},
    {QStringLiteral("Code"), 800, QStringLiteral("Code")},
    {QStringLiteral("LabExam"), 3000, QStringLiteral("LabExam")},
    {QStringLiteral("RequestNum"), 1800, QStringLiteral("RequestNum")},
    {QStringLiteral("ResultDate"), 1800, QStringLiteral("Result Date"), true},
    {QStringLiteral("FormType"), 1000, QStringLiteral("FormType")},
    {QStringLiteral("Acc.#"), 1000, QStringLiteral("Accession #")},
};
// Index into VerificationColumns counted from 0: Hosp.# is 0, LabExam is 4, RequestNum is 5. It
// must follow any reordering of the columns, or another cell's text would be looked up as a
// request number.
constexpr int RequestColumn = 5;

} // namespace

frmResultVerification::frmResultVerification(QWidget *parent)
    : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    header.build(this, Width, 70);
    // Set once here; ShowVerificationHeader passes false to fill, so the request's section does
    // not replace this text.
    for (QLabel *l : header.lblHeader)
        l->setText(QStringLiteral("Laboratory Result Verification"));

    fraDetails = placed(new QGroupBox(QStringLiteral("List of Exams to be verified"), this), QStringLiteral("fraDetails"),
                        0, 70, Width, 520);
    grdResults = placed(new QTreeWidget(fraDetails), QStringLiteral("grdResults"), 10, 24, Width - 20, 486);
    grdResults->setRootIsDecorated(false);
    grdResults->setAllColumnsShowFocus(true);
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit Window"), Width - 150, 600, 140);

    // The clicked item and column are dropped, since the handler works from the current row. That
    // lets Enter share it.
    connect(grdResults, &QTreeWidget::itemDoubleClicked, this, [this] { grdResults_DblClick(); });
    onListEnter(grdResults, [this] { grdResults_DblClick(); });
    connect(cmdExit, &QPushButton::clicked, this, &frmResultVerification::cmdExit_Click);
    setCancelButton(cmdExit);
    showList(true);
}

void frmResultVerification::Form_Load()
{
    core::MakeShadowHeader(this);
    m_component = hospital::components().createResultEntry();
    showList(true);
}

void frmResultVerification::Form_Unload(bool &Cancel) { m_component.reset(); }

bool frmResultVerification::event(QEvent *event)
{
    // Coming back to this screen from another counts as an activation, so the rows are read anew.
    // The event ends here and does not reach the base class.
    if (event->type() == ui::screenReturnEvent()) {
        Form_Activate();
        return true;
    }
    return ui::Screen::event(event);
}

void frmResultVerification::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them avoids a needless read and the loss of the selected row.
    if (!event->spontaneous())
        Form_Activate();
}

void frmResultVerification::Form_Activate()
{
    // The order matters: the first call empties and disables the list, and the second enables it
    // once rows have arrived. If the read fails here, the list is left empty and disabled.
    InitVerificationColumns();
    LoadVerificationList();
}

void frmResultVerification::showList(bool list)
{
    // Both frames start at y 70, so exactly one of them may be visible. The STAT label belongs to
    // a single request and goes with the header.
    fraDetails->setVisible(list);
    header.fraPatientDemo->setVisible(!list);
    header.lblStat->setVisible(!list);
}

void frmResultVerification::InitVerificationColumns()
{
    setListColumns(grdResults, VerificationColumns);
    grdResults->setEnabled(false);
}

// The result tells whether the screen is still open, not whether the read worked: a failed read
// also gives true.
bool frmResultVerification::LoadVerificationList()
{
    const core::ReportPromptResults &prompt = core::reportPrompt();
    db::Recordset rs;
    if (!ui::tryDb(QStringLiteral("Unable to read the results to verify: "), Title, [&] {
            ui::Hourglass wait;
            // The dates as the date prompt left them.
            rs = core::labConnection().call(QStringLiteral("Lab_ResultEntryDLL_Verification"),
                                            {prompt.ReportDateFrom, prompt.ReportDateTo,
                                             core::session().CurrentSectionCode});
        }))
        return true; // the list stays as it was
    if (rs.isEmpty()) {
        grdResults->clear();
        ui::inform(QStringLiteral("There are no exams to be verified!"), Title);
        Unload();
        return false;
    }
    grdResults->setEnabled(true);
    grdResults->clear();
    for (int i = 0; i < rs.recordCount(); ++i)
        new QTreeWidgetItem(grdResults, listRow(rs, i, VerificationColumns));
    // There is at least one row at this point, so item 0 exists. Making it current lets Enter work
    // at once.
    grdResults->setCurrentItem(grdResults->topLevelItem(0));
    grdResults->setFocus();
    rs.close();
    return true;
}

bool frmResultVerification::ShowVerificationHeader(const QString &requestNum)
{
    bool found = false;
    if (!ui::tryDb(QStringLiteral("Unable to read the request: "), Title, [&] {
            ui::Hourglass wait;
            found = ResultRequestHeader().GetPatientRequestInfo(requestNum);
        }))
        return false;
    // Another request's header is never shown for this one.
    if (!found) {
        ui::warn(QStringLiteral("Request %1 was not found.").arg(requestNum.trimmed()), Title);
        return false;
    }
    // The labels are filled before the frame appears, so the previous request's values do not
    // show.
    header.fill(ResultRequestHeader(), requestNum, false);
    showList(false);
    return true;
}

void frmResultVerification::grdResults_DblClick()
{
    const QTreeWidgetItem *item = grdResults->currentItem();
    if (!item || !grdResults->isEnabled() || !m_component)
        return;
    // Copied out of the row now, because LoadVerificationList deletes the row items.
    const QString requestNum = item->text(RequestColumn);
    if (!ShowVerificationHeader(requestNum))
        return;
    const core::Session &s = core::session();
    m_component->setEmployeeCode(s.CurrentUser ? s.CurrentUser->EmployeeCode() : QString());
    m_component->setEmployeeName(core::GetMedTechName());
    m_component->setEditMode(true);
    m_component->setClerk(s.ClerkMode);
    m_component->setVerifyMode(true);
    m_component->Show_ResultEntry(requestNum);
    // The list returns before it is read again, so a failed read does not leave the user on the
    // header.
    showList(true);
    // Must stay last: when no exam is left this unloads the screen, and Form_Unload drops
    // m_component.
    LoadVerificationList();
}

void frmResultVerification::cmdExit_Click() { Unload(); }

} // namespace results
