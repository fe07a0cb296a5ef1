#pragma once

#include "core/masterfile.h"

#include <QList>
#include <QString>

#include <array>

class QRadioButton;

// What the two profile screens share: the header's classification, the save
// question, the header save and the replacement of the members.
namespace masterfiles::profiles {

// The profile headers; a profile's code is the code of its exam.
extern const core::MasterFile Headers;

// The options "Charging", "Result Entry" and "Package".
using ClassOptions = std::array<QRadioButton *, 3>;

// "C", "P" or "K" for the option chosen; empty when none is.
QString classificationLetter(const ClassOptions &options);
// Chooses the option of the letter ("C", "P", "K"); false, changing nothing,
// for any other letter.
bool chooseClassification(const ClassOptions &options, const QString &letter);

// "Are you sure you want to save this exam as Profile?", Yes the default.
bool askSaveAsProfile();

// Saves the header (LAB_AddProfile with the values after the code) in one
// transaction, the code settled as the master files settle theirs: a new
// profile is refused when its exam is a profile already, an edit that moves
// to another profile's exam likewise; then "Exam is already a profile!" is
// shown and false returned. A failure of the save shows its message and
// returns false. Nothing is written unless true comes back.
bool saveHeader(bool adding, const QString &code, const QString &loadedCode, const QVariantList &values,
                const QString &title);

struct Member {
    QString exam;
    QString specimen;
    QString fixedSpecimen; // as read: the screens hand it back unchanged
};

// Replaces every member of the profile with these, numbered 1 to n in their
// order, in one transaction: a failure (db::DbError, which reaches the
// caller) keeps the members stored before.
void replaceMembers(const QString &profile, const QList<Member> &members);

} // namespace masterfiles::profiles
