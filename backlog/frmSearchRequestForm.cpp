/*
 * Finds a request form by charge slip number or O.R. number and opens frmRequestForm filled from
 * the row found. Enter in the slip box first goes through the charge-slip lookup, which may search
 * at once, report nothing or put a chosen number into the box. Enter in the O.R. box only moves to
 * the Search button. Both ways end in cmdSearch_Click, which calls the stored procedure and hands
 * the row's fields over as screen properties.
 */
#include "backlog/frmSearchRequestForm.h"

#include "core/ClassRefNum.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace backlog {

namespace {

// Also the title passed to the database error box, so an error is shown under the same name as its
// window.
const QString Title = QStringLiteral("REQUEST FORM PRINT-OUT");

} // namespace

frmSearchRequestForm::frmSearchRequestForm(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(7500, 2700));

    lblHeader = {core::TitleLabel(this, QStringLiteral("Request Form Generation"), twipsRect(120, 120, 7260, 500))};
    core::CaptionLabel(this, QStringLiteral("Charge Slip # / Patient's Last Name:"), twipsRect(240, 900, 3400, 285));
    txtCSNum = core::Placed(new QLineEdit(this), QStringLiteral("txtCSNum"), twipsRect(3700, 870, 3500, 315));
    core::CaptionLabel(this, QStringLiteral("OR  # :"), twipsRect(240, 1380, 3400, 285));
    txtORNum = core::Placed(new QLineEdit(this), QStringLiteral("txtORNum"), twipsRect(3700, 1350, 3500, 315));
    cmdSearch = core::Placed(new QPushButton(QStringLiteral("&Search"), this), QStringLiteral("cmdSearch"),
                             twipsRect(5700, 1950, 1500, 450));
    core::MakeShadowHeader(this);

    // Names are sent as typed, apostrophes and all: the values are bound.
    ui::typing(txtCSNum).upperCase().selectAllOnFocus().onEnter([this] { txtCSNum_Enter(); });
    ui::typing(txtORNum).upperCase().selectAllOnFocus().onEnter([this] { cmdSearch->setFocus(); });
    // One search category at a time: a click into one box empties the other.
    txtCSNum->installEventFilter(this);
    txtORNum->installEventFilter(this);
    connect(cmdSearch, &QPushButton::clicked, this, &frmSearchRequestForm::cmdSearch_Click);
}

// The filter sees the press before the box does, so the other box is already empty when the cursor
// lands. Only mouse presses clear; moving between the boxes with the keyboard leaves both texts in
// place.
bool frmSearchRequestForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == txtCSNum)
            txtORNum->clear();
        else if (watched == txtORNum)
            txtCSNum->clear();
    }
    return ui::Screen::eventFilter(watched, event);
}

// Selecting the whole text lets the next number typed replace the one that failed.
void frmSearchRequestForm::backToSlipNumber()
{
    txtCSNum->setFocus();
    txtCSNum->selectAll();
}

// The lookup's answer is either a code or a number. "1" searches with the text as it stands and
// "0" means nothing was found, so both are tested before the answer is taken as a slip number.
// With C12 typed and C345 answered, the box becomes C345 and the focus moves to Search; an answer
// equal to the text changes nothing.
void frmSearchRequestForm::txtCSNum_Enter()
{
    const QString typed = txtCSNum->text();
    const QString answer = core::RefNumLookup().ShowForm(QStringLiteral("0"), typed, QString());
    if (answer == QLatin1String("1")) {
        cmdSearch_Click();
    } else if (answer == QLatin1String("0")) {
        ui::messages().show({QStringLiteral("No Record Found!"), QString(), ui::Icon::None});
        txtCSNum->setFocus();
    } else if (answer != txtCSNum->text()) {
        txtCSNum->setText(answer);
        cmdSearch->setFocus();
    }
}

void frmSearchRequestForm::cmdSearch_Click()
{
    // Trimmed first, so a box holding only blanks counts as empty in the test below.
    const QString slip = txtCSNum->text().trimmed();
    const QString receipt = txtORNum->text().trimmed();
    if (slip.isEmpty() && receipt.isEmpty()) {
        ui::inform(QStringLiteral("You should fill-in one of the search categories first."), QStringLiteral("Message"));
        backToSlipNumber();
        return;
    }
    // Declared outside the try block because the row is read after it. The hourglass lives inside
    // the block, so it is gone before a message box opens.
    db::Recordset rs;
    try {
        ui::Hourglass wait;
        rs = core::labConnection().call(QStringLiteral("Lab_Get_PatientInfo_RequestForm"), {slip, receipt});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to search the request form: "), Title);
        return;
    }
    if (rs.isEmpty()) {
        ui::inform(QStringLiteral("Request Form not found!"), QStringLiteral("No Request Form"));
        backToSlipNumber();
        return;
    }
    // Reads through a reference to rs, so it may only be used while rs still holds the row.
    const auto value = [&rs](const char *field) { return rs.text(QString::fromLatin1(field)); };
    // The names on the two sides do not always match: RefNum goes to CSNumber while txtRefNum
    // takes ORNum, IdNum fills both IDNumber and txtAdmNum, and Province fills txtTown.
    const ui::ScreenProperties properties = {
        {QStringLiteral("IDNumber"), value("IdNum")},
        {QStringLiteral("CSNumber"), value("RefNum")},
        {QStringLiteral("txtRefNum"), value("ORNum")},
        {QStringLiteral("txtHospNum"), value("HospNum")},
        {QStringLiteral("txtPatientName"), value("PatientName")},
        {QStringLiteral("txtAge"), value("Age")},
        {QStringLiteral("txtSex"), value("Sex")},
        {QStringLiteral("txtRoomNum"), value("RoomID")},
        {QStringLiteral("txtRoomClass"), value("RoomClass")},
        {QStringLiteral("txtAdmNum"), value("IdNum")},
        {QStringLiteral("txtHouse"), value("HouseStreet")},
        {QStringLiteral("txtBarangay"), value("Barangay")},
        {QStringLiteral("txtZipCode"), value("ZipCode")},
        {QStringLiteral("txtTown"), value("Province")},
        {QStringLiteral("txtPhysician"), value("Physician")},
    };
    // The fields were already read into properties; the result is let go here so that it is not
    // held for as long as the modal form stays open.
    rs = db::Recordset();
    ui::screens().showModal(QStringLiteral("frmRequestForm"), properties);
}

} // namespace backlog
