/*
 * Opens frmBackLogEntry in the real screen host, works it with mouse and keys, and compares its
 * boxes, the messages, the database rows and the printed PDF with what is expected. Each test or
 * data row gets a new session and printout folder from init, while one TestDatabase serves the
 * whole run, so saved rows stay and each saving test takes its own CS #. The steps build on one
 * another: patient unlocks the doctor box, header opens the table, and code or line then fills it.
 * Scripted search answers are queued before the key that asks for them.
 */
#include "backlog/frmBackLogEntry.h"
#include "charging/chargeposting.h"
#include "charging/labchargeslip.h"
#include "charging/printrows.h"
#include "core/frmLABMain.h"
#include "core/modLab.h"
#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/charging/entryfixture.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace testsupport;
using backlog::frmBackLogEntry;

namespace {

// A Tuesday morning, no holiday: no night rule.
const QDateTime Weekday(QDate(2026, 3, 10), QTime(10, 0));

const QString ScreenName = QStringLiteral("frmBackLogEntry");
// Compared word for word: the tests tell a closing that asked from one that did not by looking for
// this text among the messages.
const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");

// A confined patient as the admission search hands it over, in room 312-B.
hospital::AdmissionRecord admission(const QString &number, const QString &roomClass)
{
    hospital::AdmissionRecord a = entryfixture::admission(number, roomClass);
    a.Room.Text = QStringLiteral("312-B");
    return a;
}

} // namespace

// The manual backlog entry driven with the keys: the three kinds of patient,
// the header, the exam lines, the save under "M" + CS # + "L" and what the
// laboratory master then holds; the build-file password in front of it.
class tst_BacklogEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LoggedInSession> m_session;
    std::unique_ptr<QTemporaryDir> m_printouts;

    db::Connection &db() { return *m_session->connection; }
    // The charge slip counter of the laboratory. A backlog is saved under the number typed as CS
    // #, so this value has to stay the same over a save.
    qint64 counter() { return db().query(QStringLiteral("SELECT ChargeSlip FROM Laboratory..tbLabSlip")).number(0); }
    QStringList messages() const { return m_session->messages.texts(); }
    QString lastMessage() const { return m_session->messages.last(); }
    int linesUnder(const QString &reference)
    {
        // Takes the full reference: CS # 4242 is looked up as M4242L. The count is of saved exams,
        // so a profile of four exams counts as four.
        return int(db().query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabMaster WHERE RefNum = ?"), {reference})
                       .number(0));
    }

    // Queues the exam for a coming search, so one call is needed for each code about to be looked
    // up.
    void searchFinds(const QString &code) { entryfixture::examSearchFinds(*m_session, code); }
    void doctorIsChosen(const char *code, const char *last, const char *first)
    {
        entryfixture::doctorIsChosen(*m_session, entryfixture::doctor(code, last, first));
    }

    // The screen as the main window opens it, worked while it shows.
    void open(const std::function<void(frmBackLogEntry *)> &work)
    {
        // A failed check inside work leaves only that function, and control comes back here to
        // close the screen, so the modal loop still ends. The flag stays false when the window was
        // not of the expected class or never became active.
        bool worked = false;
        whenModal(
            [&](QWidget *w) {
                auto *s = qobject_cast<frmBackLogEntry *>(w);
                QVERIFY(s);
                // The hasFocus checks hold only in the active window, so nothing is typed before
                // that.
                QVERIFY(QTest::qWaitForWindowActive(s));
                work(s);
                worked = true;
                // work may have closed the screen itself. If not, Yes is queued before Unload,
                // since closing an unsaved entry asks and a No would keep the screen open.
                if (s->isVisible()) {
                    m_session->messages.answer(ui::Answer::Yes);
                    s->Unload();
                }
            },
            20000);
        // Returns only once the screen has closed, which is why whenModal is armed before it.
        const ui::ScreenResult r = ui::screens().showModal(ScreenName);
        QVERIFY(r.opened);
        QVERIFY(worked);
    }

    // The type is clicked first because changing it clears the boxes: 0 is a walk-in, 1 a charge
    // patient, 2 a confined one. The number goes into the name box, where Return looks it up and
    // the patient's name takes its place.
    static void patient(frmBackLogEntry *s, int type, const QString &text)
    {
        QTest::mouseClick(s->optPatientType[size_t(type)], Qt::LeftButton);
        QTest::keyClicks(s->txtLName, text);
        QTest::keyClick(s->txtLName, Qt::Key_Return);
    }
    // The doctor by code, the CS # and the OR #, which opens the table.
    void header(frmBackLogEntry *s, const QString &csNum, const QString &orNum)
    {
        doctorIsChosen("1011", "SANTIAGO", "MARIA LOURDES");
        QTest::keyClicks(s->txtDoctorID, QStringLiteral("1011"));
        QTest::keyClick(s->txtDoctorID, Qt::Key_Return);
        // Return on the doctor goes to the transplant box; setting the focus passes over it and
        // the dialysis box, which stay untouched.
        s->txtCSNum->setFocus();
        QTest::keyClicks(s->txtCSNum, csNum);
        QTest::keyClick(s->txtCSNum, Qt::Key_Return);
        QVERIFY(s->txtORNum->hasFocus());
        QTest::keyClicks(s->txtORNum, orNum);
        QTest::keyClick(s->txtORNum, Qt::Key_Return);
        // Return on the OR # is what opens the table, also when the CS # or the OR # was left
        // empty.
        QVERIFY(s->fraTable->isEnabled());
        s->grdInput->setFocus();
    }
    void code(frmBackLogEntry *s, const QString &exam)
    {
        // The grid's cursor has to stand in column 1 of the row to fill, because the keys go to
        // the current cell.
        searchFinds(exam);
        QTest::keyClicks(s->grdInput, exam);
        QTest::keyClick(s->grdInput, Qt::Key_Return);
    }
    // A code, its type left for later, the cursor on the next line.
    void line(frmBackLogEntry *s, const QString &exam)
    {
        code(s, exam);
        // Escape leaves the type cell but also raises the exit question, and the screen stays
        // open. A test that counts that question has to allow one for each call of line.
        key(s, Qt::Key_Escape);
        // The entry line is the last row: with the first code in row 1, this moves to row 2.
        s->grdInput->setRow(s->grdInput->Rows() - 1);
        s->grdInput->setCol(1);
    }
    static void key(frmBackLogEntry *s, Qt::Key k) { QTest::keyClick(s->grdInput, k); }
    // Lines start at row 1. Of the columns, 1 holds the code, 2 the name, 3 the type, 5 the
    // specimen, 7 the item price, 11 the reader and 12 the reader's fee.
    static QString cell(frmBackLogEntry *s, int row, int col) { return s->grdInput->Get_CellText(row, col); }

