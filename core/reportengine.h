#pragma once

#include "platform/reports/report.h"

#include <QString>
#include <QVariantList>

// The report engine every screen prints through:
//
//     core::PrepareReport(core::ReportPath("\\AuditReport.rpt"), "Laboratory",
//                         {from, to, s.HospitalCompany, s.HospitalAddress});
//     core::PrepareSubreport("SummaryReport", "LABORATORY", {...});   // any number
//     core::ShowReport(false, "Laboratory Audit Report", false);      // exactly once
//
// PrepareReport opens the report file into CurrentReport (releasing one that
// is still open), gives it the company name, points every table to the
// database and fills its parameter fields by position. PrepareSubreport does
// the same for a subreport of CurrentReport. ShowReport prints CurrentReport
// on the default printer without a dialog and releases it, or previews it in
// a new modal frmReportViewer with the caption as its title.
//
// The data is read through the application's own connection,
// session().LabConnection; no password passes through here. A launch that
// fails at any step (report file missing or unreadable, no such subreport, a
// value that its field does not take, a failing statement, a printer
// failure) shows one message naming the report and the cause, and nothing is
// printed or shown; the rest of that launch does nothing, and the next
// PrepareReport starts afresh.
namespace core {

void PrepareReport(const QString &reportPath, const QString &databaseName, const QVariantList &values);
void PrepareSubreport(const QString &subreportName, const QString &databaseName, const QVariantList &values);
void ShowReport(bool showGroupTree, const QString &caption, bool directPrint);

// What each launch asked of the engine, kept while recording is on (tests
// read it to see which file a screen opened, how, and with what).
struct ReportLaunch {
    struct Subreport {
        QString name;
        QString database;
        QVariantList values;
    };
    QString path;
    QString database;
    QVariantList values;
    QList<Subreport> subreports;
    bool shown = false; // ShowReport was called
    bool groupTree = false;
    QString caption;
    bool directPrint = false;
};
void recordReportLaunches(bool on);
QList<ReportLaunch> recordedReportLaunches();

// The one open report; nullptr when none is.
::reports::Report *CurrentReport();
void ReleaseCurrentReport();

// The folder of the report files: the "Reports/Folder" setting, else the
// "reports" folder beside the program.
QString ReportFolder();
// The path of a report file named as the screens name them, with or
// without the leading backslash ("\AuditReport.rpt").
QString ReportPath(const QString &fileName);

} // namespace core
