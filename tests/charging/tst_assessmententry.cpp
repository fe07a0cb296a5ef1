/*
 * Drives the real assessment screen modally with key and mouse events while fakes answer its
 * searches and message boxes, then checks the grid cells, the table rows and the printed PDFs. A
 * search takes its answer from a queue, so a test must enqueue the answer before the key that
 * starts the search. open() wraps the work on the screen and returns once the screen is closed;
 * what was posted is mostly checked after that. The database serves the whole run while session,
 * clock and print folder are set for each test, so assessment numbers are compared with the
 * counter read at the start.
 */
#include "charging/chargeposting.h"
#include "charging/frmAssessmentEntry.h"
#include "core/session.h"
#include "platform/db/connection.h"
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
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace testsupport;
using charging::frmAssessmentEntry;

namespace {

// A Tuesday morning, no holiday: no night rule.
const QDateTime Weekday(QDate(2026, 3, 10), QTime(10, 0));

// showModal() finds the screen by this text; open() fails on r.opened if no screen opens under it.
const QString ScreenName = QStringLiteral("frmAssessmentEntry");

using entryfixture::doctor;

using entryfixture::admission;

} // namespace

// Cash-patient assessment entry driven with the keys: the three kinds of
// patient, the doctor, the exam lines priced by the rate class, the posting
// under an "LB" number and the printed slip.
class tst_AssessmentEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Built on m_db, so it is declared after it: members are destroyed in reverse order, and the
    // session goes before its database even if cleanup() did not run.
    std::unique_ptr<LoggedInSession> m_session;
    // A new folder for each test, so pdfs() counts the slips of the running test alone.
    std::unique_ptr<QTemporaryDir> m_printouts;

    // The reference belongs to the current session; do not keep it beyond cleanup().
    db::Connection &db() { return *m_session->connection; }
    // The last number given out: the next posting takes this value plus one. It is not set back
    // between tests.
    qint64 counter() { return db().query(QStringLiteral("SELECT AssessmentNum FROM Billing..tbAssessmentNum")).number(0); }
    QStringList messages() const { return m_session->messages.texts(); }
    QString lastMessage() const { return m_session->messages.last(); }

    // Queues one answer for one search. The exam is read from the database at this moment, so its
    // rates are those of the test data.
    void searchFinds(const QString &code) { entryfixture::examSearchFinds(*m_session, code); }
    void doctorIsChosen(const hospital::DoctorEntry &d) { entryfixture::doctorIsChosen(*m_session, d); }

    // The callback is arranged before showModal(), because that call blocks until the screen
    // closes. A failed QVERIFY inside work leaves only that lambda: the failure is recorded, but
    // the wrap-up below and the caller's checks after open() still run.
    void open(const std::function<void(frmAssessmentEntry *)> &work)
    {
        bool worked = false;
        whenModal([&](QWidget *w) {
            auto *s = qobject_cast<frmAssessmentEntry *>(w);
            QVERIFY(s);
            QVERIFY(QTest::qWaitForWindowActive(s, 30000));
            work(s);
            worked = true;
            // The work may have closed the screen itself, as the Exit test does. Otherwise the Yes
            // is there for the question about leaving without saving, which would keep the screen
            // open if it were answered No.
            if (s->isVisible()) {
                m_session->messages.answer(ui::Answer::Yes);
                s->Unload();
            }
        }, 20000);
        // Returns after the callback has run and the screen is closed. Since the callback sets
        // worked as its last step before closing, a screen that never appeared or never became
        // active fails the check on worked.
        const ui::ScreenResult r = ui::screens().showModal(ScreenName);
        QVERIFY(r.opened);
        QVERIFY(worked);
    }

    // The kind is the index of the option button: 0 walk-in, 1 regular, 2 confined. Kind 0 is not
    // clicked because a newly opened screen already has it chosen, so this does not switch back to
    // walk-in from another kind. Return starts the search for the typed text.
    static void patient(frmAssessmentEntry *s, int kind, const QString &text)
    {
        if (kind != 0)
            QTest::mouseClick(s->optPatientType[size_t(kind)], Qt::LeftButton);
        QTest::keyClicks(s->txtLName, text);
        QTest::keyClick(s->txtLName, Qt::Key_Return);
    }
    // The order matters: the doctor field is disabled until a patient is found, and the doctor's
    // answer must be queued before Return asks for it. Afterwards the focus is in the grid, ready
    // for code().
    void patientAndDoctor(frmAssessmentEntry *s, int kind, const QString &text)
    {
        patient(s, kind, text);
        doctorIsChosen(doctor("1011", "SANTIAGO", "MARIA LOURDES"));
        QTest::keyClicks(s->txtDoctorID, QStringLiteral("1011"));
        QTest::keyClick(s->txtDoctorID, Qt::Key_Return);
    }
    // Types into the current cell, so the cursor must already stand in column 1 of a line.
    // Afterwards it is in column 3, the type of the request.
    void code(frmAssessmentEntry *s, const QString &exam)
    {
        searchFinds(exam);
        QTest::keyClicks(s->grdInput, exam);
        QTest::keyClick(s->grdInput, Qt::Key_Return);
    }
    static void key(frmAssessmentEntry *s, Qt::Key k) { QTest::keyClick(s->grdInput, k); }
    // Exam lines start at row 1. The columns the tests rely on are 1 exam code, 3 type, 5 specimen
    // name, 6 quantity, 7 price, 9 amount, 11 reader and 12 reader's fee.
    static QString cell(frmAssessmentEntry *s, int row, int col) { return s->grdInput->Get_CellText(row, col); }
    // To the empty line below the last, as the clerk's arrow keys go.
    static void nextLine(frmAssessmentEntry *s)
    {
        // The grid keeps one empty line at the end. With one exam entered there are three rows, 0
        // to 2, and this goes to row 2; column 1 is where code() types.
        s->grdInput->setRow(s->grdInput->Rows() - 1);
        s->grdInput->setCol(1);
    }

    QStringList pdfs() const { return QDir(m_printouts->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

private slots:
    void initTestCase()
    {
        // Comes first, so that no test can print before the real printers are out of the way.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        // Made once for all tests: posted rows and the advanced counter stay for the tests that
        // follow.
        m_db = std::make_unique<TestDatabase>();
    }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        // Posted rows carry this day as their request date; the posting test expects 2026-03-10.
        db::setServerClockOverride(Weekday);
        m_printouts = std::make_unique<QTemporaryDir>();
        reportfixture::printIntoFolder(m_printouts->path());
        // The admission is kept under its number, so 1000002 is found as a class C patient, while
        // a number not inserted, such as 9999999, finds nobody.
        m_session->components.patientSearch->admissions.insert(QStringLiteral("1000002"),
                                                               admission(QStringLiteral("1000002"), QStringLiteral("C")));
    }
    void cleanup()
    {
        // Ended here rather than left to the assignment in init(), which would build the new
        // session while the old one was still alive.
        m_session.reset();
    }

    void eachKindOfPatientIsFound_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("rateClass");
        // Typed in small letters and still found; a walk-in has the same number as hospital number
        // and as id number.
        QTest::newRow("walk-in") << 0 << "w1001" << "Transaction No. :" << "W1001" << "W1001"
                                 << "AGONCILLO, BENJAMIN FLORES" << "Married" << "A";
        // The id number of a regular patient is the hospital number between T and C: 100002 gives
        // T100002C.
        QTest::newRow("regular") << 1 << "100002" << "Hospital No. :" << "100002" << "T100002C"
                                 << "SANTOS, MARIA CLARA REYES" << "Married" << "A";
        // Here the typed number is that of the admission. It becomes the id number, the hospital
        // number comes from the admission record, and the rate class is its room class C instead
        // of A.
        QTest::newRow("confined") << 2 << "1000002" << "Hospital No. :" << "100002" << "1000002"
                                  << "SANTOS, MARIA CLARA REYES" << "Married" << "C";
    }
    void eachKindOfPatientIsFound()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        open([&](frmAssessmentEntry *s) {
            QVERIFY(s->optPatientType[0]->isChecked());
            // Doctor, saving and table are all locked at the start; finding the patient opens only
            // the doctor, as the last checks show.
            QVERIFY(!s->txtDoctorID->isEnabled() && !s->cmdSaveNext->isEnabled() && !s->fraTable->isEnabled());
            patient(s, kind, typed);
            QTEST(s->lblHospNum->text(), "label");
            QTEST(s->txtHospNum->text(), "hospNum");
            QTEST(s->txtIdNumber->text(), "idNum");
            QTEST(s->txtLName->text(), "name");
            QTEST(s->txtStatus->text(), "status");
            QTEST(s->txtRoomClassId->text(), "rateClass");
            QVERIFY(s->txtLName->isReadOnly());
            QVERIFY(s->txtDoctorID->isEnabled() && s->cmdBrowseDoctor->isEnabled());
            QVERIFY(s->txtDoctorID->hasFocus());
            QVERIFY(!s->cmdSaveNext->isEnabled()); // not before the doctor
        });
    }

    // Two ways to find nobody: part of a name brings up a list that is left with Escape, and an
    // admission number is unknown.
    void aPatientNotFoundChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::newRow("walk-in list left") << 0 << "agon";
        QTest::newRow("no admission") << 2 << "9999999";
    }
    void aPatientNotFoundChangesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        open([&](frmAssessmentEntry *s) {
            // Must be arranged before patient(), since the list opens inside its Return key and
            // blocks there until it is closed. The unknown admission opens no list.
            if (kind == 0)
                whenModal([](QWidget *list) { QTest::keyClick(list, Qt::Key_Escape); });
            patient(s, kind, typed);
            // The typed text stays for correction, in capitals: "agon" reads "AGON".
            QCOMPARE(s->txtLName->text(), typed.toUpper());
            QVERIFY(!s->txtLName->isReadOnly());
            QVERIFY(s->txtHospNum->text().isEmpty() && s->txtIdNumber->text().isEmpty());
            QVERIFY(!s->txtDoctorID->isEnabled());
            // Polled, because the focus may come back only after the list's window has gone.
            QTRY_VERIFY(s->txtLName->hasFocus());
        });
    }

    // A confined patient's lines are priced at the rate of the room's class,
    // and the reader's fee of the classes A to E comes with the reader.
    void theRoomClassPricesTheLines_data()
    {
        QTest::addColumn<QString>("roomClass");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("total");
        // The total is price plus reader's fee: 520 + 325 = 845 for class A, and 440 + 275 = 715
        // for class C.
        QTest::newRow("A") << "A" << "520.00" << "325" << "P 845";
        QTest::newRow("B") << "B" << "480.00" << "300" << "P 780";
        QTest::newRow("C") << "C" << "440.00" << "275" << "P 715";
        QTest::newRow("D") << "D" << "400.00" << "250" << "P 650";
        QTest::newRow("E") << "E" << "360.00" << "225" << "P 585";
        // The class has a rate but no reader's fee: the fee cell stays empty even with a reader
        // chosen, and the total is the price alone.
        QTest::newRow("F: no fee") << "F" << "480.00" << "" << "P 480";
        QTest::newRow("G: no fee") << "G" << "300.00" << "" << "P 300";
        // A class outside A to G prices the line at zero, and the line is still accepted.
        QTest::newRow("no class") << "X" << ".00" << "" << "P 0";
    }
    void theRoomClassPricesTheLines()
    {
        QFETCH(QString, roomClass);
        // Added under its own number with the class of the data row; this has to happen before the
        // screen searches for it.
        m_session->components.patientSearch->admissions.insert(QStringLiteral("1000050"),
                                                               admission(QStringLiteral("1000050"), roomClass));
        open([&](frmAssessmentEntry *s) {
            patientAndDoctor(s, 2, QStringLiteral("1000050"));
            code(s, QStringLiteral("105"));
            QTEST(cell(s, 1, 7), "price");
            QTEST(cell(s, 1, 9), "price");
            // Accepts the type offered. Exam 105 then goes straight to the reader in column 11,
            // whereas exam 201 asks for a specimen first.
            key(s, Qt::Key_Return); // ROUTINE
            QCOMPARE(s->grdInput->Col(), 11);
            doctorIsChosen(doctor("1001", "VILLANUEVA", "GRACE"));
            QTest::keyClicks(s->grdInput, QStringLiteral("villa"));
            key(s, Qt::Key_Return);
            QCOMPARE(cell(s, 1, 11), QStringLiteral("VILLANUEVA,GRACE"));
            QTEST(cell(s, 1, 12), "fee");
            QTEST(s->lblBatchTotal->text(), "total");
        });
    }

    void anAssessmentIsPostedAndItsSlipPrinted()
    {
        const qint64 before = counter();
        // Filled while the screen is open and checked after it has closed.
        QString kindAfter;
        open([&](frmAssessmentEntry *s) {
            patientAndDoctor(s, 0, QStringLiteral("W1002"));
            QCOMPARE(s->txtDoctorName->text(), QStringLiteral("DR. MARIA LOURDES SANTIAGO"));
            QVERIFY(s->grdInput->hasFocus());

            code(s, QStringLiteral("201"));
            QCOMPARE(s->grdInput->Col(), 3);
            // Accepts the routine type, which for this exam opens the specimen list.
            key(s, Qt::Key_Return);
            QVERIFY(s->fraSpecimen->isVisible());
            const QList<QTreeWidgetItem *> serum = s->lvwSpecimen->findItems(QStringLiteral("SERUM"), Qt::MatchExactly, 1);
            QCOMPARE(serum.size(), 1);
            // One Down key for each item above SERUM, which reaches it only because the list
            // starts on its first item.
            for (int i = 0; i < s->lvwSpecimen->indexOfTopLevelItem(serum.first()); ++i)
                QTest::keyClick(s->lvwSpecimen, Qt::Key_Down);
            QTest::keyClick(s->lvwSpecimen, Qt::Key_Return);
            QCOMPARE(cell(s, 1, 5), QStringLiteral("SERUM"));
            QCOMPARE(s->grdInput->Col(), 6);
            // Return on the quantity completes the line and moves to row 2.
            key(s, Qt::Key_Return);

            // STAT by day at its markup, and a reader with his class-A fee.
            QCOMPARE(s->grdInput->Row(), 2);
            code(s, QStringLiteral("105"));
            // S picks STAT. The class A rate of 520 becomes 650, a quarter more, while the
            // reader's fee stays at 325.
            QTest::keyClick(s->grdInput, Qt::Key_S);
            key(s, Qt::Key_Return);
            QCOMPARE(cell(s, 2, 3), QStringLiteral("STAT"));
            doctorIsChosen(doctor("1001", "VILLANUEVA", "GRACE"));
            QTest::keyClicks(s->grdInput, QStringLiteral("villa"));
            key(s, Qt::Key_Return);
            QCOMPARE(cell(s, 2, 12), QStringLiteral("325"));

            QTest::mouseClick(s->cmdSavePrint, Qt::LeftButton);
            QVERIFY(s->isVisible()); // cleared for the next patient
            QVERIFY(s->txtLName->text().isEmpty() && !s->txtLName->isReadOnly());
            QVERIFY(!s->cmdSaveNext->isEnabled());
            kindAfter = s->optPatientType[0]->isChecked() ? QStringLiteral("walk-in") : QString();
            // Clearing the screen does not clear the number just given, so it can still be read
            // here.
            QCOMPARE(s->assessmentNumber(), QStringLiteral("LB%1").arg(before + 1));
        });
        QCOMPARE(kindAfter, QStringLiteral("walk-in"));
        const QString number = QStringLiteral("LB%1").arg(before + 1);
        QCOMPARE(counter(), before + 1);
        // Ordering by AssessmentID gives the rows in the order they were inserted; the date is cut
        // to its first ten characters to leave out the time.
        const QStringList rows = testsupport::rowTexts(
            db(),
            QStringLiteral("SELECT RevenueID, ItemID, Amount, LineNumber, Quantity, SpecimenID, Stat, ReaderID, ReaderFee, "
                           "IdNum, HospNum, PatientName, DoctorID, substr(RequestDate, 1, 10) "
                           "FROM Laboratory..tbLabAssessment WHERE AssessmentNum = ? ORDER BY AssessmentID"),
            {number});
        const QString tail = QStringLiteral(" W1002 W1002 DIZON, LORNA CAPARAS 1011 2026-03-10");
        // Two lines make three rows. The reader's fee is a row of its own under MD, with the
        // reader's code as its item and the line number 1 of the exam it belongs to; line numbers
        // start at 0. The amounts 195 + 650 + 325 give the 1,170.00 on the slip.
        QCOMPARE(rows,
                 (QStringList{"LB 201 195 0 1 2 N - 0" + tail, "LB 105 650 1 1 1 Y 1001 325" + tail,
                              "MD 1001 325 1 1 - Y - 0" + tail}));

        const QStringList files = pdfs();
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QStringLiteral("CASH PATIENT CHARGESLIP")));
        const QString slip = reportfixture::squeezed(reportfixture::pdfText(QDir(m_printouts->path()).filePath(files.first())));
        for (const QString &seen :
             {QStringLiteral("Original Copy"), QStringLiteral("Charge Slip No.: ") + number,
              QStringLiteral("Patient: DIZON, LORNA CAPARAS"), QStringLiteral("Adm./Visit No.: W1002"),
              QStringLiteral("Room: CASH"), QStringLiteral("201 FASTING BLOOD SUGAR (FBS) 1 195.00"),
              QStringLiteral("105 PERIPHERAL BLOOD SMEAR STAT 1 650.00"),
              QStringLiteral("1001 PROFESSIONAL FEE: DR. GRACE VILLANUEVA 1 325.00"),
              QStringLiteral("Total Charges 1,170.00")})
            QVERIFY2(slip.contains(seen), qPrintable(seen + QStringLiteral(" not in: ") + slip));
    }

    void aFailedPostingLeavesNothingAndKeepsTheLines()
    {
        // Only the insert of the reader's fee row fails. The exam rows go in before it, so finding
        // none afterwards proves that the whole posting was undone, not merely stopped.
        FailingInsert failing(db(), QStringLiteral("Laboratory..tbLabAssessment"), QStringLiteral("RevenueID"),
                              QStringLiteral("MD"), QStringLiteral("the disk is full"));
        const qint64 before = counter();
        int linesKept = 0;
        open([&](frmAssessmentEntry *s) {
            patientAndDoctor(s, 1, QStringLiteral("100002"));
            code(s, QStringLiteral("201"));
            // The first line is left with no specimen chosen; it still counts as a line and is
            // posted.
            nextLine(s);
            code(s, QStringLiteral("105"));
            key(s, Qt::Key_Return);
            doctorIsChosen(doctor("1001", "VILLANUEVA", "GRACE"));
            key(s, Qt::Key_Return);
            QTest::mouseClick(s->cmdSavePrint, Qt::LeftButton);
            // The clerk sees this general text, not the cause given to the failing insert.
            QCOMPARE(lastMessage(), QStringLiteral("Unable to Save Data!"));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Save Error"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Critical);
            linesKept = int(charging::requestLinesOf(*s->grdInput).size());
            QCOMPARE(s->txtLName->text(), QStringLiteral("SANTOS, MARIA CLARA REYES"));
            QVERIFY(s->cmdSaveNext->isEnabled());
            // Once the cause is gone the same lines go through.
            failing.remove();
            // This button saves without printing, so the check for no PDF holds for the second,
            // successful save too.
            QTest::mouseClick(s->cmdSaveNext, Qt::LeftButton);
            QVERIFY(s->txtLName->text().isEmpty());
        });
        QCOMPARE(linesKept, 2);
        QVERIFY(pdfs().isEmpty()); // nothing printed after the failure
        const auto rowsUnder = [this](qint64 n) {
            return db().query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabAssessment WHERE AssessmentNum = ?"),
                              {QStringLiteral("LB%1").arg(n)})
                .number(0);
        };
        QCOMPARE(rowsUnder(before + 1), 0.0);
        // Two numbers are used for one posted assessment: undoing the rows does not give back the
        // number taken for them.
        QCOMPARE(counter(), before + 2); // the failed number stays used
        // Two exams and the reader's fee.
        QCOMPARE(rowsUnder(before + 2), 3.0);
        QCOMPARE(db().query(QStringLiteral("SELECT IdNum FROM Laboratory..tbLabAssessment WHERE AssessmentNum = ?"),
                            {QStringLiteral("LB%1").arg(before + 2)})
                     .text(0),
                 QStringLiteral("T100002C"));
    }

    void aSaveWithNoLineTakesNoNumber()
    {
        // The check for lines has to come before a number is taken, or each empty save would leave
        // a gap in the numbering.
        const qint64 before = counter();
        open([&](frmAssessmentEntry *s) {
            patientAndDoctor(s, 0, QStringLiteral("W1001"));
            QTest::mouseClick(s->cmdSavePrint, Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("There are no examinations to save."));
            QVERIFY(s->cmdSavePrint->isEnabled());
            QCOMPARE(s->txtHospNum->text(), QStringLiteral("W1001"));
        });
        QCOMPARE(counter(), before);
        QVERIFY(pdfs().isEmpty());
    }

    // The specimen list starts the quantity again at 1: the amount follows.
    void theSpecimenListPricesTheLineByItsQuantityOfOne()
    {
        open([&](frmAssessmentEntry *s) {
            patientAndDoctor(s, 0, QStringLiteral("W1001"));
            code(s, QStringLiteral("201"));
            // Written straight into the cells to start from a consistent line of three, 3 x 195.00
            // = 585.00; opening the list must bring back both quantity and amount.
            s->grdInput->Set_CellText(1, 6, QStringLiteral("3"));
            s->grdInput->Set_CellText(1, 9, QStringLiteral("585.00"));
            key(s, Qt::Key_Return); // the type, then the specimen list
            QVERIFY(s->fraSpecimen->isVisible());
            QTest::keyClick(s->lvwSpecimen, Qt::Key_X); // a character closes it without a choice
            QVERIFY(!s->fraSpecimen->isVisible());
            QVERIFY(cell(s, 1, 5).isEmpty());
            QCOMPARE(cell(s, 1, 6), QStringLiteral("1"));
            QCOMPARE(cell(s, 1, 9), QStringLiteral("195.00"));
            QCOMPARE(s->grdInput->Col(), 6);
        });
    }

    void theDoctorIsGivenByCodeByBrowseOrByName()
    {
        open([&](frmAssessmentEntry *s) {
            patient(s, 0, QStringLiteral("W1001"));
            // A browse left without a choice: the table opens all the same.
            FakeCodeSearch::Answer none;
            // An answer with nothing chosen stands for a search window closed without a pick.
            m_session->components.codeSearch->answers.enqueue(none);
            QTest::mouseClick(s->cmdBrowseDoctor, Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("Invalid Doctor!"));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Invalid Code"));
            QVERIFY(s->fraTable->isEnabled() && s->cmdSaveNext->isEnabled());
            // A browse that chooses writes the name last name first.
            doctorIsChosen(doctor("1001", "VILLANUEVA", "GRACE"));
            QTest::mouseClick(s->cmdBrowseDoctor, Qt::LeftButton);
            QCOMPARE(s->txtDoctorID->text(), QStringLiteral("1001"));
            QCOMPARE(s->txtDoctorName->text(), QStringLiteral("VILLANUEVA,GRACE"));
            // "0": the name typed, and never left empty.
            s->txtDoctorID->setFocus();
            // The field still holds 1001 from the browse; selected, it is replaced by the 0
            // instead of becoming 10010.
            s->txtDoctorID->selectAll();
            QTest::keyClicks(s->txtDoctorID, QStringLiteral("0"));
            // The single 0 moves the focus at once, with no Return.
            QVERIFY(s->txtDoctorName->hasFocus());
            QVERIFY(s->txtDoctorName->text().isEmpty());
            // Tries to leave backwards with the name still empty; the message appears and the
            // focus stays.
            QTest::keyClick(s->txtDoctorName, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(lastMessage(), QStringLiteral("You have to fill-up doctor name first."));
            QVERIFY(s->txtDoctorName->hasFocus());
            QTest::keyClicks(s->txtDoctorName, QStringLiteral("dr. lim"));
            QTest::keyClick(s->txtDoctorName, Qt::Key_Return);
            QCOMPARE(s->txtDoctorName->text(), QStringLiteral("DR. LIM"));
            QVERIFY(s->grdInput->hasFocus());
        });
    }

    // The package box the screen carries (no key reaches it): a package
    // becomes one exam line per component, at the rate of the class.
    void itsPackageBoxExplodesAPackageIntoExamLines()
    {
        const qint64 before = counter();
        open([&](frmAssessmentEntry *s) {
            patientAndDoctor(s, 0, QStringLiteral("W1001"));
            // The answers are used in the order queued: first the package itself, then its
            // components in the order in which they become lines.
            for (const char *exam : {"907", "101", "501", "502", "401"})
                searchFinds(QString::fromLatin1(exam));
            s->txtPackageCode->setText(QStringLiteral("907"));
            // Called directly, as there is no key that would bring the focus here.
            s->txtPackageCode_Enter();
            QCOMPARE(s->txtPackageName->text(), QStringLiteral("PRE-EMPLOYMENT LABORATORY PACKAGE"));
            QStringList got;
            // Stops before the last row, which is the empty line.
            for (int r = 1; r < s->grdInput->Rows() - 1; ++r)
                got << QStringList{cell(s, r, 1), cell(s, r, 4), cell(s, r, 6), cell(s, r, 9), cell(s, r, 14)}.join(
                    QLatin1Char(' '));
            QCOMPARE(got, (QStringList{"101 1 1 455.00 N", "501 8 1 155.00 N", "502 11 1 155.00 N", "401 2 1 455.00 N"}));
            QVERIFY(!s->txtPackageCode->isEnabled());
            QTest::mouseClick(s->cmdSaveNext, Qt::LeftButton);
        });
        QCOMPARE(testsupport::rowTexts(db(),
                                        QStringLiteral("SELECT ItemID, Amount FROM Laboratory..tbLabAssessment "
                                                       "WHERE AssessmentNum = ? ORDER BY AssessmentID"),
                                        {QStringLiteral("LB%1").arg(before + 1)}),
                 (QStringList{"101 455", "501 155", "502 155", "401 455"}));
    }

    void anotherKindClearsAndClosingAfterASaveAsksNothing()
    {
        bool closedAtOnce = false;
        open([&](frmAssessmentEntry *s) {
            patientAndDoctor(s, 0, QStringLiteral("W1001"));
            code(s, QStringLiteral("201"));
            // Changing the kind drops the patient and the unsaved line without asking.
            QTest::mouseClick(s->optPatientType[1], Qt::LeftButton);
            QCOMPARE(s->lblHospNum->text(), QStringLiteral("Hospital No. :"));
            QVERIFY(s->txtLName->text().isEmpty() && cell(s, 1, 1).isEmpty());
            QVERIFY(messages().isEmpty()); // no question
            patientAndDoctor(s, 1, QStringLiteral("100002"));
            code(s, QStringLiteral("201"));
            QTest::mouseClick(s->cmdSaveNext, Qt::LeftButton);
            // A save clears the patient but keeps the chosen kind.
            QVERIFY(s->optPatientType[1]->isChecked());
            // New lines after a save: closing still asks nothing.
            patientAndDoctor(s, 1, QStringLiteral("100002"));
            code(s, QStringLiteral("201"));
            // Unsaved lines are present, yet the earlier save in this opening is enough for the
            // screen to close without a question. open() then finds it hidden and skips its own
            // closing.
            QTest::mouseClick(s->cmdExit, Qt::LeftButton);
            closedAtOnce = !s->isVisible();
        });
        QVERIFY(closedAtOnce);
        QVERIFY(messages().filter(QStringLiteral("Are you sure")).isEmpty());
        // The next opening starts afresh and asks again.
        m_session->messages.answer(ui::Answer::No);
        // Set before opening, so Escape is answered No and the screen must stay; open() supplies
        // its Yes only after the work is done.
        bool stayed = false;
        open([&](frmAssessmentEntry *s) {
            QVERIFY(s->optPatientType[0]->isChecked());
            QTest::keyClick(s->txtLName, Qt::Key_Escape);
            stayed = s->isVisible();
        });
        QVERIFY(stayed);
        QCOMPARE(lastMessage(), QStringLiteral("Are you sure you want to exit without saving?"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc file has to be included below for
// its meta-object to be linked.
LAB_TEST_MAIN(tst_AssessmentEntry)
#include "tst_assessmententry.moc"
