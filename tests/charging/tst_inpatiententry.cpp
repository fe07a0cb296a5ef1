/*
 * Drives the real in-patient request screen with key strokes and mouse clicks and then reads the
 * posted rows back from a test database. Patient, exam and doctor searches are fakes: a test first
 * registers or queues what they will find, then types and presses Return. open() shows the screen
 * modally and runs the test's steps while it is up, so answers to questions must be queued before
 * the click that raises them. The database lives through all tests while the session is new for
 * each, so slip numbers are taken relative to the counter read at the start of a test.
 */
#include "charging/chargeposting.h"
#include "charging/examlinecontroller.h"
#include "charging/frmInpatientRequestEntry.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/reports/render.h"
#include "platform/settings/settings.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace testsupport;
using charging::frmInpatientRequestEntry;

namespace {

// A Tuesday morning, no holiday: no night rule.
const QDateTime Weekday(QDate(2026, 3, 10), QTime(10, 0));

// The name under which the screen host opens the screen in open().
const QString ScreenName = QStringLiteral("frmInpatientRequestEntry");

// The order is code, last name, first name; the screen shows the doctor chosen as
// "DIMAGIBA,ROMEO".
hospital::DoctorEntry doctor(const char *code, const char *last, const char *first)
{
    return {QString::fromLatin1(code), QString::fromLatin1(last), QString::fromLatin1(first)};
}

} // namespace

