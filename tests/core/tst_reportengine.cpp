/*
 * Drives the report engine through its three steps: PrepareReport opens a report file with a
 * database and values, PrepareSubreport optionally fills a part of it, and ShowReport prints or
 * previews it and then releases it. Tables are created once; the session, output folder, scripted
 * screens and scripted messages are new for each test. Printed results are checked by reading the
 * text of the PDF left in the output folder, previews by the screen request they make. The
 * prepared report is shared engine state, so the tests also check that none stays open after a
 * launch, good or failed.
 */
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/reports/report.h"
#include "platform/settings/settings.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/fixture.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>

using namespace testsupport;

namespace {

// Goes into the session as HospitalCompany in init(). No test passes it as a value, so finding it
// on a page shows that the engine took it from the session.
const QString Company = QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL");
const QString Address = QStringLiteral("1204 Rizal Avenue, Sta. Cruz, Manila");

// The values of ChargesBySection.rpt in the order of its parameter fields: from, to, title,
// address. Values are matched by position, so the order here matters and the names do not.
QVariantList listValues()
{
    return {QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"), QStringLiteral("CHARGES BY SECTION"), Address};
}

// The values of ChargeSlipForm.rpt in field order, with the address first, unlike listValues()
// where it comes last.
QVariantList slipValues()
{
    return {Address, QStringLiteral("Original Copy"), QStringLiteral("OPD-2026-0042"), QStringLiteral("C000123L")};
}

// Writes one of two application settings: "reports" sets Reports/Folder, where report files are
// looked up, and any other key sets Printing/OutputFolder, where the PDFs go.
void setFolder(const QString &key, const QString &folder)
{
    settings::setValue(settings::laboratoryApplication(), key == QLatin1String("reports") ? QStringLiteral("Reports")
                                                                                          : QStringLiteral("Printing"),
                       key == QLatin1String("reports") ? QStringLiteral("Folder") : QStringLiteral("OutputFolder"), folder);
}

} // namespace

class tst_ReportEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Replaced in every init(), so the PDFs counted in a test are its own and not those of the
    // test before.
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<ScriptedScreens> m_screens;
    std::unique_ptr<ScriptedMessages> m_messages;

