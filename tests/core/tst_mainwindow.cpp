/*
 * Checks which screen, report or message the main window's menu items lead to for given right
 * letters, and how its timers, side panel, activation and exit behave. A case logs in with
 * login(), creates the window with openWindow() or showWindow(), and then calls handlers directly
 * or sends input events. Scripted screens and messages record what was asked for, and report
 * launchers append their names to m_reportsRun. Rights prompts and section lookups take their
 * answers from queues, so an answer must be queued before the step that uses it. Workstation
 * settings must be in the database before the window is activated, because activation reads them.
 */
#include "core/frmInPatientCensus.h"
#include "core/frmLABMain.h"
#include "core/reportlaunchers.h"
#include "core/reportprompts.h"
#include "core/session.h"
#include "platform/settings/workstation.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using namespace testsupport;

namespace {

// What one dispatch did, in one word: the screen asked for, the report run,
// "denied" for the access message, or "nothing".
struct Outcome {
    // Built by lastOutcome: a modal screen gives its bare name, a modeless one adds a suffix as in
    // "frmInPatientCensus (modeless)", and the others carry their kind in front, as in "report
    // DailyReport.RPT" or "message Access denied!".
    QString what;
    // Filled only when a screen was requested, and empty for reports, messages and "nothing".
    ui::ScreenProperties properties;
};

// A stand-in for the discharge notice list, which closes without reading
// any notice.
class frmDischargeNotice : public ui::Screen {
    Q_OBJECT
};

} // namespace

