#pragma once

#include "charging/examlinerules.h"
#include "platform/hospital/components.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QTreeWidget;
class QWidget;

namespace QMGrid {
class ctlGrid;
}

namespace charging {

class SpecimenPick;

// The columns of the exam grid that the request-entry screens share (the
// out-patient grid adds two empty ones, 15 and 16).
namespace col {
constexpr int Code = 1, Exam = 2, Type = 3, SpecimenID = 4, Specimen = 5, Quantity = 6, ItemPrice = 7, Price = 8,
              Amount = 9, ReaderID = 10, Reader = 11, Fee = 12, Section = 13, OpenPrice = 14;
}

// How one entry screen runs its exam lines: its grid, its hours, its rate
// and fee classes, its cursor rules, its totals and the few steps in which
// it differs from the others (docs/exam-lines.md: what each field does). A screen takes outpatientProfile() (or the
// profile of its own, below) and changes what its description changes.
struct ExamLineProfile {
    // The grid as the set-up lays it out: its columns, their widths in twips
    // from column 0 (10 hides one), the headings of row 0, the format codes
    // (column, 4 or 100) and the columns locked at set-up.
    int cols = 17;
    QList<int> widths;
    QList<std::pair<int, QString>> headings;
    QList<std::pair<int, int>> formats;
    QList<int> locked;

    // The first hour of the night: 19 (out-patient, cash-patient, backlog)
    // or 17 (in-patient, laboratory take-up). The night runs to 05:59.
    int nightFrom = 19;

    // The rate class a new line is priced by (the letter "A" to "G") and the
    // classes the screen has rates for: any other class prices at 0.
    std::function<QString()> rateClass = [] { return QStringLiteral("A"); };
    QString rateClasses = QStringLiteral("ABCDEFG");
    // The fee class of a reader's fee and the classes with fees: any other
    // class leaves the fee cell as it is.
    std::function<QString()> feeClass = [] { return QStringLiteral("A"); };
    QString feeClasses = QStringLiteral("ABCDE");

    // Cursor rules. Until an exam has been accepted, and after a code that
    // was refused, the cursor cannot leave the code column. The out-patient
    // screen counts every look-up as a success until it fails to find the
    // exam (so an exam refused by its classification leaves the cursor free,
    // in the Type column); the others count only an accepted exam (the
    // cursor goes back to the code column).
    bool lookupCountsUntilRefused = true;
    // Entering one of these columns sends the cursor to the code column.
    QList<int> backToCode = {2, 4, 8, 9, 15, 16};
    // Where the cursor goes once a new line is priced (the grid then moves
    // on from there with Enter): 1 on most screens, 2 on the in-patient one.
    int cursorAfterEntry = col::Code;

    // Steps that some screens leave out.
    bool amountSetsPrice = true;          // Enter in the amount copies it into the price
    bool quantityZeroesOpenPrice = true;  // Enter on the quantity of an open-price line clears its prices
    bool specimenListResetsQuantity = false; // closing the specimen list sets the quantity to 1
    bool quantityLimit = true;            // the exam's maximum quantity is enforced

    // The total after a cell edit: regional or plain, with or without the
    // readers' fees.
    lines::TotalForm editTotal = lines::TotalForm::Regional;
    bool editTotalCountsFees = true;

    // Runs as each code look-up starts (the in-patient screen clears its
    // donor flag there).
    std::function<void()> beforeCodeEntry;

