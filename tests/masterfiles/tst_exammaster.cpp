/*
 * Works the laboratory exam master screen through its buttons and boxes and checks the screen, the
 * messages and the stored exam after each step. The look-ups, the administrator's prompt and the
 * message boxes are scripted: their answers are queued before the click or key that uses them.
 * Another connection compares whole rows, so a column changed by mistake is noticed too. The demo
 * database is shared by the tests; edited exams are put back from copies taken at the start, while
 * added exams stay, so the tests that add read the highest code afresh. The last tests try the
 * whole-number conversion without a screen.
 */
#include "core/clsLoadExam.h"
#include "core/masterfile.h"
#include "core/modLab.h"
#include "core/session.h"
#include "masterfiles/frmBuildLabExams.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/screenhost.h"
#include "tests/masterfiles/examfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"
#include "tests/support/workers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

using namespace testsupport;
using masterfiles::frmBuildLabExams;

namespace {

// What a control shows, as one text: a box's or list's text, "1" or "0" for
// a tick or an option.
QString shown(QWidget *screen, const QString &name)
{
    // With no control of that name w is null, each cast gives null as well, and the text returned
    // at the end names the control in the failed comparison.
    QWidget *w = screen->findChild<QWidget *>(name);
    if (auto *box = qobject_cast<QLineEdit *>(w))
        return box->text();
    if (auto *list = qobject_cast<QComboBox *>(w))
        return list->currentText();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("<no control %1>").arg(name);
}

// The state the buttons and the properties frame are in.
QString state(frmBuildLabExams *s)
{
    const auto on = [](QWidget *w) { return w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"); };
    // The loaded exam's code is part of the text, so one comparison catches a button in the wrong
    // state as well as an exam kept or dropped wrongly.
    return QStringLiteral("frame %1, save %2, edit %3, add %4, loaded '%5'")
        .arg(on(s->fraProperties), on(s->cmdSave), on(s->cmdEdit), on(s->cmdAdd), s->LoadedExamID());
}

} // namespace

class tst_ExamMaster : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c; // another connection, to check what was stored
    std::unique_ptr<LoggedInSession> m_session;
    // Filled by initTestCase() before a test can change anything, and by restore() for a code not
    // yet kept.
    QHash<QString, QVariantMap> m_original; // the demo's exams, as they were

    // Puts an exam back as the demo has it.
    void restore(const QString &code)
    {
        // An exam asked for the first time is read as it stands now, so for a code outside those
        // kept by initTestCase() this must be called before the exam is changed. Later calls write
        // the first copy back.
        if (!m_original.contains(code))
            m_original.insert(code, examfixture::row(*m_c, code));
        examfixture::write(*m_c, m_original.value(code));
    }

    // Opens the screen as the main window does, works it, and closes it.
    void work(const std::function<void(frmBuildLabExams *)> &steps)
    {
        // A check that fails in the steps ends the steps, not the test, so a restore() after this
        // call is still made.
        QVERIFY(workOn<frmBuildLabExams>(QStringLiteral("frmBuildLabExams"), steps));
    }

    // The laboratory code search finds the exam, as it does for an exact code.
    void offer(const QString &code)
    {
        // Takes the name from the table, so that the search and the master file agree. A code the
        // table does not hold is offered all the same, under a made-up name;
        // anExamGoneSinceItWasListed() needs just that.
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT LabExamID, LabExam FROM Build_File..tbCoLabExam WHERE LabExamID = ?"), {code.toLongLong()});
        QVariantMap fields;
        if (!rs.isEmpty())
            fields = {{QStringLiteral("LabExamID"), rs.text(0)}, {QStringLiteral("LabExam"), rs.text(1)}};
        else
            fields = {{QStringLiteral("LabExamID"), code}, {QStringLiteral("LabExam"), QStringLiteral("LISTED EXAM")}};
        // One record serves one search. Enter pressed with nothing queued is a search that finds
        // nothing, which some tests use on purpose.
        m_session->components.labExamSearch->records.enqueue(hospital::CodeRecord(fields));
    }

    // The code search's doctor list gives the reader of the code.
    void offerDoctor(const QString &code)
    {
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT DoctorID, LastName, FirstName FROM Build_File..tbCoDoctor WHERE DoctorID = ?"), {code});
        FakeCodeSearch::Answer a;
        // A doctor the table does not hold becomes an answer with nothing chosen, as when the list
        // is left without a choice.
        a.chosen = !rs.isEmpty();
        if (a.chosen)
            a.doctor = {rs.text(0), rs.text(1), rs.text(2)};
        m_session->components.codeSearch->answers.enqueue(a);
    }

