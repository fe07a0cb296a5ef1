/*
 * Works the frmLaboratoryProfile window, whose first tab edits a profile's header and whose second
 * tab edits its members, and checks the result on screen and in the tables. The database is opened
 * and copied once, while the session is new for each case and the profiles are put back after it.
 * The exam search started by Add is scripted through the session, but the one started from the
 * member grid opens a real dialog, which whenSearchOpens() works while the grid waits. Closing the
 * window brings up a question, so work() ends every showing with a Yes given in advance.
 */
#include "masterfiles/frmLaboratoryProfile.h"
#include "masterfiles/frmSearchExam.h"
#include "platform/db/connection.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/masterfiles/profilefixture.h"
#include "tests/masterfiles/screenwork.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace testsupport;
using masterfiles::frmLaboratoryProfile;
using masterfiles::frmSearchExam;
using profilefixture::members;

namespace {

// The buttons and frames of the header tab.
QString state(frmLaboratoryProfile *s)
{
    // A disabled parent makes isEnabled() false too, so a button may read "off" because of the
    // frame it sits in.
    const auto on = [](QWidget *w) { return w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"); };
    return QStringLiteral("add %1, edit %2, save %3, list %4, classification %5")
        .arg(on(s->cmdAdd), on(s->cmdEdit), on(s->cmdSave), on(s->fraList), on(s->fraClassification));
}

// The state at opening and after a save that went through.
const QString Idle = QStringLiteral("add on, edit on, save off, list on, classification off");
// Reached when Add has picked a usable exam. Edit and the list stay on, which sets it apart from
// Editing.
const QString NewProfile = QStringLiteral("add off, edit on, save on, list on, classification on");
// Reached through Edit: the list is locked, so the profile being changed cannot be swapped for
// another.
const QString Editing = QStringLiteral("add off, edit off, save on, list off, classification on");
const QString Saved = QStringLiteral("Profile Successfully Saved!");

// The grid's rows that hold a code: "1 207 TOTAL CHOLESTEROL 2 SERUM".
QStringList gridMembers(frmLaboratoryProfile *s)
{
    // Starts below the headings and passes over rows without a code, such as the entry line at the
    // bottom. The five cells are the number, the exam's code and name, and the specimen's code and
    // name.
    QStringList out;
    for (int r = 1; r < s->grdExams->Rows(); ++r)
        if (!s->grdExams->Get_CellText(r, 1).isEmpty()) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << s->grdExams->Get_CellText(r, c);
            out << cells.join(QLatin1Char(' '));
        }
    return out;
}

} // namespace

