/*
 * Runs the exam grid of a charging screen: a typed code becomes a priced line, and later edits
 * reprice it, set its specimen and reader, and refresh the total. The profile carries what differs
 * between screens. When the grid's events are connected, key() sends Enter to the step of the
 * cursor's column, and cellEntered() holds the cursor in the code column until a look-up counts as
 * successful. Prices and quantities live in the grid cells; the object keeps the night flag, the
 * look-up flag, the current exam and cached exam records. setUp() must come before the first
 * entry.
 */
#include "charging/examlinecontroller.h"

#include "charging/specimenpick.h"
#include "core/clsDateSettings.h"
#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/screenhelpers.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <limits>

namespace charging {

using core::Money;
using QMGrid::ctlGrid;

namespace {

const QString Stat = QStringLiteral("STAT");

} // namespace

// The other profiles start from this one, directly or through the cash-patient one, so a change
// here reaches them unless they override the field. Code, type and specimen (1, 3, 5) are left
// unlocked; openColumnsFor() opens others as the exam allows.
ExamLineProfile outpatientProfile()
{
    ExamLineProfile p;
    p.cols = 17;
    // Widths go by position from column 0: the 10 at index 4 hides the specimen ID, those at 8 and
    // 10 the price and the reader ID. The list ends at 14, so columns 15 and 16 get no width from
    // it.
    p.widths = {100, 700, 4700, 1250, 10, 1500, 510, 1150, 10, 1150, 10, 4700, 1150, 10, 10};
    p.headings = {{1, QStringLiteral("Code")},         {2, QStringLiteral("Exam Description")},
                  {3, QStringLiteral("Type")},         {4, QStringLiteral("Sp.ID")},
                  {5, QStringLiteral("Specimen")},     {6, QStringLiteral("Qty")},
                  {7, QStringLiteral("Item Price")},   {8, QStringLiteral("Price")},
                  {9, QStringLiteral("Amount")},       {11, QStringLiteral("Reader Name")},
                  {12, QStringLiteral("Fee")}};
    p.formats = {{6, 4}, {9, 4}};
    p.locked = {2, 4, 6, 9, 8, 7, 13, 10, 11, 12, 14, 15, 16};
    return p;
}

ExamLineProfile inpatientProfile(std::function<QString()> roomClass)
{
    ExamLineProfile p = outpatientProfile();
    p.cols = 15;
    p.formats = {{6, 4}, {9, 4}, {12, 4}};
    p.locked = {2, 4, 6, 9, 8, 7, 13, 10, 11, 12, 14};
    p.nightFrom = 17;
    // Copied here and moved on the next line; in the other order the rate class would be taken
    // from a moved-from function.
    p.rateClass = roomClass;
    p.feeClass = std::move(roomClass);
    p.lookupCountsUntilRefused = false;
    p.backToCode = {2, 4, 8, 9, 13};
    p.cursorAfterEntry = col::Exam;
    p.amountSetsPrice = false;
    p.quantityZeroesOpenPrice = false;
    return p;
}

ExamLineProfile cashPatientProfile()
{
    ExamLineProfile p = outpatientProfile();
    p.cols = 15;
    p.formats = {{6, 4}, {12, 4}, {9, 100}};
    p.locked = {2, 4, 9, 8, 7, 6, 10, 11, 12, 13, 14};
    p.nightFrom = 19;
    // Only the lists of classes are set. rateClass and feeClass still answer "A" until the screen
    // replaces them.
    p.rateClasses = QStringLiteral("ABCDEFG");
    p.feeClasses = QStringLiteral("ABCDE");
    p.lookupCountsUntilRefused = false;
    p.backToCode = {2, 4, 8};
    p.amountSetsPrice = false;
    p.specimenListResetsQuantity = true;
    p.editTotal = lines::TotalForm::Plain;
    p.editTotalCountsFees = true;
    return p;
}

ExamLineController::ExamLineController(const Controls &controls, ExamLineProfile profile, QObject *parent)
    : QObject(parent), m_c(controls), m_profile(std::move(profile))
{
    ctlGrid *g = m_c.grid;
    // A screen without a specimen list (the take-up) picks no specimen.
    if (m_c.specimenList) {
        m_specimens = new SpecimenPick(g, m_c.table, m_c.specimenFrame, m_c.specimenList, col::SpecimenID,
                                       col::Specimen, this);
        // The flag is ignored: however the list closes, the line's amount is worked out again.
        m_specimens->closed = [this](bool) { specimenListClosed(); };
    }
    if (!m_profile.handlesGridEvents)
        return;
    connect(g, &ctlGrid::Event9_CellEntered, this, &ExamLineController::cellEntered);
    connect(g, &ctlGrid::Event12_LookupKey, this, &ExamLineController::lookupKey);
    connect(g, &ctlGrid::Event13_CellEdited, this, &ExamLineController::cellEdited);
    connect(g, &ctlGrid::Event14_Key, this, &ExamLineController::key);
}

ExamLineController::~ExamLineController() = default;

// Runs a step and turns a database error into a message and a false result; other exceptions pass
// through. Cells written before the error are not restored, so a step should compute its results
// before it writes them, as RepriceLine() does.
bool ExamLineController::guarded(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("The exam line could not be completed: "), m_c.grid->window()->windowTitle());
        return false;
    }
}

