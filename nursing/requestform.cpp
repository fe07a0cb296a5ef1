/*
 * Prepares and prints the laboratory request form. SaveCommunicationFormRows writes the form's
 * rows under a key and returns a section; PrintLabRequestForm then passes the header values, that
 * section and the print-rows key to the report. The rows therefore have to be saved before
 * printing.
 */
#include "nursing/requestform.h"

#include "charging/printrows.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/db/connection.h"

namespace nursing {

// Classifies by the shape of the number: "12345" is IN-PATIENT, "T100C" is REGULAR-PATIENT CASH
// BASIS, "T100" is CASH BASIS, and others, a blank one included, are REGULAR-PATIENT.
QString RequestFormPatientClass(const QString &idNumber)
{
    const QString shown = idNumber.trimmed();
    bool digits = !shown.isEmpty();
    for (const QChar ch : shown)
        digits = digits && ch.isDigit();
    if (digits)
        return QStringLiteral("IN-PATIENT");
    if (shown.startsWith(QLatin1Char('T'), Qt::CaseInsensitive)) {
        if (idNumber.endsWith(QLatin1Char('C'), Qt::CaseInsensitive))
            return QStringLiteral("REGULAR-PATIENT CASH BASIS");
        return QStringLiteral("CASH BASIS");
    }
    return QStringLiteral("REGULAR-PATIENT");
}

// The values carry no names, so their order is what ties them to the report; add or move one only
// together with it.
QVariantList requestFormValues(const RequestFormHeader &h, const QString &priority, const QString &section)
{
    return {core::session().HospitalAddress,
            h.line2,
            h.hospNum,
            h.idNum,
            h.name,
            h.age,
            h.sex,
            h.room,
            h.classification,
            h.chargeSlip,
            h.orNumber,
            priority,
            h.transplant,
            h.dialysis,
            h.physician,
            RequestFormPatientClass(h.idNum),
            charging::printRowsKey(),
            section};
}

void PrintLabRequestForm(const RequestFormHeader &header, const QString &priority, const QString &section,
                         FormOutput output)
{
    core::PrepareReport(core::ReportPath(QStringLiteral("\\LabRequestForm.RPT")), QStringLiteral("LABORATORY"),
                        requestFormValues(header, priority, section));
    core::ShowReport(false, QStringLiteral("LABORATORY REQUEST FORM"), output == FormOutput::Printer);
}

QString SaveCommunicationFormRows(db::Connection &c, const QString &key, const QList<RequestFormLine> &lines,
                                  const QString &requestingNurse)
{
    // Both clean-ups must run before the loop, or they would remove the rows just written.
    charging::ClearChargeSlipRows(c, key);
    c.call(QStringLiteral("Lab_CleanUp_tbLabRequestForm"), {key});
    QString section;
    for (const RequestFormLine &l : lines) {
        charging::SaveChargeSlipRow(c, {l.examCode, l.description, l.quantity, l.amount, l.remarks}, key);
        c.call(QStringLiteral("Lab_SaveRequestForm_Communication_New"),
               {QStringLiteral("LB"), l.examCode, l.specimenId, key, l.section, requestingNurse, l.priority, QString(),
                l.requestNum, l.remarks, l.requestNum.trimmed()});
        // The last line wins: sections A, B return B, and an empty list returns an empty string.
        section = l.section;
    }
    return section;
}

} // namespace nursing
