/*
 * Drives the laboratory form format screen with simulated keys and clicks, then checks what it
 * shows and what it leaves in the database. One test database serves the whole run, while the
 * login session, with its recorded messages and its fake exam search, is made anew for each case.
 * A case queues the answers of the search first, works the screen inside work(), and reads the
 * tables afterwards through its own connection. Since the database outlives a case, changed
 * formats are put back at the end, and cases that edit exam 225 reset it before they start.
 */
#include "core/reportengine.h"
#include "core/session.h"
#include "formats/frmBuildLabForms.h"
#include "formats/frmBuildLabForms_View.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/settings/settings.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/gridentry.h"
#include "platform/ui/screenhost.h"
#include "tests/platform/reports/reportfixture.h"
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
#include <QTextEdit>

using namespace testsupport;
using formats::frmBuildLabForms;

namespace {

// Sums up the entry frame and the Add, Edit and Save buttons in one value, which the cases compare
// with Browsing or Entering.
QString state(frmBuildLabForms *s)
{
    return entryState(s->fraFormat, s->cmdAddFormat, s->cmdEditFormat, s->cmdSaveFormat);
}

// Which entry areas of the assignment show.
QString areas(frmBuildLabForms *s)
{
    // The words are added in a fixed order, so two areas showing at once would give "grid
    // columns". Comparing with a single word therefore also proves that the other two areas are
    // hidden.
    QStringList shown;
    // isVisible() is false as well when a parent is hidden, so the answer counts only while the
    // screen is showing with the assignment in front.
    if (s->grdEntry->isVisible())
        shown << QStringLiteral("grid");
    if (s->fraSpecificFormat->isVisible())
        shown << QStringLiteral("columns");
    if (s->fraWithCutOff->isVisible())
        shown << QStringLiteral("cut-off");
    return shown.isEmpty() ? QStringLiteral("none") : shown.join(QLatin1Char(' '));
}

// A row of the entry grid, cells joined by "|".
QString gridRow(prjGridEntry::GridEntry *g, int row)
{
    // Row 0 holds the headings and row 1 the values. Empty cells keep their bar, so a row with
    // only its third cell filled reads "||CU".
    QStringList cells;
    for (int c = 0; c < g->Cols(); ++c)
        cells << g->CellText(row, c);
    return cells.join(QLatin1Char('|'));
}

// The answer the fake search gives for an exam. It carries no format: the screen reads the exam's
// form type and value type from the table itself.
hospital::CodeRecord exam(const QString &code, const QString &name)
{
    return hospital::CodeRecord({{QStringLiteral("LabExamID"), code}, {QStringLiteral("LabExam"), name}});
}

// The answer the fake search gives for a format. The description is made from the code, "FORMAT 1"
// for code 1, and so differs from the table's "RESULT WITH NORMAL VALUES": a test can tell that
// the boxes were filled from the search.
hospital::CodeRecord format(const QString &code, const QString &formType, const QString &valueType)
{
    return hospital::CodeRecord({{QStringLiteral("FormCode"), code},
                                 {QStringLiteral("Description"), QStringLiteral("FORMAT ") + code},
                                 {QStringLiteral("FormType"), formType},
                                 {QStringLiteral("ValueType"), valueType}});
}

// The reference fields the fixture exam starts each case with.
const char *FixtureFields = "DMIN|DMAX|ADD|1.5|2.5|3.5|4.5|CU|SI|0.25|PA|REM|PB|DEF|OP";

} // namespace

