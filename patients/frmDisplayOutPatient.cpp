/*
 * Runs the lookup window in which an opener's user searches patients, or cash entries in mode 0,
 * and picks a row. SetupDisplayWindow and the property setters go through prepare(), which resets
 * the window once per opening. Data_Displayer then calls the stored procedure of the mode and
 * binds its rows to the grid. Choosing a row sets DialogAccepted in the session and closes the
 * window, and Form_Unload writes the row into the target screen through LookupOpener. The session
 * flag DisplayerSearchEnabled ties box and grid together: while it is false, changes in either set
 * off no further work.
 */
#include "patients/frmDisplayOutPatient.h"

#include "core/modLab.h"
#include "core/session.h"
#include "patients/lookupwindow.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/cellstore.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <stdexcept>

namespace patients {

namespace {

const QString kTitle = QStringLiteral("Displayer Window");
// These three are the names under which lookupOpener asks the screen registry for a write-back
// target. A name the registry does not hold gives a null target, and then nothing is written.
const QString kLedger = QStringLiteral("frmProcPosted");
const QString kReprint = QStringLiteral("frmRePrinting");
const QString kRequestEntry = QStringLiteral("frmOutpatientRequestEntry");

// The key of a list row is its column 1, its display text column 0; cash
// link entries also give the amount (5) and the priority (7).
constexpr int kTextColumn = 0;
constexpr int kKeyColumn = 1;
constexpr int kAmountColumn = 5;
constexpr int kPriorityColumn = 7;

db::Recordset run(const QString &procedure, const QVariantList &args)
{
    return core::labConnection().call(procedure, args);
}

QString stamp(const db::Recordset &rs, const QString &column)
{
    return dates::mdyTime(db::toDateTime(rs.value(column)));
}

// The age beside a picked patient; none without a birth date.
QString ageOf(const QString &birthDate)
{
    // An empty age, not an error, is the result for a blank date and for one that ComputeAge
    // rejects as an invalid argument. A db::DbError is not caught here; it travels up to
    // writeBack, which reports it.
    if (birthDate.trimmed().isEmpty())
        return {};
    try {
        return core::ComputeAge(birthDate);
    } catch (const std::invalid_argument &) {
        return {};
    }
}

// "3500,1000,,": the field at position n sets column (or row) n, an empty
// field leaves it; text that is no number counts as 0.
void applySizes(const QString &list, const std::function<void(int, int)> &set)
{
    // split keeps empty parts, so "3500,1000,," gives four fields: column 0 gets 3500, column 1
    // gets 1000, and 2 and 3 are skipped. An empty list is one empty field and sets nothing, while
    // "3500,x" sets column 1 to 0.
    const QStringList fields = list.split(QLatin1Char(','));
    for (int n = 0; n < fields.size(); ++n) {
        const QString field = fields.at(n).trimmed();
        if (field.isEmpty())
            continue;
        bool ok = false;
        const double twips = field.toDouble(&ok);
        set(n, ok ? qRound(twips) : 0);
    }
}

} // namespace

LookupOpener *lookupOpener(const QString &screenName)
{
    // Uses existing(), so a lookup does not make a screen just to write into it. A hidden screen
    // counts as no target.
    QWidget *screen = ui::ScreenRegistry::instance().existing(screenName);
    if (!screen || !screen->isVisible())
        return nullptr;
    // The cast goes from the widget to an interface beside it, so it has to be a dynamic_cast; it
    // gives null when the screen does not implement LookupOpener.
    return dynamic_cast<LookupOpener *>(screen);
}

frmDisplayOutPatient::frmDisplayOutPatient(QWidget *parent) : ui::Screen(parent, ui::WindowKind::ToolWindow)
{
    setWindowTitle(kTitle);
    setFixedSize(ui::twipsSize(8340, 6750));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);

    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("band"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#band { background: #000080; }"));
    band->setFixedHeight(ui::twipsToPixels(735));
    // The title area starts 1800 twips from the left, past the icon and Label1, and ends 120 twips
    // short of the right edge (1920 - 1800).
    const QRect title(ui::twipsToPixels(1800), 0, width() - ui::twipsToPixels(1920), band->height());
    imgTitle = new QLabel(band);
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    imgTitle->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    imgTitle->setGeometry(8, (band->height() - 32) / 2, 32, 32);
    Label1 = new QLabel(QStringLiteral("Brenmoor"), band);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: yellow; font: bold italic 10pt;"));
    Label1->setGeometry(46, 0, ui::twipsToPixels(1500), band->height());
    lblTitle = new QLabel(QStringLiteral("Products "), band);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTitle->setStyleSheet(QStringLiteral("color: #202040; font: bold 15pt;"));
    // The dark label is the shadow of the white one: same text, moved 2 pixels right and down. It
    // is created first so that lblSTitle, a later sibling, is stacked on top of it.
    lblTitle->setGeometry(title.translated(2, 2));
    lblSTitle = new QLabel(QStringLiteral("Products"), band);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblSTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSTitle->setAttribute(Qt::WA_TranslucentBackground);
    lblSTitle->setStyleSheet(QStringLiteral("color: white; font: bold 15pt; background: transparent;"));
    lblSTitle->setGeometry(title);
    layout->addWidget(band);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 0);
    layout->addLayout(body, 1);
    auto *searchRow = new QHBoxLayout;
    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    // In spite of its name this button searches nothing: it is captioned Cancel, closes the
    // window, and is set as the cancel button below.
    cmdSearch = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    searchRow->addWidget(txtSearchStr, 1);
    searchRow->addWidget(cmdSearch);
    body->addLayout(searchRow);

