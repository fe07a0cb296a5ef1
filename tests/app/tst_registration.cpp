/*
 * Checks names that are looked up only at run time against what the program registers.
 * mainWindowRequests works the main window's openers over a scripted host, and fault compares each
 * recorded ScreenRequest with the meta-object that ui::ScreenRegistry holds for that name. The
 * report files are parsed as well, and the procedures they call are looked up in
 * hospitaldb::procedures(). The registry is shared by the whole process and filled in
 * initTestCase, so the slots depend on that step and on running in their declared order.
 */
#include "app/wiring/wiring.h"
#include "core/frmLABMain.h"
#include "core/reportprompts.h"
#include "core/session.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/reports/definition.h"
#include "platform/reports/parser.h"
#include "platform/reports/reporterror.h"
#include "platform/ui/screenhost.h"
#include "tests/support/app/session.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QShortcut>

using namespace testsupport;

namespace {

// The screens that the main window opens and that no subsystem has built
// yet, under the subsystem that builds them. A subsystem that registers one
// takes its line out.
const QStringList NotYetBuilt = {
};

// Gives the folder in which the reports directory is looked for: LAB_SOURCE_DIR, or the working
// directory when the variable is unset or empty.
QString sourceDir()
{
    const QString env = qEnvironmentVariable("LAB_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(".") : env;
}

// What is wrong with one opening: empty when the screen is registered and
// takes every property as given, or is listed as not built yet.
QString fault(const ScreenRequest &r)
{
    if (NotYetBuilt.contains(r.name))
        return {};
    const QMetaObject *screenClass = ui::ScreenRegistry::instance().screenClass(r.name);
    if (!screenClass)
        return r.name + QStringLiteral(" is neither registered nor listed as not built");
    for (const auto &[key, value] : r.properties) {
        // Stands before the look-up by index: for an unknown key indexOfProperty gives -1 and no
        // usable property. Names match by case, so Mode does not find mode.
        if (!ui::isWritableProperty(*screenClass, key))
            return QStringLiteral("%1 has no writable property %2").arg(r.name, key);
        const QMetaProperty p = screenClass->property(screenClass->indexOfProperty(key.toLatin1().constData()));
        // Asks whether the types convert, not whether this value does: a QString passes for an int
        // property, be it 1 or abc.
        if (!value.canConvert(p.metaType()))
            return QStringLiteral("%1.%2 does not take a %3").arg(r.name, key, QString::fromLatin1(value.typeName()));
    }
    return {};
}

// The procedures that a report file and its subreports call.
void collectProcedures(const reports::ReportDef &report, QStringList &out)
{
    // A report with another kind of data adds no name itself, yet its subreports are still walked.
    // A name called twice is listed twice.
    if (report.data.kind == reports::DataDef::Procedure)
        out << report.data.procedure;
    for (const auto &sub : report.subreports)
        collectProcedures(*sub, out);
}

// A registered screen with one property of each kind, for the check itself.
class frmRegistrationProbe : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(int mode READ mode WRITE setMode)
    Q_PROPERTY(QString Caption READ Caption)
public:
    // fault reads only the meta-object, so the accessors keep no state: setMode drops its value
    // and mode stays 0.
    int mode() const { return 0; }
    void setMode(int) {}
    QString Caption() const { return {}; }
};

} // namespace

