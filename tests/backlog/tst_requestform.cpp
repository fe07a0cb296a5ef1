/*
 * Drives the request form and its search through real widgets against a test database, then checks
 * the screens, their messages, the stored print rows and marks, and the values handed to the
 * preview. A typical test inserts a slip with slip(), builds the call with opening() and gives
 * open() a lambda that works the form while it is modal; the checks after it read what the lambda
 * stored. The search tests replace the screen that would open next with a recorded answer and
 * inspect its properties. The database is opened once and keeps its slips from test to test, while
 * the session, its messages and the previews start afresh before each one.
 */
#include "backlog/frmRequestForm.h"
#include "backlog/frmSearchRequestForm.h"
#include "charging/printrows.h"
#include "core/reportengine.h"
#include "core/session.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace testsupport;
using backlog::frmRequestForm;
using backlog::frmSearchRequestForm;

namespace {

// One charged exam as slip() inserts it. The defaults describe a pending, routine line that has
// not been printed, so {{0}} is a slip with just the first exam.
struct Line {
    int exam = 0; // index into the test's exams
    // "Y" reaches the print rows as STAT and "N" as ROUTINE.
    QString stat = QStringLiteral("N");
    QString status = {};    // "" pending, "W" with result, "R" cancelled
    QString printStatus = {}; // "", "Y", "D"
    // The form shows 2 as Post-Dialysis, and a transplant of 1 as Transplant.
    int dialysis = 0;
    int transplant = 0;
};

} // namespace

