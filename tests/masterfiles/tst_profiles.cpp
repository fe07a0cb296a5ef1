/*
 * Works the frmBuildLabProfile window as a user would, by clicks and keys, and then checks both
 * what the window shows and what the profile tables hold. One test database and a snapshot of its
 * profiles serve the whole run; init logs in a new session before each case, and cleanup ends it
 * and puts the snapshot back, so a case may change profiles freely. Answers to questions and
 * results of searches are given to the session before the click or key that needs them, as the
 * window asks for them while that input is being handled. state() and gridMembers() turn the
 * window into text, so that one comparison covers many widgets.
 */
#include "masterfiles/frmBuildLabProfile.h"
#include "platform/db/connection.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/labentry.h"
#include "platform/ui/screenhost.h"
#include "tests/masterfiles/profilefixture.h"
#include "tests/masterfiles/screenwork.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace testsupport;
using masterfiles::frmBuildLabProfile;
using profilefixture::members;

namespace {

// What the two switches and the window show.
QString state(frmBuildLabProfile *s)
{
    // isEnabled() is also false when a parent widget is disabled, so "off" may come from the
    // widget itself or from a frame around it.
    const auto on = [](QWidget *w) { return w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"); };
    // Add and Save are expected to take turns, so when both are shown or both hidden the text says
    // "alike", which matches none of the constants below. "Extended" needs both Delete buttons;
    // one alone reads as collapsed. isVisible() is true only while the window is on screen, so
    // call this inside work().
    return QStringLiteral("header %1, edit %2, %3, list %4; members %5, save %6, edit %7; %8")
        .arg(on(s->fraFormat), on(s->cmdEditProfile),
             s->cmdAdd->isVisible() == s->cmdSave->isVisible() ? QStringLiteral("add and save alike")
             : s->cmdAdd->isVisible()                          ? QStringLiteral("add shown")
                                                               : QStringLiteral("save shown"),
             on(s->fraProfileList), on(s->fraDetail), on(s->cmdSave2), on(s->cmdEdit2),
             s->cmdDelete->isVisible() && s->cmdDelete2->isVisible() ? QStringLiteral("extended")
                                                                     : QStringLiteral("collapsed"));
}

// The resting state: as the window opens, after a Cancel, and after a save that went through.
const QString Browsing = QStringLiteral("header off, edit on, add shown, list on; members off, save off, edit on; collapsed");
// Editing the header locks the profile list but leaves the members' own Edit button on, since the
// two edits are separate switches.
const QString HeaderEditing =
    QStringLiteral("header on, edit off, save shown, list off; members off, save off, edit on; collapsed");
// Editing the members leaves the list and the header's buttons as they are in Browsing.
const QString MembersEditing =
    QStringLiteral("header off, edit on, add shown, list on; members on, save on, edit off; collapsed");
const QString SaveQuestion = QStringLiteral("Are you sure you want to save this exam as Profile?");
const QString Saved = QStringLiteral("Profile Successfully Saved!");

// The member rows of the grid that hold a code: "216 SODIUM 2 SERUM".
QStringList gridMembers(frmBuildLabProfile *s)
{
    // Row 0 holds the headings. Rows without a code in column 1 are skipped, so the result tells
    // nothing about gaps between members. A member not yet numbered starts with a blank: " 219
    // IONIZED CALCIUM 2 SERUM".
    QStringList out;
    for (int r = 1; r < s->LabEntry->Rows(); ++r)
        if (!s->LabEntry->TextMatrix(r, 1).isEmpty())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(s->LabEntry->TextMatrix(r, 0), s->LabEntry->TextMatrix(r, 1), s->LabEntry->TextMatrix(r, 2),
                            s->LabEntry->TextMatrix(r, 3), s->LabEntry->TextMatrix(r, 4));
    return out;
}

} // namespace

// Members are destroyed in reverse order of declaration, so the session and the connection go
// before the database they were made from. Keep m_db first.
class tst_Profiles : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Open from initTestCase to cleanupTestCase. The cases read the tables through it to check
    // what a save really stored.
    db::ConnectionPtr m_c;
    // Taken once, before the first case can change anything, and put back after each one.
    profilefixture::Snapshot m_demo;
    std::unique_ptr<LoggedInSession> m_session;

