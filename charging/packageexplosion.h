#pragma once

#include "charging/assessmentposting.h"
#include "core/money.h"
#include "platform/hospital/components.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A package deal (an exam of the form "K") as the assessment screens take
// it: the code looked up and accepted, then exploded into its component
// exams (Build_File..tbCoLabProfile for the package, LAB_Get_ExamProfiles
// for its components), each priced by the patient's rate class.
namespace charging {

// The package search (SearchLabCode kind 1, filter "B") and the test of its
// form. Shows "Invalid Package Code!" when nothing was found or chosen, and
// "You can only choose for Packaged exams." for an exam that is no package;
// throws db::DbError.
struct PackageCode {
    QString code, name;
};
std::optional<PackageCode> lookUpPackage(const QString &text);

// One component of the package list as the code search finds it: its code,
// name and rates (the fields RateA to RateG), or nothing when the search
// does not find the exam.
struct FoundComponent {
    QString code, name;
    hospital::CodeRecord rates;
};
using ComponentSearch = std::function<std::optional<FoundComponent>(const QString &examId)>;

struct ExplodedPackage {
    QList<PackageLine> lines;
    core::Money gross;
};
// The components of the package in the master file's order, each at its
// rate for the rate class (A to G; any other class prices it 0), with the
// specimen the package lists for it. Refuses, with a message, a package
// that the master file does not hold ("Profile does not exists!"), one
// without components ("There are no exams included in the package!") and
// one with a component that the search does not find (named in the
// message): the package is taken whole or not at all. Throws db::DbError.
std::optional<ExplodedPackage> explodePackage(const QString &packageCode, const QString &rateClass,
                                              const ComponentSearch &search);

} // namespace charging