// Clearing the look-up flag holds the cursor in the code column again, and clearing the cache
// makes the exam records be read anew. The grid and the night flag are left to setUp().
void ExamLineController::reset()
{
    m_lookupSucceeded = false;
    m_currentExam.clear();
    m_facts.clear();
}

void ExamLineController::setUp()
{
    ctlGrid *g = m_c.grid;
    QString greeting;
    // Cleared before the guarded read, so that a failure cannot leave the flag of an earlier
    // set-up standing.
    m_night = false;
    guarded([&] {
        greeting = core::GetHolidayGreeting();
        // A greeting marks a holiday, and then the hour is not asked for. On other days the hour
        // decides: 18:00 is night for a profile with nightFrom 17, but day for one with 19.
        const QString hour = greeting.isEmpty() ? core::DateSettings().GetDatePart(core::clsDateSettings::Hour) : QString();
        m_night = lines::nightHolidayFlag(greeting, hour, m_profile.nightFrom);
    });
    if (m_c.today)
        m_c.today->setText(greeting);

    // A list still open from before would leave the table disabled, and the grid with it.
    if (m_specimens && m_specimens->listShown()) {
        m_c.specimenFrame->hide();
        if (m_c.table)
            m_c.table->setEnabled(true);
    }
    g->setLookupKey(ui::keys::F1);
    g->setNextControl(m_c.nextControl);
    g->setEscapeKey(ui::keys::Escape);
    g->setGridOption(true);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setCols(m_profile.cols);
    g->setRows(1);
    g->RefreshGrid();
    g->setFixedCols(1);
    // Row 0 holds the headings and row 1 is the empty entry line. The last row is taken as the
    // free one, which is why ValidateExamCodes() stops at Rows() - 2.
    g->setRows(2);
    g->RefreshGrid();
    g->SetColumnWidths(m_profile.widths);
    g->SetColumnOption(2, 0);
    for (const auto &[c, heading] : m_profile.headings)
        g->Set_CellText(0, c, heading);
    g->SetColumnEditor(1, col::Code, QMGrid::ctlGrid::LookupEditor, QString());
    g->SetColumnEditor(1, col::Type, QMGrid::ctlGrid::ListEditor, QStringLiteral("ROUTINE\r\nSTAT\r\n"));
    for (const auto &[c, code] : m_profile.formats)
        g->SetColumnFormat(c, code);
    // What an earlier exam opened is shut again with the rest.
    for (int c = 1; c < m_profile.cols; ++c)
        g->UnlockColumn(c);
    // Must follow the unlocking loop, which would otherwise free these columns again.
    for (int c : m_profile.locked)
        g->LockColumn(c);
    m_facts.clear();
}

