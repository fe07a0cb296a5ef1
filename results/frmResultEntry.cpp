/*
 * Shows one request's header on a maximised screen and hands that request to the hospital
 * component's result entry. Form_Load reads the header first and creates the component only when
 * the request was found, so a set m_component also means that the labels belong to the request
 * asked for. cmdEnterExam_Click copies the user and the modes into the component, starts it and
 * unloads the screen. Form_Unload gives up both the component and the request header object shared
 * through ResultRequestHeader().
 */
#include "results/frmResultEntry.h"

#include "results/clsGetPXRequestInfo.h"

#include "core/modLab.h"
#include "core/screenhelpers.h"
#include "core/screenparts.h"
#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace results {

namespace {

const QString Title = QStringLiteral("Result Entry");
constexpr int Width = 1000;

} // namespace

frmResultEntry::frmResultEntry(QWidget *parent) : ui::Screen(parent, ui::WindowKind::FixedNoControlBox)
{
    setWindowTitle(Title);
    // Maximised; the screen's size too, where no window manager maximises.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    // Comes before the buttons, because they are children of the frame that build makes.
    header.build(this, Width, 70);
    cmdEnterExam = core::parts::button(header.fraPatientDemo, QStringLiteral("cmdEnterExam"),
                                       QStringLiteral("&Enter Result"), Width - 320, 160, 140);
    cmdExit = core::parts::button(header.fraPatientDemo, QStringLiteral("cmdExit"), QStringLiteral("E&xit Window"),
                                  Width - 170, 160, 140);
    header.fraPatientDemo->resize(Width, 200);
    for (QPushButton *b : {cmdEnterExam, cmdExit})
        b->setToolTip(QStringLiteral("Exams Entry"));

    connect(cmdEnterExam, &QPushButton::clicked, this, &frmResultEntry::cmdEnterExam_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmResultEntry::cmdExit_Click);
    setCancelButton(cmdExit);
}

void frmResultEntry::Form_Load()
{
    // A request not found is not handed over: the header on screen would be
    // another patient's.
    if (!ShowRequestHeader()) {
        Unload();
        return;
    }
    core::MakeShadowHeader(this);
    m_component = hospital::components().createResultEntry();
    cmdEnterExam->setFocus();
}

bool frmResultEntry::ShowRequestHeader()
{
    // Two failures both give false: tryDb returns false when the read throws, and found stays
    // false when the read worked but met no such request. Only the second needs the warning below.
    bool found = false;
    if (!ui::tryDb(QStringLiteral("Unable to read the request: "), Title, [&] {
            ui::Hourglass wait;
            found = ResultRequestHeader().GetPatientRequestInfo(m_requestNum);
        }))
        return false;
    if (!found) {
        ui::warn(QStringLiteral("Request %1 was not found.").arg(m_requestNum.trimmed()), Title);
        return false;
    }
    header.fill(ResultRequestHeader(), m_requestNum);
    return true;
}

void frmResultEntry::cmdEnterExam_Click()
{
    // No component means that Form_Load did not finish, so there is no checked request to hand
    // over.
    if (!m_component)
        return;
    const core::Session &s = core::session();
    // With nobody logged on the employee code goes over as an empty string instead of reading
    // through a null user.
    m_component->setEmployeeCode(s.CurrentUser ? s.CurrentUser->EmployeeCode() : QString());
    m_component->setEmployeeName(core::GetMedTechName());
    m_component->setEditMode(m_editMode);
    m_component->setEntryMode(m_entryMode);
    m_component->setClerk(s.ClerkMode);
    // The number comes from the label, so the request handed over is the one whose header is on
    // the screen.
    m_component->Show_ResultEntry(header.lblRequestNum->text());
    // The list behind repaints; it reads its rows again when it is active.
    if (QWidget *list = ui::ScreenRegistry::instance().existing(QStringLiteral("frmRandomEntry")))
        list->update();
    Unload();
}

void frmResultEntry::cmdExit_Click() { Unload(); }

void frmResultEntry::Form_Unload(bool &Cancel)
{
    m_component.reset();
    ReleaseResultRequestHeader();
}

} // namespace results