class tst_MainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_connection;
    std::unique_ptr<LoggedInSession> m_session;
    // These three point into m_session and are set anew by each login. m_screens is set to null by
    // the case that switches to the real screen host, so it must not be used after that switch.
    FakeComponents *m_components = nullptr;
    ScriptedScreens *m_screens = nullptr;
    ScriptedMessages *m_messages = nullptr;
    std::unique_ptr<core::frmLABMain> m_main;
    // Names of the reports run, in order. The launchers registered in initTestCase write here
    // through this, and init empties the list so that one case does not count the reports of
    // another.
    QStringList m_reportsRun;

    // Logs in a user with these right letters, as start-up would.
    void login(const QString &rights, const QString &station = QStringLiteral("3"))
    {
        m_session = std::make_unique<LoggedInSession>(m_connection, rights, station);
        m_components = &m_session->components;
        m_screens = &*m_session->screens;
        m_messages = &m_session->messages;
    }

    // Loads and activates the window without showing it. Cases that use it call the timer handlers
    // by hand and ask for isVisibleTo the window, because isVisible would be false for every child
    // of a window that is not shown.
    void openWindow()
    {
        m_main = std::make_unique<core::frmLABMain>();
        m_main->Form_Load();
        m_main->Form_Activate();
    }

    // The window on the screen with the keyboard, as start-up leaves it.
    void showWindow()
    {
        m_main = std::make_unique<core::frmLABMain>();
        m_main->Form_Load();
        QVERIFY(showActive(m_main.get()));
    }

    // Tells what was added since the three counts were taken. It reads the entry at the old count,
    // which is the first new one: with 2 requests before and 3 now, that is index 2. Screens are
    // looked at first, then reports, then messages, so a message shown along with a screen is not
    // reported.
    Outcome lastOutcome(int screensBefore, int messagesBefore, int reportsBefore)
    {
        if (m_screens->requests.size() > screensBefore) {
            const ScreenRequest &r = m_screens->requests.at(screensBefore);
            return {r.name + (r.modal ? QString() : QStringLiteral(" (modeless)")), r.properties};
        }
        if (m_reportsRun.size() > reportsBefore)
            return {QStringLiteral("report ") + m_reportsRun.at(reportsBefore), {}};
        if (m_messages->shown.size() > messagesBefore)
            return {QStringLiteral("message ") + m_messages->shown.at(messagesBefore).text, {}};
        return {QStringLiteral("nothing"), {}};
    }

    // Leaves exactly one settings row, stored under the user name that the window also puts in its
    // session. An empty QVariant is stored as Null, which the activation cases use on purpose.
    void setWorkstation(const QVariant &reception, const QVariant &charging)
    {
        m_connection->execute(QStringLiteral("DELETE FROM Laboratory..tbLabWorkstation"));
        m_connection->execute(QStringLiteral("INSERT INTO Laboratory..tbLabWorkstation (UserName, Reception, Charging) "
                                             "VALUES (?, ?, ?)"),
                              {settings::workstationUserName(), reception, charging});
    }

    // Adds a request with status 'X', which the poll counts as pending. Only the number and the
    // department differ between calls, so the department alone decides whether a poll in a given
    // mode sees it.
    void addPendingRequest(const QString &department, const QString &number)
    {
        m_connection->execute(QStringLiteral("INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, "
                                             "DepartmentCode, ItemID, RequestDate, Status) "
                                             "VALUES (?, '2500101', '100001', ?, '1', '2026-12-21 08:00:00', 'X')"),
                              {number, department});
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        const QStringList launchers{core::reports::DailyTransactions, core::reports::ExamsWithSpecimen,
                                    core::reports::Statistical, core::reports::DoctorsContribution,
                                    core::reports::PendingResults, core::reports::FinishedResults,
                                    core::reports::CommunicationPending, core::reports::CommunicationProcessed,
                                    core::reports::ProfileExams, core::reports::InpatientProcessed,
                                    core::reports::UrinalysisLogbook, core::reports::TurnaroundTime,
                                    core::reports::Census};
        // The name is captured by copy, since the loop variable is only a reference to a list
        // element. The launchers are registered once and stay for all cases, so a case that
        // removes one must put it back.
        for (const QString &name : launchers)
            core::ReportLaunchers::instance().add(name, [this, name] { m_reportsRun << name; });
    }

    // The database is created once for all cases, so the rows that the window polls on activation
    // have to be cleared here. The tables for sayings and results are cleared by the cases that
    // use them.
    void init()
    {
        m_connection = m_db->open();
        m_connection->execute(QStringLiteral("DELETE FROM Laboratory..tbLabWorkstation"));
        m_connection->execute(QStringLiteral("DELETE FROM Laboratory..tbLabNurseRequest"));
        m_connection->execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice"));
        m_reportsRun.clear();
    }

    // The order matters: the window works on the session, and the session on the connection, so
    // they are taken down in that order. Cases that never opened a window just reset an empty
    // pointer.
    void cleanup()
    {
        m_main.reset();
        m_session.reset();
        m_connection.reset();
    }

    // The group is the index of the button on the side panel (0 data entry, 1 file maintenance, 2
    // results, 3 reports, 4 build files) and the item is the index within that group. The expected
    // text is in the form lastOutcome returns.
    void dispatchTable_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("expected");

        QTest::newRow("in-patient entry, A") << 0 << 0 << "A" << "frmInpatientRequestEntry";
        QTest::newRow("in-patient entry, J") << 0 << 0 << "J" << "frmInpatientRequestEntry";
        // A refused row lists several letters that must not be enough, so one row covers them
        // together: here six letters are tried at once and none opens the screen.
        QTest::newRow("in-patient entry refused silently") << 0 << 0 << "BCDFGS" << "nothing";
        QTest::newRow("out-patient entry") << 0 << 1 << "E" << "frmOutpatientRequestEntry";
        QTest::newRow("cash patients, B") << 0 << 2 << "B" << "frmAssessmentEntry";
        QTest::newRow("cash patients, G") << 0 << 2 << "G" << "frmAssessmentEntry";
        QTest::newRow("cash patients refused") << 0 << 2 << "CDFS" << "nothing";
        QTest::newRow("request form") << 0 << 3 << "J" << "frmSearchRequestForm";
        // All nine letters used in this table are given, so the empty result comes from the item
        // and not from a missing right.
        QTest::newRow("data entry item without a row") << 0 << 6 << "ABCDEFGJS" << "nothing";
        QTest::newRow("result editing, D") << 1 << 0 << "D" << "frmPatientResultInquiry";
        QTest::newRow("charge slip duplicate") << 1 << 1 << "D" << "frmRePrinting";
        QTest::newRow("cost-centre verification") << 1 << 2 << "A" << "frmVerification";
        QTest::newRow("list of items") << 1 << 3 << "E" << "frmItemsExams";
        QTest::newRow("patients ledger") << 1 << 4 << "J" << "frmProcPosted";
        QTest::newRow("cancellation") << 1 << 5 << "D" << "frmCancellation";
        QTest::newRow("census is modeless") << 1 << 6 << "A" << "frmInPatientCensus (modeless)";
        QTest::newRow("change specimen needs A, E or J") << 1 << 7 << "D" << "nothing";
        QTest::newRow("change specimen") << 1 << 7 << "E" << "frmChangeSpecimen";
        QTest::newRow("walk-in master file, no right") << 1 << 8 << "" << "frmWalkInUpdate";
        QTest::newRow("results inquiry, G") << 2 << 0 << "G" << "frmPatientResultInquiry";
        QTest::newRow("results inquiry refused") << 2 << 0 << "CDFS" << "nothing";
        // J opens the date prompt with or without F, and D alone opens it too, while A together
        // with F gets nothing. The prompt is the only screen expected because dispatchTable makes
        // it back out.
        QTest::newRow("verification, J alone") << 2 << 1 << "J" << "frmDateEntry";
        QTest::newRow("verification, D without F") << 2 << 1 << "D" << "frmDateEntry";
        QTest::newRow("verification, A and F refused") << 2 << 1 << "AF" << "nothing";
        QTest::newRow("verification, J and F") << 2 << 1 << "JF" << "frmDateEntry";
        QTest::newRow("verification, no letter") << 2 << 1 << "BCGS" << "nothing";
        QTest::newRow("urinalysis logbook") << 2 << 2 << "D" << "report Urinalysis logbook";
        QTest::newRow("communication file refused silently") << 2 << 3 << "BDGJS" << "nothing";
        // The user has the right here, and init has emptied the request table, so the dispatch
        // gets as far as finding nothing to list.
        QTest::newRow("communication file, nothing pending") << 2 << 3 << "C" << "message No Pending Request!";
        QTest::newRow("machine interface") << 2 << 4 << "ABCDEFGJS" << "nothing";
        QTest::newRow("daily transactions") << 3 << 0 << "B" << "report DailyReport.RPT";
        QTest::newRow("daily transactions refused") << 3 << 0 << "CDFS" << "nothing";
        QTest::newRow("statistical needs S") << 3 << 2 << "ABEGJ" << "nothing";
        QTest::newRow("statistical, S") << 3 << 2 << "S" << "report DailyStatistical.RPT";
        // Items 2 and 8 of this group run the same report, so both rows expect the same launcher
        // name.
        QTest::newRow("monthly statistical") << 3 << 8 << "G" << "report DailyStatistical.RPT";
        QTest::newRow("assessment list") << 3 << 10 << "J" << "frmListAssessment";
        QTest::newRow("in-patient processed requests") << 3 << 11 << "A"
                                                       << "report LabReport_InpatientProcessedRequests.rpt";
        QTest::newRow("form formats") << 4 << 0 << "A" << "frmBuildLabForms";
        // Refusals differ within this group: this item shows the access message, while the
        // antibiotics item below stays silent. Both forms are part of what the table fixes.
        QTest::newRow("form formats refused") << 4 << 0 << "E" << "message Access denied!";
        QTest::newRow("antibiotics, D") << 4 << 2 << "D" << "frmBuildAntibiotic";
        QTest::newRow("antibiotics refused silently") << 4 << 2 << "G" << "nothing";
        QTest::newRow("build specimen refused") << 4 << 3 << "" << "message Access denied!";
        QTest::newRow("build exams") << 4 << 4 << "J" << "frmBuildLabExams";
        QTest::newRow("backlog entry") << 4 << 7 << "A" << "frmBackLogEntry";
    }
    void dispatchTable()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, rights);
        QFETCH(QString, expected);
        login(rights);
        openWindow();
        // Needed only when the row switches to the build files group, which asks for rights first;
        // for the other groups the answer stays unused in the queue.
        m_components->rightsPrompt->answers.enqueue(true);
        m_main->cmdMainMenu_Click(group);
        // Confirms the switch before dispatching, since the same item number means something else
        // in another group.
        QCOMPARE(m_main->currentGroup(), group);
        m_components->codeSearch->answers.enqueue(FakeCodeSearch::section(QStringLiteral("HEM"), QStringLiteral("HEMATOLOGY")));
        m_screens->respondValues(QStringLiteral("frmDateEntry"), {});
        core::reportPrompt().ReportDateFrom = QStringLiteral("CANCEL"); // the prompt backs out

        // Taken after the window has opened and the group has changed, so whatever those steps
        // recorded is not mistaken for the result of the dispatch.
        const int screens = int(m_screens->requests.size());
        const int messages = int(m_messages->shown.size());
        const int reports = int(m_reportsRun.size());
        m_main->DispatchMenuItem(item);
        QCOMPARE(lastOutcome(screens, messages, reports).what, expected);
        // An item refused for lack of a right letter shows a critical "Security Check". A refused
        // password uses the same words but another title and icon, as buildFilesPassword checks.
        if (expected == QLatin1String("message Access denied!")) {
            QCOMPARE(m_messages->shown.last().title, QStringLiteral("Security Check"));
            QCOMPARE(m_messages->shown.last().icon, ui::Icon::Critical);
        }
    }

    void openersSetTheirProperties()
    {
        login(QStringLiteral("AEJD"));
        openWindow();
        m_main->DispatchMenuItem(1);
        QCOMPARE(m_screens->requests.last().property(QStringLiteral("mode")), QVariant(1));
        m_main->cmdMainMenu_Click(core::frmLABMain::FileMaintenance);
        m_main->DispatchMenuItem(0);
        // The same inquiry screen opens from two groups. From file maintenance it must be in
        // ExamMode with its own caption, and from the results group, at the end of this case,
        // ExamMode must be set to false explicitly.
        QCOMPARE(m_screens->requests.last().property(QStringLiteral("ExamMode")), QVariant(true));
        QCOMPARE(m_screens->requests.last().property(QStringLiteral("Caption")), QVariant(QStringLiteral("Result Editing")));
        m_main->DispatchMenuItem(4);
        QCOMPARE(m_screens->requests.last().property(QStringLiteral("ChargeSlipMode")), QVariant(false));
        m_main->cmdMainMenu_Click(core::frmLABMain::Results);
        m_main->DispatchMenuItem(0);
        QCOMPARE(m_screens->requests.last().property(QStringLiteral("ExamMode")), QVariant(false));
    }

    void cancellationModeHoldsUntilTheNextDispatch()
    {
        login(QStringLiteral("A"));
        openWindow();
        m_main->cmdMainMenu_Click(core::frmLABMain::FileMaintenance);
        bool duringCancellation = false;
        m_screens->respond(QStringLiteral("frmCancellation"), [&](const ScreenRequest &) {
            // Sampled inside the reply, that is, while the cancellation screen would be open;
            // after the dispatch has returned it would be too late to tell whether the mode was
            // already on.
            duringCancellation = core::session().CancellationMode;
            return ui::ScreenResult{true, {}};
        });
        m_main->DispatchMenuItem(5);
        QVERIFY(duringCancellation);
        // The mode is still on after the screen has closed. It is the start of the next dispatch
        // that clears it, even when the item number has no row, as 99 shows below.
        QVERIFY(core::session().CancellationMode);
        m_main->DispatchMenuItem(99); // no row, still a dispatch
        QVERIFY(!core::session().CancellationMode);
    }

    // An empty "opened" means that no screen may be requested. The section column is the session's
    // current section afterwards: a pick gives "HEM", no pick leaves "OLD", and "SAT" takes "URI"
    // from the menu section without a pick.
    void randomResultEntryTakesTheSection_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("section");
        QTest::newRow("laboratory station picks") << "3" << true << "frmRandomEntry" << "HEM";
        QTest::newRow("laboratory station, no pick") << "ALL" << false << "" << "OLD";
        QTest::newRow("other station uses the picker's section") << "SAT" << false << "frmRandomEntry" << "URI";
    }
    void randomResultEntryTakesTheSection()
    {
        QFETCH(QString, station);
        QFETCH(bool, picked);
        QFETCH(QString, opened);
        QFETCH(QString, section);
        login(QStringLiteral("A"), station);
        core::session().CurrentSectionCode = QStringLiteral("OLD");
        core::session().MenuSectionCode = QStringLiteral("URI");
        openWindow();
        // The section record still holds the last section chosen from the list.
        m_components->codeSearch->answers.enqueue(FakeCodeSearch::section(QStringLiteral("CHE"), QStringLiteral("CHEMISTRY")));
        // Uses up the queued "CHE" answer and leaves chemistry in the lookup's record, so that the
        // answer queued next is the first one the dispatch can receive.
        QVERIFY(m_components->codeSearch->SearchListing(QString(), 19));
        if (picked)
            m_components->codeSearch->answers.enqueue(FakeCodeSearch::section(QStringLiteral("HEM"), QStringLiteral("HEMATOLOGY")));
        else
            m_components->codeSearch->answers.enqueue(FakeCodeSearch::none());
        // Drops what opening the window requested, so the list below holds only the requests of
        // this dispatch.
        m_screens->clear();
        m_main->DispatchMenuItem(5);
        QCOMPARE(m_screens->names(), opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(core::session().CurrentSectionCode, section);
        if (!opened.isEmpty()) {
            const ScreenRequest &r = m_screens->requests.first();
            QCOMPARE(r.property(QStringLiteral("SectionID")).toString(), section);
            QCOMPARE(r.property(QStringLiteral("mode")).toInt(), 1);
            // The heading comes from the lookup's record and not from the section code, with four
            // blanks after the name. For "SAT" the SectionID is therefore "URI" while the heading
            // is still "CHEMISTRY    " from the earlier search.
            QCOMPARE(r.property(QStringLiteral("SectionHeading")).toString(),
                     QString(picked ? QStringLiteral("HEMATOLOGY    ") : QStringLiteral("CHEMISTRY    ")));
        }
        if (isLaboratoryStationFor(station))
            QVERIFY(m_components->codeSearch->searchModes.last());
    }

    void buildFilesPassword()
    {
        login(QStringLiteral("A"));
        openWindow();
        auto &prompt = *m_components->rightsPrompt;
        // First attempt: the password is refused, so the window has to stay in the data entry
        // group and say why.
        prompt.answers.enqueue(false);
        m_main->cmdMainMenu_Click(core::frmLABMain::BuildFiles);
        QCOMPARE(m_main->currentGroup(), int(core::frmLABMain::DataEntry));
        // The fake prompt records the arguments of each use, so this fixes what the window passes
        // to it as well as the title.
        QCOMPARE(prompt.uses.last(), (QStringList{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("Build File Access Check")}));
        QCOMPARE(m_messages->last(), QStringLiteral("Access denied!"));
        QCOMPARE(m_messages->shown.last().title, QStringLiteral("Unauthorized user"));
        QCOMPARE(m_messages->shown.last().icon, ui::Icon::Information);

        prompt.answers.enqueue(true);
        m_main->cmdMainMenu_Click(core::frmLABMain::BuildFiles);
        QCOMPARE(m_main->currentGroup(), int(core::frmLABMain::BuildFiles));
        // Staying in the group asks nothing more, also from the menu.
        m_main->RunMenuItem(core::frmLABMain::BuildFiles, 4);
        // No answer was queued for the menu call, and the count stays at 2: one refused and one
        // accepted entry into the group.
        QCOMPARE(prompt.uses.size(), 2);
        QCOMPARE(m_screens->names().last(), QStringLiteral("frmBuildLabExams"));
        // Leaving and coming back asks again.
        m_main->cmdMainMenu_Click(core::frmLABMain::Reports);
        prompt.answers.enqueue(true);
        m_main->cmdMainMenu_Click(core::frmLABMain::BuildFiles);
        QCOMPARE(prompt.uses.size(), 3);
    }

    // The group column is the one current after the action, whichever group the action belongs to.
    // An empty screen means the action may only change the group or do nothing at all.
    void menuKeys_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("group");
        QTest::newRow("F9 package requests open in-patient entry") << "mnuPackageRequests" << "frmInpatientRequestEntry" << 0;
        QTest::newRow("F4") << "mnuInpatientRequests" << "frmInpatientRequestEntry" << 0;
        QTest::newRow("Ctrl+G ledger") << "mnuPatientsLedger" << "frmProcPosted" << 1;
        QTest::newRow("Ctrl+M only switches") << "mnuMachineInterface" << "" << 2;
        // This action belongs to the build files group. The refusal queued in menuKeys stops the
        // switch, so no screen opens and the group stays 0.
        QTest::newRow("Ctrl+N refused password") << "mnuNormalValues" << "" << 0;
        QTest::newRow("crossmatching logbook, no right") << "mnuCrossmatchingLogbook" << "frmPatientResultInquiry" << 0;
        QTest::newRow("patient information, no right") << "mnuPatientInfo" << "frmPatientInfo" << 0;
        QTest::newRow("help does nothing") << "mnuHelp" << "" << 0;
    }
    void menuKeys()
    {
        QFETCH(QString, action);
        QFETCH(QString, screen);
        QFETCH(int, group);
        login(QStringLiteral("AD"));
        openWindow();
        m_components->rightsPrompt->answers.enqueue(false);
        QAction *a = m_main->menuAction(action);
        // Checked before use so that a misspelt or missing action fails with its name instead of
        // through a null pointer.
        QVERIFY2(a, qPrintable(action));
        m_screens->clear();
        a->trigger();
        QCOMPARE(m_screens->names(), screen.isEmpty() ? QStringList() : QStringList{screen});
        QCOMPARE(m_main->currentGroup(), group);
    }

    void menuShortcuts()
    {
        const QList<std::pair<QString, QKeySequence>> keys = {
            {QStringLiteral("mnuPackageRequests"), QKeySequence(Qt::Key_F9)},
            {QStringLiteral("mnuResultPerBatch"), QKeySequence(Qt::CTRL | Qt::Key_H)},
            {QStringLiteral("mnuCensus"), QKeySequence(Qt::CTRL | Qt::Key_J)},
            {QStringLiteral("mnuBuildExams"), QKeySequence(Qt::SHIFT | Qt::Key_F8)},
            {QStringLiteral("mnuLock"), QKeySequence(Qt::CTRL | Qt::Key_L)},
            {QStringLiteral("mnuDeleteResult"), QKeySequence(Qt::ALT | Qt::Key_Backspace)},
        };
        // The user has no right letters at all: the shortcuts are set on the actions no matter
        // what the user may do. Only the key assignments are read and nothing is triggered.
        login(QString());
        openWindow();
        for (const auto &[name, key] : keys)
            QCOMPARE(m_main->menuAction(name)->shortcut(), key);
    }

    void sidePanelFollowsTheGroup()
    {
        login(QStringLiteral("A"));
        openWindow();
        QCOMPARE(m_main->lblTitle->text(), QStringLiteral("  &Data Entry"));
        QCOMPARE(m_main->lblSubMenus[0]->text(), QStringLiteral("IN-PATIENT Request Entry"));
        // The tooltip of a label shows the shortcut of its item, so it has to change along with
        // the caption when the group changes.
        QCOMPARE(m_main->lblSubMenus[4]->toolTip(), QStringLiteral("Ctrl + H"));
        QVERIFY(!m_main->lblSubMenus[6]->isVisibleTo(m_main.get()));
        m_main->cmdMainMenu_Click(core::frmLABMain::FileMaintenance);
        QCOMPARE(m_main->lblSubMenus[6]->toolTip(), QStringLiteral("Ctrl + J"));
        QCOMPARE(m_main->lblSubMenus[5]->toolTip(), QStringLiteral("F8"));
        m_components->rightsPrompt->answers.enqueue(true);
        m_main->cmdMainMenu_Click(core::frmLABMain::BuildFiles);
        // In the file maintenance group labels 5 and 6 showed "F8" and "Ctrl + J". These items
        // have no shortcut, so the switch must blank the tooltips and not leave the old keys
        // standing.
        for (int i = 5; i <= 7; ++i)
            QCOMPARE(m_main->lblSubMenus[i]->toolTip(), QString());
        QCOMPARE(m_main->lblSubMenus[7]->text(), QStringLiteral("Manual Backlog Entry (For Result Purposes Only)"));
        QVERIFY(!m_main->lblSubMenus[8]->isVisibleTo(m_main.get()));
        QCOMPARE(m_main->lblTitle->text(), QStringLiteral("  Laboratory &Build Files"));
        // The group buttons up to the current one stand at the top.
        QCOMPARE(m_main->cmdMainMenu[4]->y(), 4 * m_main->cmdMainMenu[0]->height());
    }

    void hoveringUnderlinesOneLabel()
    {
        login(QStringLiteral("A"));
        openWindow();
        QCOMPARE(m_main->hoveredLabel(), -1);
        QEvent enter(QEvent::Enter);
        // The window is not on the screen, so the Enter event is sent to the label directly
        // instead of moving the mouse.
        QCoreApplication::sendEvent(m_main->lblSubMenus[2], &enter);
        QCOMPARE(m_main->hoveredLabel(), 2);
        QVERIFY(m_main->lblSubMenus[2]->font().underline());
        // Label 2 gets no Leave event. Entering label 3 must itself take the underline off the
        // earlier label, so that never more than one is underlined.
        QCoreApplication::sendEvent(m_main->lblSubMenus[3], &enter);
        QVERIFY(!m_main->lblSubMenus[2]->font().underline());
        QVERIFY(m_main->lblSubMenus[3]->font().underline());
        // A group switch keeps the hovered label.
        m_main->cmdMainMenu_Click(core::frmLABMain::Results);
        QCOMPARE(m_main->hoveredLabel(), 3);
    }

    // Reception "N" turns the request poll off, "B" selects the blood bank, and other values, Null
    // included, mean the laboratory with polling. Only "Y" in charging starts the notice poll.
    // Letter case counts for both: "b" is not the blood bank and "y" does not start the notices.
    void activationReadsTheWorkstationSettings_data()
    {
        QTest::addColumn<QVariant>("reception");
        QTest::addColumn<QVariant>("charging");
        QTest::addColumn<QString>("department");
        QTest::addColumn<bool>("bloodBank");
        QTest::addColumn<bool>("requestTimer");
        QTest::addColumn<bool>("noticeTimer");
        QTest::newRow("no requests, notices") << QVariant("N") << QVariant("Y") << "LB" << false << false << true;
        QTest::newRow("blood bank") << QVariant("B") << QVariant("N") << "BBK" << true << true << false;
        QTest::newRow("lower-case b is the laboratory") << QVariant("b") << QVariant() << "LB" << false << true << false;
        QTest::newRow("Null reception") << QVariant() << QVariant("y") << "LB" << false << true << false;
    }
    void activationReadsTheWorkstationSettings()
    {
        QFETCH(QVariant, reception);
        QFETCH(QVariant, charging);
        QFETCH(QString, department);
        QFETCH(bool, bloodBank);
        QFETCH(bool, requestTimer);
        QFETCH(bool, noticeTimer);
        // Has to come before openWindow, whose Form_Activate reads the row.
        setWorkstation(reception, charging);
        login(QStringLiteral("A"));
        openWindow();
        QCOMPARE(core::session().WorkstationUserName, settings::workstationUserName());
        QCOMPARE(core::session().DepartmentCode, department);
        QCOMPARE(m_main->bloodBankMode(), bloodBank);
        QCOMPARE(m_main->tmrComm->isActive(), requestTimer);
        QCOMPARE(m_main->tmrNotice->isActive(), noticeTimer);
    }

    // Init has deleted the settings, and no row is not the same as a row of Nulls: a Null
    // reception gives department "LB" and a Null charging stops the notice poll, while here the
    // department stays empty and both polls run.
    void withoutASettingsRowBothPollsRun()
    {
        login(QStringLiteral("A"));
        openWindow();
        QCOMPARE(core::session().DepartmentCode, QString());
        QVERIFY(m_main->tmrComm->isActive());
        QVERIFY(m_main->tmrNotice->isActive());
        QVERIFY(!m_main->bloodBankMode());
    }

    void requestPollShowsAndHidesTheButton()
    {
        setWorkstation(QStringLiteral("B"), QStringLiteral("N"));
        // Pending before the window opens, so the first poll would already show the button if it
        // ignored the department.
        addPendingRequest(QStringLiteral("LB"), QStringLiteral("R1"));
        login(QStringLiteral("A"));
        openWindow();
        // Blood-bank mode asks for "BBK": the laboratory's request does not count.
        QVERIFY(!m_main->communicationShown());
        addPendingRequest(QStringLiteral("BBK"), QStringLiteral("R2"));
        m_main->Form_Activate(); // polls at once in this mode
        QVERIFY(m_main->communicationShown());
        QVERIFY(m_main->communicationTextShown());
        // Two timers come on with the button, one flashing it and one typing the message beside
        // it. The button's timer must stop again when the last request is gone.
        QVERIFY(m_main->tmrButton->isActive());
        QVERIFY(m_main->tmrText->isActive());
        // With status 'D' neither request counts as pending any more, so the next poll hides the
        // button and the text.
        m_connection->execute(QStringLiteral("UPDATE Laboratory..tbLabNurseRequest SET Status = 'D'"));
        m_main->tmrComm_Timer();
        QVERIFY(!m_main->communicationShown());
        QVERIFY(!m_main->communicationTextShown());
        QVERIFY(!m_main->tmrButton->isActive());
    }

    void aPollNeverRunsInsideAnOpenSave()
    {
        login(QStringLiteral("A"));
        openWindow();
        // Inserted before the transaction begins, so it is there both for the polls that must skip
        // and for the one that must find it. Without a settings row the window is not in blood
        // bank mode, and a request for "LB" counts.
        addPendingRequest(QStringLiteral("LB"), QStringLiteral("R1"));
        {
            // The transaction lasts until the end of this block, as a save in progress would. Both
            // polls share its connection and must leave it alone.
            db::Transaction save(*m_connection);
            m_main->tmrComm_Timer();
            m_main->tmrNotice_Timer();
            QVERIFY(!m_main->communicationShown());
            QVERIFY(m_main->tmrNotice->isActive()); // skipped, not stopped
            // The skipped polls must neither commit nor roll back the transaction they ran into.
            QVERIFY(m_connection->inTransaction());
        }
        m_main->tmrComm_Timer();
        QVERIFY(m_main->communicationShown());
    }

    void typingRoundIsTwentyEightTicks()
    {
        login(QStringLiteral("A"));
        openWindow();
        // Stopped so that only the calls below advance the text; a tick from the real timer would
        // shift every index.
        m_main->tmrText->stop();
        QStringList shown;
        for (int i = 0; i < 30; ++i) {
            m_main->tmrText_Timer();
            shown << m_main->txtComm->text();
        }
        QCOMPARE(shown.at(0), QString());
        QCOMPARE(shown.at(1), QStringLiteral("T"));
        QCOMPARE(shown.at(27), core::frmLABMain::PendingMessage);
        QCOMPARE(shown.at(28), core::frmLABMain::PendingMessage); // kept for one tick
        // The first letter appears at index 1 and again at index 29, which makes a round 28 ticks
        // long. The full text stands at 27 and 28, so only the very first round starts with an
        // empty box.
        QCOMPARE(shown.at(29), QStringLiteral("T"));
    }

    void flashingPhases()
    {
        login(QStringLiteral("A"));
        openWindow();
        // Both flashing timers are stopped so that the phase depends on the number of calls below
        // and nothing else.
        m_main->tmrButton->stop();
        m_main->tmrNoticeBtn->stop();
        QList<QColor> round;
        for (int i = 0; i < 12; ++i) {
            m_main->tmrButton_Timer();
            // The colour is read from the button's backgroundColour property, which the flashing
            // sets.
            round << m_main->cmdCommunication->property("backgroundColour").value<QColor>();
        }
        // One round is 12 ticks and runs from light to dark and back: lightest at 0, darkest at 5
        // and 6, lightest again at 11. The thirteenth call, after these checks, starts the next
        // round with the first colour.
        QCOMPARE(round.at(0), QColor(255, 255, 192));
        QCOMPARE(round.at(5), QColor(64, 64, 0));
        QCOMPARE(round.at(6), QColor(64, 64, 0));
        QCOMPARE(round.at(11), QColor(255, 255, 192));
        m_main->tmrButton_Timer();
        QCOMPARE(m_main->cmdCommunication->property("backgroundColour").value<QColor>(), QColor(255, 255, 192));
        // Phases count from 0, so seven calls end on phase 6.
        for (int i = 0; i < 7; ++i)
            m_main->tmrNoticeBtn_Timer();
        QCOMPARE(m_main->btnNotice->property("backgroundColour").value<QColor>(), QColor(255, 192, 192)); // phase 6
    }

    void noticePollShowsTheNoticeButton()
    {
        setWorkstation(QStringLiteral("N"), QStringLiteral("Y"));
        // No ClearDate is given, which is what makes the notice count as open. It has to be there
        // before the window opens, because activation makes the first poll.
        m_connection->execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, NoticeDate) "
                                             "VALUES ('1001', '2026-12-21 09:00:00')"));
        login(QStringLiteral("A"));
        openWindow();
        QVERIFY(m_main->noticeShown());
        // The notice label and the title take turns: while a notice is waiting the title is
        // hidden, and it comes back when the notice is gone.
        QVERIFY(m_main->lblNotice->isVisibleTo(m_main.get()));
        QVERIFY(!m_main->lblTitle->isVisibleTo(m_main.get()));
        QVERIFY(m_main->tmrNoticeBtn->isActive());
        QVERIFY(m_main->tmrNotice->isActive());
        // The scripted list only records that it was opened, so the notice is cleared here by hand
        // before the click. When the list returns, the window must find nothing left and hide the
        // button.
        m_connection->execute(QStringLiteral("UPDATE Laboratory..tbLabDischargeNotice SET ClearDate = '2026-12-21 10:00:00'"));
        m_main->btnNotice_Click();
        QCOMPARE(m_screens->names().last(), QStringLiteral("frmDischargeNotice"));
        QVERIFY(!m_main->noticeShown());
        QVERIFY(m_main->lblTitle->isVisibleTo(m_main.get()));
        QVERIFY(m_main->tmrNotice->isActive());
    }

    void sayingOfTheDay()
    {
        // The row is looked up by month and day, so the key has to be today's date in the same
        // MM/dd form.
        const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd"));
        m_connection->execute(QStringLiteral("DELETE FROM Build_File..tbCosaying"));
        // The texts hold characters that the window treats differently. In the saying a carriage
        // return becomes a blank, so "heart\r\ndoes" is shown as "heart \ndoes", while the verse
        // keeps its carriage return. The letter encoded as \xc3\xac is dropped from both.
        m_connection->execute(QStringLiteral("INSERT INTO Build_File..tbCosaying (mday, saying, verse) VALUES (?, ?, ?)"),
                              {today, QString::fromUtf8("A merry heart\r\ndoes good\xc3\xac like medicine."),
                               QString::fromUtf8("Proverbs\r 17:22\xc3\xac")});
        login(QStringLiteral("A"));
        openWindow();
        QCOMPARE(m_main->lblSaying->text(), QStringLiteral("A merry heart \ndoes good like medicine."));
        QCOMPARE(m_main->lblVerse->text(), QStringLiteral("Proverbs\r 17:22"));
        QVERIFY(m_main->lblSaying->isVisibleTo(m_main.get()));
        // A day without a row keeps what was shown.
        m_connection->execute(QStringLiteral("DELETE FROM Build_File..tbCosaying"));
        // The second activation looks for the saying again and finds no row, which must not blank
        // the labels.
        m_main->Form_Activate();
        QCOMPARE(m_main->lblVerse->text(), QStringLiteral("Proverbs\r 17:22"));
    }

    void statusBarShowsTheInitials()
    {
        login(QStringLiteral("A"));
        openWindow();
        QCOMPARE(m_main->sBarPanel1->text(), QStringLiteral("MCS   F3 - Print/View Patient's Info"));
    }

    // Either F or J makes a clerk, whatever other letters go with it; the last row gives the seven
    // remaining letters together and must not.
    void clerkModeAtLoad_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("clerk");
        QTest::newRow("F") << "AF" << true;
        QTest::newRow("J") << "J" << true;
        QTest::newRow("neither") << "ABCDEGS" << false;
    }
    void clerkModeAtLoad()
    {
        QFETCH(QString, rights);
        QFETCH(bool, clerk);
        login(rights);
        openWindow();
        QCOMPARE(core::session().ClerkMode, clerk);
    }

    void exitQuestion()
    {
        login(QStringLiteral("A"));
        openWindow();
        // Queued before close(), which puts the question and returns false when the answer is No.
        // No is also the default, so pressing Enter by habit does not end the program.
        m_messages->answer(ui::Answer::No);
        QVERIFY(!m_main->close());
        QCOMPARE(m_messages->last(), QStringLiteral("Are you sure you want to exit?"));
        QCOMPARE(m_messages->shown.last().defaultAnswer, ui::Answer::No);
        QCOMPARE(m_messages->shown.last().icon, ui::Icon::Question);
        QVERIFY(core::session().CurrentUser);
        m_messages->answer(ui::Answer::Yes);
        QVERIFY(m_main->close());
        // Leaving releases the user and the shared components from the session, which a refused
        // exit must not do.
        QVERIFY(!core::session().CurrentUser);
        QVERIFY(!core::session().CodeLookup);
        QVERIFY(!core::session().PatientMasterSearch);
    }

    // "missing" names a screen that the scripted host is to treat as not available. The last three
    // columns are the complete lists or counts expected after one click.
    void oneClickRunsAnItemOnce_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("reports");
        const auto notBuilt = [](const char *caption) {
            return QStringList{QStringLiteral("\"%1\" is not part of this build of the laboratory system.")
                                   .arg(QLatin1String(caption))};
        };
        QTest::newRow("a screen") << 0 << 0 << "" << QStringList{"frmInpatientRequestEntry"} << QStringList() << 0;
        // The message has to name the item by its caption on the panel and not by the screen name
        // frmRePrinting, which would mean nothing to a user.
        QTest::newRow("a screen not in the build, named by its caption")
            << 1 << 1 << "frmRePrinting" << QStringList() << notBuilt("Charge Slip(Duplicate)") << 0;
        QTest::newRow("the modeless census") << 1 << 6 << "" << QStringList{"frmInPatientCensus"} << QStringList() << 0;
        QTest::newRow("a report") << 3 << 0 << "" << QStringList() << QStringList() << 1;
    }
    void oneClickRunsAnItemOnce()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, missing);
        QFETCH(QStringList, screens);
        QFETCH(QStringList, messages);
        QFETCH(int, reports);
        login(QStringLiteral("A"));
        // A shown window is needed, since the case clicks a label with the mouse and checks that
        // it is visible.
        showWindow();
        m_main->cmdMainMenu_Click(group);
        if (!missing.isEmpty())
            m_screens->missing(missing);
        // Removes what opening the window and switching the group recorded. The report list needs
        // no clearing, because init did it and nothing has run a report since.
        m_screens->clear();
        m_messages->clear();
        QLabel *label = m_main->lblSubMenus[item];
        QVERIFY(label->isVisible());
        QTest::mouseMove(label);
        QTest::mouseClick(label, Qt::LeftButton);
        // Whole lists are compared and not just the last entry, so a click that dispatched on both
        // press and release would show up as two entries.
        QCOMPARE(m_screens->names(), screens);
        QCOMPARE(m_messages->texts(), messages);
        QCOMPARE(int(m_reportsRun.size()), reports);
    }

    void aMissingReportIsNamedByItsCaption()
    {
        login(QStringLiteral("A"));
        openWindow();
        core::ReportLaunchers::instance().remove(core::reports::DoctorsContribution);
        m_main->cmdMainMenu_Click(core::frmLABMain::Reports);
        m_main->DispatchMenuItem(3);
        // Put back before the comparison, because a failed QCOMPARE leaves the function at once
        // and the later cases would then run without this launcher.
        core::ReportLaunchers::instance().add(core::reports::DoctorsContribution,
                                              [this] { m_reportsRun << core::reports::DoctorsContribution; });
        QCOMPARE(m_messages->texts(),
                 QStringList{QStringLiteral("\"Doctors Contribution\" is not part of this build of the laboratory system.")});
    }

    void everyReturnActivatesOnce()
    {
        // The real screen host, with the census and a stand-in notice list.
        setWorkstation(QStringLiteral("N"), QStringLiteral("Y"));
        m_connection->execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, NoticeDate) "
                                             "VALUES ('1001', '2026-12-21 09:00:00')"));
        login(QStringLiteral("A"));
        m_session->useRealScreens();
        // The scripted screens are no longer in use after the switch, so the pointer is cleared to
        // keep this case from going through it by mistake.
        m_screens = nullptr;
        // The real host can open only registered screens, so the class is entered here under the
        // name that the notice button asks for.
        ui::ScreenRegistry::instance().add<frmDischargeNotice>();
        m_main = std::make_unique<core::frmLABMain>();
        // Attached before Form_Load so that the activation after loading is counted too. This is
        // why the case builds the window itself instead of calling showWindow.
        QSignalSpy activations(m_main.get(), &core::frmLABMain::activated);
        m_main->Form_Load();
        QVERIFY(showActive(m_main.get()));
        QCOMPARE(activations.size(), 1); // after loading

        // The window system's activation alone is no return.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        QApplication::setActiveWindow(m_main.get());
        QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
        other.hide();
        QCOMPARE(activations.size(), 1);

        // The notice list, modal, closed with Esc.
        QVERIFY(m_main->noticeShown());
        bool listShown = false;
        // Set up before the click, because the click does not return until the modal list has
        // closed.
        whenModal([&](QWidget *list) {
            listShown = true;
            // The count must not move while the list is still open; it goes to 2 only when control
            // is back in the main window.
            QCOMPARE(activations.size(), 1);
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QTest::mouseClick(m_main->btnNotice, Qt::LeftButton);
        QVERIFY(listShown);
        QCOMPARE(activations.size(), 2);
        QTRY_COMPARE(QApplication::activeWindow(), m_main.get());

        // The census, modeless: Ctrl+J, then its Cancel and Yes.
        m_main->cmdMainMenu_Click(core::frmLABMain::FileMaintenance);
        QTest::keyClick(m_main.get(), Qt::Key_J, Qt::ControlModifier);
        core::frmInPatientCensus *census = nullptr;
        QTRY_VERIFY((census = qobject_cast<core::frmInPatientCensus *>(QApplication::activeWindow())));
        // The modeless census returns control at once, yet the user has not come back from it, so
        // opening it must not count as a return.
        QCOMPARE(activations.size(), 2);
        // Answers the question that the census asks when its Cancel button, cmdDate[1], is
        // clicked.
        m_messages->answer(ui::Answer::Yes);
        QTest::mouseClick(census->cmdDate[1], Qt::LeftButton);
        QTRY_COMPARE(activations.size(), 3);
        QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
        // Waiting for the count to reach 3 would not notice a fourth signal, so the event loop
        // gets 50 ms more for a late one to arrive.
        QTest::qWait(50);
        QCOMPARE(activations.size(), 3);
    }

    void sidePanelCaptionsKeepTheirSpace()
    {
        login(QStringLiteral("A"));
        showWindow();
        for (int g = 0; g < core::frmLABMain::GroupCount; ++g) {
            // Queued for every group although only build files uses it, which keeps the loop free
            // of a special case.
            m_components->rightsPrompt->answers.enqueue(true);
            m_main->cmdMainMenu_Click(g);
            const int items = int(core::sidePanelItems(g).size());
            for (int i = 0; i < items; ++i) {
                // The captions are laid out only in a shown window, which is why this case uses
                // showWindow and measures real label sizes.
                const QLabel *l = m_main->lblSubMenus[i];
                // The whole caption, wrapped or not, inside its label.
                QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->text()));
                if (i + 1 < items) {
                    const QLabel *next = m_main->lblSubMenus[i + 1];
                    // QRect::bottom() is the last row inside the label. A label at y 10 with
                    // height 20 has bottom 29, so a next label at 32 gives 3 and passes with two
                    // free rows between them, while one at 31 gives 2 and fails.
                    QVERIFY2(next->y() - l->geometry().bottom() > 2,
                             qPrintable(l->text() + QStringLiteral(" / ") + next->text()));
                }
            }
        }
    }

    // The date prompt opens in every row. Cancelling it must end the dispatch without a message,
    // and only waiting entries lead on to the verification screen.
    void resultsVerification_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("withResults");
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<QString>("message");
        QTest::newRow("prompt cancelled") << true << false << QStringList{"frmDateEntry"} << "";
        QTest::newRow("nothing to verify") << false << false << QStringList{"frmDateEntry"} << "No Result Entries Found!";
        QTest::newRow("entries waiting") << false << true << QStringList{"frmDateEntry", "frmResultVerification"} << "";
    }
    void resultsVerification()
    {
        QFETCH(bool, cancelled);
        QFETCH(bool, withResults);
        QFETCH(QStringList, screens);
        QFETCH(QString, message);
        // Init does not clear this table, and a result left from elsewhere would spoil the row
        // that expects nothing to verify.
        m_connection->execute(QStringLiteral("DELETE FROM Laboratory..tbLabMaster"));
        if (withResults)
            m_connection->execute(QStringLiteral(
                "INSERT INTO Laboratory..tbLabMaster (HospNum, IdNum, ExamID, RefNum, RequestDate, Status, ResultDate) "
                "SELECT '100001', '2500101', MIN(LabExamID), 'C1L', '2026-12-01 08:00:00', 'W', '2026-12-02 09:00:00' "
                "FROM Build_File..tbCoLabExam WHERE SectionID = '1'"));
        login(QStringLiteral("J"));
        openWindow();
        m_main->cmdMainMenu_Click(core::frmLABMain::Results);
        m_screens->respond(QStringLiteral("frmDateEntry"), [cancelled](const ScreenRequest &) {
            // The prompt hands its dates back through the shared reportPrompt(), and "CANCEL" in
            // the from date is the sign that the user backed out.
            core::reportPrompt().ReportDateFrom = cancelled ? QStringLiteral("CANCEL") : QStringLiteral("12/01/2026");
            core::reportPrompt().ReportDateTo = QStringLiteral("12/31/2026");
            return ui::ScreenResult{true, {}};
        });
        core::session().CurrentSectionCode = QStringLiteral("1");
        m_components->codeSearch->answers.enqueue(FakeCodeSearch::none()); // keeps the previous section
        m_main->DispatchMenuItem(1);
        QCOMPARE(m_screens->names(), screens);
        QCOMPARE(m_messages->last(), message);
        if (!message.isEmpty())
            QCOMPARE(m_messages->shown.last().title, QStringLiteral("Results Verification"));
        QCOMPARE(core::session().CurrentSectionCode, QStringLiteral("1"));
    }

    void pendingListGetsTheOpenResult()
    {
        setWorkstation(QStringLiteral("B"), QStringLiteral("N"));
        login(QStringLiteral("F"));
        openWindow();
        // Added after the window was activated, so the poll has not seen it. The click has to run
        // its own query to find the request.
        addPendingRequest(QStringLiteral("BBK"), QStringLiteral("R9"));
        // Starts at -1 so that a reply that never ran differs from an empty result. The rows are
        // counted inside the reply, while the screen would be open, to show that the result handed
        // over can still be read then.
        int rowsSeen = -1;
        m_screens->respond(QStringLiteral("frmPendingList"), [&](const ScreenRequest &r) {
            rowsSeen = r.property(QStringLiteral("rstPending")).value<db::Recordset>().recordCount();
            return ui::ScreenResult{true, {}};
        });
        m_main->cmdCommunication_Click();
        QCOMPARE(m_screens->names(), QStringList{QStringLiteral("frmPendingList")});
        QCOMPARE(m_screens->requests.last().property(QStringLiteral("BBKPending")), QVariant(true));
        QVERIFY(rowsSeen >= 1);
    }

    // The prompt column is the complete argument list expected by the rights prompt. The hidden
    // menu item and the key combination lead to the same screen under the same title and differ
    // only in the second argument, "6" against "1".
    void wrongResultDeletionAndUserMaintenance_data()
    {
        QTest::addColumn<int>("which"); // 0 Alt+Backspace, 1 Ctrl+Alt+Shift+F2, 2 Ctrl+Alt+F3
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("prompt");
        QTest::addColumn<QString>("screen");
        const QString admin = QStringLiteral("Administrator Rights Only");
        QTest::newRow("hidden item") << 0 << true << QStringList{"00", "6", admin} << "frmRequestNumEntry";
        QTest::newRow("hidden item refused") << 0 << false << QStringList{"00", "6", admin} << "";
        QTest::newRow("Ctrl+Alt+Shift+F2") << 1 << true << QStringList{"00", "1", admin} << "frmRequestNumEntry";
        QTest::newRow("user maintenance") << 2 << true << QStringList{"00", "3", "Add Laboratory Rights"} << "frmAddLabUser";
        QTest::newRow("user maintenance refused") << 2 << false << QStringList{"00", "3", "Add Laboratory Rights"} << "";
    }
    void wrongResultDeletionAndUserMaintenance()
    {
        QFETCH(int, which);
        QFETCH(bool, valid);
        QFETCH(QStringList, prompt);
        QFETCH(QString, screen);
        // The user has no right letters, so only the answer of the prompt decides whether the
        // screen opens.
        login(QString());
        openWindow();
        m_components->rightsPrompt->answers.enqueue(valid);
        m_screens->clear();
        if (which == 0)
            m_main->menuAction(QStringLiteral("mnuDeleteResult"))->trigger();
        else if (which == 1)
            m_main->DeleteWrongResult(QStringLiteral("1"));
        else
            m_main->AddLaboratoryRights();
        QCOMPARE(m_components->rightsPrompt->uses.last(), prompt);
        QCOMPARE(m_screens->names(), screen.isEmpty() ? QStringList() : QStringList{screen});
        // A refusal must open no screen and show the same message and title as a refused build
        // files password.
        if (!valid) {
            QCOMPARE(m_messages->last(), QStringLiteral("Access denied!"));
            QCOMPARE(m_messages->shown.last().title, QStringLiteral("Unauthorized user"));
        }
    }

private:
    static bool isLaboratoryStationFor(const QString &station) { return core::isLaboratoryStation(station); }
};

// The .moc include after this line covers both Q_OBJECT classes declared in this source file, the
// test class and frmDischargeNotice, so it has to stay.
LAB_TEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