// Reads an exam's record once and keeps it, because cellEntered() asks for it at each cell the
// cursor enters. A code without a record is kept too, with found false. If LoadExam() throws,
// nothing is stored and the next call tries again. The reference points into the hash, so copy the
// value if m_facts may change while it is in use.
const ExamLineController::ExamFacts &ExamLineController::factsOf(const QString &examCode)
{
    auto it = m_facts.find(examCode);
    if (it != m_facts.end())
        return *it;
    core::clsLoadExam &exam = core::ExamLoader();
    exam.LoadExam(examCode);
    ExamFacts f;
    f.found = exam.Found();
    if (f.found) {
        f.maxQuantity = exam.MaxQty().toInt();
        f.withReader = exam.WithPF();
        f.openFee = exam.OpenProfFee();
        f.openQuantity = exam.OpenQuantity();
        f.fixedRate = exam.FixRate();
    }
    return *m_facts.insert(examCode, f);
}

// Locks belong to whole columns, not to single cells, so each of the four is set either way;
// otherwise a column opened for one line would stay open on the next. Default facts have found
// false and shut all four, which serves an empty line.
void ExamLineController::openColumnsFor(const ExamFacts &f)
{
    ctlGrid *g = m_c.grid;
    const auto open = [g](int c, bool on) { on ? g->UnlockColumn(c) : g->LockColumn(c); };
    open(col::Reader, f.found && f.withReader);
    open(col::Fee, f.found && f.openFee);
    open(col::Quantity, f.found && f.openQuantity);
    open(col::ItemPrice, f.found && !f.fixedRate);
}

QString ExamLineController::lineExam() const { return m_c.grid->Get_CellText(m_c.grid->Row(), col::Code).trimmed(); }

Money ExamLineController::markUp(Money price, const QString &examCode) { return core::ApplyMarkup(price, examCode); }