// Qt Test runs the private slots as cases, with initTestCase() and cleanupTestCase() once around
// the run and init() and cleanup() around every case and every data row. A slot named with _data
// supplies the rows for the case of the same name. The helpers above the slots are not run as
// cases.
class tst_BuildLabForms : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // The tests' own connection, apart from the screen: it prepares rows, plays the other
    // workstation and reads back what was saved. It is declared after m_db, so it is destroyed
    // before it.
    db::ConnectionPtr m_c;
    // Lives from init() to cleanup(). It holds the messages shown and the fake search, so a case
    // must not reach for either outside that span.
    std::unique_ptr<LoggedInSession> m_session;

    // Runs the steps on an open frmBuildLabForms. A failed QVERIFY or QCOMPARE returns only from
    // the function it stands in, so a failure inside the steps ends the lambda, while the case
    // goes on with the lines after work(), including those that put the data back.
    void work(const std::function<void(frmBuildLabForms *)> &steps)
    {
        QVERIFY(workOn<frmBuildLabForms>(QStringLiteral("frmBuildLabForms"), steps));
    }

    // The queue "records" feeds the screen's next searches in order, and "calls" keeps the
    // arguments of the searches made.
    FakeLabExamSearch &search() { return *m_session->components.labExamSearch; }

    // The code is given as the failure text, so a row that cannot be clicked is named in the test
    // output.
    void clickRow(frmBuildLabForms *s, const QString &code) { QVERIFY2(clickListRow(s->grdFormats, code), qPrintable(code)); }

    // Types text into a cell of the entry grid's value row, as the user
    // clicks it and types.
    void typeInCell(frmBuildLabForms *s, int col, const QString &text)
    {
        prjGridEntry::GridEntry *g = s->grdEntry;
        // The model counts value rows from 0, whereas CellText() counts the heading as row 0.
        // Model row 0 is therefore the row the cases read back as CellText(1, col).
        const QPoint at = g->visualRect(g->model()->index(0, col)).center();
        // visualRect() gives viewport coordinates, so the click has to go to the viewport; sent to
        // the grid itself it could land off the cell by the size of a frame or header.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::keyClicks(g, text);
        // Return ends the edit, so the cell holds the new text before a case reads it or presses
        // Save.
        QTest::keyClick(g, Qt::Key_Return);
    }

    // Finds the exam by its code through the code search.
    void findExam(frmBuildLabForms *s, const QString &code, const QString &name, const hospital::CodeRecord &fmt)
    {
        // Both answers must be queued before Return is pressed, exam first: the screen searches
        // for the exam, then at once for the format of the exam's pair. The format given need not
        // be the exam's own, which lets a case show exam 225 in whatever layout it wants.
        search().records.enqueue(exam(code, name));
        search().records.enqueue(fmt);
        s->txtExamID->setFocus();
        // The keys are added to what the box already holds, so a caller that used the box before
        // has to clear it first.
        QTest::keyClicks(s->txtExamID, code);
        QTest::keyClick(s->txtExamID, Qt::Key_Return);
    }

    // The columns are read by position: 0 description, 1 active, 2 form type, 3 value type.
    db::Recordset formatRow(int code)
    {
        return m_c->query(QStringLiteral("SELECT Description, Active, FormType, ValueType FROM "
                                         "Laboratory..tbLab_BuildFormFormats WHERE FormCode = ?"),
                          {code});
    }

    // The fixture exam's reference fields as saved, in the order of the save.
    QString savedFields(int examId)
    {
        // The column order matches FixtureFields, so the result can be compared with that text
        // directly. Changing the order here means changing FixtureFields, resetFixtureExam() and
        // the expected rows of eachLayout_data() too.
        const db::Recordset e = m_c->query(
            QStringLiteral("SELECT DescriptiveMinValue, DescriptiveMaxValue, AdditionalDescription, MaleMinValue, "
                           "MaleMaxValue, FeMaleMinValue, FeMaleMaxValue, cuUnit, siUnit, ConversionFactor, PromptData, "
                           "Remarks, PromptData2, DefaultValue, Operator FROM Build_File..tbCoLabExam WHERE LabExamID = ?"),
            {examId});
        QStringList out;
        for (int c = 0; c < e.fieldCount(); ++c) {
            const QVariant v = e.value(c);
            // Columns 3 to 6, the male and female limits, and column 9, the conversion factor, are
            // numbers. Passing them through double drops the trailing zeros a driver may add:
            // 1.5000 comes out as "1.5", as the fixture writes it.
            out << ((c >= 3 && c <= 6) || c == 9 ? QString::number(v.toDouble()) : v.toString());
        }
        return out.join(QLatin1Char('|'));
    }

    // Gives exam 225 the pair P and 8 and the fifteen fixture values. Cases call it before they
    // start, so what an earlier case saved on the exam does not matter.
    void resetFixtureExam()
    {
        // The pieces are bound by position: f[0] is the descriptive minimum, f[3] to f[6] the four
        // limits, f[9] the conversion factor and f[14] the operator. The limits and the factor go
        // in as numbers, the others as text.
        const QStringList f = QString::fromLatin1(FixtureFields).split(QLatin1Char('|'));
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET FormType = 'P', ValueType = '8', "
                                    "DescriptiveMinValue = ?, DescriptiveMaxValue = ?, AdditionalDescription = ?, "
                                    "MaleMinValue = ?, MaleMaxValue = ?, FeMaleMinValue = ?, FeMaleMaxValue = ?, "
                                    "cuUnit = ?, siUnit = ?, ConversionFactor = ?, PromptData = ?, Remarks = ?, "
                                    "PromptData2 = ?, DefaultValue = ?, Operator = ? WHERE LabExamID = 225"),
                     {f[0], f[1], f[2], f[3].toDouble(), f[4].toDouble(), f[5].toDouble(), f[6].toDouble(), f[7], f[8],
                      f[9].toDouble(), f[10], f[11], f[12], f[13], f[14]});
    }