// The request form of a charge slip, opened as its callers open it, and its
// search: what it lists and refuses, what a print writes and previews, the
// reprint and duplicate marks after each print, and a slip double-clicked
// in the list printed with its own receipt.
class tst_RequestForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Shared by the helpers and by each test's session. It is declared after m_db, so it is also
    // destroyed before it.
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;
    // Puts the screens up as actual windows. The session's own screen host passes chosen screens
    // on to it, and some tests call it directly from a recorded answer.
    ui::WidgetScreenHost m_real;
    QTemporaryDir m_out;
    QString m_idNum, m_hospNum, m_room;
    QList<std::pair<QString, QString>> m_exams; // code, section
    // Filled in print order by the watcher that init() sets up, so first() belongs to the first
    // print of the running test.
    QList<Preview> m_previews;
    // Never reset, so each slip of the run gets its own number in the shared database: the first
    // is C77001L, the second C77002L.
    int m_slip = 0;

    db::Connection &db() { return *m_c; }

    // A charge slip of the test's admission with these lines, in order.
    QString slip(const QString &orNum, const QList<Line> &lines, const QString &idNum = {})
    {
        const QString number = QStringLiteral("C77%1L").arg(++m_slip, 3, 10, QLatin1Char('0'));
        // Request times rise with the list, 08:10 for the first line and 08:11 for the second,
        // which gives the lines a definite order. The text stays a valid time for up to 50 lines.
        int minute = 0;
        // An empty receipt or print mark is stored as NULL, not as empty text, and only status W
        // gets a result date. The exam index must be within m_exams, that is 0 to 2.
        for (const Line &l : lines)
            db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabMaster (HospNum, IdNum, ExamID, Amount, UserID, "
                                        "PatientClass, RoomID, Stat, RefNum, Quantity, RequestDate, Remarks, "
                                        "Transplant, Dialysis, DoctorName, ORNum, Status, PrintStatus, ResultDate) "
                                        "VALUES (?, ?, ?, 350, 'E0103', 'I', ?, ?, ?, 1, ?, ?, ?, ?, "
                                        "'DR. AMELIA TORRES', ?, ?, ?, ?)"),
                         {m_hospNum, idNum.isEmpty() ? m_idNum : idNum, m_exams.at(l.exam).first.toInt(), m_room,
                          l.stat, number, QStringLiteral("2026-12-20 08:%1:00").arg(10 + minute++),
                          QStringLiteral("fasting"), l.transplant, l.dialysis,
                          orNum.isEmpty() ? QVariant() : QVariant(orNum), l.status,
                          l.printStatus.isEmpty() ? QVariant() : QVariant(l.printStatus),
                          l.status == QLatin1String("W") ? QVariant(QStringLiteral("2026-12-20 11:00:00")) : QVariant()});
        return number;
    }
    // Reads the mark of the slip's pending lines only. MIN skips NULL, so a slip with no marks
    // gives an empty string; D sorts before Y, so a mixture of the two reads as D.
    QString printStatus(const QString &refNum)
    {
        return db().query(QStringLiteral("SELECT COALESCE(MIN(PrintStatus), '') FROM Laboratory..tbLabMaster "
                                         "WHERE RefNum = ? AND Status = ''"),
                          {refNum})
            .text(0);
    }
    // Gives the session's print rows as exam/section/priority in the order they were written. A
    // column without a value leaves its place empty, as in "999//".
    QStringList printRows()
    {
        const db::Recordset rs = db().query(QStringLiteral("SELECT ExamID, SectionID, Priority FROM Laboratory..tbLabRequestForm "
                                                           "WHERE UserId = ? ORDER BY LineID"),
                                            {charging::printRowsKey()});
        QStringList out;
        for (int i = 0; i < rs.recordCount(); ++i)
            out << rs.textAt(i, 0) + QLatin1Char('/') + rs.textAt(i, 1) + QLatin1Char('/') + rs.textAt(i, 2);
        return out;
    }
    // CSNumber carries the slip number, while txtRefNum carries the receipt. A given admNum
    // changes txtAdmNum alone and leaves IDNumber on the real admission. The search test reads the
    // same list by position, so the order here matches what the search hands over.
    ui::ScreenProperties opening(const QString &refNum, const QString &orNum, const QString &admNum = {})
    {
        const QString number = admNum.isEmpty() ? m_idNum : admNum;
        return {{QStringLiteral("IDNumber"), m_idNum},
                {QStringLiteral("CSNumber"), refNum},
                {QStringLiteral("txtRefNum"), orNum},
                {QStringLiteral("txtHospNum"), m_hospNum},
                {QStringLiteral("txtPatientName"), QStringLiteral("DELA CRUZ, JUAN SANTOS")},
                {QStringLiteral("txtAge"), QStringLiteral("47")},
                {QStringLiteral("txtSex"), QStringLiteral("M")},
                {QStringLiteral("txtRoomNum"), m_room},
                {QStringLiteral("txtRoomClass"), QStringLiteral("B")},
                {QStringLiteral("txtAdmNum"), number},
                {QStringLiteral("txtHouse"), QStringLiteral("12 MABINI ST.")},
                {QStringLiteral("txtBarangay"), QStringLiteral("SAN ROQUE")},
                {QStringLiteral("txtZipCode"), QStringLiteral("1100")},
                {QStringLiteral("txtTown"), QStringLiteral("METRO MANILA")},
                {QStringLiteral("txtPhysician"), QStringLiteral("DR. AMELIA TORRES")}};
    }
    // Opens the request form as its callers do and works it while shown;
    // false when it never showed.
    bool open(const ui::ScreenProperties &properties, std::function<void(frmRequestForm *)> work)
    {
        bool shown = false;
        // Has to be registered before showModal, which does not return until the form is closed.
        // The work therefore runs inside that call, and locals captured by reference are still
        // alive.
        whenModal([&](QWidget *w) {
            shown = true;
            work(qobject_cast<frmRequestForm *>(w));
            // Ends the modal call when the work left the form open. A form that closed itself, as
            // on Escape, is left alone.
            if (w->isVisible())
                w->hide();
        });
        ui::screens().showModal(QStringLiteral("frmRequestForm"), properties);
        return shown;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        // Points the report setting at the reports folder of the source tree, so the previews are
        // rendered from the real report files.
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"),
                           QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports")));
        // The lowest admission number is taken, so every run works with the same patient and room.
        const db::Recordset stay = db().query(
            QStringLiteral("SELECT IdNum, HospNum, RoomID FROM Patient_Data..tbPatient ORDER BY IdNum LIMIT 1"));
        m_idNum = stay.text(0);
        m_hospNum = stay.text(1);
        m_room = stay.text(2);
        // The fixed sort order keeps each index on the same exam from run to run. A section is
        // required because the print rows and the last preview value are compared with it.
        const db::Recordset exams = db().query(QStringLiteral(
            "SELECT LabExamID, SectionID FROM Build_File..tbCoLabExam WHERE Form = '' AND SectionID IS NOT NULL "
            "ORDER BY SectionID DESC, LabExamID LIMIT 3"));
        for (int i = 0; i < exams.recordCount(); ++i)
            m_exams.append({exams.textAt(i, 0), exams.textAt(i, 1)});
        // The tests index exams 0 to 2 without checking. A failure here makes Qt Test skip them
        // all.
        QCOMPARE(m_exams.size(), 3);
    }
    void cleanupTestCase() { m_c.reset(); }
    // Qt Test runs this before every test and before every row of a data-driven one, so messages
    // and previews never carry over.
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        // The new host must exist before the next calls, because both the real screens and the
        // preview watcher are attached to it.
        m_session->screens.emplace();
        showForReal(*m_session->screens, m_real, {QStringLiteral("frmRequestForm"), QStringLiteral("frmSearchRequestForm")});
        m_previews.clear();
        watchPreviews(*m_session->screens, m_out.path(), m_previews);
    }
    void cleanup() { m_session.reset(); }

    // The class printed on the form comes from the admission or visit number.
    void requestFormClass_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("printed");
        QTest::newRow("admission") << "456789" << "IN-PATIENT";
        QTest::newRow("regular patient") << "T12345C" << "REGULAR-PATIENT CASH BASIS";
        // This number differs from the row above only in the missing final C, and that alone turns
        // REGULAR-PATIENT CASH BASIS into CASH BASIS.
        QTest::newRow("cash") << "T12345" << "CASH BASIS";
        QTest::newRow("emergency visit") << "ER0001" << "REGULAR-PATIENT";
    }
    void requestFormClass()
    {
        QFETCH(QString, number);
        QFETCH(QString, printed);
        // The slip itself stays on the real admission; the number under test reaches the form only
        // through its properties.
        const QString refNum = slip(QString(), {{0}});
        QVERIFY(open(opening(refNum, QString(), number),
                     [](frmRequestForm *s) { QTest::mouseClick(s->cmdPrint, Qt::LeftButton); }));
        QCOMPARE(m_previews.size(), 1);
        QCOMPARE(m_previews.first().value(15), printed);
    }

    // Three printable lines (a fourth with a result is not shown): one
    // deletion of the session's rows, three rows in grid order, the 18
    // values and the preview; then the button reads Re-Print, and after the
    // second print a duplicate copy asks first.
    void printThenReprintThenDuplicate()
    {
        // Only the first line is urgent and carries the dialysis and transplant codes. The line
        // with a result repeats exam 0, so if it were listed it would show up as an extra row.
        const QString refNum = slip(QStringLiteral("0455120"),
                                    {{0, QStringLiteral("Y"), {}, {}, 2, 1}, {1}, {0, QStringLiteral("N"), QStringLiteral("W")}, {2}});
        // Rows of an earlier form of this session go first.
        db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabRequestForm (UserId, ExamID) VALUES (?, '999')"),
                     {charging::printRowsKey()});
        QStringList captions;
        // Starts true so that the check after the form closes can pass only if the lambda really
        // read the mark after the first print.
        bool marked = true;
        // A failed check inside the lambda leaves only the lambda. open() then still hides the
        // form and returns true, and the test goes on to the checks below.
        QVERIFY(open(opening(refNum, QStringLiteral("0455120")), [&](frmRequestForm *s) {
            QCOMPARE(s->tabMain->currentIndex(), 1);
            // The count includes the heading row: three pending lines and one heading make 4.
            QCOMPARE(s->grdRequests->Rows(), 4);
            QCOMPARE(s->cboDialysis->currentText(), QStringLiteral("Post-Dialysis"));
            QCOMPARE(s->cboTransplant->currentText(), QStringLiteral("Transplant"));
            QVERIFY(!s->cboDialysis->isEnabled());
            QCOMPARE(s->txtCSNum->text(), refNum);
            QCOMPARE(s->grdRequests->ColWidth(5), 0);
            captions << s->cmdPrint->text();
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            captions << s->cmdPrint->text();
            marked = s->duplicateMarked();
            QVERIFY(s->cmdPrint->isEnabled());
            // The first reprint asks nothing, but it sets the duplicate mark, which makes the
            // third and fourth clicks ask.
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            captions << s->cmdPrint->text();
            QVERIFY(s->duplicateMarked());
            // The answer is set before the click because the question is put and answered while
            // the click is being handled.
            m_session->messages.answer(ui::Answer::No);
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            QVERIFY(s->isVisible());
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
        }));
        QCOMPARE(captions, (QStringList{QStringLiteral("&Print Request Form"), QStringLiteral("Re-Print Request Form"),
                                        QStringLiteral("Re-Print Request Form")}));
        QVERIFY(!marked); // printed once: no duplicate yet, no question
        // Four clicks give three previews: the first, the second and the fourth.
        QCOMPARE(m_previews.size(), 3); // the No printed nothing
        QCOMPARE(m_session->messages.texts().count(
                     QStringLiteral("A duplicate copy of this request form has already been printed.\n"
                                    "Are you sure you would like to produce another copy?")),
                 2);
        QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Request With Duplicate Copy"));
        QCOMPARE(m_session->messages.shown.last().defaultAnswer, ui::Answer::Yes);

        const Preview &p = m_previews.first();
        QCOMPARE(p.caption, QStringLiteral("LABORATORY REQUEST FORM"));
        QCOMPARE(p.values.size(), 18);
        QCOMPARE(p.value(0), core::session().HospitalAddress);
        QCOMPARE(p.value(3), m_idNum);
        QCOMPARE(p.value(9), refNum);
        QCOMPARE(p.value(10), QStringLiteral("0455120"));
        // The slip as a whole is printed as STAT although two of its three lines are routine; the
        // rows below keep the priority of each line.
        QCOMPARE(p.value(11), QStringLiteral("STAT"));
        QCOMPARE(p.value(12), QStringLiteral("Transplant"));
        QCOMPARE(p.value(13), QStringLiteral("Post-Dialysis"));
        QCOMPARE(p.value(15), QStringLiteral("IN-PATIENT"));
        QCOMPARE(p.value(16), charging::printRowsKey());
        QCOMPARE(p.value(17), m_exams.at(2).second); // the last line's section
        QVERIFY2(p.text.contains(QStringLiteral("DELA CRUZ, JUAN SANTOS")), qPrintable(p.text));
        QVERIFY(p.text.contains(QStringLiteral("LABORATORY REQUEST FORM")));
        // Still three rows after three prints, and the planted 999 is gone: each print replaces
        // the session's rows instead of adding to them.
        QCOMPARE(printRows(), (QStringList{m_exams.at(0).first + QStringLiteral("/") + m_exams.at(0).second + QStringLiteral("/STAT"),
                                          m_exams.at(1).first + QStringLiteral("/") + m_exams.at(1).second + QStringLiteral("/ROUTINE"),
                                          m_exams.at(2).first + QStringLiteral("/") + m_exams.at(2).second + QStringLiteral("/ROUTINE")}));
        QCOMPARE(printStatus(refNum), QStringLiteral("D"));
    }

    // A slip whose lines all have results is refused as the screen opens.
    void slipWithResultsRefused()
    {
        // Neither line is pending: one has a result and the other is cancelled, which leaves the
        // form nothing to print.
        const QString refNum = slip(QString(), {{0, QStringLiteral("N"), QStringLiteral("W")}, {1, QStringLiteral("N"), QStringLiteral("R")}});
        // Refused while it loads: it never shows.
        ui::screens().showModal(QStringLiteral("frmRequestForm"), opening(refNum, QString()));
        // The screen object remains in the registry after the refusal, so the test can check that
        // it is neither visible nor loaded.
        auto *s = qobject_cast<frmRequestForm *>(ui::ScreenRegistry::instance().existing(QStringLiteral("frmRequestForm")));
        QVERIFY(s && !s->isVisible() && !s->isLoaded());
        QCOMPARE(m_session->messages.last(), QStringLiteral("Sorry, but you cannot print requests with result."));
        QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Request with Result cannot be printed"));
        QVERIFY(m_previews.isEmpty());
    }

    // A slip double-clicked in the list is printed with its own lines and
    // receipt, and stays the screen's slip after the print reloads it.
    void doubleClickedSlipKeepsItsReceipt()
    {
        // The two slips differ in receipt and in number of lines, so the row counts further down
        // show which of them was loaded and printed.
        const QString first = slip(QStringLiteral("0455200"), {{0}});
        const QString other = slip(QStringLiteral("0455201"), {{1}, {2}});
        QStringList afterPrint;
        QVERIFY(open(opening(first, QStringLiteral("0455200")), [&](frmRequestForm *s) {
            s->tabMain->setCurrentIndex(0);
            // Row 0 is the heading, so it can also stand for not found.
            int row = 0;
            for (int r = 1; r < s->grdExams->Rows(); ++r)
                if (s->grdExams->TextMatrix(r, 1) == other)
                    row = r;
            QVERIFY(row > 0);
            QCOMPARE(s->grdExams->TextMatrix(row, 2), QStringLiteral("0455201"));
            // The model does not count the heading, so grid row 1 is model row 0.
            const QModelIndex index = s->grdExams->model()->index(row - 1, 1);
            s->grdExams->scrollTo(index); // the stay has many slips by now
            // Taken after the scroll, since the rectangle is relative to the viewport and moves
            // with it.
            const QRect cell = s->grdExams->visualRect(index);
            QTest::mouseClick(s->grdExams->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(s->grdExams->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(s->txtCSNum->text(), other);
            QCOMPARE(s->txtRefNum->text(), QStringLiteral("0455201"));
            // The heading and the two lines of the other slip; the slip the form was opened with
            // would give 2.
            QCOMPARE(s->grdRequests->Rows(), 3);
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            // Read between the two prints, so it shows what the reload after the first one left in
            // the boxes.
            afterPrint << s->txtCSNum->text() << s->txtRefNum->text();
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
        }));
        QCOMPARE(afterPrint, (QStringList{other, QStringLiteral("0455201")}));
        QCOMPARE(m_previews.size(), 2);
        for (const Preview &p : m_previews) {
            QCOMPARE(p.value(9), other);
            QCOMPARE(p.value(10), QStringLiteral("0455201"));
        }
        // The second print replaced the two rows of the first; rows that piled up would make 4.
        QCOMPARE(printRows().size(), 2);
    }

    // A print row that cannot be written: the message, no preview, and the
    // rows of the session's last good print are still there.
    void failedPrintLeavesNoHalfRows()
    {
        // The insert is made to fail on the second exam, so the first line's row has already been
        // written when the error comes.
        const QString refNum = slip(QString(), {{0}, {1}});
        db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabRequestForm WHERE UserId = ?"), {charging::printRowsKey()});
        db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabRequestForm (UserId, ExamID) VALUES (?, '999')"),
                     {charging::printRowsKey()});
        FailingInsert failing(db(), QStringLiteral("Laboratory..tbLabRequestForm"), QStringLiteral("ExamID"),
                              m_exams.at(1).first, QStringLiteral("disk full"));
        // Starts false and is read right after the failed click, to show that the user can try
        // again without reopening the form.
        bool enabledAgain = false;
        QVERIFY(open(opening(refNum, QString()), [&](frmRequestForm *s) {
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            enabledAgain = s->cmdPrint->isEnabled();
        }));
        QVERIFY(m_previews.isEmpty());
        QVERIFY2(m_session->messages.last().contains(QStringLiteral("disk full")), qPrintable(m_session->messages.last()));
        // The planted row is back and exam 0 is absent, so the deletion and the first insert were
        // undone together. The slip has no print mark either.
        QCOMPARE(printRows(), QStringList{QStringLiteral("999//")});
        QCOMPARE(printStatus(refNum), QString());
        QVERIFY(enabledAgain);
    }

    void escapeClosesWithoutPrinting()
    {
        const QString refNum = slip(QString(), {{0}});
        bool closed = false;
        QVERIFY(open(opening(refNum, QString()), [&](frmRequestForm *s) {
            // The key goes to the form itself, with no button pressed. Visibility is read inside
            // the lambda, before open() could hide the form on its own.
            QTest::keyClick(s, Qt::Key_Escape);
            closed = !s->isVisible();
        }));
        QVERIFY(closed);
        QVERIFY(m_previews.isEmpty());
    }

    // The search: by charge-slip number with Enter, by O.R. number, a name
    // through the charge-slip number search, and its refusals.
    void searchBySlipNumberOpensTheForm()
    {
        const QString refNum = slip(QStringLiteral("0455300"), {{0}});
        ui::ScreenProperties handed;
        // Takes the place of the real form that init() arranged, so the search's properties are
        // captured and no second window has to be worked.
        m_session->screens->respond(QStringLiteral("frmRequestForm"), [&](const ScreenRequest &r) {
            handed = r.properties;
            return ui::ScreenResult{true, {}};
        });
        m_session->screens->respond(QStringLiteral("frmRefNumSearch"),
                                    [this](const ScreenRequest &r) { return m_real.showModal(r.name, r.properties); });
        bool stillOpen = false;
        whenShown<frmSearchRequestForm>([&](frmSearchRequestForm *s) {
            // Typed in small letters to show that the box turns them into capitals as they arrive;
            // C77012L would be typed as c77012l.
            QTest::keyClicks(s->txtCSNum, refNum.toLower());
            QCOMPARE(s->txtCSNum->text(), refNum);
            QTest::keyClick(s->txtCSNum, Qt::Key_Return);
            stillOpen = s->isVisible();
        });
        ui::screens().showModal(QStringLiteral("frmSearchRequestForm"));
        QVERIFY(stillOpen);
        // Checked first because the lines below index the list directly.
        QVERIFY(!handed.isEmpty());
        // The positions follow opening(): 0 is the admission, 1 the slip, 2 the receipt, 3 the
        // hospital number, 7 the room, 9 the admission again and 14 the physician.
        QCOMPARE(handed.at(0).first, QStringLiteral("IDNumber"));
        QCOMPARE(handed.at(0).second.toString(), m_idNum);
        QCOMPARE(handed.at(1).second.toString(), refNum);
        QCOMPARE(handed.at(2).first, QStringLiteral("txtRefNum"));
        QCOMPARE(handed.at(2).second.toString(), QStringLiteral("0455300"));
        QCOMPARE(handed.at(3).second.toString(), m_hospNum);
        QCOMPARE(handed.at(7).second.toString(), m_room);
        QCOMPARE(handed.at(9).first, QStringLiteral("txtAdmNum"));
        QCOMPARE(handed.at(14).second.toString(), QStringLiteral("DR. AMELIA TORRES"));
    }

    void searchMessages_data()
    {
        QTest::addColumn<QString>("typedSlip");
        QTest::addColumn<QString>("typedReceipt");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opened");
        QTest::newRow("both empty") << "" << "" << false << "You should fill-in one of the search categories first." << false;
        // The same unknown number gives different messages: Enter in the slip box says No Record
        // Found!, the Search button Request Form not found!
        QTest::newRow("no such slip, Enter") << "C999999L" << "" << true << "No Record Found!" << false;
        QTest::newRow("no such slip, Search") << "C999999L" << "" << false << "Request Form not found!" << false;
        QTest::newRow("a name, Search") << "DELA CRUZ" << "" << false << "Request Form not found!" << false;
        QTest::newRow("receipt only") << "" << "0455400" << false << "" << true;
        QTest::newRow("no such receipt") << "" << "9999999" << false << "Request Form not found!" << false;
    }
    void searchMessages()
    {
        QFETCH(QString, typedSlip);
        QFETCH(QString, typedReceipt);
        QFETCH(bool, enter);
        QFETCH(QString, message);
        QFETCH(bool, opened);
        // Inserted again for every data row, so several slips share this receipt by the time the
        // receipt-only row looks for it.
        slip(QStringLiteral("0455400"), {{0}});
        bool asked = false;
        m_session->screens->respond(QStringLiteral("frmRequestForm"), [&](const ScreenRequest &r) {
            // Becomes true only if the form was requested with the right receipt; opening it for
            // some other slip would not count.
            asked = r.property(QStringLiteral("txtRefNum")).toString() == QLatin1String("0455400");
            return ui::ScreenResult{true, {}};
        });
        m_session->screens->respond(QStringLiteral("frmRefNumSearch"),
                                    [this](const ScreenRequest &r) { return m_real.showModal(r.name, r.properties); });
        QString focused;
        whenShown<frmSearchRequestForm>([&](frmSearchRequestForm *s) {
            QTest::keyClicks(s->txtCSNum, typedSlip);
            QTest::mouseClick(s->txtORNum, Qt::LeftButton);
            QTest::keyClicks(s->txtORNum, typedReceipt);
            // Typed once more after the visit to the receipt box, so that the slip box was the
            // last one used before Enter or Search.
            if (!typedSlip.isEmpty()) {
                QTest::mouseClick(s->txtCSNum, Qt::LeftButton);
                QTest::keyClicks(s->txtCSNum, typedSlip);
            }
            if (enter)
                QTest::keyClick(s->txtCSNum, Qt::Key_Return);
            else
                QTest::mouseClick(s->cmdSearch, Qt::LeftButton);
            // Read while the search is still up, because the focus is lost once it closes. No
            // focus at all gives an empty name, which fails the comparison.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        });
        ui::screens().showModal(QStringLiteral("frmSearchRequestForm"));
        QCOMPARE(asked, opened);
        // An empty message means that no message may appear at all.
        if (message.isEmpty()) {
            QVERIFY(m_session->messages.shown.isEmpty());
        } else {
            QCOMPARE(m_session->messages.last(), message);
            // In the rows without a slip number the receipt box was clicked last, so this shows
            // that the refusal sends the user to the slip box.
            QCOMPARE(focused, QStringLiteral("txtCSNum"));
        }
    }

    // A last name goes to the charge-slip number search as typed, an
    // apostrophe kept; the slip chosen there comes back into the box and the
    // Search button takes the focus. A cancelled search leaves the name.
    void lastNameThroughTheSlipSearch_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("focus");
        QTest::newRow("slip chosen") << "C77900L" << "C77900L" << "cmdSearch";
        // The recorded answer hands back the name that was sent, so the box is unchanged and the
        // focus stays in it.
        QTest::newRow("cancelled") << "O'BRIEN" << "O'BRIEN" << "txtCSNum";
    }
    void lastNameThroughTheSlipSearch()
    {
        QFETCH(QString, answer);
        QFETCH(QString, box);
        QFETCH(QString, focus);
        QString sent, transaction;
        m_session->screens->respond(QStringLiteral("frmRefNumSearch"), [&](const ScreenRequest &r) {
            sent = r.property(QStringLiteral("mSearchVal")).toString();
            transaction = r.property(QStringLiteral("mTrans")).toString();
            // The choice travels back through the session and not through the screen result, which
            // is the same for both rows.
            core::session().SelectedRefNum = answer;
            return ui::ScreenResult{true, {}};
        });
        QString shown, focused;
        whenShown<frmSearchRequestForm>([&](frmSearchRequestForm *s) {
            QTest::keyClicks(s->txtCSNum, QStringLiteral("o'brien"));
            QTest::keyClick(s->txtCSNum, Qt::Key_Return);
            shown = s->txtCSNum->text();
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        });
        ui::screens().showModal(QStringLiteral("frmSearchRequestForm"));
        // The name was typed in small letters; the search receives it in capitals, with a single
        // apostrophe that has not been doubled.
        QCOMPARE(sent, QStringLiteral("O'BRIEN"));
        QCOMPARE(transaction, QStringLiteral("0"));
        QCOMPARE(shown, box);
        QCOMPARE(focused, focus);
    }

    // The patient of a slip is found whatever its name holds: the values are
    // bound, an apostrophe reaches the database as it stands.
    void apostropheInANameIsFound()
    {
        // The doubled quote is SQL for one apostrophe. The new name stays in the shared database,
        // so a test added after this one would find the patient as D'ANGELO.
        db().execute(QStringLiteral("UPDATE Patient_Data..tbMaster SET LastName = 'D''ANGELO' WHERE HospNum = ?"),
                     {m_hospNum});
        const QString refNum = slip(QString(), {{0}});
        const db::Recordset rs =
            db().call(QStringLiteral("Lab_Get_PatientInfo_RequestForm"), {refNum, QString()});
        QCOMPARE(rs.recordCount(), 1);
        QVERIFY(rs.text(QStringLiteral("PatientName")).startsWith(QStringLiteral("D'ANGELO, ")));
        // Here the name is the search value itself, passed with its plain apostrophe, whereas the
        // call above looked the patient up by slip number.
        const db::Recordset slips =
            db().call(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("0"), QStringLiteral("D'ANGELO")});
        // The patient has slips from the earlier tests too, so the new one only has to be
        // somewhere in the list.
        bool listed = false;
        for (int i = 0; i < slips.recordCount(); ++i)
            listed = listed || slips.textAt(i, 0) == refNum;
        QVERIFY(listed);
    }
};

// The moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header.
LAB_TEST_MAIN(tst_RequestForm)
#include "tst_requestform.moc"
