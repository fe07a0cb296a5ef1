#pragma once

#include <QString>

namespace core {

// The server's hour and an exam's STAT nature, as the request-entry screens
// ask for them while they price a line. Every call runs on the session's
// LabConnection of the moment; the class keeps nothing between calls.
class clsDateSettings {
public:
    // The code of the part of the server's current date and time that
    // GetDatePart answers: 5 is the hour, 0 to 23.
    enum DatePartCode { Year = 1, Month = 2, Day = 3, Weekday = 4, Hour = 5, Minute = 6, Second = 7 };

    // The value of that part as text; empty when the server gives none.
    QString GetDatePart(int dtPart) const;
    // "Y" STAT by nature, "N" never STAT, anything else (empty included)
    // ROUTINE or STAT at the exam's markup.
    QString IsStat(const QString &examCode) const;
    // Whether the exam carries a surcharge for the patient type.
    bool WithSurcharge(const QString &examCode, const QString &PatientType) const;
};

// The one shared instance, made on first use.
clsDateSettings &DateSettings();

// The night rule of a request-entry screen: on for a holiday or a Sunday
// (a greeting of the day), otherwise before 06:00 and after the screen's
// limit hour (18 for out-patient, cash, package and backlog entry, 16 for
// in-patient entry and the take-up of nursing requests).
bool nightRuleApplies(const QString &holidayGreeting, int serverHour, int limitHour);

// What becomes of a line chosen STAT: an exam that is STAT by nature ("Y")
// stays STAT at its base price, one that is never STAT ("N") goes back to
// ROUTINE at its base price, any other stays STAT and takes the exam's
// markup (ApplyMarkup) unless the night rule exempts it.
struct StatLine {
    bool stat = false;
    bool markedUp = false;
};
StatLine statLineRule(const QString &statNature, bool nightRule);

} // namespace core