// Works in a fixed order: search, duplicate test, classification, exam record, and then the cells.
// A refusal comes before the first cell is written, so the line keeps its contents. m_currentExam
// is set once the search finds a record, and so can name an exam that is then refused.
ExamLineController::Entry ExamLineController::EnterExamCode(const QString &code)
{
    ctlGrid *g = m_c.grid;
    if (m_profile.beforeCodeEntry)
        m_profile.beforeCodeEntry();
    // Set before the search, so in this mode a duplicate or unclassified exam leaves the flag on;
    // a code that is not found turns it off.
    if (m_profile.lookupCountsUntilRefused)
        m_lookupSucceeded = true;
    std::optional<hospital::CodeRecord> found;
    if (m_profile.findExam) {
        found = m_profile.findExam(code);
    } else {
        core::LabCodeRecord = core::SearchLabCode(1, code, QStringLiteral("B"));
        if (core::LabCodeFound)
            found = core::LabCodeRecord;
    }
    if (!found) {
        m_lookupSucceeded = false;
        g->setCol(col::Code);
        return Entry::NotFound;
    }
    const hospital::CodeRecord record = *found;
    m_currentExam = record.text(QStringLiteral("LabExamID"));
    g->setCol(col::Type);
    const bool night = m_night;

    if (m_profile.refuseDuplicates && core::IsDuplicateGridEntry(g->Row(), m_currentExam, *g)) {
        ui::critical(QStringLiteral("Item already exists!"), QStringLiteral("Double entry"));
        // The last row is the free one, so this is the last entered line: with 4 rows the cursor
        // goes to row 2.
        g->setRow(g->Rows() - 2);
        g->setCol(col::Amount);
        return Entry::Duplicate;
    }

    Entry outcome = Entry::Accepted;
    const bool done = guarded([&] {
        db::Recordset classified =
            core::labConnection().call(QStringLiteral("Lab_CheckClassification"), {m_currentExam});
        if (classified.isEmpty()) {
            outcome = Entry::Unclassified;
            return;
        }
        // The exam record decides the line's columns; an exam that it no
        // longer finds is never priced with the values of another.
        ExamFacts facts;
        if (m_profile.examRecordOpensColumns) {
            // Forgetting the cached record makes a new entry read the exam again, so a changed
            // maximum or open price takes effect.
            m_facts.remove(m_currentExam);
            facts = factsOf(m_currentExam);
        } else {
            // No record is read in this mode; without this the test below would refuse every code.
            facts.found = true;
        }
        if (!facts.found) {
            outcome = Entry::NotFound;
            ui::warn(QStringLiteral("Laboratory Exam does not exist!"), QStringLiteral("Invalid Exam"));
            return;
        }
        if (!m_profile.lookupCountsUntilRefused)
            m_lookupSucceeded = true;

        const int row = g->Row();
        g->Set_CellText(row, col::Code, m_currentExam);
        g->Set_CellText(row, col::Exam, record.text(QStringLiteral("LabExam")));
        g->Set_CellText(row, col::Quantity, QStringLiteral("1"));
        if (m_profile.sectionColumn >= 0)
            g->Set_CellText(row, m_profile.sectionColumn, record.text(QStringLiteral("SectionID")));
        // The class is asked for at each entry, so a change of patient counts from the next line.
        // With the classes "ABCD", class E prices at 0.
        const Money rate = lines::rateOfClass(record, m_profile.rateClass(), m_profile.rateClasses);
        g->Set_CellText(row, col::ItemPrice, lines::hashes(rate));
        const QString exam = m_currentExam;
        const bool preset = night && (!m_profile.presetTypeByNight || m_profile.presetTypeByNight());
        // The STAT test is handed over as a function, leaving it to the rule whether to ask. An
        // empty type in the answer leaves the type cell as it is.
        const lines::EntryPrice priced =
            lines::entryPrice(rate, preset, [&exam] { return core::DateSettings().IsStat(exam); });
        if (!priced.type.isEmpty())
            g->Set_CellText(row, col::Type, priced.type);
        // Amount and price are equal because the quantity was just set to 1.
        g->Set_CellText(row, col::Amount, lines::hashes(priced.price));
        g->Set_CellText(row, col::Price, lines::hashes(priced.price));
        g->setCol(m_profile.cursorAfterEntry);

        if (m_profile.examRecordOpensColumns) {
            openColumnsFor(facts);
            // quantityStep() and key() read this mark later to tell an open-price line from a
            // fixed one.
            g->Set_CellText(row, col::OpenPrice, facts.fixedRate ? QStringLiteral("N") : QStringLiteral("Y"));
        }
        // The total counts the line at once, as the next edit would.
        showEditTotal();
    });
    if (!done)
        outcome = Entry::Failed;
    // With lookupCountsUntilRefused on, an unclassified exam skips this block and the cursor stays
    // free, while a duplicate has already returned above. A failure sends the cursor back to the
    // code but keeps the flag on; a missing exam record also clears it. With the setting off, each
    // outcome that gets here clears the flag.
    if (outcome != Entry::Accepted && (outcome != Entry::Unclassified || !m_profile.lookupCountsUntilRefused)) {
        if (!m_profile.lookupCountsUntilRefused || outcome == Entry::NotFound)
            m_lookupSucceeded = false;
        g->setCol(col::Code);
    }
    return outcome;
}

