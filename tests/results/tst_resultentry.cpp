// The laboratory's result entry, the real component: a result entered in
// each kind of layout and read back with its normal values and its mark, a
// change keeping the entry's who and when, a verification, and a clerk
// refused the verification.
#include "formats/resultsheets.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "platform/hospital/resultentry.h"
#include "tests/results/resultfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace testsupport;
using hospital::ResultEntryDialog;

// Works the result entry window as a user does and compares what it shows with the rows stored. A
// typical test sets the exam's layout and reference values, posts a request line, builds a
// component and hands run() a callback, because Show_ResultEntry returns only once its modal
// window has closed. After that the test reads the outcome through saved() and statusOf(). One
// database serves the whole run, while session, connection and patient are made anew for each
// test, so changes to an exam may outlast the test that made them.
class tst_ResultEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Members are destroyed in reverse order of declaration, so the connection and the session go
    // before the database they were made from. Keep m_db first.
    std::unique_ptr<LoggedInSession> m_session;
    db::ConnectionPtr m_c;
    Patient m_patient;

    // Gives a component set up for one user and one way of working. The employee name is the same
    // whatever code is passed, so tests tell users apart by the codes stored in EnteredBy,
    // EditedBy and VerifiedBy.
    std::unique_ptr<LabResultEntry::clsResultEntry> component(const QString &user, bool editing, bool verifying = false,
                                                              bool clerk = false)
    {
        auto config = std::make_shared<hospital::HospitalSystemConfig>();
        config->connection = m_db->settings();
        config->procedures = hospitaldb::procedures();
        auto entry = std::make_unique<LabResultEntry::clsResultEntry>(config);
        entry->setEmployeeCode(user);
        entry->setEmployeeName(QStringLiteral("ANNA LIZA M. GARCIA, RMT"));
        entry->setEditMode(editing);
        // The batch test sets this to 0 afterwards to have each save go on to a next request; with
        // 1 the call ends with its one request.
        entry->setEntryMode(1);
        entry->setClerk(clerk);
        entry->setVerifyMode(verifying);
        return entry;
    }
    // Runs the component for the request; work acts in its window.
    bool run(LabResultEntry::clsResultEntry &entry, const QString &request,
             std::function<void(ResultEntryDialog *)> work)
    {
        bool shown = false;
        // The callback has to be in place before Show_ResultEntry, since that call holds this
        // thread in the window's own event loop and the callback runs from inside it.
        whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<ResultEntryDialog *>(w);
            if (!dialog)
                return;
            // Set before the work, so run() tells only whether the entry window opened. A check
            // that fails inside the work is recorded by QtTest and does not turn the result to
            // false.
            shown = true;
            work(dialog);
            // A failed QVERIFY or QCOMPARE returns from the work callback alone. With the window
            // still open, Show_ResultEntry would not return and the run would hang.
            if (dialog->isVisible()) // a failed step leaves no window behind
                dialog->done(QDialog::Rejected);
        }, 3000);
        entry.Show_ResultEntry(request);
        return shown;
    }
    // True when the component refused the request without opening its window.
    static bool refused(LabResultEntry::clsResultEntry &entry, const QString &request)
    {
        // A refusal returns from Show_ResultEntry at once, and the guard dies with this function
        // before it fires. If a window does open, the guard closes it after two seconds so that
        // the call can return, and the answer is false.
        QTimer guard;
        guard.setSingleShot(true);
        bool shown = false;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            // Whatever modal widget is active counts as shown, not just a ResultEntryDialog.
            if (QWidget *w = QApplication::activeModalWidget()) {
                shown = true;
                w->close();
            }
        });
        guard.start(2000);
        entry.Show_ResultEntry(request);
        return !shown;
    }
    // Types a value into a row's result cell, as a user does.
    static void typeResult(QTableWidget *grid, int row, const QString &value)
    {
        // QVERIFY and the QTRY macros return from this function when they fail, which is why it is
        // void. The caller carries on after such a failure.
        QVERIFY(QTest::qWaitForWindowExposed(grid->window()));
        // Columns of the grid as the tests use them: 0 the item's name, 1 the result, 2 the flag,
        // 3 the normal values, 5 the SI value.
        grid->setCurrentCell(row, 1);
        grid->editItem(grid->item(row, 1)); // as F2 does
        QLineEdit *editor = nullptr;
        // The grid creates its editor as a child of the viewport, not of the table itself, and it
        // exists only while a cell is being edited.
        QTRY_VERIFY((editor = grid->viewport()->findChild<QLineEdit *>()) != nullptr);
        QVERIFY(editor);
        // Typing then replaces what the cell held. When 101 is changed to 110, the old digits
        // would otherwise stay beside the new ones.
        editor->selectAll();
        QTest::keyClicks(editor, value);
        // Return commits the editor. Until then the item keeps its old text, so a flag or a
        // converted value read earlier would not belong to the new value.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(grid->item(row, 1)->text(), value); // the grid takes the value after the key
    }
    // A technologist's entry of one value in the grid.
    bool enterResult(const QString &request, const QString &value)
    {
        // Always enters as E0104, the code the change test later expects in EnteredBy. The result
        // tells that the window opened, not that the save succeeded.
        auto entry = component(QStringLiteral("E0104"), false);
        return run(*entry, request, [&](ResultEntryDialog *d) {
            typeResult(d->grdResults, 0, value);
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        });
    }
    db::Recordset saved(const QString &request)
    {
        // Tests read these columns by position: 0 Result, 1 Flag, 2 NormalValues, 3 SIResult, 4
        // ColumnA, 5 ColumnB, 6 EnteredBy, 7 EnteredDate, 8 EditedBy. Add new columns at the end,
        // or the numbers in the tests shift.
        return m_c->query(QStringLiteral("SELECT Result, Flag, NormalValues, SIResult, ColumnA, ColumnB, EnteredBy, "
                                         "EnteredDate, EditedBy FROM Laboratory..tbLabResult WHERE RequestNum = ? "
                                         "ORDER BY LineNo"),
                          {request.toLongLong()});
    }
    // The exam's own reference values alone judge its results here.
    void ownValuesOnly(const QString &exam)
    {
        // A table name cannot be a bound parameter, so it is put into the text, while the exam
        // code is bound. Rows left in the age table could replace the exam's own minimum and
        // maximum, as theValuesOfThePatientsAge shows.
        for (const QString &table : {QStringLiteral("Build_File..tbCoLabReagentValues"),
                                     QStringLiteral("Laboratory..tbLab_BuildAgeNValues"),
                                     QStringLiteral("Laboratory..tbLab_BuildInterpretations")})
            m_c->execute(QStringLiteral("DELETE FROM %1 WHERE ExamCode = ?").arg(table), {exam.toLongLong()});
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }
    void init()
    {
        // QtTest calls init before each test function and each data row, so the four rows of
        // aValueInTheGrid each get a fresh session and connection.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("ACDE"));
        m_session->useRealScreens(); // the result formats install their layouts
        m_c = m_db->open();
        // The query orders by IdNum and takes the first row, so the same man is chosen as long as
        // the patient data stays the same. Tests that need a woman fetch her themselves.
        m_patient = admittedPatient(*m_c, QStringLiteral("M"));
    }
    void cleanup()
    {
        // The connection is released before the session ends. QtTest runs cleanup after a failed
        // test too.
        m_c.reset();
        m_session.reset();
    }

    // Format 1: a grid of values, each judged by the patient's range.
    void aValueInTheGrid_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("flag");
        // With the man's range of 70 to 140, 152 lies above and gives H, 61.5 lies below and gives
        // L, and 98 gives an empty flag. A word cannot be compared with a range, so it is stored
        // as typed, also with an empty flag.
        QTest::newRow("above") << QStringLiteral("152") << QStringLiteral("H");
        QTest::newRow("below") << QStringLiteral("61.5") << QStringLiteral("L");
        QTest::newRow("within") << QStringLiteral("98") << QString();
        QTest::newRow("a word") << QStringLiteral("HEMOLYZED") << QString();
    }
    void aValueInTheGrid()
    {
        QFETCH(QString, value);
        QFETCH(QString, flag);
        setFormat(*m_c, QStringLiteral("202"), QStringLiteral("P"), QStringLiteral("1"));
        // The two ranges differ so that the text "70 - 140" proves the male one was chosen; a
        // mix-up would show 65 - 135. The flags alone would not tell, as 152 and 61.5 fall outside
        // both.
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET MaleMinValue = 70, MaleMaxValue = 140, "
                                    "FeMaleMinValue = 65, FeMaleMaxValue = 135, cuUnit = 'mg/dL' WHERE LabExamID = 202"));
        ownValuesOnly(QStringLiteral("202"));
        const QString request = postLine(*m_c, m_patient, QStringLiteral("202"));
        auto entry = component(QStringLiteral("E0104"), false);
        QString shownFlag;
        QVERIFY(run(*entry, request, [&](ResultEntryDialog *d) {
            QVERIFY(d->grdResults->isVisible());
            QCOMPARE(d->grdResults->item(0, 3)->text(), QStringLiteral("70 - 140"));
            typeResult(d->grdResults, 0, value);
            // Read before the save, which shows that the flag is set as soon as the value is
            // committed. It is kept in a local for the comparison after the window has closed.
            shownFlag = d->grdResults->item(0, 2)->text();
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        }));
        QCOMPARE(shownFlag, flag);
        const db::Recordset rs = saved(request);
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(0), value);
        QCOMPARE(rs.text(1), flag);
        QCOMPARE(rs.text(2), QStringLiteral("70 - 140"));
        QCOMPARE(rs.text(6), QStringLiteral("E0104"));
        // A saved result moves the request to status W. A request without a result reads as an
        // empty status, as the batch and empty-entry tests check.
        QCOMPARE(statusOf(*m_c, request), QStringLiteral("W"));
    }

    // The exam's values by age judge the value: those of the patient's age.
    void theValuesOfThePatientsAge()
    {
        setFormat(*m_c, QStringLiteral("202"), QStringLiteral("P"), QStringLiteral("1"));
        // Clears earlier age rows and interpretations first, because the reference list is
        // compared as a whole and must hold just the three lines inserted here.
        ownValuesOnly(QStringLiteral("202"));
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLab_BuildAgeNValues (AgeCode, ExamCode, Age, MinValue, "
                                    "MaxValue, Unit, Status) VALUES (901, 202, '0-12 YEARS', '60', '100', 'mg/dL', 1), "
                                    "(902, 202, '13 YEARS AND ABOVE', '70', '125', 'mg/dL', 1)"));
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLab_BuildInterpretations (Code, ExamCode, Interpretation, "
                                    "Status) VALUES (901, 202, '200 mg/dL AND ABOVE: DIABETES MELLITUS LIKELY', 1)"));
        const QString request = postLine(*m_c, m_patient, QStringLiteral("202"));
        auto entry = component(QStringLiteral("E0104"), false);
        QStringList reference;
        QVERIFY(run(*entry, request, [&](ResultEntryDialog *d) {
            // The patient has to be 13 or older for the second age row to apply.
            QCOMPARE(d->grdResults->item(0, 3)->text(), QStringLiteral("70 - 125"));
            // The list shows both age rows and the interpretation, not only the row that judges
            // this patient.
            for (int i = 0; i < d->lstReference->count(); ++i)
                reference << d->lstReference->item(i)->text();
            // 130 is above the age row's 125 but within the 70 to 140 that aValueInTheGrid gives
            // the same exam, so the H must come from the age row.
            typeResult(d->grdResults, 0, QStringLiteral("130"));
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        }));
        QCOMPARE(reference, (QStringList{QStringLiteral("Age 0-12 YEARS: 60 - 100 mg/dL"),
                                         QStringLiteral("Age 13 YEARS AND ABOVE: 70 - 125 mg/dL"),
                                         QStringLiteral("Interpretation: 200 mg/dL AND ABOVE: DIABETES MELLITUS LIKELY")}));
        const db::Recordset rs = saved(request);
        QCOMPARE(rs.text(1), QStringLiteral("H"));
        QCOMPARE(rs.text(2), QStringLiteral("70 - 125"));
    }

    // The female range for a woman; an SI value beside a value that converts.
    void aConvertedValueForAWoman()
    {
        const Patient woman = admittedPatient(*m_c, QStringLiteral("F"));
        setFormat(*m_c, QStringLiteral("225"), QStringLiteral("P"), QStringLiteral("8"));
        ownValuesOnly(QStringLiteral("225"));
        // 10.4 is chosen to fall between the two upper limits: above the woman's 10.3, yet within
        // the man's 10.6. The H therefore proves that her range was used.
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET MaleMinValue = 8.8, MaleMaxValue = 10.6, "
                                    "FeMaleMinValue = 8.6, FeMaleMaxValue = 10.3 WHERE LabExamID = 225"));
        const QString request = postLine(*m_c, woman, QStringLiteral("225"));
        auto entry = component(QStringLiteral("E0104"), false);
        QVERIFY(run(*entry, request, [&](ResultEntryDialog *d) {
            QCOMPARE(d->grdResults->item(0, 3)->text(), QStringLiteral("8.6 - 10.3"));
            typeResult(d->grdResults, 0, QStringLiteral("10.4"));
            // The SI value follows from the typed one before any save: 10.4 times 0.2495 is
            // 2.5948. The same text is expected in SIResult afterwards.
            QCOMPARE(d->grdResults->item(0, 5)->text(), QStringLiteral("2.5948"));
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        }));
        const db::Recordset rs = saved(request);
        QCOMPARE(rs.text(1), QStringLiteral("H"));
        QCOMPARE(rs.text(3), QStringLiteral("2.5948"));
    }

    // Per batch, each save goes on to the next request of the slip that
    // waits in the section; Cancel ends the batch.
    void aBatchGoesFromRequestToRequest()
    {
        const Patient woman = admittedPatient(*m_c, QStringLiteral("F"));
        setFormat(*m_c, QStringLiteral("202"), QStringLiteral("P"), QStringLiteral("1"));
        const QString first = postLine(*m_c, woman, QStringLiteral("202"));
        // Posted between the first and second request, so a batch that merely took the next number
        // would open it and fail the comparison of the order.
        const QString other = postLine(*m_c, woman, QStringLiteral("411")); // another section
        const QString second = postLine(*m_c, woman, QStringLiteral("202"));
        const QString third = postLine(*m_c, woman, QStringLiteral("202"));
        auto entry = component(QStringLiteral("E0104"), false);
        entry->setEntryMode(0);
        QStringList shown;
        // Each window of the batch is a new one: the poll works each once.
        QTimer poll;
        // run() works a single window, but here one Show_ResultEntry call opens three in turn. The
        // timer keeps firing inside each window's event loop and picks up whichever is active.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *d = qobject_cast<ResultEntryDialog *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d->property("worked").toBool())
                return;
            // Marked before the work begins, so a later tick that finds the same window still open
            // leaves it alone. A new window has no such property and is worked.
            d->setProperty("worked", true);
            // Takes the request number out of the label: the text after "Lab # " up to the next
            // ampersand, so "Lab # 1234&..." gives 1234.
            shown << d->lblExam->text().section(QStringLiteral("Lab # "), 1).section(QLatin1Char('&'), 0, 0);
            // The current window is already in the list, so the first two are saved and the third
            // is cancelled. Cancelling is what lets Show_ResultEntry return.
            if (shown.size() < 3) {
                typeResult(d->grdResults, 0, QStringLiteral("100"));
                QTest::mouseClick(d->cmdSave, Qt::LeftButton);
            } else {
                QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
            }
        });
        poll.start(20);
        entry->Show_ResultEntry(first);
        QCOMPARE(shown, (QStringList{first, second, third}));
        // The second was saved and the third only opened, so the third keeps its empty status, as
        // does the request of the other section.
        QCOMPARE(statusOf(*m_c, second), QStringLiteral("W"));
        QCOMPARE(statusOf(*m_c, third), QString());
        QCOMPARE(statusOf(*m_c, other), QString());
    }

    // A form sheet's results are entered item by item, and its sheet prints
    // each item's value.
    void theItemsOfAFormSheet()
    {
        const QString request = postLine(*m_c, m_patient, QStringLiteral("501")); // routine urinalysis
        auto entry = component(QStringLiteral("E0104"), false);
        QStringList items;
        QVERIFY(run(*entry, request, [&](ResultEntryDialog *d) {
            for (int row = 0; row < 4; ++row)
                items << d->grdResults->item(row, 0)->text();
            // Rows 0 and 2 are Color and pH, as the list of items confirms below; the rows between
            // and after them are left empty.
            typeResult(d->grdResults, 0, QStringLiteral("LIGHT YELLOW"));
            typeResult(d->grdResults, 2, QStringLiteral("6.0"));
            QTest::keyClicks(d->txtRemarks, QStringLiteral("MIDSTREAM SPECIMEN"));
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        }));
        QCOMPARE(items, (QStringList{"Color", "Transparency", "pH", "Specific Gravity"}));
        // The procedure gives the sheet as one row with a column for each item, found by the
        // item's name. The second argument is the sheet's key.
        const db::Recordset sheet = m_c->call(QStringLiteral("Lab_Report_ResultSheet"),
                                              {request, QStringLiteral("URINALYSIS"), QString(), QString(), QString()});
        QCOMPARE(sheet.text(QStringLiteral("Color")), QStringLiteral("LIGHT YELLOW"));
        QCOMPARE(sheet.text(QStringLiteral("pH")), QStringLiteral("6.0"));
        // An item that was not entered comes back as null, not as an empty text.
        QVERIFY(sheet.value(QStringLiteral("Protein")).isNull());
        QCOMPARE(sheet.text(QStringLiteral("ResultRemarks")), QStringLiteral("MIDSTREAM SPECIMEN"));
    }

    // The entry names each sheet by the key its report reads its rows by.
    void everySheetIsNamedAsItsReportReadsIt()
    {
        // Reads the report files as plain text, so LAB_SOURCE_DIR must name the directory that
        // holds "reports/".
        for (const formats::SheetPrintout &p : formats::sheetPrintouts()) {
            QFile file(QDir(qEnvironmentVariable("LAB_SOURCE_DIR")).filePath(QStringLiteral("reports/") + p.reportFile));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(p.reportFile));
            const QString key = formats::sheetRowsKey(p.sheet);
            // For a key of URINALYSIS the report must contain: Lab_Report_ResultSheet(:RequestNum,
            // 'URINALYSIS. The match is exact, so a change of spacing or case in a report's query
            // fails here as well.
            QVERIFY2(QString::fromUtf8(file.readAll())
                         .contains(QStringLiteral("Lab_Report_ResultSheet(:RequestNum, '%1'").arg(key)),
                     qPrintable(p.reportFile + QStringLiteral(" ") + key));
        }
    }

    // Format 4: the two text columns start from the format's texts.
    void textsInTwoColumns()
    {
        setFormat(*m_c, QStringLiteral("412"), QStringLiteral("P"), QStringLiteral("4"));
        // PromptData fills column A and PromptData2 column B when the window opens.
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET PromptData = 'METHOD: LATEX AGGLUTINATION', "
                                    "PromptData2 = 'REFERENCE: NEGATIVE' WHERE LabExamID = 412"));
        const QString request = postLine(*m_c, m_patient, QStringLiteral("412"));
        auto entry = component(QStringLiteral("E0104"), false);
        QVERIFY(run(*entry, request, [&](ResultEntryDialog *d) {
            QVERIFY(d->fraColumns->isVisible());
            QVERIFY(!d->grdResults->isVisible());
            QCOMPARE(d->txtColumnA->toPlainText(), QStringLiteral("METHOD: LATEX AGGLUTINATION"));
            d->txtColumnA->setFocus();
            // The typed text has to follow the format's text. From the start of the box, the
            // Return and the result would land in front of it.
            d->txtColumnA->moveCursor(QTextCursor::End);
            QTest::keyClick(d->txtColumnA, Qt::Key_Return);
            QTest::keyClicks(d->txtColumnA, QStringLiteral("RESULT: POSITIVE 1:80"));
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        }));
        const db::Recordset rs = saved(request);
        QCOMPARE(rs.text(4), QStringLiteral("METHOD: LATEX AGGLUTINATION\nRESULT: POSITIVE 1:80"));
        // Column B was not touched, so the format's text is saved as its content.
        QCOMPARE(rs.text(5), QStringLiteral("REFERENCE: NEGATIVE"));
        // The sheet prints the texts entered.
        const db::Recordset sheet = m_c->call(QStringLiteral("Lab_Report_ResultSheet"),
                                              {request, QStringLiteral("NORMALVALUES"), QString(), QString(), QStringLiteral("0")});
        QCOMPARE(sheet.text(QStringLiteral("ColumnA")), rs.text(4));
    }

    // Format 5: a patient value against the cut-off.
    void aValueAgainstTheCutOff()
    {
        setFormat(*m_c, QStringLiteral("411"), QStringLiteral("P"), QStringLiteral("5"));
        // DefaultValue holds the cut-off for this layout and cuUnit the note shown beside it.
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET cuUnit = 'S/CO', DefaultValue = '1.00' "
                                    "WHERE LabExamID = 411"));
        const QString request = postLine(*m_c, m_patient, QStringLiteral("411"));
        auto entry = component(QStringLiteral("E0104"), false);
        QString word;
        QVERIFY(run(*entry, request, [&](ResultEntryDialog *d) {
            QVERIFY(d->fraCutOff->isVisible());
            QCOMPARE(d->lblCutOffValue->text(), QStringLiteral("1.00"));
            QCOMPARE(d->lblRateNote->text(), QStringLiteral("S/CO"));
            QTest::keyClicks(d->txtPatientValue, QStringLiteral("2.35"));
            // The word is there while the value is being typed, before the save. As 2.35 is above
            // the cut-off of 1.00 it reads REACTIVE, and the saved row carries the flag H.
            word = d->lblCutOffFlag->text();
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        }));
        QCOMPARE(word, QStringLiteral("REACTIVE"));
        const db::Recordset rs = saved(request);
        QCOMPARE(rs.text(0), QStringLiteral("2.35"));
        QCOMPARE(rs.text(1), QStringLiteral("H"));
        // This layout has no range, so the cut-off is stored in the place of the normal values.
        QCOMPARE(rs.text(2), QStringLiteral("Cut-off: 1.00"));
    }

    // Nothing entered: nothing saved, the window stays.
    void anEmptyEntryIsNotSaved()
    {
        setFormat(*m_c, QStringLiteral("202"), QStringLiteral("P"), QStringLiteral("1"));
        const QString request = postLine(*m_c, m_patient, QStringLiteral("202"));
        auto entry = component(QStringLiteral("E0104"), false);
        bool stayed = false;
        QVERIFY(run(*entry, request, [&](ResultEntryDialog *d) {
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
            // Noted right after the refused save, because the Cancel that follows is needed to end
            // the modal call and hides the window.
            stayed = d->isVisible();
            QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        }));
        QVERIFY(stayed);
        QCOMPARE(m_session->messages.last(), QStringLiteral("Enter at least one result before saving."));
        QCOMPARE(statusOf(*m_c, request), QString());
    }

    // A change by a second user replaces the result and fills EditedBy, while EnteredBy and
    // EnteredDate stay as the first save wrote them.
    void aChangeKeepsTheEarlierEntry()
    {
        setFormat(*m_c, QStringLiteral("202"), QStringLiteral("P"), QStringLiteral("1"));
        const QString request = postLine(*m_c, m_patient, QStringLiteral("202"));
        QVERIFY(enterResult(request, QStringLiteral("101")));
        // Read before the edit, as the only record of the first date to compare with afterwards.
        const QString enteredDate = saved(request).text(7);

        // A new entry of a request with a result is refused.
        auto again = component(QStringLiteral("E0107"), false);
        QVERIFY(refused(*again, request));
        QVERIFY(m_session->messages.last().contains(QStringLiteral("already has a result")));

        // Same user and request as the refused attempt; only the edit mode differs, so that mode
        // alone opens a request with a result.
        auto edit = component(QStringLiteral("E0107"), true);
        QVERIFY(run(*edit, request, [&](ResultEntryDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Result Editing"));
            QCOMPARE(d->grdResults->item(0, 1)->text(), QStringLiteral("101"));
            QVERIFY(d->lblState->text().contains(QStringLiteral("Entered by ANNA LIZA M. GARCIA, RMT")));
            typeResult(d->grdResults, 0, QStringLiteral("110"));
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        }));
        const db::Recordset rs = saved(request);
        QCOMPARE(rs.text(0), QStringLiteral("110"));
        QCOMPARE(rs.text(6), QStringLiteral("E0104"));
        QCOMPARE(rs.text(7), enteredDate);
        QCOMPARE(rs.text(8), QStringLiteral("E0107"));
    }

    // Verifying works on a saved result with both edit and verify mode on. The window then offers
    // Verify in place of Save, locks the result cell, and records the verifier and the time on the
    // request itself in tbLabMaster.
    void aVerification()
    {
        setFormat(*m_c, QStringLiteral("202"), QStringLiteral("P"), QStringLiteral("1"));
        const QString request = postLine(*m_c, m_patient, QStringLiteral("202"));
        QVERIFY(enterResult(request, QStringLiteral("101")));
        auto verify = component(QStringLiteral("E0102"), true, true);
        QVERIFY(run(*verify, request, [&](ResultEntryDialog *d) {
            QVERIFY(d->cmdVerify->isVisible());
            QVERIFY(!d->cmdSave->isVisible());
            // The cell's flags are checked because a hidden Save button alone would still let the
            // value be typed over.
            QVERIFY(!(d->grdResults->item(0, 1)->flags() & Qt::ItemIsEditable));
            QTest::mouseClick(d->cmdVerify, Qt::LeftButton);
        }));
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT VerifiedBy, VerifiedDate FROM Laboratory..tbLabMaster WHERE RequestNum = ?"),
            {request.toLongLong()});
        QCOMPARE(rs.text(0), QStringLiteral("E0102"));
        QVERIFY(!rs.text(1).isEmpty());
    }

    // The modes are those of aVerification and only the clerk setting differs, so the refusal
    // rests on it. It comes before a window opens.
    void aClerkDoesNotVerify()
    {
        setFormat(*m_c, QStringLiteral("202"), QStringLiteral("P"), QStringLiteral("1"));
        const QString request = postLine(*m_c, m_patient, QStringLiteral("202"));
        QVERIFY(enterResult(request, QStringLiteral("101")));
        auto clerk = component(QStringLiteral("E0103"), true, true, true);
        QVERIFY(refused(*clerk, request));
        QCOMPARE(m_session->messages.last(),
                 QStringLiteral("Results are verified by the medical technologists; a clerk may not verify."));
        // Checked as null rather than empty, to show that the refused attempt wrote nothing to the
        // request.
        QVERIFY(m_c->query(QStringLiteral("SELECT VerifiedBy FROM Laboratory..tbLabMaster WHERE RequestNum = ?"),
                           {request.toLongLong()})
                    .value(0)
                    .isNull());
    }

    // The number must stay above those the other tests post, or the request would exist and a
    // window would open.
    void anUnknownRequestIsTold()
    {
        auto entry = component(QStringLiteral("E0104"), false);
        QVERIFY(refused(*entry, QStringLiteral("987654")));
        QCOMPARE(m_session->messages.last(), QStringLiteral("There is no request 987654."));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class, or the program will not link.
LAB_TEST_MAIN(tst_ResultEntry)
#include "tst_resultentry.moc"
