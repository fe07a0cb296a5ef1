// Prints the fixture list directly through the report engine, as a screen
// does, on whatever default printer CUPS_SERVER's scheduler offers; then
// says on its standard output what it saw. Started by tst_cupsprint.
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/reports/render.h"
#include "platform/settings/settings.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/fixture.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <cstdio>

// The exit status is 2 when the caption is missing and 0 in all other cases, even when no report
// opened, so a caller has to judge the run by the key=value lines.
int main(int argc, char *argv[])
{
    // The platform must be in the environment before QApplication is constructed, which reads it;
    // a value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::prepareTestRun();
    if (argc < 2) {
        std::fprintf(stderr, "usage: helper_cupsprint CAPTION\n");
        return 2;
    }
    const QString caption = QString::fromLocal8Bit(argv[1]);

    testsupport::TestDatabase db(false);
    core::session().LabConnection = db.open();
    core::session().HospitalCompany = QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL");
    reportfixture::createCharges(*core::session().LabConnection, QStringLiteral("Laboratory"), reportfixture::charges(40));
    QTemporaryDir output;
    // Templates come from the fixture folder, and the output folder is a temporary one that is
    // deleted when main returns.
    settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"),
                       reportfixture::folder());
    settings::setValue(settings::laboratoryApplication(), QStringLiteral("Printing"), QStringLiteral("OutputFolder"),
                       output.path());

    testsupport::ScriptedMessages messages;
    testsupport::ScriptedScreens screens;
    core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargesBySection.rpt")), QStringLiteral("Laboratory"),
                        {QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"), QStringLiteral("CHARGES BY SECTION"),
                         QStringLiteral("Manila")});
    // Counted before ShowReport, since the report may no longer be open afterwards; -1 means that
    // none was prepared. The later open= line tells whether one is still open.
    const int pages = core::CurrentReport() ? reports::countPages(*core::CurrentReport()) : -1;
    // The name is empty when there is no default printer.
    std::printf("default=%s\n", qPrintable(QPrinterInfo::defaultPrinter().printerName()));
    core::ShowReport(false, caption, true);
    std::printf("pages=%d\n", pages);
    std::printf("windows=%d\n", int(screens.requests.size()));
    std::printf("open=%d\n", core::CurrentReport() ? 1 : 0);
    // Line breaks become blanks so that each message stays on one output line.
    for (const QString &m : messages.texts())
        std::printf("message=%s\n", qPrintable(QString(m).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    core::resetSession();
    return 0;
}
