/*
 * Takes one walk-in patient's details, sends them to the laboratory database and reports the
 * outcome through DialogAccepted. Enter moves the user from box to box, looking up the town and
 * computing the age on the way, until cmdOPD_Click saves or exits. Both ways out go through close
 * and so through Form_QueryUnload, which asks about unsaved work while m_askOnExit is up and then
 * hands the last name back to the pick list. The zip code is kept apart from the town's text, in
 * m_zipCode, and has to be chosen by a lookup.
 */
#include "patients/frmRegisterOPD.h"

#include "core/modLab.h"
#include "core/session.h"
#include "patients/frmPatientList.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <stdexcept>

namespace patients {

namespace {

const QString kExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");

QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

frmRegisterOPD::frmRegisterOPD(QWidget *parent) : ui::Screen(parent, ui::WindowKind::ToolWindow)
{
    setWindowTitle(QStringLiteral("Register Walk-in"));
    setFixedSize(ui::twipsSize(5550, 5760));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(2);

    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("picTitle"));
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("#picTitle { background: #000080; }"));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(6, 3, 6, 3);
    auto *icon = new QLabel(band);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogNewFolder).pixmap(24, 24));
    lblRequestTitle = new QLabel(QStringLiteral("Add Walk-In Patient"), band);
    lblRequestTitle->setObjectName(QStringLiteral("lblRequestTitle"));
    lblRequestTitle->setStyleSheet(QStringLiteral("color: white; font: bold 12pt;"));
    bandRow->addWidget(icon);
    bandRow->addWidget(lblRequestTitle, 1);
    layout->addWidget(band);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->setSpacing(2);
    layout->addLayout(body, 1);

    // All seven boxes are made in one loop so that index and object name agree; the layouts below
    // move most of them into their group boxes.
    for (int i = 0; i < int(txtOPD.size()); ++i) {
        txtOPD[i] = new QLineEdit(this);
        txtOPD[i]->setObjectName(QStringLiteral("txtOPD_%1").arg(i));
    }

    auto *fraName = new QGroupBox(QStringLiteral("Patient Name"), this);
    fraName->setObjectName(QStringLiteral("fraName"));
    auto *names = new QGridLayout(fraName);
    names->setContentsMargins(6, 2, 6, 2);
    names->setVerticalSpacing(2);
    names->addWidget(label(QStringLiteral("Last : "), fraName), 0, 0);
    names->addWidget(txtOPD[0], 0, 1);
    names->addWidget(label(QStringLiteral("First :"), fraName), 1, 0);
    names->addWidget(txtOPD[1], 1, 1);
    names->addWidget(label(QStringLiteral("Middle :"), fraName), 2, 0);
    names->addWidget(txtOPD[2], 2, 1);
    body->addWidget(fraName);

    auto *fraAddress = new QGroupBox(QStringLiteral("Address"), this);
    fraAddress->setObjectName(QStringLiteral("fraAddress"));
    auto *address = new QGridLayout(fraAddress);
    address->setContentsMargins(6, 2, 6, 2);
    address->setVerticalSpacing(2);
    address->addWidget(label(QStringLiteral("St. House No."), fraAddress), 0, 0);
    address->addWidget(txtOPD[3], 0, 1, 1, 2);
    address->addWidget(label(QStringLiteral("Purok"), fraAddress), 1, 0);
    address->addWidget(txtOPD[4], 1, 1, 1, 2);
    address->addWidget(label(QStringLiteral("Town/Province"), fraAddress), 2, 0);
    address->addWidget(txtOPD[5], 2, 1);
    cmdTown = new QPushButton(QStringLiteral("..."), fraAddress);
    cmdTown->setObjectName(QStringLiteral("cmdTown"));
    cmdTown->setFixedWidth(ui::twipsToPixels(375));
    address->addWidget(cmdTown, 2, 2);
    body->addWidget(fraAddress);

    auto *personal = new QGridLayout;
    personal->setVerticalSpacing(2);
    txtBirth = new QLineEdit(this);
    txtBirth->setObjectName(QStringLiteral("txtBirth"));
    // Ten characters are just enough for a date such as 01/01/2003.
    txtBirth->setMaxLength(10);
    cboSex = new QComboBox(this);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    cboCivilStatus = new QComboBox(this);
    cboCivilStatus->setObjectName(QStringLiteral("cboCivilStatus"));
    personal->addWidget(label(QStringLiteral("Date of Birth"), this), 0, 0);
    personal->addWidget(txtBirth, 0, 1);
    personal->addWidget(label(QStringLiteral("Age:"), this), 0, 2);
    personal->addWidget(txtOPD[6], 0, 3);
    Label1[0] = new QLabel(QStringLiteral("Example of Date Format: 01/01/2003"), this);
    Label1[1] = new QLabel(
        QStringLiteral("Age Format:               1M = 1 Month        2D  = 2 Days      maximum of 3 characters only"), this);
    for (int i = 0; i < 2; ++i) {
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setWordWrap(true);
        Label1[i]->setStyleSheet(QStringLiteral("color: #000080;"));
    }
    personal->addWidget(Label1[0], 1, 0, 1, 4);
    personal->addWidget(Label1[1], 2, 0, 1, 4);
    personal->addWidget(label(QStringLiteral("Sex"), this), 3, 0);
    personal->addWidget(cboSex, 3, 1);
    personal->addWidget(label(QStringLiteral("Civil Status"), this), 3, 2);
    personal->addWidget(cboCivilStatus, 3, 3);
    body->addLayout(personal);

    Label2 = new QLabel(QStringLiteral("You can just leave the birthdate and age blank if it is not given."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("color: #800000;"));
    body->addWidget(Label2);

    auto *buttons = new QHBoxLayout;
    cmdOPD[0] = new QPushButton(QStringLiteral("&Save Entry"), this);
    cmdOPD[1] = new QPushButton(QStringLiteral("&Exit"), this);
    buttons->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        cmdOPD[i]->setObjectName(QStringLiteral("cmdOPD_%1").arg(i));
        cmdOPD[i]->setFlat(true);
        // Enter moves between the fields here, so neither button may become a dialog's automatic
        // default and be pressed by it.
        cmdOPD[i]->setAutoDefault(false);
        buttons->addWidget(cmdOPD[i]);
        connect(cmdOPD[i], &QPushButton::clicked, this, [this, i] { cmdOPD_Click(i); });
    }
    body->addLayout(buttons);

    // The index is captured by value, so each box reports its own place in the array after the
    // loop has ended.
    for (int i = 0; i < int(txtOPD.size()); ++i)
        ui::typing(txtOPD[i]).upperCase().onKeyPress([this, i](int &KeyAscii) { txtOPD_KeyPress(i, KeyAscii); });
    ui::typing(txtBirth).upperCase().onKeyPress([this](int &KeyAscii) { txtBirth_KeyPress(KeyAscii); });
    ui::typing(cboSex).onEnter([this] { focusNextChild(); });
    ui::typing(cboCivilStatus).onEnter([this] { focusNextChild(); });
    connect(cmdTown, &QPushButton::clicked, this, &frmRegisterOPD::cmdTown_Click);

    // focusNextChild follows this order, so it also decides where Enter leads from the birth date
    // and the two lists. Without it the age box, made before txtBirth, would not come after it.
    QWidget *order[] = {txtOPD[0], txtOPD[1], txtOPD[2], txtOPD[3], txtOPD[4], txtOPD[5], cmdTown, txtBirth,
                        txtOPD[6], cboSex,    cboCivilStatus, cmdOPD[0], cmdOPD[1]};
    for (size_t i = 1; i < sizeof(order) / sizeof(*order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmRegisterOPD::Form_Load()
{
    // Nothing of an entry outlives its closing but what the server stored.
    for (QLineEdit *box : txtOPD)
        box->clear();
    txtBirth->clear();
    // The lists are emptied before they are filled, or a second opening of the same window would
    // show each entry twice.
    cboSex->clear();
    cboSex->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    cboSex->setCurrentIndex(0);
    cboCivilStatus->clear();
    // The order is part of the stored data, because the save sends the position and not the word:
    // Child is 0, Married 2 and Divorced 5. A new status can go only at the end without changing
    // what the existing numbers mean.
    cboCivilStatus->addItems({QStringLiteral("Child"), QStringLiteral("Single"), QStringLiteral("Married"),
                              QStringLiteral("Widow"), QStringLiteral("Separated"), QStringLiteral("Divorced")});
    cboCivilStatus->setCurrentIndex(0);
    // The save sends this value whatever the town box shows, so one left from an earlier patient
    // would be stored with the next.
    m_zipCode.clear();
    // The pick list is given the last name only when it opened this screen.
    m_list = qobject_cast<frmPatientList *>(ui::openingWindow());
    m_askOnExit = true;
    txtOPD[0]->setFocus();
}

// The event is passed on to the base class in every case; this override only raises the flag.
bool frmRegisterOPD::event(QEvent *event)
{
    // Back from a window it opened: active again, and again it asks.
    if (event->type() == ui::screenReturnEvent())
        m_askOnExit = true;
    return ui::Screen::event(event);
}

void frmRegisterOPD::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    if (m_askOnExit) {
        // Lowered before the question appears, so that a further request to close while it is open
        // does not ask again. A save lowers it too, which is why closing after one asks nothing.
        m_askOnExit = false;
        if (!ui::askExit(kExitQuestion))
            Cancel = true;
    }
    handBackToList();
}

void frmRegisterOPD::handBackToList()
{
    // The pointer is null when another window opened this screen, and turns null by itself if the
    // list is destroyed meanwhile. A hidden list is left as it is.
    if (!m_list || !m_list->isVisible())
        return;
    // Taken from the box and not from what was saved, so an exit without saving also searches the
    // list by the name typed. Spaces at the ends are dropped: " CRUZ " searches for CRUZ.
    const QString last = txtOPD[0]->text().trimmed();
    m_list->txtSearch->setText(last);
    m_list->ShowList(last);
}

// Returns false when there is no lookup service or the search yields no entry, and then leaves
// both the box and m_zipCode as they were. Code and text are set together on success, so they name
// the same place.
bool frmRegisterOPD::searchTown(const QString &criteria)
{
    const auto &codes = core::session().CodeLookup;
    if (!codes)
        return false;
    codes->setSearchMode(true);
    if (!codes->SearchListing(criteria, hospital::ICodeSearch::Addresses))
        return false;
    const hospital::AddressEntry a = codes->AddressRecord();
    m_zipCode = a.ResultCode;
    // Code 1000 with town A in province B gives "1000 A, B".
    txtOPD[5]->setText(a.ResultCode + QLatin1Char(' ') + a.Town + QStringLiteral(", ") + a.Province);
    // Shows the start of the text, with the code, when it is longer than the box.
    txtOPD[5]->setCursorPosition(0);
    return true;
}

// Handles Enter alone and lets every other key through to the box. Enter is zeroed first, so the
// box does not receive it too.
void frmRegisterOPD::txtOPD_KeyPress(int Index, int &KeyAscii)
{
    if (KeyAscii != ui::keys::Enter)
        return;
    KeyAscii = 0;
    // Indexes 0 to 4 step to the next box, so the purok (4) leads to the town (5), where Enter
    // starts a search instead.
    if (Index <= 4) {
        txtOPD[Index + 1]->setFocus();
    } else if (Index == 5) {
        // What was typed is the search criterion, and a successful search replaces it with the
        // full town text.
        if (searchTown(txtOPD[5]->text())) {
            if (txtBirth->isVisible())
                txtBirth->setFocus();
        } else {
            ui::inform(QStringLiteral("Invalid Zip Code!"), QString(), ui::Icon::None);
        }
    }
}

// Enter fills in the age from the birth date where it can, and moves on whatever happens, since
// both may be left blank. An empty or unreadable date leaves the age box untouched, so an age
// typed by hand survives.
void frmRegisterOPD::txtBirth_KeyPress(int &KeyAscii)
{
    if (KeyAscii != ui::keys::Enter)
        return;
    KeyAscii = 0;
    const QString typed = txtBirth->text().trimmed();
    if (!typed.isEmpty() && dates::readDate(typed).isValid()) {
        try {
            // A date that ComputeAge rejects is passed over silently and the age stays as it was;
            // only a database error is shown.
            txtOPD[6]->setText(core::ComputeAge(typed));
        } catch (const std::invalid_argument &) {
        } catch (const db::DbError &e) {
            ui::showDbError(e, QStringLiteral("Unable to compute the age: "));
        }
    }
    focusNextChild();
}

// Empty criteria start the search without any typed text. The result is ignored, so leaving
// without a choice brings no message, unlike Enter in the town box.
void frmRegisterOPD::cmdTown_Click() { searchTown(QString()); }

void frmRegisterOPD::cmdOPD_Click(int Index)
{
    if (Index == 0) {
        {
            ui::Hourglass wait;
            // Set before the save and not after it, because SaveWalkInPatient turns it back to
            // false on a database error and closes the window on success, when the opener may read
            // it.
            core::session().DialogAccepted = true;
        }
        SaveWalkInPatient();
        return;
    }
    {
        // The block ends the hourglass before close, which may put the exit question on screen.
        ui::Hourglass wait;
        core::session().DialogAccepted = false;
    }
    close();
}

// Stores the entry and closes the window, or reports the error and keeps the window open. The exit
// question is switched off for the closing that follows a success and switched on again after a
// failure.
void frmRegisterOPD::SaveWalkInPatient()
{
    m_askOnExit = false;
    try {
        ui::Hourglass wait;
        db::Connection &c = core::labConnection();
        // The values go by position, so their order must match the procedure's parameters. Sex is
        // sent as its first letter, M or F, and civil status as its list position, so Single goes
        // as 1. The recordset is closed before the next call on the same connection.
        c.call(QStringLiteral("laboratory..LAB_AddNewCashPatient"),
               {txtOPD[0]->text(), txtOPD[1]->text(), txtOPD[2]->text(), txtOPD[3]->text(), txtOPD[4]->text(),
                m_zipCode, txtBirth->text(), txtOPD[6]->text(), cboSex->currentText().left(1),
                cboCivilStatus->currentIndex()})
            .close();
        c.call(QStringLiteral("laboratory..LAB_Get_LastOPDNum")).close();
    } catch (const db::DbError &e) {
        // The entry stays on screen, as typed, for the user to put right.
        core::session().DialogAccepted = false;
        // The hourglass was destroyed when the exception left the try block, so the message
        // appears with the normal pointer.
        ui::showDbError(e, QStringLiteral("An Error Occurred while Saving Data! Err:"));
        m_askOnExit = true;
        return;
    }
    // Runs Form_QueryUnload, which now skips the question and passes the last name to the list.
    close();
}

} // namespace patients
