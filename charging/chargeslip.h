#pragma once

#include <QString>

// The charge slip of one posting, LabChargeslip_NewFormat.rpt, as the
// out-patient, cash-patient and in-patient screens print it:
//
//     charging::PrintChargeSlip(txtRequestEntry[0]->text(), m_chargeSlip,
//                               QStringLiteral("Outpatient Chargeslip"), charging::SlipOutput::Printer);
//
// The report reads the document's lines itself (Lab_Report_ChargeSlip): a
// charge slip's standing charges, or an assessment's rows, with the patient,
// the requesting doctor and the user. Its four values, in order: the
// hospital's address, the copy, the visit, admission or ID number (trimmed)
// and the charge-slip or assessment number (trimmed). A print that fails
// tells the user why and prints nothing; the posting stays as it is.
namespace charging {

enum class SlipOutput {
    Printer, // straight to the default printer (out-patient, cash patient)
    Viewer,  // the report viewer, from which the clerk prints (in-patient)
};

inline const QString OriginalCopy = QStringLiteral("Original Copy");
inline const QString DuplicateCopy = QStringLiteral("Duplicate Copy");

void PrintChargeSlip(const QString &idNumber, const QString &documentNumber, const QString &caption, SlipOutput output,
                     const QString &copy = OriginalCopy);

} // namespace charging
