/*
 * Drives the real take-up screen modally against a test database, with the code search, patient
 * search, messages and printing replaced by fakes, then checks the tables and the printed PDFs. A
 * test first puts the patient into the fake search and files requests. It then calls open, which
 * queues the doctor's answer, shows the screen and runs the test's lambda inside the modal loop.
 * The database lives for the whole run, while session, clock and print folder are renewed for each
 * test, so rows changed by one test can still be there for the next. Answers to searches and
 * questions are queued and must stand in the queue before the key or click that uses them.
 */
#include "charging/examlinecontroller.h"
#include "charging/printrows.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "nursing/frmCommunication.h"
#include "nursing/requestform.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/settings/settings.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>

using namespace testsupport;
using nursing::frmCommunication;
namespace tcol = nursing::tcol;

namespace {

// A Tuesday morning, no holiday: no night rule.
const QDateTime Weekday(QDate(2026, 3, 10), QTime(10, 0));
// Late enough on the same day for the screen's nightHoliday() to be true, which the pricing test
// asserts before it looks at prices.
const QDateTime Evening(QDate(2026, 3, 10), QTime(17, 0));
// Goes into RequestedBy, into the screen's opening parameters and into the print rows, and is
// looked for again on the printed form.
const QString Nurse = QStringLiteral("LORNA VILLANUEVA, RN");

// One row of tbLabNurseRequest as a test states it. The members with defaults come last so that a
// short list such as {"T1", "101", "N"} is still a valid request.
struct Request {
    QString number, exam, stat;
    // The count the amount is multiplied by: 2 at 455 loads as a line of 910.00.
    double quantity = 1;
    // The price of one unit, not of the whole request.
    double amount = 0;
    // An empty specimen is stored as NULL, empty remarks as an empty text.
    QString specimen = {}, remarks = {};
};

} // namespace