// Expects the cursor in the type column, since the new type is read from the current cell. All
// three results are computed before the first is written, so a failed STAT query leaves the old
// type, price and amount together.
void ExamLineController::RepriceLine()
{
    ctlGrid *g = m_c.grid;
    const int row = g->Row();
    const QString exam = lineExam();
    guarded([&] {
        const lines::RepriceResult r = lines::repriceLine(
            {g->CellText(), g->Get_CellText(row, col::ItemPrice), g->Get_CellText(row, col::Price),
             g->Get_CellText(row, col::Quantity), m_night},
            [&exam] { return core::DateSettings().IsStat(exam); },
            [this, &exam](Money base) { return markUp(base, exam); });
        g->Set_CellText(row, col::Type, r.type);
        g->Set_CellText(row, col::Price, r.price);
        g->Set_CellText(row, col::Amount, r.amount);
    });
}

// When the list opens, the cursor is left alone and specimenListClosed() moves it later. Otherwise
// the specimen is settled at once and the cursor is put on its column.
void ExamLineController::PickSpecimen(const QString &examCode, const QString &text)
{
    if (!m_specimens)
        return;
    guarded([&] {
        if (m_specimens->pick(examCode, text) != SpecimenPick::Outcome::ListShown)
            m_c.grid->setCol(col::Specimen);
    });
}

void ExamLineController::specimenListClosed()
{
    ctlGrid *g = m_c.grid;
    const int row = g->Row();
    // A screen that starts the quantity again at 1 prices the line by it, so
    // that the amount posted is the quantity times the price.
    if (m_profile.specimenListResetsQuantity)
        g->Set_CellText(row, col::Quantity, QStringLiteral("1"));
    // An unreadable price or quantity counts as 0. For a price of 250.00 and a quantity of 3 the
    // amount is 750.00, or 250.00 where the quantity was reset to 1.
    const Money price = lines::cellMoney(g->Get_CellText(row, col::Price)).value_or(Money());
    const double quantity = lines::cellNumber(g->Get_CellText(row, col::Quantity)).value_or(0);
    g->Set_CellText(row, col::Amount, lines::hashes(Money::fromDouble(price.toDouble() * quantity)));
    g->setCol(col::Quantity);
}

// Writes the reader first and then the fee, so a failed or fruitless fee look-up still keeps the
// chosen reader. The exam comes from the caller, but the cells written are those of the grid's
// current row.
void ExamLineController::LookUpReader(const QString &text, const QString &examCode)
{
    ctlGrid *g = m_c.grid;
    const auto &search = core::session().CodeLookup;
    if (!search)
        return;
    const int row = g->Row();
    search->setSearchMode(true);
    if (!search->SearchListing(text, hospital::ICodeSearch::Doctors)) {
        // A search that found nobody without being cancelled ends here with no message from this
        // code.
        if (search->Cancelled())
            ui::warn(QStringLiteral("Invalid Doctor!"), QStringLiteral("Invalid Code"));
        return;
    }
    const hospital::DoctorEntry doctor = search->DoctorRecord();
    g->Set_CellText(row, col::ReaderID, doctor.ResultCode);
    g->Set_CellText(row, col::Reader, doctor.LastName + QLatin1Char(',') + doctor.FirstName);
    guarded([&] {
        core::clsLoadExam &exam = core::ExamLoader();
        exam.LoadExam(examCode);
        if (!exam.Found())
            return;
        // The order must match the letters of feeClasses, A first. When the rule gives no fee, the
        // old fee cell stays.
        const QStringList fees{exam.ProfFeeA(), exam.ProfFeeB(), exam.ProfFeeC(), exam.ProfFeeD(), exam.ProfFeeE()};
        if (const std::optional<QString> fee =
                lines::readerFee(exam.WithPF(), fees, m_profile.feeClass(), m_profile.feeClasses))
            g->Set_CellText(row, col::Fee, *fee);
    });
    // The fee was written by code and not typed, so the total is refreshed here.
    showEditTotal();
}

