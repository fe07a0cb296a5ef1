/*
 * Works three screens by mouse and keys, those for reagent values, values by age and
 * interpretations of an exam, and reads back from the database what they stored. A test hands its
 * steps to reagents(), ages() or interpretations(); the steps find an exam through
 * DatabaseCodeSearch, press Add or Edit, type and save, and compare the controls by state().
 * Stored records are read through m_c, outside the screen. One database serves the whole run, so
 * tests that add records delete them and tests that change a value put it back, since others count
 * records and foretell the next code.
 */
#include "core/session.h"
#include "formats/frmBuildInterpretation.h"
#include "formats/frmBuildNormalValues.h"
#include "formats/frmBuildReagentValues.h"
#include "platform/db/codes.h"
#include "platform/db/connection.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/gridentry.h"
#include "tests/support/app/listscreens.h"
#include "tests/support/app/session.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>

using namespace testsupport;
using formats::ExamValuesScreen;
using formats::frmBuildInterpretation;
using formats::frmBuildNormalValues;
using formats::frmBuildReagentValues;

namespace {

// The laboratory code search as it answers an exact code: exams, formats
// and reagents read from the database; a record put in front is answered
// first, whatever is asked.
class DatabaseCodeSearch : public hospital::ILabExamSearch {
public:
    // Keeps only a reference, so the connection has to outlive the search: cleanup() lets go of
    // the search after a test, and cleanupTestCase() drops m_c at the end.
    explicit DatabaseCodeSearch(db::Connection &c) : m_c(c) {}

    hospital::CodeRecord showSearchForm(int kind, const QString &text, const QString &filter) override
    {
        // Both texts are filled in at one pass, so a % in what was typed is not taken for a place.
        // Kind 1 for "201" with filter "C" is kept as "1 201 C"; with an empty filter the trailing
        // blank is trimmed.
        calls << QStringLiteral("%1 %2 %3").arg(kind).arg(text, filter).trimmed();
        // One call uses up one queued record, so the search after it goes to the database again
        // unless more were queued.
        if (!ahead.isEmpty())
            return ahead.dequeue();
        QString sql;
        // Formats and reagents are found only while active; the exam query has no such condition.
        // An unknown kind gets the same empty record as a code that is not found.
        switch (kind) {
        case 1: sql = QStringLiteral("SELECT LabExamID, LabExam FROM Build_File..tbCoLabExam WHERE LabExamID = ?"); break;
        case 7:
            sql = QStringLiteral("SELECT FormCode, Description, FormType, ValueType FROM Laboratory..tbLab_BuildFormFormats "
                                 "WHERE FormCode = ? AND Active = 1");
            break;
        case 8:
            sql = QStringLiteral("SELECT ReagentCode, Reagent FROM Build_File..tbCoLabReagent WHERE ReagentCode = ? AND Active = 1");
            break;
        default: return {};
        }
        bool number = false;
        // Text that is no whole number ends here with an empty record, so the query runs only with
        // a number bound to it.
        const qint64 code = text.trimmed().toLongLong(&number);
        if (!number)
            return {};
        const db::Recordset rs = m_c.query(sql, {code});
        if (rs.isEmpty())
            return {};
        QVariantMap fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields.insert(rs.fieldName(i), rs.text(i));
        return hospital::CodeRecord(fields);
    }

