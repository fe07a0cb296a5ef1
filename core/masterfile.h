#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace core {

// How the master-file screens store a record (exams, sections, profiles,
// specimens, antibiotics, code tables, formats, reference values).
//
// - Add shows the code that the record will probably get
//   (ProposeMasterCode) and reserves nothing.
// - The save runs in one transaction on LabConnection, and the code is
//   settled inside it: a numbered record takes the next code there, a new
//   record under a chosen code is refused when the code is taken, and an
//   edit that moves a record to another code is refused likewise. So two
//   workstations adding at once get two codes, and neither's record is
//   overwritten by the other's save (the procedures themselves replace a
//   record whose code they are given).
// - The screen shows the code the record was saved under.

// A master file's table and the column of its codes.
struct MasterFile {
    QString table;      // "Build_File..tbCoLabExam"
    QString codeColumn; // "LabExamID"
};

enum class SaveAs {
    NewNumbered,  // a new record under the next code of the file
    NewUnderCode, // a new record under the code given
    Edit,         // the record loaded (loadedCode), under the code given
};

struct MasterSaveResult {
    bool saved = false; // false: the code is taken, nothing was written
    QString code;       // the code the record was saved under (or refused)
};

// The highest code of the file plus one, as Add shows it.
QString ProposeMasterCode(const MasterFile &file);

// Runs write(code) inside one transaction on LabConnection, with the code
// settled as above, and commits. A failure (db::DbError, or any exception
// that write throws) rolls the whole save back and reaches the caller.
MasterSaveResult SaveMasterRecord(const MasterFile &file, SaveAs how, const QString &code, const QString &loadedCode,
                                  const std::function<void(const QString &code)> &write);

// The one-character codes of the master files (section codes, the two codes
// of a result format), in the order the screens offer them: empty, "0" to
// "9", "A" to "Z".
QStringList OneCharacterCodes();

// A box's text as a 16-bit whole number, as the master files store their
// percentages and quantities: blanks ignored, empty text 0, a fraction
// rounded to the nearest whole number with halves to the even one (12.5
// gives 12). Throws db::DbError naming the box (what) for a text that is no
// number ("Type mismatch") or lies outside -32768 to 32767 ("Overflow").
int WholeNumber16(const QString &text, const QString &what);

} // namespace core