    fraDispWinFrame = new QGroupBox(QStringLiteral("Patients Table"), this);
    fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
    auto *frame = new QVBoxLayout(fraDispWinFrame);
    grdDispWindow = new ui::FlexGrid(fraDispWinFrame);
    grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    frame->addWidget(grdDispWindow, 1);
    auto *countRow = new QHBoxLayout;
    lblTotalCap = new QLabel(QStringLiteral("Total Patients Listed:"), fraDispWinFrame);
    lblTotalCap->setObjectName(QStringLiteral("lblTotalCap"));
    lblTotal = new QLabel(QStringLiteral("0"), fraDispWinFrame);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    chkAutoSearch = new QCheckBox(QStringLiteral("AutoSearch"), fraDispWinFrame);
    chkAutoSearch->setObjectName(QStringLiteral("chkAutoSearch"));
    chkAutoSearch->setChecked(true);
    countRow->addWidget(lblTotalCap);
    countRow->addWidget(lblTotal);
    countRow->addStretch(1);
    countRow->addWidget(chkAutoSearch);
    frame->addLayout(countRow);
    body->addWidget(fraDispWinFrame, 1);

    auto *helpRow = new QHBoxLayout;
    imgHelpTip = new QLabel(this);
    imgHelpTip->setObjectName(QStringLiteral("imgHelpTip"));
    imgHelpTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    lblHelpTip = new QLabel(QStringLiteral("Help Tip"), this);
    lblHelpTip->setObjectName(QStringLiteral("lblHelpTip"));
    helpRow->addWidget(imgHelpTip);
    helpRow->addWidget(lblHelpTip, 1);
    body->addLayout(helpRow);