class tst_Registration : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    // Works every opener of the main window with every right and every
    // prompt let through; the scripted host records what each asked for,
    // and no screen opens.
    QList<ScreenRequest> mainWindowRequests()
    {
        auto c = m_db->open();
        c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, "
                                  "DepartmentCode, ItemID, RequestDate, Status) "
                                  "VALUES ('R1', '2500101', '100001', 'LB', '1', '2026-12-21 08:00:00', 'X')"));
        // MIN without GROUP BY yields exactly one row, so one master line is inserted for the
        // patient of the request above. Its ResultDate, 2 December 2026, falls inside the range
        // that frmDateEntry answers below.
        c->execute(QStringLiteral(
            "INSERT INTO Laboratory..tbLabMaster (HospNum, IdNum, ExamID, RefNum, RequestDate, Status, ResultDate) "
            "SELECT '100001', '2500101', MIN(LabExamID), 'C1L', '2026-12-01 08:00:00', 'W', '2026-12-02 09:00:00' "
            "FROM Build_File..tbCoLabExam WHERE SectionID = '1'"));

        LoggedInSession s(*m_db, QStringLiteral("ABCDEFGJS"));
        // Queued ahead because the drive below runs through without a pause to add answers; 100 of
        // each have to cover all the prompts it raises.
        for (int i = 0; i < 100; ++i) {
            s.components.rightsPrompt->answers.enqueue(true);
            s.components.codeSearch->answers.enqueue(FakeCodeSearch::section(QStringLiteral("1"), QStringLiteral("HEMATOLOGY")));
        }
        // The scripted date screen hands its range over through the global core::reportPrompt(),
        // as month/day/year text, and then reports itself opened.
        s.screens->respond(QStringLiteral("frmDateEntry"), [](const ScreenRequest &) {
            core::reportPrompt().ReportDateFrom = QStringLiteral("12/01/2026");
            core::reportPrompt().ReportDateTo = QStringLiteral("12/31/2026");
            return ui::ScreenResult{true, {}};
        });
        // After the lock, a user of a satellite station: the picker follows.
        LoginScript satellite;
        satellite.rights = QStringLiteral("ABCDEFGJS");
        satellite.station = QStringLiteral("SAT");
        satellite.connection = s.connection;
        auto other = std::make_shared<FakeCurrentUser>(satellite);
        other->ShowMain();
        // Holds other by reference. main is declared later and so destroyed earlier, which keeps
        // the captured pointer alive for as long as the window exists.
        s.screens->respond(QStringLiteral("frmStandBy"), [&](const ScreenRequest &) {
            core::session().CurrentUser = other;
            return ui::ScreenResult{true, {}};
        });

        core::frmLABMain main;
        main.Form_Load();
        for (int group = 0; group < core::frmLABMain::GroupCount; ++group)
            for (int item = 0; item < core::frmLABMain::LabelCount; ++item)
                main.RunMenuItem(group, item);
        // findChildren goes down through all descendants; the mnu prefix keeps out other actions,
        // for instance unnamed ones that Qt widgets make for themselves.
        for (QAction *action : main.findChildren<QAction *>())
            if (action->objectName().startsWith(QLatin1String("mnu")))
                action->trigger();
        // Emitting the signal works the shortcut without a key press, so the window needs neither
        // focus nor showing.
        for (QShortcut *key : main.findChildren<QShortcut *>())
            emit key->activated();
        main.cmdCommunication_Click();
        main.btnNotice_Click();
        return s.screens->requests;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        app::registerScreens();
    }

    void everySubsystemRegistersItsScreens()
    {
        QVERIFY(app::subsystems().contains(QStringLiteral("core")));
        const QStringList names = ui::ScreenRegistry::instance().names();
        // For example, core::frmLABMain passes under the name frmLABMain; the :: in the comparison
        // refuses a mere tail such as LABMain.
        for (const QString &name : names) {
            const QMetaObject *screenClass = ui::ScreenRegistry::instance().screenClass(name);
            QVERIFY(screenClass);
            // Registered by its class name, which the callers open it by.
            QVERIFY2(QString::fromLatin1(screenClass->className()).endsWith(QLatin1String("::") + name), qPrintable(name));
            QVERIFY2(!NotYetBuilt.contains(name), qPrintable(name + QStringLiteral(" is built: take it off the list")));
        }
        // Guards against an empty registry, over which the loop above would pass without a check.
        QVERIFY(names.contains(QStringLiteral("frmLABMain")));
    }

    void theMainWindowOpensOnlyWhatIsBuilt()
    {
        const QList<ScreenRequest> requests = mainWindowRequests();
        QStringList opened;
        for (const ScreenRequest &r : requests) {
            opened << r.name;
            const QString wrong = fault(r);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
        // The drive reached every opener: each listed screen was asked for.
        for (const QString &name : NotYetBuilt)
            QVERIFY2(opened.contains(name), qPrintable(name + QStringLiteral(" is opened by nobody: take it off the list")));
        // With NotYetBuilt empty the loop above checks nothing, so these six names show that the
        // drive really reached its openers.
        for (const QString &built : {QStringLiteral("frmVerification"), QStringLiteral("frmInPatientCensus"),
                                     QStringLiteral("frmStandBy"), QStringLiteral("frmLabMenu"),
                                     QStringLiteral("frmAddLabUser"), QStringLiteral("frmDateEntry")})
            QVERIFY2(opened.contains(built), qPrintable(built));
    }

    void aWrongOpeningIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as registered") << "frmRegistrationProbe" << "mode" << QVariant(1) << "";
        QTest::newRow("a number as text") << "frmRegistrationProbe" << "mode" << QVariant(QStringLiteral("1")) << "";
        QTest::newRow("unknown screen") << "frmRandomEntri" << "" << QVariant()
                                        << "frmRandomEntri is neither registered nor listed as not built";
        QTest::newRow("misspelt key") << "frmRegistrationProbe" << "Mode" << QVariant(1)
                                      << "frmRegistrationProbe has no writable property Mode";
        QTest::newRow("read-only key") << "frmRegistrationProbe" << "Caption" << QVariant(QStringLiteral("x"))
                                       << "frmRegistrationProbe has no writable property Caption";
        // The key is writable here, so the check gets as far as the type; the message takes the
        // type's name from the variant.
        QTest::newRow("a result set for a number")
            << "frmRegistrationProbe" << "mode" << QVariant::fromValue(db::Recordset())
            << "frmRegistrationProbe.mode does not take a db::Recordset";
    }
    void aWrongOpeningIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // Added here and not in initTestCase, so everySubsystemRegistersItsScreens, which runs
        // earlier, does not meet the probe. The slot runs once for each data row and adds it each
        // time.
        ui::ScreenRegistry::instance().add<frmRegistrationProbe>();
        ScreenRequest r{name, {}, true};
        if (!key.isEmpty())
            r.properties << std::pair<QString, QVariant>(key, value);
        QCOMPARE(fault(r), expected);
    }

    void everyProcedureOfTheReportFilesIsRegistered()
    {
        const auto registry = hospitaldb::procedures();
        const QDir folder(QDir(sourceDir()).filePath(QStringLiteral("reports")));
        const QStringList files = folder.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files);
        // A wrong LAB_SOURCE_DIR gives an empty list, which would let the loop pass without
        // opening a file.
        QVERIFY(!files.isEmpty());
        int calls = 0;
        for (const QString &file : files) {
            QFile f(folder.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            std::shared_ptr<reports::ReportDef> report;
            try {
                report = reports::parseReport(QString::fromUtf8(f.readAll()), file);
            } catch (const reports::ReportError &e) {
                QFAIL(qPrintable(file + QStringLiteral(": ") + e.cause()));
            }
            QStringList procedures;
            collectProcedures(*report, procedures);
            for (const QString &procedure : procedures) {
                ++calls;
                QVERIFY2(registry->contains(procedure), qPrintable(file + QStringLiteral(" calls ") + procedure
                                                                   + QStringLiteral(", which is not registered")));
            }
        }
        // Fails if the walk found no procedure at all, since the look-ups above would then have
        // proved nothing.
        QVERIFY(calls > 0);
    }
};

// The moc output is included after it because both Q_OBJECT classes are defined in this .cpp.
LAB_TEST_MAIN(tst_Registration)
#include "tst_registration.moc"
