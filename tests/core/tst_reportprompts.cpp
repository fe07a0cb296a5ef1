/*
 * Drives the two report prompts, date entry and daily report, and checks what they leave in the
 * shared variables behind core::reportPrompt(). The answer tests fill those variables with earlier
 * answers, open a prompt through use(), work its controls while it is modal, and compare current()
 * with earlierWith(), which is the earlier answers plus the expected changes. Comparing the whole
 * set shows both what a prompt writes and what it leaves alone. The variables outlive a prompt, so
 * seeding has to come before the use, and so does building the expected values, because
 * earlierWith() seeds too.
 */
#include "app/wiring/wiring.h"
#include "core/frmDailyReport.h"
#include "core/frmDateEntry.h"
#include "core/reportprompts.h"
#include "tests/support/app/stateguard.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace testsupport;

namespace {

using Values = QMap<QString, QString>;

// What the variables hold before a use: the answers of earlier uses.
void earlierAnswers()
{
    // These values differ from the answers the tests expect, so a variable left alone can be told
    // from one written. ReportDateFrom is the exception: "CANCEL" is also what a cancelled prompt
    // writes, so the cancel tests replace it after seeding.
    core::ReportPromptResults &r = core::reportPrompt();
    r.ReportDateFrom = QStringLiteral("CANCEL");
    r.ReportDateTo = QStringLiteral("earlier end");
    r.ReportYear = QStringLiteral("1999");
    r.ReportDivision = QStringLiteral("OLD");
    r.ReportSemester = QStringLiteral("9");
    r.DailyReportTypeIndex = QStringLiteral("7");
    r.DailyReportTypeCaption = QStringLiteral("EARLIER CAPTION");
}

Values current()
{
    const core::ReportPromptResults &r = core::reportPrompt();
    // A result variable that is added to the prompts must be added here and in earlierAnswers(),
    // or no comparison will notice a change to it.
    return {{QStringLiteral("From"), r.ReportDateFrom},       {QStringLiteral("To"), r.ReportDateTo},
            {QStringLiteral("Year"), r.ReportYear},           {QStringLiteral("Division"), r.ReportDivision},
            {QStringLiteral("Semester"), r.ReportSemester},   {QStringLiteral("Index"), r.DailyReportTypeIndex},
            {QStringLiteral("Caption"), r.DailyReportTypeCaption}};
}

// The earlier answers with the changes a use made.
Values earlierWith(const Values &changes)
{
    // Seeds the shared variables as a side effect, so a caller that wants another earlier value
    // must set it after this call. The keys in changes must be those current() uses; an unknown
    // one would add an entry that current() never has.
    earlierAnswers();
    Values v = current();
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        v[it.key()] = it.value();
    return v;
}

// Expected dates go through the application's own conversion, so the rows do not depend on the
// form of the text. That form is checked in promptDatesReadBack().
QString day(const QDate &d) { return core::ReportDateText(d); }

enum class WayOut { Ok, Cancel, Escape, CloseBox };

// Only Ok and Cancel look at the button names, so a caller leaving by Escape or the close box may
// pass empty ones.
void leave(QDialog *dialog, WayOut way, const QString &okButton, const QString &cancelButton)
{
    switch (way) {
    case WayOut::Ok: QTest::mouseClick(child<QPushButton>(dialog, okButton), Qt::LeftButton); break;
    case WayOut::Cancel: QTest::mouseClick(child<QPushButton>(dialog, cancelButton), Qt::LeftButton); break;
    case WayOut::Escape: {
        // A real key press goes to the widget with the focus and reaches the dialog only if that
        // widget lets it pass. Sending it there also covers a picker or list that would swallow
        // Escape; the dialog is the fallback when nothing has the focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QTest::keyClick(target, Qt::Key_Escape);
        break;
    }
    case WayOut::CloseBox: dialog->close(); break;
    }
}

} // namespace

// Test data columns hold their values as QVariant, which needs the enum as a metatype. The macro
// belongs at global scope, hence its place after the namespace.
Q_DECLARE_METATYPE(WayOut)

class tst_ReportPrompts : public QObject {
    Q_OBJECT

    std::optional<SharedStateGuard> m_guard;
    std::unique_ptr<ScriptedMessages> m_messages;