    // textChanged fires for text set by code as well as typed text. setSearchText relies on this
    // to start its search, and WriteToBox and prepare() have to suppress it.
    connect(txtSearchStr, &QLineEdit::textChanged, this, &frmDisplayOutPatient::txtSearchStr_Change);
    ui::typing(txtSearchStr)
        .upperCase()
        .onKeyDown([this](int &KeyCode, int Shift) { txtSearchStr_KeyDown(KeyCode, Shift); })
        .onEnter([this] { HitSelect(); });
    connect(grdDispWindow, &ui::FlexGrid::GotFocus, this, &frmDisplayOutPatient::grdDispWindow_GotFocus);
    connect(grdDispWindow, &ui::FlexGrid::RowColChange, this, &frmDisplayOutPatient::grdDispWindow_RowColChange);
    connect(grdDispWindow, &ui::FlexGrid::KeyPress, this, &frmDisplayOutPatient::grdDispWindow_KeyPress);
    connect(grdDispWindow, &ui::FlexGrid::DblClick, this, &frmDisplayOutPatient::grdDispWindow_DblClick);
    // clicked, unlike toggled, is not emitted by setChecked, so the reset in prepare() does not
    // move the focus to the search box.
    connect(chkAutoSearch, &QCheckBox::clicked, this, &frmDisplayOutPatient::chkAutoSearch_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmDisplayOutPatient::cmdSearch_Click);
    setCancelButton(cmdSearch);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmDisplayOutPatient::prepare()
{
    // The setters, SetupDisplayWindow and Form_Load all call this, in whatever order the opener
    // uses them. Only the first call of an opening may reset; a second one would wipe the text and
    // list the opener has just set up. Form_Unload clears the flag again.
    if (m_prepared)
        return;
    m_prepared = true;
    core::Session &s = core::session();
    // As the window's controls stand when it is made: nothing typed, no
    // list, AutoSearch ticked.
    {
        // Without the blocker, clearing old text could start a search in the mode left from the
        // previous opening.
        const QSignalBlocker quiet(txtSearchStr);
        txtSearchStr->clear();
    }
    chkAutoSearch->setChecked(true);
    grdDispWindow->Clear();
    lblTotal->setText(QStringLiteral("0"));
    s.DisplayerSearchEnabled = true;
    // Must start false: Form_Unload writes back whenever it is true, so a value left over from an
    // earlier choice would turn a cancel into a write.
    s.DialogAccepted = false;
}

void frmDisplayOutPatient::setPrintMode(bool bPrint)
{
    // prepare() leaves the print mode and the search mode alone, so an opener that depends on
    // either has to set it.
    prepare();
    m_printMode = bPrint;
}

void frmDisplayOutPatient::setMode(int SearchMode)
{
    prepare();
    m_mode = SearchMode;
}

QString frmDisplayOutPatient::searchText() const { return txtSearchStr->text(); }

void frmDisplayOutPatient::setSearchText(const QString &text)
{
    // Set the mode before the text, because the search starts inside setText with the mode of that
    // moment. Setting the text the box already holds emits no change and so runs no search.
    prepare();
    txtSearchStr->setText(text);
}

void frmDisplayOutPatient::Form_Load()
{
    // Covers an opening in which no property was set beforehand; otherwise it does nothing.
    prepare();
    // Caret at the end with nothing selected, so typing continues the text the opener put in
    // rather than replacing it.
    txtSearchStr->end(false);
}

void frmDisplayOutPatient::Form_Unload(bool &)
{
    core::Session &s = core::session();
    // The write-back happens here because the grid still holds the chosen row. When it fails the
    // flag is taken back, so after closing it is true only if something was written. Cancel is
    // left untouched, so closing is not refused here.
    if (s.DialogAccepted && !writeBack())
        s.DialogAccepted = false;
    // The write-back of a visit or cash patient leaves its recordset open in m_rs; it is released
    // here.
    m_rs.close();
    m_prepared = false;
}

// Row 0 is taken as the heading. Rows() of 1 therefore means an empty list, and 2 means one
// patient.
bool frmDisplayOutPatient::hasDataRow() const { return grdDispWindow->Rows() >= 2; }

void frmDisplayOutPatient::Data_Displayer()
{
    const QString text = txtSearchStr->text().trimmed();
    QString procedure;
    QVariantList args;
    // Modes 1 and 4 search the same list and differ only in where writeVisit sends the choice.
    // Mode 0 passes no argument, so its list does not depend on the search text. An unknown mode
    // leaves the grid as it is.
    switch (m_mode) {
    case 0: procedure = QStringLiteral("Laboratory..LAB_Get_CommunicationEntries"); break;
    case 1:
    case 4:
        procedure = QStringLiteral("laboratory..sp_Search_SubRegisteredOPD");
        args = {text};
        break;
    case 3:
        procedure = QStringLiteral("laboratory..sp_Search_CashPatient");
        args = {text};
        break;
    default: return;
    }
    ui::Hourglass wait;
    try {
        m_rs = run(procedure, args);
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to search: "), kTitle);
        // The grid keeps the rows of the last search that worked.
        return;
    }
    grdDispWindow->setDataSource(m_rs);
    // Widths are applied after the rows are bound. Modes 3 and 4 have none of their own here and
    // add nothing to what SetupDisplayWindow set.
    if (m_mode == 1)
        applySizes(QStringLiteral("3500,1200,1200,2000,2000"), [this](int c, int w) { grdDispWindow->setColWidth(c, w); });
    else if (m_mode == 0)
        applySizes(QStringLiteral("3500,1000,2000,1000,1200,1500"),
                   [this](int c, int w) { grdDispWindow->setColWidth(c, w); });
    // The grid is still read after this, by WriteToBox and writeBack, so its rows must not depend
    // on the recordset staying open.
    m_rs.close();
}

void frmDisplayOutPatient::WriteToBox()
{
    core::Session &s = core::session();
    // Turned off because both steps below would come back here: setCol can raise RowColChange,
    // which calls this method again, and setText raises a change that would search for the chosen
    // name and replace the list. An early return added below must turn it on again, or typing
    // stops searching.
    s.DisplayerSearchEnabled = false;
    grdDispWindow->setRedraw(false);
    const int col = grdDispWindow->Col();
    // Text() reads the current cell, so the current column has to move to column 0 for the read.
    grdDispWindow->setCol(kTextColumn);
    txtSearchStr->setText(grdDispWindow->Text());
    grdDispWindow->setCol(col);
    Highlight_SelectedRow();
    grdDispWindow->setRedraw(true);
    s.DisplayerSearchEnabled = true;
}

void frmDisplayOutPatient::HitSelect()
{
    // With AutoSearch off, Enter is the way to start the search, and a row is then chosen in the
    // grid. With it on, the list already follows the box, so Enter takes the current row.
    if (!chkAutoSearch->isChecked()) {
        Data_Displayer();
        return;
    }
    if (hasDataRow())
        pick();
}

void frmDisplayOutPatient::HighLight_DisplayRow(int intRow, bool IsHighlight)
{
    // The colour applies to the current cell, so the current cell is walked across the row. The
    // row is put back afterwards, the column is not.
    const int row = grdDispWindow->Row();
    grdDispWindow->setRow(intRow);
    for (int c = 0; c < grdDispWindow->Cols(); ++c) {
        grdDispWindow->setCol(c);
        grdDispWindow->setCellBackColor(IsHighlight ? QColor(0, 255, 255) : QColor(Qt::white));
    }
    grdDispWindow->setRow(row);
}

void frmDisplayOutPatient::Highlight_SelectedRow()
{
    // The selection starts at column 0 and is then stretched to the last column, for example from
    // 0 to 5 in a grid of six.
    grdDispWindow->setCol(0);
    grdDispWindow->setColSel(grdDispWindow->Cols() - 1);
}

void frmDisplayOutPatient::txtSearchStr_Change()
{
    if (core::session().DisplayerSearchEnabled && chkAutoSearch->isChecked())
        Data_Displayer();
}

// Runs before the key changes the text. With "A" in the box, Backspace therefore still lists the
// patients for "A"; the same goes for Delete when the whole text is selected. Data_Displayer is
// called directly, so this works with AutoSearch off too.
void frmDisplayOutPatient::txtSearchStr_KeyDown(int &KeyCode, int)
{
    const QString text = txtSearchStr->text();
    switch (KeyCode) {
    case ui::keys::Backspace:
    case ui::keys::Delete:
        // The list of the one letter left, before it goes.
        if (text.size() == 1 || (KeyCode == ui::keys::Delete && !text.isEmpty() && txtSearchStr->selectedText() == text))
            Data_Displayer();
        break;
    case ui::keys::Down:
        if (!hasDataRow())
            break;
        // Zero marks the key as handled, so the line edit does not act on it as well.
        KeyCode = 0;
        // With two or more patients (Rows() of 3 and up) Down goes to the second one, row 2; with
        // a single patient it goes to row 1. The row is set before the focus moves, because
        // GotFocus copies the current row into the box.
        grdDispWindow->setRow(grdDispWindow->Rows() >= 3 ? 2 : 1);
        grdDispWindow->setFocus();
        break;
    default: break;
    }
}

void frmDisplayOutPatient::grdDispWindow_GotFocus()
{
    if (!hasDataRow())
        return;
    HighLight_DisplayRow(1, false);
    WriteToBox();
}

void frmDisplayOutPatient::grdDispWindow_RowColChange()
{
    // The check stops the recursion that WriteToBox would cause by moving the column itself.
    if (core::session().DisplayerSearchEnabled)
        WriteToBox();
}

void frmDisplayOutPatient::grdDispWindow_KeyPress(int &KeyAscii)
{
    if (KeyAscii == ui::keys::Enter) {
        KeyAscii = 0;
        if (hasDataRow())
            pick();
    } else if (KeyAscii == ui::keys::Backspace) {
        KeyAscii = 0;
        // Back to the search box with everything selected, so the next letter typed starts a new
        // search text.
        txtSearchStr->setFocus();
        txtSearchStr->selectAll();
    }
}

void frmDisplayOutPatient::grdDispWindow_DblClick()
{
    if (hasDataRow())
        pick();
}

void frmDisplayOutPatient::chkAutoSearch_Click()
{
    // Ticking or clearing the box starts no search; it only returns the user to the end of the
    // search text.
    txtSearchStr->end(false);
    txtSearchStr->setFocus();
}

// DialogAccepted is still false from prepare(), so this closes without a write-back.
void frmDisplayOutPatient::cmdSearch_Click() { close(); }

void frmDisplayOutPatient::pick()
{
    // Has to come before accept(): closing runs Form_Unload, which decides by this flag whether to
    // write.
    core::session().DialogAccepted = true;
    accept();
}

bool frmDisplayOutPatient::writeBack()
{
    // Taken from the current row, which is the one highlighted by WriteToBox. Mode 0 does not use
    // it and reads the row itself.
    const QString key = grdDispWindow->TextMatrix(grdDispWindow->Row(), kKeyColumn);
    try {
        switch (m_mode) {
        case 1:
        case 4: return writeVisit(key);
        case 3: return writeCashPatient(key);
        case 0: return writeCashLink();
        default: return false;
        }
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the chosen patient: "), kTitle);
        return false;
    }
}

bool frmDisplayOutPatient::writeVisit(const QString &key)
{
    // The list row supplies only the key; the full record is read again by it. No record means
    // nothing is written and the choice is withdrawn.
    m_rs = run(QStringLiteral("laboratory..sp_Search_FullRegisteredOPD"), {key});
    if (m_rs.isEmpty())
        return false;
    const QString idNum = m_rs.text(QStringLiteral("IdNum"));
    const QString hospNum = m_rs.text(QStringLiteral("HospNum"));
    // Mode 4, or a session opened for the ledger, sends the visit to the ledger, or to the reprint
    // screen in print mode. Everything else goes to request entry, where the print mode plays no
    // part.
    if (m_mode == 4 || core::session().DisplayerForLedger) {
        LookupOpener *target = lookupOpener(m_printMode ? kReprint : kLedger);
        if (!target)
            return false;
        const QString discharged = stamp(m_rs, QStringLiteral("DcrDate"));
        const QString admitted = stamp(m_rs, QStringLiteral("AdmDate"));
        target->setLookupEntryText(0, idNum);
        target->setLookupLabel(0, hospNum);
        // The reprint screen gets only the two numbers; the dates go to the ledger alone.
        if (!m_printMode) {
            target->setLookupLabel(2, discharged);
            target->setLookupLabel(3, admitted);
        }
        return true;
    }
    LookupOpener *target = lookupOpener(kRequestEntry);
    if (!target)
        return false;
    // Worked out before the first write, so that a database error in it leaves the target
    // untouched instead of half filled.
    const QString age = ageOf(m_rs.text(QStringLiteral("BirthDate")));
    target->setLookupEntryText(0, idNum);
    target->setLookupLabel(0, m_rs.text(QStringLiteral("AccountNum")));
    target->setLookupLabel(1, m_rs.text(QStringLiteral("Sex")));
    target->setLookupLabel(2, age);
    target->setLookupLabel(3, m_rs.text(QStringLiteral("FullName")));
    target->setLookupLabel(4, hospNum);
    target->setLookupEntryEnabled(0, false);
    target->enableLookupDoctorEntry();
    return true;
}

bool frmDisplayOutPatient::writeCashPatient(const QString &key)
{
    m_rs = run(QStringLiteral("laboratory..sp_Search_FullCashPatient"), {key});
    if (m_rs.isEmpty())
        return false;
    LookupOpener *target = lookupOpener(kRequestEntry);
    if (!target)
        return false;
    const QString hospNum = m_rs.text(QStringLiteral("HospNum"));
    const QString age = ageOf(m_rs.text(QStringLiteral("BirthDate")));
    // Unlike a registered visit, a cash patient is entered by hospital number, which therefore
    // appears both in the entry and in label 4. The full name is joined here from its two parts.
    target->setLookupEntryText(0, hospNum);
    target->setLookupLabel(0, m_rs.text(QStringLiteral("AccountNum")));
    target->setLookupLabel(1, m_rs.text(QStringLiteral("Sex")));
    target->setLookupLabel(2, age);
    target->setLookupLabel(3, m_rs.text(QStringLiteral("LastName")) + QStringLiteral(", ")
                                  + m_rs.text(QStringLiteral("FirstName")));
    target->setLookupLabel(4, hospNum);
    target->setLookupEntryEnabled(0, false);
    target->enableLookupDoctorEntry();
    return true;
}

bool frmDisplayOutPatient::writeCashLink()
{
    LookupOpener *target = lookupOpener(kRequestEntry);
    if (!target)
        return false;
    const int row = grdDispWindow->Row();
    const QString code = grdDispWindow->TextMatrix(row, kKeyColumn);
    QString examName;
    double amount = 0;
    // The exam name comes from the code lookup. With no lookup in the session, or an unknown code,
    // the name stays empty and the amount 0, but the row is still written and counts as a success.
    if (const auto &codes = core::session().CodeLookup) {
        codes->setSearchMode(false);
        const bool found = codes->SearchListing(code, hospital::ICodeSearch::LaboratoryExams);
        codes->setSearchMode(true);
        if (found) {
            examName = codes->LABExamRecord().LabExam;
            ui::cellNumber(grdDispWindow->TextMatrix(row, kAmountColumn), &amount);
        }
    }
    target->setLookupEntryText(0, grdDispWindow->TextMatrix(row, kTextColumn));
    // The entry is selected, not disabled as in the two patient write-backs, so it can be typed
    // over at once.
    target->selectLookupEntryText(0);
    target->setLookupExamCell(1, 1, code);
    target->setLookupExamCell(1, 2, examName);
    // The target's order differs from the list's: list column 7 goes to cell 3 and list column 5
    // to cell 4.
    target->setLookupExamCell(1, 3, grdDispWindow->TextMatrix(row, kPriorityColumn));
    target->setLookupExamCell(1, 4, amount);
    return true;
}

void SetupDisplayWindow(int listKind, int unused, long cols, long rows, long fixedCols, long fixedRows,
                        const QString &header, const QString &helpText, const QString &widths, const QString &heights,
                        const QString &caption)
{
    // Both parameters are accepted but have no effect; what is listed depends on the mode
    // property.
    Q_UNUSED(listKind) Q_UNUSED(unused)
    auto *w = qobject_cast<frmDisplayOutPatient *>(
        ui::ScreenRegistry::instance().screen(QStringLiteral("frmDisplayOutPatient")));
    if (!w)
        return;
    w->prepare();
    w->setWindowTitle(caption);
    // The labels are right-aligned, so the blanks hold the caption off the edge. Both need the
    // same text, or the shadow no longer matches.
    w->lblTitle->setText(caption + QStringLiteral("   "));
    w->lblSTitle->setText(caption + QStringLiteral("   "));
    ui::FlexGrid *grid = w->grdDispWindow;
    grid->setCols(int(cols));
    grid->setRows(int(rows));
    grid->setFixedCols(int(fixedCols));
    grid->setFixedRows(int(fixedRows));
    grid->setFormatString(header);
    w->lblHelpTip->setText(helpText);
    // Sizes come last, once the columns and rows they refer to exist and the format string has
    // been set.
    applySizes(widths, [grid](int c, int twips) { grid->setColWidth(c, twips); });
    applySizes(heights, [grid](int r, int twips) { grid->setRowHeight(r, twips); });
}

} // namespace patients
