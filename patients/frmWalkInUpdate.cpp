/*
 * Lets a user find a walk-in patient, correct the record and write it back through stored
 * procedures on core::labConnection(). The constructor builds two tabs and wires their signals,
 * and Form_Load brings them to an empty starting state. From there search() fills the grid,
 * cmdEdit_Click hands the hospital number of the current row to LoadWalkInRecord, and
 * cmdSave_Click sends the edit tab's contents, clears the tab and searches again. The codes kept
 * in m_loadedSex and m_loadedCivil link load and save, so that a code the lists cannot show
 * survives an edit.
 */
#include "patients/frmWalkInUpdate.h"

#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"
#include "platform/ui/validation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace patients {

namespace {

const QString kTitle = QStringLiteral("Update Walk-In File");
// Both order and spelling matter: LoadWalkInRecord selects item 0 for the code M and item 1 for F,
// and cmdSave_Click sends the first letter of the chosen text as the code.
const QStringList kSexes = {QStringLiteral("MALE"), QStringLiteral("FEMALE")};
// The position of an item is its stored code, so MARRIED is 2. Loading selects by that number and
// saving sends the index back, so reordering the list or inserting an item would change what
// existing records mean.
const QStringList kCivilStatuses = {QStringLiteral("CHILD"),   QStringLiteral("SINGLE"),    QStringLiteral("MARRIED"),
                                    QStringLiteral("WIDOW/ER"), QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED")};

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit *box(const QString &name, QWidget *parent)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    return b;
}

// The number an age text begins with ("25 YRS" 25); 0 when it begins with
// none.
int leadingNumber(const QString &text)
{
    // Leading blanks are skipped, and the limit of nine digits keeps the number within an int:
    // 999999999 still fits, while ten digits might not.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,9})"));
    const QRegularExpressionMatch m = digits.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

frmWalkInUpdate::frmWalkInUpdate(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(ui::twipsSize(9030, 6870));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("picTitle"));
    // The selector names the band itself, so the blue background is not handed down to the icon
    // and the label inside it.
    band->setStyleSheet(QStringLiteral("#picTitle { background: #000080; }"));
    auto *bandRow = new QHBoxLayout(band);
    auto *icon = new QLabel(band);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(28, 28));
    lblTitle = new QLabel(QStringLiteral("Walk In Update     "), band);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTitle->setStyleSheet(QStringLiteral("color: #c0ffff; font: bold italic 14pt;"));
    bandRow->addWidget(icon);
    bandRow->addWidget(lblTitle, 1);
    layout->addWidget(band);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    layout->addLayout(body, 1);
    ssWalkIn = new QTabWidget(this);
    ssWalkIn->setObjectName(QStringLiteral("ssWalkIn"));
    body->addWidget(ssWalkIn, 1);

    // Tab 0: the search.
    auto *searchTab = new QWidget(ssWalkIn);
    auto *searchLayout = new QVBoxLayout(searchTab);
    auto *fraSearch = new QGroupBox(searchTab);
    auto *searchRow = new QHBoxLayout(fraSearch);
    searchRow->addWidget(new QLabel(QStringLiteral("Search by"), fraSearch));
    cmbSearchBy = new QComboBox(fraSearch);
    cmbSearchBy->setObjectName(QStringLiteral("cmbSearchBy"));
    cmbSearchBy->addItems({QStringLiteral("Last Name"), QStringLiteral("Hospital #")});
    // The user cannot change this choice. Form_Load selects entry 0, and search() sends that index
    // as the first argument of the list procedure.
    cmbSearchBy->setEnabled(false);
    cmbSearchBy->setFixedWidth(ui::twipsToPixels(1800));
    txtSearch = box(QStringLiteral("txtSearch"), fraSearch);
    searchRow->addWidget(cmbSearchBy);
    searchRow->addWidget(txtSearch, 1);
    searchLayout->addWidget(fraSearch);
    auto *fraList = new QGroupBox(QStringLiteral("Search List"), searchTab);
    auto *listLayout = new QVBoxLayout(fraList);
    grdTable = new ui::FlexGrid(fraList);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    listLayout->addWidget(grdTable);
    searchLayout->addWidget(fraList, 1);
    auto *editRow = new QHBoxLayout;
    cmdEdit = new QPushButton(QStringLiteral("&Edit"), searchTab);
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    editRow->addStretch(1);
    editRow->addWidget(cmdEdit);
    searchLayout->addLayout(editRow);
    ssWalkIn->addTab(searchTab, QStringLiteral("&Search Entry     "));

