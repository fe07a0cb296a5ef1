/*
 * Describes four code lists as query specifications, finds one row through them and stores it in
 * the record of its kind. SearchListing takes the specification from listSpec, tries the criteria
 * as an exact code, falls back to the list dialog in search mode, and passes the row to keep. The
 * field names given in listSpec are the keys that keep reads, so the two must change together: a
 * name that no longer matches reads as empty text or 0 without an error. The connection must be
 * set before a search, or it ends as cancelled.
 */
#include "platform/hospital/codesearch.h"

#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/hospital/searchdialog.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/messages.h"

namespace CodeSearchForm {

using hospital::ListField;
using hospital::ListOrder;
using hospital::ListSpec;

std::optional<ListSpec> clsCodeSearch::listSpec(int kind)
{
    ListSpec s;
    switch (kind) {
    case Addresses:
        s.title = QStringLiteral("Addresses");
        s.noun = QStringLiteral("address");
        s.fields = {{"ResultCode", "a.ZipCode", "Zip Code", 80},
                    {"Town", "a.Town", "Town", 280},
                    {"Province", "a.Province", "Province", 180}};
        s.from = QStringLiteral("Build_File..tbCoAddress a");
        s.codeExpr = QStringLiteral("a.ZipCode");
        s.codeOrder = {{"a.ZipCode"}};
        // The code comes last to settle ties, so that a town with several zip codes is listed in a
        // fixed order.
        s.nameOrder = {{"UPPER(a.Town)"}, {"a.ZipCode"}};
        return s;
    case Doctors:
        s.title = QStringLiteral("Doctors");
        s.noun = QStringLiteral("doctor");
        s.fields = {{"ResultCode", "d.DoctorID", "Code", 70},
                    {"LastName", "d.LastName", "Last Name", 160},
                    {"FirstName", "d.FirstName", "First Name", 160},
                    {"MiddleName", "d.MiddleName", "Middle Name", 120},
                    {"Specialization", "d.Specialization", "Specialization", 240}};
        s.from = QStringLiteral("Build_File..tbCoDoctor d");
        s.filter = QStringLiteral("d.Active = 1");
        s.codeExpr = QStringLiteral("d.DoctorID");
        s.codeOrder = {{"d.DoctorID"}};
        s.nameOrder = {{"UPPER(d.LastName)"}, {"UPPER(d.FirstName)"}, {"d.DoctorID"}};
        s.nameParts = 2;
        return s;
    case LaboratoryExams:
        s.title = QStringLiteral("Laboratory Exams");
        s.noun = QStringLiteral("laboratory exam");
        // The rates and the form have an empty heading and no width, yet they must stay in the
        // list: keep copies them from the chosen row into the exam record.
        s.fields = {{"ResultCode", "e.LabExamID", "Code", 60},
                    {"LabExam", "e.LabExam", "Laboratory Exam", 320},
                    {"Section", "s.LabSection", "Section", 200},
                    {"RateA", "e.RateA", ""}, {"RateB", "e.RateB", ""}, {"RateC", "e.RateC", ""},
                    {"RateD", "e.RateD", ""}, {"RateE", "e.RateE", ""}, {"RateF", "e.RateF", ""},
                    {"RateG", "e.RateG", ""}, {"Form", "e.Form", ""}};
        // The left join keeps an exam whose SectionID matches no section; its Section is then
        // Null.
        s.from = QStringLiteral("Build_File..tbCoLabExam e LEFT JOIN Build_File..tbCoLabSection s "
                                "ON s.LabSectionID = e.SectionID");
        s.codeExpr = QStringLiteral("e.LabExamID");
        s.numericCode = true;
        s.codeOrder = {{"e.LabExamID"}};
        s.nameOrder = {{"UPPER(e.LabExam)"}, {"e.LabExamID"}};
        return s;
    case LaboratorySections:
        s.title = QStringLiteral("Laboratory Sections");
        s.noun = QStringLiteral("laboratory section");
        s.fields = {{"ResultCode", "s.LabSectionID", "Code", 50},
                    {"LabSection", "s.LabSection", "Section", 300},
                    {"SectionHead", "s.SectionHead", "Section Head", 240}};
        s.from = QStringLiteral("Build_File..tbCoLabSection s");
        s.filter = QStringLiteral("s.Active = 1");
        s.codeExpr = QStringLiteral("s.LabSectionID");
        s.codeOrder = {{"s.LabSectionID"}};
        s.nameOrder = {{"UPPER(s.LabSection)"}, {"s.LabSectionID"}};
        return s;
    default:
        return std::nullopt;
    }
}

bool clsCodeSearch::SearchListing(const QString &criteria, int kind)
{
    // Set before anything can fail, so that each early return below leaves the search marked as
    // cancelled. It is cleared once a record has been stored.
    m_cancelled = true;
    const std::optional<ListSpec> def = listSpec(kind);
    if (!def || !m_connection)
        return false;
    // The company name goes into the title of a copy, used for the dialog and the error message;
    // the exact lookup works from the plain specification.
    ListSpec shown = *def;
    if (!m_companyName.isEmpty())
        shown.title += QStringLiteral(" - ") + m_companyName;

    QVariantMap record;
    try {
        const QList<QVariantMap> exact = hospital::ListSearch(*def).exact(*m_connection, criteria);
        // A single match is taken without asking. With none or several the record stays empty,
        // which leads to the list in search mode and to a cancelled search otherwise.
        if (exact.size() == 1)
            record = exact.first();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("The search could not be completed.\n"), shown.title);
        return false;
    }
    if (record.isEmpty() && m_searchMode)
        record = hospital::pickFromList(*m_connection, shown, criteria);
    // Returning before keep leaves the kind's earlier record untouched, so a caller must check the
    // result or Cancelled() before reading the record.
    if (record.isEmpty())
        return false;
    keep(kind, record);
    m_cancelled = false;
    return true;
}

void clsCodeSearch::keep(int kind, const QVariantMap &r)
{
    // Both readers accept a key that is not in the row: QVariantMap gives an invalid value for it,
    // which becomes empty text or 0.
    const auto text = [&r](const char *name) { return db::nzText(r.value(QString::fromLatin1(name))); };
    const auto number = [&r](const char *name) { return db::nzNumber(r.value(QString::fromLatin1(name))); };
    switch (kind) {
    case Addresses:
        // Filled by position, so the order must follow the members of AddressEntry; the doctor and
        // section records below depend on their structs in the same way.
        m_address = {text("ResultCode"), text("Town"), text("Province")};
        break;
    case Doctors:
        m_doctor = {text("ResultCode"), text("LastName"), text("FirstName")};
        break;
    case LaboratoryExams:
        m_exam.ResultCode = text("ResultCode");
        m_exam.LabExam = text("LabExam");
        m_exam.RateA = number("RateA");
        m_exam.RateB = number("RateB");
        m_exam.RateC = number("RateC");
        m_exam.RateD = number("RateD");
        m_exam.RateE = number("RateE");
        m_exam.RateF = number("RateF");
        m_exam.RateG = number("RateG");
        m_exam.Form = text("Form");
        break;
    case LaboratorySections:
        m_section = {text("ResultCode"), text("LabSection")};
        break;
    // Not reached from SearchListing, which has already turned away kinds that listSpec does not
    // know.
    default:
        break;
    }
}

} // namespace CodeSearchForm
