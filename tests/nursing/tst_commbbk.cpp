/*
 * Works the blood bank screen as a user would, with keys and mouse clicks in a modal window, and
 * then checks the messages, the database rows and the printed PDF. One test database serves all
 * the tests, while the session, the fixed clock and the print folder are made new for each. A test
 * files its requests for one admission, queues its answers to the questions it expects, and hands
 * its work to open(), which shows the screen and sees that it closes. What has to be known about
 * the screen is read inside that work, before the window goes. Changes made outside the
 * admission's own requests must be undone by the test that made them.
 */
#include "core/session.h"
#include "nursing/frmCommBBK.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/settings/settings.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace testsupport;
using nursing::frmCommBBK;
namespace bcol = nursing::bcol;

namespace {

// Stands in for the server's clock and is also the base of the request times, so that both agree
// whatever day the tests run.
const QDateTime Weekday(QDate(2026, 3, 10), QTime(10, 0));
// Written into the filed requests and passed to the screen as well; the printed form must show it.
const QString Nurse = QStringLiteral("GRACE TAN, RN");
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");

// One request as a test files it. The amount is the price of one unit, not of the whole quantity:
// 3 at 650 is 1950 in total. The defaults let a test leave the remarks out.
struct Request {
    QString number, exam, stat;
    double quantity = 1;
    double amount = 0;
    QString remarks = {};
};

} // namespace

