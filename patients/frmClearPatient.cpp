/*
 * Shows one discharge notice and records its clearance, with both the reading and the writing done
 * on the logged-in user's connection. Form_Load empties the screen, reads the notice for the
 * admission number set beforehand, and enables Save only if that notice is still open.
 * cmdSave_Click then works on the number shown in txtAdmNo, not on the one that was set, so it
 * depends on a load that found a notice. A db::DbError is caught in the method that made the call
 * and shown as a message, and that method then returns without closing the window.
 */
#include "patients/frmClearPatient.h"

#include "core/modLab.h"
#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace patients {

namespace {

const QString kTitle = QStringLiteral("Clear Patient");

// Throws when there is no user or no connection, so that a missing login reaches the same catch
// blocks as a failed query and the callers need no null check of their own.
db::Connection &userConnection()
{
    const auto &user = core::session().CurrentUser;
    const db::ConnectionPtr c = user ? user->SQLConnection() : nullptr;
    if (!c)
        throw db::DbError(QStringLiteral("No user is logged in."));
    return *c;
}

QString generalDate(const db::Recordset &rs, const QString &column)
{
    return dates::general(db::toDateTime(rs.value(column)));
}

} // namespace

frmClearPatient::frmClearPatient(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(ui::twipsSize(10800, 7200));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    auto *band = new QWidget(this);
    band->setFixedHeight(40);
    auto *title = new QLabel(QStringLiteral("Clear Patient For Discharge"), band);
    title->setObjectName(QStringLiteral("lblHeader_0"));
    title->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    title->setPalette(palette);
    title->setGeometry(4, 4, 500, 32);
    lblHeader = {title};
    layout->addWidget(band);

    const auto box = [](const QString &name, QWidget *parent) {
        auto *b = new QLineEdit(parent);
        b->setObjectName(name);
        b->setReadOnly(true);
        return b;
    };
    // The caption's parent is taken from the grid, which works because each grid passed in is
    // constructed on its group box. A grid made without a parent would give the label none either.
    const auto row = [](QGridLayout *grid, int r, const QString &caption, QWidget *w) {
        grid->addWidget(new QLabel(caption, grid->parentWidget()), r, 0);
        grid->addWidget(w, r, 1);
    };

    auto *fraName = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto *names = new QGridLayout(fraName);
    txtSname = box(QStringLiteral("txtSname"), fraName);
    txtFname = box(QStringLiteral("txtFname"), fraName);
    txtMname = box(QStringLiteral("txtMname"), fraName);
    row(names, 0, QStringLiteral("Last Name "), txtSname);
    row(names, 1, QStringLiteral("First Name  "), txtFname);
    row(names, 2, QStringLiteral("Middle Name "), txtMname);

    auto *fraHospital = new QGroupBox(QStringLiteral("Hospital Information"), this);
    auto *hospital = new QGridLayout(fraHospital);
    txtHospNo = box(QStringLiteral("txtHospNo"), fraHospital);
    txtAdmNo = box(QStringLiteral("txtAdmNo"), fraHospital);
    txtAdmDate = box(QStringLiteral("txtAdmDate"), fraHospital);
    txtRoomNo = box(QStringLiteral("txtRoomNo"), fraHospital);
    txtDoctor = box(QStringLiteral("txtDoctor"), fraHospital);
    row(hospital, 0, QStringLiteral("Hospital No."), txtHospNo);
    row(hospital, 1, QStringLiteral("Admission No."), txtAdmNo);
    row(hospital, 2, QStringLiteral("Admission Date"), txtAdmDate);
    row(hospital, 3, QStringLiteral("Room No."), txtRoomNo);
    row(hospital, 4, QStringLiteral("Attending Doctor"), txtDoctor);

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(fraName);
    left->addStretch(1);
    top->addLayout(left, 1);
    top->addWidget(fraHospital, 1);
    layout->addLayout(top);

    auto *fraNotice = new QGroupBox(QStringLiteral("Notice Information"), this);
    auto *notice = new QGridLayout(fraNotice);
    txtNoticeDate = box(QStringLiteral("txtNoticeDate"), fraNotice);
    txtOrderDate = box(QStringLiteral("txtOrderDate"), fraNotice);
    txtDischargeNurse = box(QStringLiteral("txtDischargeNurse"), fraNotice);
    txtRemarks = box(QStringLiteral("txtRemarks"), fraNotice);
    row(notice, 0, QStringLiteral("Notice Date/Time "), txtNoticeDate);
    row(notice, 1, QStringLiteral("Order Date/Time "), txtOrderDate);
    row(notice, 2, QStringLiteral("Discharge Nurse"), txtDischargeNurse);
    row(notice, 3, QStringLiteral("Remarks"), txtRemarks);

    auto *fraClearing = new QGroupBox(QStringLiteral("Clearing Information"), this);
    auto *clearing = new QGridLayout(fraClearing);
    txtClearedBy = box(QStringLiteral("txtClearedBy"), fraClearing);
    txtClearDate = box(QStringLiteral("txtClearDate"), fraClearing);
    txtClearRemarks = new QPlainTextEdit(fraClearing);
    txtClearRemarks->setObjectName(QStringLiteral("txtClearRemarks"));
    txtClearRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the remarks for the next control. Without this the box would take the key as
    // text, and the tab would count towards the length limit.
    txtClearRemarks->setTabChangesFocus(true);
    row(clearing, 0, QStringLiteral("Cleared by:"), txtClearedBy);
    row(clearing, 1, QStringLiteral("Cleared Date:"), txtClearDate);
    row(clearing, 2, QStringLiteral("Remarks"), txtClearRemarks);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(fraNotice, 1);
    bottom->addWidget(fraClearing, 1);
    layout->addLayout(bottom, 1);

    auto *buttons = new QHBoxLayout;
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdIgnore = new QPushButton(QStringLiteral("&Ignore"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdIgnore);
    layout->addLayout(buttons);

    // At most 30 characters, however they come (typed or pasted).
    connect(txtClearRemarks, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText raises textChanged again, so this handler runs a second time inside itself;
        // the size test ends that inner run because the text now fits. With 31 characters the
        // first run cuts to 30 and the second returns at once. The cut is made at the end of the
        // text, so a character typed in the middle of a full box stays and the last one goes.
        // Replacing the text also puts the cursor at the start, hence the move to the end.
        const QString text = txtClearRemarks->toPlainText();
        if (text.size() <= RemarksLength)
            return;
        txtClearRemarks->setPlainText(text.left(RemarksLength));
        txtClearRemarks->moveCursor(QTextCursor::End);
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmClearPatient::cmdSave_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmClearPatient::cmdIgnore_Click);
}

// Starts from the empty state and fills in only what the notice gives, so a failed read or a
// missing notice leaves Save disabled. The state of a notice is read from ClearDate alone: null
// means open, a date means cleared.
void frmClearPatient::Form_Load()
{
    core::MakeShadowHeader(lblHeader);
    for (QLineEdit *b : {txtSname, txtFname, txtMname, txtHospNo, txtAdmNo, txtAdmDate, txtRoomNo, txtDoctor,
                         txtNoticeDate, txtOrderDate, txtDischargeNurse, txtRemarks, txtClearedBy, txtClearDate})
        b->clear();
    txtClearRemarks->clear();
    // The read-only state and the button caption are put back as well as the texts, because an
    // earlier load of a cleared notice on the same screen would have changed both.
    txtClearRemarks->setReadOnly(false);
    cmdIgnore->setText(QStringLiteral("&Ignore"));
    // A clearance needs the notice itself: without it there is nothing to
    // clear.
    cmdSave->setEnabled(false);

    const core::Session &s = core::session();
    db::Recordset rs;
    try {
        // The hourglass lives inside the try block, so it is destroyed before the catch block
        // shows its message.
        ui::Hourglass wait;
        rs = userConnection().call(QStringLiteral("Lab_LoadDischargeNoticePatient"), {m_idNum, s.WorkstationUserName});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the discharge notice: "), kTitle);
        return;
    }
    // Both places are filled by one call of arg, so a percent sign followed by a digit in the
    // employee code is not taken for a place to fill with the name. Without a user the text is
    // empty.
    const QString user = s.CurrentUser ? QStringLiteral("(%1) %2").arg(s.CurrentUser->EmployeeCode(),
                                                                        s.CurrentUser->EmployeeName())
                                       : QString();
    // With no notice found, only the current user's name is shown and Save stays disabled.
    if (rs.isEmpty()) {
        txtClearedBy->setText(user);
        return;
    }
    txtSname->setText(rs.text(QStringLiteral("LastName")));
    txtFname->setText(rs.text(QStringLiteral("FirstName")));
    txtMname->setText(rs.text(QStringLiteral("MiddleName")));
    txtHospNo->setText(rs.text(QStringLiteral("HospNum")));
    txtAdmNo->setText(rs.text(QStringLiteral("IdNum")));
    txtAdmDate->setText(generalDate(rs, QStringLiteral("AdmDate")));
    txtDoctor->setText(rs.text(QStringLiteral("Doctor")));
    txtRoomNo->setText(rs.text(QStringLiteral("RoomID")));
    txtNoticeDate->setText(generalDate(rs, QStringLiteral("NoticeDate")));
    txtOrderDate->setText(generalDate(rs, QStringLiteral("OrderedDate")));
    txtDischargeNurse->setText(rs.text(QStringLiteral("DischargeNurse")));
    txtRemarks->setText(rs.text(QStringLiteral("Remarks")));
    // A notice that has no UserId yet shows the current user, the one who would be clearing it.
    // Otherwise the stored value is shown as it is, without the name.
    const QVariant clearedBy = rs.value(QStringLiteral("UserId"));
    txtClearedBy->setText(clearedBy.isNull() ? user : db::nzText(clearedBy));
    const QVariant cleared = rs.value(QStringLiteral("ClearDate"));
    if (cleared.isNull()) {
        txtClearDate->setText(QStringLiteral("For clearing"));
        // The admission number is what cmdSave_Click checks and sends, so a notice whose number is
        // blank cannot be saved.
        cmdSave->setEnabled(!txtAdmNo->text().trimmed().isEmpty());
    } else {
        // Cleared already: shown, not changed.
        txtClearDate->setText(dates::general(db::toDateTime(cleared)));
        // Setting the text from code also goes through the length limit, so stored remarks of more
        // than 30 characters show only their first 30.
        txtClearRemarks->setPlainText(rs.text(QStringLiteral("ClearRemarks")));
        txtClearRemarks->setReadOnly(true);
        cmdIgnore->setText(QStringLiteral("&Close"));
    }
    rs.close();
    for (QLineEdit *b : {txtSname, txtFname, txtMname, txtHospNo, txtAdmNo, txtAdmDate, txtRoomNo, txtDoctor,
                         txtNoticeDate, txtOrderDate, txtDischargeNurse, txtRemarks, txtClearedBy, txtClearDate})
        b->setCursorPosition(0); // the beginning of a long text shows
}

// The first focus follows the read-only state that Form_Load leaves: a cleared notice has nothing
// to type, so its Close button gets the focus. An open notice, or none found, puts it in the
// remarks.
void frmClearPatient::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    if (txtClearRemarks->isReadOnly())
        cmdIgnore->setFocus();
    else
        txtClearRemarks->setFocus();
}

