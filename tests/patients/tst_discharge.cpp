// The discharge notice list and the clearance screen, on the demo hospital's
// admissions with the test's own notices, worked by key and mouse.
#include "core/frmLABMain.h"
#include "core/session.h"
#include "patients/frmClearPatient.h"
#include "patients/frmDischargeNotice.h"
#include "platform/dates/dates.h"
#include "platform/ui/screenhost.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace testsupport;
using patients::frmClearPatient;
using patients::frmDischargeNotice;

namespace {

// Entered in tbLabWorkstation by initTestCase and set on each session by init(). A saved clearance
// must carry it in ClearedFrom.
const QString kUser = QStringLiteral("ward3-clerk");

// The texts of one column from top to bottom, so a single comparison checks the number of rows,
// their order and their content.
QStringList column(const QTreeWidget *list, int col)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(col);
    return out;
}

// Reads the state kept as item data behind the first column, "open" or "clear", and not a text the
// user sees.
QStringList marks(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return out;
}

} // namespace

// Opens the discharge list as a modal screen, works it and the clearance screen from callbacks,
// then checks the screen result, the messages and the stored rows. The database and its connection
// serve all tests, while notices are deleted and the session is made anew before each one. A
// callback must be registered before the action that shows its screen, because that action returns
// only when the screen has closed.
class tst_Discharge : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // The sessions are given this same connection, so the tests write notices and read clearances
    // where the screens do.
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;
    QStringList m_free;   // admissions with nothing pending in the laboratory
    QString m_pending;    // one with a request still pending
    // Today's date on the server at 07:45:30, set once, so the date shown on the screens can be
    // compared exactly.
    QDateTime m_noticed;

    // Adds an uncleared notice. OrderedDate stays NULL, which is why the clearance screen must
    // show an empty order date.
    void notice(const QString &idNum, const QString &nurse)
    {
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, DepartmentCode, NoticeDate, "
                                    "OrderedDate, DischargeNurse, Remarks) VALUES (?, 'LB', ?, NULL, ?, 'Family is here.')"),
                     {idNum, dates::stored(m_noticed), nurse});
    }
    // Gives the clearance fields by name, or an empty map when the admission has no notice. A
    // missing field reads as a null QVariant, so a null ClearDate alone does not prove that the
    // row exists.
    QVariantMap stored(const QString &idNum)
    {
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT ClearDate, UserId, ClearRemarks, ClearedFrom FROM Laboratory..tbLabDischargeNotice "
                           "WHERE IdNum = ?"),
            {idNum});
        QVariantMap out;
        if (!rs.isEmpty())
            for (int c = 0; c < rs.fieldCount(); ++c)
                out.insert(rs.fieldName(c), rs.value(c));
        return out;
    }
    // The steps are registered first because showModal blocks until the list closes; its return
    // value is what the list leaves to its caller.
    ui::ScreenResult openList(std::function<void(frmDischargeNotice *)> work)
    {
        whenShown<frmDischargeNotice>(work);
        return ui::screens().showModal(QStringLiteral("frmDischargeNotice"));
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice"));
        // Gives the workstation user a settings row of its own before any session uses that name.
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabWorkstation (UserName, Reception, Charging) "
                                    "VALUES (?, 'L', 'Y')"),
                     {kUser});
        // Two patients not yet discharged, with no status X in either the laboratory master or the
        // nurse requests. Such a request would make the clearance refuse, as
        // pendingRequestsRefuse() shows.
        const db::Recordset free = m_c->query(QStringLiteral(
            "SELECT p.IdNum FROM Patient_Data..tbPatient p WHERE p.DcrDate IS NULL "
            "AND NOT EXISTS (SELECT 1 FROM Laboratory..tbLabMaster l WHERE l.IdNum = p.IdNum AND l.Status = 'X') "
            "AND NOT EXISTS (SELECT 1 FROM Laboratory..tbLabNurseRequest r WHERE r.IdNum = p.IdNum AND r.Status = 'X') "
            "ORDER BY p.IdNum LIMIT 2"));
        m_free = columnTexts(free, 0);
        // clearingTheNotices() needs both; failing here stops the run before any test uses a
        // missing entry.
        QCOMPARE(m_free.size(), 2);
        // MIN without grouping returns one row even when nothing matches, so text(0) can be read
        // first and checked for emptiness afterwards.
        m_pending = m_c->query(QStringLiteral("SELECT MIN(IdNum) FROM Laboratory..tbLabNurseRequest "
                                              "WHERE Status = 'X' AND DepartmentCode = 'LB'"))
                        .text(0);
        QVERIFY(!m_pending.isEmpty());
        m_noticed = QDateTime(m_c->serverNow().date(), QTime(7, 45, 30));
    }
    // Notices left by the test before are removed, so each test sees just those it adds itself.
    void init()
    {
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice"));
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        // Set after the login, because each new session would otherwise not carry the test's
        // workstation user.
        core::session().WorkstationUserName = kUser;
    }
    void cleanup() { m_session.reset(); }
    // Lets go of the connection before the database object, which is destroyed later with the test
    // class.
    void cleanupTestCase() { m_c.reset(); }

    // No notices: an empty list; Select only reads it again, and the list
    // leaves nothing chosen however it closes.
    void noNoticesNothingToChoose()
    {
        // Starts at a count no list can have, so the check for 0 also fails if the steps never
        // ran.
        int rows = -1;
        const ui::ScreenResult r = openList([&](frmDischargeNotice *w) {
            rows = w->lvwRequest->topLevelItemCount();
            // With no row to open, Select must not bring up the clearance screen; the list stays
            // empty and open for the Close below.
            QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
            QCOMPARE(w->lvwRequest->topLevelItemCount(), 0);
            QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        });
        QCOMPARE(rows, 0);
        QVERIFY(r.opened);
        QVERIFY(!r.value(QStringLiteral("Valid")).toBool());
        QCOMPARE(r.value(QStringLiteral("IdNum")).toString(), QString());
    }

    // Pending laboratory requests refuse the clearance: nothing is written,
    // the screen stays with the remarks typed.
    void pendingRequestsRefuse()
    {
        notice(m_pending, QStringLiteral("CECILIA RAMOS, RN"));
        QString message, title, remarks;
        bool stayed = false;
        openList([&](frmDischargeNotice *w) {
            // Column 2 holds the admission number, column 3 the nurse who gave the notice and
            // column 4 its date.
            QCOMPARE(column(w->lvwRequest, 2), QStringList{m_pending});
            QCOMPARE(column(w->lvwRequest, 3), QStringList{"CECILIA RAMOS, RN"});
            QCOMPARE(column(w->lvwRequest, 4), QStringList{dates::general(m_noticed)});
            whenShown<frmClearPatient>([&](frmClearPatient *c) {
                QCOMPARE(c->txtAdmNo->text(), m_pending);
                QCOMPARE(c->txtClearDate->text(), QStringLiteral("For clearing"));
                QCOMPARE(c->txtOrderDate->text(), QString()); // none given
                QCOMPARE(c->txtNoticeDate->text(), dates::general(m_noticed));
                QVERIFY(c->txtClearRemarks->hasFocus());
                QTest::keyClicks(c->txtClearRemarks, QStringLiteral("waiting for CBC"));
                QTest::mouseClick(c->cmdSave, Qt::LeftButton);
                // Everything is noted before Ignore closes the clearance screen, since its widgets
                // may not be used once it is gone.
                stayed = c->isVisible();
                message = m_session->messages.last();
                title = m_session->messages.shown.last().title;
                remarks = c->txtClearRemarks->toPlainText();
                QTest::mouseClick(c->cmdIgnore, Qt::LeftButton);
            });
            // Return opens the clearance screen and comes back only after the callback above has
            // closed it, so Escape then reaches the list.
            QTest::keyClick(w->lvwRequest, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QVERIFY(stayed);
        QCOMPARE(message, QStringLiteral("Sorry, but you cannot clear patient with pending requests.\n"
                                         "Please process the request/s first."));
        QCOMPARE(title, QStringLiteral("With Pending"));
        QCOMPARE(remarks, QStringLiteral("waiting for CBC"));
        // The refusal must leave the notice open in the database, not only on the screen.
        QVERIFY(stored(m_pending).value(QStringLiteral("ClearDate")).isNull());
    }

    // A clearance is saved with its remarks as typed (30 characters at
    // most), the list is read again and marks it cleared; chosen again, it
    // shows read-only. The last clearance says so and closes the list.
    void clearingTheNotices()
    {
        notice(m_free.at(0), QStringLiteral("JOANNA DE LEON, RN"));
        notice(m_free.at(1), QStringLiteral("MARK ANTHONY SY, RN"));
        QString clearedBy, closeCaption, shownBy, shownRemarks;
        QStringList afterFirst;
        bool saveOff = false, locked = false;
        const ui::ScreenResult r = openList([&](frmDischargeNotice *w) {
            QCOMPARE(marks(w->lvwRequest), (QStringList{"open", "open"}));
            whenShown<frmClearPatient>([&](frmClearPatient *c) {
                // Before saving, the screen shows the user's code with the name. The table keeps
                // the code alone, so the same notice opened later shows just E0102.
                clearedBy = c->txtClearedBy->text();
                // 37 characters are typed and the first 30 are kept, up to "done"; " today." is
                // lost. The apostrophes must come back from the database unchanged.
                QTest::keyClicks(c->txtClearRemarks, QStringLiteral("Dr. O'Hara's OK; labs all done today."));
                QTest::mouseClick(c->cmdSave, Qt::LeftButton);
            });
            QTest::mouseClick(w->cmdSelect, Qt::LeftButton); // the first notice is chosen already
            QCOMPARE(m_session->messages.last(), QStringLiteral("Patient has been cleared for discharge."));
            // Taken between the two clearances: the first row must already read "clear" while the
            // second is still "open".
            afterFirst = marks(w->lvwRequest);

            // The cleared one again: shown, not changed.
            whenShown<frmClearPatient>([&](frmClearPatient *c) {
                saveOff = !c->cmdSave->isEnabled();
                locked = c->txtClearRemarks->isReadOnly();
                closeCaption = c->cmdIgnore->text();
                shownBy = c->txtClearedBy->text();
                shownRemarks = c->txtClearRemarks->toPlainText();
                QTest::keyClick(c, Qt::Key_Escape);
            });
            // No row is chosen here, so this also shows that the list, read again, still has the
            // first notice selected.
            QTest::mouseClick(w->cmdSelect, Qt::LeftButton);

            // Saved without typing remarks, which a clearance does not require.
            whenShown<frmClearPatient>([&](frmClearPatient *c) { QTest::mouseClick(c->cmdSave, Qt::LeftButton); });
            // The second row has to be made current first, as Return opens the current one.
            w->lvwRequest->setCurrentItem(w->lvwRequest->topLevelItem(1));
            QTest::keyClick(w->lvwRequest, Qt::Key_Return);
            // Clearing the last open notice closes the list from within; no step here does it.
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(clearedBy, QStringLiteral("(E0102) MARIA C. SANTOS"));
        QCOMPARE(afterFirst, (QStringList{"clear", "open"}));
        QVERIFY(saveOff);
        QVERIFY(locked);
        QCOMPARE(closeCaption, QStringLiteral("&Close"));
        QCOMPARE(shownBy, QStringLiteral("E0102"));
        QCOMPARE(shownRemarks, QStringLiteral("Dr. O'Hara's OK; labs all done"));
        const QVariantMap first = stored(m_free.at(0));
        QCOMPARE(first.value(QStringLiteral("ClearRemarks")).toString(), QStringLiteral("Dr. O'Hara's OK; labs all done"));
        QCOMPARE(first.value(QStringLiteral("UserId")).toString(), QStringLiteral("E0102"));
        QCOMPARE(first.value(QStringLiteral("ClearedFrom")).toString(), kUser);
        // Not null proves both that the row is still there and that its date was filled in.
        QVERIFY(!stored(m_free.at(1)).value(QStringLiteral("ClearDate")).isNull());
        QCOMPARE(m_session->messages.last(), QStringLiteral("There are no discharge notice left."));
        QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("No Discharge Notice"));
        // Clearing patients is not choosing one: the caller gets no admission number even though
        // two were cleared.
        QVERIFY(!r.value(QStringLiteral("Valid")).toBool());
        QCOMPARE(r.value(QStringLiteral("IdNum")).toString(), QString());
    }

    // A notice gone before it is opened: nothing to show, nothing to save.
    void aNoticeGoneCannotBeCleared()
    {
        notice(m_free.at(0), QStringLiteral("JOANNA DE LEON, RN"));
        // Both start with values the checks below reject, so a clearance screen that never showed
        // fails the test.
        bool saveOn = true;
        QString admission = QStringLiteral("?");
        openList([&](frmDischargeNotice *w) {
            // Deleted behind the open list, which still shows the row, as when another workstation
            // removes the notice in the meantime.
            m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice"));
            whenShown<frmClearPatient>([&](frmClearPatient *c) {
                saveOn = c->cmdSave->isEnabled();
                admission = c->txtAdmNo->text();
                QTest::mouseClick(c->cmdIgnore, Qt::LeftButton);
            });
            QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
        });
        QVERIFY(!saveOn);
        QCOMPARE(admission, QString());
        // After the clearance screen closes, the list reads again, finds no notices and says so.
        QCOMPARE(m_session->messages.last(), QStringLiteral("There are no discharge notice left."));
    }

    // While the list is open, the main window's notice poll is off, also
    // while a clearance screen shows; it is on again once the list closes.
    void theNoticePollRestsWhileTheListIsOpen()
    {
        notice(m_free.at(0), QStringLiteral("JOANNA DE LEON, RN"));
        core::frmLABMain main;
        // Started by hand so there is a running poll for the list to switch off and later restore.
        main.tmrNotice->start();
        // True is the wrong outcome for both, so steps that never ran cannot pass as a resting
        // poll.
        bool listOn = true, clearanceOn = true;
        openList([&](frmDischargeNotice *w) {
            listOn = main.tmrNotice->isActive();
            whenShown<frmClearPatient>([&](frmClearPatient *c) {
                // Looked at separately because opening the second screen over the list must not
                // bring the poll back.
                clearanceOn = main.tmrNotice->isActive();
                QTest::mouseClick(c->cmdIgnore, Qt::LeftButton);
            });
            QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
            QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        });
        QVERIFY(!listOn);
        QVERIFY(!clearanceOn);
        QVERIFY(main.tmrNotice->isActive());
        main.tmrNotice->stop();
    }
};

LAB_TEST_MAIN(tst_Discharge)
#include "tst_discharge.moc"
