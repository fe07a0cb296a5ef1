/*
 * Exercises the lock screen, the main window and the section picker against a test database, and
 * checks what each leaves in the shared core::session(). A case starts a logged-in session on one
 * connection, queues scripted logins that bring a second connection, and then drives the forms
 * through their handlers or through key and mouse events. Results are read back from the session,
 * the recorded screen requests and the messages. startSession has to run first in a case, because
 * it sets the pointers through which logins, screens and messages are scripted.
 */
#include "core/frmLABMain.h"
#include "core/frmLabMenu.h"
#include "core/frmStandBy.h"
#include "core/session.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

using namespace testsupport;

class tst_LockScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // The session starts on m_first, and m_second reaches it only through a scripted login.
    // Comparing the session's connection with the two therefore shows whether an unlock swapped
    // it.
    db::ConnectionPtr m_first;
    db::ConnectionPtr m_second;
    std::unique_ptr<LoggedInSession> m_session;
    // These three point into m_session, so they are valid only after startSession and until
    // cleanup resets the session.
    FakeComponents *m_components = nullptr;
    ScriptedScreens *m_screens = nullptr;
    ScriptedMessages *m_messages = nullptr;

    void startSession(const QString &rights, const QString &station = QStringLiteral("3"))
    {
        m_session = std::make_unique<LoggedInSession>(m_first, rights, station);
        m_components = &m_session->components;
        m_screens = &*m_session->screens;
        m_messages = &m_session->messages;
    }

    // Builds the answer to one login attempt; it takes effect only once it is put in the logins
    // queue. The initials "NEW" let a case see in the status bar that the later login took over.
    LoginScript nextLogin(bool connected, const QString &rights, const QString &station = QStringLiteral("3"))
    {
        LoginScript s;
        s.connected = connected;
        s.rights = rights;
        s.station = station;
        s.connection = m_second;
        s.initial = QStringLiteral("NEW");
        return s;
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(true); }
    void init()
    {
        m_first = m_db->open();
        m_second = m_db->open();
    }
    void cleanup()
    {
        // The session was built on m_first, so it goes before the connections do.
        m_session.reset();
        m_first.reset();
        m_second.reset();
    }

    void failedUnlockKeepsTheLockedSession()
    {
        startSession(QStringLiteral("AF"));
        // Keeps the user as it was before the attempt, so the check below notices even a
        // replacement that has the same rights.
        const auto before = core::session().CurrentUser;
        // The login itself fails here (connected is false), although it carries a valid connection
        // and rights. None of these may reach the session.
        m_components->logins.enqueue(nextLogin(false, QStringLiteral("A")));
        core::frmStandBy lock;
        lock.cmdOK_Click();
        QVERIFY(!lock.unlocked());
        QVERIFY(core::session().CurrentUser == before);
        QVERIFY(core::session().LabConnection == m_first);
        QVERIFY(core::session().CurrentUser->Connected());
        QVERIFY(m_messages->shown.isEmpty());
        // Nothing but a new login closes it.
        QVERIFY(!lock.close());
    }

    void everyLockNeedsItsOwnLogin()
    {
        startSession(QStringLiteral("A"));
        // With the real screens, showModal opens an actual frmStandBy instead of only recording
        // the request.
        m_session->useRealScreens();
        // Both rounds must meet the same widget. The screen host reuses the form, so an unlocked
        // state left over from round one would show up as a lock that Esc can close in round two.
        QWidget *first = nullptr;
        for (int lock = 0; lock < 2; ++lock) {
            bool heldByEscape = false;
            m_components->logins.enqueue(nextLogin(true, QStringLiteral("A")));
            // The callback is set up before showModal, which does not return until the lock has
            // been closed from inside it.
            whenModal([&](QWidget *w) {
                if (!first)
                    first = w;
                QCOMPARE(w, first);
                QTest::keyClick(w, Qt::Key_Escape);
                // Read before the click on OK, because that click unlocks and closes the form; the
                // value is checked after showModal returns.
                heldByEscape = w->isVisible();
                QTest::mouseClick(qobject_cast<core::frmStandBy *>(w)->cmdOK, Qt::LeftButton);
            });
            QVERIFY(ui::screens().showModal(QStringLiteral("frmStandBy")).opened);
            // The second lock is as closed as the first: the earlier unlock
            // does not open it.
            QVERIFY(heldByEscape);
            QVERIFY(core::session().LabConnection == m_second);
        }
    }

    // Each row crosses the clerk boundary, so ClerkMode has to change: "AF" and "J" make a clerk,
    // "ACD" has neither F nor J.
    void unlockReplacesUserAndConnection_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("clerk");
        QTest::newRow("clerk to technologist") << "AF" << "ACD" << false;
        QTest::newRow("technologist to clerk") << "ACD" << "J" << true;
    }
    void unlockReplacesUserAndConnection()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, clerk);
        startSession(before);
        m_components->logins.enqueue(nextLogin(true, after));
        core::frmStandBy lock;
        lock.cmdOK_Click();
        QVERIFY(lock.unlocked());
        core::Session &s = core::session();
        QCOMPARE(s.CurrentUser->PasswordDeptCode(), QStringLiteral("3"));
        QVERIFY(s.LabConnection == m_second);
        QVERIFY(s.CurrentUser->SQLConnection() == m_second);
        // The default database and the timeout belong to the connection, so an unlock has to set
        // them up on the new one rather than rely on what was done to the first.
        QCOMPARE(s.LabConnection->DefaultDatabase(), QStringLiteral("LABORATORY"));
        QCOMPARE(s.LabConnection->CommandTimeout(), 120);
        QCOMPARE(s.ClerkMode, clerk);
        // The components keep what start-up gave them.
        QVERIFY(s.CodeLookup == m_components->codeSearch);
    }

    void unlockLeavesTheBuildFilesGroup()
    {
        startSession(QStringLiteral("A"));
        core::frmLABMain main;
        main.Form_Load();
        // Entering the build files group asks for rights, so the answer must be queued before the
        // click.
        m_components->rightsPrompt->answers.enqueue(true);
        main.cmdMainMenu_Click(core::frmLABMain::BuildFiles);
        QCOMPARE(main.currentGroup(), int(core::frmLABMain::BuildFiles));
        m_components->logins.enqueue(nextLogin(true, QStringLiteral("A")));
        core::frmStandBy lock;
        lock.cmdOK_Click();
        QCOMPARE(main.currentGroup(), int(core::frmLABMain::DataEntry));
        QCOMPARE(m_components->rightsPrompt->uses.size(), 1); // going back asked nothing
        // The answer is a refusal, but only the number of prompts matters here: it rises from 1 to
        // 2 because the unlock moved the window out of the group.
        m_components->rightsPrompt->answers.enqueue(false);
        main.cmdMainMenu_Click(core::frmLABMain::BuildFiles);
        QCOMPARE(m_components->rightsPrompt->uses.size(), 2); // the new user is asked
    }

    // The station column belongs to the user who unlocks; the session always starts at "SAT".
    // "ALL" counts as a laboratory station and needs no section, while "SAT" is sent on to the
    // picker.
    void lockItemOpensThePickerForOtherStations_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QStringList>("screens");
        QTest::newRow("laboratory station") << "ALL" << QStringList{"frmStandBy"};
        QTest::newRow("satellite station") << "SAT" << QStringList{"frmStandBy", "frmLabMenu"};
    }
    void lockItemOpensThePickerForOtherStations()
    {
        QFETCH(QString, station);
        QFETCH(QStringList, screens);
        startSession(QStringLiteral("A"), QStringLiteral("SAT"));
        core::session().MenuSectionCode = QStringLiteral("URI");
        core::frmLABMain main;
        main.Form_Load();
        QVERIFY(showActive(&main));
        // The reply runs a real lock form inside the scripted request, so the user is swapped
        // while the main window is still waiting for the lock to return.
        m_screens->respond(QStringLiteral("frmStandBy"), [&](const ScreenRequest &) {
            m_components->logins.enqueue(nextLogin(true, QStringLiteral("A"), station));
            core::frmStandBy lock;
            lock.cmdOK_Click();
            return ui::ScreenResult{true, {}};
        });
        QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(m_screens->names(), screens);
        if (screens.size() > 1) {
            QVERIFY(!m_screens->requests.last().modal);
            QCOMPARE(core::session().UserStationCode, station);
        }
        // The picker was only requested and nothing was chosen in it, so the section of the
        // earlier user stays.
        QCOMPARE(core::session().MenuSectionCode, QStringLiteral("URI"));
        QCOMPARE(main.sBarPanel1->text().left(3), QStringLiteral("NEW"));
    }

    void pickerChoosesATrimmedSection()
    {
        startSession(QStringLiteral("A"), QStringLiteral("SAT"));
        core::session().UserStationCode = QStringLiteral("SAT");
        core::frmLabMenu picker;
        picker.Form_Load();
        // Row 0 holds the headings, so more than one row means there is at least one section to
        // choose.
        QVERIFY(picker.grdLabSections->Rows() > 1);
        // A code stored with blanks around it is taken without them.
        picker.grdLabSections->setTextMatrix(1, 0, QStringLiteral(" HEM  "));
        picker.grdLabSections->setRow(1);
        picker.grdLabSections_Choose();
        QCOMPARE(core::session().MenuSectionCode, QStringLiteral("HEM"));
        QCOMPARE(m_screens->names(), QStringList{QStringLiteral("frmLABMain")});
    }

    void pickerEscapeAtStartUp()
    {
        startSession(QStringLiteral("A"), QStringLiteral("SAT"));
        core::session().MenuSectionCode = QStringLiteral("URI");
        core::frmLabMenu picker;
        picker.show();
        picker.Form_Load();
        // In the grid, Esc does nothing.
        QTest::keyClick(picker.grdLabSections, Qt::Key_Escape);
        // Both checks guard against the key travelling from the grid up to the picker, where it
        // would close the window and end the session.
        QVERIFY(picker.isVisible());
        QVERIFY(core::session().CurrentUser);
        // On the picker itself it leaves without a choice, and the program
        // ends as the main window's exit ends it.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        QCOMPARE(core::session().MenuSectionCode, QStringLiteral("URI"));
        // Leaving at start-up must not open the main window, and the checks below expect the user
        // and the shared components to be released.
        QVERIFY(m_screens->requests.isEmpty());
        QVERIFY(!core::session().CurrentUser);
        QVERIFY(!core::session().CodeLookup);
        QVERIFY(!core::session().PatientMasterSearch);
    }

    void unlockByAnotherStationGivesThePickerTheKeyboard()
    {
        // The real screen host, with the real lock screen and picker.
        startSession(QStringLiteral("A"));
        m_session->useRealScreens();
        core::session().MenuSectionCode = QStringLiteral("URI");
        core::frmLABMain main;
        main.Form_Load();
        QVERIFY(showActive(&main));

        // The session began at station "3" and this login comes from "SAT", which is what brings
        // up the picker after the lock.
        m_components->logins.enqueue(nextLogin(true, QStringLiteral("A"), QStringLiteral("SAT")));
        bool unlocked = false;
        whenModal([&](QWidget *w) {
            auto *lock = qobject_cast<core::frmStandBy *>(w);
            QVERIFY(lock);
            QTRY_COMPARE(QApplication::activeWindow(), lock);
            QTest::mouseClick(lock->cmdOK, Qt::LeftButton);
            unlocked = lock->unlocked();
        });
        QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(unlocked);
        core::frmLabMenu *picker = nullptr;
        // The picker is modeless and becomes active some time after the lock closes, so the cast
        // is retried until it succeeds and leaves the pointer set.
        QTRY_VERIFY((picker = qobject_cast<core::frmLabMenu *>(QApplication::activeWindow())));
        QVERIFY(picker->isVisible());
        QCOMPARE(QApplication::focusWidget(), picker->grdLabSections);

        // Left without a choice: the keyboard goes back to the main window.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), picker);
        // The key goes to whatever widget has the focus, as it would for a user, so a wrongly
        // placed focus makes the case fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QVERIFY(main.isVisible());
        // Here the main window is open behind the picker, so Esc returns to it and the login
        // survives, unlike Esc at start-up.
        QVERIFY(core::session().CurrentUser);
        QCOMPARE(core::session().MenuSectionCode, QStringLiteral("URI"));
        QCOMPARE(main.sBarPanel1->text().left(3), QStringLiteral("NEW"));
    }

    void pickerShowsTheSectionNamesWhole()
    {
        startSession(QStringLiteral("A"), QStringLiteral("SAT"));
        core::session().UserStationCode = QStringLiteral("SAT");
        core::frmLabMenu picker;
        picker.show();
        picker.Form_Load();
        ui::FlexGrid &grid = *picker.grdLabSections;
        QVERIFY(grid.Rows() > 1);
        const QFontMetrics metrics = grid.fontMetrics();
        // The needed width starts from the heading's own hint and grows to the longest name plus 4
        // pixels. Column widths are in twips and are converted before the comparison.
        int widest = grid.horizontalHeader()->sectionSizeHint(1);
        for (int r = 1; r < grid.Rows(); ++r)
            widest = qMax(widest, metrics.horizontalAdvance(grid.TextMatrix(r, 1)) + 4);
        QVERIFY2(ui::twipsToPixels(grid.ColWidth(1)) >= widest, qPrintable(QString::number(widest)));
        // A lower limit that holds even when all names are short: at 1440 twips to the inch, 3000
        // is a little over two inches.
        QVERIFY(grid.ColWidth(1) >= 3000);
        // Both columns in view, inside the picker.
        QVERIFY(grid.viewport()->width() >= ui::twipsToPixels(grid.ColWidth(0)) + ui::twipsToPixels(grid.ColWidth(1)));
        QVERIFY(picker.rect().contains(grid.geometry()));
    }

    void emptyPickerGivesAnEmptySection()
    {
        startSession(QStringLiteral("A"), QStringLiteral("NOSUCHSTATION"));
        core::session().UserStationCode = QStringLiteral("NOSUCHSTATION");
        core::session().MenuSectionCode = QStringLiteral("URI");
        core::frmLabMenu picker;
        picker.show();
        picker.Form_Load();
        // With no section rows, Return still counts as a choice: it replaces "URI" with an empty
        // code and goes on to the main window.
        QTest::keyClick(picker.grdLabSections, Qt::Key_Return);
        QCOMPARE(core::session().MenuSectionCode, QString());
        QCOMPARE(m_screens->names(), QStringList{QStringLiteral("frmLABMain")});
    }
};

// The .moc include after this line has to stay, because the Q_OBJECT class is declared in this
// source file and not in a header.
LAB_TEST_MAIN(tst_LockScreen)
#include "tst_lockscreen.moc"