// Checks for pending requests first, then asks the database to clear the notice, and closes the
// window only if a row was really changed. A refusal, an error or an unchanged notice leaves the
// window open with the typed remarks still in it.
void frmClearPatient::cmdSave_Click()
{
    const QString admission = txtAdmNo->text();
    if (admission.trimmed().isEmpty())
        return;
    // Declared outside the block so that the result outlives the hourglass; the messages after the
    // block then appear with the normal cursor.
    int cleared = 0;
    {
        ui::Hourglass wait;
        try {
            // This test has to come before the clearing call, as nothing after it would undo a
            // clearance. It stands inside the try block, so a db::DbError from it is reported in
            // the same way as one from the clearing call.
            if (core::HasPendingRequests(admission)) {
                ui::inform(QStringLiteral("Sorry, but you cannot clear patient with pending requests.\n"
                                          "Please process the request/s first."),
                           QStringLiteral("With Pending"));
                return;
            }
            const core::Session &s = core::session();
            db::Recordset rs = userConnection().call(
                QStringLiteral("Lab_ClearPatientForDischarge"),
                {admission, s.CurrentUser ? s.CurrentUser->EmployeeCode() : QString(), txtClearRemarks->toPlainText(),
                 s.WorkstationUserName});
            // An answer without rows counts as no change, so success is reported only when the
            // database gives a number other than zero.
            cleared = rs.isEmpty() ? 0 : int(rs.number(QStringLiteral("RowsChanged")));
            rs.close();
        } catch (const db::DbError &e) {
            ui::showDbError(e, QStringLiteral("Unable to clear the patient for discharge: "), kTitle);
            return;
        }
    }
    // The screen may have been open for a while since Form_Load read the notice, so an enabled
    // Save does not prove that the notice is still open. The count from the database decides.
    if (cleared == 0) {
        ui::warn(QStringLiteral("The discharge notice of admission %1 is no longer open, so nothing was cleared.\n"
                                "It may have been cleared at another workstation.")
                     .arg(admission.trimmed()),
                 kTitle);
        return;
    }
    ui::inform(QStringLiteral("Patient has been cleared for discharge."));
    close();
}

// Serves under both captions, Ignore and Close. It writes nothing, so remarks typed for an open
// notice are not stored.
void frmClearPatient::cmdIgnore_Click() { close(); }

} // namespace patients