    QStringList printouts() const
    {
        return QDir(m_out->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    // The one PDF that a print left in the output folder, as a reader sees it.
    QString printedText()
    {
        const QStringList files = printouts();
        // The check macros return from a void function and cannot be used here. The count is
        // returned as text instead, so a caller's contains() fails and, where it prints the text,
        // shows how many files there were.
        if (files.size() != 1)
            return QStringLiteral("%1 files printed").arg(files.size());
        return reportfixture::squeezed(reportfixture::pdfText(QDir(m_out->path()).filePath(files.first())));
    }

private slots:
    // Runs once before the tests. Printing is kept off real printers first, so a direct print ends
    // as a PDF. The charges go into Laboratory and not into Billing, which the failing-statement
    // rows further down depend on.
    void initTestCase()
    {
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>(false);
        auto c = m_db->open();
        reportfixture::createCharges(*c, QStringLiteral("Laboratory"), reportfixture::charges(40));
        reportfixture::createSlip(*c);
    }
    // Starts each test from a fresh session. The reset comes before the assignments, since it
    // would otherwise wipe the connection and the company again.
    void init()
    {
        core::resetSession();
        core::session().LabConnection = m_db->open();
        core::session().HospitalCompany = Company;
        m_out = std::make_unique<QTemporaryDir>();
        setFolder(QStringLiteral("reports"), reportfixture::folder());
        setFolder(QStringLiteral("output"), m_out->path());
        m_screens = std::make_unique<ScriptedScreens>();
        m_messages = std::make_unique<ScriptedMessages>();
    }
    void cleanup()
    {
        // Some tests, such as reportNamesAreFoundWithoutLetterCase, prepare a report and never
        // show it. Releasing it here keeps it out of the next test's openCount().
        core::ReleaseCurrentReport();
        m_messages.reset();
        m_screens.reset();
        core::resetSession();
    }

    void valuesGoToTheFieldsByPosition_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notShown");
        QTest::newRow("all four") << listValues() << Address + " CHARGES BY SECTION From 03/01/2026 to 03/31/2026" << "";
        // With three values the fourth field, the address, has none. The report must still print,
        // without an address and without an error.
        QTest::newRow("shorter: the address is left empty")
            << QVariantList{QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"), QStringLiteral("CHARGES BY SECTION")}
            << "CHARGES BY SECTION From 03/01/2026" << Address;
        QTest::newRow("longer: the surplus is ignored")
            << (listValues() << QStringLiteral("SURPLUS VALUE") << QStringLiteral("ANOTHER")) << Address << "SURPLUS";
        // Only the from date is given. The page text then runs from "to" straight on to "Date",
        // because nothing is printed where the to date would stand.
        QTest::newRow("one value: only the first field")
            << QVariantList{QStringLiteral("03/01/2026")} << "From 03/01/2026 to Date" << "CHARGES BY SECTION";
    }
    void valuesGoToTheFieldsByPosition()
    {
        QFETCH(QVariantList, values);
        QFETCH(QString, shown);
        QFETCH(QString, notShown);
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargesBySection.rpt")), QStringLiteral("Laboratory"), values);
        QVERIFY(core::CurrentReport());
        const reports::Report &r = *core::CurrentReport();
        // A field has a value exactly when its index is below the number of values. With three
        // values fields 0 to 2 have one and field 3 has none; with six values all four have one
        // and the last two values are dropped.
        for (int i = 0; i < r.parameterCount(); ++i)
            QCOMPARE(r.hasParameterValue(i), i < values.size());
        // The arguments are the group tree, the caption and direct printing. With true as the last
        // one the report goes to the output folder without a viewer, which printedText() needs.
        core::ShowReport(false, QStringLiteral("Charges"), true);
        const QString text = printedText();
        QVERIFY2(text.contains(shown), qPrintable(text.left(400)));
        if (!notShown.isEmpty())
            QVERIFY(!text.contains(notShown));
        QVERIFY(text.contains(Company));
    }

    void tablesArePointedToTheCallersDatabase()
    {
        // Both of the form's tables, "Laboratory..tbFixtureSlip" and
        // "Laboratory.dbo.tbFixtureSlipLine", read Build_File's rows.
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargeSlipForm.rpt")), QStringLiteral("Build_File"), slipValues());
        QVERIFY(core::CurrentReport());
        // Only the database part of the location is replaced. The owner part stays as the file has
        // it, empty in "Build_File..tbFixtureSlip" and "dbo" in the line table.
        QCOMPARE(core::CurrentReport()->tableLocation(0), QStringLiteral("Build_File..tbFixtureSlip"));
        QCOMPARE(core::CurrentReport()->tableLocation(1), QStringLiteral("Build_File.dbo.tbFixtureSlipLine"));
        core::ShowReport(false, QStringLiteral("Outpatient Chargeslip"), true);
        const QString text = printedText();
        QVERIFY2(text.contains(QStringLiteral("BUILD FILE PATIENT")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("BF BUILD FILE EXAM 1 1.00")));
        // The Laboratory slip's patient must be absent; this would catch a table that was renamed
        // in the report but still read from its old database.
        QVERIFY(!text.contains(QStringLiteral("DELA CRUZ")));
        QVERIFY(m_messages->texts().size() == 1); // where the PDF went
    }

    void subreportReadsItsOwnDatabase()
    {
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargeSlipForm.rpt")), QStringLiteral("Laboratory"), slipValues());
        // The main report stays on Laboratory while this part reads Build_File. It must follow
        // PrepareReport, as it works on the report that is current at the time.
        core::PrepareSubreport(QStringLiteral("Instructions"), QStringLiteral("Build_File"),
                               {QStringLiteral("PATIENT INSTRUCTIONS"), QStringLiteral("LB")});
        QVERIFY(core::CurrentReport());
        QCOMPARE(core::CurrentReport()->name(), QStringLiteral("ChargeSlipForm.rpt"));
        const reports::Report *sub = core::CurrentReport()->openSubreport(QStringLiteral("Instructions"));
        // The company reaches the subreport from the session as well, although it is not among the
        // two values passed.
        QCOMPARE(sub->companyName(), Company);
        core::ShowReport(false, QStringLiteral("Outpatient Chargeslip"), true);
        const QString text = printedText();
        QVERIFY(text.contains(QStringLiteral("DELA CRUZ, JUAN P.")));
        QVERIFY(text.contains(QStringLiteral("PATIENT INSTRUCTIONS 1. Fast for eight hours")));
        // Text from the Laboratory side of the instructions would mean that the subreport had
        // followed the main report's database instead of its own.
        QVERIFY(!text.contains(QStringLiteral("Laboratory copy")));
    }

    void aSecondPrepareReleasesTheFirst()
    {
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargeSlipForm.rpt")), QStringLiteral("Laboratory"), slipValues());
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargesBySection.rpt")), QStringLiteral("Laboratory"), listValues());
        // Two reports were opened and one remains, so the second PrepareReport closed the first
        // before or while taking its place.
        QCOMPARE(reports::Report::openCount(), 1);
        QCOMPARE(core::CurrentReport()->name(), QStringLiteral("ChargesBySection.rpt"));
        core::ShowReport(false, QStringLiteral("Charges"), true);
        QVERIFY(printedText().contains(QStringLiteral("Grand Total")));
    }

    void directPrintOpensNoWindowAndKeepsNothing()
    {
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargesBySection.rpt")), QStringLiteral("Laboratory"), listValues());
        core::ShowReport(false, QStringLiteral("Charges by Section"), true);
        QVERIFY(m_screens->requests.isEmpty());
        // ShowReport releases the report itself after printing; the caller has no closing call to
        // make.
        QVERIFY(!core::CurrentReport());
        QCOMPARE(reports::Report::openCount(), 0);
        // No printer here: one PDF in the output folder, and one message
        // that says where.
        const QStringList files = printouts();
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QStringLiteral("Charges by Section ")));
        QCOMPARE(m_messages->shown.size(), 1);
        QVERIFY(m_messages->last().contains(QDir::toNativeSeparators(QDir(m_out->path()).filePath(files.first()))));
        // The 40 charges created in initTestCase() fill three pages, so this also shows that
        // printing goes on past the first page.
        QCOMPARE(reportfixture::pdfPageCount(QDir(m_out->path()).filePath(files.first())), 3);
    }