private slots:
    void initTestCase()
    {
        // Made once for the run: rows that one case leaves changed are seen by the cases after it.
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    // Lets go of the connection while the database object still exists.
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        // A new session gives each case empty message and search records, which cases rely on when
        // they expect no message at all or read the search call at index 0.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        m_session->useRealScreens();
        // Points the report folder at the fixture reports, whatever was set before; the sample
        // preview works with report files.
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"),
                           QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports")));
    }
    // Ends the session before the next init() opens another on the same database.
    void cleanup() { m_session.reset(); }

    // The screen opens on the assignment, the formats listed and the first
    // one shown in the closed entry; F10 switches the formats tab.
    void opening()
    {
        work([&](frmBuildLabForms *s) {
            QCOMPARE(s->windowTitle(), QStringLiteral("Laboratory Form Formats"));
            QCOMPARE(s->lblHeader.size(), 4); // the shadowed title
            QCOMPARE(s->tabFormats->currentIndex(), 1);
            QCOMPARE(s->tabFormats->tabText(1), QStringLiteral("Assign &Form Format For Each Laboratory Exams"));
            QVERIFY(!s->tabFormats->isTabEnabled(0));
            QCOMPARE(state(s), Browsing);
            QCOMPARE(areas(s), QStringLiteral("none"));
            QVERIFY(s->txtExamID->hasFocus());

            // The expected number comes from the table rather than a constant. Rows() counts the
            // heading too, hence the one added below.
            const int formats = int(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLab_BuildFormFormats")).number(0));
            QCOMPARE(s->grdFormats->Rows(), formats + 1);
            QCOMPARE(s->grdFormats->TextMatrix(0, 1), QStringLiteral("Description"));
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("1"));
            QCOMPARE(s->txtFormat->text(), QStringLiteral("RESULT WITH NORMAL VALUES"));
            QCOMPARE(s->cboForm[0]->currentText(), QStringLiteral("P"));
            QCOMPARE(s->cboForm[1]->currentText(), QStringLiteral("1"));
            QVERIFY(s->chkActive->isChecked());
            QVERIFY(!s->txtFormatID->isEnabled());
            for (QComboBox *box : s->cboForm) {
                // 37 items are the empty one at index 0 and 36 codes after it, the last being "Z"
                // at index 36. The empty item is what a new format starts on.
                QCOMPARE(box->count(), 37);
                QCOMPARE(box->itemText(0), QString());
                QCOMPARE(box->itemText(36), QStringLiteral("Z"));
            }

            // Each press turns the formats tab on or off: on here, off at the second press, on
            // again at the third, which leaves it open for the steps that follow.
            QTest::keyClick(s->txtExamID, Qt::Key_F10);
            QVERIFY(s->tabFormats->isTabEnabled(0));
            QVERIFY(s->txtExamID->text().isEmpty()); // the key goes no further
            QTest::keyClick(s->txtExamID, Qt::Key_F10);
            QVERIFY(!s->tabFormats->isTabEnabled(0));
            QTest::keyClick(s->txtExamID, Qt::Key_F10);
            s->tabFormats->setCurrentIndex(0);
            // Format 22 is stored as inactive, so the check box has to change from the ticked
            // state of format 1.
            clickRow(s, QStringLiteral("22"));
            QCOMPARE(s->txtFormat->text(), QStringLiteral("OLD HEMATOLOGY FORM"));
            QVERIFY(!s->chkActive->isChecked());
            // A row whose active column is empty counts as active.
            s->grdFormats->setTextMatrix(3, 4, QString());
            // The code is read from the row itself, so the check does not depend on which format
            // stands third. Only the grid cell was emptied; the table keeps its value.
            clickRow(s, s->grdFormats->TextMatrix(3, 0));
            QVERIFY(s->chkActive->isChecked());
            // A key in the list shows the row selected before it moves on.
            QTest::keyClick(s->grdFormats, Qt::Key_Down);
            // The grid has moved on to row 4 while the entry still shows row 3: the entry is
            // filled before the grid handles the key.
            QCOMPARE(s->txtFormatID->text(), s->grdFormats->TextMatrix(3, 0));
            QCOMPARE(s->grdFormats->Row(), 4);
        });
        // Every showing starts afresh.
        work([&](frmBuildLabForms *s) {
            // The first showing ended with the formats tab open, in front and on another format,
            // so these three checks would catch anything carried over.
            QVERIFY(!s->tabFormats->isTabEnabled(0));
            QCOMPARE(s->tabFormats->currentIndex(), 1);
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("1"));
        });
    }

    // Add takes the next code at the save; Cancel changes nothing; both
    // lists on their empty item save empty codes; text goes as typed.
    void addingAFormat()
    {
        // The code the screen should offer: with 50 as the highest code this is 51.
        const int next = int(m_c->query(QStringLiteral("SELECT MAX(FormCode) + 1 FROM Laboratory..tbLab_BuildFormFormats")).number(0));
        // Row counts reveal added or deleted rows, not changed ones, which is enough to show that
        // Cancel inserts nothing.
        const QMap<QString, qint64> before = rowCounts(*m_c);
        work([&](frmBuildLabForms *s) {
            QTest::keyClick(s->txtExamID, Qt::Key_F10);
            s->tabFormats->setCurrentIndex(0);
            QTest::mouseClick(s->cmdAddFormat, Qt::LeftButton);
            QCOMPARE(state(s), Entering);
            QVERIFY(s->AddingFormat());
            QCOMPARE(s->txtFormatID->text(), QString::number(next));
            QVERIFY(s->txtFormat->hasFocus());
            QVERIFY(s->txtFormat->text().isEmpty());
            QVERIFY(s->chkActive->isChecked());
            QCOMPARE(s->cboForm[0]->currentIndex(), 0);
            QTest::keyClicks(s->txtFormat, QStringLiteral("NOT KEPT"));
            QTest::mouseClick(s->cmdCancelFormat, Qt::LeftButton);
            QCOMPARE(state(s), Browsing);
            // After Cancel the entry goes back to the format of the list's current row, not to the
            // code that was offered.
            QCOMPARE(s->txtFormatID->text(), s->grdFormats->TextMatrix(s->grdFormats->Row(), 0));
        });
        QCOMPARE(rowCounts(*m_c), before);

        work([&](frmBuildLabForms *s) {
            QTest::keyClick(s->txtExamID, Qt::Key_F10);
            s->tabFormats->setCurrentIndex(0);
            QTest::mouseClick(s->cmdAddFormat, Qt::LeftButton);
            // An apostrophe ends an SQL text literal, so this description arrives whole only if
            // the save binds it or doubles the apostrophes. Neither list is touched, so both stay
            // on their empty item.
            QTest::keyClicks(s->txtFormat, QStringLiteral("D'ANGELO'S PANEL"));
            QTest::mouseClick(s->cmdSaveFormat, Qt::LeftButton);
            QVERIFY2(m_session->messages.shown.isEmpty(), qPrintable(m_session->messages.last()));
            QCOMPARE(state(s), Browsing);
            QCOMPARE(s->txtFormatID->text(), QString::number(next));
            // The save also reloads the list and makes the new format its current row.
            QCOMPARE(s->grdFormats->TextMatrix(s->grdFormats->Row(), 1), QStringLiteral("D'ANGELO'S PANEL"));
        });
        const db::Recordset r = formatRow(next);
        QCOMPARE(r.text(0), QStringLiteral("D'ANGELO'S PANEL"));
        QCOMPARE(r.number(1), 1.0);
        QCOMPARE(r.text(2), QString());
        QCOMPARE(r.text(3), QString());
        // Takes the format out again, so later cases find the list as it was.
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLab_BuildFormFormats WHERE FormCode = ?"), {next});
    }

    // Another workstation takes the code shown meanwhile: the new format
    // gets the next one, and says so; the other's format stays.
    void twoWorkstationsAdding()
    {
        // The highest code plus one, which both workstations will want.
        const int next = int(m_c->query(QStringLiteral("SELECT MAX(FormCode) + 1 FROM Laboratory..tbLab_BuildFormFormats")).number(0));
        work([&](frmBuildLabForms *s) {
            QTest::keyClick(s->txtExamID, Qt::Key_F10);
            s->tabFormats->setCurrentIndex(0);
            QTest::mouseClick(s->cmdAddFormat, Qt::LeftButton);
            QCOMPARE(s->txtFormatID->text(), QString::number(next));
            // Has to run after Add has offered the code and before Save: this is the moment in
            // which the other workstation gets in first. The procedure is called on the tests' own
            // connection, with the very code the screen shows.
            m_c->call(QStringLiteral("Lab_SaveFormFormat"),
                      {QString::number(next), QStringLiteral("ELSEWHERE"), QStringLiteral("1"), QStringLiteral("H"),
                       QStringLiteral("U")});
            QTest::keyClicks(s->txtFormat, QStringLiteral("HERE"));
            s->cboForm[0]->setCurrentIndex(s->cboForm[0]->findText(QStringLiteral("P")));
            s->cboForm[1]->setCurrentIndex(s->cboForm[1]->findText(QStringLiteral("D")));
            QTest::mouseClick(s->cmdSaveFormat, Qt::LeftButton);
            // With 51 offered, the text must name 51 as taken and 52 as the code used, so the user
            // knows the number has changed.
            QCOMPARE(m_session->messages.last(),
                     QStringLiteral("Code %1 was taken by another workstation meanwhile: the format was saved as code %2.")
                         .arg(next)
                         .arg(next + 1));
            QCOMPARE(s->txtFormatID->text(), QString::number(next + 1));
        });
        // The other workstation's row still has its own description: the save added a row and did
        // not overwrite this one.
        QCOMPARE(formatRow(next).text(0), QStringLiteral("ELSEWHERE"));
        const db::Recordset mine = formatRow(next + 1);
        QCOMPARE(mine.text(0), QStringLiteral("HERE"));
        QCOMPARE(mine.text(2), QStringLiteral("P"));
        QCOMPARE(mine.text(3), QStringLiteral("D"));
        // Removes both formats added here, the one from elsewhere and the screen's own.
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLab_BuildFormFormats WHERE FormCode >= ?"), {next});
    }

    // Edit keeps the code; a row chosen while the entry is open becomes the
    // one the save updates.
    void editingAFormat()
    {
        work([&](frmBuildLabForms *s) {
            QTest::keyClick(s->txtExamID, Qt::Key_F10);
            s->tabFormats->setCurrentIndex(0);
            clickRow(s, QStringLiteral("4"));
            QTest::mouseClick(s->cmdEditFormat, Qt::LeftButton);
            QCOMPARE(state(s), Entering);
            QVERIFY(!s->AddingFormat());
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("4"));
            QCOMPARE(s->txtFormat->text(), QStringLiteral("TWO-COLUMN RESULT"));
            // Clicking another row during an edit loads that format into the open entry, and the
            // edit goes on with code 6 in place of 4.
            clickRow(s, QStringLiteral("6"));
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("6"));
            QCOMPARE(s->txtFormat->text(), QStringLiteral("PRE-FORMATTED SEROLOGY"));
            s->txtFormat->setFocus();
            // With everything selected the typing replaces the old description; otherwise it would
            // be added to it.
            s->txtFormat->selectAll();
            QTest::keyClicks(s->txtFormat, QStringLiteral("SEROLOGY PANEL"));
            s->chkActive->setChecked(false);
            QTest::mouseClick(s->cmdSaveFormat, Qt::LeftButton);
            QCOMPARE(state(s), Browsing);
            QCOMPARE(s->txtFormatID->text(), QStringLiteral("6"));
        });
        // Format 4, on which Edit was pressed, must be untouched: the save goes by the code shown,
        // not by the one the edit began with.
        QCOMPARE(formatRow(4).text(0), QStringLiteral("TWO-COLUMN RESULT"));
        const db::Recordset six = formatRow(6);
        QCOMPARE(six.text(0), QStringLiteral("SEROLOGY PANEL"));
        QCOMPARE(six.number(1), 0.0);
        // The form type and value type were not edited and must survive a save that writes the
        // description and the active flag.
        QCOMPARE(six.text(2), QStringLiteral("P"));
        QCOMPARE(six.text(3), QStringLiteral("6"));
        // Puts format 6 back as it was. typingADescriptionSearches() counts three pre-formatted
        // descriptions, and this is one of them.
        m_c->execute(QStringLiteral("UPDATE Laboratory..tbLab_BuildFormFormats SET Description = "
                                    "'PRE-FORMATTED SEROLOGY', Active = 1 WHERE FormCode = 6"));
    }

    // An empty description keeps the focus and saves nothing; a failing
    // save says why and keeps what was typed.
    void anEmptyDescription()
    {
        const QMap<QString, qint64> before = rowCounts(*m_c);
        work([&](frmBuildLabForms *s) {
            QTest::keyClick(s->txtExamID, Qt::Key_F10);
            s->tabFormats->setCurrentIndex(0);
            QTest::mouseClick(s->cmdAddFormat, Qt::LeftButton);
            // Leaving the empty box is enough to bring up the message, without pressing Save.
            QTest::keyClick(s->txtFormat, Qt::Key_Tab);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Incomple entry!"));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Incomplete data"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Information);
            // The focus may come back only once the event loop has run, so the check waits for it
            // instead of looking once.
            QTRY_VERIFY(s->txtFormat->hasFocus());
            m_session->messages.clear();

            QTest::mouseClick(s->cmdSaveFormat, Qt::LeftButton);
            // The whole list is compared: leaving the empty box and pressing Save in one click
            // must give one message, not two.
            QCOMPARE(m_session->messages.texts(), QStringList{QStringLiteral("Incomple entry!")});
            QCOMPARE(state(s), Entering);

            // Blanks alone are no description either: the save refuses.
            m_session->messages.clear();
            // Blanks get past the check for an empty box, so here the refusal comes from the save
            // itself. Only the start of the message is compared, as the reason follows it.
            QTest::keyClicks(s->txtFormat, QStringLiteral("   "));
            QTest::mouseClick(s->cmdSaveFormat, Qt::LeftButton);
            QCOMPARE(m_session->messages.shown.size(), 1);
            QVERIFY(m_session->messages.last().startsWith(QStringLiteral("Unable to save the format: ")));
            QCOMPARE(state(s), Entering);
            QCOMPARE(s->txtFormat->text(), QStringLiteral("   "));

            // Cancel leaves an empty description without a word.
            m_session->messages.clear();
            s->txtFormat->clear();
            s->txtFormat->setFocus();
            // This click takes the focus off an empty description, just as Tab did, yet Cancel
            // must not bring up the message.
            QTest::mouseClick(s->cmdCancelFormat, Qt::LeftButton);
            QVERIFY(m_session->messages.shown.isEmpty());
            QCOMPARE(state(s), Browsing);
        });
        // Covers every attempt above: neither the refused saves nor Cancel added a row.
        QCOMPARE(rowCounts(*m_c), before);
    }

    // The list follows the description typed, one key behind, and keeps
    // its rows when nothing matches.
    void typingADescriptionSearches()
    {
        work([&](frmBuildLabForms *s) {
            QTest::keyClick(s->txtExamID, Qt::Key_F10);
            s->tabFormats->setCurrentIndex(0);
            QTest::mouseClick(s->cmdAddFormat, Qt::LeftButton);
            QTest::keyClicks(s->txtFormat, QStringLiteral("PRE"));
            // One heading and three formats make 4 rows. At the third key the search still runs on
            // the two letters before it.
            QCOMPARE(s->grdFormats->Rows(), 4); // "PR": the three pre-formatted
            // "X" searches for "PRE" and "Y" for "PREX". The second finds nothing, and the list
            // keeps the rows of the first instead of going empty.
            QTest::keyClicks(s->txtFormat, QStringLiteral("XY"));
            QCOMPARE(s->grdFormats->Rows(), 4); // "PREX" finds none: kept
            QCOMPARE(s->grdFormats->TextMatrix(1, 1), QStringLiteral("PRE-FORMATTED HEMATOLOGY"));
        });
    }

    // An exam found shows its format and its fields in the format's layout;
    // an edit saved lands on the exam; after the save the tab is empty.
    void assigningAFormat()
    {
        resetFixtureExam();
        work([&](frmBuildLabForms *s) {
            // The exam is stored with the pair P and 8, but the search answers with format 1 and
            // the pair P and 1. The boxes follow the answer, and the save later moves the exam to
            // that pair.
            findExam(s, QStringLiteral("225"), QStringLiteral("TOTAL CALCIUM"), format(QStringLiteral("1"), "P", "1"));
            QCOMPARE(search().calls.at(0), (QStringList{QStringLiteral("1"), QStringLiteral("225"), QStringLiteral("C")}));
            // The format code of the exam's own pair (P, 8) is looked up.
            QCOMPARE(search().calls.at(1), (QStringList{QStringLiteral("7"), QStringLiteral("8"), QString()}));
            QCOMPARE(s->txtExam->text(), QStringLiteral("TOTAL CALCIUM"));
            QCOMPARE(s->LoadedExam(), QStringLiteral("225"));
            QCOMPARE(s->txtFormCode->text(), QStringLiteral("1"));
            QCOMPARE(s->txtDescription->text(), QStringLiteral("FORMAT 1"));
            QCOMPARE(s->txtFormType->text(), QStringLiteral("P"));
            QCOMPARE(s->txtValuetype->text(), QStringLiteral("1"));
            // The cut-off box is filled from DefaultValue even when the layout shows the grid.
            QCOMPARE(s->txtCutOffValue->text(), QStringLiteral("DEF"));
            QCOMPARE(areas(s), QStringLiteral("grid"));
            QVERIFY(s->txtFormCode->hasFocus()); // on to the next box
            QCOMPARE(gridRow(s->grdEntry, 0), QStringLiteral("MaleMinValue|MaleMaxValue|FemaleMinValue|FemaleMaxValue|Unit"));
            // These are fields 3 to 6 of the fixture followed by cuUnit, field 7.
            QCOMPARE(gridRow(s->grdEntry, 1), QStringLiteral("1.5|2.5|3.5|4.5|CU"));
            QCOMPARE(s->grdEntry->ColWidth(0), 2000);

            // Column 1 is the male maximum, so 2.5 becomes 10.3 in the fifth field of the saved
            // text.
            typeInCell(s, 1, QStringLiteral("10.3"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Format successfully saved!"));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Saved Form Format"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Information);
            // An emptied tab leaves nothing of this exam that a following save could put on
            // another one.
            for (QLineEdit *box : {s->txtExam, s->txtExamID, s->txtFormCode, s->txtDescription, s->txtFormType,
                                   s->txtValuetype, s->txtCutOffValue})
                QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
            QCOMPARE(areas(s), QStringLiteral("none"));
            QVERIFY(s->cmdSave->isEnabled());
            QVERIFY(s->txtExamID->hasFocus());
        });
        // One field of fifteen differs from the fixture. The fields this layout does not show are
        // written back as they were loaded.
        QCOMPARE(savedFields(225), QStringLiteral("DMIN|DMAX|ADD|1.5|10.3|3.5|4.5|CU|SI|0.25|PA|REM|PB|DEF|OP"));
        // The save also writes the format's pair to the exam, turning value type 8 into 1, and
        // notes the employee, E0102 for the session logged in as AJ.
        const db::Recordset pair = m_c->query(QStringLiteral("SELECT FormType, ValueType, EmployeeID FROM Build_File..tbCoLabExam WHERE LabExamID = 225"));
        QCOMPARE(pair.text(0), QStringLiteral("P"));
        QCOMPARE(pair.text(1), QStringLiteral("1"));
        QCOMPARE(pair.text(2), QStringLiteral("E0102"));
    }

    // Each layout shows the fields it edits, takes back what it lets the
    // user change, and saves everything else as loaded.
    void eachLayout_data()
    {
        // Each row gives the format code, what the screen should show, the edits to make and the
        // fifteen fields expected after the save, in the order of savedFields().
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");   // areas, then the grid's value row or the boxes
        QTest::addColumn<QStringList>("edits"); // "column=text", "A=text", "B=text", "note=text", "cutoff=text"
        QTest::addColumn<QString>("saved");
        QTest::newRow("1") << "1" << "grid 1.5|2.5|3.5|4.5|CU" << QStringList{"1=2.75", "4=mg/L"}
                           << "DMIN|DMAX|ADD|1.5|2.75|3.5|4.5|mg/L|SI|0.25|PA|REM|PB|DEF|OP";
        // The first two columns of this layout are the descriptive minimum and maximum, so "LOW"
        // goes to the first saved field and the numeric limits stay.
        QTest::newRow("7") << "7" << "grid DMIN|DMAX|CU" << QStringList{"0=LOW", "2=U/L"}
                           << "LOW|DMAX|ADD|1.5|2.5|3.5|4.5|U/L|SI|0.25|PA|REM|PB|DEF|OP";
        // Column 4 is saved to cuUnit and column 6 to siUnit, with the conversion factor between
        // them in column 5. Mixing up the two units would swap "mmol/L" and "mg/dL" in the saved
        // text.
        QTest::newRow("8: SI Unit is cuUnit, C. Unit is siUnit")
            << "8" << "grid 1.5|2.5|3.5|4.5|CU|0.25|SI|OP" << QStringList{"4=mmol/L", "5=0.5", "6=mg/dL", "2=3.25"}
            << "DMIN|DMAX|ADD|1.5|2.5|3.25|4.5|mmol/L|mg/dL|0.5|PA|REM|PB|DEF|OP";
        // The first two cells start empty and the 9s typed there are not saved. Only column 2
        // comes back, as cuUnit.
        QTest::newRow("10: only the unit") << "10" << "grid ||CU" << QStringList{"0=9", "1=9", "2=cells/uL"}
                                           << "DMIN|DMAX|ADD|1.5|2.5|3.5|4.5|cells/uL|SI|0.25|PA|REM|PB|DEF|OP";
        // Columns 0 to 5 are the descriptive minimum and maximum, cuUnit, siUnit, the factor and
        // the operator; the edits change the second, fourth and last.
        QTest::newRow("11") << "11" << "grid DMIN|DMAX|CU|SI|0.25|OP" << QStringList{"1=HIGH", "3=SIU", "5=/"}
                            << "DMIN|HIGH|ADD|1.5|2.5|3.5|4.5|CU|SIU|0.25|PA|REM|PB|DEF|/";
        // Neither "R" nor "X" is saved, so the expected text equals the fixture.
        QTest::newRow("13: the unit as loaded") << "13" << "grid |CU|" << QStringList{"0=R", "2=X"}
                                                << "DMIN|DMAX|ADD|1.5|2.5|3.5|4.5|CU|SI|0.25|PA|REM|PB|DEF|OP";
        // Layout 9 has no columns of its own: the grid keeps what the exam's
        // own format (8) put there, and nothing is read back.
        QTest::newRow("9: nothing read back") << "9" << "grid 1.5|2.5|3.5|4.5|CU|0.25|SI|OP" << QStringList{"1=99"}
                                              << FixtureFields;
        // Column A is PromptData and column B is PromptData2. Remarks lies between them in the
        // saved text and must not move.
        QTest::newRow("4") << "4" << "columns PA / PB" << QStringList{"A=NEW A", "B=NEW B"}
                           << "DMIN|DMAX|ADD|1.5|2.5|3.5|4.5|CU|SI|0.25|NEW A|REM|NEW B|DEF|OP";
        QTest::newRow("6") << "6" << "columns PA / PB" << QStringList{"B=ONLY B"}
                           << "DMIN|DMAX|ADD|1.5|2.5|3.5|4.5|CU|SI|0.25|PA|REM|ONLY B|DEF|OP";
        // The note is kept in cuUnit and the cut-off in DefaultValue, so these two boxes change
        // fields 7 and 13, counted from 0.
        QTest::newRow("5") << "5" << "cut-off CU / DEF" << QStringList{"note=S/CO", "cutoff=1.00"}
                           << "DMIN|DMAX|ADD|1.5|2.5|3.5|4.5|S/CO|SI|0.25|PA|REM|PB|1.00|OP";
        QTest::newRow("45") << "45" << "cut-off CU / DEF" << QStringList{"cutoff=0.9"}
                            << "DMIN|DMAX|ADD|1.5|2.5|3.5|4.5|CU|SI|0.25|PA|REM|PB|0.9|OP";
        QTest::newRow("2: no entry area") << "2" << "none" << QStringList{} << FixtureFields;
        // A code that cannot be read as a number gives no entry area, but the save still goes
        // through and leaves the fields as loaded.
        QTest::newRow("a code that is no number") << "X7" << "none" << QStringList{} << FixtureFields;
    }
    void eachLayout()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(QStringList, edits);
        QFETCH(QString, saved);
        resetFixtureExam();
        work([&](frmBuildLabForms *s) {
            // The pair is P and 8 in each row and only the code differs, so it is the code that
            // picks the layout.
            findExam(s, QStringLiteral("225"), QStringLiteral("TOTAL CALCIUM"), format(code, "P", "8"));
            QCOMPARE(s->txtFormCode->text(), code);
            // Builds the text to compare from the area's name and its content, such as "columns PA
            // / PB". If two areas showed, no branch would match and the comparison below would
            // fail.
            QString seen = areas(s);
            if (seen == QLatin1String("grid"))
                seen += QLatin1Char(' ') + gridRow(s->grdEntry, 1);
            else if (seen == QLatin1String("columns"))
                seen += QLatin1Char(' ') + s->rtfEntryA->toPlainText() + QStringLiteral(" / ") + s->rtfEntryB->toPlainText();
            else if (seen == QLatin1String("cut-off"))
                seen += QLatin1Char(' ') + s->txtPatientValue->text() + QStringLiteral(" / ") + s->txtCutOffValue->text();
            QCOMPARE(seen, shown);
            for (const QString &edit : edits) {
                // Splits at the first equals sign: "4=mg/L" gives column "4" and text "mg/L". A
                // later equals sign would stay in the text.
                const QString where = edit.section(QLatin1Char('='), 0, 0);
                const QString text = edit.section(QLatin1Char('='), 1);
                // A name that fits neither a text column nor a box leaves both pointers null, and
                // the edit is then taken as a grid column number.
                QTextEdit *column = where == QLatin1String("A") ? s->rtfEntryA : where == QLatin1String("B") ? s->rtfEntryB : nullptr;
                QLineEdit *box = where == QLatin1String("note")     ? s->txtPatientValue
                                 : where == QLatin1String("cutoff") ? s->txtCutOffValue
                                                                    : nullptr;
                if (column) {
                    column->setFocus();
                    column->selectAll();
                    QTest::keyClicks(column, text);
                } else if (box) {
                    box->setFocus();
                    box->selectAll();
                    QTest::keyClicks(box, text);
                } else {
                    typeInCell(s, where.toInt(), text);
                }
            }
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Format successfully saved!"));
        });
        // Read from the table after the screen is done, so it shows what was stored and not what
        // the screen still holds.
        QCOMPARE(savedFields(225), saved);
    }

    // Choosing another grid format refills the grid from the values as
    // loaded: edits made before are dropped.
    void anotherFormatDropsTheEdits()
    {
        resetFixtureExam();
        work([&](frmBuildLabForms *s) {
            findExam(s, QStringLiteral("225"), QStringLiteral("TOTAL CALCIUM"), format(QStringLiteral("1"), "P", "1"));
            typeInCell(s, 0, QStringLiteral("7"));
            QCOMPARE(s->grdEntry->CellText(1, 0), QStringLiteral("7"));
            // Queued before Return, since the look-up runs as soon as the key is handled.
            search().records.enqueue(format(QStringLiteral("8"), "P", "8"));
            s->txtFormCode->setFocus();
            s->txtFormCode->selectAll();
            QTest::keyClicks(s->txtFormCode, QStringLiteral("8"));
            QTest::keyClick(s->txtFormCode, Qt::Key_Return);
            QCOMPARE(search().calls.last(), (QStringList{QStringLiteral("7"), QStringLiteral("8"), QString()}));
            // The first cell is 1.5 again, not the 7 typed: the grid is filled from the values
            // held since loading, not from its own cells.
            QCOMPARE(gridRow(s->grdEntry, 1), QStringLiteral("1.5|2.5|3.5|4.5|CU|0.25|SI|OP"));
            QCOMPARE(s->LayoutCode(), 8);
            // A format the search does not give changes nothing.
            QTest::keyClicks(s->txtFormCode, QStringLiteral("9"));
            // No answer is queued this time, so the look-up comes back empty and both the layout
            // and the description stay with format 8.
            QTest::keyClick(s->txtFormCode, Qt::Key_Return);
            QCOMPARE(s->LayoutCode(), 8);
            QCOMPARE(s->txtDescription->text(), QStringLiteral("FORMAT 8"));
        });
    }

    // An exam without a format: no code, no area, and the format look-up
    // runs with an empty code.
    void anExamWithoutAFormat()
    {
        // Q and Q is a pair no format has, so the screen finds no code to look up.
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET FormType = 'Q', ValueType = 'Q' WHERE LabExamID = 225"));
        work([&](frmBuildLabForms *s) {
            // Only the exam is queued. The look-up that follows gets no answer, and the exam must
            // still count as loaded.
            search().records.enqueue(exam(QStringLiteral("225"), QStringLiteral("TOTAL CALCIUM")));
            QTest::keyClicks(s->txtExamID, QStringLiteral("225"));
            QTest::keyClick(s->txtExamID, Qt::Key_Return);
            QCOMPARE(search().calls.last(), (QStringList{QStringLiteral("7"), QString(), QString()}));
            QCOMPARE(s->txtFormCode->text(), QString());
            QCOMPARE(areas(s), QStringLiteral("none"));
            QCOMPARE(s->LoadedExam(), QStringLiteral("225"));
        });
        // Needed at the end as well, because this case changed the exam's pair directly. It runs
        // even if a check inside the steps has failed.
        resetFixtureExam();
    }

    // The values of one exam never go onto another: a save with no exam
    // loaded, an exam whose record is gone, and a code typed over a loaded
    // exam are refused; a value that is no number is refused too, with the
    // tab kept.
    void noSaveOntoAnotherExam()
    {
        resetFixtureExam();
        const QMap<QString, qint64> before = rowCounts(*m_c);
        // Exam 201 is the one whose code is typed over the loaded exam later on; its fields must
        // be the same at the end.
        const QString fields = savedFields(201);
        work([&](frmBuildLabForms *s) {
            // Save can be pressed on an empty tab, so the refusal has to come from the save and
            // not from a disabled button.
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("No exam is loaded: find the exam first."));
            QVERIFY(s->txtExamID->hasFocus());

            // The search knows this exam but the table has no record of it, so loading stops after
            // the search and nothing is held.
            search().records.enqueue(exam(QStringLiteral("99999"), QStringLiteral("NO SUCH EXAM")));
            QTest::keyClicks(s->txtExamID, QStringLiteral("99999"));
            QTest::keyClick(s->txtExamID, Qt::Key_Return);
            QCOMPARE(m_session->messages.last(), QStringLiteral("The record of exam 99999 cannot be found."));
            QCOMPARE(s->LoadedExam(), QString());
            QCOMPARE(s->txtExam->text(), QString());
            QCOMPARE(s->HeldValues().cuUnit, QString());

            // The refused code may still stand in the box, and findExam() adds its keys to what is
            // there.
            s->txtExamID->clear();
            findExam(s, QStringLiteral("225"), QStringLiteral("TOTAL CALCIUM"), format(QStringLiteral("1"), "P", "1"));
            QCOMPARE(s->HeldValues().cuUnit, QStringLiteral("CU"));
            s->txtExamID->setFocus();
            s->txtExamID->selectAll();
            // No Return is pressed: changing the text is enough to unload exam 225. Otherwise its
            // values could be saved under the code now showing.
            QTest::keyClicks(s->txtExamID, QStringLiteral("201"));
            QCOMPARE(areas(s), QStringLiteral("none"));
            QCOMPARE(s->txtFormCode->text(), QString());
            QCOMPARE(s->LoadedExam(), QString());
            m_session->messages.clear();
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.texts(), QStringList{QStringLiteral("No exam is loaded: find the exam first.")});

            s->txtExamID->clear();
            findExam(s, QStringLiteral("225"), QStringLiteral("TOTAL CALCIUM"), format(QStringLiteral("1"), "P", "1"));
            // With a comma for the decimal point the text is not accepted as a number. Column 2 is
            // the female minimum, which the message names by its heading.
            typeInCell(s, 2, QStringLiteral("3,5"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("The value under \"FemaleMinValue\" must be a number."));
            // The exam stays loaded and the cell keeps "3,5", so the user can correct it and press
            // Save again.
            QCOMPARE(s->LoadedExam(), QStringLiteral("225"));
            QCOMPARE(s->grdEntry->CellText(1, 2), QStringLiteral("3,5"));
            QVERIFY(s->cmdSave->isEnabled());
            // Cancel empties the tab.
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(s->txtExamID->text(), QString());
            QCOMPARE(areas(s), QStringLiteral("none"));
        });
        QCOMPARE(rowCounts(*m_c), before);
        QCOMPARE(savedFields(201), fields);
        // The refused saves must leave exam 225 alone as well, including the number that could not
        // be read.
        QCOMPARE(savedFields(225), QString::fromLatin1(FixtureFields));
    }

    // View Sample Format previews the sample of the format's pair as the
    // boxes show it; a pair without one says so.
    void viewingTheSample()
    {
        resetFixtureExam();
        work([&](frmBuildLabForms *s) {
            findExam(s, QStringLiteral("225"), QStringLiteral("TOTAL CALCIUM"), format(QStringLiteral("13"), "H", ""));
            QString report;
            QString caption;
            // Set up before the click, because the click does not return until the preview is
            // closed.
            whenModal([&](QWidget *viewer) {
                caption = viewer->windowTitle();
                // The report is asked for while the viewer is open and kept in a variable, so the
                // checks can run after it has closed.
                report = core::CurrentReport() ? core::CurrentReport()->name() : QString();
                viewer->close();
            });
            QTest::mouseClick(s->cmdShowFormat, Qt::LeftButton);
            QCOMPARE(report, QStringLiteral("LabPrint_APTT.RPT"));
            QCOMPARE(caption, QStringLiteral("APTT Result"));
            QVERIFY(s->isVisible());

            // The boxes are set directly, without a new look-up: the button goes by the pair they
            // show, not by the format found earlier.
            s->txtFormType->setText(QStringLiteral("P"));
            s->txtValuetype->setText(QStringLiteral("9"));
            QTest::mouseClick(s->cmdShowFormat, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("No printout available for this result."));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("No Print-Out"));
            m_session->messages.clear();
            s->txtFormType->setText(QStringLiteral("E"));
            s->txtValuetype->setText(QStringLiteral("3"));
            QTest::mouseClick(s->cmdShowFormat, Qt::LeftButton);
            // The messages were cleared before this click, so the check speaks for the pair E and
            // 3 alone.
            QVERIFY(m_session->messages.shown.isEmpty());
        });
    }

    // Esc and Exit close the screen.
    void leaving()
    {
        // Each way out gets its own showing, since the first one closes the screen.
        work([&](frmBuildLabForms *s) {
            QTest::keyClick(s->txtExamID, Qt::Key_Escape);
            QVERIFY(!s->isVisible());
        });
        work([&](frmBuildLabForms *s) {
            QTest::mouseClick(s->cmdExit, Qt::LeftButton);
            QVERIFY(!s->isVisible());
        });
        QVERIFY(m_session->messages.shown.isEmpty());
    }

    // The view screen: its heading and the picture of its number.
    void theViewScreen_data()
    {
        QTest::addColumn<int>("code");
        // The rows come from the view screen's own list of pictures, so a picture added there is
        // tested without a change here. Code 0 is added as the case without one.
        for (int code : formats::frmBuildLabForms_View::pictureCodes())
            QTest::newRow(qPrintable(QString::number(code))) << code;
        QTest::newRow("none") << 0;
    }
    void theViewScreen()
    {
        QFETCH(int, code);
        // Stays false if no window opened or a different one did. Without it the case would pass
        // with none of the checks having run.
        bool ran = false;
        whenModal([&](QWidget *w) {
            auto *v = qobject_cast<formats::frmBuildLabForms_View *>(w);
            ran = v != nullptr;
            if (v) {
                QCOMPARE(v->windowTitle(), QStringLiteral("View Result Format"));
                // The heading is the Title argument handed to showModal() below, in contrast to
                // the fixed window title.
                QCOMPARE(v->lblHeader.first()->text(), QStringLiteral("Urinalysis"));
                QCOMPARE(v->lblHeader.size(), 4);
                QCOMPARE(v->height(), 543);
                const QPixmap picture = v->imgFormat->pixmap();
                // A picture must be missing for code 0 and present for the listed codes, so one
                // comparison covers both.
                QCOMPARE(picture.isNull(), code == 0);
                if (code != 0)
                    QVERIFY(picture.width() > 400);
            }
            // Closes the window, which lets showModal() return.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // Blocks until the window closes, so the checks have to be set up with whenModal()
        // beforehand.
        ui::screens().showModal(QStringLiteral("frmBuildLabForms_View"),
                                {{QStringLiteral("Title"), QStringLiteral("Urinalysis")}, {QStringLiteral("Code"), code}});
        QVERIFY(ran);
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the output of
// moc has to be included after it.
LAB_TEST_MAIN(tst_BuildLabForms)
#include "tst_buildlabforms.moc"
