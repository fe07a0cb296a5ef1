#pragma once

#include "core/money.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace hospital {
class CodeRecord;
}

// The pricing decisions of an exam line, without widgets or database: what
// the line controller (examlinecontroller.h) asks of them and writes into
// the grid. Every amount is money (centavos); every text is what a cell of
// the exam grid holds. The callers hand in what a rule needs from the
// database (an exam's STAT nature, its markup) as a function that is called
// only when the rule needs it.
namespace charging::lines {

// The two money texts of the exam grid: "#####.00" writes no digit before
// the point when the whole part is 0 (".00", ".50", "150.00"); "0.00" always
// writes one ("0.50").
QString hashes(core::Money amount);
QString twoDecimals(core::Money amount);

// A cell read as a number, the way the line steps test "numeric": a plain
// decimal with blanks around it and thousands separators allowed; nothing
// for an empty cell or any other text.
std::optional<double> cellNumber(const QString &text);
// The same, as money rounded to the centavo (halves away from zero).
std::optional<core::Money> cellMoney(const QString &text);

// The night-and-holiday flag of a grid set-up: on when the greeting of the
// day is not empty (a holiday or a Sunday), or when the server's hour lies
// from nightFrom to 23 or from 0 to 5. An hour that is no whole number (the
// server gave none) counts as day time.
bool nightHolidayFlag(const QString &greeting, const QString &serverHour, int nightFrom);

// The price of a new line: the rate of the rate class in the exam's look-up
// record (RateA to RateG), for the classes a screen prices by (its letters,
// "ABCDEFG" or fewer); any other class, or none, prices the line at 0.
core::Money rateOfClass(const hospital::CodeRecord &exam, const QString &rateClass, const QString &classes);

// The reader's fee of a fee class: of the exam's fees for classes A to E
// (ProfFeeA to ProfFeeE of its record, as the record writes them: "150",
// "12.5"), the one of the class, for the classes a screen takes fees by;
// nothing when the exam carries no reader's fee (WithPF off) or the class
// has none, and the fee cell then keeps what it holds.
std::optional<QString> readerFee(bool withReaderFee, const QStringList &feesAToE, const QString &feeClass,
                                 const QString &classes);

// The type cell of a new line (empty: the cell is not touched) and its price.
struct EntryPrice {
    QString type;
    core::Money price;
};
// A new line at its rate: by night or on a holiday the exam's STAT nature
// presets the type ("Y" STAT, "N" ROUTINE, anything else leaves it); by day
// the type is left. The price is the rate itself: no markup at entry.
EntryPrice entryPrice(core::Money rate, bool nightHoliday, const std::function<QString()> &statNature);

// The cells of the ROUTINE/STAT change of one line.
struct RepriceInput {
    QString type;      // the type cell as it stands
    QString itemPrice; // column "Item Price": the base (list) price
    QString price;     // column "Price": the charged unit price
    QString quantity;
    bool nightHoliday = false;
};
struct RepriceResult {
    QString type;      // "ROUTINE" or "STAT"
    QString price;     // the new text of the price cell
    QString amount;    // the new text of the amount cell, "0.00"
    core::Money unitPrice;
};
// A type that is neither ROUTINE nor STAT becomes ROUTINE. The base price
// is the item price by day and the current price by night (so that a line
// keeps its price when its type changes then); a cell that is no number
// counts 0. ROUTINE charges the base price. STAT asks the exam's STAT
// nature: "Y" stays STAT and "N" goes back to ROUTINE, both at the base
// price; any other STAT line takes the markup (markUp, the exam's STAT price
// of the base) by day, and the base price by night. The amount is the price
// times the quantity taken as a whole number (halves to even; 1 when the
// cell is no number).
RepriceResult repriceLine(const RepriceInput &line, const std::function<QString()> &statNature,
                          const std::function<core::Money(core::Money)> &markUp);

// Enter on the quantity of a line.
struct QuantityResult {
    double quantity = 1;
    bool rewritten = false; // the cell is to read "1"
    bool exceeded = false;  // above the exam's maximum: the quantity message
    QString amount;         // "#####.00": the price times the quantity
};
// A quantity that is no number becomes 1 without a message; one above the
// maximum becomes 1 with the message (a maximum of 0 refuses every quantity
// above 0). The quantity counts as typed, fractions included; a price cell
// that is no number counts 0.
QuantityResult quantityStep(const QString &quantity, const QString &price, int maxQuantity);

// Enter on the typed item price of an open-price line: the price is the item
// price as typed (its text) on a line that is not STAT, the exam's STAT price
// of it (markUp, whatever the exam's nature and the hour) on a STAT line; the
// amount "#####.00" is the quantity times the price. An item price that is
// no number counts 0, a quantity that is no number 1.
struct OpenPriceResult {
    QString price;
    QString amount;
};
OpenPriceResult openPriceStep(const QString &type, const QString &itemPrice, const QString &quantity,
                              const std::function<core::Money(core::Money)> &markUp);

// The totals under "Total Charges". After a cell edit a screen shows the
// amounts with or without the readers' fees, either in the workstation's
// regional number format ("P 1,680.00") or as a plain number without
// grouping or trailing zeros ("P 1680", "P 1234.5"); after the quantity and
// open-price steps every screen shows the amounts alone, "P 1380.00".
enum class TotalForm { Regional, Plain };
QString editTotal(double amounts, double fees, TotalForm form);
QString stepTotal(double amounts);
// A number in the workstation's regional format with two decimals and its
// digits grouped; a workstation without a language of its own groups by
// commas, as the hospital's English workstations do.
QString regionalNumber(core::Money amount);

} // namespace charging::lines