// The blood bank's take-up of one patient's requests, driven with the keys:
// the issued quantities and their checks, delay and revoke, Save and Print
// with what the database and the printer then hold, and the postings that
// must not go through.
class tst_CommBBK : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Built on the database above and declared after it, so it is destroyed first. cleanup() drops
    // it after each test, while the database lives on.
    std::unique_ptr<LoggedInSession> m_session;
    // A new folder for each test, so a count of its PDFs never includes a form from an earlier
    // one.
    std::unique_ptr<QTemporaryDir> m_printouts;
    // Set once in initTestCase() from an admission found in the database, and used by every test
    // afterwards.
    QString m_admission, m_hospNum, m_room;

    db::Connection &db() { return *m_session->connection; }
    // The last slip number given out. Tests read it before the screen opens: a posting must raise
    // it by one, and a refused one is expected to leave it alone.
    qint64 counter() { return db().query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0); }
    QStringList messages() const { return m_session->messages.texts(); }
    static QString cell(frmCommBBK *s, int row, int col) { return s->grdInput->Get_CellText(row, col); }

    // Gives the fake patient search the record it returns for the test's admission. It needs the
    // session, so init() calls it last.
    void admissionIn(const QString &roomClass)
    {
        hospital::AdmissionRecord a;
        a.IDNumber = m_admission;
        a.HospitalNumber = m_hospNum;
        a.Room = {m_room, roomClass, m_room};
        a.Account = {QStringLiteral("A-77120"), QStringLiteral("HMO")};
        a.OkeyLab = true;
        a.Patient.HospitalNumber = m_hospNum;
        a.Patient.LastName = QStringLiteral("REYES");
        a.Patient.FirstName = QStringLiteral("CORAZON");
        a.Patient.MiddleName = QStringLiteral("BAUTISTA");
        a.Patient.Sex = QStringLiteral("F");
        a.Patient.BirthDate = QStringLiteral("05/14/1961");
        m_session->components.patientSearch->admissions.insert(m_admission, a);
    }
    // The patient's blood-bank requests are only those of the test.
    void file(const QList<Request> &requests)
    {
        // The database keeps what earlier tests filed for this admission. Without the delete, old
        // requests would be listed too and the row numbers used by the tests would be wrong.
        db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabNurseRequest WHERE IdNum = ? AND DepartmentCode = 'BBK'"),
                     {m_admission});
        // Spaces the requests a minute apart from an hour before the fixed clock: the first at
        // 9:00, the second at 9:01. No two share a time, so their order is never a tie.
        int minute = 0;
        for (const Request &r : requests)
            db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, "
                                        "PatientType, StationID, RoomID, DoctorID, DepartmentCode, ItemID, Stat, "
                                        "Quantity, Amount, Remarks, RequestedBy, RequestDate, Status) "
                                        "VALUES (?, ?, ?, 'P', 'ST2', ?, '1011', 'BBK', ?, ?, ?, ?, ?, ?, ?, 'X')"),
                         {r.number, m_admission, m_hospNum, m_room, r.exam, r.stat, r.quantity, r.amount, r.remarks,
                          Nurse, dates::stored(Weekday.addSecs(-3600 + 60 * minute++))});
    }
    // One request as text: status, quantity, issued quantity, slip. A request for 1 that nobody
    // issued reads "X 1 0 ", with a space at the end because the slip is empty; the expected texts
    // must keep that space.
    QString requestRow(const QString &number)
    {
        const db::Recordset rs = db().query(QStringLiteral("SELECT Status, Quantity, COALESCE(IssuedQty, 0), "
                                                           "COALESCE(ChargeSlip, '') FROM Laboratory..tbLabNurseRequest "
                                                           "WHERE RequestNum = ?"),
                                            {number});
        if (rs.isEmpty())
            return QStringLiteral("none");
        return QStringLiteral("%1 %2 %3 %4").arg(rs.text(0)).arg(rs.number(1)).arg(rs.number(2)).arg(rs.text(3));
    }
    QStringList printouts() const
    {
        // QDir::Time sorts the newest first, which is what lets printedText() take the first name.
        return QDir(m_printouts->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    }
    QString printedText() const
    {
        const QStringList files = printouts();
        return files.isEmpty() ? QString()
                               : reportfixture::squeezed(
                                     reportfixture::pdfText(QDir(m_printouts->path()).filePath(files.first())));
    }

    // The screen as the pending list opens it, worked while it shows.
    void open(const std::function<void(frmCommBBK *)> &work, int dialysis = 0, int transplant = 0)
    {
        // The doctor's code is looked up while the screen opens, so the answer must be waiting
        // beforehand. The name label is then checked against it.
        FakeCodeSearch::Answer a;
        a.chosen = true;
        a.doctor = {QStringLiteral("1011"), QStringLiteral("SANTIAGO"), QStringLiteral("MARIA LOURDES")};
        m_session->components.codeSearch->answers.enqueue(a);
        // A failed QVERIFY inside the lambda leaves the lambda and not open(). The flag shows that
        // the handler got past its own checks and ran the work.
        bool worked = false;
        // Has to be set up before showModal(), which does not return until the screen closes. For
        // the same reason the lambda may hold open()'s locals by reference.
        whenModal([&](QWidget *w) {
            auto *s = qobject_cast<frmCommBBK *>(w);
            QVERIFY(s);
            // Key events go to the focused grid, so the window must be active before the work
            // starts.
            QVERIFY(QTest::qWaitForWindowActive(s));
            work(s);
            worked = true;
            // Work that leaves the screen open would keep showModal() from returning. The Yes is
            // queued only now, behind any answer the test queued itself, so a test's own No
            // reaches the first exit question and this Yes the last.
            if (s->isVisible()) {
                m_session->messages.answer(ui::Answer::Yes);
                s->Unload();
            }
        }, 20000);
        const ui::ScreenResult r = ui::screens().showModal(
            QStringLiteral("frmCommBBK"),
            {{QStringLiteral("IdNum"), m_admission}, {QStringLiteral("DoctorID"), QStringLiteral("1011")},
             {QStringLiteral("PatientType"), QStringLiteral("P")}, {QStringLiteral("RequestingNurse"), Nurse},
             {QStringLiteral("Dialysis"), dialysis}, {QStringLiteral("Transplant"), transplant}});
        QVERIFY(r.opened);
        QVERIFY(worked);
    }
    // Types the quantity into a line's Issued cell; Enter confirms it, Down
    // leaves it unconfirmed.
    static void issue(frmCommBBK *s, int row, const QString &quantity, bool confirm = true)
    {
        // Row and column are set first because the typed keys go to the current cell. Enter moves
        // the cursor on, so a caller that wants to act on the same line must set the row again.
        s->grdInput->setRow(row);
        s->grdInput->setCol(bcol::Issued);
        QTest::keyClicks(s->grdInput, quantity);
        QTest::keyClick(s->grdInput, confirm ? Qt::Key_Return : Qt::Key_Down);
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() stops QtTest from running the other tests, so nothing is
        // sent to a real printer if this cannot be arranged.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>();
        const db::ConnectionPtr c = m_db->open();
        // Picks an admission that can still be charged: not discharged, not billed, cleared for
        // the laboratory and without a discharge notice. The fixed sort order gives the same one
        // on each run over the same data.
        const db::Recordset a = c->query(QStringLiteral(
            "SELECT p.IdNum, p.HospNum, p.RoomID FROM Patient_Data..tbPatient p WHERE p.DcrDate IS NULL AND "
            "p.BillingDate IS NULL AND p.OkeyLab = 1 AND p.IdNum NOT IN (SELECT IdNum FROM "
            "Laboratory..tbLabDischargeNotice) ORDER BY p.IdNum DESC LIMIT 1"));
        QVERIFY(!a.isEmpty());
        m_admission = a.text(0);
        m_hospNum = a.text(1);
        m_room = a.text(2);
    }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        // Set outside the session, so dropping the session would not undo it; cleanup() clears it
        // with a null date.
        db::setServerClockOverride(Weekday);
        m_printouts = std::make_unique<QTemporaryDir>();
        reportfixture::printIntoFolder(m_printouts->path());
        admissionIn(QStringLiteral("D"));
    }
    void cleanup()
    {
        db::setServerClockOverride(QDateTime());
        m_session.reset();
    }

    // What an Issued cell holds once confirmed with Enter, against a request
    // for 3 at 350.456 (350.46 a unit, no markup on a STAT request).
    void anIssuedCellIsCheckedAgainstTheRequest_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("issued");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // The unit price is rounded before it is multiplied: 350.456 becomes 350.46, and 3 of them
        // make 1051.38. Multiplying first would give 1051.368, shown as 1051.37, so this row fails
        // if the order is changed.
        QTest::newRow("all of it") << "3" << "3" << "1051.38" << "";
        QTest::newRow("part of it") << "2" << "2" << "700.92" << "";
        // A quantity over the request is not cut down to 3. The cell and its amount are emptied
        // and the user has to type again.
        QTest::newRow("more than requested") << "4" << "" << "" << "You cannot issue more than the requested quantity (3).\n"
                                                                      "A smaller quantity may be issued; the rest stays requested.";
        // Text that is no number counts as 0 and brings no message, so it passes as a confirmed
        // line with an amount of 0.00.
        QTest::newRow("no number") << "x" << "0" << "0.00" << "";
    }
    void anIssuedCellIsCheckedAgainstTheRequest()
    {
        QFETCH(QString, typed);
        QFETCH(QString, issued);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        file({{QStringLiteral("B1"), QStringLiteral("602"), QStringLiteral("Y"), 3, 350.456}});
        open([&](frmCommBBK *s) {
            QCOMPARE(s->lblAdmNum->text(), m_admission);
            QCOMPARE(s->lblDoctor->text(), QStringLiteral("SANTIAGO, MARIA LOURDES"));
            QCOMPARE(cell(s, 1, bcol::Stat), QStringLiteral("STAT"));
            QCOMPARE(cell(s, 1, bcol::ItemPrice), QStringLiteral("350.46"));
            QCOMPARE(cell(s, 1, bcol::Price), QStringLiteral("350.46"));
            QCOMPARE(s->lblBatchTotal->text(), QStringLiteral("0.00"));
            // The cursor stands on the first Issued cell and returns there.
            QCOMPARE(s->grdInput->Col(), bcol::Issued);
            // Left has no cell to go to from here that takes input, so the cursor must not leave
            // the column.
            QTest::keyClick(s->grdInput, Qt::Key_Left);
            QCOMPARE(s->grdInput->Col(), bcol::Issued);
            issue(s, 1, typed);
            QCOMPARE(cell(s, 1, bcol::Issued), issued);
            QCOMPARE(cell(s, 1, bcol::Amount), amount);
            if (message.isEmpty()) {
                QCOMPARE(messages(), QStringList());
                // An accepted quantity sends the cursor down to row 2, below the single request
                // filed.
                QCOMPARE(s->grdInput->Row(), 2);
            } else {
                QCOMPARE(messages(), QStringList{message});
                QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Invalid Entry"));
                QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Critical);
            }
        });
    }

    // Issued 2 of 3 (the rest stays requested), an empty line, an issued
    // line delayed, and one typed without Enter: two lines posted, each
    // reported to its request, and the form of the two printed.
    void theIssuedLinesArePostedAndTheirFormPrinted()
    {
        // Gives exam 602 a reader with a fee of 250, so that posting it must also make a charge
        // for the reader.
        db().execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET ProfID1 = '1001', ProfFeeD = 250 WHERE LabExamID = 602"));
        file({{QStringLiteral("B1"), QStringLiteral("602"), QStringLiteral("N"), 3, 650, QStringLiteral("3 UNITS")},
              {QStringLiteral("B2"), QStringLiteral("601"), QStringLiteral("N"), 1, 200},
              {QStringLiteral("B3"), QStringLiteral("606"), QStringLiteral("N"), 1, 1800},
              {QStringLiteral("B4"), QStringLiteral("601"), QStringLiteral("Y"), 2, 200}});
        // Read before the screen opens, since the slip number expected later is this value plus
        // one.
        const qint64 before = counter();
        QString total;
        QStringList numbers;
        open([&](frmCommBBK *s) {
            // The last arguments of open() are dialysis 2 and then transplant 1; the two lists
            // must show the matching entries.
            QCOMPARE(s->cboTransplant->currentText(), QStringLiteral("Transplant"));
            QCOMPARE(s->cboDialysis->currentText(), QStringLiteral("Post-Dialysis"));
            issue(s, 1, QStringLiteral("2"));
            issue(s, 3, QStringLiteral("1"));
            // Enter in issue() moved the cursor off row 3, and Delay works on the current row.
            s->grdInput->setRow(3);
            QTest::mouseClick(s->cmdDelay, Qt::LeftButton);
            QCOMPARE(cell(s, 3, bcol::Delay), QStringLiteral(">>>"));
            issue(s, 4, QStringLiteral("2"), false);
            QVERIFY(cell(s, 4, bcol::Amount).isEmpty());
            // 2 at 650 and 1 at 1800 make 3100. The 2 at 200 on the last line are not in it, as
            // that cell was left without Enter.
            total = s->lblBatchTotal->text();
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            QVERIFY(!s->isVisible()); // closed without the exit question
            numbers = s->requestNumbers();
        }, 2, 1);
        // Undone before the first comparison, because a failed QCOMPARE returns from the test and
        // would leave the fee in the shared database.
        db().execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET ProfID1 = NULL, ProfFeeD = 0 WHERE LabExamID = 602"));
        // The delayed line counts in the total; the unconfirmed one not until the save.
        QCOMPARE(total, QStringLiteral("P 3,100.00"));
        QCOMPARE(messages().last(), QStringLiteral("Your request/s have been successfully saved!"));
        const QString slip = QStringLiteral("C%1L").arg(before + 1);
        // Two lines are posted under one slip, so the counter moves by one and not by two.
        QCOMPARE(counter(), before + 1);
        QCOMPARE(numbers, (QStringList{"B1-1", "B2", "B3", "B4"}));
        // The laboratory row keeps the number B1 that the nurse filed, although the issued part is
        // now B1-1. The line typed without Enter is posted as well, with its amount worked out at
        // the save: 2 at 200 is 400.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT ExamID, Quantity, Amount, Stat, NurseRequestNum, Transplant, Dialysis, "
                                         "ReaderID, ReaderFee, Remarks FROM Laboratory..tbLabMaster WHERE RefNum = ? "
                                         "ORDER BY RequestNum"),
                          {slip}),
                 (QStringList{"602 2 1300 N B1 1 2 1001 250 3 UNITS", "601 2 400 Y B4 1 2 - 0 "}));
        // The reader is charged once for the line, quantity 1 at 250, although two units were
        // issued.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT RevenueID, ItemID, Quantity, Amount, PatientClass FROM "
                                         "Billing..tbBillingCharge WHERE RefNum = ? ORDER BY ChargeID"),
                          {slip}),
                 (QStringList{"LB 602 2 1300 P", "MD 1001 1 250 P", "LB 601 2 400 P"}));
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Station..tbNurseLogBook WHERE RefNum = ?"), {slip}).number(0),
                 0.0);
        // The rest of B1 stays requested; what was issued is B1-1.
        QCOMPARE(requestRow(QStringLiteral("B1")), QStringLiteral("X 1 0 "));
        // Partial issue splits the request: of the 3 units, the 2 issued move to B1-1 with status
        // D and the slip, and B1 goes on with the 1 that remains.
        QCOMPARE(requestRow(QStringLiteral("B1-1")), QStringLiteral("D 2 2 ") + slip);
        QCOMPARE(requestRow(QStringLiteral("B2")), QStringLiteral("X 1 0 "));
        // The delayed line had 1 typed and confirmed, but is left as if it had not been touched,
        // ready for a later posting.
        QCOMPARE(requestRow(QStringLiteral("B3")), QStringLiteral("X 1 0 "));
        QCOMPARE(requestRow(QStringLiteral("B4")), QStringLiteral("D 2 2 ") + slip);

        QCOMPARE(printouts().size(), 1);
        const QString form = printedText();
        for (const QString &seen : {QStringLiteral("LABORATORY REQUEST FORM"), slip, QStringLiteral("Transplant"),
                                    QStringLiteral("Post-Dialysis"), QStringLiteral("B1-1"), QStringLiteral("B4"),
                                    QStringLiteral("CROSSMATCHING"), QStringLiteral("BLOOD TYPING"), Nurse})
            QVERIFY2(form.contains(seen), qPrintable(seen + QStringLiteral(" not in: ") + form));
        QVERIFY2(!form.contains(QStringLiteral("PACKED RED")), qPrintable(form)); // the delayed line
    }

    void nothingIssuedTakesNoNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("delayed");
        QTest::newRow("nothing typed") << "" << false;
        QTest::newRow("0 issued") << "0" << false;
        // Delay wins over a quantity: the line counts as nothing to charge, though the 1 stays in
        // its cell.
        QTest::newRow("issued on a delayed line") << "1" << true;
    }
    void nothingIssuedTakesNoNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, delayed);
        file({{QStringLiteral("B1"), QStringLiteral("601"), QStringLiteral("N"), 1, 200},
              {QStringLiteral("B2"), QStringLiteral("602"), QStringLiteral("N"), 1, 650}});
        const qint64 before = counter();
        // Queued before open() adds its own Yes. The refused Print leads to the exit question,
        // which this answers, so the screen can be checked while it is still open.
        m_session->messages.answer(ui::Answer::No); // to the exit question: stay
        bool stayed = false;
        open([&](frmCommBBK *s) {
            if (!typed.isEmpty())
                issue(s, 1, typed);
            if (delayed) {
                // Confirming the quantity moved the cursor to the second line; the delay is meant
                // for the first.
                s->grdInput->setRow(1);
                QTest::mouseClick(s->cmdDelay, Qt::LeftButton);
            }
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            // Taken here because open() closes the screen as soon as this work returns. The typed
            // quantity must survive the refusal.
            stayed = s->isVisible() && cell(s, 1, bcol::Issued) == typed;
        });
        QVERIFY(stayed);
        // Just the first two messages are compared, since closing the screen afterwards can add
        // the exit question once more.
        QCOMPARE(messages().mid(0, 2), (QStringList{"There are no entries to be charged. Please input first the items' "
                                                    "quantity.",
                                                    ExitQuestion}));
        QCOMPARE(m_session->messages.shown.first().title, QStringLiteral("Incomplete entry"));
        QCOMPARE(counter(), before);
        QCOMPARE(requestRow(QStringLiteral("B1")), QStringLiteral("X 1 0 "));
    }

    void anOverIssueTypedWithoutEnterIsRefusedAtTheSave()
    {
        file({{QStringLiteral("B1"), QStringLiteral("606"), QStringLiteral("N"), 2, 1800}});
        const qint64 before = counter();
        open([&](frmCommBBK *s) {
            // Down leaves the 5 unchecked in the cell, so Print must make the check that Enter
            // would have made.
            issue(s, 1, QStringLiteral("5"), false);
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            QVERIFY(s->isVisible());
            QVERIFY(cell(s, 1, bcol::Issued).isEmpty());
            // The cursor returns to the refused line, with its cell emptied, so that the user can
            // type again at once.
            QCOMPARE(s->grdInput->Row(), 1);
        });
        QCOMPARE(messages().first(), QStringLiteral("You cannot issue more than the requested quantity (2).\n"
                                                    "A smaller quantity may be issued; the rest stays requested."));
        QCOMPARE(counter(), before);
        QCOMPARE(requestRow(QStringLiteral("B1")), QStringLiteral("X 2 0 "));
    }

    // Another workstation issued the request after this one listed it, in
    // whole or in part: the posting is refused and says why; the screen
    // keeps its quantities and asks before it closes.
    void aRequestIssuedElsewhereIsNeverIssuedTwice_data()
    {
        QTest::addColumn<double>("issuedElsewhere");
        QTest::addColumn<QString>("why");
        QTest::newRow("in whole") << 3.0 << "B2 has already been issued at another workstation";
        // 1 of the 3 is gone when this screen tries to issue 3, so the message must give 2 as what
        // remains.
        QTest::newRow("in part") << 1.0 << "B2 has been partly issued at another workstation in the meantime; 2 remain";
    }
    void aRequestIssuedElsewhereIsNeverIssuedTwice()
    {
        QFETCH(double, issuedElsewhere);
        QFETCH(QString, why);
        file({{QStringLiteral("B1"), QStringLiteral("601"), QStringLiteral("N"), 1, 200},
              {QStringLiteral("B2"), QStringLiteral("606"), QStringLiteral("N"), 3, 1800}});
        // A connection of its own, so that its change reaches the screen only through the
        // database, as from another machine.
        const db::ConnectionPtr other = m_db->open(); // the other workstation, on the same file
        const qint64 before = counter();
        bool keptOpen = false;
        m_session->messages.answer(ui::Answer::No); // to the exit question
        open([&](frmCommBBK *s) {
            issue(s, 1, QStringLiteral("1"));
            issue(s, 2, QStringLiteral("3"));
            {
                // Comes after the quantities are typed, so the screen works from a list that is
                // out of date. The inner block ends the transaction before Print is pressed.
                db::Transaction t(*other);
                other->call(QStringLiteral("laboratory..Lab_UpdateNurse_BloodBank"),
                            {QStringLiteral("E0200"), QStringLiteral("B2"), 3, issuedElsewhere, QStringLiteral("C1L")});
                t.commit();
            }
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            const QList<ui::Message> &shown = m_session->messages.shown;
            // Counted inside the work, before open() closes the screen and can bring up the exit
            // question again.
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.at(0).title, QStringLiteral("Save Error"));
            QVERIFY2(shown.at(0).text.contains(why), qPrintable(shown.at(0).text));
            QCOMPARE(shown.at(1).text, ExitQuestion);
            keptOpen = s->isVisible() && cell(s, 2, bcol::Issued) == QLatin1String("3");
        });
        QVERIFY(keptOpen);
        // The slip number this posting would have used. No charge and no laboratory row may stand
        // under it, which shows that nothing was left half posted.
        const QString slip = QStringLiteral("C%1L").arg(before + 1);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Billing..tbBillingCharge WHERE RefNum = ?"), {slip}).number(0), 0.0);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabMaster WHERE RefNum = ?"), {slip}).number(0), 0.0);
        // B1 could have been issued without trouble, but it is refused together with B2: the batch
        // is posted whole or not at all.
        QCOMPARE(requestRow(QStringLiteral("B1")), QStringLiteral("X 1 0 "));
        QVERIFY(printouts().isEmpty());
    }

    void aClosedAccountPostsNothing()
    {
        file({{QStringLiteral("B1"), QStringLiteral("601"), QStringLiteral("N"), 1, 200}});
        // Matches the department in the notice filed next, so that the account counts as closed
        // for the one posting.
        core::session().DepartmentCode = QStringLiteral("LB");
        db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, DepartmentCode, NoticeDate, "
                                    "ClearDate, UserId) VALUES (?, 'LB', ?, ?, 'E0102')"),
                     {m_admission, Weekday, Weekday});
        const qint64 before = counter();
        open([&](frmCommBBK *s) {
            issue(s, 1, QStringLiteral("1"));
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
        });
        // Removed before the comparisons, which may end the test early. A notice left behind would
        // block the postings of later tests for the same admission.
        db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice WHERE IdNum = ?"), {m_admission});
        QCOMPARE(messages().first(), QStringLiteral("Cannot post charges because the patient's account has already been "
                                                    "closed. \r\nPlease contact BILLING DEPARTMENT for further "
                                                    "instructions."));
        // value() gives an empty text when there is no second message, so a missing question fails
        // the comparison instead of reading past the end of the list.
        QCOMPARE(messages().value(1), ExitQuestion);
        QCOMPARE(counter(), before);
    }

    void revokingTheLastRequestAsksBeforeClosing()
    {
        file({{QStringLiteral("B1"), QStringLiteral("601"), QStringLiteral("N"), 1, 200},
              {QStringLiteral("B2"), QStringLiteral("602"), QStringLiteral("N"), 1, 650}});
        // Answers are taken in the order they are queued: one for each revoke, then the exit
        // question that follows when no request is left.
        m_session->messages.answer(ui::Answer::Yes); // revoke
        m_session->messages.answer(ui::Answer::Yes); // revoke
        m_session->messages.answer(ui::Answer::No);  // the exit question: stay
        int afterFirst = 0;
        bool stayed = false;
        open([&](frmCommBBK *s) {
            issue(s, 1, QStringLiteral("1"));
            s->grdInput->setRow(2);
            QTest::mouseClick(s->cmdRevoke, Qt::LeftButton);
            afterFirst = s->requestNumbers().size();
            // Reloading drops the quantity typed for B1, although it was B2 that was revoked.
            QVERIFY(cell(s, 1, bcol::Issued).isEmpty()); // the grid is loaded again
            // No row is set this time: after the reload the cursor already stands on the remaining
            // request.
            QTest::mouseClick(s->cmdRevoke, Qt::LeftButton);
            // An empty grid still has two rows, the heading and one blank line, so 2 here means
            // that no request is listed.
            stayed = s->isVisible() && s->grdInput->Rows() == 2;
        });
        QCOMPARE(afterFirst, 1);
        QVERIFY(stayed);
        QCOMPARE(messages().last(), ExitQuestion);
        QCOMPARE(m_session->messages.shown.first().title, QStringLiteral("Revoke/Cancel Request"));
        // Revoking changes the status to R and leaves the row in place, with its quantity and
        // without an issue or a slip.
        QCOMPARE(requestRow(QStringLiteral("B1")), QStringLiteral("R 1 0 "));
        QCOMPARE(requestRow(QStringLiteral("B2")), QStringLiteral("R 1 0 "));
    }
};

LAB_TEST_MAIN(tst_CommBBK)
#include "tst_commbbk.moc"