private slots:
    void initTestCase()
    {
        // Comes first, so that no test prints on a real printer; if it fails, Qt Test runs none of
        // the slots.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>();
    }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        // Fixes the server clock: the request time, the stored RequestDate and the time on the
        // slip all come out as 10 March 2026, 10:00.
        db::setServerClockOverride(Weekday);
        // A new folder each time, so a test that counts PDFs finds its own printouts alone.
        m_printouts = std::make_unique<QTemporaryDir>();
        reportfixture::printIntoFolder(m_printouts->path());
    }
    void cleanup()
    {
        // Runs after a failed test as well, so no session is carried into the next one.
        m_session.reset();
    }

    // Each row states what the look-up must put in the boxes. An empty name, sex or status is not
    // compared exactly, and the class at index 6 also goes into the scripted admission.
    void eachPatientTypeIsFound_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("forwarded");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("boxes"); // hospital no., ID no., name, sex, status, account, class, room
        QTest::addColumn<QString>("itemPrice"); // of the FBS, by the class
        QTest::addColumn<QString>("readerFee"); // of the smear's reader
        // Typed in small letters and expected in capitals. Without the service tick the room is
        // OPD, with it OPS.
        QTest::newRow("walk-in") << 0 << "w1001" << false << "Transaction No. :"
                                 << QStringList{"W1001", "W1001", "", "", "", "", "A", "OPD"} << "195.00" << "325";
        QTest::newRow("walk-in forwarded to the out-patient service")
            << 0 << "W1001" << true << "Transaction No. :" << QStringList{"W1001", "W1001", "", "", "", "", "A", "OPS"}
            << "195.00" << "325";
        QTest::newRow("charge patient") << 1 << "o2900001" << false << "Hospital No. :"
                                        << QStringList{"100901", "O2900001", "DELA PAZ, MA. LOURDES GUEVARRA", "F",
                                                       "", "", "A", "OPD"}
                                        << "195.00" << "325";
        QTest::newRow("charge patient forwarded") << 1 << "O2900001" << true << "Hospital No. :"
                                                  << QStringList{"100901", "O2900001", "", "", "", "", "A", "OPS"}
                                                  << "195.00" << "325";
        QTest::newRow("confined, class C") << 2 << "1000003" << false << "Hospital No. :"
                                           << QStringList{"100002", "1000003", "SANTOS, MARIA CLARA REYES", "F", "Married",
                                                          "", "C", "312-B"}
                                           << "165.00" << "275";
        // The tick does not touch a confined patient's room, which stays 312-B. Class E has no
        // item price, .00, yet its reader's fee is 225.
        QTest::newRow("confined, class E: no rate") << 2 << "1000003" << true << "Hospital No. :"
                                                    << QStringList{"100002", "1000003", "", "", "", "", "E", "312-B"}
                                                    << ".00" << "225";
    }
    void eachPatientTypeIsFound()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(bool, forwarded);
        QFETCH(QString, caption);
        QFETCH(QStringList, boxes);
        QFETCH(QString, itemPrice);
        QFETCH(QString, readerFee);
        m_session->components.patientSearch->admissions.insert(QStringLiteral("1000003"),
                                                              admission(QStringLiteral("1000003"), boxes.at(6)));
        // An admission another screen left in the search prices no walk-in's reader.
        m_session->components.patientSearch->admissions.insert(QStringLiteral("1000004"),
                                                              admission(QStringLiteral("1000004"), QStringLiteral("B")));
        QVERIFY(m_session->components.patientSearch->ValidateAdmission(QStringLiteral("1000004")));
        // What the searches read: the walk-in and the visit from the demo hospital.
        const db::Recordset walkIn = db().query(QStringLiteral(
            "SELECT LastName || ', ' || FirstName || ' ' || MiddleName, Sex FROM Patient_Data..tbCashPatient WHERE HospNum = 'W1001'"));
        open([&](frmBackLogEntry *s) {
            // Ticked before the look-up, because the room is settled there: a later click no
            // longer changes it.
            if (forwarded)
                QTest::mouseClick(s->chkService, Qt::LeftButton);
            patient(s, type, typed);
            QCOMPARE(s->lblRequest[13]->text(), caption);
            QCOMPARE(s->txtHospNum->text(), boxes.at(0));
            QCOMPARE(s->txtIdNumber->text(), boxes.at(1));
            if (type == 0) {
                QCOMPARE(s->txtLName->text(), walkIn.text(0));
                QCOMPARE(s->txtSex->text(), walkIn.text(1));
            } else if (!boxes.at(2).isEmpty()) {
                QCOMPARE(s->txtLName->text(), boxes.at(2));
                QCOMPARE(s->txtSex->text(), boxes.at(3));
            }
            if (!boxes.at(4).isEmpty())
                QCOMPARE(s->txtStatus->text(), boxes.at(4));
            QVERIFY(!s->txtStatus->text().isEmpty());
            QCOMPARE(s->txtRoomClassId->text(), boxes.at(6));
            QCOMPARE(s->txtRoom->text(), boxes.at(7));
            // Of the three types only a charge patient comes with an account number.
            if (type == 1)
                QVERIFY(!s->txtAccountNum->text().isEmpty());
            else
                QVERIFY(s->txtAccountNum->text().isEmpty());
            // Worked out by core::ComputeAge itself, so the expected age moves with the date
            // instead of failing after a birthday.
            if (type == 2)
                QCOMPARE(s->txtAge->text(), core::ComputeAge(QStringLiteral("01/15/1991")));
            QVERIFY(s->txtLName->isReadOnly());
            QVERIFY(s->txtDoctorID->hasFocus());
            QVERIFY(s->cboTransplant->isEnabled() && s->cboDialysis->isEnabled() && s->cmdBrowseDoctor->isEnabled());
            QVERIFY(!s->fraTable->isEnabled());

            // Unticking the box afterwards leaves the room as the look-up set it.
            QTest::mouseClick(s->chkService, Qt::LeftButton);
            // In rows without the tick this click sets it, so the check covers both directions.
            QCOMPARE(s->txtRoom->text(), boxes.at(7));

            header(s, QStringLiteral("500"), QStringLiteral("OR1"));
            line(s, QStringLiteral("201"));
            QCOMPARE(cell(s, 1, 7), itemPrice);
            // The reader's fee of the patient's own class.
            code(s, QStringLiteral("105"));
            key(s, Qt::Key_Return);
            // On exam 105 Return takes the type as it stands and goes to the reader's column; on
            // 201 the same key opens the specimen list.
            QCOMPARE(s->grdInput->Col(), 11);
            doctorIsChosen("1001", "VILLANUEVA", "GRACE");
            QTest::keyClicks(s->grdInput, QStringLiteral("villanueva"));
            key(s, Qt::Key_Return);
            // The fee follows the patient's class even where the item has no price: 225 for class
            // E, against 325 for A and 275 for C.
            QCOMPARE(cell(s, 2, 12), readerFee);
        });
    }

    // Three entries become six rows: exam 201, the four members of profile 901 and exam 105. The
    // lines are entered with Return throughout; line is not used, because its Escape would raise
    // the exit question that must not appear here.
    void aBacklogIsSavedAndReadBack()
    {
        // A member of the lipid profile always runs on its own specimen.
        db().execute(QStringLiteral("UPDATE Build_File..tbCoLabProfileDetail SET FixedSpecimen = '1', SpecimenID = 1 "
                                    "WHERE ProfileID = 901 AND ExamID = 210"));
        const qint64 before = counter();
        QString total;
        open([&](frmBackLogEntry *s) {
            QTest::mouseClick(s->chkService, Qt::LeftButton);
            patient(s, 1, QStringLiteral("o2900001"));
            doctorIsChosen("1011", "SANTIAGO", "MARIA LOURDES");
            QTest::keyClicks(s->txtDoctorID, QStringLiteral("1011"));
            QTest::keyClick(s->txtDoctorID, Qt::Key_Return);
            QCOMPARE(s->txtDoctorName->text(), QStringLiteral("DR. MARIA LOURDES SANTIAGO"));
            QVERIFY(s->cboTransplant->hasFocus());
            // One Down here and two on the dialysis box come back below as Transplant 1 and
            // Dialysis 2.
            QTest::keyClick(s->cboTransplant, Qt::Key_Down);
            QTest::keyClick(s->cboTransplant, Qt::Key_Return);
            QTest::keyClick(s->cboDialysis, Qt::Key_Down);
            QTest::keyClick(s->cboDialysis, Qt::Key_Down);
            QTest::keyClick(s->cboDialysis, Qt::Key_Return);
            QVERIFY(s->txtCSNum->hasFocus());
            // Only the digits of the CS # stay.
            QTest::keyClicks(s->txtCSNum, QStringLiteral("12a3-4 5x"));
            // Backspace has to get through the digit filter: 12345 becomes 1234, and the 5 typed
            // next restores it.
            QTest::keyClick(s->txtCSNum, Qt::Key_Backspace);
            QTest::keyClicks(s->txtCSNum, QStringLiteral("5"));
            QCOMPARE(s->txtCSNum->text(), QStringLiteral("12345"));
            QTest::keyClick(s->txtCSNum, Qt::Key_Return);
            QTest::keyClicks(s->txtORNum, QStringLiteral("OR-778812"));
            QVERIFY(!s->fraTable->isEnabled());
            QTest::keyClick(s->txtORNum, Qt::Key_Return);
            QVERIFY(s->fraTable->isEnabled() && s->grdInput->isVisible());
            // Button 0 saves, 1 saves and exits, 3 saves and prints.
            QVERIFY(s->cmdRequestEntry[0]->isEnabled() && s->cmdRequestEntry[1]->isEnabled()
                    && s->cmdRequestEntry[3]->isEnabled());
            s->grdInput->setFocus();

            // A single exam, ROUTINE, on serum picked from its two specimens.
            code(s, QStringLiteral("201"));
            QCOMPARE(cell(s, 1, 2), QStringLiteral("FASTING BLOOD SUGAR (FBS)"));
            key(s, Qt::Key_Return);
            QVERIFY(s->fraSpecimen->isVisible());
            const QList<QTreeWidgetItem *> serum = s->lvwSpecimen->findItems(QStringLiteral("SERUM"), Qt::MatchExactly, 1);
            QCOMPARE(serum.size(), 1);
            // Steps down once for each row above serum, so the test does not rely on the order of
            // the specimens. It does count on the list starting at its first row.
            for (int i = 0; i < s->lvwSpecimen->indexOfTopLevelItem(serum.first()); ++i)
                QTest::keyClick(s->lvwSpecimen, Qt::Key_Down);
            QTest::keyClick(s->lvwSpecimen, Qt::Key_Return);
            QCOMPARE(cell(s, 1, 5), QStringLiteral("SERUM"));
            QCOMPARE(cell(s, 1, 6), QStringLiteral("1"));
            QCOMPARE(cell(s, 1, 9), QStringLiteral("195.00"));
            key(s, Qt::Key_Return);

            // A charging profile, STAT by day at its markup.
            QCOMPARE(s->grdInput->Row(), 2);
            code(s, QStringLiteral("901"));
            // S in the type cell chooses STAT. Return then fills in the specimen without a pick
            // from the list and goes on to row 3.
            QTest::keyClick(s->grdInput, Qt::Key_S);
            key(s, Qt::Key_Return);
            QCOMPARE(cell(s, 2, 3), QStringLiteral("STAT"));
            QCOMPARE(cell(s, 2, 5), QStringLiteral("SERUM"));

            // A smear with a reader, whose class-A fee comes with him.
            QCOMPARE(s->grdInput->Row(), 3);
            code(s, QStringLiteral("105"));
            key(s, Qt::Key_Return);
            QCOMPARE(s->grdInput->Col(), 11);
            doctorIsChosen("1001", "VILLANUEVA", "GRACE");
            QTest::keyClicks(s->grdInput, QStringLiteral("villanueva"));
            key(s, Qt::Key_Return);
            QCOMPARE(cell(s, 3, 11), QStringLiteral("VILLANUEVA,GRACE"));
            QCOMPARE(cell(s, 3, 12), QStringLiteral("325"));
            // Taken before the save, which clears the form.
            total = s->lblBatchTotal->text();

            QTest::mouseClick(s->cmdRequestEntry[0], Qt::LeftButton);
            // Cleared for the next patient; Save/Exit keeps its state.
            QVERIFY(s->txtLName->text().isEmpty() && !s->txtLName->isReadOnly());
            QVERIFY(s->txtCSNum->text().isEmpty() && s->txtORNum->text().isEmpty());
            QVERIFY(!s->fraTable->isEnabled() && !s->grdInput->isVisible());
            QVERIFY(!s->cmdRequestEntry[0]->isEnabled() && !s->cmdRequestEntry[3]->isEnabled());
            QVERIFY(s->cmdRequestEntry[1]->isEnabled());
            // The reference, name and time of the last save outlive the clearing of the boxes; CS
            // # 12345 gives M12345L.
            QCOMPARE(s->backlogReference(), QStringLiteral("M12345L"));
            QCOMPARE(s->savedPatientName(), QStringLiteral("DELA PAZ, MA. LOURDES GUEVARRA"));
            QCOMPARE(s->requestDateTime(), Weekday);
            // After a committed save the screen closes without a question.
            QTest::keyClick(s->txtLName, Qt::Key_Escape);
            QVERIFY(!s->isVisible());
        });
        // 195 for exam 201, 1,436.50 for the profile, 520 for the smear and 325 for its reader.
        // The profile costs 1,105 as ROUTINE, as the slip in the next test shows, and STAT by day
        // makes that 1.3 times as much.
        QCOMPARE(total, QStringLiteral("P 2476.5"));
        QVERIFY(!messages().contains(ExitQuestion));

        // The 25 values of each line as the laboratory master keeps them.
        const db::Recordset rows = db().query(QStringLiteral(
            "SELECT HospNum, IdNum, ExamID, Amount, UserID, PatientClass, RoomID, DoctorID, Stat, RefNum, Quantity, "
            "RequestDate, Remarks, Transplant, Dialysis, SpecimenID, NurseRequestNum, ProfileID, ReaderID, ReaderFee, "
            "DoctorName, "
            "OpService, ORNum, Status FROM Laboratory..tbLabMaster WHERE RefNum = 'M12345L' ORDER BY RequestNum"));
        // Read as values: numbers as the program shows them, the date stored.
        QStringList seen;
        for (int r = 0; r < rows.recordCount(); ++r) {
            QStringList values;
            for (int c = 0; c < rows.fieldCount(); ++c) {
                const QVariant v = rows.valueAt(r, c);
                const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                    || v.typeId() == QMetaType::Int;
                // Column 11 is RequestDate and goes through the date reader. Numbers are brought
                // to one form, so an amount held as a double or as an integer reads 195 either
                // way.
                values << (c == 11 ? dates::stored(dates::readDateTime(v)) : number ? QString::number(v.toDouble())
                                                                                     : v.toString());
            }
            seen << values.join(QLatin1Char('|'));
        }
        // The strings join in the order of the SELECT. For exam 201, 2 is followed by three empty
        // fields and 0: specimen 2, no nurse request, no profile, no reader and no fee.
        const QString head = QStringLiteral("100901|O2900001|");
        const QString common = QStringLiteral("|E0102||OPS|1011|");
        const QString tail = QStringLiteral("|DR. MARIA LOURDES SANTIAGO|1|OR-778812|1");
        const QString when = QStringLiteral("|2026-03-10 10:00:00||1|2|");
        // Sorted by RequestNum, the rows keep the order of entry, and the members of 901 each
        // carry the profile's number and an amount of their own. Exam 210 shows specimen 1 from
        // the update at the top, the other members serum, which is 2.
        QCOMPARE(seen, (QStringList{
                            head + "201|195" + common + "N|M12345L|1" + when + "2|||" + "|0" + tail,
                            head + "207|180" + common + "Y|M12345L|1" + when + "2||901|" + "|0" + tail,
                            head + "208|225" + common + "Y|M12345L|1" + when + "2||901|" + "|0" + tail,
                            head + "209|270" + common + "Y|M12345L|1" + when + "2||901|" + "|0" + tail,
                            head + "210|225" + common + "Y|M12345L|1" + when + "1||901|" + "|0" + tail,
                            head + "105|520" + common + "N|M12345L|1" + when + "1|||1001|325" + tail,
                        }));
        // Lines only: nothing charged, no log-book line, no number drawn.
        QCOMPARE(counter(), before);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Billing..tbBillingCharge WHERE RefNum = 'M12345L'")).number(0), 0.0);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) FROM Station..tbNurseLogBook WHERE RefNum = 'M12345L'")).number(0), 0.0);
        // Puts the profile back, as the database is shared and the next test enters 901 again.
        db().execute(QStringLiteral("UPDATE Build_File..tbCoLabProfileDetail SET FixedSpecimen = '', SpecimenID = 2 "
                                    "WHERE ProfileID = 901 AND ExamID = 210"));
    }

    void savePrintPrintsTheChargeSlipOfTheLines()
    {
        open([&](frmBackLogEntry *s) {
            QTest::mouseClick(s->chkService, Qt::LeftButton);
            patient(s, 1, QStringLiteral("O2900001"));
            header(s, QStringLiteral("60601"), QStringLiteral("OR-60601"));
            line(s, QStringLiteral("201"));
            line(s, QStringLiteral("901"));
            // Two lines read by doctors: the first is in the doctor list at
            // the print, the second no longer.
            for (const char *exam : {"105", "703"}) {
                // line is not used here, since the reader has to be typed between the code and the
                // Escape.
                code(s, QString::fromLatin1(exam));
                key(s, Qt::Key_Return);
                QCOMPARE(s->grdInput->Col(), 11);
                doctorIsChosen("1001", "VILLANUEVA", "GRACE");
                QTest::keyClicks(s->grdInput, QStringLiteral("villanueva"));
                key(s, Qt::Key_Return);
                key(s, Qt::Key_Escape);
                s->grdInput->setRow(s->grdInput->Rows() - 1);
                s->grdInput->setCol(1);
            }
            doctorIsChosen("1001", "VILLANUEVA", "GRACE");
            // Queued in the order of the lines: the answer for 105 first, then none for 703.
            m_session->components.codeSearch->answers.enqueue(FakeCodeSearch::none());
            QTest::mouseClick(s->cmdRequestEntry[3], Qt::LeftButton);
            QVERIFY(s->txtLName->text().isEmpty()); // printed, then cleared
        });
        // One for 201, four for the profile and one each for 105 and 703.
        QCOMPARE(linesUnder(QStringLiteral("M60601L")), 7);
        // The print rows of this session: the profile as one line, one fee row.
        const db::Recordset rows = db().query(
            QStringLiteral("SELECT Code, Description, Quantity, Amount, Remarks FROM Laboratory..tbLabChargeSlip "
                           "WHERE UserId = ? ORDER BY LineID"),
            {charging::printRowsKey()});
        QStringList printed;
        for (int r = 0; r < rows.recordCount(); ++r)
            printed << QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(rows.textAt(r, 0), rows.textAt(r, 1))
                           .arg(rows.valueAt(r, 2).toDouble())
                           .arg(rows.valueAt(r, 3).toDouble())
                           .arg(rows.textAt(r, 4));
        // The profile's four rows are printed as one at 1,105. The fee row has the reader's code
        // with a J, 1001J, and follows its exam; 703 gets none, because its reader was not found.
        // The amounts add up to 2,730, the total checked on the PDF.
        QCOMPARE(printed, (QStringList{"201|FASTING BLOOD SUGAR (FBS)|1|195|", "901|LIPID PROFILE|1|1105|",
                                       "105|PERIPHERAL BLOOD SMEAR|1|520|", "1001J|VILLANUEVA,GRACE|1|325|Professional Fee",
                                       "703|PAP SMEAR (CONVENTIONAL)|1|585|"}));

        // Printed straight away (a PDF here, no printer), under its caption.
        const QStringList files = QDir(m_printouts->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QStringLiteral("MANUAL REQUEST ENTRY CHARGESLIP PRINTOUT")));
        const QString text =
            reportfixture::squeezed(reportfixture::pdfText(QDir(m_printouts->path()).filePath(files.first())));
        const core::Session &session = core::session();
        for (const QString &seen :
             {session.HospitalTitle, session.HospitalAddress, QStringLiteral("Original Copy"),
              QStringLiteral("Charge Slip No.: M60601L"), QStringLiteral("Patient: DELA PAZ, MA. LOURDES GUEVARRA"),
              QStringLiteral("Hospital No.: 100901"), QStringLiteral("Room: OPS"),
              QStringLiteral("Requested by: DR. MARIA LOURDES SANTIAGO"), QStringLiteral("03/10/2026 10:00:00 AM"),
              QStringLiteral("OP-SERVICE"), QStringLiteral("1001J VILLANUEVA,GRACE 1 325.00"),
              QStringLiteral("901 LIPID PROFILE 1 1,105.00"), QStringLiteral("Total Charges 2,730.00")})
            QVERIFY2(text.contains(seen), qPrintable(seen + QStringLiteral(" not in: ") + text));
    }

    // The values are matched by position alone, so one moved or left out would shift those after
    // it into the wrong places.
    void theChargeSlipTakesItsValuesInTheReportsOrder()
    {
        charging::LabChargeSlip slip;
        slip.patientName = QStringLiteral("DELA PAZ, MA. LOURDES GUEVARRA");
        slip.accountNum = QStringLiteral("5001");
        slip.hospNum = QStringLiteral("100901");
        slip.chargeSlip = QStringLiteral("M12345L");
        slip.room = QStringLiteral("OPD");
        slip.doctor = QStringLiteral("DR. LIM");
        slip.age = QStringLiteral("38");
        slip.idNumber = QStringLiteral("100901");
        slip.medTech = QStringLiteral("ANA REYES, RMT");
        // One time fills two places: the date is the tenth value, and 14:05:09 becomes 02:05:09 PM
        // as the sixteenth.
        slip.printed = QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9));
        slip.sex = QStringLiteral("F");
        slip.civilStatus = QStringLiteral("Married");
        slip.opService = true;
        const core::Session &s = core::session();
        // The print rows key goes along as the nineteenth value; the rows in tbLabChargeSlip are
        // stored under the same key as UserId.
        QCOMPARE(charging::labChargeSlipValues(slip),
                 (QVariantList{"DELA PAZ, MA. LOURDES GUEVARRA", "5001", "100901", "M12345L", "OPD", "DR. LIM", "38",
                               "100901", "ANA REYES, RMT", "03/10/2026", s.HospitalTitle, s.HospitalAddress,
                               "Original Copy", "F", "Married", "02:05:09 PM", QString(), QString(),
                               charging::printRowsKey(), s.HospitalTin, "OP-SERVICE"}));
    }

    // Exam 205 is the third of five, so two lines come before it. Three failed tries and one good
    // one must end in exactly 5 rows; if each failure left its two behind, there would be 11.
    void aFailureOnTheThirdLineLeavesNothingAndKeepsTheLines()
    {
        // Makes the insert of exam 205 into the laboratory master fail until remove is called; its
        // text has to reach the user's message.
        FailingInsert failing(db(), QStringLiteral("Laboratory..tbLabMaster"), QStringLiteral("ExamID"),
                              QStringLiteral("205"), QStringLiteral("the disk is full"));
        int linesKept = 0;
        bool stillThere = false;
        open([&](frmBackLogEntry *s) {
            patient(s, 0, QStringLiteral("W1002"));
            header(s, QStringLiteral("77001"), QStringLiteral("OR9"));
            for (const char *exam : {"201", "204", "205", "206", "102"})
                line(s, QString::fromLatin1(exam));
            // Save, Save/Print and Save/Exit in turn, each with the same error; the last must not
            // close the screen either.
            for (int button : {0, 3, 1}) {
                QTest::mouseClick(s->cmdRequestEntry[size_t(button)], Qt::LeftButton);
                QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Save Error"));
                QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Critical);
                QVERIFY(lastMessage().startsWith(QStringLiteral("Unable to Save Data!")));
                QVERIFY(lastMessage().contains(QStringLiteral("the disk is full")));
            }
            linesKept = int(charging::requestLinesOf(*s->grdInput).size());
            stillThere = s->isVisible() && s->txtCSNum->text() == QLatin1String("77001") && !s->saveSucceeded();
            // Once the cause is gone the same lines go through, under the same CS #.
            failing.remove();
            QTest::mouseClick(s->cmdRequestEntry[0], Qt::LeftButton);
            QVERIFY(s->txtLName->text().isEmpty());
        });
        QCOMPARE(linesKept, 5);
        QVERIFY(stillThere);
        QCOMPARE(linesUnder(QStringLiteral("M77001L")), 5);
    }

    // The lines and the CS # are both missing at first, and the message about the lines takes
    // precedence. Once a line is entered, the CS # is asked for.
    void aSaveNeedsLinesAndTheChargeSlipNumber()
    {
        open([&](frmBackLogEntry *s) {
            patient(s, 0, QStringLiteral("W1003"));
            header(s, QString(), QStringLiteral("OR5"));
            QTest::mouseClick(s->cmdRequestEntry[3], Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("There are no examinations to save."));
            QVERIFY(s->isVisible());
            QVERIFY(!s->savedSinceOpen());

            line(s, QStringLiteral("201"));
            QTest::mouseClick(s->cmdRequestEntry[1], Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("Please fill-in the CS #."));
            QVERIFY(s->isVisible());
            QVERIFY(s->txtCSNum->hasFocus());
            QCOMPARE(cell(s, 1, 1), QStringLiteral("201"));
        });
        // ML is the reference that an empty CS # would give.
        QCOMPARE(linesUnder(QStringLiteral("ML")), 0);
        // Nothing saved: closing asked.
        QVERIFY(messages().contains(ExitQuestion));
    }

    // The second 201 is refused as a duplicate and leaves row 2 without an amount; that row then
    // blocks the whole save.
    void aLineWithoutAnAmountStopsTheSave()
    {
        open([&](frmBackLogEntry *s) {
            patient(s, 0, QStringLiteral("W1004"));
            header(s, QStringLiteral("88"), QString());
            line(s, QStringLiteral("201"));
            code(s, QStringLiteral("201"));
            QCOMPARE(m_session->messages.shown.last().text, QStringLiteral("Item already exists!"));
            QTest::mouseClick(s->cmdRequestEntry[0], Qt::LeftButton);
            QCOMPARE(lastMessage(), QStringLiteral("Please fill-in valid Exam Codes."));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Invalid Exam Code"));
            QCOMPARE(s->grdInput->Row(), 2);
            QCOMPARE(s->grdInput->Col(), 1);
        });
        // The good line in row 1 is not saved on its own.
        QCOMPARE(linesUnder(QStringLiteral("M88L")), 0);
    }

    void theDoctorAndTheExitQuestion()
    {
        m_session->components.patientSearch->admissions.insert(QStringLiteral("1000003"),
                                                              admission(QStringLiteral("1000003"), QStringLiteral("C")));
        // Queued before the screen opens, for the first Escape.
        m_session->messages.answer(ui::Answer::No);
        bool stayed = false;
        open([&](frmBackLogEntry *s) {
            // Opened and left at once: asked, and No stays.
            QTest::keyClick(s->txtLName, Qt::Key_Escape);
            stayed = s->isVisible();
            patient(s, 0, QStringLiteral("W1001"));
            // A doctor not in the list: "0", then his name, which may not stay empty.
            QTest::keyClicks(s->txtDoctorID, QStringLiteral("0"));
            QVERIFY(s->txtDoctorName->hasFocus());
            // Leaving the box is what checks the name; the focus comes back while it is empty.
            QTest::keyClick(s->txtDoctorName, Qt::Key_Tab);
            QCOMPARE(lastMessage(), QStringLiteral("You have to fill-up doctor name first."));
            QVERIFY(s->txtDoctorName->hasFocus());
            QTest::keyClicks(s->txtDoctorName, QStringLiteral("dr. lim"));
            QCOMPARE(s->txtDoctorName->text(), QStringLiteral("DR. LIM"));
            // The list's "..." changes nothing while the code is "0".
            QTest::mouseClick(s->cmdBrowseDoctor, Qt::LeftButton);
            // A click that had asked the list would have left a search in this record.
            QVERIFY(m_session->components.codeSearch->searches.isEmpty());
            QVERIFY(!s->fraTable->isEnabled());
            // A code that is no number is refused as the box is left.
            s->txtDoctorID->setFocus();
            s->txtDoctorID->selectAll();
            QTest::keyClicks(s->txtDoctorID, QStringLiteral("X"));
            QTest::keyClick(s->txtDoctorID, Qt::Key_Tab);
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Invalid DoctorID"));
            QVERIFY(s->txtDoctorID->hasFocus());
            // Picked from the list: "LAST,FIRST", and the table opens.
            s->txtDoctorID->clear();
            // With 1 in place of 0 the button works again; the choice from the list then replaces
            // the 1 with 1002.
            QTest::keyClicks(s->txtDoctorID, QStringLiteral("1"));
            doctorIsChosen("1002", "REYES", "ANTONIO");
            QTest::mouseClick(s->cmdBrowseDoctor, Qt::LeftButton);
            QCOMPARE(s->txtDoctorID->text(), QStringLiteral("1002"));
            // The list gives the name as LAST,FIRST, while a code typed in full gives DR. and the
            // first name before the last.
            QCOMPARE(s->txtDoctorName->text(), QStringLiteral("REYES,ANTONIO"));
            QVERIFY(s->fraTable->isEnabled());
            // Another patient type drops what was typed, without a question.
            line(s, QStringLiteral("201"));
            // Taken after line, whose Escape has already asked, so only a message from the change
            // of type could raise the count.
            const int asked = int(m_session->messages.shown.size());
            QTest::mouseClick(s->optPatientType[2], Qt::LeftButton);
            QCOMPARE(int(m_session->messages.shown.size()), asked);
            QCOMPARE(s->lblRequest[13]->text(), QStringLiteral("Hospital No. :"));
            QVERIFY(s->txtLName->text().isEmpty() && !s->txtLName->isReadOnly() && s->txtLName->hasFocus());
            QVERIFY(cell(s, 1, 1).isEmpty());
            QVERIFY(!s->fraTable->isEnabled());
            // Nor does the empty doctor code hold up another patient type.
            QTest::keyClicks(s->txtLName, QStringLiteral("1000003"));
            QTest::keyClick(s->txtLName, Qt::Key_Return);
            QVERIFY(s->txtDoctorID->hasFocus());
            // The click takes the focus out of the empty doctor box, which must not bring up the
            // message for an invalid code.
            QTest::mouseClick(s->optPatientType[1], Qt::LeftButton);
            QCOMPARE(int(m_session->messages.shown.size()), asked);
            QVERIFY(s->optPatientType[1]->isChecked() && s->txtHospNum->text().isEmpty());
        });
        QVERIFY(stayed);
        // The first Esc, the one that left a type for later, and the last.
        QCOMPARE(messages().filter(ExitQuestion).size(), 3);
    }

    // The first showing leaves behind what the second must not show: type 1, a patient, CS # 4242
    // and a committed save.
    void aNewShowingStartsAfresh()
    {
        int asked = 0;
        open([&](frmBackLogEntry *s) {
            QTest::mouseClick(s->optPatientType[1], Qt::LeftButton);
            patient(s, 1, QStringLiteral("O2900001"));
            header(s, QStringLiteral("4242"), QStringLiteral("OR42"));
            line(s, QStringLiteral("201"));
            // line has already raised the exit question, so the count is taken from here.
            asked = int(messages().filter(ExitQuestion).size());
            QTest::mouseClick(s->cmdRequestEntry[1], Qt::LeftButton);
            QVERIFY(!s->isVisible());
        });
        QCOMPARE(linesUnder(QStringLiteral("M4242L")), 1);
        QCOMPARE(int(messages().filter(ExitQuestion).size()), asked); // closed after the save without a question
        open([&](frmBackLogEntry *s) {
            QVERIFY(s->optPatientType[0]->isChecked());
            QCOMPARE(s->lblRequest[13]->text(), QStringLiteral("Transaction No. :"));
            QVERIFY(s->txtLName->text().isEmpty() && !s->txtLName->isReadOnly());
            QVERIFY(s->txtCSNum->text().isEmpty() && s->txtAccountNum->text().isEmpty());
            QVERIFY(!s->txtDoctorID->isEnabled() && !s->cboTransplant->isEnabled());
            // A save leaves Save/Exit enabled, so finding it disabled shows that the new showing
            // has reset it.
            QVERIFY(!s->cmdRequestEntry[1]->isEnabled() && !s->grdInput->isVisible());
            QVERIFY(!s->savedSinceOpen());
        });
        // The second showing is closed unsaved, and that adds exactly one question.
        QCOMPARE(int(messages().filter(ExitQuestion).size()), asked + 1);
    }

    // An empty package stands for a search without a result; 999 is then typed so that the box has
    // something to look up.
    void theHiddenPackageBoxFillsTheLines_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("not found") << "" << "Invalid Package Code!" << QStringList();
        QTest::newRow("not a package") << "201" << "You can only choose for Packaged exams." << QStringList();
        QTest::newRow("package") << "907" << "" << QStringList{"101", "501", "502", "401"};
    }
    void theHiddenPackageBoxFillsTheLines()
    {
        QFETCH(QString, package);
        QFETCH(QString, message);
        QFETCH(QStringList, codes);
        open([&](frmBackLogEntry *s) {
            patient(s, 0, QStringLiteral("W1005"));
            header(s, QStringLiteral("9070"), QString());
            package.isEmpty() ? m_session->components.labExamSearch->records.enqueue(hospital::CodeRecord())
                              : searchFinds(package);
            // The answer for the package itself is queued first, then one for each member in the
            // order in which the lines are filled.
            for (const QString &member : codes)
                searchFinds(member);
            QTest::keyClicks(s->txtPackageCode, package.isEmpty() ? QStringLiteral("999") : package);
            QTest::keyClick(s->txtPackageCode, Qt::Key_Return);
            QStringList filled;
            // Starts at the first line and skips rows without a code, such as an entry line still
            // empty.
            for (int row = 1; row < s->grdInput->Rows(); ++row)
                if (!cell(s, row, 1).isEmpty())
                    filled << cell(s, row, 1);
            QCOMPARE(filled, codes);
            if (!codes.isEmpty()) {
                QCOMPARE(s->txtPackageName->text(), QStringLiteral("PRE-EMPLOYMENT LABORATORY PACKAGE"));
                QVERIFY(!s->txtPackageCode->isEnabled());
                // Row 2 is the second member, 501: the filled lines get their specimen as well.
                QVERIFY(!cell(s, 2, 5).isEmpty());
            }
        });
        // first() is the refusal, as the exit question of open comes after it. For a good package
        // nothing but exit questions may appear.
        if (!message.isEmpty())
            QCOMPARE(messages().first(), message);
        else
            QCOMPARE(messages().filter(ExitQuestion).size(), int(messages().size()));
    }

    // The password and the user's rights both have to let the screen through. A refused password
    // stops even right A, and a good one does not help right E; both end in the same message.
    void theBuildFilePasswordStandsInFront_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opened");
        QTest::newRow("password refused") << "A" << false << "Access denied!" << false;
        QTest::newRow("right A") << "A" << true << "" << true;
        QTest::newRow("right J") << "J" << true << "" << true;
        QTest::newRow("right E only") << "E" << true << "Access denied!" << false;
    }
    void theBuildFilePasswordStandsInFront()
    {
        QFETCH(QString, rights);
        QFETCH(bool, password);
        QFETCH(QString, message);
        QFETCH(bool, opened);
        // Ends the session from init first; assigning alone would build the new one while the old
        // still existed.
        m_session.reset();
        m_session = std::make_unique<LoggedInSession>(*m_db, rights);
        m_session->useRealScreens();
        m_session->components.rightsPrompt->answers.enqueue(password);
        core::frmLABMain main;
        main.Form_Load();
        bool shown = false;
        if (opened)
            whenModal([&](QWidget *w) {
                shown = qobject_cast<frmBackLogEntry *>(w) != nullptr;
                m_session->messages.answer(ui::Answer::Yes);
                // Cast to the base class, so that another screen would be closed too and leave
                // shown false.
                qobject_cast<ui::Screen *>(w)->Unload();
            });
        // Does not return until a screen it opens has closed, so the handler that closes it has to
        // be set before.
        main.RunMenuItem(core::frmLABMain::BuildFiles, 7);
        // The prompt comes up once in each row, even for right E, which cannot open the screen
        // with a good password.
        QCOMPARE(m_session->components.rightsPrompt->uses.size(), 1);
        QCOMPARE(m_session->components.rightsPrompt->uses.first().last(), QStringLiteral("Build File Access Check"));
        QCOMPARE(shown, opened);
        if (!message.isEmpty())
            QCOMPARE(messages().first(), message);
    }
};

LAB_TEST_MAIN(tst_BacklogEntry)
#include "tst_backlogentry.moc"
