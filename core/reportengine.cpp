/*
 * Takes one report launch at a time from opening the report to printing or previewing it. The open
 * report, its name for messages and a failure mark are kept in variables shared by the three
 * steps, so the steps of two launches must not be mixed. PrepareReport resets that state,
 * PrepareSubreport adds to the open report, and ShowReport uses it up. A ReportError raised in a
 * step is turned into a message by fail, and the later steps of the launch then stay silent. While
 * recording is on, the steps also note what they were asked to do.
 */
#include "core/reportengine.h"

#include "core/session.h"
#include "platform/reports/render.h"
#include "platform/reports/reporterror.h"
#include "platform/settings/settings.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace core {

namespace {

// Owned here: a pointer taken from CurrentReport is no longer valid after ReleaseCurrentReport or
// the next PrepareReport.
std::unique_ptr<reports::Report> g_current;
// The report named by the launch in progress, and whether it failed: a
// failed launch says so once and then does nothing until the next one.
QString g_launchName;
bool g_failed = false;
bool g_recording = false;
QList<ReportLaunch> g_launches;

QString displayName(const QString &path)
{
    // Screens name files with backslashes, which QFileInfo does not take as separators on every
    // platform.
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = QFileInfo(p).fileName();
    return name.isEmpty() ? path : name;
}

// Marks and tells, but does not release the report; ShowReport does that when it meets the mark.
void fail(const QString &cause)
{
    g_failed = true;
    ui::critical(QStringLiteral("The report \"%1\" cannot be printed: %2.").arg(g_launchName, cause),
                 QStringLiteral("Report"));
}

// Gives a report or subreport what every launch gives it.
void fill(reports::Report &report, const QString &databaseName, const QVariantList &values)
{
    report.setCompanyName(session().HospitalCompany);
    report.pointTablesTo(databaseName);
    report.setParameterValues(values);
}

bool knownDatabase(const QString &name)
{
    // Case is ignored because callers write both "LABORATORY" and "Laboratory".
    for (const QString &d : db::hospitalDatabases())
        if (d.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void checkDatabase(const QString &name)
{
    if (!knownDatabase(name))
        throw reports::ReportError(QStringLiteral("there is no database \"%1\"").arg(name));
}

} // namespace

::reports::Report *CurrentReport() { return g_current.get(); }

void ReleaseCurrentReport() { g_current.reset(); }

QString ReportFolder()
{
    const QString set =
        settings::value(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder")).toString();
    // A setting of blanks counts as not set.
    if (!set.trimmed().isEmpty())
        return set;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("reports"));
}

QString ReportPath(const QString &fileName)
{
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With a leading slash the name could count as an absolute path, and QDir::filePath would then
    // return it without the folder.
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return QDir(ReportFolder()).filePath(name);
}

void recordReportLaunches(bool on)
{
    g_recording = on;
    // The list is emptied on switching off as well, so it has to be read before that.
    g_launches.clear();
}

QList<ReportLaunch> recordedReportLaunches() { return g_launches; }

void PrepareReport(const QString &reportPath, const QString &databaseName, const QVariantList &values)
{
    // Noted before anything is opened, so that a launch that fails is in the list too.
    if (g_recording) {
        ReportLaunch launch;
        launch.path = reportPath;
        launch.database = databaseName;
        launch.values = values;
        g_launches.append(launch);
    }
    // The old report goes first: if opening fails, nothing is left that ShowReport could print by
    // mistake.
    ReleaseCurrentReport();
    g_failed = false;
    g_launchName = displayName(reportPath);
    try {
        checkDatabase(databaseName);
        // The report stays in a local pointer until it is completely filled, so an exception on
        // the way leaves CurrentReport null.
        std::unique_ptr<reports::Report> report = reports::Report::open(reportPath, ReportFolder());
        g_launchName = report->name();
        report->setConnection(session().LabConnection);
        fill(*report, databaseName, values);
        g_current = std::move(report);
    } catch (const reports::ReportError &e) {
        fail(e.cause());
    }
}

void PrepareSubreport(const QString &subreportName, const QString &databaseName, const QVariantList &values)
{
    // The subreport belongs to the latest launch noted. The list can be empty when recording was
    // switched on between the two steps.
    if (g_recording && !g_launches.isEmpty())
        g_launches.last().subreports.append({subreportName, databaseName, values});
    if (g_failed)
        return;
    try {
        // Thrown inside the try, so that a missing report is told in the same way as a failure of
        // the report itself.
        if (!g_current)
            throw reports::ReportError(QStringLiteral("no report is open for its subreport \"%1\"").arg(subreportName));
        checkDatabase(databaseName);
        reports::Report *sub = g_current->openSubreport(subreportName);
        if (!sub)
            throw reports::ReportError(QStringLiteral("it holds no subreport \"%1\"").arg(subreportName));
        fill(*sub, databaseName, values);
    } catch (const reports::ReportError &e) {
        fail(e.cause());
    }
}

// Leaves by one of four ways: an earlier failure, nothing prepared, direct printing or the
// preview. A normal return leaves no report open and the failure mark cleared.
void ShowReport(bool showGroupTree, const QString &caption, bool directPrint)
{
    if (g_recording && !g_launches.isEmpty()) {
        ReportLaunch &l = g_launches.last();
        l.shown = true;
        l.groupTree = showGroupTree;
        l.caption = caption;
        l.directPrint = directPrint;
    }
    // The message was already shown by the step that failed; here the launch is just closed.
    if (g_failed) {
        ReleaseCurrentReport();
        g_failed = false;
        return;
    }
    if (!g_current) {
        // Without a prepared report the name of an earlier launch could still stand here, so the
        // caption names the report in the message.
        g_launchName = caption;
        fail(QStringLiteral("no report was prepared"));
        g_failed = false;
        return;
    }
    if (directPrint) {
        try {
            reports::PrintOutcome out;
            {
                // The inner block ends the wait before the message about the PDF can open.
                ui::Hourglass wait;
                out = reports::printToDefaultPrinter(*g_current, caption.isEmpty() ? g_current->name() : caption);
            }
            ReleaseCurrentReport();
            if (out.savedAsPdf())
                ui::inform(reports::savedAsPdfMessage(out.pdfPath), QStringLiteral("Message"));
        } catch (const reports::ReportError &e) {
            // The mark that fail sets is cleared again below, because the launch ends here and no
            // later step has to be silenced.
            fail(e.cause());
            ReleaseCurrentReport();
            g_failed = false;
        }
        return;
    }
    // The pages are laid out before the window opens, so that a failing
    // statement shows its message instead of an empty viewer.
    try {
        ui::Hourglass wait;
        g_current->document();
    } catch (const reports::ReportError &e) {
        fail(e.cause());
        ReleaseCurrentReport();
        g_failed = false;
        return;
    }
    ui::screens().showModal(QStringLiteral("frmReportViewer"), {{QStringLiteral("ShowGroupTree"), showGroupTree},
                                                                 {QStringLiteral("DirectPrint"), false},
                                                                 {QStringLiteral("Caption"), caption}});
    // The viewer releases the report as it unloads; a viewer that could not
    // open leaves nothing behind either.
    ReleaseCurrentReport();
}

} // namespace core
