/*
 * Works the nursing pending list on its real screens against a test database. A test reads the
 * requests with pending() and hands the result to openList, which shows the screen and runs the
 * test's steps on it. Some values are caught inside the steps and compared after the list has
 * closed. The database object is made once, while the session, the fixed clock and the print
 * folder are renewed for each test. Reactions to a second modal screen must be set up with
 * whenModal before the click or key that opens it.
 */
#include "core/session.h"
#include "nursing/frmCommunication.h"
#include "nursing/frmPendingList.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/settings/settings.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>

using namespace testsupport;
using nursing::frmCommunication;
using nursing::frmPendingList;

namespace {

// Tuesday 10 March 2026 at ten in the morning. init() makes it the server clock, so results do not
// depend on the day the tests run.
const QDateTime Weekday(QDate(2026, 3, 10), QTime(10, 0));

} // namespace

// The pending list as the main window opens it: the patients listed, the
// search by last name, Select handing one patient to the take-up, the list
// read again afterwards, and its closing.
class tst_PendingList : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LoggedInSession> m_session;
    // Kept as a member because QTemporaryDir deletes its folder when destroyed, and the folder has
    // to last as long as a test may print into it.
    std::unique_ptr<QTemporaryDir> m_printouts;

    // Borrowed from the session, so it is usable only between init() and cleanup(), which destroys
    // m_session.
    db::Connection &db() { return *m_session->connection; }
    QString lastMessage() const { return m_session->messages.last(); }

    // Each call reads the list anew. The tests use its columns by position: 1 is the admission
    // number, 3 the STAT flag, 8 the doctor, 13 the nurse, 14 the kind of patient and 15 the
    // patient type.
    db::Recordset pending()
    {
        return db().call(QStringLiteral("laboratory..LAB_Get_NursingRequests"), {QStringLiteral("1"), QString()});
    }
    // Opens the list with the main window's result; false when it never showed.
    bool openList(const db::Recordset &rs, const std::function<void(frmPendingList *)> &steps)
    {
        // The result travels inside a QVariant but still shares its rows with the caller's
        // recordset. The last test relies on this when it finds its own rs empty after the list
        // has read again.
        return workOn<frmPendingList>(
            QStringLiteral("frmPendingList"), steps,
            {{QStringLiteral("BBKPending"), false}, {QStringLiteral("rstPending"), QVariant::fromValue(rs)}},
            [](QWidget *w) {
                // Steps that already closed the list leave nothing to do here; one still visible
                // is hidden so that it does not stay open after its test.
                if (w->isVisible())
                    w->hide();
            });
    }
    static int rowOf(frmPendingList *s, const QString &idNum)
    {
        for (int r = 1; r < s->grdPendingList->Rows(); ++r)
            if (s->grdPendingList->TextMatrix(r, 1) == idNum)
                return r;
        return -1;
    }
    // Leaves pending only the laboratory requests of these patients.
    void onlyPending(const QStringList &idNums)
    {
        // There are two placeholders, so at most two patients can be kept; a third in the list
        // would lose its pending requests too. value() gives an empty string for a place the list
        // does not fill, where at() would go out of range.
        db().execute(QStringLiteral("UPDATE Laboratory..tbLabNurseRequest SET Status = 'R' WHERE DepartmentCode = 'LB' "
                                    "AND Status = 'X' AND IdNum NOT IN (?, ?)"),
                     {idNums.value(0), idNums.value(1)});
    }