// In-patient request entry driven with the keys: the admission, the doctor,
// the exam lines at the room class, the three saves, and what the database
// and the report viewer then hold.
class tst_InpatientEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after the database because members are destroyed in reverse order, and the session
    // is built on that database.
    std::unique_ptr<LoggedInSession> m_session;
    std::unique_ptr<QTemporaryDir> m_out;
    // Demo admissions, open and charged on account, without a package.
    QStringList m_open;

    // Needs a live session, so this and the helpers using it work only between init() and
    // cleanup(). initTestCase() runs before init() and therefore opens a session of its own.
    db::Connection &db() { return *m_session->connection; }
    // Holds the last slip number handed out. Tests read it before saving and expect the new slip
    // to be that value plus one, written as C, the number, L.
    qint64 counter() { return db().query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0); }
    QStringList messages() const { return m_session->messages.texts(); }
    QString lastMessage() const { return m_session->messages.last(); }
    // The empty case is checked first because last() must not be called on an empty list.
    QString lastTitle() const
    {
        return m_session->messages.shown.isEmpty() ? QString() : m_session->messages.shown.last().title;
    }

    // The admission as the patient master search gives it, from the demo
    // hospital's rows, in a room of the class given.
    hospital::AdmissionRecord admission(const QString &idNum, const QString &roomClass)
    {
        // The columns are read by position below, 0 to 7, so their order here must match those
        // lines. A missing account number is turned into an empty text.
        const db::Recordset r = db().query(
            QStringLiteral("SELECT p.IdNum, p.HospNum, p.RoomID, COALESCE(p.AccountNum, ''), m.LastName, m.FirstName, "
                           "m.MiddleName, m.Sex FROM Patient_Data..tbPatient p JOIN Patient_Data..tbMaster m "
                           "ON m.HospNum = p.HospNum WHERE p.IdNum = ?"),
            {idNum});
        hospital::AdmissionRecord a;
        a.IDNumber = r.text(0);
        a.HospitalNumber = r.text(1);
        // The room class comes from the caller and not from the database, which lets one patient
        // be priced at any class. The room's text and its id both come from the row.
        a.Room = {QStringLiteral("ROOM ") + r.text(2), roomClass, r.text(2)};
        a.Account = {r.text(3), QStringLiteral("HMO")};
        // Cleared for charging by default; the cash basis case sets this to false before it
        // registers the record.
        a.OkeyLab = true;
        a.AttendingDoctor1 = {QStringLiteral("1011"), QStringLiteral("DR. MARIA LOURDES SANTIAGO")};
        a.Patient.HospitalNumber = a.HospitalNumber;
        a.Patient.LastName = r.text(4);
        a.Patient.FirstName = r.text(5);
        a.Patient.MiddleName = r.text(6);
        a.Patient.Sex = r.text(7);
        a.Patient.BirthDate = QStringLiteral("05/14/1961");
        a.Patient.CivilStatus = {QStringLiteral("2"), QStringLiteral("Married")};
        a.Patient.BloodType = QStringLiteral("O+");
        return a;
    }
    // Makes the fake patient search find the admission under its number. A number that was not
    // registered counts as not found, which the refused admission test relies on. The record is
    // handed back so that a test can build and register it in one expression.
    hospital::AdmissionRecord known(const hospital::AdmissionRecord &a)
    {
        m_session->components.patientSearch->admissions.insert(a.IDNumber, a);
        return a;
    }

    // Queues the exam's record, read from the demo rows, for one coming search. It has to run
    // before the Return key that starts the search, once for each code typed.
    void searchFinds(const QString &code)
    {
        const db::Recordset e = db().query(
            QStringLiteral("SELECT LabExamID, LabExam, SectionID, RateA, RateB, RateC, RateD, RateE, RateF, RateG "
                           "FROM Build_File..tbCoLabExam WHERE LabExamID = ?"),
            {code.toLongLong()});
        // The record is filled by column name, so the rates are found as RateA to RateG. The first
        // column, the exam's code, goes in as text while the others keep their database type.
        QVariantMap fields;
        for (int c = 0; c < e.fieldCount(); ++c)
            fields.insert(e.fieldName(c), c == 0 ? QVariant(e.text(c)) : e.value(c));
        m_session->components.labExamSearch->records.enqueue(hospital::CodeRecord(fields));
    }
    void doctorIsChosen(const hospital::DoctorEntry &d)
    {
        FakeCodeSearch::Answer a;
        a.chosen = true;
        a.doctor = d;
        m_session->components.codeSearch->answers.enqueue(a);
    }

    // The screen as the main window opens it, worked while it shows.
    void open(const std::function<void(frmInpatientRequestEntry *)> &work)
    {
        bool worked = false;
        // Has to be set up before showModal, which returns only when the screen has closed; the
        // work runs from inside that modal loop.
        whenModal([&](QWidget *w) {
            auto *s = qobject_cast<frmInpatientRequestEntry *>(w);
            QVERIFY(s);
            // Focus is reported only in an active window, so without this wait the hasFocus checks
            // in the tests could fail.
            QVERIFY(QTest::qWaitForWindowActive(s));
            work(s);
            // A failed QVERIFY in this function leaves only the function, not the test. The flag
            // stays false in that case and is checked once showModal has returned.
            worked = true;
            // A screen that the test left open must be closed here, or showModal would not return.
            // The Yes is queued first, for the question about leaving without saving.
            if (s->isVisible()) {
                m_session->messages.answer(ui::Answer::Yes);
                s->Unload();
            }
        }, 20000);
        const ui::ScreenResult r = ui::screens().showModal(ScreenName);
        QVERIFY(r.opened);
        QVERIFY(worked);
    }

    // The field is cleared first because typed keys are added to what it holds, and several tests
    // enter a second number. Return is what loads the admission.
    static void enterAdmission(frmInpatientRequestEntry *s, const QString &number)
    {
        s->txtRequestEntry[0]->clear();
        QTest::keyClicks(s->txtRequestEntry[0], number);
        QTest::keyClick(s->txtRequestEntry[0], Qt::Key_Return);
    }
    // Types a code into the current cell, so the cursor must already be in column 1 of an empty
    // line. The exam is queued before the keys are sent.
    void code(frmInpatientRequestEntry *s, const QString &exam)
    {
        searchFinds(exam);
        QTest::keyClicks(s->grdInput, exam);
        QTest::keyClick(s->grdInput, Qt::Key_Return);
    }
    // The line left at its type; the cursor to the next empty line.
    static void nextLine(frmInpatientRequestEntry *s)
    {
        // The last row is the empty one waiting for a code; row 1 is the first line.
        s->grdInput->setRow(s->grdInput->Rows() - 1);
        s->grdInput->setCol(1);
    }
    static void key(frmInpatientRequestEntry *s, Qt::Key k) { QTest::keyClick(s->grdInput, k); }
    // The columns used in the tests are 1 for the code, 3 the type, 6 the quantity, 7 the item
    // price, 11 the reader and 12 his fee.
    static QString cell(frmInpatientRequestEntry *s, int row, int col) { return s->grdInput->Get_CellText(row, col); }

    // The smear's reader: his fee of the class comes with him, if it has one.
    void reader(frmInpatientRequestEntry *s)
    {
        // The name is typed wherever the cursor stands, so it is first checked to be in the reader
        // column. The doctor who comes back is the queued one, whose code 1001 is later expected
        // in the saved rows.
        QCOMPARE(s->grdInput->Col(), 11);
        doctorIsChosen(doctor("1001", "VILLANUEVA", "GRACE"));
        QTest::keyClicks(s->grdInput, QStringLiteral("villanueva"));
        key(s, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        LoggedInSession session(*m_db, QStringLiteral("AEJ"));
        // Patients who are discharged, billed, not cleared for charging, in a package or under a
        // discharge notice would be refused or raise a question, so they are left out. The
        // ordering keeps the same patient at the same index from run to run.
        const db::Recordset rs = session.connection->query(
            QStringLiteral("SELECT IdNum FROM Patient_Data..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
                           "AND OkeyLab = 1 AND PackageID = '' AND IdNum NOT IN (SELECT IdNum FROM "
                           "Laboratory..tbLabDischargeNotice) ORDER BY IdNum LIMIT 3"));
        for (int i = 0; i < rs.recordCount(); ++i)
            m_open << rs.textAt(i, 0);
        // Indexes 0, 1 and 2 are used without further checks, so too few patients must stop the
        // run here.
        QCOMPARE(m_open.size(), 3);
    }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        // The clock is fixed at ten on a Tuesday morning, so prices and types do not depend on
        // when the tests run.
        db::setServerClockOverride(Weekday);
        m_out = std::make_unique<QTemporaryDir>();
        // The charge slip's report is looked up in the folder named by this setting, which points
        // into the source tree given by the environment.
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"),
                           qEnvironmentVariable("LAB_SOURCE_DIR") + QStringLiteral("/reports"));
    }
    // Only the session ends here. Rows posted by one test stay in the database for the next ones,
    // which is why the checks select by slip number.
    void cleanup() { m_session.reset(); }

    // Every room class prices the line at its own rate and pays the reader
    // his fee of the class; F and G have no fee, another class no rate.
    void aPatientIsChargedAtHisRoomClass_data()
    {
        QTest::addColumn<QString>("roomClass");
        QTest::addColumn<QString>("fbs");   // item price of 201 as the grid shows it
        QTest::addColumn<QString>("smear"); // item price of 105
        QTest::addColumn<QString>("fee");   // the reader's fee cell
        QTest::addColumn<QString>("total");
        // The total includes the reader's fee: 195 + 520 + 325 = 1,040.00.
        QTest::newRow("A suite") << "A" << "195.00" << "520.00" << "325" << "P 1,040.00";
        QTest::newRow("B private deluxe") << "B" << "180.00" << "480.00" << "300" << "P 960.00";
        QTest::newRow("C private") << "C" << "165.00" << "440.00" << "275" << "P 880.00";
        QTest::newRow("D semi-private") << "D" << "150.00" << "400.00" << "250" << "P 800.00";
        QTest::newRow("E ward") << "E" << "135.00" << "360.00" << "225" << "P 720.00";
        // Without a fee the reader's cell stays empty and the total is that of the exams alone,
        // 180 + 480 = 660.00.
        QTest::newRow("F intensive care, no fee") << "F" << "180.00" << "480.00" << "" << "P 660.00";
        QTest::newRow("G service ward, no fee") << "G" << "110.00" << "300.00" << "" << "P 410.00";
        QTest::newRow("a class without rates") << "X" << ".00" << ".00" << "" << "P 0.00";
    }
    void aPatientIsChargedAtHisRoomClass()
    {
        QFETCH(QString, roomClass);
        QFETCH(QString, fbs);
        QFETCH(QString, smear);
        QFETCH(QString, fee);
        QFETCH(QString, total);
        const hospital::AdmissionRecord a = known(admission(m_open.at(0), roomClass));
        const qint64 before = counter();
        // Prices are gathered while the screen is up and compared after it has closed, so a wrong
        // price does not keep the save from being tried.
        QStringList seen;
        open([&](frmInpatientRequestEntry *s) {
            enterAdmission(s, a.IDNumber);
            QCOMPARE(s->lblRequestEntry[0]->text(), a.HospitalNumber);
            QCOMPARE(s->lblRequestEntry[4]->text(), a.Room.Text);
            QCOMPARE(s->lblRequestEntry[7]->text(), QStringLiteral("O+"));
            QCOMPARE(s->lblRequestEntry[3]->text(), QStringLiteral("Married"));
            // The attending doctor is the requesting doctor unless changed.
            QCOMPARE(s->txtDoctorID->text(), QStringLiteral("1011"));
            QCOMPARE(s->txtRequestEntry[1]->text(), QStringLiteral("DR. MARIA LOURDES SANTIAGO"));
            // Loading an admission moves the focus on to the grid, ready for the first code.
            QVERIFY(s->grdInput->hasFocus());

            code(s, QStringLiteral("201"));
            seen << cell(s, 1, 7);
            // Leaves the first line at its type without going to the reader, so 201 is saved with
            // no reader and only the smear has one.
            nextLine(s);
            code(s, QStringLiteral("105"));
            seen << cell(s, 2, 7);
            key(s, Qt::Key_Return); // the type, on to the reader
            reader(s);
            seen << cell(s, 2, 12) << s->lblBatchTotal->text();
            QTest::mouseClick(s->cmdSaveNext, Qt::LeftButton);
            // Cleared for the next patient.
            QVERIFY(s->lblRequestEntry[5]->text().isEmpty());
            QVERIFY(s->txtRequestEntry[0]->hasFocus());
            QVERIFY(!s->cmdSaveNext->isEnabled());
        });
        QCOMPARE(seen, (QStringList{fbs, smear, fee, total}));
        // Both lines share one slip, so the counter moves by one and not by the number of lines.
        QCOMPARE(counter(), before + 1);
        const QString slip = QStringLiteral("C%1L").arg(before + 1);
        // The grid shows two decimals but the database gives plain numbers, so the texts are
        // converted: "195.00" becomes "195" and ".00" becomes "0".
        const QString price201 = QString::number(fbs.toDouble()), price105 = QString::number(smear.toDouble());
        const QString room = a.Room.Text;
        // rowTexts gives one text for each row with the columns separated by spaces; the line
        // without a reader is expected to end in "-".
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT ExamID, Amount, PatientClass, RoomID, IdNum, DoctorID, ReaderID "
                                         "FROM Laboratory..tbLabMaster WHERE RefNum = ? ORDER BY RequestNum"),
                          {slip}),
                 (QStringList{QStringLiteral("201 %1 I %2 %3 1011 -").arg(price201, room, a.IDNumber),
                              QStringLiteral("105 %1 I %2 %3 1011 1001").arg(price105, room, a.IDNumber)}));
        // Billing holds the exams under LB and the reader under MD. Rows are read in the order of
        // their ChargeID, so the exams are expected first, then the reader.
        QStringList charges{QStringLiteral("LB 201 %1 I").arg(price201), QStringLiteral("LB 105 %1 I").arg(price105)};
        // A reader without a fee is still charged, at 0.
        charges << QStringLiteral("MD 1001 %1 I").arg(fee.isEmpty() ? QStringLiteral("0") : fee);
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT RevenueID, ItemID, Amount, PatientClass FROM Billing..tbBillingCharge "
                                         "WHERE RefNum = ? ORDER BY ChargeID"),
                          {slip}),
                 charges);
        // The ward's log book has every line, at 0 and quantity 1.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT ItemID, Amount, Quantity, PatientClass FROM Station..tbNurseLogBook "
                                         "WHERE RefNum = ? ORDER BY LogID"),
                          {slip}),
                 (QStringList{"201 0 1 I", "105 0 1 I"}));
    }

    // Save/Print: a profile line posts its members, and the charge slip
    // opens in the viewer, from which the clerk prints.
    void aProfileIsPostedAndItsChargeSlipPreviewed()
    {
        const hospital::AdmissionRecord a = known(admission(m_open.at(1), QStringLiteral("C")));
        const qint64 before = counter();
        QString caption, slipText;
        QStringList crowded;
        open([&](frmInpatientRequestEntry *s) {
            enterAdmission(s, a.IDNumber);
            // Another requesting doctor than the attending one.
            doctorIsChosen(doctor("1002", "DIMAGIBA", "ROMEO"));
            // The attending doctor's code is already in the field; selecting it lets the typed
            // 1002 replace it instead of being added to it.
            s->txtDoctorID->selectAll();
            QTest::keyClicks(s->txtDoctorID, QStringLiteral("1002"));
            QTest::keyClick(s->txtDoctorID, Qt::Key_Return);
            QCOMPARE(s->txtRequestEntry[1]->text(), QStringLiteral("DIMAGIBA,ROMEO"));
            QVERIFY(s->grdInput->hasFocus());
            code(s, QStringLiteral("901"));
            nextLine(s);
            code(s, QStringLiteral("201"));
            nextLine(s);
            // The viewer is modal too, so the click on Save/Print does not return until it is
            // closed. The handler has to be in place before the click, and it closes the viewer
            // itself.
            whenModal([&](QWidget *viewer) {
                caption = viewer->windowTitle();
                // The report is read while the viewer is still open. Its PDF text is checked later
                // for content and its laid-out pages for crowded texts.
                QVERIFY(core::CurrentReport());
                const QString pdf = QDir(m_out->path()).filePath(QStringLiteral("slip.pdf"));
                reports::writePdf(*core::CurrentReport(), pdf);
                slipText = reportfixture::squeezed(reportfixture::pdfText(pdf));
                crowded = reportfixture::crowdedTexts(*reports::layoutDocument(*core::CurrentReport()));
                viewer->close();
            });
            QTest::mouseClick(s->cmdSavePrint, Qt::LeftButton);
            QVERIFY(!s->isVisible()); // closed without a question
        });
        QCOMPARE(caption, QStringLiteral("Communication Chargeslip"));
        const QString slip = QStringLiteral("C%1L").arg(before + 1);
        // The profile is saved as its four members at amount 0, each naming 901 as its profile,
        // while the exam entered by itself has its price and "-" for the profile.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT ExamID, Amount, Quantity, ProfileID, DoctorID FROM "
                                         "Laboratory..tbLabMaster WHERE RefNum = ? ORDER BY RequestNum"),
                          {slip}),
                 (QStringList{"207 0 1 901 1002", "208 0 1 901 1002", "209 0 1 901 1002", "210 0 1 901 1002",
                              "201 165 1 - 1002"}));
        // Billing is charged for the profile as a whole: 901 at 935 and 201 at 165, which make the
        // slip's total of 1,100.00. The log book likewise lists the two lines entered, not the
        // members.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT RevenueID, ItemID, Amount FROM Billing..tbBillingCharge "
                                         "WHERE RefNum = ? ORDER BY ChargeID"),
                          {slip}),
                 (QStringList{"LB 901 935", "LB 201 165"}));
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT ItemID FROM Station..tbNurseLogBook WHERE RefNum = ? ORDER BY LogID"),
                          {slip}),
                 (QStringList{"901", "201"}));
        for (const QString &text : {QStringLiteral("LABORATORY CHARGE SLIP"), QStringLiteral("Original Copy"),
                                    QStringLiteral("Charge Slip No.: ") + slip,
                                    QStringLiteral("Adm./Visit No.: ") + a.IDNumber,
                                    QStringLiteral("901 LIPID PROFILE 1 935.00"),
                                    QStringLiteral("201 FASTING BLOOD SUGAR (FBS) 1 165.00"),
                                    QStringLiteral("Total Charges 1,100.00")})
            QVERIFY2(slipText.contains(text), qPrintable(text + QStringLiteral(" not in: ") + slipText));
        QCOMPARE(crowded, QStringList());
    }

    // A refused admission clears the header and the lines: nothing priced
    // for the previous patient can be posted under the number typed.
    void aRefusedAdmissionClearsThePatientAndHisLines_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString closed = QStringLiteral("Cannot post charges because the patient's account has already been "
                                              "closed. \nPlease contact BILLING DEPARTMENT for further instructions.");
        QTest::newRow("cleared by the laboratory") << "cleared" << "Closed Bill" << closed;
        QTest::newRow("billed") << "billed" << "Closed Bill" << closed;
        QTest::newRow("cash basis") << "cash" << "Message"
                                    << "Patient`s account has been placed under cash basis.! \nPlease contact BILLING "
                                       "DEPARTMENT for further instructions.";
        // A number that is not found raises no message; the empty text here tells the test to
        // expect none.
        QTest::newRow("not found") << "unknown" << "" << "";
    }
    void aRefusedAdmissionClearsThePatientAndHisLines()
    {
        QFETCH(QString, why);
        QFETCH(QString, title);
        QFETCH(QString, message);
        const hospital::AdmissionRecord good = known(admission(m_open.at(0), QStringLiteral("A")));
        // Kept apart from known() at first, because the reason for the refusal is still to be set
        // on the record. For the unknown case it is never registered.
        hospital::AdmissionRecord refused = admission(m_open.at(2), QStringLiteral("E"));
        // The discharge notice inserted below is for department LB, so the session has to belong
        // to that department for the notice to count.
        core::session().DepartmentCode = QStringLiteral("LB");
        if (why == QLatin1String("cleared"))
            db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, DepartmentCode, "
                                        "NoticeDate, ClearDate, UserId) VALUES (?, 'LB', ?, ?, 'E0102')"),
                         {refused.IDNumber, Weekday, Weekday});
        if (why == QLatin1String("billed"))
            refused.BillingDate = Weekday;
        if (why == QLatin1String("cash"))
            refused.OkeyLab = false;
        if (why != QLatin1String("unknown"))
            known(refused);
        const qint64 before = counter();
        open([&](frmInpatientRequestEntry *s) {
            // A valid patient with one priced line is entered first, so that there is something to
            // clear when the second number is refused.
            enterAdmission(s, good.IDNumber);
            code(s, QStringLiteral("201"));
            nextLine(s);
            QCOMPARE(charging::requestLinesOf(*s->grdInput).size(), 1);
            // The number of messages so far is kept, so the case without a message can show that
            // the refused number added none.
            const int shown = int(m_session->messages.shown.size());
            enterAdmission(s, refused.IDNumber);
            if (message.isEmpty()) {
                QCOMPARE(int(m_session->messages.shown.size()), shown);
            } else {
                QCOMPARE(lastMessage(), message);
                QCOMPARE(lastTitle(), title);
                QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Exclamation);
            }
            QCOMPARE(s->txtRequestEntry[0]->text(), refused.IDNumber); // the typed number stays
            for (QLabel *l : s->lblRequestEntry)
                QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName() + QLatin1Char(' ') + l->text()));
            QVERIFY(charging::requestLinesOf(*s->grdInput).isEmpty());
            QVERIFY(!s->cmdSaveNext->isEnabled() && !s->cmdSaveExit->isEnabled() && !s->cmdSavePrint->isEnabled());
            QVERIFY(!s->fraTable->isEnabled());
        });
        QCOMPARE(counter(), before);
        // The database is shared and later rows use the same patient, so a notice left behind
        // would have them refused for the wrong reason.
        if (why == QLatin1String("cleared"))
            db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice WHERE IdNum = ?"),
                         {refused.IDNumber});
    }

    void aPackageIsAskedOnlyByEnter()
    {
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT p.IdNum FROM Patient_Data..tbPatient p WHERE p.PackageID <> '' AND "
                           "p.BillingDate IS NULL AND p.OkeyLab = 1 ORDER BY p.IdNum LIMIT 1"));
        QVERIFY(!rs.isEmpty());
        const hospital::AdmissionRecord a = known(admission(rs.text(0), QStringLiteral("B")));
        // The "..." button loads the admission without the question.
        m_session->components.patientSearch->choices.enqueue(a.IDNumber);
        // The button takes its number from the queued choice, and no message may appear. When this
        // block ends, open() closes the screen, which can leave an exit question in the list of
        // messages.
        open([&](frmInpatientRequestEntry *s) {
            QTest::mouseClick(s->cmdBrowse, Qt::LeftButton);
            QCOMPARE(s->txtRequestEntry[0]->text(), a.IDNumber);
            QVERIFY(s->cmdSaveNext->isEnabled());
            QVERIFY(messages().isEmpty());
        });
        // Enter asks; No closes the screen at once, without the exit question.
        m_session->messages.clear();
        // The messages were cleared just before, so the count of one below stands for the package
        // question alone. An exit question would make it two.
        m_session->messages.answer(ui::Answer::No);
        bool closed = false;
        open([&](frmInpatientRequestEntry *s) {
            enterAdmission(s, a.IDNumber);
            closed = !s->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(messages().size(), 1);
        // Only the start and the end of the text are compared; the package's own name in between
        // comes from the demo data and is not fixed here.
        QVERIFY(lastMessage().endsWith(QStringLiteral(".\nDo you want to continue?")));
        QVERIFY(lastMessage().startsWith(QStringLiteral("%1, %2 %3 is under ")
                                             .arg(a.Patient.LastName, a.Patient.FirstName, a.Patient.MiddleName)));
        QCOMPARE(lastTitle(), QStringLiteral("Package"));
    }

    // A failed posting rolls back whole, keeps the lines and the exit
    // question; the same lines go through once the cause is gone.
    void aFailedPostingKeepsItsLines()
    {
        const hospital::AdmissionRecord a = known(admission(m_open.at(0), QStringLiteral("D")));
        // The insert is made to fail at the log book row of 105, the second line, so anything
        // written for the first line has to be undone as well. The object stays in force until
        // remove() is called.
        FailingInsert failing(db(), QStringLiteral("Station..tbNurseLogBook"), QStringLiteral("ItemID"),
                              QStringLiteral("105"), QStringLiteral("the disk is full"));
        const qint64 before = counter();
        bool askedBeforeClosing = false;
        open([&](frmInpatientRequestEntry *s) {
            enterAdmission(s, a.IDNumber);
            code(s, QStringLiteral("201"));
            nextLine(s);
            code(s, QStringLiteral("105"));
            nextLine(s);
            // One click raises two messages, the save error and then the exit question. The No is
            // queued in advance because the click returns only after both.
            m_session->messages.answer(ui::Answer::No); // to the exit question
            QTest::mouseClick(s->cmdSaveExit, Qt::LeftButton);
            // The error is the second to last message. Only its first line is compared, since the
            // cause may follow on the lines below.
            QCOMPARE(messages().mid(messages().size() - 2, 1).value(0).section(QLatin1Char('\n'), 0, 0),
                     QStringLiteral("Error encountered while saving data!"));
            QCOMPARE(m_session->messages.shown.at(m_session->messages.shown.size() - 2).title, QStringLiteral("Save Error"));
            askedBeforeClosing = lastMessage() == QLatin1String("Are you sure you want to exit without saving?");
            QVERIFY(s->isVisible());
            QCOMPARE(charging::requestLinesOf(*s->grdInput).size(), 2);
            QVERIFY(s->cmdSaveNext->isEnabled());
            failing.remove();
            // After the cause is removed the same lines are saved again without being retyped, and
            // this time the screen closes with no answer queued.
            QTest::mouseClick(s->cmdSaveExit, Qt::LeftButton);
            QVERIFY(!s->isVisible());
        });
        QVERIFY(askedBeforeClosing);
        const QString failed = QStringLiteral("C%1L").arg(before + 1);
        // Nothing may be left under the failed number in any of the three tables, including rows
        // inserted before the failing one.
        for (const char *table : {"Laboratory..tbLabMaster", "Billing..tbBillingCharge", "Station..tbNurseLogBook"})
            QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RefNum = ?").arg(QLatin1String(table)),
                                {failed})
                         .number(0),
                     0.0);
        // A failed posting uses up its number: the counter is two ahead, and the second attempt
        // has its two log book rows under before + 2.
        QCOMPARE(counter(), before + 2);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Station..tbNurseLogBook WHERE RefNum = ?"),
                            {QStringLiteral("C%1L").arg(before + 2)})
                     .number(0),
                 2.0);
    }

    void aSaveWithoutValidLinesPostsNothing()
    {
        const hospital::AdmissionRecord a = known(admission(m_open.at(0), QStringLiteral("A")));
        const qint64 before = counter();
        open([&](frmInpatientRequestEntry *s) {
            enterAdmission(s, a.IDNumber);
            // No line: no number.
            QTest::mouseClick(s->cmdSavePrint, Qt::LeftButton);
            // A save with no lines is only refused with a message, and the buttons stay enabled.
            // The incomplete line further down is treated more strictly and disables all three.
            QCOMPARE(lastMessage(), QStringLiteral("There are no examinations to save."));
            QVERIFY(s->isVisible());
            QVERIFY(s->cmdSavePrint->isEnabled());
            // A line without its quantity stops the save on its line.
            code(s, QStringLiteral("201"));
            // Column 6 is the quantity. Emptying it directly makes a line that has a code and a
            // price but cannot be posted.
            s->grdInput->Set_CellText(1, 6, QString());
            nextLine(s);
            m_session->messages.answer(ui::Answer::No);
            QTest::mouseClick(s->cmdSaveExit, Qt::LeftButton);
            QCOMPARE(messages().mid(messages().size() - 2),
                     (QStringList{"Please fill-in valid Exam Codes.", "Are you sure you want to exit without saving?"}));
            QVERIFY(s->isVisible());
            // nextLine() had moved the cursor away, so row 1 here shows that the save brought it
            // back to the faulty line.
            QCOMPARE(s->grdInput->Row(), 1);
            QVERIFY(!s->cmdSaveNext->isEnabled() && !s->cmdSaveExit->isEnabled() && !s->cmdSavePrint->isEnabled());
            // Until the admission is entered again.
            enterAdmission(s, a.IDNumber);
            QVERIFY(s->cmdSaveExit->isEnabled());
            QCOMPARE(charging::requestLinesOf(*s->grdInput).size(), 1); // the lines stay
        });
        // Neither of the two refused saves may take a slip number.
        QCOMPARE(counter(), before);
    }

    void anUnclassifiedCodeSendsTheCursorBack()
    {
        const hospital::AdmissionRecord a = known(admission(m_open.at(0), QStringLiteral("A")));
        open([&](frmInpatientRequestEntry *s) {
            enterAdmission(s, a.IDNumber);
            code(s, QStringLiteral("210")); // a member of a profile only
            // A refused code leaves the cursor in column 1 and column 2 empty. Even the Right key
            // may not leave the cell, so the clerk cannot go on with a line that has no exam.
            QCOMPARE(s->grdInput->Col(), 1);
            QVERIFY(cell(s, 1, 2).isEmpty());
            key(s, Qt::Key_Right);
            QCOMPARE(s->grdInput->Col(), 1);
            QVERIFY(messages().isEmpty());
            // An accepted code puts the cursor on to the type.
            s->grdInput->Set_CellText(1, 1, QString());
            // The refused code was emptied first, since typing adds to the cell. Once 201 is
            // accepted the cursor goes to column 3 by itself.
            code(s, QStringLiteral("201"));
            QCOMPARE(s->grdInput->Col(), 3);
        });
    }

    void closingAfterAPostingAsksNothing()
    {
        const hospital::AdmissionRecord a = known(admission(m_open.at(0), QStringLiteral("A")));
        bool closed = false;
        open([&](frmInpatientRequestEntry *s) {
            enterAdmission(s, a.IDNumber);
            code(s, QStringLiteral("201"));
            nextLine(s);
            // From this posting on the exit button asks nothing for as long as the screen is open,
            // even with the new unsaved line entered below.
            QTest::mouseClick(s->cmdSaveNext, Qt::LeftButton);
            enterAdmission(s, a.IDNumber);
            code(s, QStringLiteral("201"));
            QTest::mouseClick(s->cmdExit, Qt::LeftButton);
            closed = !s->isVisible();
        });
        // The messages are printed on failure, so the log shows which question kept the screen
        // open.
        QVERIFY2(closed, qPrintable(messages().join(QLatin1Char('|'))));
        QCOMPARE(messages().join(QLatin1Char(0x7c)), QString());
        // A new opening asks again.
        m_session->messages.answer(ui::Answer::No);
        bool stayed = false;
        open([&](frmInpatientRequestEntry *s) {
            // The queued No keeps the screen open, which shows that the earlier posting no longer
            // counts in a new opening. open() then closes it with a Yes.
            QTest::mouseClick(s->cmdExit, Qt::LeftButton);
            stayed = s->isVisible();
        });
        QVERIFY(stayed);
        // The first message is taken because open() can raise the same question again when it
        // closes the screen.
        QCOMPARE(messages().first(), QStringLiteral("Are you sure you want to exit without saving?"));
    }
};

// The moc file included below defines the meta-object of the class above, through which Qt Test
// finds the slots.
LAB_TEST_MAIN(tst_InpatientEntry)
#include "tst_inpatiententry.moc"