    // Lets a lookup succeed for a record the database does not have, which is how
    // aFailedSaveKeepsTheEntry() gets such a code as far as the save.
    QQueue<hospital::CodeRecord> ahead;
    QStringList calls; // "kind text filter"

private:
    db::Connection &m_c;
};

// What the screen's controls are in, as one text.
QString state(ExamValuesScreen *s, QWidget *entry)
{
    // isEnabledTo() and isVisibleTo() ask as if the screen itself were enabled and shown: a
    // disabled frame around a control counts, the state of the window does not.
    const auto on = [s](QWidget *w) { return w->isEnabledTo(s) ? QStringLiteral("on") : QStringLiteral("off"); };
    // A hidden button reads "hidden" whether it is enabled or not. Edit does not go through this,
    // so its text tells on or off only.
    const auto button = [&](QWidget *w) { return w->isVisibleTo(s) ? on(w) : QStringLiteral("hidden"); };
    return QStringLiteral("list %1, entry %2, edit %3, add %4, save %5, code '%6'")
        .arg(on(s->fraFormats), on(entry), on(s->cmdEdit), button(s->cmdAdd), button(s->cmdSave), s->txtCode->text());
}

// Joins the columns from..to, both included. CellText() counts the headings as row 0, so the entry
// is row 1 here but row 0 of the model in typeInCell(). Columns 0 to 13 of an empty entry come out
// as 13 bars.
QString gridRow(prjGridEntry::GridEntry *g, int from, int to)
{
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << g->CellText(1, c);
    return cells.join(QLatin1Char('|'));
}

// Types text into a cell of the entry grid's row, as the user clicks the
// cell and types.
void typeInCell(prjGridEntry::GridEntry *g, int col, const QString &text)
{
    // visualRect() is in viewport coordinates, so the cell is scrolled into view first; a click at
    // a place outside the viewport would miss it.
    g->scrollTo(g->model()->index(0, col));
    const QPoint at = g->visualRect(g->model()->index(0, col)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    // Typing replaces what the cell held: "1.20" over "1.25" leaves 1.20.
    QTest::keyClicks(g, text);
    QTest::keyClick(g, Qt::Key_Return);
}

} // namespace

class tst_ReferenceValues : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;
    std::shared_ptr<DatabaseCodeSearch> m_search;

    // A failed check in the steps returns from their lambda only, and a failed QVERIFY here from
    // this helper only. Either way the test goes on with its lines after the call.
    template <class S>
    void work(const QString &name, const std::function<void(S *)> &steps)
    {
        QVERIFY(workOn<S>(name, steps));
    }
    void reagents(const std::function<void(frmBuildReagentValues *)> &steps)
    {
        work<frmBuildReagentValues>(QStringLiteral("frmBuildReagentValues"), steps);
    }
    void ages(const std::function<void(frmBuildNormalValues *)> &steps)
    {
        work<frmBuildNormalValues>(QStringLiteral("frmBuildNormalValues"), steps);
    }
    void interpretations(const std::function<void(frmBuildInterpretation *)> &steps)
    {
        work<frmBuildInterpretation>(QStringLiteral("frmBuildInterpretation"), steps);
    }

    // Types the exam code and presses Enter.
    void findExam(ExamValuesScreen *s, const QString &code)
    {
        // Ctrl+A selects the old code so that the keys replace it: with "2015" in the box, typing
        // 101 would otherwise lengthen that number.
        s->txtExamID->setFocus();
        QTest::keyClick(s->txtExamID, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s->txtExamID, code);
        QTest::keyClick(s->txtExamID, Qt::Key_Return);
    }

