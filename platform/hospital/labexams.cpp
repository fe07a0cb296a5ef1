/*
 * Builds the SQL list definition for a kind of laboratory entry and runs the search that picks one
 * record from it. showSearchForm gets the definition from listSpec, tries the typed text as an
 * exact code, and opens the pick dialog with the same definition when that does not give exactly
 * one entry. The connection stays in the object between searches: it is opened on demand and
 * dropped after a database error. Within a definition, the fields, filter and orders use the table
 * aliases declared in from, so they have to change together.
 */
#include "platform/hospital/labexams.h"

#include "platform/db/dberror.h"
#include "platform/hospital/searchdialog.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/messages.h"

namespace LabSearchCodes {

using hospital::ListSpec;

namespace {

// Accepts 1 to 18 ASCII digits, with no sign, blank or decimal point. The length limit keeps
// toLongLong in listSpec from overflowing: the largest text accepted is 999999999999999999, below
// the 64-bit limit of about 9.22e18.
bool isNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    // Compared by code unit, because QChar::isDigit would also accept the digits of other scripts.
    for (const QChar c : text)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

} // namespace

// Works without the database and builds a fresh definition on each call. Caller text reaches the
// SQL only as a bound value in filterArgs; the rest is fixed text, and a new kind should keep to
// that. An unknown kind gives nullopt, which showSearchForm turns into an empty record.
std::optional<ListSpec> clslabexams::listSpec(int kind, const QString &filterText)
{
    // Trimmed and upper-cased once here, so " b " selects the same list as "B" in the comparisons
    // below.
    const QString filter = filterText.trimmed().toUpper();
    ListSpec s;
    switch (kind) {
    case Exams:
        s.title = QStringLiteral("Laboratory Exams");
        s.noun = QStringLiteral("laboratory exam");
        s.fields = {{"LabExamID", "e.LabExamID", "Code", 60},
                    {"LabExam", "e.LabExam", "Laboratory Exam", 320},
                    {"SectionID", "e.SectionID", ""},
                    {"Section", "s.LabSection", "Section", 200},
                    {"RateA", "e.RateA", ""}, {"RateB", "e.RateB", ""}, {"RateC", "e.RateC", ""},
                    {"RateD", "e.RateD", ""}, {"RateE", "e.RateE", ""}, {"RateF", "e.RateF", ""},
                    {"RateG", "e.RateG", ""}, {"Form", "e.Form", ""}, {"Status", "e.Status", "Status", 50}};
        // The left join keeps an exam whose section is not in the section table; its Section
        // column is then null.
        s.from = QStringLiteral("Build_File..tbCoLabExam e LEFT JOIN Build_File..tbCoLabSection s "
                                "ON s.LabSectionID = e.SectionID");
        // Only "B" narrows the list; every other text leaves it whole. By SQL rules a null Status
        // does not satisfy <> 'I', so such an exam is not listed under "B".
        if (filter == QLatin1String("B"))
            s.filter = QStringLiteral("e.Status <> 'I'");
        s.codeExpr = QStringLiteral("e.LabExamID");
        s.numericCode = true;
        s.codeOrder = {{"e.LabExamID"}};
        // The code as second key gives exams with equal names a fixed order.
        s.nameOrder = {{"UPPER(e.LabExam)"}, {"e.LabExamID"}};
        return s;
    case Specimens:
        s.title = QStringLiteral("Specimens");
        s.noun = QStringLiteral("specimen");
        s.fields = {{"SpecimenID", "p.SpecimenID", "Code", 60},
                    {"Specimen", "p.Specimen", "Specimen", 300},
                    {"Class", "p.Class", "Class", 50},
                    {"ReportGroup", "p.ReportGroup", "Report Group", 160}};
        s.from = QStringLiteral("Build_File..tbCoLabSpecimen p");
        if (filter == QLatin1String("A"))
            s.filter = QStringLiteral("p.Active = 1");
        s.codeExpr = QStringLiteral("p.SpecimenID");
        s.numericCode = true;
        s.codeOrder = {{"p.SpecimenID"}};
        s.nameOrder = {{"UPPER(p.Specimen)"}, {"p.SpecimenID"}};
        return s;
    case Companies:
        s.title = filter == QLatin1String("V") ? QStringLiteral("Research Studies")
                                               : QStringLiteral("Companies and Research Studies");
        s.noun = filter == QLatin1String("V") ? QStringLiteral("research study") : QStringLiteral("account");
        s.fields = {{"AccountNum", "k.AccountNum", "Account No.", 90},
                    {"Company", "k.Company", "Company / Study", 380},
                    {"AccountType", "k.AccountType", ""},
                    {"ValidUntil", "k.ValidUntil", "Valid Until", 100}};
        s.from = QStringLiteral("Build_File..tbCoCompany k");
        // Here the filter is a value and not a switch: "V" is bound to the ? as the account type.
        // With an empty filter no condition is set at all, so inactive accounts are listed too.
        if (!filter.isEmpty()) {
            s.filter = QStringLiteral("k.AccountType = ? AND k.Active = 1");
            s.filterArgs = {filter};
        }
        s.codeExpr = QStringLiteral("k.AccountNum");
        s.codeOrder = {{"k.AccountNum"}};
        s.nameOrder = {{"UPPER(k.Company)"}, {"k.AccountNum"}};
        return s;
    case ExamSpecimens:
        s.title = QStringLiteral("Specimens of the Exam");
        s.noun = QStringLiteral("specimen for this exam");
        // The specimen columns go by other names than in the Specimens kind: the code is read as
        // ExamSpecimenID, not SpecimenID.
        s.fields = {{"ExamSpecimenID", "p.SpecimenID", "Code", 60},
                    {"ExamSpecimen", "p.Specimen", "Specimen", 300},
                    {"ExamID", "x.ExamID", ""}};
        s.from = QStringLiteral("Build_File..tbCoLabExamSpecimen x JOIN Build_File..tbCoLabSpecimen p "
                                "ON p.SpecimenID = x.SpecimenID");
        // Exam codes are numbers: another text names no exam.
        if (isNumber(filter)) {
            s.filter = QStringLiteral("x.ExamID = ? AND p.Active = 1");
            s.filterArgs = {filter.toLongLong()};
        } else {
            // A condition that is never true empties the list. Leaving the filter unset would
            // instead list the specimens of every exam.
            s.filter = QStringLiteral("1 = 0");
        }
        s.codeExpr = QStringLiteral("p.SpecimenID");
        s.numericCode = true;
        s.codeOrder = {{"p.SpecimenID"}};
        s.nameOrder = {{"UPPER(p.Specimen)"}, {"p.SpecimenID"}};
        return s;
    case ResultFormats:
        s.title = QStringLiteral("Result Form Formats");
        s.noun = QStringLiteral("result form format");
        s.fields = {{"FormCode", "f.FormCode", "Code", 60},
                    {"Description", "f.Description", "Description", 320},
                    {"FormType", "f.FormType", "Form Type", 80},
                    {"ValueType", "f.ValueType", "Value Type", 80}};
        s.from = QStringLiteral("Laboratory..tbLab_BuildFormFormats f");
        s.filter = QStringLiteral("f.Active = 1");
        s.codeExpr = QStringLiteral("f.FormCode");
        s.numericCode = true;
        s.codeOrder = {{"f.FormCode"}};
        s.nameOrder = {{"UPPER(f.Description)"}, {"f.FormCode"}};
        return s;
    case Reagents:
        s.title = QStringLiteral("Reagents");
        s.noun = QStringLiteral("reagent");
        s.fields = {{"ReagentCode", "r.ReagentCode", "Code", 60},
                    {"Reagent", "r.Reagent", "Reagent", 320},
                    {"Manufacturer", "r.Manufacturer", "Manufacturer", 200}};
        s.from = QStringLiteral("Build_File..tbCoLabReagent r");
        s.filter = QStringLiteral("r.Active = 1");
        s.codeExpr = QStringLiteral("r.ReagentCode");
        s.numericCode = true;
        s.codeOrder = {{"r.ReagentCode"}};
        s.nameOrder = {{"UPPER(r.Reagent)"}, {"r.ReagentCode"}};
        return s;
    default:
        return std::nullopt;
    }
}

// The dialog opens both when no entry has the typed code and when several match. A database error
// during the exact search is reported under the list's title and ends the search with an empty
// record.
hospital::CodeRecord clslabexams::showSearchForm(int kind, const QString &text, const QString &filter)
{
    const std::optional<ListSpec> def = listSpec(kind, filter);
    if (!def)
        return {};
    try {
        if (!m_connection || !m_connection->isOpen())
            m_connection = hospital::openComponentConnection(*m_config);
        const QList<QVariantMap> exact = hospital::ListSearch(*def).exact(*m_connection, text);
        if (exact.size() == 1)
            return hospital::CodeRecord(exact.first());
    } catch (const db::DbError &e) {
        // A connection that has failed is not kept, so the next search opens a new one.
        m_connection.reset();
        ui::showDbError(e, QStringLiteral("The search could not be completed.\n"), def->title);
        return {};
    }
    return hospital::CodeRecord(hospital::pickFromList(*m_connection, *def, text));
}

} // namespace LabSearchCodes
