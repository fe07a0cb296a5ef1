/*
 * Drives the out-patient request entry screen with simulated keys and clicks, then compares the
 * grid, the messages, the database rows and the printed PDF with fixed expectations. The tests
 * hand their work to open(), which blocks in showModal while a callback operates the screen, so
 * values needed after closing are copied to local variables first. Answers to searches and
 * questions are queued in the session before the key that triggers them. One database lasts for
 * the whole run, while init builds a new session and print folder for each test. That is why slip
 * numbers are worked out from the counter read at a test's start.
 */
#include "charging/examlinecontroller.h"
#include "charging/frmOutpatientRequestEntry.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/reports/render.h"
#include "platform/settings/settings.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/charging/entryfixture.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace testsupport;
using charging::frmOutpatientRequestEntry;

namespace {

// A Tuesday morning, no holiday: no night rule.
const QDateTime Weekday(QDate(2026, 3, 10), QTime(10, 0));

// The name the screen host opens the screen by, so the tests take the route of the main window
// instead of constructing the class.
const QString ScreenName = QStringLiteral("frmOutpatientRequestEntry");

using entryfixture::doctor;

} // namespace

// Out-patient request entry driven with the keys: the visit, the doctor, the
// exam lines, Save/Print, and what the database and the printer then hold.
class tst_OutpatientEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Built on *m_db and therefore declared after it: members are destroyed in reverse order, so
    // the session goes before its database.
    std::unique_ptr<LoggedInSession> m_session;
    // Replaced in init, which removes the former folder with its files. A count of PDFs thus
    // covers the current test alone.
    std::unique_ptr<QTemporaryDir> m_printouts;

    // Valid only between init and cleanup, as it dereferences the current session.
    db::Connection &db() { return *m_session->connection; }
    // The last charge slip number used. Slips are named from it as "C<number>L", so a value of 41
    // means that the next save posts under C42L.
    qint64 counter() { return db().query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0); }
    // Each row of a slip's lines as "value value ...": numbers as the
    // program shows them (the server would write its decimal places into a
    // text joined in SQL), a Null as "-".
    QStringList rowTexts(const QString &sql, const QString &slip) { return testsupport::rowTexts(db(), sql, {slip}); }
    QStringList messages() const { return m_session->messages.texts(); }
    QString lastMessage() const { return m_session->messages.last(); }

    // The exam search finds the exam of the code as the laboratory code
    // search returns it.
    void searchFinds(const QString &code) { entryfixture::examSearchFinds(*m_session, code); }
    // Queues an empty record as the answer of the exam search. Like searchFinds, it has to run
    // before the Return that starts the search.
    void searchFindsNothing() { m_session->components.labExamSearch->records.enqueue(hospital::CodeRecord()); }
    void doctorIsChosen(const hospital::DoctorEntry &d) { entryfixture::doctorIsChosen(*m_session, d); }

    // The screen as the main window opens it, worked while it shows.
    void open(const std::function<void(frmOutpatientRequestEntry *)> &work)
    {
        // Shows that the screen came up and the work was started. A failed check inside the work
        // returns from that lambda only, so this flag is still set and the screen is still
        // unloaded; Qt Test has recorded the failure by then.
        bool worked = false;
        // Has to be set up before showModal, which does not return until the screen has closed.
        whenModal([&](QWidget *w) {
            auto *s = qobject_cast<frmOutpatientRequestEntry *>(w);
            QVERIFY(s);
            QVERIFY(QTest::qWaitForWindowActive(s, 30000));
            work(s);
            worked = true;
            // Whatever the work left, the screen goes.
            if (s->isVisible()) {
                // Queued first because the exit question, if there is one, comes up inside Unload.
                // A screen that the work has already closed skips this, so no extra message is
                // added to the ones a test counts.
                m_session->messages.answer(ui::Answer::Yes);
                s->Unload();
            }
        }, 20000);
        const ui::ScreenResult r = ui::screens().showModal(ScreenName, {{QStringLiteral("mode"), 1}});
        // A failure here leaves open() but not the calling test, whose own checks after the call
        // still run.
        QVERIFY(r.opened);
        QVERIFY(worked);
    }

    // Types a visit number and confirms it with Return. Refusals and package questions come up
    // during that key press, so their answers must already be queued.
    static void visit(frmOutpatientRequestEntry *s, const QString &number)
    {
        QTest::keyClicks(s->txtRequestEntry[0], number);
        QTest::keyClick(s->txtRequestEntry[0], Qt::Key_Return);
    }
    // Brings the screen to the point where exam lines can be typed, with the focus in the grid.
    // The default number is in small letters on purpose: the screen is expected to turn it into
    // O2900001. The doctor's record is queued before the Return that looks up the ID.
    void visitAndDoctor(frmOutpatientRequestEntry *s, const QString &number = QStringLiteral("o2900001"))
    {
        visit(s, number);
        doctorIsChosen(doctor("1011", "SANTIAGO", "MARIA LOURDES"));
        QTest::keyClicks(s->txtDoctorID, QStringLiteral("1011"));
        QTest::keyClick(s->txtDoctorID, Qt::Key_Return);
    }
    // Enters an exam code in the current cell, which must be in the code column (1); callers that
    // have moved the cursor set it back first. With found false the search answers with an empty
    // record, as for a code that does not exist.
    void code(frmOutpatientRequestEntry *s, const QString &exam, bool found = true)
    {
        found ? searchFinds(exam) : searchFindsNothing();
        QTest::keyClicks(s->grdInput, exam);
        QTest::keyClick(s->grdInput, Qt::Key_Return);
    }
    static void key(frmOutpatientRequestEntry *s, Qt::Key k) { QTest::keyClick(s->grdInput, k); }
    // Exam lines start at row 1. The columns read in these tests are 1 code, 2 exam name, 3 type,
    // 5 specimen, 9 amount, 10 reader's ID, 11 reader's name and 12 reader's fee.
    static QString cell(frmOutpatientRequestEntry *s, int row, int col) { return s->grdInput->Get_CellText(row, col); }

