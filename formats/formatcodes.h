#pragma once

#include <QString>
#include <QStringList>

// The result form formats as plain rules, without screens or database:
// the codes a format is made of, the entry layout that a format's number
// selects, and the result sheet that a format's pair prints.
//
// A format is a number (FormCode) with a description, an active flag and a
// pair of one-character codes (FormType, ValueType) that every exam carries
// to name the result sheet of its results. The format assignment edits an
// exam's reference fields in the layout of entryLayoutOf(FormCode); result
// entry enters a result in that same layout, and a result sheet is printed
// through the report of resultSheetOf(FormType, ValueType) (resultsheets.h).
namespace formats {

// The 37 codes that FormType and ValueType each take, in the order the
// screens offer them: empty, "0" to "9", "A" to "Z".
QStringList formatCodeSet();

// The three areas on which an exam's reference fields (and its results) are
// entered, or none.
enum class EntryLayout {
    None,       // no entry area
    Grid,       // an entry grid of one row: 1, 7, 8, 9, 10, 11, 13
    TwoColumns, // two text columns, "Column A" and "Column B": 4, 6
    CutOff,     // a rate note and a cut-off value: 5, 45
};

// The number of the layout in use for a format code as it stands in a text
// box: the code when it is a whole number (blanks around it allowed), else 0.
int layoutCodeOf(const QString &formCode);

// The entry layout of a layout code (layoutCodeOf), and of a format code as
// text; any other number, and a text that is no number, give None.
EntryLayout entryLayoutOf(int layoutCode);
EntryLayout entryLayoutOf(const QString &formCode);

// The result sheets that the formats print, one report file each.
enum class ResultSheet {
    APTT,
    Crossmatch,
    FlowCytometry,
    HLAScreening,
    HLASpecific,
    CultureSensitivity,
    Histopath,
    Urinalysis,
    Widal,
    StoneAnalysis,
    StoolExam,
    Papsmear,
    PreFormatted,
    Lupus,
    WithNormalValues,
    Fecalysis,
    WithCutOff,
    ShortFormWithRemark,
    WithInterpretation,
    SemenAnalysis,
};
constexpr int ResultSheetCount = 20;

// What a format's pair prints: a sheet; nothing, quietly; or nothing, with
// "No printout available for this result.".
struct SheetChoice {
    enum Kind { Sheet, Nothing, NoPrintout };
    Kind kind = NoPrintout;
    ResultSheet sheet = ResultSheet::APTT; // when kind is Sheet

    bool operator==(const SheetChoice &other) const
    {
        return kind == other.kind && (kind != Sheet || sheet == other.sheet);
    }
};

// The result sheet of a pair, FormType first and then, where the form type
// asks for it, ValueType. The codes are compared as they stand (one
// character each; a blank is not an empty code).
SheetChoice resultSheetOf(const QString &formType, const QString &valueType);

} // namespace formats
