/*
 * Runs the splash screen's start-up sequence against fakes: start() queues a login, loads the
 * splash and reports whether a window took over. The tests then read what the sequence left behind
 * in the fake components, in the scripted screens and messages, and in core::session(), which is
 * global and so is reset around each test. One test starts a helper program as a separate process
 * instead, to follow the login, the picker and the exit. The database is created once and shared,
 * so a test that changes a row must put it back.
 */
#include "core/frmSplash.h"
#include "core/session.h"
#include "platform/settings/workstation.h"
#include "tests/support/doubles.h"
#include "tests/support/fixture.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace testsupport;

class tst_Startup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakeComponents> m_components;
    std::unique_ptr<ScriptedScreens> m_screens;
    std::unique_ptr<ScriptedMessages> m_messages;

    // Runs the start-up as main() does; true when a window keeps it running.
    bool start(const LoginScript &login)
    {
        // The login must be queued first, because Form_Load() asks for it while it runs. The
        // splash is gone when start() returns, so whatever the tests check afterwards has to live
        // in the session or the fakes.
        m_components->logins.enqueue(login);
        core::frmSplash splash;
        splash.Form_Load();
        return splash.handedOver();
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(true); }
    void init()
    {
        core::resetSession();
        m_components = std::make_unique<FakeComponents>();
        m_components->defaultConnection = m_db->open();
        m_screens = std::make_unique<ScriptedScreens>();
        m_messages = std::make_unique<ScriptedMessages>();
    }
    void cleanup()
    {
        // The session lets go first, while the fakes its objects came from still exist; the fakes
        // then go in the reverse order of their creation.
        core::resetSession();
        m_messages.reset();
        m_screens.reset();
        m_components.reset();
    }

    void cancelledLoginEndsWithoutAWindow()
    {
        LoginScript login;
        login.connected = false;
        QVERIFY(!start(login));
        QCOMPARE(m_components->users.first()->shown, 1);
        QCOMPARE(m_components->users.first()->PasswordDeptCode(), QStringLiteral("3"));
        QVERIFY(m_screens->requests.isEmpty());
        QVERIFY(m_messages->shown.isEmpty());
        QVERIFY(!core::session().LabConnection);
        // Nothing but the login was created.
        QCOMPARE(m_components->created, QStringList{QStringLiteral("TALVOR_USER.clsCurrentUser")});
    }

    void secondCopyIsRefusedAfterItsLogin()
    {
        // Holds the lock for the whole of start(), as a copy already running would.
        settings::SingleInstance first;
        QVERIFY(first.acquire());
        QVERIFY(!start(LoginScript()));
        QCOMPARE(m_components->users.first()->shown, 1); // logged in first
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Laboratory module already loaded!")});
        QCOMPARE(m_messages->shown.first().title, QStringLiteral("Laboratory Module"));
        QCOMPARE(m_messages->shown.first().icon, ui::Icon::Information);
        QVERIFY(m_screens->requests.isEmpty());
    }

    void stationDecidesTheHandOver_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("screen");
        QTest::newRow("laboratory 3") << "3" << "frmLABMain";
        QTest::newRow("ALL") << "ALL" << "frmLABMain";
        // The station is compared exactly: of these cases only "3" and "ALL" lead to the main
        // window, while another letter case or a trailing blank ends at the menu.
        QTest::newRow("all in lower case") << "all" << "frmLabMenu";
        QTest::newRow("satellite") << "SAT" << "frmLabMenu";
        QTest::newRow("3 with a blank") << "3 " << "frmLabMenu";
    }
    void stationDecidesTheHandOver()
    {
        QFETCH(QString, station);
        QFETCH(QString, screen);
        LoginScript login;
        login.station = station;
        QVERIFY(start(login));
        QCOMPARE(m_screens->names(), QStringList{screen});
        QVERIFY(!m_screens->requests.first().modal);
        // The station code is stored only on the way to the menu: SAT is kept, while for 3 and ALL
        // the session field stays empty.
        QCOMPARE(core::session().UserStationCode, screen == QLatin1String("frmLabMenu") ? station : QString());
    }

    void handOverFailsWhenTheWindowCannotOpen()
    {
        // The hand-over counts as done only if the window really opened; asking for it is not
        // enough.
        m_screens->missing(QStringLiteral("frmLABMain"));
        QVERIFY(!start(LoginScript()));
    }

    void sessionIsBuiltFromTheLogin()
    {
        QVERIFY(start(LoginScript()));
        core::Session &s = core::session();
        QVERIFY(s.LabConnection);
        // Both must be the same connection object: the session goes on with the login's connection
        // rather than opening its own.
        QVERIFY(s.LabConnection == s.CurrentUser->SQLConnection());
        QCOMPARE(s.LabConnection->DefaultDatabase(), QStringLiteral("LABORATORY"));
        QCOMPARE(s.LabConnection->CommandTimeout(), 120);
        QCOMPARE(s.LabConnection->CursorLocation(), 3);
        QVERIFY(m_components->users.first()->parentSet);

        QCOMPARE(s.HospitalCompany, QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL"));
        QCOMPARE(s.HospitalAddress, QStringLiteral("1204 Rizal Avenue, Sta. Cruz, Manila"));
        QCOMPARE(s.HospitalTitle, QStringLiteral("DEPARTMENT OF LABORATORY MEDICINE"));
        QCOMPARE(s.HospitalTin, QStringLiteral("000-123-456-000"));
        QCOMPARE(s.MtsServerName, QString()); // Null in the demo row

        QCOMPARE(m_components->created,
                 (QStringList{QStringLiteral("TALVOR_USER.clsCurrentUser"), QStringLiteral("MasterSearch.clsPatientSearch"),
                              QStringLiteral("CodeSearchForm.clsCodeSearch"), QStringLiteral("LabSearchCodes.clslabexams"),
                              QStringLiteral("LabUser.clsMain")}));
        // List comparison checks the order too: the server name, empty here, is set before
        // Initialize_Classes, and company, search mode and connection follow it.
        QCOMPARE(m_components->codeSearch->calls,
                 (QStringList{QStringLiteral("MTS_Server="), QStringLiteral("Initialize_Classes"),
                              QStringLiteral("CompanyName=OUR LADY OF MERCY GENERAL HOSPITAL"),
                              QStringLiteral("SearchMode=1"), QStringLiteral("Connection")}));
        QVERIFY(m_components->codeSearch->Connection() == s.LabConnection);
        QCOMPARE(m_components->patientSearch->initCalls.size(), 1);
        QCOMPARE(m_components->patientSearch->initCalls.first(),
                 (QStringList{s.LabConnection->ConnectionString(), QString()}));
        QVERIFY(s.PatientMasterSearch && s.CodeLookup && s.LabCodeSearch && s.UserRightsPrompt);
    }

    void serverNameIsHandedToBothComponents()
    {
        auto c = m_db->open();
        c->execute(QStringLiteral("UPDATE Patient_Data..tbHospitalInfo SET mtsservername = 'MTS01'"));
        QVERIFY(start(LoginScript()));
        // Put back before the comparisons, since a failing QCOMPARE leaves the function at once
        // and the changed name would stay for the tests that follow.
        c->execute(QStringLiteral("UPDATE Patient_Data..tbHospitalInfo SET mtsservername = NULL"));
        QCOMPARE(core::session().MtsServerName, QStringLiteral("MTS01"));
        QCOMPARE(m_components->codeSearch->MTS_Server(), QStringLiteral("MTS01"));
        QCOMPARE(m_components->patientSearch->initCalls.first().at(1), QStringLiteral("MTS01"));
    }

    void noIdentityRowLeavesTheTextsEmpty()
    {
        TestDatabase bare(false);
        // init() has already made the filled database the default, so this must replace it before
        // start() runs.
        m_components->defaultConnection = bare.open();
        QVERIFY(start(LoginScript()));
        core::Session &s = core::session();
        QVERIFY(s.HospitalCompany.isEmpty() && s.HospitalAddress.isEmpty() && s.HospitalTitle.isEmpty()
                && s.HospitalTin.isEmpty() && s.MtsServerName.isEmpty());
        QCOMPARE(m_screens->names(), QStringList{QStringLiteral("frmLABMain")});
    }

    void escapeOnThePickerAtStartUpEndsTheProgram()
    {
        // The whole program, as a satellite-station user starts it: the
        // login, the picker, Esc; then it must end by itself, cleanly, and
        // leave no lock behind that would refuse the next start.
        QTemporaryDir locks;
        QProcess program;
        program.setProcessChannelMode(QProcess::SeparateChannels);
        // The helper lies beside the test binary and gets the database, a lock directory of its
        // own and the user. The empty directory keeps the run apart from other copies and shows
        // afterwards whether a lock was left.
        program.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("helper_startup")),
                      {m_db->locator(), locks.path(), QStringLiteral("RMENDOZA")});
        QVERIFY(program.waitForStarted(10000));
        // Kept in a variable, not checked at once: a program that hangs must be killed first, and
        // its output is then read for the failure text.
        const bool ended = program.waitForFinished(30000);
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
        }
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(ended, qPrintable(QStringLiteral("still running after Esc:\n") + out));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(QStringLiteral("crashed:\n") + err.right(2000)));
        QCOMPARE(program.exitCode(), 0);
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(QStringLiteral("login=Log In")), qPrintable(out));
        QVERIFY2(lines.contains(QStringLiteral("picker=shown")), qPrintable(out));
        QVERIFY(lines.contains(QStringLiteral("keyboard=frmLabMenu")));
        QVERIFY(!lines.contains(QStringLiteral("main=shown")));
        QVERIFY(lines.contains(QStringLiteral("returned=0")));
        // Hidden files are listed as well, so a lock file whose name starts with a dot would be
        // found too.
        QCOMPARE(QDir(locks.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void singleCopyIsHeldUntilTheEnd()
    {
        QVERIFY(start(LoginScript()));
        // The splash is gone by now, yet the lock is still held; resetSession() is what frees it,
        // so the third try succeeds.
        settings::SingleInstance second;
        QVERIFY(!second.acquire());
        core::resetSession();
        settings::SingleInstance third;
        QVERIFY(third.acquire());
    }
};

LAB_TEST_MAIN(tst_Startup)
#include "tst_startup.moc"