    void previewAsksForTheViewerAndReleasesTheReport_data()
    {
        QTest::addColumn<bool>("groupTree");
        QTest::newRow("with the group tree") << true;
        QTest::newRow("without it") << false;
    }
    void previewAsksForTheViewerAndReleasesTheReport()
    {
        QFETCH(bool, groupTree);
        bool openWhileShown = false;
        // Stands in for the viewer and runs while ShowReport is still waiting for it. The lambda
        // writes to a local by reference, which holds because ShowReport is called before this
        // function returns.
        m_screens->respond(QStringLiteral("frmReportViewer"), [&](const ScreenRequest &) {
            openWhileShown = core::CurrentReport() != nullptr;
            ui::ScreenResult r;
            r.opened = true;
            return r;
        });
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargesBySection.rpt")), QStringLiteral("Laboratory"), listValues());
        core::ShowReport(groupTree, QStringLiteral("List of Laboratory Exams"), false);
        QCOMPARE(m_screens->names(), QStringList{QStringLiteral("frmReportViewer")});
        const ScreenRequest &req = m_screens->requests.first();
        QVERIFY(req.modal);
        // The properties are compared by position, so both their order and their number are part
        // of what the viewer is given.
        QCOMPARE(req.properties.size(), 3);
        QCOMPARE(req.properties.at(0).first, QStringLiteral("ShowGroupTree"));
        QCOMPARE(req.properties.at(0).second.toBool(), groupTree);
        QCOMPARE(req.properties.at(1).first, QStringLiteral("DirectPrint"));
        QCOMPARE(req.properties.at(1).second.toBool(), false);
        QCOMPARE(req.properties.at(2).first, QStringLiteral("Caption"));
        QCOMPARE(req.properties.at(2).second.toString(), QStringLiteral("List of Laboratory Exams"));
        // The report has to be open while the viewer shows it and gone once ShowReport returns;
        // the two checks together fix the moment of release.
        QVERIFY(openWhileShown);
        QVERIFY(!core::CurrentReport());
        QCOMPARE(reports::Report::openCount(), 0);
        QVERIFY(printouts().isEmpty());
        QVERIFY(m_messages->shown.isEmpty());
    }