    // The exam search of a code: a record with LabExamID, LabExam, SectionID
    // and the rates, or nothing when no exam was chosen. Unset: the
    // laboratory code search (SearchLabCode kind 1, filter "B").
    std::function<std::optional<hospital::CodeRecord>(const QString &code)> findExam;
    // A code already on another line is refused ("Item already exists!").
    bool refuseDuplicates = true;
    // The exam record decides the columns a line opens and its open price;
    // off, a new line is priced by its rate alone and opens nothing.
    bool examRecordOpensColumns = true;
    // The column a new line's section goes to; -1 writes none.
    int sectionColumn = col::Section;
    // Whether the night presets the type of a new line (unset: always).
    std::function<bool()> presetTypeByNight;
    // The controller handles the grid's events (the table below); off, the
    // screen handles them itself and calls the steps.
    bool handlesGridEvents = true;
};

// The out-patient request entry's exam lines: 17 columns, night from 19:00,
// rate and fee class A, the regional total with the fees.
ExamLineProfile outpatientProfile();
// The in-patient request entry's: 15 columns, night from 17:00, rate and fee
// by the admission's room class (roomClass), only an accepted exam frees the
// cursor, which then stands on the exam's name; Enter in the amount does
// nothing and an open-price line keeps its prices at the quantity step.
ExamLineProfile inpatientProfile(std::function<QString()> roomClass);

// The cash-patient assessment's exam lines: 15 columns, the rate (A to G)
// and reader's fee (A to E) of the patient's class, which the screen gives
// as its rateClass and feeClass; the cursor held in the code column until an
// exam is accepted; no amount copied into the price; the specimen list
// starting the quantity again at 1; the plain total with the fees.
ExamLineProfile cashPatientProfile();

// The exam lines of a request-entry screen, run over its exam grid
// (QMGrid::ctlGrid, platform/ui/grids/ctlgrid.h) by the screen's profile.
// The screen makes its controls, hands them over with its profile and calls
// setUp() where its description sets the grid up (Initialize_TableInput):
//
//     m_lines = new ExamLineController({grdInput, fraTable, fraSpecimen, lvwSpecimen, lblBatchTotal, lblToday,
//                                       lblTotalRequests, cmdSaveNext},
//                                      outpatientProfile(), this);
//     ...
//     m_lines->setUp(); // greeting, night flag, the empty grid
//
// From then on the controller handles the grid's events: a cell entered
// (event 9: the cursor rules), the look-up key (event 12: the exam search
// with no text), a cell edited (event 13: a new type reprices the line, and
// the total) and Enter (event 14), by column:
//
// | column | Enter does |
// |---|---|
// | Code | the exam search (SearchLabCode kind 1, filter "B"); a code already on another line is refused ("Item already exists!"), one without a charging classification (Lab_CheckClassification) silently; an accepted exam fills the line at the rate of its class, quantity 1, presets the type by night, and opens the quantity, item price, reader and fee columns as its exam record allows |
// | Type | the ROUTINE/STAT change (markup, or none by night; the exam's STAT nature), then the specimen |
// | Specimen | the specimen the typed text names (SpecimenPick) |
// | Qty | the quantity, limited by the exam's maximum; an open-price line's prices cleared |
// | Item Price | on an open-price line: the typed price, marked up on a STAT line |
// | Amount | the amount becomes the price (where the profile says so) |
// | Reader Name | the reader (CodeLookup kind 1) and the fee of the fee class |
//
// Every step works on the grid's current line and on that line's own exam:
// its markup, STAT nature, quantity limit and reader's fee are those of the
// exam in its code column, and the columns that an exam opens follow the
// line the cursor stands on. The night-and-holiday flag keeps the value of
// the set-up for the whole entry. A database failure in a step is shown
// (the provider's text, under the screen's title) and leaves the lines as
// they were. Esc, also while a cell is typed, closes the screen.
//
// Nothing here writes to the database; the screen posts the lines it reads
// back (chargeposting.h: requestLinesOf).
class ExamLineController : public QObject {
    Q_OBJECT

public:
    struct Controls {
        QMGrid::ctlGrid *grid = nullptr;    // grdInput
        QWidget *table = nullptr;           // fraTable, disabled while the specimen list shows
        QWidget *specimenFrame = nullptr;   // fraSpecimen
        QTreeWidget *specimenList = nullptr; // lvwSpecimen; none: no specimen pick
        QLabel *total = nullptr;            // lblBatchTotal
        QLabel *today = nullptr;            // lblToday: the greeting of the day
        QLabel *lineCount = nullptr;        // lblTotalRequests: the lines, as Enter on a code counts them
        QWidget *nextControl = nullptr;     // the button the grid leaves to (Save/Next)
    };

    ExamLineController(const Controls &controls, ExamLineProfile profile, QObject *parent = nullptr);
    ~ExamLineController() override;

    const ExamLineProfile &profile() const { return m_profile; }

    // A new showing of the screen: no exam found yet, no current exam.
    void reset();
    // The grid set-up: the greeting of the day, the night-and-holiday flag,
    // the grid laid out with one empty line. A database failure is shown and
    // leaves the flag off.
    void setUp();

    bool nightHoliday() const { return m_night; }
    // The exam of the line last worked on.
    QString currentExamCode() const { return m_currentExam; }
    // Whether the cursor may leave the code column.
    bool codeLookupSucceeded() const { return m_lookupSucceeded; }

    enum class Entry { Accepted, NotFound, Duplicate, Unclassified, Failed };
    // The steps, on the grid's current line; the screens call them where
    // their description does (a look-up window writing an exam, a package).
    Entry EnterExamCode(const QString &code);
    void RepriceLine();
    void PickSpecimen(const QString &examCode, const QString &text);
    void LookUpReader(const QString &text, const QString &examCode);

    // The check before a save: every entered line (1 to Rows - 2) holds a
    // number in each of the columns, column by column ("Please fill-in valid
    // Exam Codes.", the cursor on the failing line's code). True with no
    // line.
    bool ValidateExamCodes(const QList<int> &numericColumns);
    // The total as a cell edit shows it.
    void showEditTotal();

private:
    struct ExamFacts {
        bool found = false;
        int maxQuantity = 0;
        bool withReader = false, openFee = false, openQuantity = false, fixedRate = true;
    };
    const ExamFacts &factsOf(const QString &examCode);
    void openColumnsFor(const ExamFacts &facts);
    QString lineExam() const;

    void cellEntered();
    void lookupKey();
    void cellEdited();
    void key(int &keyCode);
    void quantityStep();
    void openPriceStep();
    void specimenListClosed();
    core::Money markUp(core::Money price, const QString &examCode);
    bool guarded(const std::function<void()> &step);

    Controls m_c;
    ExamLineProfile m_profile;
    SpecimenPick *m_specimens = nullptr;
    bool m_night = false;
    bool m_lookupSucceeded = false;
    QString m_currentExam;
    QHash<QString, ExamFacts> m_facts;
};

// The manual backlog entry's exam lines: the cash-patient lines, priced
// (A to D; any other class at 0) and their readers' fees (A to E) by the
// class that roomClass gives: the patient's, "A" for a walk-in or charge
// patient, never an admission another screen left in the patient search.
ExamLineProfile backlogProfile(const std::function<QString()> &roomClass);

} // namespace charging
