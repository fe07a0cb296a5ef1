/*
 * Holds one fixed table that says, for each result sheet, which report file prints it, in which
 * order its values go and which subreports it fills. Callers name a sheet by its enumerator and
 * the table row is found by position, so the table and the enumeration must keep the same order.
 * PrintResultSheet is the path through it: it looks up the row, combines the caller's values with
 * the session's hospital identity, prepares the report, then its subreports, and finally shows it.
 * The tables are built on first use and then only read; the hospital's name and address are read
 * anew from the session at each call.
 */
#include "formats/resultsheets.h"

#include "core/reportengine.h"
#include "core/session.h"

namespace formats {

namespace {

// The order of the values each report takes.
enum class Values {
    AddressRequest,    // address, request
    RequestAddress,    // request, address
    CompanyAddress,    // company, address, request, technologist, pathologist
    Histopath,         // ... then the form type and the amended flag
    ShortFormWithRemark, // ... then the flag for items without a result
};

// One row of the table: the public part that callers may see, and the rules for filling the
// report, which stay in this unit.
struct SheetDef {
    SheetPrintout printout;
    Values values;
    QStringList subreports;
    bool subreportsTakeFlag = false; // (request, flag) instead of (request)
};

// Builds the table once, on the first call, and hands out the same list afterwards. References
// into it, such as those sheetDef returns, therefore stay valid for the rest of the run.
const QList<SheetDef> &sheetDefs()
{
    static const QList<SheetDef> defs = [] {
        using S = ResultSheet;
        // Shortens a row to what differs from the usual sheet: without the last three arguments it
        // has no subreports, no flag for them and a preview instead of direct printing. StoolExam
        // is the row that sets direct, and PreFormatted the one that sets flag, so the position of
        // each trailing bool matters.
        const auto sheet = [](S s, const char *procedure, const char *file, const char *caption, Values values,
                              QStringList subreports = {}, bool flag = false, bool direct = false) {
            return SheetDef{{s, QString::fromLatin1(procedure), QString::fromLatin1(file), QString::fromLatin1(caption),
                             direct},
                            values,
                            subreports,
                            flag};
        };
        // Keep the rows in the order of the ResultSheet enumerators. sheetDef takes a row by the
        // enumerator's number, so a row added or moved in one place alone would print another
        // sheet's report with the wrong values.
        return QList<SheetDef>{
            sheet(S::APTT, "PrintSampleAPTT", "LabPrint_APTT.RPT", "APTT Result", Values::AddressRequest),
            sheet(S::Crossmatch, "PrintSampleCrossmatch", "LabPrint_Crossmatch.RPT", "Crossmatch Result",
                  Values::CompanyAddress),
            sheet(S::FlowCytometry, "PrintSampleFlowCytometry", "LabPrint_FlowCytometry.RPT", "Flowcytometry Result",
                  Values::CompanyAddress),
            sheet(S::HLAScreening, "PrintSampleHLAScreening", "LabPrint_HLA_Screening.RPT",
                  "HLA Antibody Screening Result", Values::CompanyAddress),
            sheet(S::HLASpecific, "PrintSampleHLASpecific", "LabPrint_HLA_Specific.RPT", "HLA Antibody Specific Result",
                  Values::CompanyAddress),
            sheet(S::CultureSensitivity, "PrintSampleCultureSensitivity", "LabPrint_CS.RPT", "Kirby - Bauer Method",
                  Values::RequestAddress, {QStringLiteral("Antibiotic")}),
            sheet(S::Histopath, "PrintSampleHistopath", "LabPrint_Histopath.RPT", "Surgical Pathology / Cytology Report",
                  Values::Histopath),
            sheet(S::Urinalysis, "PrintSampleUrinalysis", "LabPrint_Urinalysis.RPT", "", Values::AddressRequest),
            sheet(S::Widal, "PrintSampleWidal", "LabPrint_Widal.RPT", "", Values::AddressRequest),
            sheet(S::StoneAnalysis, "PrintSampleStoneAnalysis", "LabPrint_StoneAnalysis.RPT", "Stone Analysis Result",
                  Values::CompanyAddress),
            sheet(S::StoolExam, "PrintSampleStoolExam", "LabPrint_StoolExam.RPT", "Stool Analysis Result",
                  Values::AddressRequest, {}, false, true),
            sheet(S::Papsmear, "PrintSamplePapsmear", "LabPrint_Papsmear.RPT", "Department of Laboratory Medicine",
                  Values::CompanyAddress),
            sheet(S::PreFormatted, "PrintSamplePreFormatted", "LabPrint_PreFormattedExams.RPT",
                  "Department of Laboratory Medicine", Values::CompanyAddress,
                  {QStringLiteral("ShortForm.rpt"), QStringLiteral("NormalValueFormat.rpt"),
                   QStringLiteral("ConversionFactor.rpt"), QStringLiteral("SpecificColumn1.rpt"),
                   QStringLiteral("SpecificColumn2.rpt"), QStringLiteral("NormalValueRangeFormat.rpt")},
                  true),
            sheet(S::Lupus, "PrintSampleLupus", "LabPrint_Lupus.RPT", "CYA Result", Values::CompanyAddress),
            sheet(S::WithNormalValues, "PrintSampleWithNormalValues", "LabPrint_With_NormalValues.RPT",
                  "Laboratory Result", Values::AddressRequest, {QStringLiteral("Conversion"), QStringLiteral("SI")}),
            sheet(S::Fecalysis, "PrintSampleFecalysis", "LabPrint_Fecalysis.RPT", "Clinical Microscopy Result",
                  Values::AddressRequest),
            sheet(S::WithCutOff, "PrintSampleWithCutOff", "LabPrint_WithCutOff.RPT", "Laboratory Result",
                  Values::AddressRequest),
            sheet(S::ShortFormWithRemark, "PrintSampleShortFormWithRemark", "LabPrint_ShortFormWIthRemark.RPT",
                  "Laboratory Result", Values::ShortFormWithRemark),
            sheet(S::WithInterpretation, "PrintSampleWithInterpretation", "LabPrint_WithInterpretation.RPT",
                  "Laboratory Result With Interpretation", Values::CompanyAddress),
            sheet(S::SemenAnalysis, "PrintSampleSemenAnalysis", "LabPrint_SemenAnalysis.RPT", "Semen Analysis Report",
                  Values::AddressRequest),
        };
    }();
    return defs;
}

// The enumerator's number is the row's index: APTT is row 0, Crossmatch row 1. The list must have
// a row for the number, because at() does not accept an index past the end.
const SheetDef &sheetDef(ResultSheet sheet) { return sheetDefs().at(int(sheet)); }

// Yes or no as the "1" or "0" text in which reports take the blank-items flag.
QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

// A separate mapping from the table: the keys are not derivable from the enumerator names
// (CultureSensitivity gives "CULTURE", WithCutOff "CUTOFF"), and rows are stored under them, so a
// changed key no longer finds rows entered under the old one.
QString sheetRowsKey(ResultSheet sheet)
{
    // There is no default case, so a compiler that checks enumerations can point out a sheet added
    // without a key.
    switch (sheet) {
    case ResultSheet::APTT: return QStringLiteral("APTT");
    case ResultSheet::Crossmatch: return QStringLiteral("CROSSMATCH");
    case ResultSheet::FlowCytometry: return QStringLiteral("FLOWCYTOMETRY");
    case ResultSheet::HLAScreening: return QStringLiteral("HLASCREENING");
    case ResultSheet::HLASpecific: return QStringLiteral("HLASPECIFIC");
    case ResultSheet::CultureSensitivity: return QStringLiteral("CULTURE");
    case ResultSheet::Histopath: return QStringLiteral("HISTOPATH");
    case ResultSheet::Urinalysis: return QStringLiteral("URINALYSIS");
    case ResultSheet::Widal: return QStringLiteral("WIDAL");
    case ResultSheet::StoneAnalysis: return QStringLiteral("STONE");
    case ResultSheet::StoolExam: return QStringLiteral("STOOL");
    case ResultSheet::Papsmear: return QStringLiteral("PAPSMEAR");
    case ResultSheet::PreFormatted: return QStringLiteral("PREFORMATTED");
    case ResultSheet::Lupus: return QStringLiteral("LUPUS");
    case ResultSheet::WithNormalValues: return QStringLiteral("NORMALVALUES");
    case ResultSheet::Fecalysis: return QStringLiteral("FECALYSIS");
    case ResultSheet::WithCutOff: return QStringLiteral("CUTOFF");
    case ResultSheet::ShortFormWithRemark: return QStringLiteral("SHORTFORMREMARK");
    case ResultSheet::WithInterpretation: return QStringLiteral("INTERPRETATION");
    case ResultSheet::SemenAnalysis: return QStringLiteral("SEMEN");
    }
    // Reached only by a number that is none of the cases above; the key is then empty.
    return {};
}

// Copies the public part of each table row once, in table order, so callers can list the sheets
// without seeing how their values are arranged.
const QList<SheetPrintout> &sheetPrintouts()
{
    static const QList<SheetPrintout> all = [] {
        QList<SheetPrintout> out;
        for (const SheetDef &d : sheetDefs())
            out << d.printout;
        return out;
    }();
    return all;
}

const SheetPrintout &sheetPrintout(ResultSheet sheet) { return sheetDef(sheet).printout; }

// Reports take their values by position, not by name, so the order inside each list is what
// matters. The row's Values entry picks the list; two sheets with the same entry get identical
// lists.
QVariantList reportValues(ResultSheet sheet, const SheetValues &v)
{
    const core::Session &s = core::session();
    switch (sheetDef(sheet).values) {
    case Values::AddressRequest: return {s.HospitalAddress, v.RequestNum};
    case Values::RequestAddress: return {v.RequestNum, s.HospitalAddress};
    case Values::CompanyAddress: return {s.HospitalCompany, s.HospitalAddress, v.RequestNum, v.MedTech, v.Pathologist};
    case Values::Histopath:
        // The amended flag goes as the word "True" or "False", unlike the blank-items flag below,
        // which goes as "1" or "0". The two forms are not interchangeable here, as each is passed
        // to its report as text.
        return {s.HospitalCompany, s.HospitalAddress, v.RequestNum, v.MedTech, v.Pathologist, v.HistopathFormType,
                v.Amended ? QStringLiteral("True") : QStringLiteral("False")};
    case Values::ShortFormWithRemark:
        return {s.HospitalCompany, s.HospitalAddress, v.RequestNum, v.MedTech, v.Pathologist,
                flagText(v.WithBlankItems)};
    }
    return {};
}

// Gives each subreport of the row its own values, in the order of the row. With request "10234"
// and WithBlankItems true, PreFormatted gives six calls with ("10234", "1"), WithNormalValues two
// calls with ("10234"), and Urinalysis an empty list.
QList<SubreportCall> subreportCalls(ResultSheet sheet, const SheetValues &v)
{
    const SheetDef &d = sheetDef(sheet);
    QList<SubreportCall> calls;
    for (const QString &name : d.subreports) {
        QVariantList values{v.RequestNum};
        if (d.subreportsTakeFlag)
            values << flagText(v.WithBlankItems);
        calls << SubreportCall{name, values};
    }
    return calls;
}

// The order of the calls counts: the main report is prepared first, the subreports are filled for
// it, and only then is it shown. No report is named again after the first call, so another report
// must not be prepared in between.
void PrintResultSheet(ResultSheet sheet, const SheetValues &values)
{
    const SheetPrintout &p = sheetPrintout(sheet);
    core::PrepareReport(core::ReportPath(p.reportFile), QStringLiteral("LABORATORY"), reportValues(sheet, values));
    for (const SubreportCall &sub : subreportCalls(sheet, values))
        core::PrepareSubreport(sub.name, QStringLiteral("LABORATORY"), sub.values);
    core::ShowReport(false, p.caption, p.directPrint);
}

} // namespace formats