// The laboratory take-up of one patient's nursing requests, driven with the
// keys: the loaded lines and their prices, delay, revoke and an added exam,
// Save & Print with what the database and the printer then hold, and the
// postings that must not go through.
class tst_Communication : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Built on *m_db, so it is declared after it: members are destroyed in reverse order and the
    // session goes first.
    std::unique_ptr<LoggedInSession> m_session;
    // New for each test, so a count of its files is a count of that test's own prints.
    std::unique_ptr<QTemporaryDir> m_printouts;
    // One open admission picked from the database in initTestCase and shared by all the inpatient
    // tests.
    QString m_admission, m_hospNum, m_room;

    // The connection of the logged-in session, usable only between init and cleanup because the
    // session is destroyed after each test.
    db::Connection &db() { return *m_session->connection; }
    // The last charge slip number given out. A posting takes the next one, so tests read this
    // before the click and expect before + 1, or before when the posting was refused early.
    qint64 counter() { return db().query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0); }
    QString lastMessage() const { return m_session->messages.last(); }
    // Empty when no message was shown, so a comparison fails with readable text instead of reading
    // past an empty list.
    QString lastTitle() const
    {
        return m_session->messages.shown.isEmpty() ? QString() : m_session->messages.shown.last().title;
    }
    static QString cell(frmCommunication *s, int row, int col) { return s->grdInput->Get_CellText(row, col); }
    static void key(frmCommunication *s, Qt::Key k) { QTest::keyClick(s->grdInput, k); }
    // Puts the cursor on a cell without keys. Keys and buttons act on the current line, so this
    // comes before them.
    static void at(frmCommunication *s, int row, int col)
    {
        s->grdInput->setRow(row);
        s->grdInput->setCol(col);
    }

    // X is a pending request, D one that was posted and R one that was revoked.
    QString status(const QString &request)
    {
        return db().query(QStringLiteral("SELECT Status FROM Laboratory..tbLabNurseRequest WHERE RequestNum = ?"),
                          {request})
            .text(0);
    }
    // The patient's requests are only those of the test.
    void file(const QString &idNum, const QString &hospNum, const QList<Request> &requests)
    {
        // The database keeps its rows from test to test, and several tests use the same patient.
        // Without this delete, an earlier T1 would be listed beside the new one.
        db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabNurseRequest WHERE IdNum = ?"), {idNum});
        // Dates the requests one minute apart from an hour before the fixed clock: 9:00, 9:01,
        // 9:02 and so on, in the order of the list.
        int minute = 0;
        for (const Request &r : requests)
            db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, "
                                        "PatientType, StationID, RoomID, DoctorID, DepartmentCode, ItemID, Stat, "
                                        "SpecimenID, Quantity, Amount, Remarks, RequestedBy, RequestDate, Status) "
                                        "VALUES (?, ?, ?, 'P', 'ST2', ?, '1011', 'LB', ?, ?, ?, ?, ?, ?, ?, ?, 'X')"),
                         {r.number, idNum, hospNum, idNum == m_admission ? m_room : QStringLiteral("OPD"), r.exam,
                          r.stat, r.specimen.isEmpty() ? QVariant() : QVariant(r.specimen), r.quantity, r.amount,
                          r.remarks, Nurse, dates::stored(Weekday.addSecs(-3600 + 60 * minute++))});
    }
    // Sets the STAT nature in the shared exam table, where it outlasts the test. init clears it
    // again for exam 101 before each test.
    void natureOf(const QString &exam, const QString &nature)
    {
        db().execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET ProcedureType = ? WHERE LabExamID = ?"),
                     {nature, exam.toInt()});
    }
    // Queues one answer of the code search. The rates are those of classes A to E in that order,
    // and value() gives 0 for a rate left out.
    void examIsChosen(const QString &code, const QString &name, QList<double> rates)
    {
        FakeCodeSearch::Answer a;
        a.chosen = true;
        a.exam.ResultCode = code;
        a.exam.LabExam = name;
        a.exam.RateA = rates.value(0);
        a.exam.RateB = rates.value(1);
        a.exam.RateC = rates.value(2);
        a.exam.RateD = rates.value(3);
        a.exam.RateE = rates.value(4);
        m_session->components.codeSearch->answers.enqueue(a);
    }
    // The answer to the doctor lookup made while the screen loads. It has to be the first in the
    // queue, ahead of any exam answer a test adds later.
    void doctorIsFound()
    {
        FakeCodeSearch::Answer a;
        a.chosen = true;
        a.doctor = {QStringLiteral("1011"), QStringLiteral("SANTIAGO"), QStringLiteral("MARIA LOURDES")};
        m_session->components.codeSearch->answers.enqueue(a);
    }
    // The admission as the patient master search gives it, in a room of the class.
    void admissionIn(const QString &roomClass)
    {
        // Without this record the fake search has no such admission, which is how the test of a
        // patient not found gets its empty header. The room class decides the rate of an added
        // exam and the reader's fee.
        hospital::AdmissionRecord a;
        a.IDNumber = m_admission;
        a.HospitalNumber = m_hospNum;
        a.Room = {m_room, roomClass, m_room};
        a.Account = {QStringLiteral("A-77120"), QStringLiteral("PERSONAL")};
        a.Patient.HospitalNumber = m_hospNum;
        a.Patient.LastName = QStringLiteral("REYES");
        a.Patient.FirstName = QStringLiteral("CORAZON");
        a.Patient.MiddleName = QStringLiteral("BAUTISTA");
        a.Patient.Sex = QStringLiteral("F");
        a.Patient.BirthDate = QStringLiteral("05/14/1961");
        a.Patient.CivilStatus = {QStringLiteral("2"), QStringLiteral("Married")};
        m_session->components.patientSearch->admissions.insert(m_admission, a);
    }
    // A patient of the patient master, as the search loads him by number.
    void patientKnown(const char *hospNum, const char *last, const char *first, const char *middle)
    {
        // Kept under the hospital number, not the visit number, so the requests of the visit must
        // be filed with the same hospital number.
        hospital::PatientRecord p;
        p.HospitalNumber = QString::fromLatin1(hospNum);
        p.LastName = QString::fromLatin1(last);
        p.FirstName = QString::fromLatin1(first);
        p.MiddleName = QString::fromLatin1(middle);
        p.Sex = QStringLiteral("F");
        p.BirthDate = QStringLiteral("02/03/1990");
        p.CivilStatus = {QStringLiteral("1"), QStringLiteral("Single")};
        m_session->components.patientSearch->patients.insert(p.HospitalNumber, p);
    }
    void outpatientKnown() { patientKnown("100901", "DELA PAZ", "MA. LOURDES", "GUEVARRA"); }

    // The screen as the pending list opens it, worked while it shows.
    void open(const QString &idNum, const std::function<void(frmCommunication *)> &work)
    {
        // Queued before the screen is shown, because the lookup happens during loading and the
        // lambda would come too late for it.
        doctorIsFound();
        // A failed QVERIFY in the lambda only leaves the lambda. This flag lets open itself fail
        // when the work was never reached.
        bool worked = false;
        // Registered before showModal, which blocks until the screen has closed. The lambda
        // therefore runs from inside the modal loop.
        whenModal([&](QWidget *w) {
            auto *s = qobject_cast<frmCommunication *>(w);
            QVERIFY(s);
            QVERIFY(QTest::qWaitForWindowActive(s, 30000));
            // A failed check within work returns from work alone, so the screen is still closed
            // below and the test run does not hang on an open window.
            work(s);
            worked = true;
            // Some tests end with the screen already closed by a posting or a revoke. Where it is
            // still open, a Yes is queued for the exit question before it is unloaded.
            if (s->isVisible()) {
                m_session->messages.answer(ui::Answer::Yes);
                s->Unload();
            }
        }, 20000);
        // The parameters are the same for admissions and visits, PatientType included. Only IdNum
        // differs, so the screen must tell the two apart by itself.
        const ui::ScreenResult r = ui::screens().showModal(
            QStringLiteral("frmCommunication"), {{QStringLiteral("IdNum"), idNum}, {QStringLiteral("DoctorID"), QStringLiteral("1011")},
                                                 {QStringLiteral("PatientType"), QStringLiteral("P")},
                                                 {QStringLiteral("RequestingNurse"), Nurse}});
        QVERIFY(r.opened);
        QVERIFY(worked);
    }
    // Newest first, as QDir::Time sorts, which lets printedText take the first entry as the latest
    // print.
    QStringList printouts() const
    {
        return QDir(m_printouts->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    }
    QString printedText() const
    {
        const QStringList files = printouts();
        // With nothing printed the text is empty, so the checks for its contents fail in the
        // ordinary way.
        return files.isEmpty() ? QString()
                               : reportfixture::squeezed(
                                     reportfixture::pdfText(QDir(m_printouts->path()).filePath(files.first())));
    }
    // The first column of every row, in the order the query gives.
    QStringList rowsOf(const QString &sql, const QVariantList &binds)
    {
        return columnTexts(db().query(sql, binds), 0);
    }

private slots:
    void initTestCase()
    {
        // No print may reach a printer of the machine that runs the tests.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        // One database for all tests. Each session connects to it anew, and some tests open a
        // second connection to play another workstation.
        m_db = std::make_unique<TestDatabase>();
        const db::ConnectionPtr c = m_db->open();
        // Takes an admission that is neither discharged nor billed. The order by IdNum with a
        // limit of one makes the choice the same on each run.
        const db::Recordset a = c->query(QStringLiteral(
            "SELECT p.IdNum, p.HospNum, p.RoomID FROM Patient_Data..tbPatient p "
            "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.OkeyLab = 1 ORDER BY p.IdNum LIMIT 1"));
        // Fails here rather than in every later test, which would have no patient to work with.
        QVERIFY(!a.isEmpty());
        m_admission = a.text(0);
        m_hospNum = a.text(1);
        m_room = a.text(2);
    }
    void init()
    {
        // The session comes first: the fakes and the connection used by the following steps and by
        // the helpers belong to it.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        // Fixes the server's time on a plain weekday morning, so the prices do not depend on when
        // the tests run.
        db::setServerClockOverride(Weekday);
        m_printouts = std::make_unique<QTemporaryDir>();
        reportfixture::printIntoFolder(m_printouts->path());
        // Exam 101 is used by many tests, and the pricing test leaves it with a nature of its own.
        // Cleared, a STAT request for it is marked up again.
        natureOf(QStringLiteral("101"), QString());
    }
    void cleanup()
    {
        // An invalid date and time takes the override off, so the clock of one test is not carried
        // beyond it.
        db::setServerClockOverride(QDateTime());
        m_session.reset();
    }

    // A loaded line's type and price by the request's Stat and the exam's
    // STAT nature, at its listed price of 455 (a 25 % markup gives 568.75).
    void aLoadedLineIsPricedByItsRequestAndItsExam_data()
    {
        // A nature of Y or N settles the type whatever was requested, and the price stays as
        // listed. Only with an empty nature does the request decide, and only there does a Y bring
        // the markup: 455 x 1.25 = 568.75.
        QTest::addColumn<QString>("stat");
        QTest::addColumn<QString>("nature");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("price");
        QTest::newRow("STAT requested, STAT by nature") << "Y" << "Y" << "STAT" << "455.00";
        QTest::newRow("STAT requested, never STAT") << "Y" << "N" << "ROUTINE" << "455.00";
        QTest::newRow("STAT requested, marked up") << "Y" << "" << "STAT" << "568.75";
        QTest::newRow("routine, STAT by nature") << "N" << "Y" << "STAT" << "455.00";
        QTest::newRow("routine") << "N" << "" << "ROUTINE" << "455.00";
        QTest::newRow("routine, never STAT") << "N" << "N" << "ROUTINE" << "455.00";
        // A Stat of ? is not taken as routine: the line comes out as STAT, but without the markup
        // that a Y brings.
        QTest::newRow("neither Y nor N") << "?" << "" << "STAT" << "455.00";
    }
    void aLoadedLineIsPricedByItsRequestAndItsExam()
    {
        QFETCH(QString, stat);
        QFETCH(QString, nature);
        QFETCH(QString, type);
        QFETCH(QString, price);
        natureOf(QStringLiteral("101"), nature);
        // The evening and a holiday change nothing of a loaded line.
        db::setServerClockOverride(Evening);
        admissionIn(QStringLiteral("C"));
        file(m_admission, m_hospNum, {{QStringLiteral("T1"), QStringLiteral("101"), stat, 1, 455}});
        open(m_admission, [&](frmCommunication *s) {
            // Proves that the evening rule is in force on the screen. Otherwise the unchanged
            // prices below would show nothing about it.
            QVERIFY(s->nightHoliday());
            QCOMPARE(cell(s, 1, tcol::Type), type);
            // The listed price stays in its own column even when the line is marked up; only Price
            // and Amount carry the 568.75.
            QCOMPARE(cell(s, 1, tcol::ItemPrice), QStringLiteral("455.00"));
            QCOMPARE(cell(s, 1, tcol::Price), price);
            QCOMPARE(cell(s, 1, tcol::Amount), price);
            // A single line of quantity 1, so unit price, amount and batch total must all be
            // equal.
            QCOMPARE(s->lblBatchTotal->text(), price);
        });
    }

    void theHeaderTheLinesAndTheirAmountsAsLoaded()
    {
        admissionIn(QStringLiteral("C"));
        file(m_admission, m_hospNum,
             {{QStringLiteral("T1"), QStringLiteral("101"), QStringLiteral("N"), 2, 455, QStringLiteral("1"),
               QStringLiteral("BEFORE AND AFTER")},
              {QStringLiteral("T2"), QStringLiteral("104"), QStringLiteral("N"), 1, 795.5}});
        open(m_admission, [&](frmCommunication *s) {
            QCOMPARE(s->txtRequestEntry[0]->text(), m_admission);
            QCOMPARE(s->lblRequestEntry[5]->text(), QStringLiteral("REYES, CORAZON BAUTISTA"));
            QCOMPARE(s->lblRequestEntry[0]->text(), m_hospNum);
            QCOMPARE(s->lblRequestEntry[3]->text(), QStringLiteral("Married"));
            QCOMPARE(s->lblRequestEntry[6]->text(), QStringLiteral("A-77120"));
            QCOMPARE(s->lblRequestEntry[4]->text(), m_room);
            QVERIFY(!s->lblRequestEntry[8]->text().isEmpty());
            QCOMPARE(s->txtRequestEntry[1]->text(), QStringLiteral("SANTIAGO, MARIA LOURDES"));
            // Two requests make four rows: row 0, the two lines and the empty line at the end.
            QCOMPARE(s->grdInput->Rows(), 4);
            QCOMPARE(cell(s, 1, tcol::Exam), QStringLiteral("COMPLETE BLOOD COUNT (CBC)"));
            QCOMPARE(cell(s, 1, tcol::Remarks), QStringLiteral("BEFORE AND AFTER"));
            // A request for two is charged for two.
            QCOMPARE(cell(s, 1, tcol::Price), QStringLiteral("455.00"));
            QCOMPARE(cell(s, 1, tcol::Amount), QStringLiteral("910.00"));
            // 910.00 for the two of exam 101 plus 795.50 for exam 104. A freshly loaded total has
            // a thousands comma and two decimals.
            QCOMPARE(s->lblBatchTotal->text(), QStringLiteral("1,705.50"));
            // By day a switch to STAT marks the item price up, and back.
            at(s, 1, tcol::Type);
            // The letter picks the type and Return takes it over; the amounts are recalculated
            // after that.
            key(s, Qt::Key_S);
            key(s, Qt::Key_Return);
            QCOMPARE(cell(s, 1, tcol::Type), QStringLiteral("STAT"));
            // The markup is applied to one unit and then multiplied: 455 x 1.25 = 568.75, times 2
            // = 1137.50.
            QCOMPARE(cell(s, 1, tcol::Amount), QStringLiteral("1137.50"));
            // 1137.50 + 795.50 = 1933. After an edit the total is written with a leading P and
            // without comma or trailing zeros, unlike the total at loading, so the two
            // expectations are not interchangeable.
            QCOMPARE(s->lblBatchTotal->text(), QStringLiteral("P 1933"));
            at(s, 1, tcol::Type);
            key(s, Qt::Key_R);
            key(s, Qt::Key_Return);
            QCOMPARE(cell(s, 1, tcol::Amount), QStringLiteral("910.00"));
            // Going back to routine starts again from the listed price and restores 910.00 +
            // 795.50, so the markup is not left behind in the line.
            QCOMPARE(s->lblBatchTotal->text(), QStringLiteral("P 1705.5"));
        });
    }

    void anOutpatientVisitIsLoadedFromItsVisit()
    {
        // The name in the header comes from the patient master, so the patient must be known
        // before the screen opens.
        outpatientKnown();
        file(QStringLiteral("O2900001"), QStringLiteral("100901"),
             {{QStringLiteral("T5"), QStringLiteral("102"), QStringLiteral("N"), 1, 235}});
        open(QStringLiteral("O2900001"), [&](frmCommunication *s) {
            QCOMPARE(s->txtRequestEntry[0]->text(), QStringLiteral("O2900001"));
            QCOMPARE(s->lblRequestEntry[0]->text(), QStringLiteral("100901"));
            QCOMPARE(s->lblRequestEntry[5]->text(), QStringLiteral("DELA PAZ, MA. LOURDES GUEVARRA"));
            // The room is the OPD that file writes for any number other than the shared admission.
            QCOMPARE(s->lblRequestEntry[4]->text(), QStringLiteral("OPD"));
            QCOMPARE(cell(s, 1, tcol::Amount), QStringLiteral("235.00"));
        });
        QVERIFY(m_session->components.patientSearch->opened.isEmpty()); // no admission is opened for a visit
    }

    void delayAddAndRevoke()
    {
        admissionIn(QStringLiteral("C"));
        file(m_admission, m_hospNum,
             {{QStringLiteral("T1"), QStringLiteral("101"), QStringLiteral("N"), 1, 385},
              {QStringLiteral("T2"), QStringLiteral("104"), QStringLiteral("N"), 1, 165},
              {QStringLiteral("T3"), QStringLiteral("102"), QStringLiteral("N"), 1, 200}});
        // Collects what the screen shows step by step. The whole sequence is compared once after
        // closing, so a failure shows which step went another way.
        QStringList seen;
        open(m_admission, [&](frmCommunication *s) {
            // Delay marks a line and takes the mark off again; the empty line has none.
            at(s, 2, tcol::Type);
            key(s, Qt::Key_F2);
            seen << cell(s, 2, tcol::Delay);
            QTest::mouseClick(s->cmdDelay, Qt::LeftButton);
            seen << cell(s, 2, tcol::Delay);
            at(s, 4, tcol::Code);
            key(s, Qt::Key_F2);
            seen << cell(s, 4, tcol::Delay);

            // An exam added by code takes the rate of the room class; the
            // same exam may come twice.
            at(s, 4, tcol::Code);
            examIsChosen(QStringLiteral("104"), QStringLiteral("ERYTHROCYTE SEDIMENTATION RATE (ESR)"),
                         {195, 180, 165, 150, 135});
            // Return in the code column starts the search, which takes the exam queued just above.
            // In room class C the third rate applies, 165 out of 195, 180, 165, 150, 135.
            key(s, Qt::Key_Return);
            // The column where the cursor ends up is checked too: it moves on to column 6 once the
            // exam is accepted.
            seen << cell(s, 4, tcol::Code) + QLatin1Char(' ') + cell(s, 4, tcol::ItemPrice) + QLatin1Char(' ')
                        + cell(s, 4, tcol::Amount) + QLatin1Char(' ') + QString::number(s->grdInput->Col());
            // Filling the empty line adds a new one below it: row 0, four lines and the new empty
            // line.
            QCOMPARE(s->grdInput->Rows(), 6);
            // A code the search does not find.
            at(s, 5, tcol::Code);
            // An exam not found gives a message and leaves the code empty, so no half-filled line
            // remains.
            m_session->components.codeSearch->answers.enqueue(FakeCodeSearch::none());
            key(s, Qt::Key_Return);
            seen << lastMessage() + QLatin1Char('/') + lastTitle();
            QVERIFY(cell(s, 5, tcol::Code).isEmpty());

            // Revoke asks about the line, No by default, and F3 never deletes a line.
            at(s, 4, tcol::Type);
            key(s, Qt::Key_F3); // an added line has no request: nothing
            QCOMPARE(s->grdInput->Rows(), 6);
            at(s, 2, tcol::Type);
            // No answer is queued for this question, and it ends as No, the default. The request
            // must then be untouched both in the grid and in the database.
            key(s, Qt::Key_F3);
            seen << m_session->messages.shown.last().title;
            QCOMPARE(m_session->messages.shown.last().defaultAnswer, ui::Answer::No);
            QCOMPARE(s->grdInput->Rows(), 6); // answered No: as it was
            QCOMPARE(status(QStringLiteral("T2")), QStringLiteral("X"));
            // Queued before the key, because the question is asked and answered while the key is
            // being handled.
            m_session->messages.answer(ui::Answer::Yes);
            at(s, 2, tcol::Type);
            key(s, Qt::Key_F3);
            // The revoke is written at once and does not wait for Save & Print.
            QCOMPARE(status(QStringLiteral("T2")), QStringLiteral("R"));
            // Listed again: the requests still pending, the added line gone.
            QCOMPARE(s->grdInput->Rows(), 4);
            seen << cell(s, 1, tcol::Code) + QLatin1Char(' ') + cell(s, 2, tcol::Code);
            // Listing the requests again does not make the screen count as saved, so leaving it
            // still brings the exit question.
            QVERIFY(s->unsavedChanges());
        });
        QCOMPARE(seen, (QStringList{">>>", "", "", "104 165.00 165.00 6",
                                    "Laboratory Exam does not exist!/Invalid Exam", "Revoke/Cancel Request",
                                    "101 102"}));
        // Compares the first 16 characters of both times; whatever follows them may differ.
        QCOMPARE(db().query(QStringLiteral("SELECT ProcessedDate FROM Laboratory..tbLabNurseRequest WHERE RequestNum = 'T2'"))
                     .text(0)
                     .left(16),
                 dates::stored(Weekday).left(16)); // the server's clock
    }

    void revokingTheLastRequestClosesTheScreen()
    {
        admissionIn(QStringLiteral("C"));
        file(m_admission, m_hospNum, {{QStringLiteral("T1"), QStringLiteral("101"), QStringLiteral("N"), 1, 385}});
        // Read inside the lambda, because open closes a screen that is still visible and
        // afterwards it would look closed in either case.
        bool closed = false;
        open(m_admission, [&](frmCommunication *s) {
            m_session->messages.answer(ui::Answer::Yes);
            at(s, 2, tcol::Code); // with one request, wherever the cursor stands
            QTest::mouseClick(s->cmdRevoke, Qt::LeftButton);
            closed = !s->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(status(QStringLiteral("T1")), QStringLiteral("R"));
        QCOMPARE(lastTitle(), QStringLiteral("Revoke/Cancel Request")); // no exit question
    }

    // Three lines, one delayed: a charging profile, a smear with its reader
    // and a request for two, under one new slip; the request form printed.
    void saveAndPrintPostsTheLinesAndMarksTheRequests()
    {
        admissionIn(QStringLiteral("C"));
        file(m_admission, m_hospNum,
             {{QStringLiteral("T1"), QStringLiteral("901"), QStringLiteral("N"), 1, 935, QStringLiteral("1"),
               QStringLiteral("FASTING")},
              {QStringLiteral("T2"), QStringLiteral("105"), QStringLiteral("Y"), 1, 440},
              {QStringLiteral("T3"), QStringLiteral("104"), QStringLiteral("N"), 2, 165},
              {QStringLiteral("T4"), QStringLiteral("102"), QStringLiteral("N"), 1, 200}});
        // STAT by nature as well as by request, so the smear is posted at its 440. With an empty
        // nature, the markup would make it 550.
        natureOf(QStringLiteral("105"), QStringLiteral("Y"));
        // The slip number is not known in advance. It is worked out from the counter as it stood
        // before the posting.
        const qint64 before = counter();
        open(m_admission, [&](frmCommunication *s) {
            at(s, 4, tcol::Type);
            key(s, Qt::Key_F2);
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            QVERIFY(!s->isVisible()); // closed without a question
        });
        QCOMPARE(lastMessage(), QStringLiteral("Your request/s have been successfully saved!"));
        QCOMPARE(lastTitle(), QStringLiteral("Saving Successful"));
        // A counter of 76 before the posting gives slip C77L.
        const QString slip = QStringLiteral("C%1L").arg(before + 1);
        QCOMPARE(counter(), before + 1);
        // The profile's members at their class-E fee, quantity 1, under the
        // profile's request; the smear with its reader and class-C fee.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT ExamID, Amount, Stat, Quantity, ProfileID, NurseRequestNum, "
                                               "ReaderID, ReaderFee, Remarks FROM Laboratory..tbLabMaster "
                                               "WHERE RefNum = ? ORDER BY RequestNum"),
                          {slip}),
                 (QStringList{"207 0 N 1 901 T1 - 0 FASTING", "208 0 N 1 901 T1 - 0 FASTING",
                              "209 0 N 1 901 T1 - 0 FASTING", "210 0 N 1 901 T1 - 0 FASTING",
                              "105 440 Y 1 - T2 1001 275 ", "104 330 N 2 - T3 - 0 "}));
        // The profile is billed once at 935, although tbLabMaster gets four member rows with an
        // amount of 0. The reader's fee of 275 is a charge of its own under MD, and the request
        // for two is billed as 2 x 165 = 330.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT RevenueID, ItemID, Quantity, Amount FROM Billing..tbBillingCharge "
                                               "WHERE RefNum = ? ORDER BY ChargeID"),
                          {slip}),
                 (QStringList{"LB 901 1 935", "LB 105 1 440", "MD 1001 1 275", "LB 104 2 330"}));
        // This posting writes nothing to the nurses' log book.
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Station..tbNurseLogBook WHERE RefNum = ?"), {slip})
                     .number(0),
                 0.0);
        // The posted requests carry the slip number. The delayed T4 keeps its X and has no slip,
        // so it can be taken up another time.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT RequestNum, Status, ChargeSlip FROM Laboratory..tbLabNurseRequest "
                                               "WHERE IdNum = ? ORDER BY RequestNum"),
                          {m_admission}),
                 (QStringList{"T1 D " + slip, "T2 D " + slip, "T3 D " + slip, "T4 X -"}));

        // The request form, straight to the printer, of the posted lines.
        QCOMPARE(printouts().size(), 1);
        // Read once from the newest PDF. The checks below name the missing text together with the
        // whole form when one fails.
        const QString form = printedText();
        for (const QString &seen :
             {QStringLiteral("LABORATORY REQUEST FORM"), QStringLiteral("IN-PATIENT"),
              QStringLiteral("Charge Slip No.: ") + slip, QStringLiteral("Patient: REYES, CORAZON BAUTISTA"),
              QStringLiteral("Adm./Visit No.: ") + m_admission, QStringLiteral("Physician: SANTIAGO, MARIA LOURDES"),
              QStringLiteral("Transplant: Non-Transplant"), QStringLiteral("Dialysis: None"),
              QStringLiteral("901 LIPID PROFILE"), QStringLiteral("105 PERIPHERAL BLOOD SMEAR"),
              QStringLiteral("STAT T2"), QStringLiteral("Requested by: ") + Nurse})
            QVERIFY2(form.contains(seen), qPrintable(seen + QStringLiteral(" not in: ") + form));
        QVERIFY(!form.contains(QStringLiteral("PLATELET COUNT"))); // the delayed line
    }

    void theRequestFormOfAnOutpatient()
    {
        outpatientKnown();
        file(QStringLiteral("O2900001"), QStringLiteral("100901"),
             {{QStringLiteral("T5"), QStringLiteral("105"), QStringLiteral("N"), 1, 520}});
        QVariantList values;
        // No counter is read here; the slip is found afterwards through the ChargeSlip that the
        // posting wrote into request T5. The same exam brings a reader's fee of 325 in class A,
        // against 275 in class C.
        open(QStringLiteral("O2900001"), [&](frmCommunication *s) {
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
        });
        // The reader's fee of the visit's own class A.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT RevenueID, ItemID, Amount FROM Billing..tbBillingCharge "
                                               "WHERE IdNum = 'O2900001' AND RefNum = (SELECT ChargeSlip FROM "
                                               "Laboratory..tbLabNurseRequest WHERE RequestNum = 'T5') ORDER BY ChargeID")),
                 (QStringList{"LB 105 520", "MD 1001 325"}));
        const QString form = printedText();
        for (const QString &seen : {QStringLiteral("REGULAR-PATIENT"), QStringLiteral("Patient: DELA PAZ, MA. LOURDES GUEVARRA"),
                                    QStringLiteral("Adm./Visit No.: O2900001"), QStringLiteral("Room: OPD Class: OPD")})
            QVERIFY2(form.contains(seen), qPrintable(seen + QStringLiteral(" not in: ") + form));
    }

    void theEighteenValuesOfTheForm()
    {
        // Fills the header by hand and calls the form's functions directly, without the screen or
        // a posting.
        nursing::RequestFormHeader h;
        h.hospNum = QStringLiteral("100901");
        h.idNum = QStringLiteral("O2900001");
        h.name = QStringLiteral("DELA PAZ, MA. LOURDES GUEVARRA");
        h.age = QStringLiteral("36");
        h.sex = QStringLiteral("F");
        h.room = QStringLiteral("OPD");
        h.classification = QStringLiteral("OUT-PATIENT");
        h.chargeSlip = QStringLiteral("C77L");
        h.physician = QStringLiteral("SANTIAGO, MARIA LOURDES");
        const QVariantList v = nursing::requestFormValues(h, QString(), QStringLiteral("2"));
        // The report gets its values by position, so both the count and the order belong to its
        // interface. A value added or moved here also has to be changed in the report.
        QCOMPARE(v.size(), 18);
        QCOMPARE(v.at(0).toString(), core::session().HospitalAddress);
        QCOMPARE(v.at(1).toString(), QString());
        QCOMPARE(v.at(3).toString(), QStringLiteral("O2900001"));
        QCOMPARE(v.at(9).toString(), QStringLiteral("C77L"));
        QCOMPARE(v.at(10).toString(), QString());
        QCOMPARE(v.at(11).toString(), QString());
        QCOMPARE(v.at(12).toString(), QStringLiteral("Non-Transplant"));
        QCOMPARE(v.at(13).toString(), QStringLiteral("None"));
        // Worked out from the visit number, not from the classification in the header, which says
        // OUT-PATIENT.
        QCOMPARE(v.at(15).toString(), QStringLiteral("REGULAR-PATIENT"));
        // The key under which the print rows are stored, made of the employee code, an @ and a
        // part that differs by connection.
        QVERIFY(v.at(16).toString().startsWith(m_session->user->EmployeeCode() + QLatin1Char('@')));
        // The third argument, handed through as text to the last place.
        QCOMPARE(v.at(17).toString(), QStringLiteral("2"));
        // Nothing on the form is cut short or runs into its neighbour.
        core::PrepareReport(core::ReportPath(QStringLiteral("LabRequestForm.RPT")), QStringLiteral("LABORATORY"), v);
        // Checked before the pointer is used in the layout below.
        QVERIFY(core::CurrentReport());
        QCOMPARE(reportfixture::crowdedTexts(*reports::layoutDocument(*core::CurrentReport())), QStringList());
        // The current report is shared state, so it is given back before another test prepares
        // one.
        core::ReleaseCurrentReport();
    }

    void thePatientClassOfTheForm_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("patientClass");
        // The number alone decides the class. The two cash numbers differ in the leading blank and
        // the trailing C, so the blank in the second row is part of the data and must not be
        // trimmed.
        QTest::newRow("admission") << "2600123" << "IN-PATIENT";
        QTest::newRow("regular cash") << " T100901C" << "REGULAR-PATIENT CASH BASIS";
        QTest::newRow("cash") << "T100901" << "CASH BASIS";
        QTest::newRow("visit") << "O2900001" << "REGULAR-PATIENT";
        // An emergency number gets the same class as a visit.
        QTest::newRow("emergency") << "E3000003" << "REGULAR-PATIENT";
    }
    void thePatientClassOfTheForm()
    {
        QFETCH(QString, number);
        QFETCH(QString, patientClass);
        QCOMPARE(nursing::RequestFormPatientClass(number), patientClass);
    }

    // Two workstations logged in as one user keep their print rows apart;
    // printing again leaves only the second set.
    void printRowsAreKeptPerWorkstationSession()
    {
        // Asking twice on the same connection must give the same key, or a second print could not
        // find and replace the rows of the first.
        const QString mine = charging::printRowsKey();
        QCOMPARE(charging::printRowsKey(), mine);
        const db::ConnectionPtr own = core::session().LabConnection;
        const db::ConnectionPtr other = m_db->open();
        // A second workstation is played by swapping the session's connection for a moment. The
        // user stays the same, so a different key can only come from the connection.
        core::session().LabConnection = other;
        const QString theirs = charging::printRowsKey();
        // Put back before the checks: a failing QVERIFY leaves the test at once and the session
        // would stay on the other connection.
        core::session().LabConnection = own;
        QVERIFY(mine != theirs);
        QVERIFY(mine.startsWith(m_session->user->EmployeeCode() + QLatin1Char('@')));
        QVERIFY(theirs.startsWith(m_session->user->EmployeeCode() + QLatin1Char('@')));

        // Builds a routine print line whose request number comes from its exam, for example NR101.
        const auto line = [](const char *exam, const char *section) {
            nursing::RequestFormLine l;
            l.examCode = QString::fromLatin1(exam);
            l.section = QString::fromLatin1(section);
            l.priority = QStringLiteral("ROUTINE");
            l.requestNum = QStringLiteral("NR") + l.examCode;
            return l;
        };
        // The number of rows saved comes back as text, here 2.
        QCOMPARE(nursing::SaveCommunicationFormRows(db(), mine, {line("101", "1"), line("201", "2")}, Nurse),
                 QStringLiteral("2"));
        nursing::SaveCommunicationFormRows(*other, theirs, {line("104", "1")}, Nurse);
        // The second save under the same key replaces the first: 101 and 201 go and only 102
        // remains. The other workstation's 104 has to survive this.
        QCOMPARE(nursing::SaveCommunicationFormRows(db(), mine, {line("102", "1")}, Nurse), QStringLiteral("1"));
        // Asks the report's own procedure for the exam codes stored under a key, so the test sees
        // what the form would print.
        const auto formOf = [this](const QString &key) {
            return columnTexts(db().call(QStringLiteral("Lab_Report_RequestForm"), {key}), 0);
        };
        QCOMPARE(formOf(mine), QStringList{QStringLiteral("102")});
        QCOMPARE(formOf(theirs), QStringList{QStringLiteral("104")});
        // Looks at the table as well as the procedure: the old rows must really be gone, not just
        // left out of the form. UserId holds the whole key, not only the employee code.
        QCOMPARE(rowsOf(QStringLiteral("SELECT Code FROM Laboratory..tbLabChargeSlip WHERE UserId = ? ORDER BY LineID"),
                        {theirs}),
                 QStringList{QStringLiteral("104")});
        QCOMPARE(rowsOf(QStringLiteral("SELECT Code FROM Laboratory..tbLabChargeSlip WHERE UserId = ? ORDER BY LineID"),
                        {mine}),
                 QStringList{QStringLiteral("102")});
    }

    // An admission the patient search cannot open leaves the header empty;
    // the requests load, but nothing is charged without a patient.
    void aPatientNotFoundIsNeverCharged()
    {
        // The admission is deliberately not put into the patient search, so the header stays empty
        // while the requests still load.
        file(m_admission, m_hospNum, {{QStringLiteral("T1"), QStringLiteral("101"), QStringLiteral("N"), 1, 385}});
        const qint64 before = counter();
        QString refusal;
        open(m_admission, [&](frmCommunication *s) {
            QVERIFY(s->txtRequestEntry[0]->text().isEmpty());
            QCOMPARE(cell(s, 1, tcol::Code), QStringLiteral("101"));
            m_session->messages.answer(ui::Answer::Yes); // the exit question
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            // The refusal comes before the exit question. value(0) gives an empty message when
            // none was shown, so the check below fails with text instead of a bad index.
            refusal = m_session->messages.shown.value(0).text;
        });
        QVERIFY2(refusal.contains(QStringLiteral("was not found: nothing can be charged")), qPrintable(refusal));
        // Refused before a slip number is taken, unlike a posting that fails halfway, which uses
        // one up.
        QCOMPARE(counter(), before);
        QCOMPARE(status(QStringLiteral("T1")), QStringLiteral("X"));
    }

    // Another workstation took one of the requests up after this one listed
    // it: the whole posting is refused and says why.
    void aRequestTakenUpElsewhereIsNeverChargedTwice()
    {
        admissionIn(QStringLiteral("C"));
        file(m_admission, m_hospNum,
             {{QStringLiteral("T1"), QStringLiteral("101"), QStringLiteral("N"), 1, 385},
              {QStringLiteral("T2"), QStringLiteral("104"), QStringLiteral("N"), 1, 165}});
        const db::ConnectionPtr other = m_db->open(); // the other workstation, on the same file
        const qint64 before = counter();
        bool keptOpen = false;
        open(m_admission, [&](frmCommunication *s) {
            {
                // The other workstation's change must be committed before the click. The block
                // ends the transaction there, so it is not still open while this screen posts.
                db::Transaction t(*other);
                other->call(QStringLiteral("laboratory..lab_updatenurse"),
                            {m_admission, QStringLiteral("C1L"), QStringLiteral("104"), Weekday, QStringLiteral("E0200"),
                             QStringLiteral("T2")});
                t.commit();
            }
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            const QList<ui::Message> &shown = m_session->messages.shown;
            // Exactly two messages, the refusal and then the exit question. They are read here
            // because the closing in open can add another.
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.at(0).title, QStringLiteral("Save Error"));
            QVERIFY(shown.at(0).text.startsWith(QStringLiteral("Error encountered while saving data!")));
            QVERIFY2(shown.at(0).text.contains(QStringLiteral("T2 has already been taken up at another workstation")),
                     qPrintable(shown.at(0).text));
            QCOMPARE(shown.at(1).text, QStringLiteral("Are you sure you want to exit without saving?"));
            // The exit question follows; No keeps the lines for the user.
            keptOpen = s->isVisible();
            // Save & Print stays enabled after this refusal, so the user can go on working with
            // the lines.
            QVERIFY(s->cmdPrint->isEnabled());
        });
        QVERIFY(keptOpen);
        // The number this posting would have used. No row may exist under it, not even for T1,
        // which was still free.
        const QString slip = QStringLiteral("C%1L").arg(before + 1);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Billing..tbBillingCharge WHERE RefNum = ?"), {slip}).number(0), 0.0);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabMaster WHERE RefNum = ?"), {slip}).number(0), 0.0);
        QCOMPARE(status(QStringLiteral("T1")), QStringLiteral("X"));
        // T2 keeps the slip of the workstation that took it up first.
        QCOMPARE(db().query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabNurseRequest WHERE RequestNum = 'T2'")).text(0),
                 QStringLiteral("C1L"));
        QVERIFY(printouts().isEmpty());
    }

    void aFailedPostingLeavesEveryRequestPending()
    {
        admissionIn(QStringLiteral("C"));
        file(m_admission, m_hospNum,
             {{QStringLiteral("T1"), QStringLiteral("101"), QStringLiteral("N"), 1, 385},
              {QStringLiteral("T2"), QStringLiteral("104"), QStringLiteral("N"), 1, 165}});
        // Makes the charge for exam 104 fail. Exam 101 stands before it in the list, so the test
        // shows that a line already written is undone with the rest.
        FailingInsert failing(db(), QStringLiteral("Billing..tbBillingCharge"), QStringLiteral("ItemID"),
                              QStringLiteral("104"), QStringLiteral("the disk is full"));
        const qint64 before = counter();
        open(m_admission, [&](frmCommunication *s) {
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            // Looks through all the messages joined together, because only the cause matters here
            // and not which message carries it.
            QVERIFY(m_session->messages.texts().join('|').contains(QStringLiteral("the disk is full")));
        });
        QCOMPARE(status(QStringLiteral("T1")), QStringLiteral("X"));
        QCOMPARE(status(QStringLiteral("T2")), QStringLiteral("X"));
        // The slip number is not given back when the posting is undone. The next posting takes the
        // following number and a gap remains.
        QCOMPARE(counter(), before + 1); // the number stays used
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Billing..tbBillingCharge WHERE RefNum = ?"),
                            {QStringLiteral("C%1L").arg(before + 1)})
                     .number(0),
                 0.0);
        // The form is printed only after a successful posting.
        QVERIFY(printouts().isEmpty());
    }

    void aClosedAccountPostsNothing()
    {
        admissionIn(QStringLiteral("C"));
        file(m_admission, m_hospNum, {{QStringLiteral("T1"), QStringLiteral("101"), QStringLiteral("N"), 1, 385}});
        // The department of the session has to match the LB of the notice below for the account to
        // count as closed.
        core::session().DepartmentCode = QStringLiteral("LB");
        // A discharge notice with a ClearDate is what closes the account for this department.
        db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, DepartmentCode, NoticeDate, "
                                    "OrderedDate, DischargeNurse, Remarks, ClearDate, UserId) "
                                    "VALUES (?, 'LB', ?, ?, 'GRACE TAN, RN', '', ?, 'E0102')"),
                     {m_admission, dates::stored(Weekday), dates::stored(Weekday), dates::stored(Weekday)});
        const qint64 before = counter();
        QStringList titles;
        open(m_admission, [&](frmCommunication *s) {
            m_session->messages.answer(ui::Answer::Yes); // the exit question
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            for (const ui::Message &m : m_session->messages.shown)
                titles << m.title;
            QCOMPARE(m_session->messages.shown.first().text,
                     QStringLiteral("Cannot post charges because the patient's account has already been closed. \r\n"
                                    "Please contact BILLING DEPARTMENT for further instructions."));
        });
        // Removed before the comparisons, since a failing one would leave the test and the notice
        // would then block the postings of later tests for the same admission.
        db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice WHERE IdNum = ? AND ClearDate IS NOT NULL"),
                     {m_admission});
        QCOMPARE(titles, (QStringList{"Closed Bill", "Message"}));
        // The check comes before the numbering, so no slip number is used up.
        QCOMPARE(counter(), before);
        QCOMPARE(status(QStringLiteral("T1")), QStringLiteral("X"));
    }

    // A visit under a package, answered No: nothing posted; the user who
    // stays finds Save & Print disabled.
    void aDeclinedPackagePostsNothing()
    {
        patientKnown("100905", "MAGSAYSAY", "ROSARIO", "LIWANAG");
        file(QStringLiteral("O2900011"), QStringLiteral("100905"),
             {{QStringLiteral("T6"), QStringLiteral("101"), QStringLiteral("N"), 1, 455}});
        const qint64 before = counter();
        bool disabled = false;
        QString question;
        open(QStringLiteral("O2900011"), [&](frmCommunication *s) {
            // The package is already shown when the screen has loaded, and its text is repeated in
            // the question below.
            QVERIFY(!s->lblPackage->text().isEmpty());
            // Answers are used in the order they are queued: the first No declines the package,
            // the second keeps the screen open. Swapping them for a Yes in second place would
            // close the screen and the check of the button would fail.
            m_session->messages.answer(ui::Answer::No); // the package
            m_session->messages.answer(ui::Answer::No); // the exit question: stay
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            question = m_session->messages.shown.first().text;
            QCOMPARE(m_session->messages.shown.first().title, QStringLiteral("Package"));
            QVERIFY(question.startsWith(QStringLiteral("MAGSAYSAY, ROSARIO LIWANAG is under ") + s->lblPackage->text()
                                        + QStringLiteral(".\nDo you want to continue?")));
            // Both conditions are needed: the screen is still there, and the button is off. A
            // request taken up elsewhere leaves it enabled instead.
            disabled = s->isVisible() && !s->cmdPrint->isEnabled();
        });
        QVERIFY(disabled);
        // Declining the package takes no slip number.
        QCOMPARE(counter(), before);
        QCOMPARE(status(QStringLiteral("T6")), QStringLiteral("X"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it; without it the test would not link.
LAB_TEST_MAIN(tst_Communication)
#include "tst_communication.moc"
