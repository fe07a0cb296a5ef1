/*
 * Drives the charge-document screens through real key presses and mouse clicks against a test
 * database. A test first writes its slips or assessments to the tables, then hands whenShown a
 * script and calls showModal, which blocks while the script works the screen. The script copies
 * grid texts and labels into locals, and the checks after showModal compare these with the
 * messages and report previews caught on the way. The database and the rows put in it last for the
 * whole run, while the session, its screens and the preview list start afresh for each test.
 */
#include "backlog/frmListAssessment.h"
#include "backlog/frmProcPosted.h"
#include "backlog/frmRePrinting.h"
#include "charging/printrows.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "patients/frmDisplayOutPatient.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/reports/render.h"
#include "platform/settings/settings.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/backlog/previews.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace testsupport;
using backlog::frmListAssessment;
using backlog::frmProcPosted;
using backlog::frmRePrinting;

namespace {

// Heading rows are left out, so entry i of the result is grid row i + FixedRows(). Callers that
// need a row add 1 to an index, which counts on one heading row.
QStringList column(const ui::FlexGrid *grid, int col)
{
    QStringList out;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        out << grid->TextMatrix(r, col);
    return out;
}

} // namespace

// The lists of a patient's charge documents: the charge slips per patient
// type with the closed-bill warning, the laboratory ledger's 14 values for
// an in-patient and an out-patient, and the day's assessments with their
// search, sort and hidden reprint and cancellation.
class tst_ChargeDocuments : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after the database and before the session, so that destruction runs the other way
    // round: session, connection, database.
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;
    ui::WidgetScreenHost m_real;
    QTemporaryDir m_out;
    // Keys read from the database in initTestCase, so no test depends on fixed patient numbers.
    // m_emptyVisit is the visit whose laboratory charges are deleted there.
    QString m_admission, m_admHospNum, m_visit, m_visitHospNum, m_emptyVisit, m_exam;
    // Filled through watchPreviews with each report preview of the running test.
    QList<Preview> m_previews;
    // Never reset between tests: the rows of earlier tests stay in the table, and counting on
    // keeps each slip number unique.
    int m_slip = 0;

    db::Connection &db() { return *m_c; }

    QString slip(const QString &idNum, const QString &hospNum, const QString &patientClass)
    {
        // The counter is padded with zeros to three digits: the first call gives C88001L, the
        // twelfth C88012L.
        const QString number = QStringLiteral("C88%1L").arg(++m_slip, 3, 10, QLatin1Char('0'));
        db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabMaster (HospNum, IdNum, ExamID, Amount, UserID, "
                                    "PatientClass, RoomID, Stat, RefNum, Quantity, RequestDate, Status) "
                                    "VALUES (?, ?, ?, 420, 'E0103', ?, 'OPD', 'N', ?, 1, '2026-12-21 09:30:00', '')"),
                     {hospNum, idNum, m_exam.toInt(), patientClass, number});
        return number;
    }
    hospital::AdmissionRecord admission()
    {
        hospital::AdmissionRecord a;
        a.IDNumber = m_admission;
        a.HospitalNumber = m_admHospNum;
        // An afternoon time with seconds, so that the ledger's 12-hour form is tested: 14:05:09
        // has to come out as 02:05:09 PM.
        a.AdmissionDate = QDateTime(QDate(2026, 12, 18), QTime(14, 5, 9));
        // The parts differ on purpose in use: the slip screen shows the first, 304-B, while the
        // ledger prints the last, 304.
        a.Room = {QStringLiteral("304-B"), QStringLiteral("B"), QStringLiteral("304")};
        a.Account = {QStringLiteral("A-10023"), QStringLiteral("MEDICARD PHILIPPINES")};
        a.Patient.HospitalNumber = m_admHospNum;
        a.Patient.LastName = QStringLiteral("SANTOS");
        a.Patient.FirstName = QStringLiteral("ROSARIO");
        // With no middle name the ledger's name ends in a space, which inpatientLedger expects;
        // the slip screen shows the name without it.
        a.Patient.MiddleName = QString();
        a.Patient.Sex = QStringLiteral("F");
        a.Patient.Age = QStringLiteral("58");
        a.Patient.CivilStatus = {QStringLiteral("2"), QStringLiteral("Married")};
        a.Patient.Address = {QStringLiteral("45 RIZAL AVE."), QStringLiteral("BGY. 12"), QStringLiteral("CALOOCAN"),
                             QStringLiteral("METRO MANILA"), QStringLiteral("1400")};
        return a;
    }
    // The type chosen with the arrow keys and Enter; the keyboard then is in
    // the number box.
    static void chooseType(QComboBox *box, int index)
    {
        // The combo box needs the focus first, so that the later wait proves the focus really
        // moved on to the number box.
        box->setFocus();
        // One Down for each step from the current entry: from 0 to 1 is a single key press. It
        // only moves forward; for an index at or before the current one, Enter just confirms the
        // present choice.
        for (int i = box->currentIndex(); i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Return);
        // The focus may move only once events are processed, so this waits instead of checking
        // once. Matching the start of the object name serves both the screen with one number box
        // and the screen with an array of them.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName().startsWith(QLatin1String("txtRequestEntry")));
    }

