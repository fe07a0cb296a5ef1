/*
 * Opens real report previews over a small charges database and works them as a user would: turning
 * pages, zooming, using the group tree, printing, exporting and closing. preview() prepares the
 * report, installs a hook for the modal window and shows it; the test's own steps run inside that
 * hook while ShowReport() is still blocking. The database is filled once, while the session, the
 * message recorder and the output folder are new for each test, so message and file counts start
 * from zero. A last test covers frmViewReport, which asks before it closes.
 */
#include "core/frmReportViewer.h"
#include "core/frmViewReport.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/reports/report.h"
#include "platform/reports/reportviewer.h"
#include "platform/settings/settings.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using namespace testsupport;

class tst_ReportViewer : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // New for each test, so the PDFs found in it come from that test alone.
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<LoggedInSession> m_session;
    // Points into m_session and is not owned. It is good from init() until cleanup() drops the
    // session.
    ScriptedMessages *m_messages = nullptr;

    void prepareList()
    {
        // Leaves the report as core::CurrentReport(), which is where ShowReport() finds it, as it
        // is given no report of its own.
        core::PrepareReport(core::ReportPath(QStringLiteral("\\ChargesBySection.rpt")), QStringLiteral("Laboratory"),
                            {QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"), QStringLiteral("CHARGES BY SECTION"),
                             QStringLiteral("Manila")});
        QVERIFY(core::CurrentReport());
    }
    // A preview of the list, worked by hand while it is shown.
    bool preview(bool groupTree, const QString &caption, std::function<void(core::frmReportViewer *)> work)
    {
        // Prepared anew each time, because closing a preview releases the current report.
        prepareList();
        bool shown = false;
        whenModal([&](QWidget *w) {
            shown = true;
            auto *viewer = qobject_cast<core::frmReportViewer *>(w);
            // Stops here if another kind of window came up, so work is never called with a null
            // viewer.
            QVERIFY(viewer);
            work(viewer);
            // Work may have closed the window already, by Escape or by printing. If not, it is
            // closed here, since ShowReport() returns only then. This relies on the window object
            // outliving its own close until the hook returns.
            if (viewer->isVisible())
                viewer->close();
        });
        core::ShowReport(groupTree, caption, false);
        return shown;
    }
    QStringList printouts() const { return QDir(m_out->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

private slots:
    void initTestCase()
    {
        // Must hold before anything prints. If it fails in initTestCase(), Qt Test runs none of
        // the test functions.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>(false);
        auto c = m_db->open();
        // The later expectations rest on this number: 40 charges in each of three groups make the
        // 120 of the grand total, and they fill three pages.
        reportfixture::createCharges(*c, QStringLiteral("Laboratory"), reportfixture::charges(40));
    }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("A"));
        m_session->useRealScreens();
        // Taken again for each test, because the messages belong to the session just made.
        m_messages = &m_session->messages;
        core::session().HospitalCompany = QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL");
        // Replacing the old object deletes the folder of the previous test with its PDFs. It must
        // exist before its path goes into the settings below.
        m_out = std::make_unique<QTemporaryDir>();
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"),
                           reportfixture::folder());
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Printing"), QStringLiteral("OutputFolder"),
                           m_out->path());
    }
    void cleanup() { m_session.reset(); }

    void previewIsAModalMaximisedWindowOfItsOwn()
    {
        QStringList captions;
        // A QPointer becomes null when its widget is deleted, which is how the test can tell after
        // the preview that the window is gone and not just hidden.
        QList<QPointer<QWidget>> windows;
        for (const QString &caption : {QStringLiteral("List of Finished Results"), QStringLiteral("Daily Statistical Report")}) {
            QVERIFY(preview(false, caption, [&](core::frmReportViewer *w) {
                captions << w->windowTitle();
                windows << w;
                QVERIFY(w->isModal());
                QVERIFY(w->isMaximized());
                // The report stays current while it is shown and is released by the time preview()
                // returns, as the check after it confirms.
                QVERIFY(core::CurrentReport());
                // The viewer fills the window.
                QCOMPARE(w->crViewer1->geometry(), w->rect());
            }));
            QVERIFY(!core::CurrentReport());
        }
        QCOMPARE(captions, (QStringList{QStringLiteral("List of Finished Results"), QStringLiteral("Daily Statistical Report")}));
        // Each preview had a window of its own, gone when it closed.
        QCOMPARE(windows.size(), 2);
        QVERIFY(windows.at(0).isNull() && windows.at(1).isNull());
        // Counts reports still open anywhere, so one leaked by either preview would show up here.
        QCOMPARE(reports::Report::openCount(), 0);
        QVERIFY(m_messages->shown.isEmpty());
    }

    void pagesAreTurned()
    {
        QVERIFY(preview(false, QStringLiteral("Charges"), [](core::frmReportViewer *w) {
            reports::ReportViewer *v = w->crViewer1;
            QCOMPARE(v->pageCount(), 3);
            // Pages are numbered from 1. The steps below go 1, 2, 3 by the buttons, back to 2 by
            // Page Up, to 1 by the first-page button and to 2 by Page Down.
            QCOMPARE(v->currentPage(), 1);
            auto *label = child<QLabel>(v, QStringLiteral("pageLabel"));
            QCOMPARE(label->text(), QStringLiteral("Page 1 of 3"));
            // A button that would lead past either end is disabled: this one on the first page,
            // the next-page button on the last.
            QVERIFY(!child<QToolButton>(v, QStringLiteral("previousPage"))->isEnabled());
            QTest::mouseClick(child<QToolButton>(v, QStringLiteral("nextPage")), Qt::LeftButton);
            QCOMPARE(v->currentPage(), 2);
            QTest::mouseClick(child<QToolButton>(v, QStringLiteral("lastPage")), Qt::LeftButton);
            QCOMPARE(v->currentPage(), 3);
            QCOMPARE(label->text(), QStringLiteral("Page 3 of 3"));
            QVERIFY(!child<QToolButton>(v, QStringLiteral("nextPage"))->isEnabled());
            QTest::keyClick(v, Qt::Key_PageUp);
            QCOMPARE(v->currentPage(), 2);
            QTest::mouseClick(child<QToolButton>(v, QStringLiteral("firstPage")), Qt::LeftButton);
            QCOMPARE(v->currentPage(), 1);
            QTest::keyClick(v, Qt::Key_PageDown);
            QCOMPARE(v->currentPage(), 2);
            // A number past the end is brought back to the last page, so 99 gives 3.
            v->ShowNthPage(99);
            QCOMPARE(v->currentPage(), 3);
        }));
    }

    void zoom()
    {
        QVERIFY(preview(false, QStringLiteral("Charges"), [](core::frmReportViewer *w) {
            reports::ReportViewer *v = w->crViewer1;
            auto *area = child<QScrollArea>(v, QStringLiteral("pageArea"));
            const QLabel *page = v->pageView();
            // Opened to the page's width.
            QCOMPARE(v->zoomLevel(), 1);
            QVERIFY(page->width() <= area->viewport()->width());
            // The page may fall up to 20 pixels short of the viewport's width, but must not be
            // wider, or it would need sideways scrolling.
            QVERIFY(page->width() >= area->viewport()->width() - 20);
            // The whole page fits.
            v->Zoom(2);
            QVERIFY(page->width() <= area->viewport()->width() && page->height() <= area->viewport()->height());
            // 100% is the paper's own size on the screen, 200% twice that.
            v->Zoom(100);
            const int hundred = page->width();
            // A page 8.5 inches wide at the screen's logical resolution: at 96 dots per inch that
            // is 816 pixels.
            QCOMPARE(hundred, qRound(8.5 * v->logicalDpiX()));
            auto *box = child<QComboBox>(v, QStringLiteral("zoom"));
            box->setCurrentIndex(box->findText(QStringLiteral("200%")));
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user, so the signal is sent by hand.
            emit box->activated(box->currentIndex());
            // Both widths are rounded to whole pixels, so twice the 100% width may be off by one.
            QVERIFY(qAbs(page->width() - 2 * hundred) <= 1);
        }));
    }

    void groupTreeWhenAsked_data()
    {
        QTest::addColumn<bool>("groupTree");
        QTest::newRow("asked") << true;
        QTest::newRow("not asked") << false;
    }
    void groupTreeWhenAsked()
    {
        QFETCH(bool, groupTree);
        QVERIFY(preview(groupTree, QStringLiteral("List of Laboratory Exams"), [&](core::frmReportViewer *w) {
            reports::ReportViewer *v = w->crViewer1;
            QCOMPARE(v->groupTreeShown(), groupTree);
            QCOMPARE(v->groupTree()->isVisible(), groupTree);
            QCOMPARE(child<QToolButton>(v, QStringLiteral("groupTreeButton"))->isVisible(), groupTree);
            // Without a tree there is nothing more to check, and preview() closes the window after
            // this return.
            if (!groupTree)
                return;
            QTreeWidget *tree = v->groupTree();
            QCOMPARE(tree->topLevelItemCount(), 3);
            QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Hematology"));
            // A group takes the viewer to the page it begins on.
            QTreeWidgetItem *last = tree->topLevelItem(2);
            // A tree item is not a widget and cannot be clicked itself. Its rectangle is in
            // viewport coordinates, so the click goes to the viewport at the rectangle's centre.
            const QRect r = tree->visualItemRect(last);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
            // The item stores its page counted from 0, while currentPage() counts from 1: a stored
            // 1 means page 2.
            QCOMPARE(v->currentPage(), last->data(0, Qt::UserRole).toInt() + 1);
            // The preview opens on page 1, so this shows that the click really moved it.
            QVERIFY(v->currentPage() > 1);
        }));
    }

    void escapeClosesAndReleases()
    {
        // Recorded inside the hook, because the window is deleted by the time preview() returns
        // and can no longer be asked.
        bool closed = false;
        QVERIFY(preview(false, QStringLiteral("Charges"), [&](core::frmReportViewer *w) {
            QTest::keyClick(w, Qt::Key_Escape);
            closed = !w->isVisible();
            QVERIFY(!core::CurrentReport()); // released as it unloads
        }));
        QVERIFY(closed);
        QCOMPARE(reports::Report::openCount(), 0);
    }

    void printThenClose()
    {
        bool closed = false;
        QVERIFY(preview(false, QStringLiteral("Logbook Urinalysis Report"), [&](core::frmReportViewer *w) {
            QTest::mouseClick(child<QToolButton>(w->crViewer1, QStringLiteral("print")), Qt::LeftButton);
            // Nothing but the print button has been used at this point, so a hidden window means
            // that printing closed it.
            closed = !w->isVisible();
        }));
        QVERIFY(closed);
        // No printer on this machine: the pages went to a PDF, and one
        // message says where.
        const QStringList files = printouts();
        QCOMPARE(files.size(), 1);
        // The file is named after the preview's caption. Only the beginning is compared, as more
        // text follows the caption.
        QVERIFY(files.first().startsWith(QStringLiteral("Logbook Urinalysis Report ")));
        QCOMPARE(reportfixture::pdfPageCount(QDir(m_out->path()).filePath(files.first())), 3);
        QCOMPARE(m_messages->shown.size(), 1);
        QVERIFY(m_messages->last().contains(files.first()));
    }

    void exportWritesAPdf()
    {
        QVERIFY(preview(false, QStringLiteral("Charges"), [&](core::frmReportViewer *w) {
            QTest::mouseClick(child<QToolButton>(w->crViewer1, QStringLiteral("export")), Qt::LeftButton);
            QVERIFY(w->isVisible()); // exporting keeps the preview open
        }));
        const QStringList files = printouts();
        QCOMPARE(files.size(), 1);
        const QString text = reportfixture::squeezed(reportfixture::pdfText(QDir(m_out->path()).filePath(files.first())));
        // Text from the end of the report, three groups of 40, shows that the export holds the
        // whole report and not just the page on view.
        QVERIFY(text.contains(QStringLiteral("Grand Total (120 charges)")));
        QVERIFY(text.contains(QStringLiteral("Page 3 of 3")));
        QCOMPARE(m_messages->shown.size(), 1);
        QVERIFY(m_messages->last().contains(files.first()));
    }

    void viewReportAsksBeforeItCloses_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close box") << false;
        QTest::newRow("Escape") << true;
    }
    void viewReportAsksBeforeItCloses()
    {
        QFETCH(bool, escape);
        // The answers are used in order, one for each attempt to close: No keeps the window open,
        // Yes lets it go. Both must be queued before the window is shown.
        m_messages->answer(ui::Answer::No);
        m_messages->answer(ui::Answer::Yes);
        bool stayed = false;
        bool shown = false;
        whenModal([&](QWidget *w) {
            shown = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("View Report"));
            QVERIFY(w->isMaximized());
            // Both attempts take the same way out, so the question has to come up again after a
            // No.
            const auto out = [&]() {
                if (escape)
                    QTest::keyClick(w, Qt::Key_Escape);
                else
                    w->close();
            };
            out();
            // Must be read between the two attempts, since the second one closes the window.
            stayed = w->isVisible();
            out();
        });
        const ui::ScreenResult r = ui::screens().showModal(QStringLiteral("frmViewReport"));
        QVERIFY(r.opened && shown);
        QVERIFY(stayed);
        // One question for each attempt. The loop checks that both have the same wording and that
        // No is the default, so a hasty Enter does not close the window.
        QCOMPARE(m_messages->shown.size(), 2);
        for (const ui::Message &m : m_messages->shown) {
            QCOMPARE(m.text, QStringLiteral("Are you sure you want to exit?"));
            QCOMPARE(m.title, QStringLiteral("Message"));
            QCOMPARE(m.buttons, ui::Buttons::YesNo);
            QCOMPARE(m.defaultAnswer, ui::Answer::No);
            QCOMPARE(m.icon, ui::Icon::Question);
        }
    }
};

LAB_TEST_MAIN(tst_ReportViewer)
#include "tst_reportviewer.moc"
