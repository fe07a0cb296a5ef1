/*
 * Opens the laboratory exams list dialog, chooses between active and all exams, prints, and checks
 * the resulting report. A handler registered for the report viewer records each preview: first
 * what the dialog handed over, then the text read back from the report written as a PDF. The
 * database is opened once for the run, while the session, the recorded previews and the handler
 * are renewed before each data row.
 */
#include "core/reportengine.h"
#include "core/session.h"
#include "masterfiles/frmItemsExams.h"
#include "platform/reports/render.h"
#include "platform/settings/settings.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace testsupport;
using masterfiles::frmItemsExams;

class tst_ItemsExams : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;
    QTemporaryDir m_out;

    // The values stand in parameter order, so comparing them with a list checks the order too. The
    // text comes from the PDF, and crowded holds the texts that the layout check reports, expected
    // to be empty.
    struct Preview {
        QString report;
        QVariantList values;
        QString caption;
        QVariant groupTree;
        QString text;
        QStringList crowded;
    };
    QList<Preview> m_previews;

    // Every preview asked for, with what a reader sees of it.
    void watchPreviews()
    {
        m_session->screens->respond(QStringLiteral("frmReportViewer"), [this](const ScreenRequest &r) {
            // The report comes from core::CurrentReport(); the request r supplies only the caption
            // and the group tree setting.
            reports::Report *report = core::CurrentReport();
            Preview p;
            p.report = report->name();
            for (int i = 0; i < report->parameterCount(); ++i)
                p.values << report->parameterValue(i);
            p.caption = r.property(QStringLiteral("Caption")).toString();
            p.groupTree = r.property(QStringLiteral("ShowGroupTree"));
            // One file name serves every preview: its text is extracted before the handler
            // returns, so the next preview may overwrite the file.
            const QString pdf = QDir(m_out.path()).filePath(QStringLiteral("list.pdf"));
            reports::writePdf(*report, pdf);
            p.text = reportfixture::squeezed(reportfixture::pdfText(pdf));
            p.crowded = reportfixture::crowdedTexts(*reports::layoutDocument(*report));
            m_previews << p;
            return ui::ScreenResult{true, {}};
        });
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        // The report folder is set before a dialog is opened, so that the report is found in the
        // source tree.
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"),
                           QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports")));
    }
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        // The handler is registered on this session's screens, so the session must exist before
        // watchPreviews() runs.
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("E"));
        m_previews.clear();
        watchPreviews();
    }
    void cleanup() { m_session.reset(); }

    // The active exams only ("A", the choice the dialog opens with) or all
    // of them ("B"), by section, with their rates; each Show a preview.
    void theList_data()
    {
        QTest::addColumn<bool>("viewAll");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("heading");
        QTest::newRow("active status only") << false << "A" << "ACTIVE EXAMS ONLY";
        QTest::newRow("view all") << true << "B" << "ALL EXAMS";
    }
    void theList()
    {
        QFETCH(bool, viewAll);
        QFETCH(QString, mode);
        QFETCH(QString, heading);
        frmItemsExams dialog;
        dialog.Form_Load();
        QVERIFY(showActive(&dialog));
        QVERIFY(dialog.optItem[0]->isChecked());
        // The click goes to the label, not the radio button, so this also checks that the label
        // selects its option.
        if (viewAll)
            QTest::mouseClick(dialog.lblLabExams[1], Qt::LeftButton);
        QCOMPARE(dialog.optItem[1]->isChecked(), viewAll);
        // Only the label of the chosen option is underlined: with viewAll it is label 1, and label
        // 0 is plain.
        QCOMPARE(dialog.lblLabExams[viewAll ? 1 : 0]->font().underline(), true);
        QCOMPARE(dialog.lblLabExams[viewAll ? 0 : 1]->font().underline(), false);

        // Printing twice must give two previews, which shows that the dialog stays usable after
        // the first.
        QTest::mouseClick(dialog.cmdLabExams[0], Qt::LeftButton);
        QTest::mouseClick(dialog.cmdLabExams[0], Qt::LeftButton);
        QCOMPARE(m_previews.size(), 2);
        const Preview &p = m_previews.first();
        QCOMPARE(p.report, QStringLiteral("ItemsExamsList.RPT"));
        QCOMPARE(p.values, (QVariantList{mode, QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL"),
                                         core::session().HospitalAddress}));
        QCOMPARE(p.caption, QStringLiteral("List of Laboratory Exams"));
        QCOMPARE(p.groupTree, QVariant(false));
        QVERIFY(dialog.isVisible());

        const QString &text = p.text;
        QVERIFY2(text.contains(QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL")), qPrintable(text.left(300)));
        QVERIFY(text.contains(QStringLiteral("LIST OF LABORATORY EXAMINATIONS")));
        QVERIFY(text.contains(heading));
        QVERIFY(text.contains(QStringLiteral("HEMATOLOGY")));
        QVERIFY(text.contains(QStringLiteral("101 COMPLETE BLOOD COUNT (CBC) CBC 455.00 420.00 385.00 350.00 315.00 Active")));
        // This exam appears only under "B", which proves that the choice filters the rows and not
        // just the heading.
        QCOMPARE(text.contains(QStringLiteral("LEE-WHITE CLOTTING TIME")), viewAll);
        // With mode "B" the first condition holds for every row; with "A" only rows whose status
        // differs from 'I' count, and a null status is left out.
        const db::Recordset count = m_c->query(
            QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoLabExam WHERE ? = 'B' OR Status <> 'I'"), {mode});
        QVERIFY2(text.contains(QStringLiteral("Total: %1 exams").arg(count.text(0))), qPrintable(text.right(300)));
        QVERIFY(text.contains(QStringLiteral("Page 1 of")));
        QVERIFY2(p.crowded.isEmpty(), qPrintable(p.crowded.join(QLatin1Char('\n'))));

        // Leaving asks first; No keeps the dialog and its choice.
        m_session->messages.answer(ui::Answer::No);
        QTest::mouseClick(dialog.cmdLabExams[1], Qt::LeftButton);
        QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to exit?"));
        QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Message"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.optItem[1]->isChecked(), viewAll);
        // The answer is set before the key is pressed, since the question would be answered while
        // the key is handled.
        m_session->messages.answer(ui::Answer::Yes);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }
};

LAB_TEST_MAIN(tst_ItemsExams)
#include "tst_itemsexams.moc"
