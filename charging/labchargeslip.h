#pragma once

#include "charging/chargeslip.h"
#include "charging/printrows.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

// LabChargeSlip.RPT, the charge slip of a document's print rows (the package
// assessment, the manual backlog entry; the reprints): the rows that the
// screen has just written under this session's key (printrows.h), under the
// patient, the document and the hospital. Its 21 values, in order from 0:
// patient name, account number, hospital number, charge slip, room, doctor,
// age, the number shown with the patient, the medical technologist, the date
// "mm/dd/yyyy", the hospital's title and address, the copy, sex, civil
// status, the time "hh:mm:ss AM/PM", (unused), the package, the print rows'
// key, the hospital's tax number, "OP-SERVICE" when the result goes to the
// out-patient service.
namespace db {
class Connection;
}

namespace charging {

struct LabChargeSlip {
    QString patientName, accountNum, hospNum, chargeSlip, room, doctor, age, idNumber, medTech;
    QDateTime printed; // the server's clock at the print
    QString copy = OriginalCopy;
    QString sex, civilStatus, package;
    bool opService = false;
};
// The values in the report's order; the hospital's identity from the session
// and the key of its print rows.
QVariantList labChargeSlipValues(const LabChargeSlip &slip);

// Writes the rows as this session's print rows, its earlier ones cleared,
// and reads what the slip takes from the server: the time of the print and
// the medical technologist of the user. Throws db::DbError.
void writeLabChargeSlipRows(db::Connection &connection, const QList<ChargeSlipPrintRow> &rows, LabChargeSlip &slip);

// Prints it straight to the default printer under the caption.
void PrintLabChargeSlip(const LabChargeSlip &slip, const QString &caption);

} // namespace charging
