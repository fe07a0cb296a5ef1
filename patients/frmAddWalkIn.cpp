/*
 * Takes the entries for a new walk-in patient, saves them and passes the new hospital number to
 * the request entry screen. The constructor builds and connects the controls, and Form_Load sets
 * their starting values. While the clerk types, Enter moves along the tab order, the birth date
 * fills the age, and the town and zip code come from the address list. Saving sets m_saved before
 * closing, which is how Form_QueryUnload tells a finished entry from an abandoned one; after a
 * failed save the window stays open with its entries.
 */
#include "patients/frmAddWalkIn.h"

#include "core/modLab.h"
#include "core/session.h"
#include "patients/frmDisplayOutPatient.h"
#include "patients/lookupwindow.h"
#include "patients/walkinnumbers.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/conventions.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"
#include "platform/ui/validation.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <stdexcept>

namespace patients {

namespace {

const QString kExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");
// The screen whose hospital-number label shows the new walk-in's number.
const QString kRequestEntry = QStringLiteral("frmOutpatientRequestEntry");
// Passed to setLookupLabel as the label's index, so it must keep step with the labels of that
// screen.
constexpr int kHospitalNumberLabel = 4;

QLineEdit *box(const QString &name, QWidget *parent)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Builds the window and connects its signals but gives the options and the date no starting
// values; those are Form_Load's work.
frmAddWalkIn::frmAddWalkIn(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("Walk-In Patients"));
    setFixedSize(ui::twipsSize(8115, 4020));
    ui::letEnterMoveFocus(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(2);

    // The header band: its title is placed, not laid out, so that its
    // shadow lies where it does.
    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("picHeader"));
    band->setFixedHeight(40);
    band->setStyleSheet(QStringLiteral("#picHeader { background: #4060c0; }"));
    auto *icon = new QLabel(band);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogNewFolder).pixmap(28, 28));
    icon->setGeometry(8, 6, 28, 28);
    auto *title = new QLabel(QStringLiteral("Add Walkin Patients"), band);
    title->setObjectName(QStringLiteral("lblHeader_0"));
    title->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    title->setPalette(palette);
    title->setGeometry(44, 2, 380, 34);
    // Form_Load hands this list to MakeShadowHeader, so it must hold the title before then.
    lblHeader = {title};
    auto *block = new QWidget(band);
    block->setStyleSheet(QStringLiteral("background: #000080;"));
    // Sits flush with the right edge: at 15 twips to the pixel the window is 541 wide and the
    // block starts at 481.
    block->setGeometry(ui::twipsToPixels(8115) - 60, 0, 60, 40);
    layout->addWidget(band);

    auto *body = new QGridLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->setHorizontalSpacing(6);
    body->setVerticalSpacing(2);
    layout->addLayout(body, 1);

    auto *fraName = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto *names = new QGridLayout(fraName);
    names->setContentsMargins(6, 2, 6, 4);
    names->setVerticalSpacing(2);
    txtLastName = box(QStringLiteral("txtLastName"), fraName);
    txtFirstName = box(QStringLiteral("txtFirstName"), fraName);
    txtMiddleName = box(QStringLiteral("txtMiddleName"), fraName);
    names->addWidget(new QLabel(QStringLiteral("Last Name"), fraName), 0, 0);
    names->addWidget(txtLastName, 0, 1);
    names->addWidget(new QLabel(QStringLiteral("First Name"), fraName), 1, 0);
    names->addWidget(txtFirstName, 1, 1);
    names->addWidget(new QLabel(QStringLiteral("Middle Name"), fraName), 2, 0);
    names->addWidget(txtMiddleName, 2, 1);
    body->addWidget(fraName, 0, 0, 2, 1);

    auto *fraSex = new QGroupBox(QStringLiteral("Sex"), this);
    auto *sexes = new QHBoxLayout(fraSex);
    sexes->setContentsMargins(6, 0, 6, 2);
    optSex[0] = new QRadioButton(QStringLiteral("Male"), fraSex);
    optSex[1] = new QRadioButton(QStringLiteral("Female"), fraSex);
    // The index carries meaning: cmdSave_Click reads option 0 as "M" and otherwise saves "F".
    for (int i = 0; i < 2; ++i) {
        optSex[i]->setObjectName(QStringLiteral("optSex_%1").arg(i));
        sexes->addWidget(optSex[i]);
    }
    body->addWidget(fraSex, 0, 1);

    auto *fraBirth = new QGroupBox(this);
    auto *birth = new QGridLayout(fraBirth);
    birth->setContentsMargins(6, 2, 6, 2);
    birth->setVerticalSpacing(2);
    mskBdate = new ui::DatePicker(fraBirth);
    mskBdate->setObjectName(QStringLiteral("mskBdate"));
    txtAge = box(QStringLiteral("txtAge"), fraBirth);
    birth->addWidget(new QLabel(QStringLiteral("Birth Date"), fraBirth), 0, 0);
    birth->addWidget(mskBdate, 0, 1);
    birth->addWidget(new QLabel(QStringLiteral("Age"), fraBirth), 1, 0);
    birth->addWidget(txtAge, 1, 1);
    body->addWidget(fraBirth, 1, 1);

    auto *fraCivil = new QGroupBox(QStringLiteral("Civil Status"), this);
    auto *civil = new QGridLayout(fraCivil);
    civil->setContentsMargins(6, 0, 6, 2);
    civil->setVerticalSpacing(0);
    const QString civilCaptions[] = {QStringLiteral("Child"),    QStringLiteral("Single"),    QStringLiteral("Married"),
                                     QStringLiteral("Widow/er"), QStringLiteral("Separated"), QStringLiteral("Divorced")};
    // The index is also the civil status code that gets saved, so the captions must keep their
    // order. The options run down two columns of three: index 4, Separated, lands in row 1 of
    // column 1.
    for (int i = 0; i < 6; ++i) {
        optCivil[i] = new QRadioButton(civilCaptions[i], fraCivil);
        optCivil[i]->setObjectName(QStringLiteral("optCivil_%1").arg(i));
        civil->addWidget(optCivil[i], i % 3, i / 3);
    }
    body->addWidget(fraCivil, 2, 1);

    auto *fraAddress = new QGroupBox(QStringLiteral("Address"), this);
    auto *address = new QGridLayout(fraAddress);
    address->setContentsMargins(6, 0, 6, 2);
    address->setVerticalSpacing(2);
    txtHouse = box(QStringLiteral("txtHouse"), fraAddress);
    txtBarangay = box(QStringLiteral("txtBarangay"), fraAddress);
    txtZipCode = box(QStringLiteral("txtZipCode"), fraAddress);
    txtZipCode->setFixedWidth(60);
    cmdTown = new QPushButton(QStringLiteral("..."), fraAddress);
    cmdTown->setObjectName(QStringLiteral("cmdTown"));
    cmdTown->setFixedWidth(26);
    cmdTown->setAutoDefault(false);
    txtTown = box(QStringLiteral("txtTown"), fraAddress);
    address->addWidget(new QLabel(QStringLiteral("St./House No."), fraAddress), 0, 0);
    address->addWidget(txtHouse, 0, 1, 1, 3);
    address->addWidget(new QLabel(QStringLiteral("Barangay"), fraAddress), 1, 0);
    address->addWidget(txtBarangay, 1, 1, 1, 3);
    address->addWidget(new QLabel(QStringLiteral("Town/Province"), fraAddress), 2, 0);
    address->addWidget(txtZipCode, 2, 1);
    address->addWidget(cmdTown, 2, 2);
    address->addWidget(txtTown, 2, 3);
    address->setColumnStretch(3, 1);
    body->addWidget(fraAddress, 2, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 6, 0);
    cmdSave = new QPushButton(QStringLiteral("&Save Entry"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdIgnore = new QPushButton(QStringLiteral("&Clear Entry"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    cmdExit = new QPushButton(QStringLiteral("&Exit w/o Saving"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DialogSaveButton, QStyle::SP_DialogResetButton,
                                               QStyle::SP_DialogCloseButton};
    buttons->addStretch(1);
    // Walks the pictures in step with the buttons, so both lists must stay in the same order.
    int p = 0;
    for (QPushButton *b : {cmdSave, cmdIgnore, cmdExit}) {
        b->setFlat(true);
        // Keeps Qt from making the button a dialog's default, where Enter in a box would press it
        // instead of moving on.
        b->setAutoDefault(false);
        b->setIcon(style()->standardIcon(pictures[p++]));
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    for (QLineEdit *b : {txtLastName, txtFirstName, txtMiddleName, txtHouse, txtBarangay, txtTown})
        ui::typing(b).upperCase();
    // Each of these boxes, once changed, decides whether there is anything
    // to save; the last change decides.
    for (QLineEdit *b : {txtLastName, txtFirstName, txtMiddleName, txtAge, txtHouse, txtBarangay, txtTown})
        connect(b, &QLineEdit::textChanged, this, [this](const QString &text) { cmdSave->setEnabled(!text.isEmpty()); });
    // Enter in the zip code box does more than move on: it searches the address list by the code
    // first.
    ui::typing(txtZipCode).onEnter([this] { txtZipCode_Enter(); });
    connect(mskBdate, &ui::DatePicker::returnPressed, this, &frmAddWalkIn::mskBdate_Enter);
    // The town button may be pressed with the birth date still empty.
    connect(&ui::validation(mskBdate).skip(cmdTown), &ui::Validation::Validate, this, &frmAddWalkIn::mskBdate_Validate);
    // The filter has to sit on the options themselves, because a radio button handles keys such as
    // Space before the window sees them.
    for (QRadioButton *o : optSex)
        o->installEventFilter(this);
    for (QRadioButton *o : optCivil)
        o->installEventFilter(this);
    // Leaving the town box for another control offers the address list.
    connect(&ui::validation(txtTown), &ui::Validation::Validate, this, [this](bool &) { txtTown_LostFocus(); });
    connect(cmdTown, &QPushButton::clicked, this, &frmAddWalkIn::cmdTown_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmAddWalkIn::cmdSave_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmAddWalkIn::cmdIgnore_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAddWalkIn::cmdExit_Click);

    // This order is also the path of the Enter key, since focusNextChild follows it. The date
    // picker takes two places, its check box and its editor, and the town comes before the zip
    // code although it stands to the right of it.
    QWidget *order[] = {txtLastName, txtFirstName, txtMiddleName, optSex[0], optSex[1], mskBdate->checkBox(),
                        mskBdate->editor(), txtAge, optCivil[0], optCivil[1], optCivil[2], optCivil[3], optCivil[4],
                        optCivil[5], txtHouse, txtBarangay, txtTown, txtZipCode, cmdTown, cmdSave, cmdIgnore, cmdExit};
    // Starts at 1 because each step ties a control to the one before it.
    for (size_t i = 1; i < sizeof(order) / sizeof(*order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Puts the form in its starting state: blank boxes, no birth date, Male and Single chosen, nothing
// to save.
void frmAddWalkIn::Form_Load()
{
    core::MakeShadowHeader(lblHeader);
    m_newEntry = false;
    // Until a save succeeds this stays false, and closing the window asks for confirmation.
    m_saved = false;
    for (QLineEdit *b : {txtLastName, txtFirstName, txtMiddleName, txtAge, txtHouse, txtBarangay, txtZipCode, txtTown})
        b->clear();
    mskBdate->setValue(QDate());
    optSex[0]->setChecked(true);
    optCivil[1]->setChecked(true);
    // Set outright, because clearing a box that is already empty sends no textChanged to turn the
    // button off.
    cmdSave->setEnabled(false);
}

void frmAddWalkIn::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    txtLastName->setFocus();
}

bool frmAddWalkIn::event(QEvent *event)
{
    // The focus is moved only while the box is on screen; the event still goes on to the base
    // class.
    if (event->type() == ui::screenReturnEvent() && txtLastName->isVisible())
        txtLastName->setFocus();
    return ui::Screen::event(event);
}

// Asks before the window closes unless the entry was saved. It does not look at the boxes, so the
// question comes even when nothing was typed.
void frmAddWalkIn::Form_QueryUnload(bool &Cancel, ui::UnloadMode)
{
    if (m_saved)
        return;
    if (!ui::askExit(kExitQuestion))
        Cancel = true;
}

void frmAddWalkIn::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere goes on to the next control, one control per Enter.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        focusNextChild();
        event->accept();
        return;
    }
    ui::Screen::keyPressEvent(event);
}

bool frmAddWalkIn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QRadioButton *>(watched)) {
        // A character typed on an option goes on to the next control.
        auto *key = static_cast<QKeyEvent *>(event);
        // Space is printable too, so it moves on instead of choosing the option. Arrow keys carry
        // no text and Tab is not printable, so those keep their usual work. Returning true stops
        // the character from reaching the option.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            focusNextChild();
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

// Opens the address list for the criteria and copies the chosen address into the town and zip code
// boxes. False means that there is no lookup service or that the search gave no address; both
// boxes then keep their text.
bool frmAddWalkIn::chooseTown(const QString &criteria)
{
    const auto &codes = core::session().CodeLookup;
    if (!codes || !codes->SearchListing(criteria, hospital::ICodeSearch::Addresses))
        return false;
    const hospital::AddressEntry a = codes->AddressRecord();
    // The comma keeps this text from ever being empty, so a change of town made here turns the
    // save button on through textChanged.
    txtTown->setText(a.Town + QStringLiteral(", ") + a.Province);
    // Shows the beginning of a long address, where the town stands, instead of its end.
    txtTown->setCursorPosition(0);
    txtZipCode->setText(a.ResultCode);
    return true;
}

void frmAddWalkIn::cmdTown_Click()
{
    chooseTown(QString());
    // Focus is put back on the button first, so that the step forward starts from a known place.
    // It leads to the save button, or past it while that is disabled.
    cmdTown->setFocus();
    focusNextChild();
}

// Searches with no criteria, whatever the box holds, and ignores the answer: leaving the list
// without a choice does not hold the clerk in the box.
void frmAddWalkIn::txtTown_LostFocus() { chooseTown(QString()); }

void frmAddWalkIn::txtZipCode_Enter()
{
    const bool chosen = chooseTown(txtZipCode->text());
    const auto &codes = core::session().CodeLookup;
    // Only a cancelled list keeps the cursor here. A choice moves on, and so does a search without
    // result that was not cancelled, or a missing lookup service.
    if (!chosen && codes && codes->Cancelled())
        return;
    focusNextChild();
}

// Fills the age box from the birth date. With no valid date, or when the computation fails, the
// box keeps what it holds, so an age typed by hand stays.
void frmAddWalkIn::computeAge()
{
    const QDate born = mskBdate->Value();
    if (!born.isValid())
        return;
    try {
        // A date that ComputeAge rejects is passed over without a message; a database error is
        // shown.
        txtAge->setText(core::ComputeAge(dates::mdy(born)));
    } catch (const std::invalid_argument &) {
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to compute the age: "), QStringLiteral("Warning"));
    }
}

// An empty date passes through computeAge without effect; refusing it is left to
// mskBdate_Validate.
void frmAddWalkIn::mskBdate_Enter()
{
    computeAge();
    focusNextChild();
}

void frmAddWalkIn::mskBdate_Validate(bool &Cancel)
{
    if (mskBdate->isEmpty()) {
        ui::inform(QStringLiteral("Enter Birth Date."), QStringLiteral("Warning"), ui::Icon::None);
        // Cancel refuses the move, so the clerk stays at the date until one is entered; the town
        // button is exempt through the skip set in the constructor.
        Cancel = true;
        return;
    }
    computeAge();
}

// Starts the entry over without asking and keeps the window open. m_saved is not touched, so
// leaving afterwards still brings the exit question.
void frmAddWalkIn::cmdIgnore_Click()
{
    for (QLineEdit *b : {txtLastName, txtFirstName, txtMiddleName, txtAge, txtHouse, txtBarangay, txtTown})
        b->clear();
    mskBdate->setValue(QDate());
    optCivil[1]->setChecked(true);
    optSex[0]->setChecked(true);
    cmdSave->setEnabled(false);
}

void frmAddWalkIn::cmdExit_Click()
{
    m_newEntry = false;
    // m_saved is still false here, so Form_QueryUnload puts its question; if the clerk declines,
    // the window stays with its entries.
    close();
}

void frmAddWalkIn::cmdSave_Click()
{
    NewWalkIn w;
    w.lastName = txtLastName->text();
    w.firstName = txtFirstName->text();
    w.middleName = txtMiddleName->text();
    w.house = txtHouse->text();
    w.barangay = txtBarangay->text();
    w.zipCode = txtZipCode->text();
    w.sex = optSex[0]->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
    // An empty picker has no date to format, so an empty text is passed instead.
    w.birthDate = mskBdate->isEmpty() ? QString() : dates::workstation(mskBdate->Value());
    // The position of the checked option becomes the code: Married, at index 2, is saved as "2".
    for (int i = 0; i < int(optCivil.size()); ++i)
        if (optCivil[i]->isChecked())
            w.civilStatus = QString::number(i);
    w.age = txtAge->text();
    QString number;
    {
        // The inner block ends the wait cursor before the number is passed on and the window
        // closes; number is declared outside it so that it outlives the block.
        ui::Hourglass wait;
        try {
            number = SaveWalkInEntry(core::labConnection(), w);
        } catch (const db::DbError &e) {
            // Rolled back whole, the counter too: the entries stay.
            ui::messages().show({QStringLiteral("Data Not Successfully Saved!\n") + e.providerText(),
                                 QStringLiteral("Warning"), ui::Icon::None, ui::Buttons::Ok, ui::Answer::Ok});
            return;
        }
    }
    // The opener may be absent; the walk-in is saved all the same and only the label is left
    // alone.
    if (LookupOpener *requestEntry = lookupOpener(kRequestEntry))
        requestEntry->setLookupLabel(kHospitalNumberLabel, number);
    m_newEntry = true;
    // Must come before close, whose unload check reads it; otherwise the clerk would be asked
    // about leaving without saving just after a successful save.
    m_saved = true;
    close();
}

} // namespace patients