    // Types the code into the code box and presses Enter.
    void find(frmBuildLabExams *s, const QString &code)
    {
        // The answers have to be queued before Enter is pressed, because the screen searches while
        // that key is handled.
        offer(code);
        // Loading an exam with a reader looks the doctor up, one without a reader does not. The
        // doctor is therefore queued only when there is one; an answer left over would be taken by
        // the next look-up. COALESCE makes Null and blank the same here.
        const db::Recordset exam = m_c->query(
            QStringLiteral("SELECT COALESCE(ProfID1, '') FROM Build_File..tbCoLabExam WHERE LabExamID = ?"), {code.toLongLong()});
        const QString reader = exam.isEmpty() ? QString() : exam.text(0);
        if (!reader.isEmpty())
            offerDoctor(reader);
        s->txtExamID->setFocus();
        // Selects the old code, so that the first key typed replaces it.
        QTest::keyClick(s->txtExamID, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s->txtExamID, code);
        QTest::keyClick(s->txtExamID, Qt::Key_Return);
    }

    // Saves the exam on the screen, answering Yes.
    void save(frmBuildLabExams *s)
    {
        // Queued first, because the question comes up while the click is still being handled.
        m_session->messages.answer(ui::Answer::Yes);
        QTest::mouseClick(s->cmdSave, Qt::LeftButton);
    }

