#pragma once

#include "charging/chargeposting.h"
#include "core/money.h"

#include <QString>

#include <functional>

// The pricing of a nursing request as the laboratory take-up loads it: the
// price listed with the request, marked up only for a STAT request whose
// exam is neither STAT by nature nor never STAT, at any hour.
namespace nursing::takeup {

struct LoadedPrice {
    QString type; // "ROUTINE" or "STAT"
    core::Money price;
};

// stat: the request's Stat ("Y" STAT requested, "N" routine, anything else
// counts as STAT in the type cell); statNature: the exam's STAT nature ("Y",
// "N" or anything else); markUp: the exam's STAT price of the listed price.
//
// | Stat | nature | type | price |
// |---|---|---|---|
// | "Y" | "Y" | STAT | listed |
// | "Y" | "N" | ROUTINE | listed |
// | "Y" | other | STAT | marked up |
// | other | "Y" | STAT | listed |
// | other | other | ROUTINE for "N", else STAT | listed |
LoadedPrice loadedLinePrice(const QString &stat, core::Money listed, const std::function<QString()> &statNature,
                            const std::function<core::Money(core::Money)> &markUp);

// The amount of a line: its price times its quantity taken as a whole number
// (halves to even; 1 when the quantity is no number), the rule of every
// re-priced line.
core::Money lineAmount(core::Money price, const QString &quantity);

// How both take-up screens post their lines: the 21 values of a laboratory
// master line, a profile's members at their class-E fee and quantity 1, no
// log-book line (the ward filed the request), an "MD" charge only for a
// reader with a fee. The screen adds the marking of each request (afterLine).
charging::RequestPostingRules postingRules();

} // namespace nursing::takeup
