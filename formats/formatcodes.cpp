/*
 * Maps the codes of a result form to what the program shows and prints. A numeric form code
 * selects the entry layout through layoutCodeOf() and entryLayoutOf(), while the form type and
 * value type together select the result sheet in resultSheetOf(). These are plain lookups without
 * shared state, and a code they do not know gets a defined answer, not an error.
 */
#include "formats/formatcodes.h"

#include "core/masterfile.h"

namespace formats {

QStringList formatCodeSet() { return core::OneCharacterCodes(); }

int layoutCodeOf(const QString &formCode)
{
    bool number = false;
    const int code = formCode.trimmed().toInt(&number);
    // " 07 " gives 7 and so the Grid layout. Empty text, letters and numbers too large for an int
    // give 0, which has no layout.
    return number ? code : 0;
}

EntryLayout entryLayoutOf(int layoutCode)
{
    switch (layoutCode) {
    case 1:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13: return EntryLayout::Grid;
    case 4:
    case 6: return EntryLayout::TwoColumns;
    case 5:
    case 45: return EntryLayout::CutOff;
    default: return EntryLayout::None;
    }
}

EntryLayout entryLayoutOf(const QString &formCode) { return entryLayoutOf(layoutCodeOf(formCode)); }

namespace {

SheetChoice sheet(ResultSheet s) { return {SheetChoice::Sheet, s}; }
constexpr SheetChoice nothing{SheetChoice::Nothing};
constexpr SheetChoice noPrintout{SheetChoice::NoPrintout};

// Matches one whole character against the set: "23" is not found in "2346", as a substring search
// would have it, and empty text never matches.
bool isOneOf(const QString &code, const char *codes)
{
    if (code.size() != 1)
        return false;
    for (const char *c = codes; *c; ++c)
        if (code.at(0) == QLatin1Char(*c))
            return true;
    return false;
}

} // namespace

// Only the form types E, H and P look at the value type; for the others it is ignored. The
// comparisons are exact, without trimming or case folding, so "e" falls through to noPrintout.
SheetChoice resultSheetOf(const QString &formType, const QString &valueType)
{
    const QString &f = formType;
    const QString &v = valueType;
    if (f == QLatin1String("E")) {
        if (v == QLatin1String("1"))
            return sheet(ResultSheet::HLAScreening);
        if (v == QLatin1String("2"))
            return sheet(ResultSheet::HLASpecific);
        // Nothing and NoPrintout are different answers: E with an unknown value type gives the
        // first, H and P give the second.
        return nothing;
    }
    if (f == QLatin1String("F"))
        return sheet(ResultSheet::FlowCytometry);
    if (f == QLatin1String("G"))
        return sheet(ResultSheet::Crossmatch);
    if (f == QLatin1String("H")) {
        // An empty value type stands for "A" under H only; under P it ends in noPrintout.
        if (v.isEmpty() || v == QLatin1String("A"))
            return sheet(ResultSheet::APTT);
        if (v == QLatin1String("C"))
            return sheet(ResultSheet::StoneAnalysis);
        if (v == QLatin1String("F"))
            return sheet(ResultSheet::SemenAnalysis);
        if (v == QLatin1String("H"))
            return sheet(ResultSheet::Histopath);
        if (v == QLatin1String("L"))
            return sheet(ResultSheet::Lupus);
        if (v == QLatin1String("P"))
            return sheet(ResultSheet::Papsmear);
        if (v == QLatin1String("U"))
            return sheet(ResultSheet::Urinalysis);
        if (isOneOf(v, "TEO"))
            return sheet(ResultSheet::Fecalysis);
        if (v == QLatin1String("2"))
            return sheet(ResultSheet::WithInterpretation);
        if (v == QLatin1String("S"))
            return sheet(ResultSheet::StoolExam);
        return noPrintout;
    }
    if (f == QLatin1String("P")) {
        if (isOneOf(v, "2346"))
            return sheet(ResultSheet::PreFormatted);
        if (isOneOf(v, "178B"))
            return sheet(ResultSheet::WithNormalValues);
        if (v == QLatin1String("5"))
            return sheet(ResultSheet::WithCutOff);
        if (v == QLatin1String("D"))
            return sheet(ResultSheet::ShortFormWithRemark);
        return noPrintout;
    }
    if (f == QLatin1String("X"))
        return sheet(ResultSheet::Histopath);
    if (f == QLatin1String("U"))
        return nothing;
    if (f == QLatin1String("J"))
        return sheet(ResultSheet::CultureSensitivity);
    // From here the form type itself carries a code that P takes from the value type. P with "7"
    // and form type "7" both give WithNormalValues, so a change to one set probably concerns the
    // other.
    if (isOneOf(f, "2346"))
        return sheet(ResultSheet::PreFormatted);
    if (isOneOf(f, "178B"))
        return sheet(ResultSheet::WithNormalValues);
    if (f == QLatin1String("5"))
        return sheet(ResultSheet::WithCutOff);
    if (f == QLatin1String("D"))
        return sheet(ResultSheet::ShortFormWithRemark);
    if (f == QLatin1String("W"))
        return sheet(ResultSheet::Widal);
    return noPrintout;
}

} // namespace formats
