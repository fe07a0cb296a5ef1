/*
 * Works the screen that keeps specimens and links them to laboratory exams, and checks the stored
 * procedure behind its Save. The exam search is scripted: a test queues the record the search is
 * to hand back, opens the screen, clicks and types, then compares the enabled controls as a string
 * of digits and reads the tables through a second connection. The database is shared by the tests
 * and the session is new for each, so the screen tests put back the rows they change. The
 * procedure's own test works in a transaction that is rolled back after each data row.
 */
#include "core/session.h"
#include "masterfiles/frmBuildSpecimenExam.h"
#include "masterfiles/frmSearchExam.h"
#include "platform/db/codes.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/masterfiles/screenwork.h"
#include "tests/support/app/listscreens.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace testsupport;
using masterfiles::frmBuildSpecimenExam;

namespace {

// What the screen lets the user do, in the groups of the state table:
// edit add save cancel, specimen frame and list, specimen and exam tabs,
// exam and link frames, delete.
QString shown(frmBuildSpecimenExam *s)
{
    // As an example, "0100 01 11 10 1" means that of the four buttons Add alone is on, the
    // specimen frame is off and its list on, both tabs are on, the exam frame is on and the link
    // frame off, and Delete is on.
    const auto b = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    QString out;
    // The casts give the braced list a single element type, which the loop needs. isEnabled() also
    // counts the parents, so a button in a disabled container reads 0.
    for (QWidget *w : {static_cast<QWidget *>(s->cmdEdit), static_cast<QWidget *>(s->cmdAdd),
                       static_cast<QWidget *>(s->cmdSave), static_cast<QWidget *>(s->cmdCancel)})
        out += b(w->isEnabled());
    // A control of a page is taken as its page leaves it: a page whose tab
    // is off is off as a whole, and the tab says so.
    const auto onPage = [&](QWidget *w, int page) { return b(w->isEnabledTo(s->tabMain->widget(page))); };
    out += QLatin1Char(' ');
    out += onPage(s->fraSpecimen, 0);
    out += onPage(s->grdSpecimen, 0);
    out += QLatin1Char(' ');
    out += b(s->tabMain->isTabEnabled(0));
    out += b(s->tabMain->isTabEnabled(1));
    out += QLatin1Char(' ');
    out += onPage(s->fraLabExam, 1);
    out += onPage(s->fraAddSpecimen, 1);
    out += QLatin1Char(' ');
    out += onPage(s->cmdDelete, 1);
    return out;
}

// Codes stand in column 1 and names in column 2; row 0 holds the headings, so a code that is
// listed gives a row above 0.
int rowOf(ui::FlexGrid *g, const QString &code) { return listRow(g, code, 1); }

// Collects the codes in the order shown. A list with nothing in it still has one blank row, so it
// gives one empty string and not an empty list.
QStringList codes(ui::FlexGrid *g)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, 1);
    return out;
}

// The same question comes up for saving a link and for saving a new specimen.
const QString Question = QStringLiteral("Are you sure you want to add this specimen to the list?");

} // namespace

