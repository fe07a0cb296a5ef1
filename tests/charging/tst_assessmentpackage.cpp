/*
 * Drives the package assessment screen as a user would, by clicks and typed keys, then checks the
 * grid, totals, messages, stored rows and printed PDF. The exam and code searches are fakes fed
 * with queued answers, so a test queues an answer before pressing Return. Each screen test works
 * inside open(), which shows the screen modally, runs the test's lambda on it and closes it if it
 * is still up. The database lasts for the whole run while the session and print folder are renewed
 * per test, so counters are compared with their values at the test's start.
 */
#include "charging/frmAssessmentPackage.h"
#include "charging/printrows.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/reports/render.h"
#include "platform/settings/settings.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/charging/entryfixture.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace testsupport;
using charging::frmAssessmentPackage;

namespace {

// Set as the server's clock before each test. The slip must show it as 03/10/2026 02:05:09 PM and
// the posted rows as 2026-03-10; the billed case also uses it as the billing date.
const QDateTime Weekday(QDate(2026, 3, 10), QTime(14, 5, 9));
const QString ScreenName = QStringLiteral("frmAssessmentPackage");

using entryfixture::admission;

} // namespace

// The package deal assessment: a package looked up, exploded into its
// components at the patient's rates, posted under one charge-slip number and
// printed from the user's print rows.
class tst_AssessmentPackage : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after the database, so on destruction the session and its connection go first,
    // while the database still exists.
    std::unique_ptr<LoggedInSession> m_session;
    // The folder reports are printed into. A new one for each test lets pdfs() see that test's
    // prints alone.
    std::unique_ptr<QTemporaryDir> m_printouts;

    db::Connection &db() { return *m_session->connection; }
    // The last number used, not the next one: a posting takes this value plus one.
    qint64 slipCounter() { return db().query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0); }
    qint64 assessmentCounter()
    {
        return db().query(QStringLiteral("SELECT AssessmentNum FROM Billing..tbAssessmentNum")).number(0);
    }
    QString lastMessage() const { return m_session->messages.last(); }
    QStringList pdfs() const { return QDir(m_printouts->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

    // The exam search finds the package, the code search each component
    // (all but the one missing) with its rates; a zero rate where asked.
    void packageFound(const QString &package, const QString &missing = {}, const QString &free = {})
    {
        // The code search has one queue, shared with the doctor's lookup. Call this after doctor()
        // has used up its answer and before the package code is entered, or the screen would get a
        // component where it asks for a doctor.
        const db::Recordset p =
            db().query(QStringLiteral("SELECT LabExamID, LabExam FROM Build_File..tbCoLabExam WHERE LabExamID = ?"),
                       {package.toLongLong()});
        m_session->components.labExamSearch->records.enqueue(hospital::CodeRecord(
            {{QStringLiteral("LabExamID"), p.text(0)}, {QStringLiteral("LabExam"), p.text(1)}}));
        // Ordered by Counter because the answers are queued one after another and must come in the
        // order in which the screen looks the components up.
        const db::Recordset members = db().query(
            QStringLiteral("SELECT e.LabExamID, e.LabExam, e.RateA, e.RateB, e.RateC, e.RateD, e.RateE, e.RateF, e.RateG "
                           "FROM Build_File..tbCoLabProfileDetail d JOIN Build_File..tbCoLabExam e "
                           "ON e.LabExamID = d.ExamID WHERE d.ProfileID = ? ORDER BY d.Counter"),
            {package.toLongLong()});
        for (int i = 0; i < members.recordCount(); ++i) {
            FakeCodeSearch::Answer a;
            const QString code = members.textAt(i, 0);
            if (code == missing) {
                // Queued as constructed, without setting chosen or an exam; this is how a code
                // that was not found is played to the screen.
                m_session->components.codeSearch->answers.enqueue(a);
                return; // the explosion stops there
            }
            a.chosen = true;
            a.exam.ResultCode = code;
            a.exam.LabExam = members.textAt(i, 1);
            // Pointers in the order of the SELECT, so rate r is filled from column 2 + r: RateA
            // from column 2, RateG from column 8.
            double *rates[] = {&a.exam.RateA, &a.exam.RateB, &a.exam.RateC, &a.exam.RateD,
                               &a.exam.RateE, &a.exam.RateF, &a.exam.RateG};
            // For the free exam all seven rates become 0, so it costs nothing whatever the
            // patient's class.
            for (int r = 0; r < 7; ++r)
                *rates[r] = code == free ? 0 : members.valueAt(i, 2 + r).toDouble();
            m_session->components.codeSearch->answers.enqueue(a);
        }
    }
    void doctorIsChosen()
    {
        FakeCodeSearch::Answer a;
        a.chosen = true;
        a.doctor = {QStringLiteral("1011"), QStringLiteral("SANTIAGO"), QStringLiteral("MARIA LOURDES")};
        m_session->components.codeSearch->answers.enqueue(a);
    }

    void open(const std::function<void(frmAssessmentPackage *)> &work)
    {
        // Set near the end of the callback. If the widget is not the expected screen or its window
        // does not become active, QVERIFY returns from the callback alone, and this flag is still
        // false at the check after showModal().
        bool worked = false;
        // Registered before showModal(), because that call does not come back until the screen is
        // closed; the callback is what works on the screen in the meantime.
        whenModal([&](QWidget *w) {
            auto *s = qobject_cast<frmAssessmentPackage *>(w);
            QVERIFY(s);
            QVERIFY(QTest::qWaitForWindowActive(s, 30000));
            // A failed check in work() returns from work() alone, so the lines below still close
            // the screen and let the modal call end.
            work(s);
            worked = true;
            // A screen that has closed itself, as after Save/Exit, is left alone and no answer is
            // queued for it. Otherwise a Yes is queued before Unload(), ready for the question
            // about closing.
            if (s->isVisible()) {
                m_session->messages.answer(ui::Answer::Yes);
                s->Unload();
            }
        }, 20000);
        // Comes back after the screen is closed, so checks placed after open() see the finished
        // database and print folder.
        QVERIFY(ui::screens().showModal(ScreenName).opened);
        QVERIFY(worked);
    }
    static void patient(frmAssessmentPackage *s, int kind, const QString &text)
    {
        // Kind 0 uses the patient type the screen opens with and needs no click; the tests pass 2
        // for patients looked up by admission.
        if (kind != 0)
            QTest::mouseClick(s->optPatientType[size_t(kind)], Qt::LeftButton);
        QTest::keyClicks(s->txtLName, text);
        QTest::keyClick(s->txtLName, Qt::Key_Return);
    }
    void doctor(frmAssessmentPackage *s)
    {
        // Queued before Return is pressed, because the lookup takes its answer then.
        doctorIsChosen();
        QTest::keyClicks(s->txtDoctorID, QStringLiteral("1011"));
        QTest::keyClick(s->txtDoctorID, Qt::Key_Return);
    }
    static void package(frmAssessmentPackage *s, const QString &code)
    {
        QTest::keyClicks(s->txtPackageCode, code);
        QTest::keyClick(s->txtPackageCode, Qt::Key_Return);
    }
    static QStringList lines(frmAssessmentPackage *s)
    {
        QStringList out;
        // Row 0 holds the headings. Columns 1 to 5 are code, name, quantity, specimen and amount,
        // so a line reads 101|COMPLETE BLOOD COUNT (CBC)|1|WHOLE BLOOD (EDTA)|455.
        for (int r = 1; r < s->grdInput->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c)
                cells << s->grdInput->TextMatrix(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // Has to succeed before any test saves and prints. A failure here makes Qt Test skip the
        // test functions, so nothing reaches a real printer.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>();
    }
    void init()
    {
        // Built on the shared database, so rows and counters left by earlier tests are still
        // there. The real screens, the clock and the print folder are all set before a test opens
        // anything. Qt Test runs this once per data row too.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        db::setServerClockOverride(Weekday);
        m_printouts = std::make_unique<QTemporaryDir>();
        reportfixture::printIntoFolder(m_printouts->path());
    }
    void cleanup()
    {
        // Ends the session before init() builds the next one. The assignment in init() alone would
        // construct the new session while the old one still existed.
        m_session.reset();
    }

    // Each component at the rate of the patient's class, the classes E to G
    // included; the gross is their sum.
    void aPackageIsExplodedAtTheRatesOfTheClass_data()
    {
        // An empty roomClass means the walk-in case. The amounts follow the package's component
        // order, and for class C they add up as 385 + 130 + 130 + 385 = 1030.
        QTest::addColumn<QString>("roomClass");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("gross");
        QTest::newRow("walk-in, A") << "" << QStringList{"455", "155", "155", "455"} << "1220.00";
        QTest::newRow("C") << "C" << QStringList{"385", "130", "130", "385"} << "1030.00";
        QTest::newRow("E") << "E" << QStringList{"315", "110", "110", "315"} << "850.00";
        QTest::newRow("F") << "F" << QStringList{"420", "145", "145", "420"} << "1130.00";
        QTest::newRow("G") << "G" << QStringList{"260", "90", "90", "260"} << "700.00";
    }
    void aPackageIsExplodedAtTheRatesOfTheClass()
    {
        QFETCH(QString, roomClass);
        QFETCH(QStringList, amounts);
        // The admission must be in the fake patient search before its number is typed. The walk-in
        // case types W1001 and adds no admission.
        if (!roomClass.isEmpty())
            m_session->components.patientSearch->admissions.insert(QStringLiteral("1000060"),
                                                                   admission(QStringLiteral("1000060"), roomClass));
        open([&](frmAssessmentPackage *s) {
            roomClass.isEmpty() ? patient(s, 0, QStringLiteral("W1001")) : patient(s, 2, QStringLiteral("1000060"));
            doctor(s);
            packageFound(QStringLiteral("907"));
            package(s, QStringLiteral("907"));
            QCOMPARE(s->txtPackageName->text(), QStringLiteral("PRE-EMPLOYMENT LABORATORY PACKAGE"));
            QStringList got;
            // section() counts fields from 0, so 4 to 4 picks the fifth field of the line, the
            // amount.
            for (const QString &l : lines(s))
                got << l.section(QLatin1Char('|'), 4, 4);
            QCOMPARE(got, amounts);
            QCOMPARE(lines(s).first(), QStringLiteral("101|COMPLETE BLOOD COUNT (CBC)|1|WHOLE BLOOD (EDTA)|") + amounts.first());
            QTEST(s->lblRequestEntry[5]->text(), "gross");
            QTEST(s->lblRequestEntry[4]->text(), "gross"); // the net, with no discount
            QCOMPARE(s->lblRequestEntry[3]->text(), QStringLiteral("0.00"));
            QVERIFY(!s->txtPackageCode->isEnabled()); // a second package needs a cleared screen
            QVERIFY(s->cmdRequestEntry[0]->isEnabled());
        });
    }

    void aPackageIsPostedUnderOneChargeSlipAndPrinted()
    {
        // Read before the posting, since other tests on the same database may already have raised
        // both counters.
        const qint64 slips = slipCounter();
        const qint64 assessments = assessmentCounter();
        open([&](frmAssessmentPackage *s) {
            patient(s, 0, QStringLiteral("W1002"));
            doctor(s);
            // Index 2 has to come back as the 2 in the Dialysis column, and the ticked box as the
            // 1 in OpService.
            s->cboDialysis->setCurrentIndex(2);
            QTest::mouseClick(s->chkService, Qt::LeftButton);
            packageFound(QStringLiteral("907"), QString(), QStringLiteral("501")); // the urinalysis free
            package(s, QStringLiteral("907"));
            // The walk-in gross of 1220 less 155 for the free urinalysis leaves 1065.
            QCOMPARE(s->lblRequestEntry[5]->text(), QStringLiteral("1065.00"));
            // Button 2 saves, prints and keeps the screen open, emptied for the next entry. Button
            // 1 saves and closes without printing.
            QTest::mouseClick(s->cmdRequestEntry[2], Qt::LeftButton);
            QVERIFY(s->isVisible());
            QVERIFY(s->txtLName->text().isEmpty() && s->txtPackageCode->isEnabled());
            QCOMPARE(s->lblRequestEntry[5]->text(), QStringLiteral("0.00"));
        });
        // The slip number is the raised counter between C and L: with the counter at 41 it would
        // be C42L.
        const QString number = QStringLiteral("C%1L").arg(slips + 1);
        QCOMPARE(slipCounter(), slips + 1);
        QCOMPARE(assessmentCounter(), assessments); // the assessment counter is not used
        const QStringList rows = testsupport::rowTexts(
            db(),
            QStringLiteral("SELECT RevenueID, ItemID, Amount, LineNumber, Quantity, SpecimenID, Stat, Dialysis, OpService, "
                           "IdNum, PatientName, DoctorName, substr(RequestDate, 1, 10) "
                           "FROM Laboratory..tbLabAssessment WHERE AssessmentNum = ? ORDER BY AssessmentID"),
            {number});
        const QString tail = QStringLiteral(" W1002 DIZON, LORNA CAPARAS DR. MARIA LOURDES SANTIAGO 2026-03-10");
        QCOMPARE(rows, (QStringList{"LB 101 455 0 1 -  2 1" + tail, "LB 502 155 2 1 -  2 1" + tail,
                                    "LB 401 455 3 1 -  2 1" + tail}));
        // Every line is printed, the free one too.
        QCOMPARE(testsupport::rowTexts(db(),
                                        QStringLiteral("SELECT Code, Amount FROM Laboratory..tbLabChargeSlip "
                                                       "WHERE UserId = ? ORDER BY LineID"),
                                        {charging::printRowsKey()}),
                 (QStringList{"101 455", "501 0", "502 155", "401 455"}));
        const QStringList files = pdfs();
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QStringLiteral("CASH PATIENT CHARGESLIP")));
        const QString slip = reportfixture::squeezed(reportfixture::pdfText(QDir(m_printouts->path()).filePath(files.first())));
        const core::Session &session = core::session();
        // Each of these texts must be found in the PDF's text. The time is the fixed clock's
        // 14:05:09 in twelve-hour form, and a missing text is reported together with the whole
        // slip.
        for (const QString &seen :
             {session.HospitalTitle, session.HospitalAddress, QStringLiteral("TIN ") + session.HospitalTin,
              QStringLiteral("Original Copy"), QStringLiteral("Charge Slip No.: ") + number,
              QStringLiteral("Date: 03/10/2026 02:05:09 PM"), QStringLiteral("Patient: DIZON, LORNA CAPARAS"),
              QStringLiteral("Civil Status: Single"), QStringLiteral("Hospital No.: W1002"), QStringLiteral("Room: OPD"),
              QStringLiteral("Requested by: DR. MARIA LOURDES SANTIAGO"),
              QStringLiteral("Package: PRE-EMPLOYMENT LABORATORY PACKAGE OP-SERVICE"),
              QStringLiteral("101 COMPLETE BLOOD COUNT (CBC) 1 455.00"), QStringLiteral("501 ROUTINE URINALYSIS 1 0.00"),
              QStringLiteral("Total Charges 1,065.00"), QStringLiteral("MARIA CRISTINA L. SANTOS, RMT"),
              QStringLiteral("MARIA CRISTINA L. SANTOS, RMT Prepared by")})
            QVERIFY2(slip.contains(seen), qPrintable(seen + QStringLiteral(" not in: ") + slip));
        // Nothing on the slip is cut short or runs into its neighbour, even
        // with long names.
        core::PrepareReport(core::ReportPath(QStringLiteral("LabChargeSlip.RPT")), QStringLiteral("Laboratory"),
                            {QStringLiteral("DELA CRUZ-MAGSAYSAY, MA. LOURDES ESPERANZA GUEVARRA"), QString(),
                             QStringLiteral("W1002"), number, QStringLiteral("OPD"),
                             QStringLiteral("DR. MARIA LOURDES SANTIAGO-VILLANUEVA"), QStringLiteral("35"),
                             QStringLiteral("W1002"), QStringLiteral("MARIA CRISTINA L. SANTOS, RMT"),
                             QStringLiteral("03/10/2026"), session.HospitalTitle, session.HospitalAddress,
                             QStringLiteral("Original Copy"), QStringLiteral("F"), QStringLiteral("Separated"),
                             QStringLiteral("02:05:09 PM"), QString(), QStringLiteral("EXECUTIVE CHECK-UP PACKAGE"),
                             QStringLiteral("E0102"), session.HospitalTin, QStringLiteral("OP-SERVICE")});
        // The report is dereferenced just below, so a failed preparation has to stop the test
        // here.
        QVERIFY(core::CurrentReport());
        const QStringList crowded = reportfixture::crowdedTexts(*reports::layoutDocument(*core::CurrentReport()));
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded.join(QLatin1String(" / "))));
        // PrepareReport() leaves its result as the program's current report; it is let go here so
        // that it does not stay behind for the next test.
        core::ReleaseCurrentReport();
    }

    void aRefusedPackageLeavesNothingToSave_data()
    {
        // The columns are the code typed, the component whose lookup fails (empty for none), and
        // the text and title of the refusal the user must see.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // With an empty code the test types 777 and lets the exam search answer with an empty
        // record.
        QTest::newRow("not found") << "" << "" << "Invalid Package Code!" << "Invalid Code";
        QTest::newRow("a single exam") << "201" << "" << "You can only choose for Packaged exams." << "Package Entry";
        QTest::newRow("a charging profile") << "901" << "" << "You can only choose for Packaged exams." << "Package Entry";
        QTest::newRow("no profile") << "990" << "" << "Profile does not exists!" << "Message";
        QTest::newRow("no component") << "991" << "" << "There are no exams included in the package!" << "Message";
        // This refusal comes while the components are being looked up, not before, and the grid
        // must still end up empty.
        QTest::newRow("a component not found") << "908" << "209"
                                               << "The exam 209 of the package is not in the laboratory exam list.\n"
                                                  "The package cannot be charged; please check its components."
                                               << "Package Entry";
    }
    void aRefusedPackageLeavesNothingToSave()
    {
        QFETCH(QString, code);
        QFETCH(QString, missing);
        // 990 gets an exam row and no profile; 991 also gets a profile below, but no components.
        // The function runs once per data row on the same database, so the inserts pass over rows
        // already there instead of failing on a duplicate key.
        db().execute(QStringLiteral(
            "INSERT INTO Build_File..tbCoLabExam (LabExamID, LabExam, SectionID, Form, RateA) VALUES "
            "(990, 'PACKAGE WITHOUT PROFILE', 2, 'K', 100), (991, 'PACKAGE WITHOUT COMPONENTS', 2, 'K', 100) "
            "ON CONFLICT (LabExamID) DO NOTHING"));
        db().execute(QStringLiteral("INSERT INTO Build_File..tbCoLabProfile (ExamID, Classification) VALUES (991, 'K') "
                                    "ON CONFLICT (ExamID) DO NOTHING"));
        const qint64 slips = slipCounter();
        open([&](frmAssessmentPackage *s) {
            patient(s, 0, QStringLiteral("W1001"));
            doctor(s);
            if (code.isEmpty())
                m_session->components.labExamSearch->records.enqueue(hospital::CodeRecord());
            else
                packageFound(code, missing);
            package(s, code.isEmpty() ? QStringLiteral("777") : code);
            QTEST(lastMessage(), "message");
            QTEST(m_session->messages.shown.last().title, "title");
            QVERIFY(s->txtPackageCode->isEnabled());
            // Row 1 is the first line under the headings; no code there and a gross of 0.00 mean
            // the refused package left nothing in the entry.
            QCOMPARE(s->grdInput->TextMatrix(1, 1), QString());
            QCOMPARE(s->lblRequestEntry[5]->text(), QStringLiteral("0.00"));
            // A disabled button passes as well. If it is enabled, pressing it has to be refused
            // with a message, and the counter check after open() shows that no number was taken.
            if (s->cmdRequestEntry[0]->isEnabled()) {
                QTest::mouseClick(s->cmdRequestEntry[0], Qt::LeftButton);
                QCOMPARE(lastMessage(), QStringLiteral("There are no package exams to save."));
            }
        });
        QCOMPARE(slipCounter(), slips);
    }

    void aSaveNeedsThePatientAndTheDoctor()
    {
        const qint64 slips = slipCounter();
        open([&](frmAssessmentPackage *s) {
            // The doctor and the package may come first; the save waits for the patient.
            doctor(s);
            packageFound(QStringLiteral("909"));
            package(s, QStringLiteral("909"));
            // The doctor and the package are already in, so the missing patient is the one thing
            // left to refuse.
            QTest::mouseClick(s->cmdRequestEntry[0], Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("Please find the patient first."));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Package Entry"));
            patient(s, 0, QStringLiteral("W1001"));
            // Empties the field directly, with no Return after it, so the save itself has to
            // notice that the doctor is gone.
            s->txtDoctorID->clear();
            QTest::mouseClick(s->cmdRequestEntry[0], Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("Please give the requesting doctor first."));
            QVERIFY(s->isVisible());
        });
        // Both refusals must come before a number is drawn, or the slips would show gaps for
        // entries never posted.
        QCOMPARE(slipCounter(), slips);
    }

    void aConfinedPatientWhoseAccountRefusesChargesIsNotTaken_data()
    {
        QTest::addColumn<bool>("billed");
        QTest::addColumn<QString>("title");
        QTest::newRow("billed") << true << "Closed Bill";
        QTest::newRow("cash basis") << false << "Package Entry";
    }
    void aConfinedPatientWhoseAccountRefusesChargesIsNotTaken()
    {
        QFETCH(bool, billed);
        // Starts from the fixture's admission in class B and changes one field per case: a billing
        // date closes the bill, while OkeyLab set to false refuses laboratory charges.
        hospital::AdmissionRecord a = admission(QStringLiteral("1000070"), QStringLiteral("B"));
        if (billed)
            a.BillingDate = Weekday;
        else
            a.OkeyLab = false;
        m_session->components.patientSearch->admissions.insert(a.IDNumber, a);
        open([&](frmAssessmentPackage *s) {
            patient(s, 2, QStringLiteral("1000070"));
            QTEST(m_session->messages.shown.last().title, "title");
            // Nothing of the patient is taken over: no hospital number, a name field still open
            // for typing, and the transplant and dialysis lists still disabled.
            QVERIFY(s->txtHospNum->text().isEmpty());
            QVERIFY(!s->txtLName->isReadOnly());
            QVERIFY(!s->cboTransplant->isEnabled() && !s->cboDialysis->isEnabled());
        });
    }

    void aFailedPostingLeavesNothingAndKeepsTheEntry()
    {
        // 401 is the last of the four components, so its insert fails after the other three are
        // written. Finding no rows later therefore shows that those three were taken back.
        FailingInsert failing(db(), QStringLiteral("Laboratory..tbLabAssessment"), QStringLiteral("ItemID"),
                              QStringLiteral("401"), QStringLiteral("the disk is full"));
        const qint64 slips = slipCounter();
        bool closedAfterSave = false;
        open([&](frmAssessmentPackage *s) {
            patient(s, 0, QStringLiteral("W1001"));
            doctor(s);
            packageFound(QStringLiteral("907"));
            package(s, QStringLiteral("907"));
            QTest::mouseClick(s->cmdRequestEntry[2], Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("Unable to Save Data!"));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Save Error"));
            QCOMPARE(s->grdInput->TextMatrix(4, 1), QStringLiteral("401")); // the entry stays
            // Lifts the failure so that the entry kept on the screen can be posted again without
            // being retyped.
            failing.remove();
            QTest::mouseClick(s->cmdRequestEntry[1], Qt::LeftButton); // Save/Exit: closes without a question
            closedAfterSave = !s->isVisible();
        });
        QVERIFY(closedAfterSave);
        // Covers both tries: the failed save with printing gave no slip, and Save/Exit does not
        // print.
        QVERIFY(pdfs().isEmpty());
        QVERIFY(m_session->messages.texts().filter(QStringLiteral("Are you sure")).isEmpty());
        const auto rowsUnder = [this](qint64 n) {
            return db().query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabAssessment WHERE AssessmentNum = ?"),
                              {QStringLiteral("C%1L").arg(n)})
                .number(0);
        };
        // The failed try used up slips + 1 and left no rows under it. The second try took slips +
        // 2 and wrote all four components, since none is free here.
        QCOMPARE(rowsUnder(slips + 1), 0.0);
        QCOMPARE(rowsUnder(slips + 2), 4.0);
    }
};

// The test class is declared in a .cpp file, so the meta-object code that moc generates for it is
// included below; without it Q_OBJECT's members would have no definitions.
LAB_TEST_MAIN(tst_AssessmentPackage)
#include "tst_assessmentpackage.moc"
