/*
 * Deletes the result of one request whose number is typed in, so that a new result can be entered.
 * The number passes through a fixed chain: it must not be blank, the request must exist, its
 * status must show a result, and the user must confirm. A stop at any step leaves the screen open
 * with the number still in the box, and only a completed deletion or Exit closes it.
 */
#include "results/frmRequestNumEntry.h"

#include "core/screenparts.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/typing.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace results {

using namespace core::parts;

namespace {

const QString Title = QStringLiteral("Delete Wrong Result");

} // namespace

frmRequestNumEntry::frmRequestNumEntry(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("Request Form Entry"));
    setFixedSize(330, 64);
    Frame1 = placed(new QFrame(this), QStringLiteral("Frame1"), 0, 0, 330, 64);
    QPalette blue = Frame1->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 160));
    Frame1->setPalette(blue);
    Frame1->setAutoFillBackground(true);
    txtRequestNum = textBox(Frame1, QStringLiteral("txtRequestNum"), 20, 18, 290, 28);
    // The buttons lie below the visible area: the screen works from the keyboard.
    cmdDelete = button(this, QStringLiteral("cmdDelete"), QStringLiteral("Delete"), 20, 80, 100);
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Exit"), 130, 80, 100);

    // Enter in the box runs the same handler as the Delete button, so both go through all the
    // checks.
    ui::typing(txtRequestNum).onEnter([this] { cmdDelete_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmRequestNumEntry::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRequestNumEntry::cmdCancel_Click);
    setCancelButton(cmdCancel);
}

void frmRequestNumEntry::Form_Load()
{
    txtRequestNum->clear();
    txtRequestNum->setFocus();
}

void frmRequestNumEntry::cmdDelete_Click()
{
    const QString typed = txtRequestNum->text();
    // Trimming serves only this test and most of the messages: both procedures and the question
    // receive the text exactly as typed, spaces included.
    if (typed.trimmed().isEmpty()) {
        ui::warn(QStringLiteral("Type the request number whose result is to be deleted."), Title);
        txtRequestNum->setFocus();
        return;
    }
    // Only a request with a result is asked about.
    db::Recordset state;
    // The recordset is declared outside the lambda because the checks below still need it. When
    // the call fails, tryDb returns false and nothing further is done.
    if (!ui::tryDb(QStringLiteral("Unable to read the request: "), Title, [&] {
            ui::Hourglass wait;
            state = core::labConnection().call(QStringLiteral("Lab_ResultEntry_GetState"), {typed});
        }))
        return;
    if (state.isEmpty()) {
        ui::warn(QStringLiteral("There is no request %1.").arg(typed.trimmed()), Title);
        txtRequestNum->selectAll();
        return;
    }
    // Any status other than "W", an empty one included, ends here, before the user is asked
    // anything.
    if (state.text(QStringLiteral("Status")) != QLatin1String("W")) {
        ui::warn(QStringLiteral("Request %1 has no result to delete.").arg(typed.trimmed()), Title);
        txtRequestNum->selectAll();
        return;
    }
    // Answering no sends nothing to the database and keeps the number for another try.
    if (!ui::askYesNo(QStringLiteral("Are you sure you want to delete the result of request ") + typed
                          + QStringLiteral("?"),
                      Title))
        return;
    const core::Session &s = core::session();
    if (!ui::tryDb(QStringLiteral("Unable to delete the result: "), Title, [&] {
            ui::Hourglass wait;
            // The employee code of the current user goes along with the number; with no current
            // user an empty string is sent in its place.
            core::labConnection().call(QStringLiteral("Lab_DeleteWrongResult"),
                                       {typed, s.CurrentUser ? s.CurrentUser->EmployeeCode() : QString()});
        }))
        return;
    ui::inform(QStringLiteral("The result of request %1 is deleted. You can now enter a new result.").arg(typed.trimmed()),
               QStringLiteral("Result Deleted"));
    // Reached only after the delete call succeeded and the user was told, so another deletion
    // needs the screen opened again.
    Unload();
}

void frmRequestNumEntry::cmdCancel_Click() { Unload(); }

} // namespace results
