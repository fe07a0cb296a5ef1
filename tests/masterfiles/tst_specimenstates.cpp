/*
 * Feeds scripted user and screen events to a SpecimenScreenStates object, with no window or
 * database, and checks where each one leads. A data row holds a script that reaches a state, one
 * further event, and the expected state name, control flags and save mode. Both scripts run on one
 * object made new for that row, so rows cannot affect each other and the order of the events
 * within a row is what matters. The event words become method calls in one helper, and the control
 * settings become a short text of digits in another, which keeps the table readable. A last test
 * checks the spelled-out form of the controls.
 */
#include "masterfiles/specimenstates.h"
#include "tests/support/testmain.h"

#include <QTest>

using masterfiles::SpecimenControls;
using masterfiles::SpecimenScreenStates;
using Page = SpecimenScreenStates::Page;

namespace {

// Works a script of events, each a word: what the user did and what the
// screen found while it handled it.
void run(SpecimenScreenStates &s, const QString &script)
{
    // The "opening" row has an empty start script. Skipping empty parts makes that no events at
    // all; kept, the one empty part would match no word and end in QFAIL.
    for (const QString &event : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A trailing + or - becomes the flag passed on: "page1-" calls pageChanged(Page::Exams,
        // false). The words with a 0 do not share one meaning of the flag: "name0" and "desc0"
        // pass true for an emptied field, while "link0" passes false for a specimen not found.
        if (event == QLatin1String("open"))
            s.opened();
        else if (event == QLatin1String("class+") || event == QLatin1String("class-"))
            s.classChosen(event.endsWith(QLatin1Char('+')));
        else if (event == QLatin1String("row+") || event == QLatin1String("row-"))
            s.rowSelected(event.endsWith(QLatin1Char('+')));
        else if (event == QLatin1String("add"))
            s.addPressed();
        else if (event == QLatin1String("edit"))
            s.editPressed();
        else if (event == QLatin1String("desc"))
            s.descriptionChanged(false, false);
        else if (event == QLatin1String("desc+list"))
            s.descriptionChanged(false, true);
        else if (event == QLatin1String("desc0"))
            s.descriptionChanged(true, false);
        else if (event == QLatin1String("differ") || event == QLatin1String("same"))
            s.fieldsCompared(event == QLatin1String("differ"));
        else if (event == QLatin1String("page0"))
            s.pageChanged(Page::Specimens, false);
        else if (event == QLatin1String("page1+") || event == QLatin1String("page1-"))
            s.pageChanged(Page::Exams, event.endsWith(QLatin1Char('+')));
        else if (event == QLatin1String("name") || event == QLatin1String("name0"))
            s.examNameChanged(event == QLatin1String("name0"));
        else if (event == QLatin1String("found+") || event == QLatin1String("found-"))
            s.examFound(event.endsWith(QLatin1Char('+')));
        else if (event == QLatin1String("link") || event == QLatin1String("link0"))
            s.linkSpecimenChanged(event == QLatin1String("link"));
        else if (event == QLatin1String("deleted+") || event == QLatin1String("deleted-"))
            s.linkDeleted(event.endsWith(QLatin1Char('+')));
        else if (event == QLatin1String("saved+") || event == QLatin1String("saved-"))
            s.saved(event.endsWith(QLatin1Char('+')));
        else if (event == QLatin1String("cancel"))
            s.cancelled();
        else
            QFAIL(qPrintable(QStringLiteral("no event %1").arg(event)));
    }
}

// The controls as groups of 1 and 0: edit add save cancel, specimen frame
// and list, specimen and exam tabs, exam and link frames, delete.
QString flags(const SpecimenControls &c)
{
    const auto b = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    // The order here fixes how the table is read. "0100 01 11 10 0" after opening means Add alone
    // of the four buttons, the list without the specimen frame, both tabs, the exam frame without
    // the link frame, and no delete. A control added in the middle shifts the digits of every
    // expected text.
    return QStringLiteral("%1%2%3%4 %5%6 %7%8 %9%10 %11")
        .arg(b(c.edit))
        .arg(b(c.add))
        .arg(b(c.save))
        .arg(b(c.cancel))
        .arg(b(c.specimenFrame))
        .arg(b(c.specimenGrid))
        .arg(b(c.specimenTab))
        .arg(b(c.examTab))
        .arg(b(c.examFrame))
        .arg(b(c.linkFrame))
        .arg(b(c.deleteLink));
}

// The states, each as the events that reach it.
const QString ExamBrowsing = QStringLiteral("open found+");
// The scripts start with "open" and take the same path a user would, so a change to an early event
// such as "found+" shows up in the rows of the later states too.
const QString Linking = QStringLiteral("open found+ add");
const QString SpecimenBrowsing = QStringLiteral("open found+ page0 row+");
const QString Adding = QStringLiteral("open found+ page0 row+ add");
const QString Editing = QStringLiteral("open found+ page0 row+ edit");
// Reached through an add, not an edit, so the save mode 2 expected in this state's rows comes from
// the save itself.
const QString AfterSave = QStringLiteral("open found+ page0 row+ add desc saved+");

} // namespace

class tst_SpecimenStates : public QObject {
    Q_OBJECT

private slots:
    // Each state, then one event: the state it leads to, what the screen
    // allows there, and the way Save would go.
    void eventsInEachState_data()
    {
        // The names must match those in QFETCH below, and the lambda must stream its values in
        // this same order, as QtTest pairs them by position and type.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("controls");
        QTest::addColumn<QString>("saveMode");

        // The start is a QString because many rows extend one of the scripts above with a few more
        // events; the other values are plain literals.
        const auto row = [](const char *name, const QString &start, const char *event, const char *state,
                            const char *controls, const char *mode) {
            QTest::newRow(name) << start << QString::fromLatin1(event) << QString::fromLatin1(state)
                                << QString::fromLatin1(controls) << QString::fromLatin1(mode);
        };

        // Opening: the exam page, Add on, asking for an exam.
        row("opening", QString(), "open", "exam browsing", "0100 01 11 10 0", "");
        // Exam browsing.
        row("exam: code typed over", ExamBrowsing, "name0", "exam browsing", "0000 01 11 10 1", "");
        // Starts from a typed-over code, where Add is off, so the row proves that finding an exam
        // turns it on again.
        row("exam: an exam found", QStringLiteral("open name0"), "found+", "exam browsing", "0100 01 11 10 1", "");
        // An exam without specimens can still be given one: Add stays on and only the delete goes
        // off.
        row("exam: one without specimens", ExamBrowsing, "found-", "exam browsing", "0100 01 11 10 0", "");
        row("exam: Add", ExamBrowsing, "add", "linking a specimen", "0001 01 01 01 1", "0");
        // Edit is off in this state, and the event must be ignored even if it arrives.
        row("exam: Edit does nothing", ExamBrowsing, "edit", "exam browsing", "0100 01 11 10 1", "");
        row("exam: to the specimen page", ExamBrowsing, "page0", "specimen browsing", "1100 01 11 10 1", "");
        row("exam: a link deleted, none left", ExamBrowsing, "deleted-", "exam browsing", "0100 01 11 10 0", "");
        row("exam: the specimen page's typing", ExamBrowsing, "desc", "exam browsing", "0100 01 11 10 1", "");
        // Linking a specimen.
        row("link: a specimen found", Linking, "link", "linking a specimen", "0011 01 01 01 1", "0");
        row("link: its code typed over", Linking + QStringLiteral(" link"), "link0", "linking a specimen",
            "0001 01 01 01 1", "0");
        // The mode stays "0" after the link is saved or cancelled. It is not cleared on leaving
        // the state, so the mode alone does not tell that a save is under way.
        row("link: saved", Linking + QStringLiteral(" link"), "saved+", "exam browsing", "0100 01 11 10 1", "0");
        row("link: cancelled", Linking, "cancel", "exam browsing", "0100 01 11 10 1", "0");
        // While browsing, the same event turns Add off; here it must change nothing.
        row("link: the exam's name", Linking, "name0", "linking a specimen", "0001 01 01 01 1", "0");
        // Specimen browsing.
        row("specimens: a row with a code", SpecimenBrowsing, "row+", "specimen browsing", "1100 01 11 10 1", "");
        row("specimens: a blank row", SpecimenBrowsing, "row-", "specimen browsing", "0100 01 11 10 1", "");
        row("specimens: a class without rows", SpecimenBrowsing, "class-", "specimen browsing", "0100 01 11 10 1", "");
        // The start ends on a blank row, with Edit off, so that "class+" has something to turn on.
        row("specimens: a class with rows", QStringLiteral("open found+ page0 row-"), "class+", "specimen browsing",
            "1100 01 11 10 1", "");
        row("specimens: Add", SpecimenBrowsing, "add", "adding a specimen", "0001 10 10 10 1", "1");
        // Adding and editing show the same controls. The state name and the save mode, 1 against
        // 2, are what tell them apart.
        row("specimens: Edit", SpecimenBrowsing, "edit", "editing a specimen", "0001 10 10 10 1", "2");
        row("specimens: to an exam shown", SpecimenBrowsing, "page1+", "exam browsing", "0100 01 11 10 1", "");
        // Add follows whether an exam is shown: off here, on in the row above.
        row("specimens: to no exam shown", SpecimenBrowsing, "page1-", "exam browsing", "0000 01 11 10 1", "");
        // Adding a specimen.
        row("add: a description", Adding, "desc", "adding a specimen", "0011 10 10 10 1", "1");
        // The list comes on beside the specimen frame so that a row can be picked from it, which
        // gives up the add, as a later row shows.
        row("add: one that lists rows", Adding, "desc+list", "adding a specimen", "0011 11 10 10 1", "1");
        row("add: the description emptied", Adding + QStringLiteral(" desc"), "desc0", "adding a specimen",
            "0001 10 10 10 1", "1");
        row("add: a row picked from the list", Adding + QStringLiteral(" desc+list"), "row+", "specimen browsing",
            "1100 01 11 10 1", "1");
        // Save stays on after the save, but its mode turns from 1 to 2: pressing it again updates
        // the specimen instead of adding a second one.
        row("add: saved", Adding + QStringLiteral(" desc"), "saved+", "after a specimen save", "0011 01 11 10 1", "2");
        row("add: saved, the class has no rows", Adding + QStringLiteral(" desc"), "saved-", "specimen browsing",
            "1100 01 11 10 1", "2");
        row("add: cancelled", Adding, "cancel", "specimen browsing", "1100 01 11 10 1", "1");
        // Differing fields turn Save on in an edit but not in an add, where the description
        // decides.
        row("add: fields compared", Adding, "differ", "adding a specimen", "0001 10 10 10 1", "1");
        // Editing a specimen.
        row("edit: a field changed", Editing, "differ", "editing a specimen", "0011 10 10 10 1", "2");
        row("edit: changed back", Editing + QStringLiteral(" differ"), "same", "editing a specimen", "0001 10 10 10 1",
            "2");
        // A blank description wins over a changed field: Save was on after "differ" and goes off.
        row("edit: changed to a blank description", Editing + QStringLiteral(" differ"), "desc0", "editing a specimen",
            "0001 10 10 10 1", "2");
        row("edit: saved", Editing + QStringLiteral(" differ"), "saved+", "after a specimen save", "0011 01 11 10 1",
            "2");
        row("edit: cancelled", Editing, "cancel", "specimen browsing", "1100 01 11 10 1", "2");
        // Cancel ends the edit: an Add after it goes by its description alone.
        row("edit, cancel, add: fields compared", Editing + QStringLiteral(" cancel add"), "differ", "adding a specimen",
            "0001 10 10 10 1", "1");
        // After a specimen save.
        row("saved: saved again", AfterSave, "saved+", "after a specimen save", "0011 01 11 10 1", "2");
        // Picking a row ends the state after a save: Save and Cancel go off and Edit comes on. A
        // blank row, next, leaves Edit off.
        row("saved: a row", AfterSave, "row+", "specimen browsing", "1100 01 11 10 1", "2");
        row("saved: a blank row", AfterSave, "row-", "specimen browsing", "0100 01 11 10 1", "2");
        row("saved: cancelled", AfterSave, "cancel", "specimen browsing", "1100 01 11 10 1", "2");
        row("saved: to the exam page", AfterSave, "page1+", "exam browsing", "0100 01 11 10 1", "2");
        // Every showing starts afresh, whatever the last one left.
        row("shown again after an edit", Editing + QStringLiteral(" differ"), "open", "exam browsing", "0100 01 11 10 0",
            "");
    }
    void eventsInEachState()
    {
        QFETCH(QString, start);
        QFETCH(QString, event);
        QFETCH(QString, state);
        QFETCH(QString, controls);
        QFETCH(QString, saveMode);

        SpecimenScreenStates s;
        // The start script is not checked by itself; a wrong start shows as a failure of the event
        // that follows.
        run(s, start);
        run(s, event);
        QCOMPARE(SpecimenScreenStates::name(s.state()), state);
        QCOMPARE(flags(s.controls()), controls);
        QCOMPARE(s.saveMode(), saveMode);
        // Save mode 2 is not the same as editing: after a specimen save the mode is 2, yet
        // editing() must be false.
        QCOMPARE(s.editing(), state == QLatin1String("editing a specimen"));
        // The expected page is read off the state's name: "exam browsing" and "linking a specimen"
        // belong to the exam page, the other four to the specimen page. "editing" does not start
        // with "exam", so it falls on the right side.
        QCOMPARE(s.page(), state.startsWith(QLatin1String("exam")) || state.startsWith(QLatin1String("link"))
                               ? Page::Exams
                               : Page::Specimens);
    }

    void controlsAsText()
    {
        SpecimenScreenStates s;
        s.opened();
        // Names the same eleven controls in the order of flags() above; this is "0100 01 11 10 0"
        // in words.
        QCOMPARE(s.controls().text(),
                 QStringLiteral("edit off, add on, save off, cancel off, specimen frame off, grid on, specimen tab on, "
                                "exam tab on, exam frame on, link frame off, delete off"));
    }
};

LAB_TEST_MAIN(tst_SpecimenStates)
#include "tst_specimenstates.moc"