    // Tab 1: the record.
    auto *editTab = new QWidget(ssWalkIn);
    auto *editLayout = new QVBoxLayout(editTab);
    editLayout->setContentsMargins(8, 4, 8, 4);
    editLayout->setSpacing(2);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(QStringLiteral("Hospital #"), editTab));
    txtHospNum = box(QStringLiteral("txtHospNum"), editTab);
    // The number is the key that cmdSave_Click updates by. Being read-only, it changes only when a
    // record is loaded or the fields are cleared, so edits cannot be sent to a different patient
    // by typing.
    txtHospNum->setReadOnly(true);
    txtHospNum->setFixedWidth(ui::twipsToPixels(1800));
    numberRow->addWidget(txtHospNum);
    numberRow->addStretch(1);
    editLayout->addLayout(numberRow);

    auto *fraName = new QGroupBox(QStringLiteral("Name"), editTab);
    auto *names = new QGridLayout(fraName);
    names->setContentsMargins(8, 2, 8, 4);
    names->setVerticalSpacing(2);
    txtLastName = box(QStringLiteral("txtLastName"), fraName);
    txtFirstName = box(QStringLiteral("txtFirstName"), fraName);
    txtMiddleName = box(QStringLiteral("txtMiddleName"), fraName);
    names->addWidget(new QLabel(QStringLiteral("Last Name"), fraName), 0, 0);
    names->addWidget(new QLabel(QStringLiteral("First Name"), fraName), 0, 1);
    names->addWidget(new QLabel(QStringLiteral("Middle Name"), fraName), 0, 2);
    names->addWidget(txtLastName, 1, 0);
    names->addWidget(txtFirstName, 1, 1);
    names->addWidget(txtMiddleName, 1, 2);
    editLayout->addWidget(fraName);

    auto *fraPersonal = new QGroupBox(QStringLiteral("Personal Information"), editTab);
    auto *personal = new QGridLayout(fraPersonal);
    personal->setContentsMargins(8, 2, 8, 4);
    personal->setVerticalSpacing(4);
    dtpBirthDate = new ui::DatePicker(fraPersonal);
    dtpBirthDate->setObjectName(QStringLiteral("dtpBirthDate"));
    txtAge = box(QStringLiteral("txtAge"), fraPersonal);
    cmbSex = new QComboBox(fraPersonal);
    cmbSex->setObjectName(QStringLiteral("cmbSex"));
    cmbSex->addItems(kSexes);
    cmbCivil = new QComboBox(fraPersonal);
    cmbCivil->setObjectName(QStringLiteral("cmbCivil"));
    cmbCivil->addItems(kCivilStatuses);
    personal->addWidget(caption(QStringLiteral("Birth Date:"), fraPersonal), 0, 0);
    personal->addWidget(dtpBirthDate, 0, 1);
    personal->addWidget(caption(QStringLiteral("Age"), fraPersonal), 0, 2);
    personal->addWidget(txtAge, 0, 3);
    personal->addWidget(caption(QStringLiteral("Sex:"), fraPersonal), 1, 0);
    personal->addWidget(cmbSex, 1, 1);
    personal->addWidget(caption(QStringLiteral("Civil Status"), fraPersonal), 1, 2);
    personal->addWidget(cmbCivil, 1, 3);
    editLayout->addWidget(fraPersonal);

    auto *fraAddress = new QGroupBox(QStringLiteral("Address"), editTab);
    auto *address = new QGridLayout(fraAddress);
    address->setContentsMargins(8, 2, 8, 4);
    address->setVerticalSpacing(4);
    txtAddress1 = box(QStringLiteral("txtAddress1"), fraAddress);
    txtAddress2 = box(QStringLiteral("txtAddress2"), fraAddress);
    txtZipCode = box(QStringLiteral("txtZipCode"), fraAddress);
    txtZipCode->setFixedWidth(ui::twipsToPixels(1200));
    cmdZipCode = new QPushButton(fraAddress);
    cmdZipCode->setObjectName(QStringLiteral("cmdZipCode"));
    cmdZipCode->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdZipCode->setAutoDefault(false);
    txtAddress3 = box(QStringLiteral("txtAddress3"), fraAddress);
    // The town and province are filled from the record or by zipLookup. They are for display: a
    // save sends the zip code and not this text.
    txtAddress3->setReadOnly(true);
    address->addWidget(caption(QStringLiteral("House # / Street"), fraAddress), 0, 0);
    address->addWidget(txtAddress1, 0, 1, 1, 3);
    address->addWidget(caption(QStringLiteral("Barangay"), fraAddress), 1, 0);
    address->addWidget(txtAddress2, 1, 1, 1, 3);
    address->addWidget(caption(QStringLiteral("Town /  Province"), fraAddress), 2, 0);
    address->addWidget(txtZipCode, 2, 1);
    address->addWidget(cmdZipCode, 2, 2);
    address->addWidget(txtAddress3, 2, 3);
    address->setColumnStretch(3, 1);
    editLayout->addWidget(fraAddress);

    auto *saveRow = new QHBoxLayout;
    cmdSave = new QPushButton(QStringLiteral("&Save"), editTab);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    saveRow->addStretch(1);
    saveRow->addWidget(cmdSave);
    editLayout->addStretch(1);
    editLayout->addLayout(saveRow);
    ssWalkIn->addTab(editTab, QStringLiteral("&Edit Entry     "));

    auto *closeRow = new QHBoxLayout;
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    closeRow->addStretch(1);
    closeRow->addWidget(cmdClose);
    body->addLayout(closeRow);

    // Down moves from the search text into the grid and Enter runs the search. Together with the
    // grid's own Enter handler this lets a patient be found and opened from the keyboard alone.
    ui::typing(txtSearch)
        .upperCase()
        .onKeyDown([this](int &KeyCode, int) {
            if (KeyCode == ui::keys::Down) {
                KeyCode = 0;
                grdTable->setFocus();
            }
        })
        .onEnter([this] { txtSearch_Enter(); });
    connect(cmdEdit, &QPushButton::clicked, this, &frmWalkInUpdate::cmdEdit_Click);
    // The handler calls cmdEdit_Click directly, which a disabled button would not prevent, so it
    // has to test the button itself. search() disables the button when the list comes back empty.
    // The Enter handler below makes the same test.
    connect(grdTable, &ui::FlexGrid::DblClick, this, [this] {
        if (cmdEdit->isEnabled())
            cmdEdit_Click();
    });
    connect(grdTable, &ui::FlexGrid::KeyPress, this, [this](int &KeyAscii) {
        if (KeyAscii != ui::keys::Enter)
            return;
        KeyAscii = 0;
        if (cmdEdit->isEnabled())
            cmdEdit_Click();
    });

    // Enter walks the record's boxes in this order; in the zip code it looks
    // the code up.
    QWidget *order[] = {txtLastName, txtFirstName, txtMiddleName, dtpBirthDate, cmbSex, cmbCivil, txtAddress1, txtAddress2};
    for (QLineEdit *name : {txtLastName, txtFirstName, txtMiddleName, txtAddress1, txtAddress2})
        ui::typing(name).upperCase();
    // The bound stops one short of the end because each step links a box to its successor: with
    // eight entries, the last pass (i = 6) links txtAddress1 to txtAddress2. The age box is not in
    // the walk, so Enter in the birth date goes on to the sex.
    for (size_t i = 0; i + 1 < sizeof(order) / sizeof(*order); ++i) {
        // Captured by value in the handlers below, since this variable is gone by the time Enter
        // is pressed.
        QWidget *next = order[i + 1];
        if (order[i] == dtpBirthDate)
            connect(dtpBirthDate, &ui::DatePicker::returnPressed, this, [next] { next->setFocus(); });
        else
            ui::typing(order[i]).onEnter([next] { next->setFocus(); });
    }
    // The last box of the array has no successor there, so its step to the zip code is wired
    // separately.
    ui::typing(txtAddress2).onEnter([this] { txtZipCode->setFocus(); });
    ui::typing(txtZipCode).upperCase().onEnter([this] { zipLookup(txtZipCode->text()); });
    // The bool that Validate passes is ignored and left as it came, so checking the birth date may
    // update the age but does not ask for the focus to be held back.
    connect(&ui::validation(dtpBirthDate), &ui::Validation::Validate, this, [this](bool &) { dtpBirthDate_LostFocus(); });
    connect(cmdZipCode, &QPushButton::clicked, this, &frmWalkInUpdate::cmdZipCode_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmWalkInUpdate::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    setCancelButton(cmdClose);
    setExitQuestion();

    // The available geometry leaves out areas such as a taskbar. Subtracting the window's own
    // centre turns the screen's centre into a top-left position. Without a primary screen the
    // window stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Resets both tabs to their starting state. The grid gets one heading row and one blank row, and
// its zero-width column 0 is hidden, which puts the hospital number in column 1, where
// cmdEdit_Click reads it.
void frmWalkInUpdate::Form_Load()
{
    cmbSearchBy->setCurrentIndex(0);
    txtSearch->clear();
    grdTable->Clear();
    grdTable->setRows(2);
    grdTable->setCols(5);
    grdTable->setFixedRows(1);
    grdTable->setFixedCols(1);
    grdTable->setColWidth(0, 0);
    cmdEdit->setEnabled(true);
    ClearWalkInFields();
    for (QComboBox *list : {cmbSex, cmbCivil}) {
        // An earlier record may have left "UNKNOWN" as the placeholder, and a combo box shows its
        // placeholder at index -1. It is emptied here so that the lists look blank while no record
        // is loaded.
        list->setPlaceholderText(QString());
        list->setCurrentIndex(-1);
    }
    m_loadedSex.clear();
    m_loadedCivil.clear();
    ssWalkIn->setCurrentIndex(0);
}

void frmWalkInUpdate::showEvent(QShowEvent *event)
{
    ui::Screen::showEvent(event);
    txtSearch->setFocus();
}

bool frmWalkInUpdate::event(QEvent *event)
{
    // The search box is not visible while the edit tab is in front, so coming back from another
    // screen then leaves the focus in the record alone. The event goes on to the base class in
    // either case.
    if (event->type() == ui::screenReturnEvent() && txtSearch->isVisible())
        txtSearch->setFocus();
    return ui::Screen::event(event);
}

void frmWalkInUpdate::txtSearch_Enter() { search(); }

// Lists the patients matching the search text. It runs on Enter and again after a successful save,
// so the grid then shows the corrected names. If the call fails, the message is shown and the grid
// and the Edit button stay as they were.
void frmWalkInUpdate::search()
{
    db::Recordset rs;
    try {
        // Lives inside the try block so that it is destroyed before the catch block puts up its
        // message. The other database calls here follow the same pattern.
        ui::Hourglass wait;
        // With nothing selected the combo's index is -1, which qMax turns into 0, the last-name
        // search.
        rs = core::labConnection().call(QStringLiteral("Patient_Data..spGlobal_ListWalkIn"),
                                        {QString::number(qMax(0, cmbSearchBy->currentIndex())), txtSearch->text()});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to list the walk-in patients: "), kTitle);
        return;
    }
    // Has to be asked before rs is closed below. The button's state also decides whether a double
    // click or Enter in the grid opens a record.
    cmdEdit->setEnabled(!rs.isEmpty());
    // Redrawing stays off while the rows, widths and headings change, and must be switched on
    // again afterwards or the new list would not be painted.
    grdTable->setRedraw(false);
    grdTable->setDataSource(rs);
    rs.close();
    static const int widths[] = {0, 1500, 2250, 2250, 2250};
    static const char *const headings[] = {"", "Hospital #", "Last Name", "First Name", "Middle Name"};
    // The loop ends at the five entries of the arrays or at the grid's last column, whichever
    // comes first: a result of three columns is formatted up to c = 2. Column 0 gets width 0 and
    // no heading.
    for (int c = 0; c < 5 && c < grdTable->Cols(); ++c) {
        grdTable->setColWidth(c, widths[c]);
        if (c > 0)
            grdTable->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    }
    grdTable->setRedraw(true);
    txtSearch->setFocus();
}

void frmWalkInUpdate::cmdEdit_Click()
{
    // Row 0 holds the headings. A current row of 0 is therefore raised to 1, the first patient,
    // and a grid with no more than the heading row gives 0 and so an empty number.
    const int row = grdTable->Rows() > 1 ? qMax(1, grdTable->Row()) : 0;
    const QString hospNum = row > 0 ? grdTable->TextMatrix(row, 1) : QString();
    LoadWalkInRecord(hospNum);
    ssWalkIn->setCurrentIndex(1);
    txtLastName->setFocus();
}

void frmWalkInUpdate::showCode(QComboBox *list, int index)
{
    // Index -1 is also the signal to cmdSave_Click to send the loaded code instead of the list's
    // choice. With six civil statuses, a stored 7 is out of range: the list shows UNKNOWN and a
    // save sends 7 back.
    if (index < 0 || index >= list->count()) {
        list->setPlaceholderText(QStringLiteral("UNKNOWN"));
        list->setCurrentIndex(-1);
    } else {
        list->setCurrentIndex(index);
    }
}

bool frmWalkInUpdate::LoadWalkInRecord(const QString &hospNum)
{
    db::Recordset rs;
    try {
        ui::Hourglass wait;
        rs = core::labConnection().call(QStringLiteral("Patient_Data..spGlobal_LoadWalkIn"), {hospNum});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the walk-in patient's record: "), kTitle);
        return false;
    }
    // Leaves before any box is touched, so a number without a record does not half overwrite the
    // tab.
    if (rs.isEmpty())
        return false;
    txtHospNum->setText(rs.text(QStringLiteral("HospNum")));
    txtLastName->setText(rs.text(QStringLiteral("LastName")));
    txtFirstName->setText(rs.text(QStringLiteral("FirstName")));
    txtMiddleName->setText(rs.text(QStringLiteral("MiddleName")));
    // The date set last is the one that counts: today's is replaced at once by the record's.
    dtpBirthDate->setValue(QDate::currentDate());
    dtpBirthDate->setValue(db::toDate(rs.value(QStringLiteral("BirthDate"))));
    txtAge->setText(rs.text(QStringLiteral("Age")));
    // A code that none of the items stands for shows as unknown, and the
    // save keeps it unless the user picks an item.
    m_loadedSex = rs.text(QStringLiteral("Sex"));
    // The comparison is exact, so a stored "m" or "M " is treated as unknown and kept as it is.
    showCode(cmbSex, m_loadedSex == QLatin1String("M") ? 0 : m_loadedSex == QLatin1String("F") ? 1 : -1);
    m_loadedCivil = rs.text(QStringLiteral("CivilStatusID"));
    bool numeric = false;
    // Only the lookup ignores blanks; m_loadedCivil keeps the text as read. " 2 " selects item 2,
    // MARRIED, while "X" is not numeric and becomes -1.
    const int civil = m_loadedCivil.trimmed().toInt(&numeric);
    showCode(cmbCivil, numeric ? civil : -1);
    txtAddress1->setText(rs.text(QStringLiteral("address1")));
    txtAddress2->setText(rs.text(QStringLiteral("Address2")));
    txtAddress3->setText(rs.text(QStringLiteral("Address3")));
    txtZipCode->setText(rs.text(QStringLiteral("ZipCode")));
    rs.close();
    // Save is enabled here alone, once the whole record is in the boxes. ClearWalkInFields
    // switches it off again.
    cmdSave->setEnabled(true);
    return true;
}

void frmWalkInUpdate::ClearWalkInFields()
{
    for (QLineEdit *b : {txtAddress1, txtAddress2, txtAddress3, txtAge, txtFirstName, txtHospNum, txtLastName,
                         txtMiddleName, txtZipCode})
        b->clear();
    dtpBirthDate->setValue(QDate::currentDate());
    dtpBirthDate->setValue(QDate());
    // No record is loaded: nothing to save.
    cmdSave->setEnabled(false);
}

// Brings the age into line with the birth date. An age text whose leading number already agrees is
// left untouched, unit included: with 25 completed years "25 YRS" stays, with 26 it becomes "26".
// Without a valid date, or with a negative number of years, nothing changes.
void frmWalkInUpdate::dtpBirthDate_LostFocus()
{
    const QDate born = dtpBirthDate->Value();
    if (!born.isValid())
        return;
    const int years = dates::completedYears(born, QDate::currentDate());
    if (years < 0 || years == leadingNumber(txtAge->text()))
        return;
    ui::inform(QStringLiteral("The patient's age will be updated to %1.").arg(years), QString(), ui::Icon::None);
    txtAge->setText(QString::number(years));
}

// Takes the address picked in the session's code lookup into the zip code and town boxes. Enter in
// the zip code passes the typed text as the criteria and the button passes none. Without a lookup
// service, or when the listing returns false, the boxes keep their contents.
void frmWalkInUpdate::zipLookup(const QString &criteria)
{
    const auto &codes = core::session().CodeLookup;
    if (!codes)
        return;
    // Set before SearchListing is called, and AddressRecord is read only after that call has
    // succeeded.
    codes->setSearchMode(true);
    if (!codes->SearchListing(criteria, hospital::ICodeSearch::Addresses))
        return;
    const hospital::AddressEntry a = codes->AddressRecord();
    txtZipCode->setText(a.ResultCode);
    txtAddress3->setText(a.Town + QStringLiteral(", ") + a.Province);
    cmdSave->setFocus();
}

void frmWalkInUpdate::cmdZipCode_Click() { zipLookup(QString()); }

void frmWalkInUpdate::cmdSave_Click()
{
    const QString hospNum = txtHospNum->text();
    // A cleared tab has no number, so there is no record to update and the procedure is not
    // called.
    if (hospNum.trimmed().isEmpty())
        return;
    // "FEMALE" is sent as "F". With no item selected, the code goes back as it was loaded.
    const QString sex = cmbSex->currentIndex() < 0 ? m_loadedSex : cmbSex->currentText().left(1);
    // The index is the code, so DIVORCED is sent as "5".
    const QString civil = cmbCivil->currentIndex() < 0 ? m_loadedCivil : QString::number(cmbCivil->currentIndex());
    const QDate born = dtpBirthDate->Value();
    int changed = 0;
    try {
        ui::Hourglass wait;
        // The values are passed without names, so their order has to match the procedure's
        // parameters. A missing birth date goes as empty text.
        db::Recordset rs = core::labConnection().call(
            QStringLiteral("Patient_Data..spGlobal_UpdateWalkIn"),
            {hospNum, txtLastName->text(), txtFirstName->text(), txtMiddleName->text(),
             born.isValid() ? dates::mdy(born) : QString(), txtAge->text(), sex, civil, txtAddress1->text(),
             txtAddress2->text(), txtZipCode->text()});
        // The procedure reports how many rows it changed. An empty result counts as none and leads
        // to the warning below.
        changed = rs.isEmpty() ? 0 : int(rs.number(QStringLiteral("RowsChanged")));
        rs.close();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to update the walk-in patient's record: "), kTitle);
        return;
    }
    // Nothing is cleared on this path, so the user's entries remain on the tab.
    if (changed == 0) {
        ui::warn(QStringLiteral("Walk-in patient %1 is no longer on file, so nothing was updated.\n"
                                "Please search for the patient again.")
                     .arg(hospNum.trimmed()),
                 kTitle);
        return;
    }
    ui::inform(QStringLiteral("Patient's information has been updated."));
    ClearWalkInFields();
    // The search tab comes to the front before search() runs, because search() ends by putting the
    // focus in a box on that tab.
    ssWalkIn->setCurrentIndex(0);
    search();
}

} // namespace patients
