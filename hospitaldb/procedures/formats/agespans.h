#pragma once

#include <QString>

#include <limits>
#include <optional>

// Ages as the laboratory writes the ages its normal values apply to, and as
// the hospital writes a patient's age.
namespace hospitaldb::procs::formats {

// A patient's age as the hospital writes it: "35" (years), "11M" (months),
// "3W" (weeks), "2D" (days), also with the unit spelt out ("35 YEARS").
// Its length in days (a year 365.25, a month a twelfth of that); nothing
// when the text is no age.
std::optional<double> ageInDays(const QString &age);

// The ages, in days, that a span of normal values covers.
struct AgeSpan {
    double from = 0;
    bool fromExcluded = false; // "> 60": older than the age itself
    double until = std::numeric_limits<double>::infinity();
    bool untilExcluded = true; // "< 1 YEAR": younger than the age itself

    bool covers(double ageDays) const;
};

// The span a text of the laboratory writes; nothing when it is none of the
// forms read here (a word such as "ADULT"), which a reader then judges
// himself. Letter case and blanks do not count; a number without a unit is
// years. The forms:
//   "1-5 YEARS", "1 TO 5 YRS", "1 MO - 2 YRS"  from the first to the last
//                                                whole unit: 5 years 11
//                                                months is still "1-5 YEARS"
//   "5 YEARS"                                    that whole unit only
//   "< 1 YEAR", "BELOW 1", "UNDER 30 DAYS"       younger than
//   "<= 5", "UP TO 5 YEARS", "5 AND BELOW"       to the end of that unit
//   "> 60", "OVER 60", "ABOVE 60"                older than
//   ">= 18", "18+", "18 AND ABOVE", "18 YEARS AND OLDER", "18 AND UP"
//                                                from that age on
std::optional<AgeSpan> readAgeSpan(const QString &text);

} // namespace hospitaldb::procs::formats