class tst_Specimens : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c; // another workstation's connection
    std::unique_ptr<LoggedInSession> m_session;

    // Failed checks return from the lambda or from this method, not from the test, so the lines
    // after a call to work() still run and can put the tables back.
    void work(const std::function<void(frmBuildSpecimenExam *)> &steps)
    {
        QVERIFY(workOn<frmBuildSpecimenExam>(QStringLiteral("frmBuildSpecimenExam"), steps));
    }

    // The laboratory code search hands back the exam, or the specimen.
    void offerExam(const QString &code)
    {
        // The answer is read from the exam table, so the scripted search returns the name that
        // really belongs to the code. Call this before the screen searches; with nothing queued,
        // the search comes back without a choice.
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT LabExamID, LabExam FROM Build_File..tbCoLabExam WHERE LabExamID = ?"), {code.toLongLong()});
        screenwork::scriptExam(*m_session->components.labExamSearch, rs.text(0), rs.text(1));
    }
    void offerSpecimen(const QString &code)
    {
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT SpecimenID, Specimen FROM Build_File..tbCoLabSpecimen WHERE SpecimenID = ?"),
            {code.toLongLong()});
        // Answers from the specimen and the exam search share this one queue, so they have to be
        // queued in the order in which the screen will ask.
        m_session->components.labExamSearch->records.enqueue(hospital::CodeRecord(
            {{QStringLiteral("SpecimenID"), rs.text(0)}, {QStringLiteral("Specimen"), rs.text(1)}}));
    }

    // The qualified name is needed, as this member hides the helper of the same name. The click
    // lands in column 2, the specimen's name.
    void clickRow(ui::FlexGrid *g, int row) { QVERIFY(testsupport::clickRow(g, row, 2)); }

    // The same key serves both directions, because Ctrl+Tab on the last tab wraps round to the
    // first. The check on the index catches a call made from the wrong page.
    void toSpecimenPage(frmBuildSpecimenExam *s)
    {
        QTest::keyClick(s->tabMain, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(s->tabMain->currentIndex(), 0);
    }
    void toExamPage(frmBuildSpecimenExam *s)
    {
        QTest::keyClick(s->tabMain, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(s->tabMain->currentIndex(), 1);
    }

    // Moves by arrow keys, as a user would, so the box reports each step. The index has to exist
    // in the box, since the loops end only when it is reached. Index 1 stands for class B and 2
    // for class C.
    void chooseClass(frmBuildSpecimenExam *s, int index)
    {
        s->cboClass->setFocus();
        while (s->cboClass->currentIndex() < index)
            QTest::keyClick(s->cboClass, Qt::Key_Down);
        while (s->cboClass->currentIndex() > index)
            QTest::keyClick(s->cboClass, Qt::Key_Up);
    }

    void save(frmBuildSpecimenExam *s)
    {
        // Queued before the click, because the question is asked and answered while the click is
        // still being handled.
        m_session->messages.answer(ui::Answer::Yes);
        QTest::mouseClick(s->cmdSave, Qt::LeftButton);
    }

    // Callers take the columns by position: 0 name, 1 class, 2 report group, 3 active flag. The
    // code is bound as a number, and text that is not a number becomes 0.
    db::Recordset specimen(const QString &code)
    {
        return m_c->query(QStringLiteral("SELECT Specimen, Class, ReportGroup, Active FROM Build_File..tbCoLabSpecimen "
                                         "WHERE SpecimenID = ?"),
                          {code.toLongLong()});
    }
    // Sorted by the number of the specimen, so results can be compared as lists: exam 101 starts
    // with 1 and 5.
    QStringList links(const QString &exam)
    {
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT SpecimenID FROM Build_File..tbCoLabExamSpecimen WHERE ExamID = ? ORDER BY SpecimenID"),
            {exam.toLongLong()});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.textAt(r, 0);
        return out;
    }
    // Writes the link straight into the table, to put back what a test deleted through the screen.
    void link(const QString &exam, const QString &specimen)
    {
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabExamSpecimen (ExamID, SpecimenID) VALUES (?, ?)"),
                     {exam.toLongLong(), specimen.toLongLong()});
    }
    // Taken before and after a save, this tells a changed row from an added one.
    qint64 specimenCount()
    {
        return qint64(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoLabSpecimen")).number(0));
    }

private slots:
    // The seeded exams, specimens and links are made once; the tests below refer to them by fixed
    // codes.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    void cleanupTestCase() { m_c.reset(); }
    // Gives each test an empty queue of search answers and an empty list of messages, so counts of
    // messages start at 0.
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        m_session->useRealScreens();
    }
    void cleanup() { m_session.reset(); }

    // The screen opens on the exam page and asks for an exam at once; the
    // exam chosen lists its specimens.
    void opensAskingForAnExam()
    {
        // Queued before the screen opens, because the search runs during opening.
        offerExam(QStringLiteral("101"));
        work([&](frmBuildSpecimenExam *s) {
            // value(0) gives an empty list if no search was made, so that case fails the
            // comparison instead of stopping the program.
            QCOMPARE(m_session->components.labExamSearch->calls.value(0),
                     (QStringList{QStringLiteral("1"), QString(), QStringLiteral("C")}));
            QCOMPARE(s->tabMain->currentIndex(), 1);
            QCOMPARE(s->txtLabExamID->text(), QStringLiteral("101"));
            QVERIFY(!s->txtLabExam->text().isEmpty());
            QStringList listed = codes(s->grdExam);
            // The grid is not in order of code, so the codes are sorted before they are compared.
            // They sort as text, which agrees with the table's numeric order for one-digit codes
            // such as 1 and 5.
            listed.sort();
            QCOMPARE(listed, links(QStringLiteral("101")));
            QCOMPARE(s->grdExam->TextMatrix(0, 2), QStringLiteral("Specimen"));
            QCOMPARE(shown(s), QStringLiteral("0100 01 11 10 1"));
            QVERIFY(!s->lblStatus->isVisible());
        });
        // Nothing chosen: an empty page, Add still offered.
        work([&](frmBuildSpecimenExam *s) {
            // The one queued answer was used up by the first showing, so this search brings
            // nothing.
            QCOMPARE(s->txtLabExamID->text(), QString());
            // The single empty string is the blank row of an empty list; with no link in it,
            // Delete is off below.
            QCOMPARE(codes(s->grdExam), QStringList{QString()});
            QCOMPARE(shown(s), QStringLiteral("0100 01 11 10 0"));
        });
    }

    // Enter looks the typed code up; a code the search does not give keeps
    // the list of the exam shown, and Add waits for an exam.
    void anExamLookedUpByItsCode()
    {
        work([&](frmBuildSpecimenExam *s) {
            // Queued after the screen has opened, so it answers the Enter below and not the search
            // made on opening.
            offerExam(QStringLiteral("202"));
            QTest::keyClicks(s->txtLabExamID, QStringLiteral("202"));
            QCOMPARE(shown(s), QStringLiteral("0100 01 11 10 0")); // no name to empty
            QTest::keyClick(s->txtLabExamID, Qt::Key_Return);
            QCOMPARE(codes(s->grdExam).size(), links(QStringLiteral("202")).size());
            QCOMPARE(shown(s), QStringLiteral("0100 01 11 10 1"));
            QVERIFY(s->cmdAdd->hasFocus());

            s->txtLabExamID->setFocus();
            // Selects the old code, so the keys that follow replace it.
            QTest::keyClick(s->txtLabExamID, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(s->txtLabExamID, QStringLiteral("9x"));
            QCOMPARE(s->txtLabExamID->text(), QStringLiteral("9X"));
            QTest::keyClick(s->txtLabExamID, Qt::Key_Return);
            // Typing over the code has emptied the name, and the failed search leaves it empty.
            // That is what switches Add off in the state below, while Delete stays on because the
            // list of 202 is still shown.
            QCOMPARE(s->txtLabExam->text(), QString());
            QCOMPARE(codes(s->grdExam).size(), links(QStringLiteral("202")).size());
            QCOMPARE(shown(s), QStringLiteral("0000 01 11 10 1"));
            // The exam whose list is shown is kept apart from the code field, which now reads 9X.
            QCOMPARE(s->ShownExamID(), QStringLiteral("202"));
        });
    }

    // A link is saved in mode "0" with the exam and the specimen chosen; the
    // specimen keeps its own class, report group and active flag, whatever
    // the specimen page shows.
    void linkingASpecimen()
    {
        offerExam(QStringLiteral("101"));
        work([&](frmBuildSpecimenExam *s) {
            toSpecimenPage(s);
            // Leaves the specimen page on class B with a WATER row selected. Serum is class A and
            // BLOOD, so values wrongly taken from that page would show in the checks at the end.
            chooseClass(s, 1); // machineries
            clickRow(s->grdSpecimen, rowOf(s->grdSpecimen, QStringLiteral("30")));
            QCOMPARE(s->txtReportGroup->text(), QStringLiteral("WATER"));
            toExamPage(s);
            QCOMPARE(shown(s), QStringLiteral("0100 01 11 10 1"));

            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QCOMPARE(s->SpecimenSaveMode(), QStringLiteral("0"));
            // While a link is being entered, the specimen tab and the exam frame are off and the
            // link frame is on. Save stays off until a specimen has been found.
            QCOMPARE(shown(s), QStringLiteral("0001 01 01 01 1"));
            QVERIFY(s->txtExamSpecimenID->hasFocus());
            offerSpecimen(QStringLiteral("2"));
            QTest::keyClick(s->txtExamSpecimenID, Qt::Key_2);
            QTest::keyClick(s->txtExamSpecimenID, Qt::Key_Return);
            // The middle value is the code as typed; it was empty in the search made on opening.
            QCOMPARE(m_session->components.labExamSearch->calls.last(),
                     (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("A")}));
            QCOMPARE(s->txtExamSpecimen->text(), QStringLiteral("SERUM"));
            QCOMPARE(shown(s), QStringLiteral("0011 01 01 01 1"));
            QVERIFY(s->cmdSave->hasFocus());

            save(s);
            QCOMPARE(m_session->messages.shown.last().text, Question);
            // The link entry is emptied after the save and the page is back to choosing an exam,
            // with the new link in its list.
            QCOMPARE(s->txtExamSpecimenID->text(), QString());
            QVERIFY(codes(s->grdExam).contains(QStringLiteral("2")));
            QCOMPARE(shown(s), QStringLiteral("0100 01 11 10 1"));
        });
        QVERIFY(links(QStringLiteral("101")).contains(QStringLiteral("2")));
        const db::Recordset serum = specimen(QStringLiteral("2"));
        // Class, report group and active flag are as seeded, so linking wrote nothing to the
        // specimen itself.
        QCOMPARE(serum.text(1), QStringLiteral("A"));
        QCOMPARE(serum.text(2), QStringLiteral("BLOOD"));
        QCOMPARE(serum.number(3), 1.0);
        // Exam 101 goes back to its links 1 and 5, which later tests count on.
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabExamSpecimen WHERE ExamID = 101 AND SpecimenID = 2"));
    }

    // A code the search does not know is refused and stays to be corrected.
    void anUnknownSpecimenCode()
    {
        offerExam(QStringLiteral("101"));
        work([&](frmBuildSpecimenExam *s) {
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            // No answer is queued for 77, so the search returns nothing, as it would for a code it
            // does not know.
            QTest::keyClicks(s->txtExamSpecimenID, QStringLiteral("77"));
            QTest::keyClick(s->txtExamSpecimenID, Qt::Key_Return);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Invalid Specimen Code!"));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Invalid Code"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Critical);
            QCOMPARE(s->txtExamSpecimenID->text(), QStringLiteral("77"));
            // Save is still off, so the refused code cannot be stored as a link.
            QCOMPARE(shown(s), QStringLiteral("0001 01 01 01 1"));
        });
    }

    // Delete asks, and takes the highlighted specimen off the exam whose
    // list is shown, even after its code was typed over.
    void deletingALink()
    {
        offerExam(QStringLiteral("101"));
        // Kept to show later that the exam whose code is merely typed loses nothing.
        const QStringList others = links(QStringLiteral("102"));
        work([&](frmBuildSpecimenExam *s) {
            QCOMPARE(codes(s->grdExam).size(), 2);
            s->txtLabExamID->setFocus();
            QTest::keyClick(s->txtLabExamID, Qt::Key_A, Qt::ControlModifier);
            // Typed without Enter, so nothing is looked up: the field reads 102 while the list is
            // still that of 101.
            QTest::keyClicks(s->txtLabExamID, QStringLiteral("102"));
            clickRow(s->grdExam, rowOf(s->grdExam, QStringLiteral("5")));

            m_session->messages.answer(ui::Answer::No);
            QTest::mouseClick(s->cmdDelete, Qt::LeftButton);
            const ui::Message asked = m_session->messages.shown.last();
            QCOMPARE(asked.text, QStringLiteral("Are you sure you want to delete this item?"));
            QCOMPARE(asked.title, QStringLiteral("Delete"));
            QCOMPARE(asked.defaultAnswer, ui::Answer::Yes);
            // After No, both links are still there.
            QCOMPARE(links(QStringLiteral("101")), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));

            QTest::mouseClick(s->cmdDelete, Qt::LeftButton); // Yes, the default
            // Specimen 5 leaves exam 101, the one whose list is shown, and the links of 102 are as
            // they were before.
            QCOMPARE(links(QStringLiteral("101")), QStringList{QStringLiteral("1")});
            QCOMPARE(links(QStringLiteral("102")), others);
            // Reading the list again after the delete also puts the shown exam's code and name
            // back over the typed 102.
            QCOMPARE(s->txtLabExamID->text(), QStringLiteral("101"));
            QVERIFY(!s->txtLabExam->text().isEmpty());
            QCOMPARE(codes(s->grdExam), QStringList{QStringLiteral("1")});
            QCOMPARE(shown(s), QStringLiteral("0100 01 11 10 1"));

            // The exam's last specimen: nothing left to delete.
            clickRow(s->grdExam, 1);
            QTest::mouseClick(s->cmdDelete, Qt::LeftButton);
            QVERIFY(links(QStringLiteral("101")).isEmpty());
            // Delete goes off with the last link, while Add stays on because an exam is still
            // chosen.
            QCOMPARE(shown(s), QStringLiteral("0100 01 11 10 0"));
        });
        // Later tests expect exam 101 to have exactly these two links.
        link(QStringLiteral("101"), QStringLiteral("1"));
        link(QStringLiteral("101"), QStringLiteral("5"));
    }

    // A new specimen is saved in mode "1" under the next code free when it
    // is saved, in the class chosen, with the report group and active flag
    // of the row selected before Add. Saving again saves it again, never a
    // second time.
    void addingASpecimen()
    {
        work([&](frmBuildSpecimenExam *s) {
            toSpecimenPage(s);
            chooseClass(s, 2); // food
            // The row selected before Add is the pattern for the new specimen: its report group
            // FOOD and its active flag are carried over below. No exam was chosen on opening, so
            // the last digit stays 0 in this test.
            clickRow(s->grdSpecimen, rowOf(s->grdSpecimen, QStringLiteral("41")));
            QCOMPARE(shown(s), QStringLiteral("1100 01 11 10 0"));
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QCOMPARE(s->SpecimenSaveMode(), QStringLiteral("1"));
            // A first proposal, one above the highest code, 41. The save takes the code anew, so
            // it can still change.
            QCOMPARE(s->txtSpecimenID->text(), QStringLiteral("42"));
            QCOMPARE(s->txtSpecimen->text(), QString());
            QCOMPARE(s->txtReportGroup->text(), QStringLiteral("FOOD"));
            QVERIFY(s->chkActive->isChecked());
            // The class is fixed for the length of the entry; it has to be chosen before Add.
            QVERIFY(!s->cboClass->isEnabled());
            QCOMPARE(s->lblStatus->text(), QStringLiteral("Adding New Specimen..."));
            QCOMPARE(shown(s), QStringLiteral("0001 10 10 10 0"));

            QTest::keyClicks(s->txtSpecimen, QStringLiteral("ice (cook's kitchen)"));
            // Typed letters are turned into capitals, while the apostrophe and brackets stay as
            // typed.
            QCOMPARE(s->txtSpecimen->text(), QStringLiteral("ICE (COOK'S KITCHEN)"));
            QCOMPARE(shown(s), QStringLiteral("0011 10 10 10 0"));

            // Meanwhile another workstation adds one.
            {
                // Taking the code and storing the specimen belong to one transaction, which is
                // committed before the screen saves. Code 42, the one shown on the screen, is then
                // taken.
                db::Transaction t(*m_c);
                const qint64 code =
                    db::takeNextCode(*m_c, QStringLiteral("Build_File..tbCoLabSpecimen"), QStringLiteral("SpecimenID"));
                m_c->call(QStringLiteral("Lab_SaveSpecimen"),
                          {QStringLiteral("1"), QString(), QString::number(code), QStringLiteral("TAP WATER"),
                           QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("WATER")});
                t.commit();
            }
            save(s);
            QCOMPARE(m_session->messages.shown.last().text, Question);
            // The screen had shown 42, but that code now belongs to TAP WATER, so the save moves
            // on to 43 and shows it.
            QCOMPARE(s->txtSpecimenID->text(), QStringLiteral("43"));
            QVERIFY(rowOf(s->grdSpecimen, QStringLiteral("43")) > 0);
            // Save and Cancel stay on after saving, which makes the second save below possible.
            QCOMPARE(shown(s), QStringLiteral("0011 01 11 10 0"));
            QVERIFY(!s->lblStatus->isVisible());

            const qint64 count = specimenCount();
            save(s);
            // The second save finds the specimen under 43 and writes that row again, so the count
            // does not move.
            QCOMPARE(specimenCount(), count);
        });
        // The other workstation's specimen is intact under the code this screen had first
        // proposed.
        QCOMPARE(specimen(QStringLiteral("42")).text(0), QStringLiteral("TAP WATER"));
        const db::Recordset ice = specimen(QStringLiteral("43"));
        QCOMPARE(ice.text(0), QStringLiteral("ICE (COOK'S KITCHEN)"));
        QCOMPARE(ice.text(1), QStringLiteral("C"));
        QCOMPARE(ice.text(2), QStringLiteral("FOOD"));
        QCOMPARE(ice.number(3), 1.0);
        // With 42 and 43 gone, 41 is the highest code again, as this test needs at its start.
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabSpecimen WHERE SpecimenID IN (42, 43)"));
    }

    // Edit saves in mode "2" under the row's code; Save waits for a change.
    void editingASpecimen()
    {
        const qint64 count = specimenCount();
        work([&](frmBuildSpecimenExam *s) {
            toSpecimenPage(s);
            clickRow(s->grdSpecimen, rowOf(s->grdSpecimen, QStringLiteral("23")));
            // Specimen 23 is seeded inactive, so ticking the box further down is a real change.
            QVERIFY(!s->chkActive->isChecked());
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            QCOMPARE(s->SpecimenSaveMode(), QStringLiteral("2"));
            QVERIFY(s->IsEditingSpecimen());
            QCOMPARE(s->lblStatus->text(), QStringLiteral("Editing Specimen: PLASMA (SODIUM OXALATE)"));
            QCOMPARE(shown(s), QStringLiteral("0001 10 10 10 0"));

            QTest::keyClick(s->txtReportGroup, Qt::Key_X);
            // Save follows a comparison with the stored values and not the mere fact of typing: X
            // turns it on, and Backspace, which restores BLOOD, turns it off again.
            QCOMPARE(shown(s), QStringLiteral("0011 10 10 10 0"));
            QTest::keyClick(s->txtReportGroup, Qt::Key_Backspace);
            QCOMPARE(shown(s), QStringLiteral("0001 10 10 10 0"));
            QTest::mouseClick(s->chkActive, Qt::LeftButton);
            QCOMPARE(shown(s), QStringLiteral("0011 10 10 10 0"));
            save(s);
            QVERIFY(!s->IsEditingSpecimen());
            QCOMPARE(shown(s), QStringLiteral("0011 01 11 10 0"));
        });
        // An edit changes the row in place and adds none.
        QCOMPARE(specimenCount(), count);
        const db::Recordset oxalate = specimen(QStringLiteral("23"));
        QCOMPARE(oxalate.text(0), QStringLiteral("PLASMA (SODIUM OXALATE)"));
        // The X that was typed and removed left no trace; the active flag is the one value that
        // changed.
        QCOMPARE(oxalate.text(2), QStringLiteral("BLOOD"));
        QCOMPARE(oxalate.number(3), 1.0);
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabSpecimen SET Active = 0 WHERE SpecimenID = 23"));
    }

    // A save that fails says why and keeps the screen as it was.
    void aFailedSaveKeepsTheEntry()
    {
        // Stored before the screen opens, so it is in the list and can be selected for editing.
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabSpecimen (SpecimenID, Specimen, Class, ReportGroup, "
                                    "Active) VALUES (50, 'AMNIOTIC FLUID', 'A', 'BODY FLUIDS', 1)"));
        work([&](frmBuildSpecimenExam *s) {
            toSpecimenPage(s);
            clickRow(s->grdSpecimen, rowOf(s->grdSpecimen, QStringLiteral("50")));
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            QTest::keyClicks(s->txtReportGroup, QStringLiteral(" (OB)"));
            // Taken away behind the open entry, so the save meets a code that no longer exists.
            m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabSpecimen WHERE SpecimenID = 50"));
            save(s);
            const ui::Message failed = m_session->messages.shown.last();
            // The part after the blank line is the procedure's own refusal, the same sentence the
            // procedure test expects for a missing code.
            QCOMPARE(failed.text, QStringLiteral("Error encountered while saving data!\n\nThere is no specimen 50 any more."));
            QCOMPARE(failed.title, QStringLiteral("Save Error"));
            QCOMPARE(failed.icon, ui::Icon::Critical);
            // The edit stays open with the text typed and with Save still on, so the user loses
            // nothing and can try again or cancel.
            QVERIFY(s->IsEditingSpecimen());
            QCOMPARE(s->txtReportGroup->text(), QStringLiteral("BODY FLUIDS (OB)"));
            QCOMPARE(s->lblStatus->text(), QStringLiteral("Editing Specimen: AMNIOTIC FLUID"));
            QCOMPARE(shown(s), QStringLiteral("0011 10 10 10 0"));
        });
        // Saving an edit does not bring a deleted specimen back.
        QVERIFY(specimen(QStringLiteral("50")).isEmpty());
    }

    // Typing the description narrows the list to the class's specimens it
    // begins; a row picked there is shown and the Add is given up.
    void typingNarrowsTheList()
    {
        work([&](frmBuildSpecimenExam *s) {
            toSpecimenPage(s);
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            // Add switches the list off; it comes on again once the typed text has matches.
            QVERIFY(!s->grdSpecimen->isEnabled());
            QTest::keyClicks(s->txtSpecimen, QStringLiteral("plasma"));
            // Typed in small letters and still matched, as the field turns them into capitals. The
            // expected order, 4 before 3, is that of the list and not of the codes.
            QCOMPARE(codes(s->grdSpecimen), (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("23")}));
            // The list's digit is now 1. It stayed 0 in the test that typed ICE (COOK'S KITCHEN).
            QCOMPARE(shown(s), QStringLiteral("0011 11 10 10 0"));
            // Row 2 is the second match, code 3. The click ends the Add, and Edit and Add are on
            // again.
            clickRow(s->grdSpecimen, 2);
            QCOMPARE(s->txtSpecimenID->text(), QStringLiteral("3"));
            QCOMPARE(s->txtSpecimen->text(), QStringLiteral("PLASMA (SODIUM CITRATE)"));
            QCOMPARE(shown(s), QStringLiteral("1100 01 11 10 0"));
        });
    }

    // An empty description may not be left but by Cancel or Close; Esc
    // presses Cancel while it is on and closes the screen otherwise.
    void anEntryBegunCanBeGivenUp()
    {
        // With an exam chosen, the last digit of the states below is 1, where the other specimen
        // page tests have 0.
        offerExam(QStringLiteral("101"));
        work([&](frmBuildSpecimenExam *s) {
            toSpecimenPage(s);
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QVERIFY(s->txtSpecimen->hasFocus());
            QTest::keyClick(s->txtSpecimen, Qt::Key_Tab);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Please fill-up Specimen Name First."));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Incomplete Entry"));
            QVERIFY(s->txtSpecimen->hasFocus());
            const bool active = s->chkActive->isChecked();
            // A click elsewhere is held back like the Tab key: a second message comes up, focus
            // returns and the box does not change.
            QTest::mouseClick(s->chkActive, Qt::LeftButton);
            QCOMPARE(m_session->messages.shown.size(), 2);
            QCOMPARE(s->chkActive->isChecked(), active);
            QVERIFY(s->txtSpecimen->hasFocus());

            QTest::keyClick(s->txtSpecimen, Qt::Key_Escape);
            // Still two messages: Esc acts as Cancel here, and cancelling skips the check for an
            // empty description.
            QCOMPARE(m_session->messages.shown.size(), 2);
            QCOMPARE(shown(s), QStringLiteral("1100 01 11 10 1"));
            QVERIFY(s->isVisible());

            toExamPage(s);
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            // The link entry has the same rule with its own sentence, which brings the count to
            // three. The click on Cancel leaves the count there.
            QTest::keyClick(s->txtExamSpecimenID, Qt::Key_Tab);
            QCOMPARE(m_session->messages.last(), QStringLiteral("You have to choose for a specimen to add first."));
            QVERIFY(s->txtExamSpecimenID->hasFocus());
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(m_session->messages.shown.size(), 3);
            QCOMPARE(shown(s), QStringLiteral("0100 01 11 10 1"));
            // Cancel is off again, so this Esc closes the screen.
            QTest::keyClick(s->txtLabExamID, Qt::Key_Escape);
            QVERIFY(!s->isVisible());
        });
    }

    // The exam search dialog, opened for this screen (mode "4"), hands its
    // choice to the screen's instance.
    void takesTheExamSearchChoice()
    {
        // Opens the screen once with nothing to do, so that an instance of it is registered for
        // the dialog to hand its choice to.
        work([](frmBuildSpecimenExam *) {});
        QVERIFY(workOn<masterfiles::frmSearchExam>(
            QStringLiteral("frmSearchExam"),
            [](masterfiles::frmSearchExam *d) { QTest::mouseClick(d->cmdSelect, Qt::LeftButton); },
            {{QStringLiteral("ExamCode"), QStringLiteral("ARTERIAL")}, {QStringLiteral("mode"), QStringLiteral("4")}}));
        // Looks the instance up by name. It is still registered although the call that opened it
        // has ended, and QVERIFY guards the reads below against a null pointer.
        QObject *screen = ui::ScreenRegistry::instance().existing(QStringLiteral("frmBuildSpecimenExam"));
        QVERIFY(screen);
        // Read by property name, as the choice lies on the general QObject. A property that was
        // not set would give empty text and fail here.
        QCOMPARE(screen->property("GetSpecimen").toString(), QStringLiteral("ARTERIAL BLOOD"));
        QCOMPARE(screen->property("GetSpecimenID").toString(), QStringLiteral("6"));
        QCOMPARE(screen->property("Cancelled").toBool(), false);
    }

    // The save procedure by mode, on its own: what each mode writes, and
    // what it refuses with the sentence the screen shows.
    void saveProcedureByMode_data()
    {
        // The seven values are mode, exam, specimen code, description, active flag, class and
        // report group, in the order the procedure takes them. An empty refusal means that the
        // call has to succeed.
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("specimen"); // the row of the code afterwards
        QTest::addColumn<QString>("examLinks");

        // Shortens the table below. The expected specimen is written as name|class|group|active,
        // for example SERUM|A|BLOOD|1, and is empty where no row is to be found.
        const auto row = [](const char *name, QStringList values, const char *refusal, const char *specimen,
                            const char *examLinks) {
            QTest::newRow(name) << values << QString::fromLatin1(refusal) << QString::fromLatin1(specimen)
                                << QString::fromLatin1(examLinks);
        };
        // Code 60 is used by several rows. That works because each run is rolled back, so exam 101
        // is also back to 1,5 every time.
        row("1: a new specimen", {"1", "", "60", "BILE", "1", "A", "BODY FLUIDS"}, "", "BILE|A|BODY FLUIDS|1", "1,5");
        row("1: inactive, machineries", {"1", "", "60", "INCUBATOR SWAB", "0", "B", ""}, "", "INCUBATOR SWAB|B||0",
            "1,5");
        // Mode 1 does not overwrite: SERUM stays under code 2.
        row("1: a code taken", {"1", "", "2", "BILE", "1", "A", ""}, "The specimen code 2 is already taken.",
            "SERUM|A|BLOOD|1", "1,5");
        row("2: changed", {"2", "", "2", "SERUM (GEL TUBE)", "0", "A", "CHEMISTRY"}, "",
            "SERUM (GEL TUBE)|A|CHEMISTRY|0", "1,5");
        // Mode 2 does not insert: after the refusal there is still no specimen 60.
        row("2: a code gone", {"2", "", "60", "BILE", "1", "A", ""}, "There is no specimen 60 any more.", "", "1,5");
        // The flag 0, class C and group FOOD passed here are ignored in mode 0; the link to 2 is
        // the one change.
        row("0: linked, the specimen left as it is", {"0", "101", "2", "", "0", "C", "FOOD"}, "", "SERUM|A|BLOOD|1",
            "1,2,5");
        // Linking 5 again is no error and leaves one link, so a repeated save does no harm.
        row("0: linked twice", {"0", "101", "5", "", "1", "A", ""}, "", "CAPILLARY BLOOD|A|BLOOD|1", "1,5");
        row("0: no exam", {"0", "", "2", "", "1", "A", ""}, "Choose the exam first.", "SERUM|A|BLOOD|1", "1,5");
        // Both ends of a link have to exist: an unknown exam is refused here and an unknown
        // specimen in the next row.
        row("0: no such exam", {"0", "999", "2", "", "1", "A", ""}, "Exam 999 is not a laboratory exam.",
            "SERUM|A|BLOOD|1", "1,5");
        row("0: no such specimen", {"0", "101", "99", "", "1", "A", ""}, "Specimen 99 is not in the list of specimens.", "",
            "1,5");
        row("a class not offered", {"1", "", "60", "BILE", "1", "D", ""}, "The class \"D\" is not A, B or C.", "", "1,5");
        // Two blanks count as no description.
        row("no description", {"1", "", "60", "  ", "1", "A", ""}, "The specimen has no description.", "", "1,5");
        // The expected row is empty although SERUM exists under 2: the check looks up "2A", which
        // converts to 0, and no specimen has that code.
        row("a code that is no number", {"2", "", "2A", "SERUM", "1", "A", ""}, "The specimen code \"2A\" is not a number.",
            "", "1,5");
    }
    void saveProcedureByMode()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, refusal);
        QFETCH(QString, specimen);
        QFETCH(QString, examLinks);

        // The procedure and the reads below use this same connection, so the checks see the
        // changes before they are undone. The rollback also happens when a check fails and leaves
        // the method early.
        db::Transaction t(*m_c); // rolled back at the end
        QVariantList args;
        for (const QString &v : values)
            args << v;
        // Stays empty when the call succeeds, so one comparison catches both an unexpected refusal
        // and one that did not come.
        QString refused;
        try {
            m_c->call(QStringLiteral("Lab_SaveSpecimen"), args);
        } catch (const db::DbError &e) {
            refused = e.providerText();
        }
        QCOMPARE(refused, refusal);
        // The qualifier is needed because the fetched column named specimen hides the method of
        // that name.
        const db::Recordset rs = this->specimen(values.at(2));
        const QString row = rs.isEmpty() ? QString()
                                         : QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3)}.join(QLatin1Char('|'));
        QCOMPARE(row, specimen);
        // Checked for each mode, so a call that should touch specimens alone is also caught if it
        // changes the links of exam 101.
        QCOMPARE(links(QStringLiteral("101")).join(QLatin1Char(',')), examLinks);
    }
};

// The generated moc code is included after this, as the Q_OBJECT class above is defined in a
// source file.
LAB_TEST_MAIN(tst_Specimens)
#include "tst_specimens.moc"