private slots:
    // Runs once before the tests. If the check fails, Qt Test runs none of the test functions, so
    // nothing gets as far as printing.
    void initTestCase()
    {
        // No print may reach a printer of the machine that runs the tests.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>();
    }
    // Runs before each test function, and for a data-driven one before each of its rows.
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        // Set anew each time because aClosedAccountIsRefused moves the clock. The STAT markup
        // depends on a daytime hour, so the expected amounts hold only with this clock.
        db::setServerClockOverride(Weekday);
        m_printouts = std::make_unique<QTemporaryDir>();
        reportfixture::printIntoFolder(m_printouts->path());
    }
    // Qt Test calls this after a failed test too, so no queued answer or shown message carries
    // over. The database stays for the next test.
    void cleanup()
    {
        m_session.reset();
    }

    void aWholeRequestIsPostedAndItsChargeSlipPrinted()
    {
        const qint64 before = counter();
        // Filled while the screen shows and compared after it has closed.
        QString total;
        QStringList typeAndSpecimen;
        open([&](frmOutpatientRequestEntry *s) {
            visitAndDoctor(s);
            QCOMPARE(s->txtRequestEntry[0]->text(), QStringLiteral("O2900001"));
            QVERIFY(!s->txtRequestEntry[0]->isEnabled());
            QCOMPARE(s->lblRequestEntry[3]->text(), QStringLiteral("DELA PAZ, MA. LOURDES GUEVARRA"));
            QCOMPARE(s->lblRequestEntry[4]->text(), QStringLiteral("100901"));
            QCOMPARE(s->txtDoctorName->text(), QStringLiteral("DR. MARIA LOURDES SANTIAGO"));
            QVERIFY(s->cmdSavePrint->isEnabled());
            QVERIFY(s->grdInput->hasFocus());
            // The grid laid out while hidden still shows its code column.
            QVERIFY(s->grdInput->columnViewportPosition(1) >= 0);

            // A single exam: ROUTINE, then serum from its two specimens.
            code(s, QStringLiteral("201"));
            QCOMPARE(cell(s, 1, 2), QStringLiteral("FASTING BLOOD SUGAR (FBS)"));
            QCOMPARE(s->grdInput->Col(), 3);
            key(s, Qt::Key_Return);
            QVERIFY(s->fraSpecimen->isVisible());
            QCOMPARE(s->lvwSpecimen->topLevelItemCount(), 2);
            // Looked up by its text in column 1, so the test does not depend on the order of the
            // specimens.
            const QList<QTreeWidgetItem *> serum = s->lvwSpecimen->findItems(QStringLiteral("SERUM"), Qt::MatchExactly, 1);
            QCOMPARE(serum.size(), 1);
            // One Down for each item above serum: none if it is first, one if it is second. This
            // counts on the first item being current when the frame opens.
            for (int i = 0; i < s->lvwSpecimen->indexOfTopLevelItem(serum.first()); ++i)
                QTest::keyClick(s->lvwSpecimen, Qt::Key_Down);
            QTest::keyClick(s->lvwSpecimen, Qt::Key_Return);
            QVERIFY(!s->fraSpecimen->isVisible());
            typeAndSpecimen << cell(s, 1, 3) + QLatin1Char('/') + cell(s, 1, 5);
            key(s, Qt::Key_Return); // the quantity, then on to the next line

            // A charging profile, STAT by day at its 30 % markup.
            QCOMPARE(s->grdInput->Row(), 2);
            // A profile is entered like a single exam. Its specimen is filled in without a choice
            // from the list, and the line leads straight on to row 3.
            code(s, QStringLiteral("901"));
            // S in the type column selects STAT, where Return alone took ROUTINE on the first
            // line.
            QTest::keyClick(s->grdInput, Qt::Key_S);
            key(s, Qt::Key_Return);
            typeAndSpecimen << cell(s, 2, 3) + QLatin1Char('/') + cell(s, 2, 5) + QLatin1Char('/') + cell(s, 2, 9);

            // A smear with a reader, whose fee of class A comes with him.
            QCOMPARE(s->grdInput->Row(), 3);
            code(s, QStringLiteral("105"));
            key(s, Qt::Key_Return);
            QCOMPARE(s->grdInput->Col(), 11); // the only open column after the specimen
            // The reader is found by a typed name through the same queued doctor answer as the
            // requesting doctor. His record fills columns 10 to 12, including the fee of 325.
            doctorIsChosen(doctor("1001", "VILLANUEVA", "GRACE"));
            QTest::keyClicks(s->grdInput, QStringLiteral("villanueva"));
            key(s, Qt::Key_Return);
            typeAndSpecimen << cell(s, 3, 10) + QLatin1Char('/') + cell(s, 3, 11) + QLatin1Char('/') + cell(s, 3, 12);
            total = s->lblBatchTotal->text();

            QTest::mouseClick(s->cmdSavePrint, Qt::LeftButton);
            QVERIFY(!s->isVisible()); // closed without a question
        });
        // The profile's 1436.50 is 1105.00 plus 30 %, that is 1105 x 1.30.
        QCOMPARE(typeAndSpecimen, (QStringList{"ROUTINE/SERUM", "STAT/SERUM/1436.50", "1001/VILLANUEVA,GRACE/325"}));
        // 195.00 + 1436.50 + 520.00 for the three lines, plus the reader's fee of 325.00, gives
        // 2476.50.
        QCOMPARE(total, QStringLiteral("P 2,476.50"));

        const QString slip = QStringLiteral("C%1L").arg(before + 1);
        QCOMPARE(counter(), before + 1);
        // The profile is expected as its four exams, 207 to 210, each marked with 901 and STAT,
        // and with no row of its own. Their amounts add up to 900, so they are not shares of the
        // 1436.50 charged. The reader and his fee stand only on the smear's row.
        QCOMPARE(rowTexts(QStringLiteral("SELECT ExamID, Amount, Stat, ProfileID, ReaderID, ReaderFee "
                                         "FROM Laboratory..tbLabMaster WHERE RefNum = ? ORDER BY RequestNum"),
                          slip),
                 (QStringList{"201 195 N - - 0", "207 180 Y 901 - 0", "208 225 Y 901 - 0", "209 270 Y 901 - 0",
                              "210 225 Y 901 - 0", "105 520 N - 1001 325"}));
        // One row for each single exam with its specimen; the profile's exams are expected to
        // leave none here.
        QCOMPARE(rowTexts(QStringLiteral("SELECT ItemID, SpecimenID FROM Station..tbNurseLogBook WHERE RefNum = ? "
                                         "ORDER BY LogID"),
                          slip),
                 (QStringList{"201 2", "105 1"}));
        // Billing gets one charge for each line entered, so the profile is a single charge at its
        // full price, and the reader's fee is a separate MD charge. The four amounts add up to the
        // 2476.50 shown on the screen.
        QCOMPARE(rowTexts(QStringLiteral("SELECT RevenueID, ItemID, Amount, IdNum FROM Billing..tbBillingCharge "
                                         "WHERE RefNum = ? ORDER BY ChargeID"),
                          slip),
                 (QStringList{"LB 201 195 O2900001", "LB 901 1436.5 O2900001", "LB 105 520 O2900001",
                              "MD 1001 325 O2900001"}));

        // Printed straight away; with no printer here it is a PDF, and the
        // clerk is told where.
        const QStringList files = QDir(m_printouts->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        // Exactly one file: a save prints one slip, and the folder was empty when the test began.
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QStringLiteral("Outpatient Chargeslip")));
        QVERIFY(lastMessage().contains(files.first()));
        const QString slipText =
            reportfixture::squeezed(reportfixture::pdfText(QDir(m_printouts->path()).filePath(files.first())));
        // Each exam and fee is looked for as one run of text, so its code, name, quantity and
        // amount must stand together on the slip. On failure the whole text is shown with the
        // piece that was missing.
        for (const QString &seen :
             {QStringLiteral("LABORATORY CHARGE SLIP"), QStringLiteral("Original Copy"),
              QStringLiteral("Charge Slip No.: ") + slip, QStringLiteral("Patient: DELA PAZ, MA. LOURDES GUEVARRA"),
              QStringLiteral("Adm./Visit No.: O2900001"), QStringLiteral("Requested by: DR. MARIA LOURDES SANTIAGO"),
              QStringLiteral("201 FASTING BLOOD SUGAR (FBS) 1 195.00"), QStringLiteral("901 LIPID PROFILE STAT 1 1,436.50"),
              QStringLiteral("105 PERIPHERAL BLOOD SMEAR 1 520.00"),
              QStringLiteral("1001 PROFESSIONAL FEE: DR. GRACE VILLANUEVA 1 325.00"),
              QStringLiteral("Total Charges 2,476.50"), QStringLiteral("Prepared by E0102")})
            QVERIFY2(slipText.contains(seen), qPrintable(seen + QStringLiteral(" not in: ") + slipText));
        // Nothing on the slip is cut short or runs into its neighbour.
        core::PrepareReport(core::ReportPath(QStringLiteral("LabChargeslip_NewFormat.rpt")), QStringLiteral("Laboratory"),
                            {core::session().HospitalAddress, QStringLiteral("Duplicate Copy"), QStringLiteral("O2900001"), slip});
        // The prepared report is held as the current one and is dereferenced on the next line, so
        // a null must stop the test here. It is laid out from the slip just posted, this time as
        // the duplicate copy.
        QVERIFY(core::CurrentReport());
        QCOMPARE(reportfixture::crowdedTexts(*reports::layoutDocument(*core::CurrentReport())), QStringList());
        core::ReleaseCurrentReport();
    }

    // The two ways an account counts as closed: a laboratory notice with a clear date, and a bill
    // of the current day. Both must end in the same refusal.
    void aClosedAccountIsRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("cleared by the laboratory") << "O2900001" << true;
        QTest::newRow("billed today") << "O2900012" << false;
    }
    void aClosedAccountIsRefused()
    {
        QFETCH(QString, number);
        QFETCH(bool, cleared);
        // The first case adds the notice itself. The second needs no row, only a server clock on
        // the real current day instead of the fixed Tuesday.
        if (cleared)
            db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, DepartmentCode, NoticeDate, "
                                        "ClearDate, UserId) VALUES (?, 'LB', ?, ?, 'E0102')"),
                         {number, Weekday, Weekday});
        else
            db::setServerClockOverride(QDateTime(QDate::currentDate(), QTime(14, 0)));
        // Matches the 'LB' of the notice inserted above, and is set before the screen opens.
        core::session().DepartmentCode = QStringLiteral("LB");
        open([&](frmOutpatientRequestEntry *s) {
            visit(s, number);
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Closed Bill"));
            QCOMPARE(lastMessage(), QStringLiteral("Cannot post charges because the patient's account has already "
                                                       "been closed. \nPlease contact BILLING DEPARTMENT for further "
                                                       "instructions."));
            // After the refusal the screen waits for another number: the visit field stays open,
            // no patient is shown and the doctor cannot be entered yet.
            QVERIFY(s->txtRequestEntry[0]->isEnabled());
            QVERIFY(s->lblRequestEntry[3]->text().isEmpty());
            QVERIFY(!s->txtDoctorID->isEnabled());
        });
        // The database outlives this test, and other tests use O2900001 as an open account. A
        // failed check above returns only from the lambda or from open(), so the row is still
        // removed.
        if (cleared)
            db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice WHERE IdNum = ?"), {number});
    }

    void aCashBasisVisitIsSentToTheCashCounter()
    {
        // Queued before the visit is typed, because the refusal leads straight to the exit
        // question within the same key press.
        m_session->messages.answer(ui::Answer::No); // to the exit question: stay
        open([&](frmOutpatientRequestEntry *s) {
            visit(s, QStringLiteral("O2900003"));
            // The last two messages, in order: the refusal first, then the exit question that it
            // brings up.
            QCOMPARE(messages().mid(messages().size() - 2),
                     (QStringList{"Patient VILLANUEVA, CARMELITA OCAMPO is under 'Cash Basis' only and not covered by "
                                  "HMO, please use the 'Cash Patients' option.",
                                  "Are you sure you want to exit without saving?"}));
            QVERIFY(s->isVisible());
            QVERIFY(s->lblRequestEntry[3]->text().isEmpty());
        });
    }

    void aDeclinedPackageClosesTheScreenWithoutAQuestion()
    {
        // Answers the package question. No second answer is queued, because declining must close
        // the screen without the exit question.
        m_session->messages.answer(ui::Answer::No);
        bool closed = false;
        open([&](frmOutpatientRequestEntry *s) {
            visit(s, QStringLiteral("O2900011"));
            closed = !s->isVisible();
        });
        QVERIFY(closed);
        // Compares the whole list, so an exit question after the refusal would fail here. The
        // screen is already closed, and open() therefore adds no message of its own.
        QCOMPARE(messages(), (QStringList{"MAGSAYSAY, ROSARIO LIWANAG is under PRENATAL LABORATORY PACKAGE.\n"
                                          "Do you want to continue?"}));
        QCOMPARE(m_session->messages.shown.first().title, QStringLiteral("Package"));
    }

    // The search finds the exam both times, so the refusal comes from the comparison with the
    // lines already in the grid and not from a failed search.
    void aCodeAlreadyOnTheListIsRefused()
    {
        open([&](frmOutpatientRequestEntry *s) {
            visitAndDoctor(s);
            code(s, QStringLiteral("201"));
            key(s, Qt::Key_Escape); // the type left for later
            // Escape does not lead on to the next line, so the cursor is put on the second line's
            // code column by hand.
            s->grdInput->setRow(2);
            s->grdInput->setCol(1);
            code(s, QStringLiteral("201"));
            QCOMPARE(m_session->messages.shown.last().text, QStringLiteral("Item already exists!"));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Double entry"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Critical);
            // The second line keeps only its code; the cursor on its amount.
            QCOMPARE(cell(s, 2, 1), QStringLiteral("201"));
            QVERIFY(cell(s, 2, 2).isEmpty() && cell(s, 2, 9).isEmpty());
            QCOMPARE(s->grdInput->Row(), 2);
            QCOMPARE(s->grdInput->Col(), 9);
            // Saving stops at that line.
            QTest::mouseClick(s->cmdSaveNext, Qt::LeftButton);
            // A code without an exam name does not count as a valid line. The save is refused and
            // the cursor is on the line to be corrected.
            QCOMPARE(lastMessage(), QStringLiteral("Please fill-in valid Exam Codes."));
            QCOMPARE(s->grdInput->Row(), 2);
        });
    }

    void anUnknownCodeKeepsTheCursorInTheCodeColumn()
    {
        open([&](frmOutpatientRequestEntry *s) {
            visitAndDoctor(s);
            // The empty search result must leave the typed text in place, so that it can be
            // corrected.
            code(s, QStringLiteral("777"), false);
            QCOMPARE(s->grdInput->Col(), 1);
            QCOMPARE(cell(s, 1, 1), QStringLiteral("777")); // the text stays, nothing else
            QVERIFY(cell(s, 1, 2).isEmpty());
            // Tries to leave the cell with an arrow key. The cursor stays in the code column, and
            // no message is shown for it.
            key(s, Qt::Key_Right);
            QCOMPARE(s->grdInput->Col(), 1);
            QVERIFY(messages().isEmpty());
        });
    }

    // The insert fails on the third exam, when the charges of 201 and 204 come before it. Their
    // rows must be undone as well, which a failure on the first line would not show.
    void aPostingThatFailsOnItsThirdLineLeavesNoRowAndKeepsTheLines()
    {
        FailingInsert failing(db(), QStringLiteral("Billing..tbBillingCharge"), QStringLiteral("ItemID"),
                              QStringLiteral("205"), QStringLiteral("the disk is full"));
        const qint64 before = counter();
        int linesKept = 0;
        bool savesAgain = false;
        open([&](frmOutpatientRequestEntry *s) {
            visitAndDoctor(s);
            for (const char *exam : {"201", "204", "205"}) {
                code(s, QString::fromLatin1(exam));
                key(s, Qt::Key_Escape);
                // Puts the cursor on the last row, which takes the next code, since Escape left
                // the line unfinished.
                s->grdInput->setRow(s->grdInput->Rows() - 1);
                s->grdInput->setCol(1);
            }
            QTest::mouseClick(s->cmdSaveNext, Qt::LeftButton);
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Save Error"));
            QVERIFY(lastMessage().startsWith(QStringLiteral("Error encountered while saving data!")));
            QVERIFY(lastMessage().contains(QStringLiteral("the disk is full")));
            // Counted before the second save, which clears the grid on success.
            linesKept = int(charging::requestLinesOf(*s->grdInput).size());
            savesAgain = s->cmdSaveNext->isEnabled();
            // Once the cause is gone the same lines go through.
            failing.remove();
            QTest::mouseClick(s->cmdSaveNext, Qt::LeftButton);
            QVERIFY(s->lblRequestEntry[3]->text().isEmpty()); // cleared for the next patient
            QVERIFY(s->txtRequestEntry[0]->hasFocus());
        });
        QCOMPARE(linesKept, 3);
        QVERIFY(savesAgain);
        // With a counter of 41 at the start, the failed try used C42L and must have left no row,
        // while the second try posted its three charges under C43L and the counter stands at 43.
        const QString failed = QStringLiteral("C%1L").arg(before + 1);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabMaster WHERE RefNum = ?"), {failed}).number(0), 0.0);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Billing..tbBillingCharge WHERE RefNum = ?"), {failed}).number(0), 0.0);
        // The number stays used; the second try took the next one.
        QCOMPARE(counter(), before + 2);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Billing..tbBillingCharge WHERE RefNum = ?"),
                            {QStringLiteral("C%1L").arg(before + 2)})
                     .number(0),
                 3.0);
    }

    // The check for empty lines has to come before the number is drawn: unlike a posting that
    // fails midway, this refusal leaves the counter unchanged. The screen stays open and ready to
    // save, and nothing is printed.
    void aSaveWithNoLineTakesNoNumber()
    {
        const qint64 before = counter();
        open([&](frmOutpatientRequestEntry *s) {
            visitAndDoctor(s);
            QTest::mouseClick(s->cmdSavePrint, Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("There are no examinations to save."));
            QVERIFY(s->isVisible());
            QVERIFY(s->cmdSavePrint->isEnabled());
        });
        QCOMPARE(counter(), before);
        QVERIFY(QDir(m_printouts->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    }

    void aDoctorByNameIsTypedInCapitals()
    {
        open([&](frmOutpatientRequestEntry *s) {
            visit(s, QStringLiteral("o2900001"));
            // A single 0 is enough, without Return: the focus moves at once to the name field,
            // where the doctor is typed instead of searched.
            QTest::keyClicks(s->txtDoctorID, QStringLiteral("0"));
            QVERIFY(s->txtDoctorName->hasFocus());
            // Leaving the name empty is refused.
            QTest::keyClick(s->txtDoctorName, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(lastMessage(), QStringLiteral("You have to fill-up doctor name first."));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Incomplete data"));
            QVERIFY(s->txtDoctorName->hasFocus());
            QTest::keyClicks(s->txtDoctorName, QStringLiteral("dr. lim"));
            QTest::keyClick(s->txtDoctorName, Qt::Key_Return);
            QCOMPARE(s->txtDoctorName->text(), QStringLiteral("DR. LIM"));
            // A typed name opens the exam lines just as a doctor found by ID does.
            QVERIFY(s->fraTable->isEnabled());
            QVERIFY(s->grdInput->hasFocus());
            // The name is taken as typed, so no code search may have been started.
            QVERIFY(m_session->components.codeSearch->searches.isEmpty());
        });
    }

    void closingWithLinesAsks()
    {
        // Used in the order they are queued: No for the Escape in the doctor field, then Yes for
        // the exit button.
        m_session->messages.answer(ui::Answer::No);
        m_session->messages.answer(ui::Answer::Yes);
        bool stayed = false, closed = false;
        open([&](frmOutpatientRequestEntry *s) {
            visitAndDoctor(s);
            code(s, QStringLiteral("201"));
            QTest::keyClick(s->txtDoctorID, Qt::Key_Escape);
            // The line must survive the declined exit, not just the window.
            stayed = s->isVisible() && cell(s, 1, 1) == QLatin1String("201");
            QTest::mouseClick(s->cmdExit, Qt::LeftButton);
            closed = !s->isVisible();
        });
        QVERIFY(stayed);
        QVERIFY(closed);
        // One question for each try. The screen is closed by then, so open() has not asked a third
        // time.
        QCOMPARE(messages().filter(QStringLiteral("Are you sure you want to exit without saving?")).size(), 2);
    }
};

// The moc file is included below because the Q_OBJECT class is defined in a .cpp file. Qt Test
// finds the test functions through the meta-object code in it, as the private slots in their order
// of declaration.
LAB_TEST_MAIN(tst_OutpatientEntry)
#include "tst_outpatiententry.moc"