    void work(const std::function<void(frmBuildLabProfile *)> &steps)
    {
        // A failed check inside steps returns from that lambda alone, and one in a helper from
        // that helper alone. The lines after the call still run, so the first failure reported is
        // the one to look at.
        QVERIFY(workOn<frmBuildLabProfile>(QStringLiteral("frmBuildLabProfile"), steps));
    }

    void clickProfile(frmBuildLabProfile *s, const QString &code)
    {
        // Looks the profile up by its code in column 0 instead of using a fixed row, because the
        // list is in name order and shifts when a profile is added.
        ui::FlexGrid *g = s->grdFormats;
        int row = -1;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0) == code)
                row = r;
        // Row stays -1 for a code that is not listed. Stopping here names the missing code and
        // keeps the click off a row that does not exist.
        QVERIFY2(row > 0, qPrintable(code));
        profilefixture::clickCell(g, row, 1);
        QCOMPARE(g->Row(), row);
        // The members must have followed the click, or the rest of the case would work on another
        // profile's details.
        QCOMPARE(s->DetailCode(), code);
    }

    void click(QAbstractButton *b) { screenwork::click(b); }

    // Types into a member cell and presses Enter, as the user does.
    void typeInto(frmBuildLabProfile *s, int row, int col, const QString &text)
    {
        // Keys go to the grid's current cell, so the click comes first and the two checks confirm
        // where it landed. Enter ends the entry and starts the search for what was typed; its
        // result has to be scripted before this call.
        profilefixture::clickCell(s->LabEntry, row, col);
        QCOMPARE(s->LabEntry->Row(), row);
        QCOMPARE(s->LabEntry->Col(), col);
        QTest::keyClicks(s->LabEntry, text);
        QTest::keyClick(s->LabEntry, Qt::Key_Return);
    }

    void scriptExam(const QString &code, const QString &name)
    {
        // Hands the exam search the record it will return, in place of a user picking one.
        screenwork::scriptExam(*m_session->components.labExamSearch, code, name);
    }
    void scriptSpecimen(const QString &code, const QString &name)
    {
        // Specimens are looked up through the same labExamSearch object as exams, so script the
        // results in the order in which the window will ask for them.
        m_session->components.labExamSearch->records.enqueue(
            hospital::CodeRecord({{QStringLiteral("SpecimenID"), code}, {QStringLiteral("Specimen"), name}}));
    }
    // An empty record is the answer of a search that found nothing or was left without a choice.
    void scriptNothing() { m_session->components.labExamSearch->records.enqueue(hospital::CodeRecord()); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        // Has to come before the first case, since this is the state that every cleanup returns
        // to.
        m_demo = profilefixture::take(*m_c);
    }
    // Lets go of the connection while the database object still exists.
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        // A new session starts with no messages shown and no search calls recorded, which the
        // checks on first(), last() and isEmpty() rely on.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        m_session->useRealScreens();
    }
    void cleanup()
    {
        // The session ends before the tables are put back, so nothing it holds is still at work on
        // the profiles being restored.
        m_session.reset();
        profilefixture::restore(*m_c, m_demo);
    }

    void theScreenOpensOnTheFirstProfile()
    {
        work([&](frmBuildLabProfile *s) {
            QCOMPARE(state(s), Browsing);
            QCOMPARE(s->grdFormats->Rows(), 10); // the headings and nine profiles, by name
            // Columns 2 and 3 are hidden by zero width, not removed, so the columns after them
            // keep their numbers; Active is read from column 4.
            QCOMPARE(s->grdFormats->ColWidth(2), 0);
            QCOMPARE(s->grdFormats->ColWidth(3), 0);
            // 905 is not the lowest code: it comes first because the list is sorted by name.
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("905"));
            QCOMPARE(s->txtFormat->text(), QStringLiteral("COAGULATION PROFILE (PT, APTT)"));
            QVERIFY(s->optForm[0]->isChecked());
            QVERIFY(s->chkActive->isChecked());
            // The headings and 24 rows for members, however few the profile has. 905 fills two of
            // them.
            QCOMPARE(s->LabEntry->Rows(), 25);
            QCOMPARE(s->LabEntry->TextMatrix(0, 3), QStringLiteral("Sp.ID"));
            QCOMPARE(gridMembers(s), (QStringList{QStringLiteral("1 107 PROTHROMBIN TIME (PT) 3 PLASMA (SODIUM CITRATE)"),
                                                  QStringLiteral("2 108 ACTIVATED PARTIAL THROMBOPLASTIN TIME (APTT) 3 "
                                                                 "PLASMA (SODIUM CITRATE)")}));

            // A package's members always take their own specimens.
            clickProfile(s, QStringLiteral("908"));
            QVERIFY(s->optForm[2]->isChecked());
            // Row 11 holds the last of this package's eleven members.
            QCOMPARE(s->LabEntry->TextMatrix(11, 1), QStringLiteral("502"));
            click(s->cmdEdit2);
            // chkFixed is read after a member's cell has been clicked and with the members open
            // for editing. A row of 908 ticks it; the same row of 901, further down, does not.
            profilefixture::clickCell(s->LabEntry, 2, 2);
            QVERIFY(s->chkFixed->isChecked());
            // The first edit is left before another profile is clicked, so that the click starts
            // from the browsing state.
            click(s->cmdCancel2);
            clickProfile(s, QStringLiteral("901"));
            QVERIFY(s->optForm[0]->isChecked());
            click(s->cmdEdit2);
            profilefixture::clickCell(s->LabEntry, 2, 2);
            QVERIFY(!s->chkFixed->isChecked());
        });
    }

    void theButtonsThroughEveryState()
    {
        work([&](frmBuildLabProfile *s) {
            click(s->cmdAdd);
            QCOMPARE(state(s), HeaderEditing);
            // Add empties the header boxes; Edit keeps the profile that is shown.
            QCOMPARE(s->txtFormatID->text(), QString());
            click(s->cmdCancel);
            QCOMPARE(state(s), Browsing);
            click(s->cmdEditProfile);
            QCOMPARE(state(s), HeaderEditing);
            click(s->cmdCancel);

            click(s->cmdEdit2);
            QCOMPARE(state(s), MembersEditing);
            QTest::keyClick(s->LabEntry, Qt::Key_Escape); // Esc presses the members' Cancel
            QCOMPARE(state(s), Browsing);

            // Both switches at once.
            click(s->cmdEdit2);
            click(s->cmdEditProfile);
            // Each switch brings its own half of the text: the first four parts are those of
            // HeaderEditing, the next three those of MembersEditing.
            QCOMPARE(state(s), QStringLiteral("header on, edit off, save shown, list off; members on, save on, edit off; "
                                              "collapsed"));
            // Each Cancel ends one of the two edits, so both are needed to get back to browsing.
            click(s->cmdCancel);
            click(s->cmdCancel2);

            const int height = s->height();
            click(s->cmdExtend);
            // replace() changes the string it is called on, so it works on a copy of the constant.
            QCOMPARE(state(s), QString(Browsing).replace(QStringLiteral("collapsed"), QStringLiteral("extended")));
            // The window grows by exactly the height of one Delete button and, below, shrinks back
            // to the height it had.
            QCOMPARE(s->height(), height + s->cmdDelete->height());
            click(s->cmdExtend);
            QCOMPARE(state(s), Browsing);
            QCOMPARE(s->height(), height);
            // Left extended on purpose: the next showing has to open collapsed all the same.
            click(s->cmdExtend);
        });
        // The next showing starts afresh.
        work([&](frmBuildLabProfile *s) { QCOMPARE(state(s), Browsing); });
    }

    void addingAProfile()
    {
        // The question comes up inside the click on Save, so its answer must be in place before
        // that click.
        m_session->messages.answer(ui::Answer::Yes);
        work([&](frmBuildLabProfile *s) {
            click(s->cmdAdd);
            scriptExam(QStringLiteral("224"), QStringLiteral("75-G ORAL GLUCOSE TOLERANCE TEST (OGTT)"));
            click(s->cmdSearchExam);
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("224"));
            QCOMPARE(s->txtFormat->text(), QStringLiteral("75-G ORAL GLUCOSE TOLERANCE TEST (OGTT)"));
            // The second option is stored as P. The active box starts ticked for a new profile, so
            // one click makes it inactive.
            click(s->optForm[1]);
            click(s->chkActive);
            click(s->cmdSave);
            QCOMPARE(m_session->messages.last(), SaveQuestion);
            QCOMPARE(state(s), Browsing);
            // The list shows the new profile, ready for its members.
            QCOMPARE(s->grdFormats->Rows(), 11);
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("224"));
            QCOMPARE(s->DetailCode(), QStringLiteral("224"));
            // Column 4 carries the active flag as text.
            QCOMPARE(s->grdFormats->TextMatrix(s->grdFormats->Row(), 4), QStringLiteral("False"));
        });
        QCOMPARE(profilefixture::header(*m_c, QStringLiteral("224")), QStringLiteral("P inactive, specimen none"));
        // The arguments of the search: 1 for exams (2 for specimens), the text to look for, which
        // is empty when the button is used, and a letter, C for exams and A for specimens.
        QCOMPARE(m_session->components.labExamSearch->calls.first(),
                 (QStringList{QStringLiteral("1"), QString(), QStringLiteral("C")}));
    }

    void addingAnExamThatIsAProfileAlready()
    {
        m_session->messages.answer(ui::Answer::Yes);
        work([&](frmBuildLabProfile *s) {
            click(s->cmdAdd);
            scriptExam(QStringLiteral("901"), QStringLiteral("LIPID PROFILE"));
            click(s->cmdSearchExam);
            // A classification other than the stored C, so that a save which slipped through would
            // show in the header read at the end.
            click(s->optForm[2]);
            click(s->cmdSave);
            // The refusal comes after the question has been answered Yes, so it is the last
            // message.
            QCOMPARE(m_session->messages.last(), QStringLiteral("Exam is already a profile!"));
            // Nothing was written; the header stays as typed, to be corrected.
            QCOMPARE(state(s), HeaderEditing);
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("901"));
        });
        QCOMPARE(profilefixture::header(*m_c, QStringLiteral("901")), QStringLiteral("C active, specimen 2"));
    }

    void savingAHeaderWithoutAnExam()
    {
        m_session->messages.answer(ui::Answer::Yes);
        work([&](frmBuildLabProfile *s) {
            click(s->cmdAdd);
            click(s->cmdSave);
            // With no exam chosen the save fails with a message and the header stays open. The
            // count below shows that no row was added to the nine.
            QCOMPARE(m_session->messages.last(),
                     QStringLiteral("Unable to save the profile: No profile is chosen: choose the profile's exam first."));
            QCOMPARE(state(s), HeaderEditing);
        });
        QCOMPARE(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoLabProfile")).number(0), 9.0);
    }

    void answeringNoWritesNothing()
    {
        m_session->messages.answer(ui::Answer::No);
        work([&](frmBuildLabProfile *s) {
            click(s->cmdAdd);
            scriptExam(QStringLiteral("224"), QStringLiteral("75-G ORAL GLUCOSE TOLERANCE TEST (OGTT)"));
            click(s->cmdSearchExam);
            click(s->cmdSave);
            // No ends the edit, unlike a refused save, which leaves the header open.
            QCOMPARE(state(s), Browsing);
            // What was typed is gone: the list's current row shows again.
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("905"));
        });
        QCOMPARE(profilefixture::header(*m_c, QStringLiteral("224")), QStringLiteral("none"));
    }

    void aHeaderSearchThatFindsNothing()
    {
        work([&](frmBuildLabProfile *s) {
            click(s->cmdEditProfile);
            // Unticked first, so that the tick found at the end proves that the failed search
            // loaded the header again from the list's current row.
            click(s->chkActive);
            scriptNothing();
            click(s->cmdSearchExam);
            const ui::Message m = m_session->messages.shown.last();
            QCOMPARE(m.text, QStringLiteral("Invalid Exam Code!"));
            QCOMPARE(m.title, QStringLiteral("Invalid Code"));
            QCOMPARE(m.icon, ui::Icon::Critical);
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("905"));
            QVERIFY(s->chkActive->isChecked());
        });
    }

    void editingAHeaderKeepsItsSpecimen()
    {
        m_session->messages.answer(ui::Answer::Yes);
        work([&](frmBuildLabProfile *s) {
            clickProfile(s, QStringLiteral("901"));
            click(s->cmdEditProfile);
            // The active flag is the one thing changed; the classification C and specimen 2 have
            // to come through the save as they were.
            click(s->chkActive);
            click(s->cmdSave);
            // After the save the window is still on 901 and has not gone back to the first
            // profile.
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("901"));
            QVERIFY(!s->chkActive->isChecked());
        });
        QCOMPARE(profilefixture::header(*m_c, QStringLiteral("901")), QStringLiteral("C inactive, specimen 2"));
    }

    void membersSavedRenumberedWithTheGapClosed()
    {
        work([&](frmBuildLabProfile *s) {
            clickProfile(s, QStringLiteral("902"));
            click(s->cmdEdit2);
            // A new member two rows below the last, row 4 left empty.
            scriptExam(QStringLiteral("219"), QStringLiteral("IONIZED CALCIUM"));
            typeInto(s, 5, 1, QStringLiteral("ionized"));
            // The typed text reaches the search unchanged, in the place that is empty when the
            // search button is used.
            QCOMPARE(m_session->components.labExamSearch->calls.last(),
                     (QStringList{QStringLiteral("1"), QStringLiteral("ionized"), QStringLiteral("C")}));
            QCOMPARE(s->LabEntry->Col(), 3); // Enter went on to the specimen
            scriptSpecimen(QStringLiteral("2"), QStringLiteral("SERUM"));
            // No click is needed here: the grid is already on the specimen cell. The specimen's
            // record was scripted just before, after the exam's had been used.
            QTest::keyClicks(s->LabEntry, QStringLiteral("ser"));
            QTest::keyClick(s->LabEntry, Qt::Key_Return);
            QCOMPARE(m_session->components.labExamSearch->calls.last(),
                     (QStringList{QStringLiteral("2"), QStringLiteral("ser"), QStringLiteral("A")}));
            // F3 takes POTASSIUM out.
            profilefixture::clickCell(s->LabEntry, 2, 2);
            QTest::keyClick(s->LabEntry, Qt::Key_F3);
            // F3 takes the member out without making the grid shorter; the row count stays at 25.
            QCOMPARE(s->LabEntry->Rows(), 25);
            // The numbers are not touched until the save: 3 stays 3 after row 2 has gone, and the
            // new member has none.
            QCOMPARE(gridMembers(s), (QStringList{QStringLiteral("1 216 SODIUM 2 SERUM"),
                                                  QStringLiteral("3 218 CHLORIDE 2 SERUM"),
                                                  QStringLiteral(" 219 IONIZED CALCIUM 2 SERUM")}));
            click(s->cmdSave2);
            QCOMPARE(m_session->messages.last(), Saved);
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Exclamation);
            QCOMPARE(state(s), Browsing);
            // The grid shows what was stored.
            QCOMPARE(gridMembers(s), (QStringList{QStringLiteral("1 216 SODIUM 2 SERUM"),
                                                  QStringLiteral("2 218 CHLORIDE 2 SERUM"),
                                                  QStringLiteral("3 219 IONIZED CALCIUM 2 SERUM")}));
        });
        // Each text is counter:exam/specimen. The counters run 1, 2, 3 although the grid had an
        // empty row and a removed member.
        QCOMPARE(members(*m_c, QStringLiteral("902")),
                 (QStringList{QStringLiteral("1:216/2"), QStringLiteral("2:218/2"), QStringLiteral("3:219/2")}));
        // DISTINCT gives a single row, so the members that were already there carry the code of
        // the user who saved, just like the new one.
        QCOMPARE(m_c->query(QStringLiteral("SELECT DISTINCT EmployeeID FROM Build_File..tbCoLabProfileDetail "
                                           "WHERE ProfileID = 902"))
                     .rows(),
                 (QList<QVariantList>{{m_session->user->EmployeeCode()}}));
    }

    void aSaveFailingOnItsThirdMemberKeepsTheOldMembers()
    {
        // Read before the window opens, to compare with what is stored after the failed save.
        const QStringList before = members(*m_c, QStringLiteral("903"));
        work([&](frmBuildLabProfile *s) {
            clickProfile(s, QStringLiteral("903"));
            click(s->cmdEdit2);
            scriptNothing(); // the search finds no such exam: the typed code stays, and no message
            typeInto(s, 3, 1, QStringLiteral("99999"));
            QVERIFY(m_session->messages.shown.isEmpty());
            QCOMPARE(s->LabEntry->TextMatrix(3, 1), QStringLiteral("99999"));
            click(s->cmdSave2);
            // The save finds the bad code that the search let pass. The first two members are
            // good, so this failure comes with part of the list already gone through, and the
            // comparison at the end shows that the old five are all still there.
            QCOMPARE(m_session->messages.last(),
                     QStringLiteral("Unable to save the profile's exams: Exam 99999 is not a laboratory exam."));
            // The members stay open to be corrected.
            QCOMPARE(state(s), MembersEditing);
            QCOMPARE(s->LabEntry->TextMatrix(3, 1), QStringLiteral("99999"));
        });
        QCOMPARE(members(*m_c, QStringLiteral("903")), before);
        QCOMPARE(before.size(), 5);
    }

    void theSecondSaveOfTheSameMembers()
    {
        const QStringList before = members(*m_c, QStringLiteral("908"));
        work([&](frmBuildLabProfile *s) {
            clickProfile(s, QStringLiteral("908"));
            // A save that added its rows to the stored ones would leave 22 members after the first
            // round and 33 after the second; the list must stay at 11.
            for (int i = 0; i < 2; ++i) {
                click(s->cmdEdit2);
                click(s->cmdSave2);
                QCOMPARE(m_session->messages.last(), Saved);
            }
        });
        // Once each, and each package member still takes its own specimen.
        QCOMPARE(members(*m_c, QStringLiteral("908")), before);
        QCOMPARE(before.size(), 11);
        // The star marks a member with a fixed specimen. Those of the package 908 have it; those
        // of 902, which is none, do not.
        QVERIFY(before.first().endsWith(QLatin1Char('*')));
    }

    void aProfileWithMoreMembersThanTheGridRows()
    {
        // Counters 12 to 30 add 19 rows to the package's eleven, which makes 30 members, six more
        // than the grid's usual 24 rows can show. The same exam is used for all of them, so
        // repeated members are covered as well.
        for (int i = 12; i <= 30; ++i)
            m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabProfileDetail (ProfileID, Counter, ExamID, "
                                        "SpecimenID, FixedSpecimen) VALUES (908, ?, 801, 2, '1')"),
                         {i});
        work([&](frmBuildLabProfile *s) {
            clickProfile(s, QStringLiteral("908"));
            // One row for the headings and 30 for the members: the grid grows to fit.
            QCOMPARE(s->LabEntry->Rows(), 31);
            QCOMPARE(s->LabEntry->TextMatrix(30, 1), QStringLiteral("801"));
            click(s->cmdEdit2);
            click(s->cmdSave2);
            QCOMPARE(m_session->messages.last(), Saved);
            // A profile of fewer members gets the grid's own rows back.
            clickProfile(s, QStringLiteral("905"));
            QCOMPARE(s->LabEntry->Rows(), 25);
        });
        // The save kept all 30: none was cut off at the usual row count, and the repeated exam was
        // not merged into one.
        QCOMPARE(members(*m_c, QStringLiteral("908")).size(), 30);
    }

    void theDetailsOfOneProfileAreNeverSavedUnderAnother()
    {
        const QStringList lipid = members(*m_c, QStringLiteral("901"));
        work([&](frmBuildLabProfile *s) {
            // The header left on another profile than the members shown.
            click(s->cmdAdd);
            scriptExam(QStringLiteral("901"), QStringLiteral("LIPID PROFILE"));
            click(s->cmdSearchExam);
            // Cancel leaves 901 in the header, while the grid still holds the members of 905, on
            // which the window opened. Saving now would put 905's two members under 901.
            click(s->cmdCancel);
            click(s->cmdEdit2);
            click(s->cmdSave2);
            QCOMPARE(m_session->messages.last(),
                     QStringLiteral("The details shown are not those of profile 901.\nClick the profile in the list first."));
            QCOMPARE(state(s), MembersEditing);
        });
        // Both profiles are checked, the one named in the header and the one whose members were
        // shown.
        QCOMPARE(members(*m_c, QStringLiteral("901")), lipid);
        QCOMPARE(members(*m_c, QStringLiteral("905")).size(), 2);
    }

    void anUnknownSpecimen()
    {
        work([&](frmBuildLabProfile *s) {
            // No profile is clicked, so this works on the first one, 905.
            click(s->cmdEdit2);
            scriptNothing();
            typeInto(s, 1, 3, QStringLiteral("77"));
            const ui::Message m = m_session->messages.shown.last();
            QCOMPARE(m.text, QStringLiteral("Invalid Specimen Code!"));
            QCOMPARE(m.title, QStringLiteral("Invalid Code"));
            QCOMPARE(m.icon, ui::Icon::Critical);
            // The specimen's name is still the old one. An unknown specimen is reported at once,
            // while an unknown exam in this grid waits for the save.
            QCOMPARE(s->LabEntry->TextMatrix(1, 4), QStringLiteral("PLASMA (SODIUM CITRATE)"));
        });
    }

    void aChargingProfileExplodedWithItsNewMembers()
    {
        work([&](frmBuildLabProfile *s) {
            clickProfile(s, QStringLiteral("904"));
            click(s->cmdEdit2);
            profilefixture::clickCell(s->LabEntry, 1, 1);
            QTest::keyClick(s->LabEntry, Qt::Key_F3); // BUN out
            scriptExam(QStringLiteral("216"), QStringLiteral("SODIUM"));
            // 904 has three members. F3 on the first moved the other two up to rows 1 and 2, so
            // row 3 is free for the new one.
            typeInto(s, 3, 1, QStringLiteral("216"));
            scriptSpecimen(QStringLiteral("4"), QStringLiteral("PLASMA (LITHIUM HEPARIN)"));
            QTest::keyClicks(s->LabEntry, QStringLiteral("4"));
            QTest::keyClick(s->LabEntry, Qt::Key_Return);
            click(s->cmdSave2);
            QCOMPARE(m_session->messages.last(), Saved);
        });
        // What the charging posting reads to charge the profile's members.
        const db::Recordset rs = m_c->call(QStringLiteral("laboratory..lab_getprofile"), {QStringLiteral("904")});
        QStringList exploded;
        for (int r = 0; r < rs.recordCount(); ++r)
            exploded << QStringLiteral("%1/%2/%3").arg(rs.textAt(r, rs.fieldIndex(QStringLiteral("ExamID"))),
                                                         rs.textAt(r, rs.fieldIndex(QStringLiteral("SpecimenID"))),
                                                         rs.textAt(r, rs.fieldIndex(QStringLiteral("FixedSpecimen"))));
        // Exam, specimen and fixed flag. The new member comes last with specimen 4, as typed, and
        // none of the three is fixed.
        QCOMPARE(exploded, (QStringList{QStringLiteral("205/2/0"), QStringLiteral("206/2/0"), QStringLiteral("216/4/0")}));
    }
};

// The macro supplies the program's main(). The moc include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
LAB_TEST_MAIN(tst_Profiles)
#include "tst_profiles.moc"
