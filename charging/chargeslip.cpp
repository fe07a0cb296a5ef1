/*
 * Builds one charge slip in two steps: PrepareReport() loads the report with its four values in
 * fixed order, then ShowReport(), which is given no report name, outputs it.
 */
#include "charging/chargeslip.h"

#include "core/reportengine.h"
#include "core/session.h"

namespace charging {

void PrintChargeSlip(const QString &idNumber, const QString &documentNumber, const QString &caption, SlipOutput output,
                     const QString &copy)
{
    core::PrepareReport(core::ReportPath(QStringLiteral("\\LabChargeslip_NewFormat.rpt")), QStringLiteral("Laboratory"),
                        {core::session().HospitalAddress, copy, idNumber.trimmed(), documentNumber.trimmed()});
    core::ShowReport(false, caption, output == SlipOutput::Printer);
}

} // namespace charging
