#pragma once

#include "core/money.h"
#include "platform/hospital/components.h"

#include <QString>

namespace core {

// The shared procedures that the working screens call for a rule or a
// look-up kept on the database server or in the laboratory code search.
// Each runs its one call, reads the result and lets it go before it returns;
// none shows a message, and a failing call (db::DbError) reaches the caller.
// GetServerDate, GetHolidayGreeting and IsServerSunday run on the current
// user's own connection, the others on LabConnection.

// Whether the last SearchLabCode returned a chosen record; the callers keep
// the record itself in LabCodeRecord.
inline bool LabCodeFound = false;
inline hospital::CodeRecord LabCodeRecord;
// Cleared by every RoundAmount; the request-entry screens copy it into their
// night-and-holiday flag after each accepted exam code.
inline bool HolidayRateFlag = false;

// The server's date as "mm/dd/yyyy".
QString GetServerDate();

// The greeting of the day: the holiday's own greeting, or "Today is " and
// its name; on a server Sunday without a holiday "Today is Sunday.";
// otherwise empty. Any text means a holiday or a Sunday to the screens.
QString GetHolidayGreeting();

// True on a Sunday by the server's clock.
bool IsServerSunday();

// The amount rounded to two decimals, halves away from zero (1.005 gives
// 1.01). The exam code and the patient type do not change the result.
double RoundAmount(const QString &examCode, double amount, const QString &patientType);

// The code of the result format of a value type and form type; empty when
// there is none.
QString GetLabFormatCode(const QString &valueType, const QString &formType);

// The text "False" that the postings send to the billing charge.
QString FalseText(const QString &hospNum, const QString &examCode);

// The age of someone born on birthDate ("mm/dd/yyyy" or "yyyy-MM-dd"),
// computed by the server from the workstation's date and time; an empty
// birth date counts as today, "0" when the server gives no answer. The
// caller's text is left as it is. Throws std::invalid_argument when the
// text is not a date.
QString ComputeAge(const QString &birthDate);

// The medical technologist's name registered for the current user; empty
// when none is.
QString GetMedTechName();

// True when the admission's or visit's account is closed for the
// workstation's department (a "Closed Bill").
bool CheckClearance(const QString &idNum);

// Asks the laboratory code search for a record of the kind (1 exams, 2
// specimens, 3 companies, 5 the specimens of one exam, 7 result formats, 8
// reagents). Returns the chosen record and sets LabCodeFound; a record whose
// key field is empty, or any other kind, gives an empty record and
// LabCodeFound false.
hospital::CodeRecord SearchLabCode(int kind, const QString &code, const QString &filter);

// True while laboratory requests of the admission are pending.
bool HasPendingRequests(const QString &idNum);

// The STAT price of an exam: the price and the exam's markup percentage,
// each taken to a whole number (halves to the even number), give
// price + price * percentage / 100; so 150.50 at 25 % gives 187.50. Loads
// the exam into the shared exam record, which keeps it afterwards; a code
// that is not found carries no markup.
Money ApplyMarkup(Money price, const QString &examCode);
double ApplyMarkup(double price, const QString &examCode);

// The STAT formula itself, without the load.
Money markedUpPrice(Money price, double markupPercentage);

} // namespace core