    // Opens the prompt through the screen host as its callers do and works
    // it while it is shown; false when it never showed.
    bool use(const QString &screen, const ui::ScreenProperties &properties, std::function<void(QDialog *)> work)
    {
        // Set by the hook, so a prompt that reports itself opened but was never worked still
        // counts as a failure. A QVERIFY that fails inside work returns from work alone, not from
        // the test function.
        bool shown = false;
        whenModal([&](QWidget *w) {
            shown = true;
            work(qobject_cast<QDialog *>(w));
        });
        // Blocks until the prompt closes, which is why the hook is installed first and may capture
        // locals by reference. Closing the prompt is up to work; nothing here does it.
        const ui::ScreenResult r = ui::screens().showModal(screen, properties);
        return r.opened && shown;
    }

private slots:
    // The tests open the prompts by name through ui::screens(), so the names must be registered
    // before the first use.
    void initTestCase() { app::registerScreens(); }
    void init()
    {
        m_guard.emplace();
        m_messages = std::make_unique<ScriptedMessages>();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init(): the messages go first, then the guard that was
        // in place before them.
        m_messages.reset();
        m_guard.reset();
    }

    void eachArrangementWritesItsAnswer_data()
    {
        QTest::addColumn<QString>("arrangement");
        // The steps that work the prompt travel in the row itself. The test body does the rest: it
        // opens the prompt, runs the steps and clicks the OK button.
        QTest::addColumn<std::function<void(core::frmDateEntry *)>>("answer");
        QTest::addColumn<Values>("expected");
        const QDate today = QDate::currentDate();
        const auto nothing = [](core::frmDateEntry *) {};
        QTest::newRow("date range untouched: today twice")
            << "DateRange" << std::function<void(core::frmDateEntry *)>(nothing)
            << earlierWith({{"From", day(today)}, {"To", day(today)}});
        QTest::newRow("date range") << "" << std::function<void(core::frmDateEntry *)>([](core::frmDateEntry *d) {
            d->dtStart->setDate(QDate(2026, 3, 1));
            d->dtEnd->setDate(QDate(2026, 3, 31));
        }) << earlierWith({{"From", day(QDate(2026, 3, 1))}, {"To", day(QDate(2026, 3, 31))}});
        // The end date is disabled here but still written: it keeps today's date, so To changes
        // along with From.
        QTest::newRow("start date only") << "StartDateOnly" << std::function<void(core::frmDateEntry *)>([](core::frmDateEntry *d) {
            QVERIFY(!d->dtEnd->isEnabled());
            d->dtStart->setDate(QDate(2026, 2, 14));
        }) << earlierWith({{"From", day(QDate(2026, 2, 14))}, {"To", day(today)}});
        QTest::newRow("division list is read by nobody")
            << "DateRangeWithDivision" << std::function<void(core::frmDateEntry *)>([](core::frmDateEntry *d) {
                   QVERIFY(d->cboDiv->isVisible() && d->lblDiv->isVisible());
                   // Choosing an item must not reach the variables: Division is not among the
                   // expected changes and so has to stay "OLD".
                   d->cboDiv->setCurrentIndex(2);
               })
            << earlierWith({{"From", day(today)}, {"To", day(today)}});
        // Only the year of the picked date counts, so 1 January 2025 gives "2025", and index 1 of
        // the list gives "HTM". From is expected to change as well, so an earlier "CANCEL" does
        // not survive an answered year prompt, while To and Semester keep their earlier values.
        QTest::newRow("year and division") << "YearDivision" << std::function<void(core::frmDateEntry *)>([](core::frmDateEntry *d) {
            QVERIFY(d->fraYear->isVisible() && !d->fraNoTime->isVisible());
            QVERIFY(d->cboDivision->isVisible() && !d->cboSemester->isVisible());
            d->dtYear->setDate(QDate(2025, 1, 1));
            d->cboDivision->setCurrentIndex(1);
        }) << earlierWith({{"Year", "2025"}, {"Division", "HTM"}, {"From", ""}});
        QTest::newRow("year only: the hidden list still gives its first item")
            << "YearOnly" << std::function<void(core::frmDateEntry *)>([](core::frmDateEntry *d) {
                   QVERIFY(!d->cboDivision->isVisible() && !d->lblEntry[5]->isVisible());
                   // With the division row hidden, the year picker and lblEntry[4] both sit at 540
                   // / 15 = 36 pixels from the top of their parent.
                   QCOMPARE(d->dtYear->y(), 540 / 15);
                   QCOMPARE(d->lblEntry[4]->y(), 540 / 15);
                   d->dtYear->setDate(QDate(2024, 6, 1));
               })
            << earlierWith({{"Year", "2024"}, {"Division", "ACP"}, {"From", ""}});
        // Semester is written as the list index plus one, so index 1 gives "2". The division list
        // is hidden but still supplies "ACP", as it does for the year alone.
        QTest::newRow("year and semester") << "YearSemester" << std::function<void(core::frmDateEntry *)>([](core::frmDateEntry *d) {
            QCOMPARE(d->lblEntry[5]->text(), QStringLiteral("Semester"));
            QVERIFY(d->cboSemester->isVisible() && !d->cboDivision->isVisible());
            // The semester list is moved to (98, 46) for this arrangement. Its first place is (98,
            // 76), which everyUseStartsFromTheFirstLayout() checks for afterwards.
            QCOMPARE(d->cboSemester->pos(), QPoint(1470 / 15, 690 / 15));
            d->cboSemester->setCurrentIndex(1);
        }) << earlierWith({{"Year", QString::number(today.year())}, {"Division", "ACP"}, {"Semester", "2"}, {"From", ""}});
        // The list starts with no selection, index -1, and the same plus one turns that into "0"
        // rather than an error or a message.
        QTest::newRow("year and semester, none chosen")
            << "YearSemester" << std::function<void(core::frmDateEntry *)>(nothing)
            << earlierWith({{"Year", QString::number(today.year())}, {"Division", "ACP"}, {"Semester", "0"}, {"From", ""}});
        // Division is written here too, from the untouched list, whereas the plain date range rows
        // leave it at "OLD". Year and Semester stay as they were.
        QTest::newRow("date and time range") << "DateTimeRange" << std::function<void(core::frmDateEntry *)>([](core::frmDateEntry *d) {
            QVERIFY(d->fraWithTime->isVisible());
            d->dtStartWithTime->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(7, 30)));
            d->dtEndWithTime->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(19, 0)));
        }) << earlierWith({{"From", core::ReportDateTimeText(QDateTime(QDate(2026, 3, 1), QTime(7, 30)))},
                           {"To", core::ReportDateTimeText(QDateTime(QDate(2026, 3, 1), QTime(19, 0)))},
                           {"Division", "ACP"}});
    }
    void eachArrangementWritesItsAnswer()
    {
        QFETCH(QString, arrangement);
        QFETCH(std::function<void(core::frmDateEntry *)>, answer);
        QFETCH(Values, expected);
        // The data function seeded while it built the rows, but the use in a previous row has
        // written its own answers since, so the seeding is repeated for this one.
        earlierAnswers();
        ui::ScreenProperties props{{QStringLiteral("Title"), QStringLiteral("LRA Logbook")}};
        // The property is passed only when the row names an arrangement, which lets a row check
        // what the prompt does without one.
        if (!arrangement.isEmpty())
            props.append({QStringLiteral("Arrangement"), arrangement});
        QVERIFY(use(QStringLiteral("frmDateEntry"), props, [&](QDialog *d) {
            auto *prompt = qobject_cast<core::frmDateEntry *>(d);
            QCOMPARE(prompt->lblTitle->text(), QStringLiteral("LRA Logbook"));
            answer(prompt);
            leave(d, WayOut::Ok, QStringLiteral("cmdDate_0"), QStringLiteral("cmdDate_1"));
        }));
        // Compares all the variables, so a stray write to one the arrangement should leave alone
        // fails the row.
        QCOMPARE(current(), expected);
        QVERIFY(m_messages->shown.isEmpty());
    }

    void thePromptsAreFixedAndShowShortDates()
    {
        const QString today = day(QDate::currentDate());
        QStringList shown;
        // Filled while the prompt is up and compared after it has closed, so a failed comparison
        // cannot skip the leave() that ends the modal loop.
        Qt::WindowFlags flags;
        QPoint place, afterDrag;
        Qt::WindowStates afterMinimise;
        QVERIFY(use(QStringLiteral("frmDateEntry"), {}, [&](QDialog *d) {
            auto *prompt = qobject_cast<core::frmDateEntry *>(d);
            shown << prompt->dtStart->text() << prompt->dtEnd->text();
            flags = d->windowFlags();
            QTest::qWait(20); // drawn once: placed
            place = d->pos();
            d->move(place + QPoint(90, 60));
            // The event loop has to run before the position is read, so that a prompt which puts
            // itself back in answer to the move has had the chance to do so. The wait after
            // minimising serves the same purpose.
            QTest::qWait(20);
            afterDrag = d->pos();
            d->setWindowState(Qt::WindowMinimized);
            QTest::qWait(20);
            afterMinimise = d->windowState();
            leave(d, WayOut::Ok, QStringLiteral("cmdDate_0"), QStringLiteral("cmdDate_1"));
        }));
        // The pickers show the day as the prompt writes it.
        QCOMPARE(shown, (QStringList{today, today}));
        QCOMPARE(core::reportPrompt().ReportDateFrom, today);
        // A tool window without minimise and maximise buttons, which stays
        // where it was shown.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        // The two hints are tested apart from the window type, because the type mask above strips
        // them from the flags.
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(afterDrag, place);
        QCOMPARE(afterMinimise, Qt::WindowNoState);

        QString daily;
        QVERIFY(use(QStringLiteral("frmDailyReport"), {}, [&](QDialog *d) {
            daily = qobject_cast<core::frmDailyReport *>(d)->dtpReportDate->text();
            leave(d, WayOut::Escape, QString(), QString());
        }));
        QCOMPARE(daily, today);
    }

    void everyOtherWayOutCancels_data()
    {
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<WayOut>("way");
        // Two arrangements by three ways out make six rows. One shows the dates and the other
        // hides them, yet the expected result is the same for both.
        for (const char *a : {"DateRange", "YearSemester"}) {
            QTest::addRow("%s, Cancel", a) << QString::fromLatin1(a) << WayOut::Cancel;
            QTest::addRow("%s, Escape", a) << QString::fromLatin1(a) << WayOut::Escape;
            QTest::addRow("%s, close box", a) << QString::fromLatin1(a) << WayOut::CloseBox;
        }
    }
    void everyOtherWayOutCancels()
    {
        QFETCH(QString, arrangement);
        QFETCH(WayOut, way);
        // An earlier use answered; backing out of this one must not print
        // that earlier range.
        Values expected = earlierWith({{"From", "CANCEL"}});
        // Must follow earlierWith(), which has just seeded "CANCEL". With a date here instead, the
        // test passes only if the prompt really writes "CANCEL" and does not merely leave it
        // standing.
        core::reportPrompt().ReportDateFrom = QStringLiteral("03/01/2026");
        QVERIFY(use(QStringLiteral("frmDateEntry"), {{QStringLiteral("Arrangement"), arrangement}}, [&](QDialog *d) {
            // Gives the prompt an entry to throw away: 2020 must not turn up in any variable after
            // the cancel.
            qobject_cast<core::frmDateEntry *>(d)->dtStart->setDate(QDate(2020, 1, 1));
            leave(d, way, QStringLiteral("cmdDate_0"), QStringLiteral("cmdDate_1"));
        }));
        QCOMPARE(current(), expected);
    }

    void everyUseStartsFromTheFirstLayout()
    {
        // Kept only to compare addresses. The second use must get the same dialog object, so
        // whatever the first use changed is still there unless the prompt resets it.
        QDialog *first = nullptr;
        QVERIFY(use(QStringLiteral("frmDateEntry"),
                    {{QStringLiteral("Title"), QStringLiteral("Monthly Statistical Report")},
                     {QStringLiteral("Arrangement"), QStringLiteral("YearSemester")}},
                    [&](QDialog *d) {
                        first = d;
                        auto *p = qobject_cast<core::frmDateEntry *>(d);
                        QVERIFY(p->cboSemester->isVisible());
                        // This choice and the 2020 date below are the leftovers that the second
                        // use must not show.
                        p->cboSemester->setCurrentIndex(1);
                        p->dtStart->setDate(QDate(2020, 1, 1));
                        d->reject();
                    }));
        QVERIFY(use(QStringLiteral("frmDateEntry"), {}, [&](QDialog *d) {
            // The same prompt, shown again as it first was.
            QCOMPARE(d, first);
            auto *p = qobject_cast<core::frmDateEntry *>(d);
            QVERIFY(!p->cboSemester->isVisible());
            // Back to no selection, so a semester chosen in the first use cannot slip into a later
            // answer.
            QCOMPARE(p->cboSemester->currentIndex(), -1);
            // Back from y = 690 / 15 = 46, where the semester arrangement put it, to 1140 / 15 =
            // 76.
            QCOMPARE(p->cboSemester->pos(), QPoint(1470 / 15, 1140 / 15));
            QCOMPARE(d->windowTitle(), QStringLiteral("Date Entry"));
            QCOMPARE(p->lblTitle->text(), QStringLiteral("Report Date"));
            QVERIFY(p->fraNoTime->isVisible());
            QVERIFY(!p->fraYear->isVisible() && !p->fraWithTime->isVisible());
            QVERIFY(!p->cboDiv->isVisible() && p->dtEnd->isEnabled());
            QCOMPARE(p->lblEntry[5]->text(), QStringLiteral("Division Code"));
            QCOMPARE(p->cboDivision->currentText(), QStringLiteral("ACP"));
            QCOMPARE(p->dtStart->date(), QDate::currentDate());
            d->accept();
        }));
    }

    void dailyReportButtons_data()
    {
        // The number serves twice: it picks the button cmdOptions_0 to cmdOptions_3 and is the
        // Index the prompt must write.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("in-patients") << 0 << "IN-PATIENT TRANSACTIONS";
        QTest::newRow("out-patients") << 1 << "OUT-PATIENT TRANSACTIONS";
        QTest::newRow("cash patients") << 2 << "CASH-PATIENT TRANSACTIONS";
        QTest::newRow("all patients") << 3 << "ALL-PATIENT TRANSACTIONS";
    }
    void dailyReportButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, caption);
        const QDate chosen(2026, 3, 9);
        // The prompt has a single date and writes it to both ends of the range, so From and To are
        // equal. Built before the use, since earlierWith() also seeds the variables.
        const Values expected = earlierWith({{"From", day(chosen)}, {"To", day(chosen)}, {"Index", QString::number(button)},
                                             {"Caption", caption}});
        QVERIFY(use(QStringLiteral("frmDailyReport"), {}, [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Daily Transactions Report"));
            qobject_cast<core::frmDailyReport *>(d)->dtpReportDate->setDate(chosen);
            // One click both chooses the report and closes the prompt, so no leave() is needed.
            QTest::mouseClick(child<QPushButton>(d, QStringLiteral("cmdOptions_%1").arg(button)), Qt::LeftButton);
        }));
        QCOMPARE(current(), expected);
    }

    void dailyReportWaysOut_data()
    {
        QTest::addColumn<WayOut>("way");
        QTest::newRow("Exit") << WayOut::Cancel;
        QTest::newRow("Escape") << WayOut::Escape;
        QTest::newRow("close box") << WayOut::CloseBox;
    }
    void dailyReportWaysOut()
    {
        QFETCH(WayOut, way);
        // Cancelling writes more here than in the date entry: To gets the date shown, which is
        // today, and Index gets "4", the number of the Exit button, even for Escape and the close
        // box. The caption stays the earlier one.
        const Values expected = earlierWith({{"From", "CANCEL"}, {"To", day(QDate::currentDate())}, {"Index", "4"}});
        // Replaces the seeded "CANCEL" with a date, so the value expected afterwards can only come
        // from this use.
        core::reportPrompt().ReportDateFrom = QStringLiteral("03/01/2026");
        QVERIFY(use(QStringLiteral("frmDailyReport"), {}, [&](QDialog *d) {
            leave(d, way, QStringLiteral("cmdOptions_0"), QStringLiteral("cmdOptions_4"));
        }));
        QCOMPARE(current(), expected);
    }

    void promptDatesReadBack()
    {
        // The launchers turn a prompt's date into "mm/dd/yyyy"; a year of two
        // digits would come back in the wrong century.
        for (const QDate &d : {QDate(2026, 3, 5), QDate(1999, 12, 31), QDate(2030, 1, 1)}) {
            // The text must convert back to the very same day. 5 March 2026 is the telling case,
            // since swapping day and month would give 3 May.
            QCOMPARE(core::ReadReportDate(core::ReportDateText(d)), d);
            QCOMPARE(core::ReportDateMDY(core::ReportDateText(d)), d.toString(QStringLiteral("MM/dd/yyyy")));
        }
        QVERIFY(core::ReportDateText(QDate(2026, 3, 5)).contains(QStringLiteral("2026")));
        // A caller may hand over the variable without looking for a cancel first: text that is no
        // date gives an empty string.
        QCOMPARE(core::ReportDateMDY(QStringLiteral("CANCEL")), QString());
    }
};

// The .moc file is included at the end because the Q_OBJECT class is declared in this .cpp file
// and not in a header.
LAB_TEST_MAIN(tst_ReportPrompts)
#include "tst_reportprompts.moc"