    // Writes a column past the screen, to give it values the screen itself might not store. A
    // placeholder can stand for a value but not for a column name, so the name is put into the
    // statement; it comes from the tests' own tables. An empty QVariant stores a Null.
    void set(const QString &code, const QString &column, const QVariant &value)
    {
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET %1 = ? WHERE LabExamID = ?").arg(column),
                     {value, code.toLongLong()});
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        // These are the exams the tests edit; their copies must be taken before the first test
        // runs.
        for (const char *code : {"102", "103", "104", "105", "106"})
            m_original.insert(QString::fromLatin1(code), examfixture::row(*m_c, QString::fromLatin1(code)));
    }
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        // Made anew for each data row as well, so queued answers and shown messages do not carry
        // over from one row to the next.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        m_session->useRealScreens();
    }
    void cleanup() { m_session.reset(); }

    // An exam loaded, edited and saved unchanged comes back as it was, in
    // every column the screen saves: the 38 values travel in their order and
    // encodings. Where the screen has no way to show a stored value, the
    // value it saves instead is given.
    void unchangedExamRoundTrips_data()
    {
        // Blank leaves the exam as the demo has it; the row then checks the plain round trip, and
        // its stored and saved values are not used.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("saved"); // "<null>" for a Null
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("showing");

        // Saves each row the conversions from plain text. The stored value stays a QVariant, since
        // it may be a number, a text or a Null.
        const auto row = [](const char *name, const char *column, const QVariant &stored, const char *saved,
                            const char *control, const char *showing) {
            QTest::newRow(name) << QString::fromLatin1(column) << stored << QString::fromLatin1(saved)
                                << QString::fromLatin1(control) << QString::fromLatin1(showing);
        };
        row("as the demo has it", "", QVariant(), "", "txtRateA", "195.00");
        // Rates are shown with two decimals, 99.5 as 99.50, while a reader's fee of 12.5 is shown
        // as 12.5. Both are saved without the added zero.
        row("rate of 150", "RateA", 150, "150", "txtRateA", "150.00");
        row("rate with centavos", "RateE", 99.5, "99.5", "txtRateE", "99.50");
        row("reader's fee", "ProfFeeA", 12.5, "12.5", "txtProfFeeA", "12.5");
        row("always STAT", "ProcedureType", "Y", "Y", "cboStat", "Stat");
        row("never STAT", "ProcedureType", "N", "N", "cboStat", "Routine");
        row("STAT or routine", "ProcedureType", "", "", "cboStat", "Stat/Routine");
        // X has no entry in the list, so it shows as Stat/Routine, like a blank, and is saved as
        // the blank that choice stands for.
        row("unknown procedure type", "ProcedureType", "X", "", "cboStat", "Stat/Routine");
        row("result entry only", "Classification", "R", "R", "optClass_1", "1");
        row("laboratory charging only", "Classification", "L", "L", "optClass_2", "1");
        // Null and blank both fall on the first option, so saving turns them into C although the
        // user touched nothing.
        row("no classification", "Classification", QVariant(), "C", "optClass_0", "1");
        row("empty classification", "Classification", "", "C", "optClass_0", "1");
        row("result-entry profile", "Form", "P", "P", "optForm_0", "1");
        row("executive package", "Form", "K", "K", "optForm_1", "1");
        row("charging profile", "Form", "C", "C", "optForm_2", "1");
        // A form the screen does not know falls on the last option and is saved as a blank: Z is
        // lost.
        row("unknown form", "Form", "Z", "", "optForm_3", "1");
        row("inactive", "Status", "I", "I", "chkActive", "0");
        row("empty status", "Status", "", "A", "chkActive", "1");
        row("other status", "Status", "Q", "A", "chkActive", "1");
        row("not a fixed rate", "FixRate", "N", "N", "chkFixRate", "0");
        row("not common", "Common", "N", "N", "chkCommon", "0");
        row("confidential", "Confidential", "Y", "Y", "chkConfidential", "1");
        row("automatic markup (hidden)", "AutoMarkUp", "Y", "Y", "chkAutoMarkUp", "1");
        row("open quantity", "OpenQuantity", 1, "1", "chkOpenQty", "1");
        row("open reader's fee", "OpenProfFee", 1, "1", "chkOpenPF", "1");
        row("a procedure", "IsProcedure", 1, "1", "chkIsProcedure", "1");
        row("with reader's fee", "WithPF", 1, "1", "chkWithPF", "1");
        row("holiday markup (hidden)", "HolidayMarkup", 1, "1", "chkHolidayMarkup", "1");
        row("with reagent values", "WithReagent", 1, "1", "chkWithReagent", "1");
        row("detailed summary (hidden)", "Detail", 1, "1", "chkDetail", "1");
        row("markup with a fraction", "MarkupPercentage", 12.5, "12.5", "txtMarkupPercentage", "12.5");
        row("no markup", "MarkupPercentage", 0, "0", "txtMarkupPercentage", "0");
        row("maximum quantity", "MaxQty", 5, "5", "txtMaxQty", "5");
        // The small n finds the entry of the capital one and is saved as N. A 7, which has no
        // entry, stays in the box as it is and is saved as 7.
        row("medicare type in small letters", "MedicareType", "n", "N", "cboMedType", "N = Non-medicare");
        row("operating room", "MedicareType", "4", "4", "cboMedType", "4 = Operating Room");
        row("medicare type of no entry", "MedicareType", "7", "7", "cboMedType", "7");
        row("blood bank", "LabGrp", "BBK", "BBK", "cboLabGroup", "BBK");
        row("ISO form code", "ISOCode", "LAB-F-777", "LAB-F-777", "txtISO", "LAB-F-777");
        // find() reads the exam after this column is set, so it queues doctor 1001 for the look-up
        // that gives the name.
        row("reader", "ProfID1", "1001", "1001", "txtReader", "DR. GRACE VILLANUEVA");
        row("supplemental report", "SupplementalExamID", 901, "901", "txtSupplementalID", "901");
        row("another section", "SectionID", "2", "2", "txtSectionName", "CLINICAL CHEMISTRY");
        row("result name", "ResultName", "CBC WITH PLATELET", "CBC WITH PLATELET", "txtResultName", "CBC WITH PLATELET");
    }
    void unchangedExamRoundTrips()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, saved);
        QFETCH(QString, control);
        QFETCH(QString, showing);
        // The server's whole-number column keeps no fraction to show.
        if (testsupport::onServer() && column == QLatin1String("MarkupPercentage") && stored.toDouble() != qRound(stored.toDouble()))
            QSKIP("a fraction in a whole-number column is the embedded database's alone");
        const QString code = QStringLiteral("103");
        // A row that failed half way may have left the exam changed, so it is put back before as
        // well as after.
        restore(code);
        if (!column.isEmpty())
            set(code, column, stored);
        // Read after the column is set, then given the value expected from the save. With a
        // medicare type of n stored, before holds N, and comparing whole rows checks that column
        // and, at the same time, that the others did not move.
        QVariantMap before = examfixture::row(*m_c, code);
        if (!column.isEmpty())
            before.insert(column, saved);
        work([&](frmBuildLabExams *s) {
            find(s, code);
            QCOMPARE(shown(s, control), showing);
            // Save is off until Edit is pressed, so an exam just loaded cannot be saved without
            // this click.
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            save(s);
        });
        QCOMPARE(m_session->messages.last(), QStringLiteral("Changes successfully saved!"));
        const QVariantMap after = examfixture::row(*m_c, code);
        QCOMPARE(examfixture::differences(before, after), QStringList());
        // The exam is marked with the employee logged in: AJ's session saves as E0102.
        QCOMPARE(after.value(QStringLiteral("EmployeeID")).toString(), QStringLiteral("E0102"));
        restore(code);
    }

    // Every transition of the screen's states, as the buttons and the frame
    // show it.
    void buttonStatesFollowTheWork()
    {
        const qint64 highest = examfixture::highestCode(*m_c);
        // One answer for each press of Add below: refused first, accepted the second time.
        m_session->components.rightsPrompt->answers = QQueue<bool>({false, true});
        work([&](frmBuildLabExams *s) {
            const QString opened = QStringLiteral("frame off, save off, edit off, add on, loaded ''");
            QCOMPARE(state(s), opened);

            // Loading alone does not open the frame; it makes Edit available and leaves Add on.
            find(s, QStringLiteral("101"));
            QCOMPARE(state(s), QStringLiteral("frame off, save off, edit on, add on, loaded '101'"));
            QCOMPARE(s->txtExamName->text(), QStringLiteral("COMPLETE BLOOD COUNT (CBC)"));

            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            QCOMPARE(state(s), QStringLiteral("frame on, save on, edit off, add off, loaded '101'"));

            // Another code typed while editing: the screen empties, Save
            // waits for an exam to be loaded again.
            QTest::keyClick(s->txtExamID, Qt::Key_End);
            // Makes the code 1012. The change of text is enough to drop the exam, even before
            // Enter, so that its values cannot be saved under another code.
            QTest::keyClick(s->txtExamID, Qt::Key_2);
            QCOMPARE(state(s), QStringLiteral("frame on, save off, edit off, add off, loaded ''"));
            QCOMPARE(s->txtExamName->text(), QString());

            // The frame is still open from the earlier Edit, but Save stays off and Edit comes on:
            // the newly loaded exam needs its own press of Edit before it can be saved.
            find(s, QStringLiteral("102"));
            QCOMPARE(state(s), QStringLiteral("frame on, save off, edit on, add off, loaded '102'"));

            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(state(s), opened);
            QCOMPARE(s->txtExamID->text(), QString());

            // A code the search does not find changes nothing.
            QTest::keyClicks(s->txtExamID, QStringLiteral("ZZ"));
            // No record was queued for this search, so it finds nothing; the text typed stays for
            // the user to correct.
            QTest::keyClick(s->txtExamID, Qt::Key_Return);
            QCOMPARE(state(s), opened);
            QCOMPARE(s->txtExamID->text(), QStringLiteral("ZZ"));

            // The administrator's password refused: nothing changes.
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Access denied!"));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Unauthorized user"));
            QCOMPARE(state(s), opened);
            QCOMPARE(s->txtExamID->text(), QStringLiteral("ZZ"));

            // Accepted, and No to the question: the new code stays, with Save.
            const QString next = QString::number(highest + 1);
            // No puts off the save and does not give up the exam: the proposed code counts as
            // loaded, and the name box is opened and gets the focus.
            m_session->messages.answer(ui::Answer::No);
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to add new exam?"));
            QCOMPARE(state(s), QStringLiteral("frame off, save on, edit off, add off, loaded '%1'").arg(next));
            QCOMPARE(s->txtExamID->text(), next);
            QVERIFY(s->adding());
            QVERIFY(!s->txtExam->isReadOnly());
            QCOMPARE(QApplication::focusWidget(), s->txtExam);

            // Typing another code gives the new exam up.
            QTest::keyClick(s->txtExamID, Qt::Key_End);
            // The proposed code is dropped in the same way as a loaded exam, and the name box is
            // locked again. Add stays off until Cancel.
            QTest::keyClick(s->txtExamID, Qt::Key_9);
            QCOMPARE(state(s), QStringLiteral("frame off, save off, edit off, add off, loaded ''"));
            QVERIFY(!s->adding());
            QVERIFY(s->txtExam->isReadOnly());

            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(state(s), opened);
        });
        QCOMPARE(examfixture::highestCode(*m_c), highest); // nothing was added
    }

    // The administrator's prompt asks for its own department, right and
    // title each time, whatever another prompt left in the shared component.
    void addAsksTheAdministrator()
    {
        auto &prompt = *m_session->components.rightsPrompt;
        // Leaves another prompt's values in the shared component, so the check fails if Add relies
        // on what it finds there for even one of the three.
        prompt.setPasswordDeptCode(QStringLiteral("00"));
        prompt.setPasswordRightCode(QStringLiteral("6"));
        prompt.setPasswordtitle(QStringLiteral("Administrator Rights Only"));
        prompt.answers = QQueue<bool>({false});
        work([&](frmBuildLabExams *s) { QTest::mouseClick(s->cmdAdd, Qt::LeftButton); });
        QCOMPARE(prompt.uses.last(), (QStringList{"3", "1", "Administrator Access"}));
    }

    // A new exam is stored under the code taken as it is saved, with the
    // name typed beside its code and the cleared screen's values; the code
    // it was given stays in the box.
    void addNewExam()
    {
        const qint64 highest = examfixture::highestCode(*m_c);
        // Kept to show that the save refused for want of a name wrote nothing.
        const auto counts = rowCounts(*m_c);
        m_session->components.rightsPrompt->answers = QQueue<bool>({true});
        work([&](frmBuildLabExams *s) {
            // Yes at once: a new exam needs its name first.
            m_session->messages.answer(ui::Answer::Yes);
            // The queued Yes goes on to the save at once, with the name box still empty. The save
            // is refused, but the new code and Save stay, so the name can be typed and the save
            // made again.
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Please type the name of the new exam beside its code."));
            QCOMPARE(state(s), QStringLiteral("frame off, save on, edit off, add off, loaded '%1'").arg(highest + 1));
            QCOMPARE(rowCounts(*m_c), counts);

            QTest::keyClicks(s->txtExam, QStringLiteral("ANTI-MULLERIAN HORMONE (AMH)"));
            save(s);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Changes successfully saved!"));
            QCOMPARE(s->txtExamID->text(), QString::number(highest + 1));
            // The box still shows the new code, yet no exam counts as loaded: to edit it the user
            // has to load it.
            QCOMPARE(state(s), QStringLiteral("frame off, save off, edit off, add on, loaded ''"));
        });
        const QVariantMap added = examfixture::row(*m_c, QString::number(highest + 1));
        QCOMPARE(added.value(QStringLiteral("LabExam")).toString(), QStringLiteral("ANTI-MULLERIAN HORMONE (AMH)"));
        const QVariantMap expected = {
            {"Status", "I"},       {"FixRate", "N"},      {"Common", "N"},        {"Confidential", "N"},
            {"AutoMarkUp", "N"},   {"OpenQuantity", "0"}, {"OpenProfFee", "0"},   {"IsProcedure", "0"},
            {"HolidayMarkup", "0"}, {"WithPF", "0"},      {"WithReagent", "0"},   {"Detail", "0"},
            {"SectionID", "<null>"}, {"ProfID1", "<null>"}, {"SupplementalExamID", "<null>"},
            {"RateA", "0"},        {"ProfFeeE", "0"},     {"Classification", ""}, {"Form", ""},
            {"ResultName", ""},    {"ShortName", ""},     {"MarkupPercentage", "0"}, {"MaxQty", "0"},
            {"MedicareType", ""},  {"ProcedureType", ""}, {"LabGrp", ""},
        };
        // Compares as text, so numbers, texts and Nulls can stand in one list. Columns not listed
        // are not checked.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(examfixture::text(added.value(it.key())), it.value().toString());
    }

    // Two workstations add an exam at once: the one that saves second gets
    // the next code, and neither loses its exam.
    void twoWorkstationsAddAtOnce()
    {
        // Read here and not written as a number, because exams added by earlier tests are still in
        // the table.
        const qint64 highest = examfixture::highestCode(*m_c);
        m_session->components.rightsPrompt->answers = QQueue<bool>({true});
        QString otherCode;
        work([&](frmBuildLabExams *s) {
            // While this workstation reads the question, another one adds
            // its own exam under the code shown here.
            m_session->messages.onNext([&](const ui::Message &) {
                otherCode = examfixture::addFromAnotherWorkstation(*m_db, QStringLiteral("SERUM ZINC"));
            });
            // No keeps the new exam on the screen unsaved, which leaves time for the other
            // workstation's exam to take the code first.
            m_session->messages.answer(ui::Answer::No);
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            // The box still shows the code that is already taken; it changes at the save, when the
            // next free one is given. If the highest was 950, the other exam has 951 and this one
            // gets 952.
            QCOMPARE(s->txtExamID->text(), QString::number(highest + 1));
            QTest::keyClicks(s->txtExam, QStringLiteral("SERUM COPPER"));
            save(s);
            QCOMPARE(s->txtExamID->text(), QString::number(highest + 2));
        });
        QCOMPARE(otherCode, QString::number(highest + 1));
        QCOMPARE(examfixture::row(*m_c, otherCode).value(QStringLiteral("LabExam")).toString(), QStringLiteral("SERUM ZINC"));
        QCOMPARE(examfixture::row(*m_c, QString::number(highest + 2)).value(QStringLiteral("LabExam")).toString(),
                 QStringLiteral("SERUM COPPER"));
    }

    // Two programs adding exams as fast as they can never share a code.
    void twoProgramsNeverShareACode()
    {
        const int perWorker = 25;
        QString error;
        // Two separate programs open the same database by its locator and print the codes they
        // were given; the map holds each one's codes under its own key.
        const QMap<QString, QStringList> printed =
            runTwoWorkers(QStringLiteral("helper_examadder"), m_db->locator(), perWorker, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QSet<QString> codes;
        for (auto worker = printed.cbegin(); worker != printed.cend(); ++worker) {
            // Counts a program's exams in the order it printed them. The third code of a program
            // must hold that program's exam 3, so an exam overwritten by the other program is
            // noticed, not just a code printed twice.
            int i = 0;
            for (const QString &code : worker.value()) {
                QVERIFY2(!codes.contains(code), qPrintable(QStringLiteral("code %1 given twice").arg(code)));
                codes.insert(code);
                QCOMPARE(examfixture::row(*m_c, code).value(QStringLiteral("LabExam")).toString(),
                         QStringLiteral("WORKSTATION %1 EXAM %2").arg(worker.key()).arg(++i));
            }
        }
        // 25 exams from each program make 50 different codes; fewer would mean that a program
        // stopped early.
        QCOMPARE(codes.size(), 2 * perWorker);
    }

    // What the user typed is stored as typed: apostrophes included.
    void typedTextIsStoredAsTyped()
    {
        const QString code = QStringLiteral("104");
        work([&](frmBuildLabExams *s) {
            find(s, code);
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            s->txtExamName->selectAll();
            QTest::keyClicks(s->txtExamName, QStringLiteral("O'BRIEN'S \"RAPID\" TEST"));
            // Checked in the box first, so that a fault in the typing is not taken for one in the
            // storing.
            QCOMPARE(s->txtExamName->text(), QStringLiteral("O'BRIEN'S \"RAPID\" TEST"));
            save(s);
        });
        QCOMPARE(examfixture::row(*m_c, code).value(QStringLiteral("LabExam")).toString(),
                 QStringLiteral("O'BRIEN'S \"RAPID\" TEST"));
        restore(code);
    }

    // The charging screens price from the shared exam record: an edited
    // price is what it reads next.
    void anEditedPriceIsWhatChargingReads()
    {
        const QString code = QStringLiteral("102");
        // Loads the exam into the shared record before the edit, so that the old price is there to
        // be found if the save or the next load does not replace it.
        core::ExamLoader().LoadExam(code);
        const core::Money before = core::ExamLoader().RateB();
        work([&](frmBuildLabExams *s) {
            find(s, code);
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            // Selected first, so that typing replaces the old rate. Index 1 is rate B, the one
            // read back below.
            s->txtRate[1]->selectAll();
            QTest::keyClicks(s->txtRate[1], QStringLiteral("512.75"));
            s->txtMarkupPercentage->selectAll();
            QTest::keyClicks(s->txtMarkupPercentage, QStringLiteral("3x0"));
            QCOMPARE(s->txtMarkupPercentage->text(), QStringLiteral("30")); // digits only
            save(s);
        });
        // The same shared record is loaded again under the same code and must bring the new
        // values. Both feed the last check: 513 and 30 % of it make 666.90, while 512.75 without
        // the rounding would make 666.575.
        core::clsLoadExam &exam = core::ExamLoader();
        exam.LoadExam(code);
        QVERIFY(exam.Found());
        QVERIFY(exam.RateB() != before);
        QCOMPARE(exam.RateB().toString(), QStringLiteral("512.75"));
        QCOMPARE(exam.MarkupPercentage(), 30.0);
        // The STAT price: 512.75 taken to 513, and 30 % of it.
        QCOMPARE(core::ApplyMarkup(exam.RateB(), code).toString(), QStringLiteral("666.90"));
        restore(code);
    }

    // A save that fails says why, keeps what was typed and the state, and
    // stores nothing.
    void aFailedSaveKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // 40000 is a number but does not fit in 16 bits; "five" in the next row is no number at
        // all. The two are told apart in the message.
        QTest::newRow("maximum quantity overflows")
            << "txtMaxQty" << "40000" << "ERROROverflow: the maximum quantity 40000 is outside -32768 to 32767.";
        QTest::newRow("maximum quantity no number")
            << "txtMaxQty" << "five" << "ERRORType mismatch: the maximum quantity \"five\" is not a number.";
        QTest::newRow("no such section") << "txtSectionId" << "Z" << "ERRORSection Z is not a laboratory section.";
        QTest::newRow("no such reader") << "txtReaderId" << "9999" << "ERRORReader 9999 is not a doctor of the hospital.";
        QTest::newRow("no such supplemental exam")
            << "txtSupplementalID" << "77777" << "ERRORExam 77777 is not a laboratory exam.";
        // The typed text is a one and two capital letters O, which look like 100 but are not an
        // amount.
        QTest::newRow("a rate that is no amount") << "txtRateC" << "1OO" << "ERRORThe rate C \"1OO\" is not an amount.";
    }
    void aFailedSaveKeepsWhatWasTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const QString code = QStringLiteral("105");
        const QVariantMap before = examfixture::row(*m_c, code);
        work([&](frmBuildLabExams *s) {
            find(s, code);
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            // A second, valid change beside the wrong one: if the save wrote part of the exam
            // before failing, the comparison at the end would show the new name.
            s->txtExamName->setText(QStringLiteral("RENAMED"));
            auto *edit = s->findChild<QLineEdit *>(box);
            // Set directly, because keys are filtered in some boxes and the wrong text has to
            // reach the save.
            edit->setText(typed);
            save(s);
            QCOMPARE(m_session->messages.last(), message);
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::None);
            QCOMPARE(m_session->messages.shown.last().title, QString());
            QCOMPARE(edit->text(), typed);
            QCOMPARE(s->txtExamName->text(), QStringLiteral("RENAMED"));
            // Still editing the same exam with Save on, so the user can correct the entry and save
            // again.
            QCOMPARE(state(s), QStringLiteral("frame on, save on, edit off, add off, loaded '105'"));
        });
        // Compares the whole row, so neither the wrong value nor the valid new name may have been
        // stored.
        QCOMPARE(examfixture::differences(before, examfixture::row(*m_c, code)), QStringList());
    }

    // The medicare type must start with 1 to 4 or N when the focus leaves
    // it, unless it leaves for Cancel or Exit Window; a refused click saves
    // nothing.
    void medicareTypeIsChecked()
    {
        const QString code = QStringLiteral("106");
        const QVariantMap before = examfixture::row(*m_c, code);
        work([&](frmBuildLabExams *s) {
            find(s, code);
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            s->cboMedType->setFocus();
            s->cboMedType->clearEditText();
            // Empties the list of messages, so that the counts below start from here.
            m_session->messages.clear();
            // Tab takes the focus away, which sets off the check; the message is shown and the
            // focus is put back on the list.
            QTest::keyClick(s->cboMedType, Qt::Key_Tab);
            QCOMPARE(m_session->messages.texts(), QStringList{"Medicare type is not valid."});
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Notification"));
            QCOMPARE(QApplication::focusWidget(), s->cboMedType);

            // The click takes the focus from the list, so the same check runs once more and holds
            // the save back. No question about saving appears among the messages, which is how the
            // test knows that Save did not go on.
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.texts(), (QStringList{"Medicare type is not valid.", "Medicare type is not valid."}));
            QCOMPARE(QApplication::focusWidget(), s->cboMedType);

            QTest::keyClicks(s->cboMedType, QStringLiteral("3"));
            QTest::keyClick(s->cboMedType, Qt::Key_Tab);
            // Still two messages: 3 is accepted and the focus may move on.
            QCOMPARE(m_session->messages.shown.size(), 2);
            QVERIFY(QApplication::focusWidget() != s->cboMedType);

            s->cboMedType->setFocus();
            // X is not a valid type, but Cancel gives the entry up anyway, so no third message may
            // appear.
            s->cboMedType->setEditText(QStringLiteral("X = Other"));
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(m_session->messages.shown.size(), 2);
            QCOMPARE(state(s), QStringLiteral("frame off, save off, edit off, add on, loaded ''"));
        });
        // Edit was pressed and the type changed several times, yet the exam must be stored as it
        // was.
        QCOMPARE(examfixture::differences(before, examfixture::row(*m_c, code)), QStringList());
    }

    // The look-ups of the properties: the whole section list whatever was
    // typed, the reader by code, the supplemental report exam.
    void lookUps()
    {
        auto &codes = *m_session->components.codeSearch;
        work([&](frmBuildLabExams *s) {
            find(s, QStringLiteral("101")); // no reader: no doctor look-up
            QVERIFY(codes.searches.isEmpty());
            // The frame is visible but off, because exam 101 has no open quantity; ticking the box
            // at the end of the test turns it on.
            QVERIFY(!s->fraMaxQty->isEnabled());
            QVERIFY(s->fraMaxQty->isVisible() && s->chkIsProcedure->isVisible());
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);

            // The answer is section 4 although 2 is typed, so the box shows whether the screen
            // takes the section chosen or keeps what was typed.
            codes.answers.enqueue(FakeCodeSearch::section(QStringLiteral("4"), QStringLiteral("SEROLOGY AND IMMUNOLOGY")));
            s->txtSectionId->setFocus();
            QTest::keyClicks(s->txtSectionId, QStringLiteral("2"));
            QTest::keyClick(s->txtSectionId, Qt::Key_Return);
            // The search gets a blank text and not the 2, which is what makes it list every
            // section.
            QCOMPARE(codes.searches.last(), std::make_pair(QString(), 19));
            QCOMPARE(s->txtSectionId->text(), QStringLiteral("4"));
            QCOMPARE(s->txtSectionName->text(), QStringLiteral("SEROLOGY AND IMMUNOLOGY"));

            // Leaving the list without a choice keeps the section chosen before, and shows no
            // message that is checked here.
            codes.answers.enqueue(FakeCodeSearch::none());
            QTest::keyClick(s->txtSectionId, Qt::Key_Return);
            QCOMPARE(s->txtSectionId->text(), QStringLiteral("4"));

            offerDoctor(QStringLiteral("1002"));
            s->txtReaderId->setFocus();
            QTest::keyClicks(s->txtReaderId, QStringLiteral("1002"));
            QTest::keyClick(s->txtReaderId, Qt::Key_Return);
            // Unlike the section, the reader's code is handed to the search as typed.
            QCOMPARE(codes.searches.last(), std::make_pair(QStringLiteral("1002"), 1));
            QVERIFY(codes.searchModes.last());
            QCOMPARE(s->txtReader->text(), QStringLiteral("DR. ERNESTO SALVADOR"));
            QVERIFY(QApplication::focusWidget() != s->txtReaderId); // on to the next control

            // For the reader, a list left without a choice is answered with a message, not passed
            // over as for the section.
            codes.answers.enqueue(FakeCodeSearch::none()); // the list left without a choice
            QTest::mouseClick(s->cmdSearchReader, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Invalid Doctor!"));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Invalid Code"));

            offer(QStringLiteral("901"));
            s->txtSupplementalID->setFocus();
            QTest::keyClicks(s->txtSupplementalID, QStringLiteral("901"));
            QTest::keyClick(s->txtSupplementalID, Qt::Key_Return);
            // The typed code reaches the laboratory exam search as its second value; the name
            // shown then comes from the record queued by offer().
            QCOMPARE(m_session->components.labExamSearch->calls.last(), (QStringList{"1", "901", "C"}));
            QCOMPARE(s->txtSupplemental->text(), QStringLiteral("LIPID PROFILE"));

            QTest::keyClick(s->txtSupplementalID, Qt::Key_Return); // nothing found: nothing changes
            QCOMPARE(s->txtSupplementalID->text(), QStringLiteral("901"));

            // Ticked from the program, not by a click: the frame has to follow the change of the
            // tick, whatever caused it.
            s->chkOpenQty->setChecked(true);
            QVERIFY(s->fraMaxQty->isEnabled());
        });
    }

    // An exam that the search still lists but the master file no longer
    // holds is said so, and nothing is loaded.
    void anExamGoneSinceItWasListed()
    {
        work([&](frmBuildLabExams *s) {
            // No exam has this code, so offer() queues a made-up record: the search succeeds and
            // the load that follows finds nothing.
            find(s, QStringLiteral("88888"));
            QCOMPARE(m_session->messages.last(), QStringLiteral("No Record Found!"));
            QCOMPARE(state(s), QStringLiteral("frame off, save off, edit off, add on, loaded ''"));
        });
    }

    // Each showing starts afresh; Esc closes at once.
    void everyShowingStartsAfresh()
    {
        // The first showing is left in the middle of editing on purpose, so that there is an exam,
        // a name and an open frame to be carried over by mistake.
        work([&](frmBuildLabExams *s) {
            find(s, QStringLiteral("101"));
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
        });
        work([&](frmBuildLabExams *s) {
            QCOMPARE(state(s), QStringLiteral("frame off, save off, edit off, add on, loaded ''"));
            QCOMPARE(s->txtExamID->text(), QString());
            QCOMPARE(s->txtExamName->text(), QString());
            QTest::keyClick(s->txtExamID, Qt::Key_Escape);
            QVERIFY(!s->isVisible());
            // Neither showing may have raised a message: closing with Esc asks nothing, and
            // neither did leaving the first one while editing.
            QVERIFY(m_session->messages.shown.isEmpty());
        });
    }

    // Texts that convert, from the empty box, which counts as 0, to both ends of the 16-bit range.
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks") << " 25 " << 25;
        // A half goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14. The first row is the
        // one that tells this from ordinary rounding, which would give 13.
        QTest::newRow("half to even down") << "12.5" << 12;
        QTest::newRow("half to even up") << "13.5" << 14;
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("smallest") << "-32768" << -32768;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(core::WholeNumber16(text, QStringLiteral("quantity")), number);
    }
    void notWholeNumbers()
    {
        // One past each end of the range: 32767 and -32768 still pass in wholeNumbers(), the next
        // number throws and does not wrap round.
        QVERIFY_THROWS_EXCEPTION(db::DbError, core::WholeNumber16(QStringLiteral("32768"), QStringLiteral("quantity")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, core::WholeNumber16(QStringLiteral("-32769"), QStringLiteral("quantity")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, core::WholeNumber16(QStringLiteral("1e9"), QStringLiteral("quantity")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, core::WholeNumber16(QStringLiteral("x"), QStringLiteral("quantity")));
    }
};

// The class with its Q_OBJECT is declared in this source file, so its moc output is included here,
// below it.
LAB_TEST_MAIN(tst_ExamMaster)
#include "tst_exammaster.moc"