    void reportNamesAreFoundWithoutLetterCase()
    {
        // File and database are both spelled in another case than they really have. The report's
        // name() must come back as the file is spelled on disk.
        core::PrepareReport(core::ReportPath(QStringLiteral("\\chargesbysection.RPT")), QStringLiteral("LABORATORY"),
                            listValues());
        QVERIFY(core::CurrentReport());
        QCOMPARE(core::CurrentReport()->name(), QStringLiteral("ChargesBySection.rpt"));
        QVERIFY(m_messages->shown.isEmpty());
    }

    // Every way a launch can fail: one message naming the report and the
    // cause, nothing printed, no window, nothing left open, and the next
    // launch prints as if nothing had happened.
    void aFailedLaunchSaysWhyOnceAndPrintsNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("subreport");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing file") << "\\AuditReport.rpt" << "Laboratory" << listValues() << "" << true
                                      << "the report file was not found in";
        QTest::newRow("unreadable file") << "\\Binary.rpt" << "Laboratory" << listValues() << "" << true
                                         << "line 1 of the report file:";
        // This row previews instead of printing. The failure happens in PrepareSubreport, and the
        // ShowReport that follows must not open the viewer.
        QTest::newRow("no such subreport") << "\\ChargeSlipForm.rpt" << "Laboratory" << slipValues() << "SummaryReport" << false
                                           << "it holds no subreport \"SummaryReport\"";
        // The message counts fields from 1, so the first value, index 0 in the list, is reported
        // as field 1 with its name.
        QTest::newRow("value its field does not take")
            << "\\ChargesBySection.rpt" << "Laboratory"
            << QVariantList{QStringLiteral("first of March"), QStringLiteral("03/31/2026")} << "" << false
            << "the value \"first of March\" does not fit its parameter field 1 (DateFrom)";
        QTest::newRow("no such database") << "\\ChargesBySection.rpt" << "Accounting" << listValues() << "" << true
                                          << "there is no database \"Accounting\"";
        // Billing is a known database without the charges table, so preparing gets further than
        // with "Accounting" and the statement itself fails. The wording is the database's own and
        // differs between the server and the other backend.
        QTest::newRow("statement fails on print") << "\\ChargesBySection.rpt" << "Billing" << listValues() << "" << true
                                                  << (onServer() ? "its statement failed: relation" : "its statement failed: no such table");
        QTest::newRow("statement fails on preview") << "\\ChargesBySection.rpt" << "Billing" << listValues() << "" << false
                                                    << (onServer() ? "its statement failed: relation" : "its statement failed: no such table");
        QTest::newRow("printer fails") << "\\ChargesBySection.rpt" << "Laboratory" << listValues() << "" << true
                                       << "the folder";
    }
    void aFailedLaunchSaysWhyOnceAndPrintsNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, database);
        QFETCH(QVariantList, values);
        QFETCH(QString, subreport);
        QFETCH(bool, direct);
        QFETCH(QString, cause);
        // The report files of this test: the fixtures and a report copied
        // in from another program, which is no text at all.
        QTemporaryDir folder;
        // The two fixtures are copied into a folder of the test's own, so that Binary.rpt can be
        // put next to them and AuditReport.rpt is surely absent.
        for (const QString &name : {reportfixture::ListReport, reportfixture::FormReport})
            QVERIFY(QFile::copy(reportfixture::path(name), folder.filePath(name)));
        QFile binary(folder.filePath(QStringLiteral("Binary.rpt")));
        QVERIFY(binary.open(QIODevice::WriteOnly));
        // The length is given because the bytes include zeros; without it QByteArray would stop at
        // the first one and write only 8 bytes.
        binary.write(QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\x00\x00\x00\x00\x3e\x00\x03\x00", 16));
        binary.close();
        setFolder(QStringLiteral("reports"), folder.path());
        QTemporaryFile blocker; // a file where the output folder should be
        if (QTest::currentDataTag() == QLatin1String("printer fails")) {
            // A QTemporaryFile has no name until it is opened. Its path then serves as a parent
            // folder, and since it is a file, no "printouts" folder can be made below it.
            QVERIFY(blocker.open());
            setFolder(QStringLiteral("output"), blocker.fileName() + QStringLiteral("/printouts"));
        }

        core::PrepareReport(core::ReportPath(file), database, values);
        if (!subreport.isEmpty()) {
            core::PrepareSubreport(subreport, QStringLiteral("Laboratory"), {QStringLiteral("x")});
            // The rest of a failed launch adds nothing.
            core::PrepareSubreport(QStringLiteral("Instructions"), QStringLiteral("Build_File"), {QStringLiteral("y")});
        }
        core::ShowReport(false, QStringLiteral("Caption"), direct);

        // One message for the whole launch, even in the subreport row, where two PrepareSubreport
        // calls and a ShowReport follow or meet the failure.
        QCOMPARE(m_messages->shown.size(), 1);
        const ui::Message &m = m_messages->shown.first();
        QCOMPARE(m.icon, ui::Icon::Critical);
        // Drops the leading backslash: "\Binary.rpt" is named "Binary.rpt" in the message.
        QString name = file.mid(1);
        QVERIFY2(m.text.startsWith(QStringLiteral("The report \"%1\" cannot be printed: ").arg(name)), qPrintable(m.text));
        QVERIFY2(m.text.contains(cause), qPrintable(m.text));
        QVERIFY(m_screens->requests.isEmpty());
        QVERIFY(printouts().isEmpty());
        QVERIFY(!core::CurrentReport());
        QCOMPARE(reports::Report::openCount(), 0);

        // The next launch starts afresh.
        setFolder(QStringLiteral("reports"), reportfixture::folder());
        setFolder(QStringLiteral("output"), m_out->path());
        // Without this the failure's message would still be in the list, and the count of one
        // below would not be about the second launch.
        m_messages->clear();
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargesBySection.rpt")), QStringLiteral("Laboratory"), listValues());
        core::ShowReport(false, QStringLiteral("Charges"), true);
        QCOMPARE(printouts().size(), 1);
        QCOMPARE(m_messages->shown.size(), 1);
        // The one message after a good print is the note that says where the PDF went, not an
        // error.
        QCOMPARE(m_messages->shown.first().icon, ui::Icon::Information);
    }

    void aFailedPrepareIsReleasedByTheNext()
    {
        // A caller that stops after a failed PrepareSubreport never calls
        // ShowReport; the next PrepareReport releases what was left.
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargeSlipForm.rpt")), QStringLiteral("Laboratory"), slipValues());
        core::PrepareSubreport(QStringLiteral("NoSuchPart"), QStringLiteral("Laboratory"), {});
        QCOMPARE(m_messages->shown.size(), 1);
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargesBySection.rpt")), QStringLiteral("Laboratory"), listValues());
        // The report left over from the failed launch is closed and only the new one is open. The
        // failure mark must go with it, which the next PrepareSubreport checks.
        QCOMPARE(reports::Report::openCount(), 1);
        QCOMPARE(core::CurrentReport()->name(), QStringLiteral("ChargesBySection.rpt"));
        core::PrepareSubreport(QStringLiteral("AlsoMissing"), QStringLiteral("Laboratory"), {});
        QCOMPARE(m_messages->shown.size(), 2); // a new launch reports its own failure
    }
};

LAB_TEST_MAIN(tst_ReportEngine)
#include "tst_reportengine.moc"
