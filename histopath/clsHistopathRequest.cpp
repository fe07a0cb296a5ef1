/*
 * Reads one saved request from the laboratory database into the object's members, by one of two
 * stored procedures according to the kind of request. Both reads follow the same path: call with
 * the trimmed number, stop if no row came, otherwise copy the first row column by column. Both
 * write to the same object, and the patient number and request date are members they share, so a
 * second read replaces those two even when it is of the other kind.
 */
#include "histopath/clsHistopathRequest.h"

#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace histopath {

namespace {

// A previous-cytology flag as stored: a number, or a truth word.
bool flag(const QVariant &value)
{
    // Null becomes empty text here, which is neither "true" nor a number, and so ends as false.
    const QString text = db::nzText(value).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double n = text.toDouble(&number);
    return number && n != 0;
}

} // namespace

bool clsHistopathRequest::GetRequest_Cytology(const QString &ControlNumber)
{
    db::Recordset rs =
        core::labConnection().call(QStringLiteral("Lab_RequestForm_Cytology_RetrieveRequest"), {ControlNumber.trimmed()});
    // Tested before the first member is assigned, so an unknown number leaves the previous request
    // whole rather than half replaced.
    if (rs.isEmpty())
        return false;
    rs.moveFirst();
    m_IDNumber = rs.text(QStringLiteral("IdNum"));
    m_Specimen = rs.text(QStringLiteral("Specimen"));
    m_ClincalHistory = rs.text(QStringLiteral("ClincalHistory"));
    m_XrayFindings = rs.text(QStringLiteral("XrayFindings"));
    m_ClinicalImpression = rs.text(QStringLiteral("ClinicalImpression"));
    m_Remarks = rs.text(QStringLiteral("Remarks"));
    m_RequestDate = rs.text(QStringLiteral("RequestDate"));
    // Read as a raw value, not as text like the columns above, so that flag can accept either
    // stored form.
    m_PreCytology = flag(rs.value(QStringLiteral("PrevCytology")));
    m_PreCytologyDate = db::toDate(rs.value(QStringLiteral("PrevCDate")));
    rs.close();
    return true;
}

// Same steps as the cytology read, with the surgical columns. Column names are matched as text at
// run time, so a renamed column is not noticed by the compiler.
bool clsHistopathRequest::GetRequest_Surgical(const QString &ControlNumber)
{
    db::Recordset rs =
        core::labConnection().call(QStringLiteral("Lab_RequestForm_Surgical_RetrieveRequest"), {ControlNumber.trimmed()});
    if (rs.isEmpty())
        return false;
    rs.moveFirst();
    m_IDNumber = rs.text(QStringLiteral("IdNum"));
    m_SourceOfTissue = rs.text(QStringLiteral("SourceOfTissue"));
    m_TypeOfOperation = rs.text(QStringLiteral("TypeOfOperation"));
    m_FindingsOfOperation = rs.text(QStringLiteral("FindingsOfOperation"));
    m_PreviousOperation = rs.text(QStringLiteral("PreviousOperation"));
    m_PreviousRadiation = rs.text(QStringLiteral("PreviousRadiation"));
    m_MenstrualHistory = rs.text(QStringLiteral("MenstrualHistory"));
    m_PertinentClinicalData = rs.text(QStringLiteral("PertinentClinicalData"));
    m_ClinicalDiagnosis = rs.text(QStringLiteral("ClinicalDiagnosis"));
    m_Questions = rs.text(QStringLiteral("Questions"));
    m_RequestDate = rs.text(QStringLiteral("RequestDate"));
    // Keeps the time of day as well as the date, where the cytology read takes a plain date for
    // the previous examination.
    m_OperationDate = db::toDateTime(rs.value(QStringLiteral("OperationDate")));
    rs.close();
    return true;
}

} // namespace histopath