private slots:
    void initTestCase()
    {
        // No print may reach a printer of the machine that runs the tests.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>();
    }
    // Qt Test runs this before each test, so messages shown and answers prepared in one test do
    // not reach the next.
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        db::setServerClockOverride(Weekday);
        m_printouts = std::make_unique<QTemporaryDir>();
        reportfixture::printIntoFolder(m_printouts->path());
    }
    // Runs after a failed test as well, so the fixed clock does not outlive the test that set it.
    void cleanup()
    {
        db::setServerClockOverride(QDateTime());
        m_session.reset();
    }

    // The demo hospital's list holds in-patients and out-patients, STAT and routine.
    void theListShowsTheDemoPatients()
    {
        const db::Recordset rs = pending();
        QStringList kinds;
        bool stat = false, routine = false;
        // One pass settles both questions: a Y in column 3 sets stat and anything else sets
        // routine, so both end up true only when the list mixes the two.
        for (int r = 0; r < rs.recordCount(); ++r) {
            kinds << rs.textAt(r, 14);
            (rs.textAt(r, 3) == QLatin1String("Y") ? stat : routine) = true;
        }
        QVERIFY(kinds.contains(QStringLiteral("IN-PATIENT")));
        QVERIFY(kinds.contains(QStringLiteral("OUT-PATIENT")));
        QVERIFY(stat && routine);
        // ItemID is text while LabExamID is not, hence the cast in the join. At least one pending
        // request must be for an exam of form C.
        QVERIFY(db().query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabNurseRequest r "
                                          "JOIN Build_File..tbCoLabExam e ON CAST(e.LabExamID AS TEXT) = r.ItemID "
                                          "WHERE r.Status = 'X' AND e.Form = 'C'"))
                    .number(0)
                > 0);
        // COALESCE makes a NULL ProfID1 count as blank, so only exams with a ProfID1 filled in and
        // a fee above zero are counted.
        QVERIFY(db().query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabNurseRequest r "
                                          "JOIN Build_File..tbCoLabExam e ON CAST(e.LabExamID AS TEXT) = r.ItemID "
                                          "WHERE r.Status = 'X' AND COALESCE(e.ProfID1, '') <> '' AND e.ProfFeeA > 0"))
                    .number(0)
                > 0);
    }

    void selectHandsThePatientToTheTakeUp()
    {
        const db::Recordset rs = pending();
        // The steps choose the second patient, so one row would not be enough.
        QVERIFY(rs.recordCount() > 1);
        QStringList handed;
        QString chosen;
        bool stayed = false;
        QVERIFY(openList(rs, [&](frmPendingList *s) {
            // One row more than the records, because row 0 holds the field names.
            QCOMPARE(s->grdPendingList->Rows(), rs.recordCount() + 1);
            QCOMPARE(s->grdPendingList->TextMatrix(0, 1), rs.fieldName(1));
            // The admission number column has no width, so the user does not see it, yet
            // TextMatrix still reads the number from it.
            QCOMPARE(s->grdPendingList->ColWidth(1), 0);
            QCOMPARE(s->grdPendingList->ColWidth(0), 2500);
            // Clicking a cell selects the whole row; Enter on it selects.
            s->grdPendingList->setFocus();
            // The list starts on row 1, the first patient, so one Down lands on row 2.
            QTest::keyClick(s->grdPendingList, Qt::Key_Down);
            QCOMPARE(s->grdPendingList->Row(), 2);
            QCOMPARE(s->grdPendingList->ColSel(), s->grdPendingList->Cols() - 1);
            chosen = s->grdPendingList->TextMatrix(2, 1);
            whenModal([&](QWidget *w) {
                auto *c = qobject_cast<frmCommunication *>(w);
                QVERIFY(c);
                handed << c->IdNum() << c->DoctorID() << c->PatientType() << c->RequestingNurse();
                m_session->messages.answer(ui::Answer::Yes);
                QTest::mouseClick(c->cmdExit, Qt::LeftButton);
            }, 20000);
            QTest::keyClick(s->grdPendingList, Qt::Key_Return);
            // Noted once the take-up has closed again: with other patients pending, the list must
            // still be there.
            stayed = s->isVisible();
            // Exit asks; No keeps the list.
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("Are you sure you want to Close Nurse Pending Request?"));
            QVERIFY(s->isVisible());
            // No answer was prepared for the click on Exit, and the list stayed. This Yes is for
            // Escape, which asks the same way and now closes it.
            m_session->messages.answer(ui::Answer::Yes);
            QTest::keyClick(s->txtSearch, Qt::Key_Escape);
            QVERIFY(!s->isVisible());
        }));
        QVERIFY(stayed);
        // value() gives an empty string if the take-up never showed, so the comparison fails
        // cleanly instead of reading past the end.
        QCOMPARE(handed.value(0), chosen);
        // Grid row 2 is record 1: the grid counts its heading as row 0, the recordset starts at 0
        // with the first patient.
        QCOMPARE(handed.value(1), rs.textAt(1, 8));
        QCOMPARE(handed.value(2), rs.textAt(1, 15));
        QCOMPARE(handed.value(3), rs.textAt(1, 13));
    }

    void theSearchNarrowsByLastName()
    {
        const db::Recordset rs = pending();
        QVERIFY(openList(rs, [&](frmPendingList *s) {
            // Counts the heading row too, as do the later comparisons with it.
            const int all = s->grdPendingList->Rows();
            QTest::keyClicks(s->txtSearch, QStringLiteral("zzz"));
            QCOMPARE(s->txtSearch->text(), QStringLiteral("ZZZ"));
            QTest::keyClick(s->txtSearch, Qt::Key_Return);
            QCOMPARE(s->grdPendingList->Rows(), all); // nothing found: as it was
            s->txtSearch->clear();
            QTest::keyClicks(s->txtSearch, QStringLiteral("dela "));
            QTest::mouseClick(s->cmdSearch, Qt::LeftButton);
            QVERIFY(s->grdPendingList->Rows() > 1);
            QVERIFY(s->grdPendingList->Rows() < all);
            for (int r = 1; r < s->grdPendingList->Rows(); ++r)
                QVERIFY(s->grdPendingList->TextMatrix(r, 0).startsWith(QStringLiteral("DELA")));
            // CellFontBold reads the current cell, so the heading cell is made current first. It
            // must still be bold after the search refilled the grid.
            s->grdPendingList->setRow(0);
            s->grdPendingList->setCol(2);
            QVERIFY(s->grdPendingList->CellFontBold());
            // Back to a patient's row, since the take-up opened below needs a patient and not the
            // heading.
            s->grdPendingList->setRow(1);
            QVERIFY(m_session->messages.shown.isEmpty());
            // Back from a take-up, the whole list again.
            whenModal([&](QWidget *w) {
                auto *c = qobject_cast<frmCommunication *>(w);
                QVERIFY(c);
                m_session->messages.answer(ui::Answer::Yes);
                QTest::mouseClick(c->cmdExit, Qt::LeftButton);
            }, 20000);
            QTest::mouseClick(s->cmdPending[0], Qt::LeftButton);
            // Retries while events are processed, because the list may be read again only after
            // the click has returned.
            QTRY_COMPARE(s->grdPendingList->Rows(), all);
            QCOMPARE(s->grdPendingList->ColWidth(1), 0);
            // Drops what the take-up's exit asked, so the last check sees only messages caused by
            // the close box.
            m_session->messages.clear();
            // The close box asks nothing.
            clickCloseBox(s);
            QVERIFY(!s->isVisible());
            QVERIFY(m_session->messages.shown.isEmpty());
        }));
    }

    // The last pending patient taken up: the list closes by itself.
    void takingUpTheLastPatientClosesTheList()
    {
        // The lowest admission number among out-patients with a pending request, so the same data
        // gives the same patient on each run.
        const db::Recordset visits = db().query(QStringLiteral(
            "SELECT IdNum FROM Laboratory..tbLabNurseRequest WHERE Status = 'X' AND DepartmentCode = 'LB' "
            "AND IdNum IN (SELECT IdNum FROM Patient_Data..tbOutPatient) ORDER BY IdNum LIMIT 1"));
        QVERIFY(!visits.isEmpty());
        const QString idNum = visits.text(0);
        onlyPending({idNum});
        const db::Recordset rs = pending();
        QCOMPARE(rs.recordCount(), 1);
        bool closed = false;
        QVERIFY(openList(rs, [&](frmPendingList *s) {
            whenModal([&](QWidget *w) {
                auto *c = qobject_cast<frmCommunication *>(w);
                QVERIFY(c);
                // Printing is what takes the requests up and saves them; leaving by Exit, as the
                // other tests do, keeps the patient pending.
                QTest::mouseClick(c->cmdPrint, Qt::LeftButton);
            }, 20000);
            QTest::mouseClick(s->cmdPending[0], Qt::LeftButton);
            closed = !s->isVisible();
        }));
        QVERIFY(closed);
        QCOMPARE(lastMessage(), QStringLiteral("No Pending Request!"));
        QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Nursing Communication"));
        // The list closes without asking, so the usual closing question must not be among the
        // messages.
        QVERIFY(!m_session->messages.texts().contains(QStringLiteral("Are you sure you want to Close Nurse Pending Request?")));
        QVERIFY(m_session->messages.texts().contains(QStringLiteral("Your request/s have been successfully saved!")));
        QCOMPARE(rs.recordCount(), 0); // the main window's own result, read again
    }
};

LAB_TEST_MAIN(tst_PendingList)
#include "tst_pendinglist.moc"