    // Enter asks for the lookup of a reagent or format code. Without it only the change of the
    // text is tried, as for a record code or an exam code not yet searched.
    void typeInto(QLineEdit *box, const QString &text, bool enter)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
    }

    void save(ExamValuesScreen *s) { QTest::mouseClick(s->cmdSave, Qt::LeftButton); }

    // The last value of a stored reagent record is the employee who saved it, so expected rows
    // take it from the login.
    QString employee() const { return core::session().CurrentUser->EmployeeCode(); }

    // Looks at the next code without taking it, so it foretells what Add will show as long as
    // nothing is stored in between. takeNextCode() is what numbers a record for saving.
    qint64 next(const core::MasterFile &file) { return db::nextCode(*m_c, file.table, file.codeColumn); }

    // Every column of a stored record but the day it was saved, "|"-joined.
    QString stored(const QString &table, const QString &key, qint64 code)
    {
        // Table and column names cannot be bound as values, so they are put into the SQL, from
        // literals in the three helpers below; the code is bound.
        const db::Recordset rs = m_c->query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key), {code});
        if (rs.isEmpty())
            return QStringLiteral("<none>");
        QStringList cells;
        // SELECT * gives the columns in the table's order, so the expected rows have to follow it,
        // and a column added to the table changes these texts.
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (rs.fieldName(i) != QLatin1String("UpdatedDate"))
                cells << rs.text(i);
        return cells.join(QLatin1Char('|'));
    }
    QString storedReagentValue(qint64 code) { return stored(QStringLiteral("Build_File..tbCoLabReagentValues"), QStringLiteral("Code"), code); }
    QString storedAgeValue(qint64 code) { return stored(QStringLiteral("Laboratory..tbLab_BuildAgeNValues"), QStringLiteral("AgeCode"), code); }
    QString storedInterpretation(qint64 code) { return stored(QStringLiteral("Laboratory..tbLab_BuildInterpretations"), QStringLiteral("Code"), code); }

    int count(const QString &table, qint64 exam)
    {
        return int(m_c->query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ExamCode = ?").arg(table), {exam}).number(0));
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        m_session->useRealScreens();
        // Made anew so that no recorded calls or queued records reach the next test.
        m_search = std::make_shared<DatabaseCodeSearch>(*m_c);
        core::session().LabCodeSearch = m_search;
    }
    void cleanup()
    {
        m_session.reset();
        m_search.reset();
    }

    // Every transition of the reagent screen, through its buttons and keys.
    void reagentScreenStates()
    {
        reagents([&](frmBuildReagentValues *s) {
            QCOMPARE(s->windowTitle(), QStringLiteral("Reagent Normal Values"));
            QCOMPARE(s->lblHeader.size(), 4); // the shadowed title
            const QString opened = QStringLiteral("list off, entry off, edit off, add off, save hidden, code ''");
            QCOMPARE(state(s, s->fraEntry), opened);
            QVERIFY(s->chkStatus->isChecked());
            QCOMPARE(s->grdFormats->TextMatrix(0, 4), QStringLiteral("MinValue"));

            // An exam the search does not find changes nothing.
            findExam(s, QStringLiteral("99999"));
            QCOMPARE(state(s, s->fraEntry), opened);

            findExam(s, QStringLiteral("201"));
            QCOMPARE(s->txtExam->text(), QStringLiteral("FASTING BLOOD SUGAR (FBS)"));
            // The code shows that the first listed record is loaded without a click, and with it
            // Edit is on. Exam 101 further down has no record, and there Edit stays off.
            QCOMPARE(state(s, s->fraEntry), QStringLiteral("list on, entry off, edit on, add on, save hidden, code '1'"));
            QCOMPARE(s->ListedRecords(), 3);
            // The first row, with its format looked up.
            QCOMPARE(s->txtReagent->text(), QStringLiteral("GLUCOSE OXIDASE (GOD-PAP) REAGENT"));
            // Columns 4 to 13: minimum and maximum, four empty cells for the male and female
            // limits, two units, a factor and the active state, which reads True here but is
            // stored as 1.
            QCOMPARE(gridRow(s->grdEntry, 4, 13), QStringLiteral("70|110|||||mmol/L|mg/dL|0.0555|True"));
            QCOMPARE(s->txtDescription->text(), QStringLiteral("RESULT WITH SI NORMAL VALUES"));
            QCOMPARE(s->txtFormType->text() + s->txtValuetype->text(), QStringLiteral("P8"));
            QVERIFY(s->chkStatus->isChecked());
            QVERIFY(m_search->calls.contains(QStringLiteral("1 201 C")));

            // A click loads its row: the inactive one unticks "Active".
            QVERIFY(clickRow(s->grdFormats, listRow(s->grdFormats, QStringLiteral("3")), 3));
            QCOMPARE(s->txtCode->text(), QStringLiteral("3"));
            QVERIFY(!s->chkStatus->isChecked());
            // A key loads the row current before it moves the selection.
            QTest::keyClick(s->grdFormats, Qt::Key_Up);
            QCOMPARE(s->txtCode->text(), QStringLiteral("3"));
            // The list is now on row 2 while the entry still shows record 3. This gap decides what
            // Cancel shows further down.
            QCOMPARE(s->grdFormats->Row(), 2);

            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            QCOMPARE(state(s, s->fraEntry), QStringLiteral("list off, entry on, edit off, add hidden, save on, code '3'"));
            QVERIFY(s->fraReagent->isEnabled());
            QVERIFY(s->grdEntry->hasFocus());
            typeInCell(s->grdEntry, 5, QStringLiteral("999"));
            // Cancel leaves the entry: the record shows again as listed.
            QTest::keyClick(s, Qt::Key_Escape);
            // Cancel shows the record of the list's current row, 2 since the Up key, and not 3,
            // which was being edited. So column 5 reads 106, the value of record 2, and the 999 is
            // gone.
            QCOMPARE(state(s, s->fraEntry), QStringLiteral("list on, entry off, edit on, add on, save hidden, code '2'"));
            QCOMPARE(s->grdEntry->CellText(1, 5), QStringLiteral("106"));
            QVERIFY(s->isVisible());

            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            // Asked after the click and still equal to the code shown: Add only proposes a number,
            // and no record takes it before Save.
            const QString code = QString::number(next(frmBuildReagentValues::ReagentValues));
            QCOMPARE(state(s, s->fraEntry),
                     QStringLiteral("list off, entry on, edit off, add hidden, save on, code '%1'").arg(code));
            // Column 13, the active state, is blank too in a new entry; the ticked box below is
            // what shows it as active.
            QCOMPARE(gridRow(s->grdEntry, 0, 13), QStringLiteral("|||||||||||||"));
            QVERIFY(s->txtReagent->text().isEmpty());
            QVERIFY(s->chkStatus->isChecked()); // a new record starts active
            QVERIFY(s->Adding());

            // Another exam code typed in the entry: the entry is left, its
            // code forgotten, and Add waits for the exam to be found.
            QTest::keyClick(s->txtExamID, Qt::Key_End);
            QTest::keyClick(s->txtExamID, Qt::Key_5);
            QCOMPARE(state(s, s->fraEntry), QStringLiteral("list on, entry off, edit off, add off, save hidden, code ''"));
            QCOMPARE(s->ListedRecords(), 0);
            QCOMPARE(s->grdFormats->TextMatrix(0, 4), QStringLiteral("MinValue"));
            // The old name stays in its box, so it is no sign that an exam is loaded. LoadedExam()
            // is, and it is empty.
            QCOMPARE(s->txtExam->text(), QStringLiteral("FASTING BLOOD SUGAR (FBS)"));
            QVERIFY(s->LoadedExam().isEmpty());

            // An exam without records: Add, no Edit.
            findExam(s, QStringLiteral("101"));
            QCOMPARE(state(s, s->fraEntry), QStringLiteral("list on, entry off, edit off, add on, save hidden, code ''"));
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            // With no record to go back to, Cancel clears the code that Add had proposed.
            QCOMPARE(state(s, s->fraEntry), QStringLiteral("list on, entry off, edit off, add on, save hidden, code ''"));

            QTest::mouseClick(s->cmdExit, Qt::LeftButton);
            QVERIFY(!s->isVisible());
        });
        // Every showing starts afresh.
        reagents([&](frmBuildReagentValues *s) {
            QCOMPARE(state(s, s->fraEntry), QStringLiteral("list off, entry off, edit off, add off, save hidden, code ''"));
            QVERIFY(s->txtExamID->text().isEmpty());
            QCOMPARE(s->ListedRecords(), 0);
        });
    }

    // A new record is stored with its 17 values in order, the Active state
    // the screen shows, and text as typed; the list then shows it.
    void aNewReagentValueIsSaved_data()
    {
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QString>("status");
        QTest::newRow("left active") << false << "1";
        QTest::newRow("made inactive") << true << "0";
    }
    void aNewReagentValueIsSaved()
    {
        QFETCH(bool, untick);
        QFETCH(QString, status);
        const qint64 code = next(frmBuildReagentValues::ReagentValues);
        reagents([&](frmBuildReagentValues *s) {
            findExam(s, QStringLiteral("204"));
            QCOMPARE(s->ListedRecords(), 1);
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            // Nine different texts for columns 4 to 12, so that two values swapped on the way to
            // the database would show. The quote in M'1 has to be stored as typed and must not end
            // a string in the SQL.
            const QStringList typed{"2.5", "7.1", "M'1", "M2", "F1", "F2", "mmol/L", "mg/dL", "0.357"};
            for (int i = 0; i < typed.size(); ++i)
                typeInCell(s->grdEntry, 4 + i, typed.at(i));
            QCOMPARE(gridRow(s->grdEntry, 4, 12), typed.join(QLatin1Char('|')));
            typeInto(s->txtReagentID, QStringLiteral("11"), true);
            QCOMPARE(s->txtReagent->text(), QStringLiteral("UREASE-GLDH UREA REAGENT"));
            typeInto(s->txtFormCode, QStringLiteral("8"), true);
            QCOMPARE(s->txtDescription->text(), QStringLiteral("RESULT WITH SI NORMAL VALUES"));
            if (untick)
                QTest::mouseClick(s->chkStatus, Qt::LeftButton);
            save(s);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Normal Value successfully saved!"));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Message"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Information);
            QCOMPARE(s->ListedRecords(), 2);
            QVERIFY(s->grdFormats->hasFocus());
            QVERIFY(!s->Entering());
        });
        // 17 values: the code, the exam, the reagent, the nine typed texts, the state, then P, 8
        // and 8 from format 8, whose form type is P and value type 8, and the employee.
        QCOMPARE(storedReagentValue(code),
                 QStringLiteral("%1|204|11|2.5|7.1|M'1|M2|F1|F2|mmol/L|mg/dL|0.357|%2|P|8|8|%3").arg(code).arg(status, employee()));
        // Without this the second data row would find 2 records for exam 204 where it expects 1.
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabReagentValues WHERE Code = ?"), {code});
    }

    // Edit replaces the record clicked, under its code.
    void anEditReplacesTheRecordClicked()
    {
        const QString before = storedReagentValue(5);
        reagents([&](frmBuildReagentValues *s) {
            findExam(s, QStringLiteral("205"));
            QVERIFY(clickRow(s->grdFormats, listRow(s->grdFormats, QStringLiteral("5")), 3));
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            typeInCell(s->grdEntry, 7, QStringLiteral("1.20"));
            save(s);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Normal Value successfully saved!"));
        });
        // The bars keep the replacement to a whole cell, so 1.25 within a longer number would
        // stay. The employee changes as well, to the one who saved the edit.
        QCOMPARE(storedReagentValue(5),
                 QString(before).replace(QStringLiteral("|1.25|"), QStringLiteral("|1.20|")).replace(QStringLiteral("E0102"), employee()));
        // Still 2 records: the edit wrote over record 5 and added none.
        QCOMPARE(count(QStringLiteral("Build_File..tbCoLabReagentValues"), 205), 2);
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabReagentValues SET MaleMaxValue = '1.25' WHERE Code = 5"));
    }

    // Save without a reagent, or leaving the reagent's name empty for
    // another box, says so and keeps the entry.
    void aReagentIsNeeded()
    {
        const int before = count(QStringLiteral("Build_File..tbCoLabReagentValues"), 207);
        reagents([&](frmBuildReagentValues *s) {
            findExam(s, QStringLiteral("207"));
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            typeInCell(s->grdEntry, 5, QStringLiteral("190"));
            save(s);
            QCOMPARE(m_session->messages.last(), QStringLiteral("You have to fill-up Reagent first before saving."));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Incomplete entry"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Exclamation);
            QVERIFY(s->Entering());
            QCOMPARE(s->grdEntry->CellText(1, 5), QStringLiteral("190"));

            m_session->messages.clear();
            s->txtReagent->setFocus();
            QTest::keyClick(s->txtReagent, Qt::Key_Tab);
            QCOMPARE(m_session->messages.last(), QStringLiteral("You have to fill-up Reagent first before saving."));
            // The focus may come back only once pending events are handled, so it is waited for.
            QTRY_VERIFY(s->txtReagent->hasFocus());
            // Cancel goes without the check.
            m_session->messages.clear();
            // Moving to Cancel also leaves the empty name box, but it must not bring the message,
            // or the user would be held in the entry.
            s->cmdCancel->setFocus();
            QVERIFY(m_session->messages.shown.isEmpty());
        });
        QCOMPARE(count(QStringLiteral("Build_File..tbCoLabReagentValues"), 207), before);
    }

    // A save the database refuses says why, stores nothing and keeps the
    // entry as typed, to be mended and saved again.
    void aFailedSaveKeepsTheEntry_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("a reagent no longer kept") << "reagent" << "ERRORThere is no reagent \"930\".";
        QTest::newRow("a format no longer kept") << "format" << "ERRORThere is no result form format \"930\".";
        QTest::newRow("the code of another record") << "code" << "ERRORThe code 1 belongs to another record.";
    }
    void aFailedSaveKeepsTheEntry()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        const QString before = storedReagentValue(13);
        reagents([&](frmBuildReagentValues *s) {
            findExam(s, QStringLiteral("801"));
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            typeInCell(s->grdEntry, 5, QStringLiteral("4.5"));
            if (what == QLatin1String("reagent")) {
                // The queued record makes the screen accept reagent 930, which the database lacks,
                // so the refusal comes from the save and not from the lookup. This plays a reagent
                // that is gone by the time the entry is saved.
                m_search->ahead.enqueue(hospital::CodeRecord(
                    {{QStringLiteral("ReagentCode"), QStringLiteral("930")}, {QStringLiteral("Reagent"), QStringLiteral("GONE")}}));
                typeInto(s->txtReagentID, QStringLiteral("930"), true);
            } else if (what == QLatin1String("format")) {
                m_search->ahead.enqueue(hospital::CodeRecord({{QStringLiteral("FormCode"), QStringLiteral("930")},
                                                              {QStringLiteral("Description"), QStringLiteral("GONE")},
                                                              {QStringLiteral("FormType"), QStringLiteral("P")},
                                                              {QStringLiteral("ValueType"), QStringLiteral("1")}}));
                typeInto(s->txtFormCode, QStringLiteral("930"), true);
            } else {
                // Code 1 is the record that exam 201 loads first, so this save would write over a
                // record of another exam.
                typeInto(s->txtCode, QStringLiteral("1"), false);
            }
            const QString entry = gridRow(s->grdEntry, 4, 12) + s->txtReagent->text() + s->txtFormCode->text();
            save(s);
            QCOMPARE(m_session->messages.last(), message);
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::None);
            QCOMPARE(m_session->messages.shown.last().title, QString());
            // The code is read from the box itself, so this line checks the controls and not the
            // number: the entry has to stay open with Save on.
            QCOMPARE(state(s, s->fraEntry),
                     QStringLiteral("list off, entry on, edit off, add hidden, save on, code '%1'").arg(s->txtCode->text()));
            QCOMPARE(gridRow(s->grdEntry, 4, 12) + s->txtReagent->text() + s->txtFormCode->text(), entry);
        });
        QCOMPARE(storedReagentValue(13), before);
    }

    // Two workstations add at once: each record gets a code of its own,
    // and the one saved second is told the code it got.
    void twoWorkstationsAddAtOnce()
    {
        const qint64 code = next(frmBuildReagentValues::ReagentValues);
        reagents([&](frmBuildReagentValues *s) {
            findExam(s, QStringLiteral("208"));
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            // The number is proposed but not reserved, which is what lets the other workstation
            // take it below.
            QCOMPARE(s->txtCode->text(), QString::number(code));
            typeInCell(s->grdEntry, 5, QStringLiteral("150"));
            typeInto(s->txtReagentID, QStringLiteral("6"), true);

            // Meanwhile another workstation adds its record, numbered as
            // this screen's save numbers.
            {
                // The block closes the transaction and the connection before the save: the other
                // record has to be committed by then for its code to be found taken.
                db::ConnectionPtr other = m_db->open();
                db::Transaction t(*other);
                const qint64 taken = db::takeNextCode(*other, frmBuildReagentValues::ReagentValues.table,
                                                      frmBuildReagentValues::ReagentValues.codeColumn);
                // 17 arguments in the order of the stored columns. 175 is the fifth, the maximum,
                // like the 150 typed into column 5 on this screen; the state, 1, is the
                // thirteenth.
                other->call(QStringLiteral("Lab_BF_SaveReagentNValues"),
                            {QString::number(taken), QStringLiteral("208"), QStringLiteral("6"), QString(),
                             QStringLiteral("175"), QString(), QString(), QString(), QString(), QString(), QString(),
                             QString(), QStringLiteral("1"), QString(), QString(), QString(), QStringLiteral("E0104")});
                t.commit();
                QCOMPARE(taken, code);
            }
            save(s);
            // The notice about the changed code comes before the success message, so it is the
            // last but one.
            QCOMPARE(m_session->messages.shown.at(m_session->messages.shown.size() - 2).text,
                     QStringLiteral("Code %1 was taken by another workstation meanwhile: the record was saved as code %2.")
                         .arg(code)
                         .arg(code + 1));
            QCOMPARE(m_session->messages.last(), QStringLiteral("Normal Value successfully saved!"));
            QCOMPARE(s->ListedRecords(), 3);
        });
        // The maxima tell the two records apart: 175 has the code this screen had proposed, and
        // 150 has moved on by one.
        QVERIFY(storedReagentValue(code).contains(QStringLiteral("|175|")));
        QVERIFY(storedReagentValue(code + 1).contains(QStringLiteral("|150|")));
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabReagentValues WHERE Code >= ?"), {code});
    }

    // The normal values by age: a new record with its 7 values in order; a
    // row clicked after Add is the record that Save replaces.
    void normalValuesByAge()
    {
        const qint64 code = next(frmBuildNormalValues::AgeValues);
        ages([&](frmBuildNormalValues *s) {
            QCOMPARE(s->windowTitle(), QStringLiteral("Normal Values"));
            // Browsing from the start, but Add waits for an exam.
            QCOMPARE(state(s, s->fraEntry), QStringLiteral("list on, entry off, edit off, add off, save hidden, code ''"));
            findExam(s, QStringLiteral("102"));
            QCOMPARE(s->ListedRecords(), 3);
            QCOMPARE(state(s, s->fraEntry), QStringLiteral("list on, entry off, edit on, add on, save hidden, code '1'"));
            QCOMPARE(gridRow(s->grdEntry, 2, 6).section(QLatin1Char('|'), 0, 2), QStringLiteral("0-30 DAYS|150|450"));

            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            // Unlike on the reagent screen, the list stays on during an entry, which makes the
            // click on another record further down possible.
            QCOMPARE(state(s, s->fraEntry),
                     QStringLiteral("list on, entry on, edit off, add hidden, save on, code '%1'").arg(code));
            QCOMPARE(s->grdEntry->CellText(0, 3), QStringLiteral("Minimum Value"));
            typeInCell(s->grdEntry, 2, QStringLiteral("65 YEARS AND ABOVE"));
            typeInCell(s->grdEntry, 3, QStringLiteral("140"));
            typeInCell(s->grdEntry, 4, QStringLiteral("400"));
            typeInCell(s->grdEntry, 6, QStringLiteral("x10^9/L"));
            save(s);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Normal Value successfully saved!"));
            QCOMPARE(s->ListedRecords(), 4);
            // The entry stays open, but only Edit or Add saves again.
            QCOMPARE(state(s, s->fraEntry), QStringLiteral("list on, entry on, edit on, add on, save hidden, code '1'"));

            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            typeInCell(s->grdEntry, 3, QStringLiteral("NOT KEPT"));
            // The click ends the adding but not the entry, so Save now writes over record 2. NOT
            // KEPT goes with the entry it was typed into, and the minimum stored below is still
            // 150.
            QVERIFY(clickListRow(s->grdFormats, QStringLiteral("2")));
            QCOMPARE(s->txtCode->text(), QStringLiteral("2"));
            QVERIFY(!s->Adding());
            typeInCell(s->grdEntry, 4, QStringLiteral("440"));
            save(s);
            QCOMPARE(s->ListedRecords(), 4);
        });
        // 7 values: the code, the exam, the age range, minimum, maximum, unit, and a closing 1
        // that the test did not type.
        QCOMPARE(storedAgeValue(code), QStringLiteral("%1|102|65 YEARS AND ABOVE|140|400|x10^9/L|1").arg(code));
        QCOMPARE(storedAgeValue(2), QStringLiteral("2|102|1 MO - 17 YRS|150|440|x10^9/L|1"));
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLab_BuildAgeNValues WHERE AgeCode = ?"), {code});
        m_c->execute(QStringLiteral("UPDATE Laboratory..tbLab_BuildAgeNValues SET MaxValue = '450' WHERE AgeCode = 2"));
    }

    // A code typed over the one Add showed is the new record's, refused
    // when it is no number; the entry is kept for the user to mend.
    void aTypedCodeThatIsNoNumber()
    {
        ages([&](frmBuildNormalValues *s) {
            findExam(s, QStringLiteral("106"));
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            typeInCell(s->grdEntry, 2, QStringLiteral("ELDERLY"));
            typeInto(s->txtCode, QStringLiteral("X1"), false);
            save(s);
            QCOMPARE(m_session->messages.last(), QStringLiteral("ERRORThe code \"X1\" is not a whole number from 1."));
            QVERIFY(s->Entering());
            QCOMPARE(s->grdEntry->CellText(1, 2), QStringLiteral("ELDERLY"));
        });
        // The refused record must not be among them: exam 106 keeps the 3 records it has in the
        // test database.
        QCOMPARE(count(QStringLiteral("Laboratory..tbLab_BuildAgeNValues"), 106), 3);
    }

    // The interpretations: Add empties the list; the text is saved plain,
    // as typed, with its 4 values in order; the list comes back.
    void interpretationsAreSavedAsPlainText()
    {
        const qint64 code = next(frmBuildInterpretation::Interpretations);
        interpretations([&](frmBuildInterpretation *s) {
            QCOMPARE(s->windowTitle(), QStringLiteral("Laboratory Interpretations"));
            QCOMPARE(s->lblHeader.size(), 1); // no shadow
            QVERIFY(s->rtfInterpretation->isEnabled());
            findExam(s, QStringLiteral("207"));
            QCOMPARE(s->ListedRecords(), 2);
            QVERIFY(s->rtfInterpretation->toPlainText().startsWith(QLatin1String("Desirable")));
            QVERIFY(s->chkStatus->isChecked());
            QVERIFY(clickListRow(s->grdFormats, QStringLiteral("6")));
            QVERIFY(!s->chkStatus->isChecked());

            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            // The list stays empty until the save fills it again, then with the new record as the
            // third.
            QCOMPARE(s->ListedRecords(), 0);
            QCOMPARE(state(s, s->rtfInterpretation),
                     QStringLiteral("list on, entry on, edit off, add hidden, save on, code '%1'").arg(code));
            QVERIFY(s->rtfInterpretation->toPlainText().isEmpty());
            QVERIFY(s->rtfInterpretation->hasFocus());
            // The blank at the end parts the typed text from what is pasted next.
            QTest::keyClicks(s->rtfInterpretation, QStringLiteral("Fasting for 9-12 h; don't smoke. "));
            // setMimeData() hands the object over to the clipboard, so it is not deleted here. It
            // offers the same words with bold, italics and colour and also plain, and only the
            // plain words may reach the record.
            auto *pasted = new QMimeData;
            pasted->setHtml(QStringLiteral("<b>LDL</b> <i>above</i> <span style='color:red'>160</span>"));
            pasted->setText(QStringLiteral("LDL above 160"));
            QGuiApplication::clipboard()->setMimeData(pasted);
            QTest::keyClick(s->rtfInterpretation, Qt::Key_V, Qt::ControlModifier);
            save(s);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Interpretation successfully saved!"));
            QCOMPARE(s->ListedRecords(), 3);
            QVERIFY(s->rtfInterpretation->toPlainText().startsWith(QLatin1String("Desirable")));
            QVERIFY(s->rtfInterpretation->isEnabled());
        });
        QCOMPARE(storedInterpretation(code), QStringLiteral("%1|207|Fasting for 9-12 h; don't smoke. LDL above 160|1").arg(code));
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLab_BuildInterpretations WHERE Code = ?"), {code});
    }

    // Another exam code typed while an interpretation is edited: the entry
    // is left and emptied, and the record is never saved under that exam.
    void aChangeOfExamLeavesTheInterpretation()
    {
        const QString before = storedInterpretation(3);
        interpretations([&](frmBuildInterpretation *s) {
            findExam(s, QStringLiteral("207"));
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            QTest::keyClicks(s->rtfInterpretation, QStringLiteral(" EDITED"));
            // No Enter yet: the change of the code alone has to close the entry, since a save at
            // this moment could otherwise put the text of exam 207 under 208.
            typeInto(s->txtExamID, QStringLiteral("208"), false);
            QCOMPARE(state(s, s->rtfInterpretation), QStringLiteral("list on, entry off, edit off, add off, save hidden, code ''"));
            QVERIFY(s->rtfInterpretation->toPlainText().isEmpty());
            QVERIFY(!s->chkStatus->isChecked());
            // Only now is 208 searched and loaded. It has no interpretations, so Add is offered
            // and Edit is not.
            QTest::keyClick(s->txtExamID, Qt::Key_Return);
            QCOMPARE(s->LoadedExam(), QStringLiteral("208"));
            QCOMPARE(state(s, s->rtfInterpretation), QStringLiteral("list on, entry off, edit off, add on, save hidden, code ''"));
        });
        QCOMPARE(storedInterpretation(3), before);
        // Had the edited text been stored under the new exam, it would be counted here.
        QCOMPARE(count(QStringLiteral("Laboratory..tbLab_BuildInterpretations"), 208), 0);
    }
};

LAB_TEST_MAIN(tst_ReferenceValues)
#include "tst_referencevalues.moc"