// Lets the rule check the quantity and work out the amount, then writes both back. The exam's
// limit comes from the cached record, so repeated Enter keys need no new query.
void ExamLineController::quantityStep()
{
    ctlGrid *g = m_c.grid;
    const int row = g->Row();
    const QString exam = lineExam();
    guarded([&] {
        // Without a limit the largest int stands in, so no smaller quantity is refused.
        const int limit = m_profile.quantityLimit ? factsOf(exam).maxQuantity : std::numeric_limits<int>::max();
        const lines::QuantityResult r =
            lines::quantityStep(g->Get_CellText(row, col::Quantity), g->Get_CellText(row, col::Price), limit);
        if (r.exceeded)
            ui::critical(QStringLiteral("Quantity entered exceeded maximum value!\nQuantity will be changed to 1.\n"
                                        "Please double check quantity entry."),
                         QStringLiteral("Invalid Quantity Entry"));
        if (r.rewritten)
            g->Set_CellText(row, col::Quantity, QStringLiteral("1"));
        g->Set_CellText(row, col::Amount, r.amount);
        g->setCol(col::Quantity);
        if (m_c.total)
            m_c.total->setText(lines::stepTotal(g->ColumnSum(col::Amount, 1, g->Rows() - 1)));
        // The line then stands at 0.00 until it is priced again, as openPriceStep() does after an
        // item price is typed.
        if (m_profile.quantityZeroesOpenPrice && g->Get_CellText(row, col::OpenPrice) == QLatin1String("Y")) {
            for (int c : {col::Amount, col::Price, col::ItemPrice})
                g->Set_CellText(row, c, QStringLiteral("0.00"));
        }
        // One column before the quantity, so that the grid's own move on Enter can lead back to
        // it.
        if (r.exceeded)
            g->setCol(col::Specimen);
    });
}

// Prices the line from the typed item price, which itself stays as typed: the marked-up figure
// goes to the price, and with the quantity to the amount. key() calls this only for a line marked
// "Y".
void ExamLineController::openPriceStep()
{
    ctlGrid *g = m_c.grid;
    const int row = g->Row();
    const QString exam = lineExam();
    guarded([&] {
        const lines::OpenPriceResult r =
            lines::openPriceStep(g->Get_CellText(row, col::Type), g->Get_CellText(row, col::ItemPrice),
                                 g->Get_CellText(row, col::Quantity),
                                 [this, &exam](Money price) { return markUp(price, exam); });
        g->Set_CellText(row, col::Price, r.price);
        g->Set_CellText(row, col::Amount, r.amount);
        if (m_c.total)
            m_c.total->setText(lines::stepTotal(g->ColumnSum(col::Amount, 1, g->Rows() - 1)));
    });
}

// Sums from row 1 so the heading is left out; the free last row is included. Where fees do not
// count, 0.0 is passed for them.
void ExamLineController::showEditTotal()
{
    ctlGrid *g = m_c.grid;
    if (!m_c.total)
        return;
    const int last = g->Rows() - 1;
    m_c.total->setText(lines::editTotal(g->ColumnSum(col::Amount, 1, last),
                                        m_profile.editTotalCountsFees ? g->ColumnSum(col::Fee, 1, last) : 0.0,
                                        m_profile.editTotal));
}

// Applies the cursor rules first and the column locks second. The locks depend on the row alone,
// so sending the cursor back to the code does not change which exam they follow.
void ExamLineController::cellEntered()
{
    ctlGrid *g = m_c.grid;
    if (m_profile.backToCode.contains(g->Col()))
        g->setCol(col::Code);
    if (!m_lookupSucceeded)
        g->setCol(col::Code);
    // The columns an exam opens follow the line the cursor stands on.
    const QString exam = lineExam();
    if (exam.isEmpty()) {
        openColumnsFor(ExamFacts());
        return;
    }
    guarded([&] { openColumnsFor(factsOf(exam)); });
}

void ExamLineController::lookupKey() { EnterExamCode(QString()); }

void ExamLineController::cellEdited()
{
    if (m_c.grid->Col() == col::Type)
        RepriceLine();
    showEditTotal();
}