// The database is declared first and the session last, so the session is destroyed before the
// connection, and the connection before the database.
class tst_ProfilingEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Used beside the window, to prepare rows before it opens and to read what it stored.
    db::ConnectionPtr m_c;
    // The profiles as they were before the first case; cleanup returns to them.
    profilefixture::Snapshot m_demo;
    std::unique_ptr<LoggedInSession> m_session;

    void work(const std::function<void(frmLaboratoryProfile *)> &steps)
    {
        // The last argument closes the window when the steps are done. The answer has to be given
        // before close(), because the question is asked inside that call. Without it the window
        // could not be left.
        QVERIFY(workOn<frmLaboratoryProfile>(QStringLiteral("frmLaboratoryProfile"), steps, {}, [this](QWidget *w) {
            m_session->messages.answer(ui::Answer::Yes); // leave without saving
            w->close();
        }));
    }

    void click(QAbstractButton *b) { screenwork::click(b); }

    void scriptExam(const QString &code, const QString &name)
    {
        // Must be called before the click on Add, which starts the search by itself.
        screenwork::scriptExam(*m_session->components.labExamSearch, code, name);
    }

    void toMembers(frmLaboratoryProfile *s)
    {
        // Clicks the tab as a user would and does not set the index. The tree and the exam grid
        // can be clicked only once this tab is shown, so cases on members call it first.
        QTabBar *tabs = s->SSTab1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(s->SSTab1->currentIndex(), 1);
    }

    QTreeWidgetItem *node(frmLaboratoryProfile *s, const QString &name)
    {
        // Looks at the root and its direct children, which is as deep as this tree goes. The first
        // match wins, and an empty name finds a profile whose exam has none. The result is null
        // when nothing matches.
        QTreeWidgetItem *root = s->tvwProfEntry->topLevelItem(0);
        if (name == root->text(0))
            return root;
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name)
                return root->child(i);
        return nullptr;
    }

    void clickNode(frmLaboratoryProfile *s, const QString &name)
    {
        QTreeWidgetItem *n = node(s, name);
        // Stops before a missing node is used and names the one that was looked for.
        QVERIFY2(n, qPrintable(name));
        // visualItemRect() counts from the tree's viewport, so the click is sent there and not to
        // the tree itself. The root must be expanded for a child to have a place to click.
        QTest::mouseClick(s->tvwProfEntry->viewport(), Qt::LeftButton, {},
                          s->tvwProfEntry->visualItemRect(n).center());
    }

    // Types into a cell of the exam grid and presses Enter.
    void typeInto(frmLaboratoryProfile *s, int row, int col, const QString &text)
    {
        // The click chooses the cell and the checks confirm it, since the keys go wherever the
        // grid stands. Column 1 takes an exam and column 4 a specimen.
        profilefixture::clickCell(s->grdExams, row, col);
        QCOMPARE(s->grdExams->Row(), row);
        QCOMPARE(s->grdExams->Col(), col);
        QTest::keyClicks(s->grdExams, text);
        QTest::keyClick(s->grdExams, Qt::Key_Return);
    }

    // Works the exam search dialog when it opens from the grid.
    void whenSearchOpens(const std::function<void(frmSearchExam *)> &steps, bool *ran)
    {
        // Has to be set up before the key that opens the dialog, because that key does not return
        // until the dialog is closed. The lambda runs after this method has ended, so it holds its
        // own copy of steps, while ran must point to a variable that is still alive then.
        whenModal([steps, ran](QWidget *w) {
            auto *d = qobject_cast<frmSearchExam *>(w);
            // Keys need an active window. When the dialog is of another type or does not become
            // active within 30 seconds, ran stays false and steps is not run; callers check it
            // after the key.
            QApplication::setActiveWindow(w);
            *ran = d && QTest::qWaitForWindowActive(w, 30000);
            if (*ran)
                steps(d);
        });
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        // Before any case runs, as this copy is what each of them starts from.
        m_demo = profilefixture::take(*m_c);
    }
    // Closes the connection while the database object is still there.
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        // Messages, search calls and scripted results all start empty, so checks such as
        // shown.size() count this case's alone.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        m_session->useRealScreens();
    }
    void cleanup()
    {
        // First the session, then the tables: the profiles are restored when the session that
        // changed them has ended.
        m_session.reset();
        profilefixture::restore(*m_c, m_demo);
    }

    void theTreeTheListAndAProfilesMembers()
    {
        work([&](frmLaboratoryProfile *s) {
            QCOMPARE(state(s), Idle);
            QTreeWidgetItem *root = s->tvwProfEntry->topLevelItem(0);
            QCOMPARE(root->text(0), QStringLiteral("Laboratory Exams"));
            QVERIFY(root->isExpanded());
            QCOMPARE(root->childCount(), 9);
            // The children are in name order, so 905 comes first here and in ProfileCodes().
            QCOMPARE(root->child(0)->text(0), QStringLiteral("COAGULATION PROFILE (PT, APTT)"));
            QCOMPARE(s->ProfileCodes().first(), QStringLiteral("905"));
            QCOMPARE(s->grdProfileList->Rows(), 10);
            // The first column is there but hidden by zero width; the code shown to the user is in
            // column 2.
            QCOMPARE(s->grdProfileList->ColWidth(0), 0);

            toMembers(s);
            clickNode(s, QStringLiteral("Laboratory Exams")); // the root changes nothing
            QCOMPARE(s->lblCode->text(), QString());
            // Without a profile the grid has two rows, the headings and one empty row.
            QCOMPARE(s->grdExams->Rows(), 2);
            QCOMPARE(m_session->components.codeSearch->SearchMode(), false);

            clickNode(s, QStringLiteral("LIPID PROFILE"));
            QCOMPARE(s->lblCode->text(), QStringLiteral("901 - LIPID PROFILE"));
            // The label shows code and name together, while ChosenProfile() gives the code alone.
            QCOMPARE(s->ChosenProfile(), QStringLiteral("901"));
            QCOMPARE(gridMembers(s), (QStringList{QStringLiteral("1 207 TOTAL CHOLESTEROL 2 SERUM"),
                                                  QStringLiteral("2 208 TRIGLYCERIDES 2 SERUM"),
                                                  QStringLiteral("3 209 HDL CHOLESTEROL 2 SERUM"),
                                                  QStringLiteral("4 210 LDL CHOLESTEROL (COMPUTED) 2 SERUM")}));
            // A profile of fewer members leaves none of the one before.
            clickNode(s, QStringLiteral("COAGULATION PROFILE (PT, APTT)"));
            // Four members before, two now: the rows of the former profile have been cleared.
            QCOMPARE(gridMembers(s).size(), 2);
        });
    }

    void aProfileWhoseExamIsGone()
    {
        {
            // The block limits how long this object lives: it covers the insert of profile 999,
            // which has no exam to refer to, and is gone before the window opens.
            testsupport::UncheckedReferences unchecked(*m_c, QStringLiteral("Build_File..tbCoLabProfile"));
            m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabProfile (ExamID, Classification, Active) "
                                        "VALUES (999, 'C', 1)"));
        }
        work([&](frmLaboratoryProfile *s) {
            toMembers(s);
            // A good profile is chosen first, so that the checks can tell whether the refused
            // click changed it.
            clickNode(s, QStringLiteral("LIPID PROFILE"));
            clickNode(s, QString()); // the gone exam has no name: listed first
            const ui::Message m = m_session->messages.shown.last();
            QCOMPARE(m.text, QStringLiteral("Laboratory Item has already Expired!"));
            QCOMPARE(m.title, QStringLiteral("Profile Entry"));
            QCOMPARE(m.icon, ui::Icon::Critical);
            // After the refusal 901 is still the chosen profile and its four members are still in
            // the grid.
            QCOMPARE(s->ChosenProfile(), QStringLiteral("901"));
            QCOMPARE(gridMembers(s).size(), 4);
        });
    }

    void pickingAnExamThatIsAProfileAlready()
    {
        work([&](frmLaboratoryProfile *s) {
            scriptExam(QStringLiteral("901"), QStringLiteral("LIPID PROFILE"));
            click(s->cmdAdd);
            // Refused as soon as the exam is picked, with no save and no question. A code typed by
            // hand is not caught until Save.
            QCOMPARE(m_session->messages.last(), QStringLiteral("Exam is already a profile!"));
            QCOMPARE(s->txtExamCode->text(), QString());
            QCOMPARE(s->txtExamName->text(), QString());
            // Neither Idle nor NewProfile: the buttons are as in Idle, but the classification
            // frame stays on.
            QCOMPARE(state(s), QStringLiteral("add on, edit on, save off, list on, classification on"));
            QCOMPARE(m_session->components.labExamSearch->calls.first(),
                     (QStringList{QStringLiteral("1"), QString(), QStringLiteral("C")}));
        });
    }

    void makingAnExamAProfile()
    {
        work([&](frmLaboratoryProfile *s) {
            scriptExam(QStringLiteral("224"), QStringLiteral("75-G ORAL GLUCOSE TOLERANCE TEST (OGTT)"));
            click(s->cmdAdd);
            QCOMPARE(state(s), NewProfile);
            // After the pick the keyboard is on Save and the first option is chosen, so Enter or a
            // click would save with the defaults.
            QVERIFY(s->cmdSave->hasFocus());
            QVERIFY(s->optForm[0]->isChecked());
            // The third option is stored as K, as the header read at the end shows.
            click(s->optForm[2]);
            s->txtSpecimenID->setFocus();
            // Typed with blanks on both sides; specimen 2 is stored all the same, so they are
            // trimmed.
            QTest::keyClicks(s->txtSpecimenID, QStringLiteral(" 2 "));
            m_session->messages.answer(ui::Answer::Yes);
            click(s->cmdSave);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to save this exam as Profile?"));
            QCOMPARE(state(s), Idle);
            // Nine profiles and the new one: the tree on the other tab is filled again by the
            // save.
            QCOMPARE(s->tvwProfEntry->topLevelItem(0)->childCount(), 10);
        });
        QCOMPARE(profilefixture::header(*m_c, QStringLiteral("224")), QStringLiteral("K active, specimen 2"));
    }

    void aCodeTypedByHandIsChecked()
    {
        work([&](frmLaboratoryProfile *s) {
            // The pick of 224 opens the new profile; its code is then overwritten by hand, which
            // goes round the check made by the search.
            scriptExam(QStringLiteral("224"), QStringLiteral("75-G ORAL GLUCOSE TOLERANCE TEST (OGTT)"));
            click(s->cmdAdd);
            s->txtExamCode->clear();
            QTest::keyClicks(s->txtExamCode, QStringLiteral("901"));
            m_session->messages.answer(ui::Answer::Yes);
            // The question is answered Yes first and the code refused after it. The window stays
            // in NewProfile, so another code can be tried.
            click(s->cmdSave);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Exam is already a profile!"));
            QCOMPARE(state(s), NewProfile);

            s->txtExamCode->clear();
            QTest::keyClicks(s->txtExamCode, QStringLiteral("99999"));
            // The answer is given again because this second save asks its question again.
            m_session->messages.answer(ui::Answer::Yes);
            click(s->cmdSave);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Unable to save the profile: Exam 99999 is not a laboratory exam."));
            QCOMPARE(state(s), NewProfile);
        });
        QCOMPARE(profilefixture::header(*m_c, QStringLiteral("901")), QStringLiteral("C active, specimen 2"));
        // Still nine: neither 901 nor 99999 has added a row.
        QCOMPARE(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoLabProfile")).number(0), 9.0);
    }

    void editingAHeaderFromTheList()
    {
        // Done before the window opens, so that the list loads 901 as inactive.
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabProfile SET Active = 0 WHERE ExamID = 901"));
        work([&](frmLaboratoryProfile *s) {
            int row = -1;
            // The code is in column 2 of this list, since column 0 is hidden.
            for (int r = 1; r < s->grdProfileList->Rows(); ++r)
                if (s->grdProfileList->TextMatrix(r, 2) == QLatin1String("901"))
                    row = r;
            profilefixture::clickCell(s->grdProfileList, row, 1);
            QCOMPARE(s->txtExamCode->text(), QStringLiteral("901"));
            QCOMPARE(s->txtExamName->text(), QStringLiteral("LIPID PROFILE"));
            // The specimen box holds the code and the box beside it the name.
            QCOMPARE(s->txtSpecimenID->text(), QStringLiteral("2"));
            QCOMPARE(s->txtSpecimen->text(), QStringLiteral("SERUM"));
            QVERIFY(s->optForm[0]->isChecked());
            // The arrows walk the list.
            QTest::keyClick(s->grdProfileList, Qt::Key_Down);
            // Retried until it holds, as the boxes may be filled a moment after the key. It needs
            // a profile below 901 in the list.
            QTRY_COMPARE(s->txtExamCode->text(), s->grdProfileList->TextMatrix(row + 1, 2));
            // Back to 901, because Edit works on the profile the list stands on.
            profilefixture::clickCell(s->grdProfileList, row, 1);

            click(s->cmdEdit);
            QCOMPARE(state(s), Editing);
            // Changes the classification from C to P and nothing else; specimen 2 has to survive
            // the save.
            click(s->optForm[1]);
            m_session->messages.answer(ui::Answer::Yes);
            click(s->cmdSave);
            QCOMPARE(state(s), Idle);
        });
        // No active flag is sent: the profile stays inactive.
        QCOMPARE(profilefixture::header(*m_c, QStringLiteral("901")), QStringLiteral("P inactive, specimen 2"));
    }

    void theHeaderSpecimenMustNotBeLeftEmpty()
    {
        work([&](frmLaboratoryProfile *s) {
            scriptExam(QStringLiteral("224"), QStringLiteral("75-G ORAL GLUCOSE TOLERANCE TEST (OGTT)"));
            click(s->cmdAdd);
            s->txtSpecimenID->setFocus();
            // Blanks alone count as empty.
            QTest::keyClicks(s->txtSpecimenID, QStringLiteral("  "));
            // The click takes the keyboard from the specimen box, and the box objects before Save
            // gets to act.
            click(s->cmdSave);
            const ui::Message m = m_session->messages.shown.last();
            QCOMPARE(m.text, QStringLiteral("Please fill-in specimenid first."));
            QCOMPARE(m.title, QStringLiteral("Incomplete Entry"));
            QCOMPARE(m.icon, ui::Icon::Exclamation);
            // Save was not pressed, and the box keeps the keyboard.
            QCOMPARE(m_session->messages.shown.size(), 1);
            QVERIFY(s->txtSpecimenID->hasFocus());
            // Close asks nothing of the box.
            m_session->messages.answer(ui::Answer::No);
            click(s->cmdClose);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to exit without saving?"));
            QVERIFY(s->isVisible());
        });
        QCOMPARE(profilefixture::header(*m_c, QStringLiteral("224")), QStringLiteral("none"));
    }

    void membersSavedTwiceAreStoredOnce()
    {
        const QStringList before = members(*m_c, QStringLiteral("908"));
        work([&](frmLaboratoryProfile *s) {
            toMembers(s);
            // Button 0 of this array saves the members and button 2 leaves the window. Saving
            // before a profile is chosen is turned down with a message.
            click(s->cmdLABProfile[0]);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Please choose a profile from the tree first."));
            clickNode(s, QStringLiteral("EXECUTIVE CHECK-UP PACKAGE"));
            // The second round saves what the first one stored. If the rows were added and not
            // replaced, the package would now hold its members more than once.
            for (int i = 0; i < 2; ++i) {
                click(s->cmdLABProfile[0]);
                QCOMPARE(m_session->messages.last(), Saved);
            }
        });
        QCOMPARE(members(*m_c, QStringLiteral("908")), before);
        // The star marks a fixed specimen; the last member must have kept it as well.
        QVERIFY(before.last().endsWith(QLatin1Char('*')));
    }

    void aMemberFoundThroughTheExamSearch()
    {
        work([&](frmLaboratoryProfile *s) {
            toMembers(s);
            clickNode(s, QStringLiteral("SERUM ELECTROLYTES (NA, K, CL)"));
            // Stays false if the dialog never opens, which makes the check after the typing fail
            // instead of passing unseen.
            bool searched = false;
            whenSearchOpens(
                [&](frmSearchExam *d) {
                    QCOMPARE(d->mode(), QStringLiteral("0"));
                    // The typed text reached the dialog: LIPASE is the first hit, and Return takes
                    // it.
                    QCOMPARE(d->lvwExams->topLevelItem(0)->text(1), QStringLiteral("LIPASE"));
                    QTest::keyClick(d->lvwExams, Qt::Key_Return);
                },
                &searched);
            // The grid adds its entry line below the last member once it has the keyboard.
            profilefixture::clickCell(s->grdExams, 3, 1);
            // The headings, three members and the entry line.
            QCOMPARE(s->grdExams->Rows(), 5);
            typeInto(s, 4, 1, QStringLiteral("lipase"));
            QVERIFY(searched);
            // Enter came back after the dialog had closed, so the chosen name can be read without
            // waiting.
            QCOMPARE(s->grdExams->Get_CellText(4, 2), QStringLiteral("LIPASE"));
            QCOMPARE(s->grdExams->Col(), 4); // on to the specimen
            QTest::keyClicks(s->grdExams, QStringLiteral("ser"));
            QTest::keyClick(s->grdExams, Qt::Key_Return);
            // The number stays blank until the save, which stores this member as the fourth.
            QCOMPARE(gridMembers(s).last(), QStringLiteral(" 222 LIPASE 2 SERUM"));
            click(s->cmdLABProfile[0]);
            QCOMPARE(m_session->messages.last(), Saved);
        });
        QCOMPARE(members(*m_c, QStringLiteral("902")), (QStringList{QStringLiteral("1:216/2"), QStringLiteral("2:217/2"),
                                                                    QStringLiteral("3:218/2"), QStringLiteral("4:222/2")}));
    }

    void aSearchLeftWithoutAChoice_data()
    {
        // Each row runs the whole case again, with init and cleanup around it: once for the Cancel
        // button, once for the close box.
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("the close box") << true;
    }
    void aSearchLeftWithoutAChoice()
    {
        QFETCH(bool, closeBox);
        work([&](frmLaboratoryProfile *s) {
            toMembers(s);
            clickNode(s, QStringLiteral("SERUM ELECTROLYTES (NA, K, CL)"));
            // A choice made before must not come back.
            s->setGetExamCode(QStringLiteral("222"));
            s->setGetExam(QStringLiteral("LIPASE"));
            bool searched = false;
            whenSearchOpens(
                [&](frmSearchExam *d) {
                    QCOMPARE(d->ExamCode(), QString()); // F1 searches with no text
                    if (closeBox)
                        clickCloseBox(d);
                    else
                        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
                },
                &searched);
            profilefixture::clickCell(s->grdExams, 2, 1);
            QTest::keyClick(s->grdExams, Qt::Key_F1);
            QVERIFY(searched);
            const ui::Message m = m_session->messages.shown.last();
            QCOMPARE(m.text, QStringLiteral("Invalid Exam Code!"));
            QCOMPARE(m.title, QStringLiteral("Message"));
            QCOMPARE(m.icon, ui::Icon::Information);
            // Index 1 is the second member. Its code, name and specimen are all as they were.
            QCOMPARE(gridMembers(s).at(1), QStringLiteral("2 217 POTASSIUM 2 SERUM"));
        });
    }

    void aMembersSpecimenFromTheList()
    {
        work([&](frmLaboratoryProfile *s) {
            toMembers(s);
            clickNode(s, QStringLiteral("SERUM ELECTROLYTES (NA, K, CL)"));
            // Sets the code without going through the search, so the name in the row stays
            // CHLORIDE while the specimens offered are those of exam 804.
            s->grdExams->Set_CellText(3, 1, QStringLiteral("804"));
            // A text that names none of the exam's specimens lists them all.
            typeInto(s, 3, 4, QStringLiteral("zz"));
            QVERIFY(s->fraSpecimen->isVisible());
            // The exam frame is locked while the list is open, so the row being filled cannot
            // change under it.
            QVERIFY(!s->fraExams->isEnabled());
            QVERIFY(s->lvwSpecimen->hasFocus());
            QCOMPARE(s->lvwSpecimen->topLevelItemCount(), 2);
            QCOMPARE(s->lvwSpecimen->topLevelItem(0)->text(1), QStringLiteral("PLASMA (LITHIUM HEPARIN)"));
            // Any other key closes the list without a choice.
            QTest::keyClick(s->lvwSpecimen, Qt::Key_Q);
            QVERIFY(!s->fraSpecimen->isVisible());
            QVERIFY(s->fraExams->isEnabled());
            // Closing without a choice leaves the row's specimen code at 2.
            QCOMPARE(s->grdExams->Get_CellText(3, 3), QStringLiteral("2"));

            // With no text typed, Enter alone opens the list again.
            typeInto(s, 3, 4, QString());
            QVERIFY(s->fraSpecimen->isVisible());
            // Return takes the current line, here the first: specimen 4.
            QTest::keyClick(s->lvwSpecimen, Qt::Key_Return);
            QVERIFY(!s->fraSpecimen->isVisible());
            QCOMPARE(gridMembers(s).at(2), QStringLiteral("3 804 CHLORIDE 4 PLASMA (LITHIUM HEPARIN)"));
            QVERIFY(s->grdExams->hasFocus());
            // After the choice the grid moves on to the exam cell of the next row, the entry line
            // below the three members.
            QCOMPARE(s->grdExams->Row(), 4);
            QCOMPARE(s->grdExams->Col(), 1);
        });
    }

    void aMemberOfAnExamWithoutSpecimens()
    {
        // An exam with no specimens of its own, which the snapshot does not have.
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabExam (LabExamID, LabExam) VALUES (990, 'BODY COMPOSITION')"));
        work([&](frmLaboratoryProfile *s) {
            toMembers(s);
            clickNode(s, QStringLiteral("SERUM ELECTROLYTES (NA, K, CL)"));
            s->grdExams->Set_CellText(3, 1, QStringLiteral("990"));
            typeInto(s, 3, 4, QStringLiteral("serum"));
            // With nothing to choose from no list is needed: the typed text is replaced by code 0
            // and the name None.
            QCOMPARE(s->grdExams->Get_CellText(3, 3), QStringLiteral("0"));
            QCOMPARE(s->grdExams->Get_CellText(3, 4), QStringLiteral("None"));
            click(s->cmdLABProfile[0]);
            QCOMPARE(m_session->messages.last(), Saved);
        });
        // The 0 of the grid is not stored as a specimen: the member reads back with a dash in its
        // place.
        QCOMPARE(members(*m_c, QStringLiteral("902")),
                 (QStringList{QStringLiteral("1:216/2"), QStringLiteral("2:217/2"), QStringLiteral("3:990/-")}));
        // The profiles are restored here already, so that no member refers to exam 990 when it is
        // deleted. The exam has to be removed by hand, and the restore in cleanup then runs once
        // more.
        profilefixture::restore(*m_c, m_demo);
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabExam WHERE LabExamID = 990"));
    }

    void leavingAlwaysAsks()
    {
        // The first attempt is answered No, to show that the window stays open.
        m_session->messages.answer(ui::Answer::No);
        work([&](frmLaboratoryProfile *s) {
            toMembers(s);
            // Esc on the tree asks the same question as the Close button of the other tab,
            // although nothing has been changed.
            QTest::keyClick(s->tvwProfEntry, Qt::Key_Escape);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to exit without saving?"));
            // No is the default answer, so a stray Enter does not close the window.
            QCOMPARE(m_session->messages.shown.last().defaultAnswer, ui::Answer::No);
            QVERIFY(s->isVisible());
            m_session->messages.answer(ui::Answer::Yes);
            // The leaving button of this tab asks too, and with Yes the window goes.
            click(s->cmdLABProfile[2]);
            QVERIFY(!s->isVisible());
        });
    }
};

// Supplies main() for this test program; the moc output included below belongs to the Q_OBJECT
// class defined above.
LAB_TEST_MAIN(tst_ProfilingEntry)
#include "tst_profilingentry.moc"
