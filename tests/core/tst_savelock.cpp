/*
 * Runs one user-rights save twice against a database whose write lock is first held by a helper
 * process and then released. A hook on the lock wait records the cursor while the save is blocked.
 * The rights are read before and after each save, to show that the failed one wrote nothing and
 * the second one did.
 */
#include "core/frmAddLabUser.h"
#include "core/session.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/sqlite.h"
#include "platform/ui/hourglass.h"
#include "tests/support/fixture.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace testsupport;

// A save while another workstation program holds the write lock: the
// hourglass while it waits, then the screen's own error with the reason,
// nothing written; the same save goes through once the lock is free.
class tst_SaveLock : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;

    double rightsOf(const QString &employee)
    {
        // MAX over no rows is NULL, so an employee without a record reads as -1 and not as a real
        // rights code.
        return m_c->query(QStringLiteral("SELECT COALESCE(MAX(RightsCode), -1) FROM Laboratory..tbLabUser WHERE EmployeeID = ?"), {employee})
            .number(0);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        db::ConnectionSettings settings = m_db->settings();
        // Bounds the wait at 1.5 seconds, so the blocked save fails while the helper still holds
        // the lock.
        settings.busyTimeoutMs = 1500;
        m_c = db::Connection::open(settings, hospitaldb::procedures());
        core::session().LabConnection = m_c;
    }
    void cleanupTestCase()
    {
        // The hook captures locals of the test function, so it is removed before the connection is
        // closed.
        db::sqlite::setLockWaitHook({});
        core::resetSession();
        m_c.reset();
    }

    void aSaveWaitsUnderTheHourglassAndThenSaysWhy()
    {
        QList<bool> waits;
        QList<Qt::CursorShape> shapes;
        db::sqlite::setLockWaitHook([&](bool waiting) {
            // The test's hook has to pass the change on itself for the hourglass to appear, and
            // does so before reading the cursor.
            ui::lockWaitChanged(waiting);
            waits << waiting;
            const QCursor *c = QGuiApplication::overrideCursor();
            shapes << (c ? c->shape() : Qt::ArrowCursor);
        });
        const double before = rightsOf(QStringLiteral("E0201"));
        // If the rights were 3 already, the last check could not tell a save from none.
        QVERIFY(before != 3.0);

        QProcess holder;
        holder.start(QCoreApplication::applicationDirPath() + QStringLiteral("/helper_dbholder"),
                     {QStringLiteral("lock"), m_db->locator()});
        // Saving before the helper reports "ready" could slip in ahead of its lock and succeed.
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));

        ScriptedMessages messages;
        core::frmAddLabUser w;
        w.Form_Load();
        w.show();
        QApplication::setActiveWindow(&w);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&w);
        QTest::keyClicks(w.txtEmployeeCode, QStringLiteral("E0201"));
        QTest::keyClick(w.txtEmployeeCode, Qt::Key_Return);
        QCOMPARE(w.txtEmployeeName->text(), QStringLiteral("AQUINO, TERESA LIM"));
        w.txtRightscode->selectAll();
        QTest::keyClicks(w.txtRightscode, QStringLiteral("3"));
        QTest::keyClick(w.txtRightscode, Qt::Key_Return);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);

        QCOMPARE(messages.last(), QStringLiteral("Unable to save the laboratory user: Another workstation program is "
                                                 "saving in the hospital database and did not finish in time. Nothing "
                                                 "was saved: try again in a moment."));
        QCOMPARE(messages.shown.last().title, QStringLiteral("Save Error"));
        // One wait, begun and ended, with no override cursor left behind.
        QCOMPARE(waits, (QList<bool>{true, false}));
        QCOMPARE(shapes.first(), Qt::WaitCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(rightsOf(QStringLiteral("E0201")), before);

        // Closing its input ends the helper, and waiting for its exit ensures the lock is free
        // before the second try.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        // Cleared so that last() can only be the answer to the second save. The form is not filled
        // in again.
        messages.clear();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(messages.last(), QStringLiteral("Record has been successfully saved. Press OK to continue."));
        QCOMPARE(rightsOf(QStringLiteral("E0201")), 3.0);
    }
};

LAB_TEST_MAIN(tst_SaveLock)
#include "tst_savelock.moc"