// The key is passed by reference: setting it to 0 keeps the grid from moving on, so the cursor
// stays where the step put it. Steps that look up by exam refresh m_currentExam from the line
// first, since the cursor may have changed rows since the last entry.
void ExamLineController::key(int &keyCode)
{
    ctlGrid *g = m_c.grid;
    if (keyCode == ui::keys::Escape) {
        // Not typing, the grid hands Esc to the screen itself.
        const QWidget *focus = QApplication::focusWidget();
        // The focus lies in a child of the grid, its cell editor, when a cell is being typed. With
        // the focus on the grid itself, closing here as well would handle Esc twice.
        if (focus && focus != g && g->isAncestorOf(focus))
            g->window()->close();
        return;
    }
    if (keyCode == ui::keys::F3) {
        // The grid deletes the line after this event: the total follows it.
        QTimer::singleShot(0, this, [this] { showEditTotal(); });
        return;
    }
    if (keyCode != ui::keys::Enter)
        return;
    const int row = g->Row();
    switch (g->Col()) {
    case col::Code: {
        g->setCol(col::Code);
        const Entry e = EnterExamCode(g->CellText());
        // Leaves out the heading row: with 2 rows the label shows 1.
        if (m_c.lineCount)
            m_c.lineCount->setText(QString::number(g->Rows() - 1));
        // A refused code is brought back to the code column by event 9 as the
        // grid moves on; the others stay where the entry put the cursor.
        if (e == Entry::Duplicate || e == Entry::Failed || (e == Entry::Unclassified && m_profile.lookupCountsUntilRefused))
            keyCode = 0;
        break;
    }
    case col::Type:
        RepriceLine();
        m_currentExam = lineExam();
        PickSpecimen(m_currentExam, QString());
        break;
    case col::Specimen:
        m_currentExam = lineExam();
        PickSpecimen(m_currentExam, g->Get_CellText(row, col::Specimen));
        break;
    case col::Quantity:
        m_currentExam = lineExam();
        quantityStep();
        break;
    case col::ItemPrice:
        // On a fixed-rate line Enter changes nothing here.
        if (g->Get_CellText(row, col::OpenPrice) == QLatin1String("Y")) {
            m_currentExam = lineExam();
            openPriceStep();
        }
        break;
    case col::Amount:
        if (m_profile.amountSetsPrice) {
            // Text that is not a number puts 0 into the price. The quantity is not divided out, so
            // the whole amount becomes the price.
            g->Set_CellText(row, col::Price, lines::cellNumber(g->Get_CellText(row, col::Amount)).value_or(0));
            keyCode = 0;
        }
        break;
    case col::Reader:
        m_currentExam = lineExam();
        LookUpReader(g->Get_CellText(row, col::Reader), m_currentExam);
        break;
    default: break;
    }
}

bool ExamLineController::ValidateExamCodes(const QList<int> &numericColumns)
{
    ctlGrid *g = m_c.grid;
    for (int c : numericColumns) {
        // Rows() - 2 passes over the free last row. A fresh grid has 2 rows, so the loop does not
        // run and the check succeeds.
        for (int row = 1; row <= g->Rows() - 2; ++row) {
            if (lines::cellNumber(g->Get_CellText(row, c)))
                continue;
            ui::inform(QStringLiteral("Please fill-in valid Exam Codes."), QStringLiteral("Invalid Exam Code"));
            g->setRow(row);
            g->setCol(col::Code);
            return false;
        }
    }
    return true;
}

// Readers' fees keep the classes A to E, so a class E patient gets a fee although the exam rate is
// 0. roomClass must hold a function: calling an empty one throws std::bad_function_call, which
// guarded() does not catch.
ExamLineProfile backlogProfile(const std::function<QString()> &roomClass)
{
    // The cash screen's lines, with rates for the classes A to D alone.
    ExamLineProfile p = cashPatientProfile();
    p.rateClass = roomClass;
    p.rateClasses = QStringLiteral("ABCD");
    p.feeClass = roomClass;
    return p;
}

} // namespace charging
