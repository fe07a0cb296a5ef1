/*
 * Prints a laboratory charge slip in two stages: the exam rows are stored in the database under a
 * print key, then the report is opened with a list of values that includes the same key.
 */
#include "charging/labchargeslip.h"

#include "charging/printrows.h"
#include "core/modLab.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/dates/dates.h"

namespace charging {

// The values go by position, so the order must be kept. The empty string holds the 17th place;
// removing it would shift the package, key and later values.
QVariantList labChargeSlipValues(const LabChargeSlip &slip)
{
    const core::Session &s = core::session();
    return {slip.patientName,
            slip.accountNum,
            slip.hospNum,
            slip.chargeSlip,
            slip.room,
            slip.doctor,
            slip.age,
            slip.idNumber,
            slip.medTech,
            dates::mdy(slip.printed.date()),
            s.HospitalTitle,
            s.HospitalAddress,
            slip.copy,
            slip.sex,
            slip.civilStatus,
            dates::time12(slip.printed.time()),
            QString(),
            slip.package,
            printRowsKey(),
            s.HospitalTin,
            slip.opService ? QStringLiteral("OP-SERVICE") : QString()};
}

// Call before printing, since it fills in the print time and medTech. Old rows under the key are
// cleared first so they cannot mix with the new ones.
void writeLabChargeSlipRows(db::Connection &c, const QList<ChargeSlipPrintRow> &rows, LabChargeSlip &slip)
{
    const QString key = printRowsKey();
    slip.printed = c.serverNow();
    ClearChargeSlipRows(c, key);
    for (const ChargeSlipPrintRow &row : rows)
        SaveChargeSlipRow(c, row, key);
    slip.medTech = core::GetMedTechName();
}

void PrintLabChargeSlip(const LabChargeSlip &slip, const QString &caption)
{
    core::PrepareReport(core::ReportPath(QStringLiteral("\\LabChargeSlip.RPT")), QStringLiteral("Laboratory"),
                        labChargeSlipValues(slip));
    core::ShowReport(false, caption, true);
}

} // namespace charging
