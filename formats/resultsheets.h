#pragma once

#include "formats/formatcodes.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The printouts of the result sheets: which report file each sheet is, with
// which values in which order, which subreports, under which caption and
// whether it goes straight to the printer.
//
// Every sheet reads its rows by the request number it is given (the
// laboratory master's RequestNum, one requested exam): the patient block,
// the exam, the results and their normal values, and who signs. A sample
// printout gives no request number, so every field but the hospital's name
// and address prints empty. To print a patient's result sheet, give the
// request's values:
//
//     formats::SheetValues v;
//     v.RequestNum = "10234";
//     formats::PrintResultSheet(formats::ResultSheet::Urinalysis, v);
//
// What each report reads, and from where, is described in the procedures of
// the sheets (hospitaldb/procedures/formats/resultsheets.cpp).
namespace formats {

// What a printout fills in beyond the hospital's name and address; a
// sample leaves every text empty and the flags as they are here.
struct SheetValues {
    QString RequestNum;  // the requested exam whose results print
    QString MedTech;     // who signs as medical technologist; empty: who entered the result
    QString Pathologist; // who signs as pathologist; empty: the exam's reader
    // The surgical pathology and cytology sheet: the form type of the
    // report ("X"), and whether it replaces an earlier report.
    QString HistopathFormType = QStringLiteral("X");
    bool Amended = false;
    // The list sheets: print the items that have no result as well.
    bool WithBlankItems = true;
};

struct SubreportCall {
    QString name;
    QVariantList values;
};

struct SheetPrintout {
    ResultSheet sheet;
    QString procedure;  // the sample's procedure ("PrintSampleAPTT")
    QString reportFile; // in the report folder
    QString caption;
    bool directPrint = false;
};

// The key by which the sheet's report reads its rows from
// Lab_Report_ResultSheet ("URINALYSIS"), which the result entry gives too,
// so that a form sheet's results are entered item by item.
QString sheetRowsKey(ResultSheet sheet);

// Every sheet, in the order of ResultSheet.
const QList<SheetPrintout> &sheetPrintouts();
const SheetPrintout &sheetPrintout(ResultSheet sheet);

// The values of the report, in order, and its subreports with theirs, for
// the hospital identity of the session.
QVariantList reportValues(ResultSheet sheet, const SheetValues &values);
QList<SubreportCall> subreportCalls(ResultSheet sheet, const SheetValues &values);

// Opens the sheet's report with those values, fills its subreports, and
// previews it under its caption, or prints it for the sheet that prints
// directly. A report that cannot be printed says so (core/reportengine.h).
void PrintResultSheet(ResultSheet sheet, const SheetValues &values);

} // namespace formats