private slots:
    // Opens the database and picks the patients and the exam that all tests share. When a check
    // fails here, Qt Test runs none of the test functions.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        // Must be set before a screen prints, since the report files are taken from the source
        // tree.
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"),
                           QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports")));
        // The fixed order makes the choice of the admission the same on each run.
        const db::Recordset stay =
            db().query(QStringLiteral("SELECT IdNum, HospNum FROM Patient_Data..tbPatient ORDER BY IdNum LIMIT 1"));
        m_admission = stay.text(0);
        m_admHospNum = stay.text(1);
        // Two separate open visits are needed: one receives slips, the other stays without any.
        // Both must be unbilled, because a billing date is what chargePatientSlips adds to bring
        // up the closed-bill warning.
        const db::Recordset visits = db().query(QStringLiteral(
            "SELECT IdNum, HospNum FROM Patient_Data..tbOutPatient WHERE CurrentVisit = 1 AND BillingDate IS NULL "
            "AND ERVisit = 0 ORDER BY IdNum LIMIT 2"));
        QCOMPARE(visits.recordCount(), 2);
        m_visit = visits.textAt(0, 0);
        m_visitHospNum = visits.textAt(0, 1);
        m_emptyVisit = visits.textAt(1, 0);
        // Guarantees the "no charges" case whatever the seed data holds; slip() is never called
        // for this visit.
        db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabMaster WHERE IdNum = ?"), {m_emptyVisit});
        // The lowest exam number with an empty Form. Kept as text, and turned into a number by
        // slip().
        m_exam = db().query(QStringLiteral("SELECT MIN(LabExamID) FROM Build_File..tbCoLabExam WHERE Form = ''")).text(0);
    }
    // Runs after the last cleanup(), so no session is using the connection any more.
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        // The screens must exist before the next two calls, which both dereference them.
        m_session->screens.emplace();
        // The screens listed here open as real windows. The lookup window is among them because
        // outpatientLedger picks a row in it.
        showForReal(*m_session->screens, m_real,
                    {QStringLiteral("frmRePrinting"), QStringLiteral("frmProcPosted"), QStringLiteral("frmListAssessment"),
                     QStringLiteral("frmDisplayOutPatient"), QStringLiteral("frmRegisteredOPD")});
        // Emptied before the watch starts, so a preview count of 1 means one preview in this test.
        m_previews.clear();
        watchPreviews(*m_session->screens, m_out.path(), m_previews);
    }
    // Drops the session after each test, while its connection is still open, so messages, answers
    // and registered patients don't reach the next test.
    void cleanup() { m_session.reset(); }

    // An in-patient's charge slips by admission.
    void inpatientSlips()
    {
        // The slip and the admission must both be in place before the screen opens, because Enter
        // in the number box looks up the two at once: the patient for the labels, the charges for
        // the grid.
        const QString mine = slip(m_admission, m_admHospNum, QStringLiteral("I"));
        m_session->components.patientSearch->admissions.insert(m_admission, admission());
        QStringList labels, slips;
        // Runs only once showModal below has shown the screen. The labels are copied out so that
        // they can be compared after the screen has closed.
        whenShown<frmRePrinting>([&](frmRePrinting *s) {
            // On opening, the type can still be chosen and Re-Print is disabled;
            // hiddenReprintOfASlip therefore calls the handler directly.
            QVERIFY(s->cboPatientType->isEnabled());
            QVERIFY(!s->cmdRePrint->isEnabled());
            QTest::keyClicks(s->txtRequestEntry[0], m_admission);
            QTest::keyClick(s->txtRequestEntry[0], Qt::Key_Return);
            labels << s->lblRequestEntry[0]->text() << s->lblRequestEntry[4]->text() << s->lblRequestEntry[5]->text()
                   << s->lblRequestEntry[6]->text() << s->keptAge() << s->keptCivilStatus();
            slips = column(s->grdInput, 1);
            QCOMPARE(s->grdInput->ColWidth(3), 3100);
            QCOMPARE(s->grdInput->TextMatrix(0, 1), QStringLiteral("Charge Slip No."));
            // The answer has to be ready before Escape, which raises the exit question.
            m_session->messages.answer(ui::Answer::Yes);
            QTest::keyClick(s->txtRequestEntry[0], Qt::Key_Escape);
        });
        ui::screens().showModal(QStringLiteral("frmRePrinting"));
        QCOMPARE(labels, (QStringList{m_admHospNum, QStringLiteral("304-B"), QStringLiteral("SANTOS, ROSARIO"),
                                      QStringLiteral("A-10023"), QStringLiteral("58"), QStringLiteral("Married")}));
        // Only asks that the new slip is among those listed, as the same admission also holds
        // slips from the seed data or from other tests. On failure the whole list is printed.
        QVERIFY2(slips.contains(mine), qPrintable(slips.join(QLatin1Char(','))));
        QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to exit?"));
    }

    // A charge patient by visit: the slips listed and the civil status kept
    // as its word; a visit billed today warns of the closed bill and is
    // listed all the same; a visit without slips empties the boxes; the
    // type cannot be changed once chosen.
    void chargePatientSlips_data()
    {
        QTest::addColumn<bool>("billedToday");
        QTest::addColumn<bool>("withSlips");
        QTest::newRow("open bill") << false << true;
        QTest::newRow("billed today") << true << true;
        QTest::newRow("no charges") << false << false;
    }
    // One script serves the three rows; what differs is prepared before the screen opens and
    // judged by the branches after it closes.
    void chargePatientSlips()
    {
        QFETCH(bool, billedToday);
        QFETCH(bool, withSlips);
        // The row without slips uses the emptied visit and leaves mine empty, and its branch below
        // never reads it.
        const QString visit = withSlips ? m_visit : m_emptyVisit;
        const QString mine = withSlips ? slip(m_visit, m_visitHospNum, QStringLiteral("O")) : QString();
        // Code 3 has to reach the screen as the word Widow, which the open-bill row checks.
        db().execute(QStringLiteral("UPDATE Patient_Data..tbMaster SET CivilStatus = '3' WHERE HospNum = ?"), {m_visitHospNum});
        // Takes the day from the database server and not from the local clock, so that both agree
        // on what today is.
        if (billedToday)
            db().execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET BillingDate = ? WHERE IdNum = ?"),
                         {dates::stored(db().serverNow().date()), visit});
        QStringList slips;
        QString name, box, civil;
        bool typeEnabled = true;
        whenShown<frmRePrinting>([&](frmRePrinting *s) {
            chooseType(s->cboPatientType, 1);
            // Read right after the choice and before a number is typed, which shows that choosing
            // alone locks the type.
            typeEnabled = s->cboPatientType->isEnabled();
            // Typed in lower case; the open-bill row expects the box to hold the visit number as
            // stored.
            QTest::keyClicks(s->txtRequestEntry[0], visit.toLower());
            // Searches with the button, where inpatientSlips uses Enter, so both ways in are
            // covered.
            QTest::mouseClick(s->cmdBrowse, Qt::LeftButton);
            slips = column(s->grdInput, 1);
            name = s->lblRequestEntry[5]->text();
            box = s->txtRequestEntry[0]->text();
            civil = s->keptCivilStatus();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::keyClick(s->txtRequestEntry[0], Qt::Key_Escape);
        });
        ui::screens().showModal(QStringLiteral("frmRePrinting"));
        // Undone before the first check, because a failing check leaves the function at once and
        // the visit would stay billed for outpatientLedger and later runs of this screen.
        db().execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET BillingDate = NULL WHERE IdNum = ?"), {visit});
        QVERIFY(!typeEnabled);
        if (billedToday) {
            // The warning is the first message and the exit question comes after it, hence first()
            // and not last().
            QCOMPARE(m_session->messages.shown.first().text,
                     QStringLiteral("Cannot post charges because the patient's account has already been closed. \n"
                                    "Please contact BILLING DEPARTMENT for further instructions."));
            QCOMPARE(m_session->messages.shown.first().title, QStringLiteral("Closed Bill"));
            QCOMPARE(m_session->messages.shown.first().icon, ui::Icon::Exclamation);
            // A billed visit gets its slips listed but no patient name, unlike the open bill
            // below.
            QVERIFY(name.isEmpty());
            QVERIFY(slips.contains(mine));
        } else if (withSlips) {
            QCOMPARE(m_session->messages.shown.size(), 1); // the exit question only
            QVERIFY(!name.isEmpty());
            QCOMPARE(box, visit);
            QCOMPARE(civil, QStringLiteral("Widow"));
            QVERIFY(slips.contains(mine));
        } else {
            // The notice comes first and the exit question later, as with the closed bill.
            QCOMPARE(m_session->messages.shown.first().text, QStringLiteral("No Charges."));
            QVERIFY(box.isEmpty());
            QVERIFY(name.isEmpty());
        }
    }

    // The disabled Re-Print's handler: the slip's lines as the session's
    // print rows and a duplicate copy previewed.
    void hiddenReprintOfASlip()
    {
        // The preview can't be made without the report file, so the test is skipped, not failed,
        // when it is absent.
        if (!QFileInfo::exists(QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports/LabChargeSlip.RPT"))))
            QSKIP("the charge-slip report comes with the charge-slip printouts");
        const QString mine = slip(m_admission, m_admHospNum, QStringLiteral("I"));
        m_session->components.patientSearch->admissions.insert(m_admission, admission());
        whenShown<frmRePrinting>([&](frmRePrinting *s) {
            QTest::keyClicks(s->txtRequestEntry[0], m_admission);
            QTest::keyClick(s->txtRequestEntry[0], Qt::Key_Return);
            // A slip found at index 0 is grid row 1. One not found gives -1 + 1 = 0, the heading
            // row, which the next check refuses.
            const int row = int(column(s->grdInput, 1).indexOf(mine)) + 1;
            QVERIFY(row > 0);
            // The handler works on the grid's current row, so the row must be set before the call.
            s->grdInput->setRow(row);
            s->cmdRePrint_Click(); // the button is never enabled
            // Closes the screen without the exit question, so no answer has to be prepared.
            s->hide();
        });
        ui::screens().showModal(QStringLiteral("frmRePrinting"));
        QCOMPARE(m_previews.size(), 1);
        const Preview &p = m_previews.first();
        QCOMPARE(p.caption, QStringLiteral("List of Laboratory Exams"));
        // The report's values are checked by position: 3 is the slip number, 9 the request date,
        // 12 the copy mark and 18 the key of the print rows. value() gives an empty value for a
        // short list, so the comparison fails instead of reading past the end.
        QCOMPARE(p.values.value(3).toString(), mine);
        QCOMPARE(p.values.value(12).toString(), QStringLiteral("Duplicate Copy"));
        // The request date slip() stored, without its 09:30 time and with the month first.
        QCOMPARE(p.values.value(9).toString(), QStringLiteral("12/21/2026"));
        QCOMPARE(p.values.value(18).toString(), charging::printRowsKey());
        // slip() wrote one charge line, so exactly one print row may stand under the session's
        // key. Rows left over from an earlier print would raise the count.
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabChargeSlip WHERE UserId = ?"),
                            {charging::printRowsKey()})
                     .number(0),
                 1.0);
    }

    // The ledger of an in-patient: its 14 values and what the preview shows.
    void inpatientLedger()
    {
        // The slip has to be stored before Enter is pressed, because that key press already
        // produces the preview.
        const QString mine = slip(m_admission, m_admHospNum, QStringLiteral("I"));
        m_session->components.patientSearch->admissions.insert(m_admission, admission());
        QString boxAfter;
        whenShown<frmProcPosted>([&](frmProcPosted *s) {
            // This session flag is on while the ledger screen is open and must be off again once
            // showModal returns.
            QVERIFY(core::session().DisplayerForLedger);
            QTest::keyClicks(s->txtRequestEntry, m_admission);
            QTest::keyClick(s->txtRequestEntry, Qt::Key_Return);
            // Read before the exit button is pressed; the box must be empty again after a ledger,
            // ready for the next patient.
            boxAfter = s->txtRequestEntry->text();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdRequestEntry[0], Qt::LeftButton);
        });
        // With ChargeSlipMode false the screen prints the ledger; ledgerRefusalsAndModes opens it
        // with true.
        ui::screens().showModal(QStringLiteral("frmProcPosted"), {{QStringLiteral("ChargeSlipMode"), false}});
        QVERIFY(!core::session().DisplayerForLedger);
        QVERIFY(boxAfter.isEmpty());
        QCOMPARE(m_previews.size(), 1);
        const Preview &p = m_previews.first();
        QCOMPARE(p.caption, QStringLiteral("Patient Ledger"));
        const core::Session &s = core::session();
        // Comparing the whole list fixes the order and the count of 14 as well as the texts. Of
        // the five address parts, the first two share one line, the next two another, and the
        // postal code isn't printed. Value 12, the discharge, is empty for an in-patient.
        QCOMPARE(p.texts(), (QStringList{QStringLiteral("I"), m_admission, s.HospitalCompany, s.HospitalAddress,
                                      QStringLiteral("VAT Reg. TIN: ") + s.HospitalTin, QStringLiteral("SANTOS, ROSARIO "),
                                      QStringLiteral("45 RIZAL AVE. BGY. 12"), QStringLiteral("CALOOCAN METRO MANILA"),
                                      QStringLiteral("A-10023"), QStringLiteral("MEDICARD PHILIPPINES"), m_admHospNum,
                                      QStringLiteral("12/18/2026 02:05:09 PM"), QString(), QStringLiteral("304")}));
        QVERIFY2(p.text.contains(QStringLiteral("PATIENT'S LABORATORY LEDGER")), qPrintable(p.text));
        // The values alone don't prove the layout uses them, so the rendered text is checked too.
        QVERIFY(p.text.contains(QStringLiteral("Admitted: 12/18/2026 02:05:09 PM")));
        QVERIFY(p.text.contains(mine));
    }

    // The ledger of an out-patient chosen in the lookup window: admission
    // and discharge in the in-patient's places.
    void outpatientLedger_data()
    {
        QTest::addColumn<bool>("discharged");
        QTest::newRow("discharged") << true;
        QTest::newRow("still seen") << false;
    }
    // Each run prints one ledger from the same visit; only the discharge date differs between the
    // rows.
    void outpatientLedger()
    {
        QFETCH(bool, discharged);
        const QString mine = slip(m_visit, m_visitHospNum, QStringLiteral("O"));
        // Writes the discharge in both cases: the empty QVariant stores NULL, which clears the
        // date left by the "discharged" row before it.
        db().execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET AdmDate = '2026-12-21 08:15:00', DcrDate = ? "
                                    "WHERE IdNum = ?"),
                     {discharged ? QVariant(QStringLiteral("2026-12-21 16:40:00")) : QVariant(), m_visit});
        // Starts from the in-patient's details and replaces what the ledger has to show
        // differently.
        hospital::PatientRecord p = admission().Patient;
        p.HospitalNumber = m_visitHospNum;
        p.LastName = QStringLiteral("GARCIA");
        p.FirstName = QStringLiteral("ELMER");
        // With a middle name the printed name has no space at its end, unlike the in-patient's.
        p.MiddleName = QStringLiteral("PASCUAL");
        p.Account = {QStringLiteral("P-0001"), QStringLiteral("PERSONAL")};
        // Registered under the hospital number, not the visit number that is typed, so the ledger
        // has to get from the one to the other.
        m_session->components.patientSearch->patients.insert(m_visitHospNum, p);
        QStringList labelsAfter;
        whenShown<frmProcPosted>([&](frmProcPosted *s) {
            chooseType(s->cboPatientType, 1);
            QTest::keyClicks(s->txtRequestEntry, m_visit);
            // Must be set up before the Enter below: that key press opens the lookup window
            // modally and returns only after the window has closed.
            whenModal([](QWidget *w) {
                auto *window = qobject_cast<patients::frmDisplayOutPatient *>(w);
                QVERIFY(window);
                // Row 0 is the heading, so more than one row means that the visit has been listed
                // and Enter has something to choose.
                QTRY_VERIFY(window->grdDispWindow->Rows() > 1);
                QTest::keyClick(window->grdDispWindow, Qt::Key_Return);
            });
            QTest::keyClick(s->txtRequestEntry, Qt::Key_Return);
            // By now the lookup has closed and the ledger was previewed, so the number box and the
            // labels must be empty again.
            labelsAfter << s->txtRequestEntry->text() << s->lblRequestEntry[0]->text() << s->lblRequestEntry[3]->text();
            s->hide();
        });
        ui::screens().showModal(QStringLiteral("frmProcPosted"), {{QStringLiteral("ChargeSlipMode"), false}});
        QCOMPARE(m_previews.size(), 1);
        const QStringList values = m_previews.first().texts();
        QCOMPARE(values.value(0), QStringLiteral("O"));
        QCOMPARE(values.value(1), m_visit);
        QCOMPARE(values.value(5), QStringLiteral("GARCIA, ELMER PASCUAL"));
        QCOMPARE(values.value(8), QStringLiteral("P-0001"));
        QCOMPARE(values.value(10), m_visitHospNum);
        QCOMPARE(values.value(11), QStringLiteral("12/21/2026 08:15:00 AM"));
        // 16:40 becomes 04:40:00 PM; a visit not yet discharged leaves the place empty.
        QCOMPARE(values.value(12), discharged ? QStringLiteral("12/21/2026 04:40:00 PM") : QString());
        // An out-patient has no room, so OPD stands in the room's place.
        QCOMPARE(values.value(13), QStringLiteral("OPD"));
        QVERIFY(m_previews.first().text.contains(mine));
        QCOMPARE(labelsAfter, (QStringList{QString(), QString(), QString()}));
    }

    // Opens the screen twice. The first time an unknown out-patient is refused, the type is
    // released again and the exit question is answered No, then Yes. The second time the duplicate
    // charge slip mode gets a known admission and must produce no ledger.
    void ledgerRefusalsAndModes()
    {
        QString heading;
        bool typeBack = false;
        whenShown<frmProcPosted>([&](frmProcPosted *s) {
            chooseType(s->cboPatientType, 1);
            QTest::keyClicks(s->txtRequestEntry, QStringLiteral("zzqnobody"));
            QCOMPARE(s->txtRequestEntry->text(), QStringLiteral("ZZQNOBODY"));
            QTest::keyClick(s->txtRequestEntry, Qt::Key_Return);
            // The second button goes back to the choice of type: the type can be chosen again and
            // the number box is locked until it is.
            QTest::mouseClick(s->cmdRequestEntry[1], Qt::LeftButton);
            typeBack = s->cboPatientType->isEnabled() && !s->txtRequestEntry->isEnabled();
            // After No the window stays and the ledger flag stays on; only Yes lets the second
            // click end showModal.
            m_session->messages.answer(ui::Answer::No);
            QTest::mouseClick(s->cmdRequestEntry[0], Qt::LeftButton);
            QVERIFY(s->isVisible());
            QVERIFY(core::session().DisplayerForLedger);
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdRequestEntry[0], Qt::LeftButton);
        });
        ui::screens().showModal(QStringLiteral("frmProcPosted"), {{QStringLiteral("ChargeSlipMode"), false}});
        QCOMPARE(m_session->messages.shown.first().text, QStringLiteral("OPD Patient Not Found!"));
        QVERIFY(typeBack);

        // The admission is registered here so that the missing preview below comes from the mode
        // and not from an unknown number.
        m_session->components.patientSearch->admissions.insert(m_admission, admission());
        whenShown<frmProcPosted>([&](frmProcPosted *s) {
            heading = s->lblHeader.first()->text();
            QTest::keyClicks(s->txtRequestEntry, m_admission);
            QTest::keyClick(s->txtRequestEntry, Qt::Key_Return);
            s->hide();
        });
        ui::screens().showModal(QStringLiteral("frmProcPosted"), {{QStringLiteral("ChargeSlipMode"), true}});
        // The spaces at the end belong to the heading and are compared too.
        QCOMPARE(heading, QStringLiteral("Charge Slip(Duplicate)   "));
        QVERIFY(m_previews.isEmpty());
        QVERIFY(m_session->components.patientSearch->validated.isEmpty());
    }

    // The day's assessments; a search by name narrows them, a search that
    // finds nothing keeps the list; a double click on a heading sorts.
    void assessmentListSearchAndSort()
    {
        // The entries carry the server's time, so they fall within the day the list shows.
        const QDateTime now = db().serverNow();
        // The amounts are chosen so that sorting by name and by amount give opposite orders for
        // the two entries that the search leaves: 850 comes before 2400, but second by name.
        const QList<std::pair<QString, double>> people = {{QStringLiteral("ZAMORA, PEDRO LIM"), 850},
                                                          {QStringLiteral("ABAD, LUZ REYES"), 120},
                                                          {QStringLiteral("ZAMORA, ANA CRUZ"), 2400}};
        // The index makes the numbers distinct, from W770 and LB990 up to W772 and LB992, so each
        // person is an assessment of their own.
        for (int i = 0; i < people.size(); ++i)
            db().call(QStringLiteral("LAB_AssessmentEntry"),
                      {people.at(i).first, m_exam, people.at(i).second, QStringLiteral("E0103"), now, 0, 1,
                       QStringLiteral("0"), QString(), QString(), QStringLiteral("0"), QStringLiteral("N"), 0, 0,
                       QStringLiteral("W77%1").arg(i), QStringLiteral("LB99%1").arg(i), QStringLiteral("W77%1").arg(i),
                       QStringLiteral("LB"), QString(), QString(), 0, 0});
        QStringList first, narrowed, kept, sortedNames, afterRowClick;
        QString typed;
        whenShown<frmListAssessment>([&](frmListAssessment *s) {
            ui::FlexGrid *g = s->mfgrdPatient;
            // Later checks only ask whether names are in this first list, since the day may hold
            // other assessments too.
            first = column(g, 0);
            QCOMPARE(g->ColWidth(0), 3500);
            QVERIFY(!s->cmdPrint->isVisible());
            QVERIFY(!s->cmdRevoke->isVisible());
            // Typed in lower case and expected in capitals, as the names are stored.
            QTest::keyClicks(s->txtAssesNo, QStringLiteral("zamora"));
            typed = s->txtAssesNo->text();
            QTest::keyClick(s->txtAssesNo, Qt::Key_Return);
            narrowed = column(g, 0);
            s->txtAssesNo->clear();
            QTest::keyClicks(s->txtAssesNo, QStringLiteral("QQNOBODY"));
            QTest::mouseClick(s->cmdSearch, Qt::LeftButton);
            kept = column(g, 0);
            QHeaderView *header = g->horizontalHeader();
            // A point 10 pixels inside the column's heading at half its height, in the coordinates
            // of the header's viewport, to which the clicks are sent.
            const QPoint heading(header->sectionViewportPosition(0) + 10, header->height() / 2);
            // A user's double click starts with a single one, so both events are sent.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
            QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, heading);
            sortedNames = column(g, 0);
            // Column 4 holds the amounts. They must sort as numbers: as text, 2400 would come
            // before 850.
            const QPoint amounts(header->sectionViewportPosition(4) + 10, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, amounts);
            QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, amounts);
            const QStringList byAmount = column(g, 0);
            // The first data cell. A double click here, outside the heading, must leave the order
            // as it was.
            const QRect cell = g->visualRect(g->model()->index(0, 0));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
            afterRowClick = column(g, 0);
            QCOMPARE(afterRowClick, byAmount);
            QCOMPARE(byAmount, (QStringList{QStringLiteral("ZAMORA, PEDRO LIM"), QStringLiteral("ZAMORA, ANA CRUZ")}));
            // Escape closes this screen without a question; the check that no message was shown
            // relies on it.
            QTest::keyClick(s->txtAssesNo, Qt::Key_Escape);
        });
        ui::screens().showModal(QStringLiteral("frmListAssessment"));
        QVERIFY(first.contains(QStringLiteral("ABAD, LUZ REYES")));
        QVERIFY(first.contains(QStringLiteral("ZAMORA, PEDRO LIM")));
        QCOMPARE(typed, QStringLiteral("ZAMORA"));
        QCOMPARE(narrowed.size(), 2);
        for (const QString &n : narrowed)
            QVERIFY(n.startsWith(QStringLiteral("ZAMORA")));
        // The search without a match leaves the two entries of the search before it, not the full
        // list of the day.
        QCOMPARE(kept, narrowed);
        QCOMPARE(sortedNames, (QStringList{QStringLiteral("ZAMORA, ANA CRUZ"), QStringLiteral("ZAMORA, PEDRO LIM")}));
        QVERIFY(m_session->messages.shown.isEmpty());
    }

    // The hidden Re-Print: the assessment's lines as print rows, the last
    // line's package and the server's date on the slip.
    void hiddenAssessmentReprint()
    {
        const QDateTime now = db().serverNow();
        // Takes the first package, an exam with Form K. If the table has none, the name stays
        // empty and the slip is expected to show none.
        const db::Recordset packages =
            db().query(QStringLiteral("SELECT LabExamID, LabExam FROM Build_File..tbCoLabExam WHERE Form = 'K' ORDER BY LabExamID LIMIT 1"));
        const QString package = packages.isEmpty() ? QString() : packages.text(1);
        // Two lines of one assessment, for 300 and 301, which the slip has to add up to 601.00.
        // Only the second carries the package, so the test shows that the last line decides.
        for (int line = 0; line < 2; ++line)
            db().call(QStringLiteral("LAB_AssessmentEntry"),
                      {QStringLiteral("BELTRAN, NOEL DIAZ"), m_exam, 300 + line, QStringLiteral("E0103"), now, line, 1,
                       QStringLiteral("0"), line == 1 && !packages.isEmpty() ? packages.text(0) : QString(), QString(),
                       QStringLiteral("0"), QStringLiteral("N"), 0, 0, QStringLiteral("W7801"), QStringLiteral("LB9801"),
                       QStringLiteral("W7801"), QStringLiteral("LB"), QString(), QString(), 0, 0});
        whenShown<frmListAssessment>([&](frmListAssessment *s) {
            // Column 3 holds the assessment number; as in the slip grid, a missing one gives row 0
            // and fails the check.
            const int row = int(column(s->mfgrdPatient, 3).indexOf(QStringLiteral("LB9801"))) + 1;
            QVERIFY(row > 0);
            s->mfgrdPatient->setRow(row);
            s->cmdPrint_Click(); // the button stays hidden
            s->hide();
        });
        ui::screens().showModal(QStringLiteral("frmListAssessment"));
        QCOMPARE(m_previews.size(), 1);
        const Preview &p = m_previews.first();
        QCOMPARE(p.caption, QStringLiteral("Reprinting AssessmentSlip"));
        // Checked first, because at() needs a valid position and the highest one read below is 15.
        QCOMPARE(p.values.size(), 17);
        QCOMPARE(p.values.at(0).toString(), QStringLiteral("BELTRAN, NOEL DIAZ"));
        QCOMPARE(p.values.at(3).toString(), QStringLiteral("LB9801"));
        // Compares the day only, as the slip is made some time after now was read.
        QCOMPARE(p.values.at(9).toDate(), now.date());
        QCOMPARE(p.values.at(12).toString(), QStringLiteral("Duplicate Copy"));
        QCOMPARE(p.values.at(14).toString(), package);
        QCOMPARE(p.values.at(15).toString(), charging::printRowsKey());
        QVERIFY2(p.text.contains(QStringLiteral("LB9801")), qPrintable(p.text));
        QVERIFY(p.text.contains(QStringLiteral("601.00")));
    }

    // The hidden cancellation refuses paid and revoked assessments and
    // revokes an unpaid one.
    void hiddenAssessmentCancel_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("paid") << "paid" << "Entry is already Paid.";
        QTest::newRow("revoked") << "revoked" << "Entry is already Revoked.";
        QTest::newRow("unpaid") << "unpaid" << "Data is Successfully Revoked.";
    }
    // Runs the hidden handler on one assessment per state and checks the message, whether the
    // screen closed and the status left in the table.
    void hiddenAssessmentCancel()
    {
        QFETCH(QString, state);
        QFETCH(QString, message);
        // The first letter of the state makes the number: LB97P, LB97R and LB97U. The rows stay in
        // the table between runs, so each state needs its own.
        const QString number = QStringLiteral("LB97") + state.left(1).toUpper();
        db().call(QStringLiteral("LAB_AssessmentEntry"),
                  {QStringLiteral("CRUZ, ELENA"), m_exam, 500, QStringLiteral("E0103"), db().serverNow(), 0, 1,
                   QStringLiteral("0"), QString(), QString(), QStringLiteral("0"), QStringLiteral("N"), 0, 0,
                   QStringLiteral("W7900"), number, QStringLiteral("W7900"), QStringLiteral("LB"), QString(), QString(), 0, 0});
        // A receipt number in ORNum marks an assessment as paid, and Status R marks it as revoked.
        if (state == QLatin1String("paid"))
            db().execute(QStringLiteral("UPDATE Laboratory..tbLabAssessment SET ORNum = '0091500' WHERE AssessmentNum = ?"), {number});
        if (state == QLatin1String("revoked"))
            db().execute(QStringLiteral("UPDATE Laboratory..tbLabAssessment SET Status = 'R' WHERE AssessmentNum = ?"), {number});
        bool closed = false;
        // Prepared before the screen opens, because the handler asks for confirmation first.
        m_session->messages.answer(ui::Answer::Yes);
        whenShown<frmListAssessment>([&](frmListAssessment *s) {
            const int row = int(column(s->mfgrdPatient, 3).indexOf(number)) + 1;
            QVERIFY(row > 0);
            s->mfgrdPatient->setRow(row);
            s->cmdRevoke_Click();
            // Read before hide(), after which the window would count as closed in each case.
            closed = !s->isVisible();
            s->hide();
        });
        ui::screens().showModal(QStringLiteral("frmListAssessment"));
        // The question comes even for a paid or revoked entry; the refusal or the success follows
        // as the last message.
        QCOMPARE(m_session->messages.shown.first().text, QStringLiteral("Are you sure you want to CANCEL request/s?"));
        QCOMPARE(m_session->messages.last(), message);
        // Only a successful cancellation closes the screen; a refusal leaves it open.
        QCOMPARE(closed, state == QLatin1String("unpaid"));
        const QString status = db().query(QStringLiteral("SELECT MAX(Status) FROM Laboratory..tbLabAssessment WHERE AssessmentNum = ?"),
                                          {number})
                                   .text(0);
        // A paid entry keeps its empty status. R was set by the test for the revoked row and by
        // the handler for the unpaid one.
        QCOMPARE(status, state == QLatin1String("paid") ? QString() : QStringLiteral("R"));
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the generated .moc has to be included
// after it; without that, its meta-object code would be missing at link time.
LAB_TEST_MAIN(tst_ChargeDocuments)
#include "tst_chargedocuments.moc"
