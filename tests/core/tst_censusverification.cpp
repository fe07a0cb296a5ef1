/*
 * Drives the in-patient census and cost center slip forms by their click handlers and checks the
 * report previews they ask for. Each test gets a new logged-in session on one connection that the
 * whole run shares. A scripted answer for frmReportViewer runs while the click is still in
 * progress: it renders the open report to PDF, keeps the squeezed text and then ends the preview.
 * The checks follow once the click has returned, comparing that text with figures queried straight
 * from the database.
 */
#include "core/frmInPatientCensus.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/reports/render.h"
#include "platform/settings/settings.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace testsupport;

// Members are destroyed in reverse order, so the session and the connection go before the database
// they depend on.
class tst_CensusVerification : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;
    // Made anew by init() for each test, so recorded messages and screen requests start empty.
    std::unique_ptr<LoggedInSession> m_session;
    QTemporaryDir m_out;

    // What a reader sees of the report left open, blanks squeezed.
    QString renderedText()
    {
        // The same file name serves for each rendering, so only the latest PDF remains in the
        // folder.
        const QString pdf = QDir(m_out.path()).filePath(QStringLiteral("out.pdf"));
        // Dereferences the open report without a check, so call this only while one is open, as
        // the viewer responders do.
        reports::writePdf(*core::CurrentReport(), pdf);
        return reportfixture::squeezed(reportfixture::pdfText(pdf));
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        // Templates are read from the source tree, so the tests exercise the report files
        // themselves.
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"),
                           QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports")));
    }
    void cleanupTestCase() { m_c.reset(); }
    // The identity of the demo hospital: company, title, address.
    void init() { m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("A")); }
    void cleanup() { m_session.reset(); }

    void censusDateUsesTheWorkstationsDay()
    {
        // Month and day keep their leading zeros: 2 January 2026 gives 2026/01/02, not 2026/1/2.
        QCOMPARE(core::frmInPatientCensus::censusDate(QDate(2026, 1, 2)), QStringLiteral("2026/01/02"));
    }

    void census_data()
    {
        // Each row pairs the radio button choice with the template it must open and the heading
        // that must be printed.
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("heading");
        QTest::newRow("by station") << false << "CensusByStation_Wyn.RPT" << "IN-PATIENT CENSUS BY STATION";
        QTest::newRow("by name") << true << "CensusAllPatient_Wyn.RPT" << "IN-PATIENT CENSUS BY NAME";
    }
    void census()
    {
        QFETCH(bool, byName);
        QFETCH(QString, report);
        QFETCH(QString, heading);
        ScriptedMessages &messages = m_session->messages;
        ScriptedScreens &screens = *m_session->screens;
        QString text;
        QString opened;
        QStringList crowded;
        // Registered before the click, because the preview is requested inside it. The lambda
        // writes to locals by reference, so they have to outlive the click.
        screens.respond(QStringLiteral("frmReportViewer"), [&](const ScreenRequest &) {
            opened = core::CurrentReport() ? core::CurrentReport()->name() : QString();
            text = renderedText();
            crowded = reportfixture::crowdedTexts(*reports::layoutDocument(*core::CurrentReport()));
            return ui::ScreenResult{true, {}};
        });
        core::frmInPatientCensus census;
        census.show();
        // For the "by station" row this sets false on a new form and relies on station being the
        // starting choice.
        census.optByName->setChecked(byName);
        // Queued ahead of the click, since the exit prompt comes up before cmdDate_Click returns.
        messages.answer(ui::Answer::No); // keep the prompt for another census
        census.cmdDate_Click(0);
        QCOMPARE(screens.names(), QStringList{QStringLiteral("frmReportViewer")});
        QCOMPARE(screens.requests.first().property(QStringLiteral("ShowGroupTree")), QVariant(true));
        // The caption is the same for both rows, even when the census is by name; only template
        // and heading differ.
        QCOMPARE(screens.requests.first().property(QStringLiteral("Caption")), QVariant(QStringLiteral("Census By Station")));
        QCOMPARE(opened, report);
        QCOMPARE(messages.last(), QStringLiteral("Are you sure you want to exit?"));
        QVERIFY(census.isVisible());
        QCOMPARE(census.optByName->isChecked(), byName);

        // The window count is taken before LIMIT cuts the result, so the single row holds the
        // first last name in order and the number of all patients without a discharge date. With
        // 12 such patients, text(1) is 12.
        const db::Recordset admitted = m_c->query(QStringLiteral(
            "SELECT m.LastName, COUNT(*) OVER () FROM Patient_Data..tbPatient p JOIN Patient_Data..tbMaster m ON "
            "m.HospNum = p.HospNum WHERE p.DcrDate IS NULL ORDER BY m.LastName LIMIT 1"));
        QVERIFY(text.contains(QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL")));
        QVERIFY(text.contains(heading));
        // A failure prints the first 400 characters of the rendered text.
        QVERIFY2(text.contains(admitted.text(0)), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("Total census: %1 patients").arg(admitted.text(1))));
        QVERIFY(text.contains(QStringLiteral("Page 1 of")));
        // The demo hospital's longest names, stations and doctors whole.
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded.join(QLatin1Char('\n'))));

        messages.answer(ui::Answer::Yes);
        census.cmdDate_Click(1);
        QVERIFY(!census.isVisible());
    }

    void everyShowingStartsByStation()
    {
        // Replaces the scripted screens, so that showModeless builds and shows the actual form.
        m_session->useRealScreens();
        QVERIFY(ui::screens().showModeless(QStringLiteral("frmInPatientCensus")));
        auto *census = qobject_cast<core::frmInPatientCensus *>(
            ui::ScreenRegistry::instance().existing(QStringLiteral("frmInPatientCensus")));
        QVERIFY(census && census->isVisible());
        // Leaves the form on the other choice before closing it; otherwise the check after the
        // second showing would pass even if nothing were reset.
        census->optByName->setChecked(true);
        m_session->messages.answer(ui::Answer::Yes);
        QTest::mouseClick(census->cmdDate[1], Qt::LeftButton);
        QVERIFY(!census->isVisible());
        QVERIFY(ui::screens().showModeless(QStringLiteral("frmInPatientCensus")));
        // The pointer from the first showing is used again, so this also requires the second
        // showing to reuse the same form object.
        QVERIFY(census->isVisible());
        QVERIFY(census->optByStation->isChecked());
        m_session->messages.answer(ui::Answer::Yes);
        census->close();
    }

    void verification()
    {
        ScriptedMessages &messages = m_session->messages;
        ScriptedScreens &screens = *m_session->screens;
        // Takes the lowest document number with its line count and amount total, which the printed
        // slip must match.
        const db::Recordset slip = m_c->query(QStringLiteral(
            "SELECT RefNum, COUNT(*), SUM(Amount) FROM Laboratory..tbLabMaster GROUP BY RefNum ORDER BY RefNum LIMIT 1"));
        QString text;
        QStringList crowded;
        screens.respond(QStringLiteral("frmReportViewer"), [&](const ScreenRequest &) {
            text = renderedText();
            crowded = reportfixture::crowdedTexts(*reports::layoutDocument(*core::CurrentReport()));
            return ui::ScreenResult{true, {}};
        });
        core::frmVerification check;
        check.show();
        // A number that matches no slip must give the message and open no preview.
        check.txtDocNumber->setText(QStringLiteral("C1L"));
        check.cmdView_Click(0);
        QCOMPARE(messages.last(), QStringLiteral("Invalid LAB Document!"));
        QCOMPARE(messages.shown.last().title, QStringLiteral("Cost Center Slip"));
        QVERIFY(screens.requests.isEmpty());

        check.txtDocNumber->setText(slip.text(0));
        check.cmdView_Click(0);
        check.cmdView_Click(0); // each look-up opens its own preview
        QCOMPARE(screens.names().size(), 2);
        // The slip is previewed without the group tree, unlike the census.
        QCOMPARE(screens.requests.first().property(QStringLiteral("ShowGroupTree")), QVariant(false));
        QCOMPARE(screens.requests.first().property(QStringLiteral("Caption")), QVariant(QStringLiteral("Cost Center Nuber")));
        QVERIFY(text.contains(QStringLiteral("COST CENTER SLIP")));
        QVERIFY(text.contains(QStringLiteral("Document No.: ") + slip.text(0)));
        QVERIFY(text.contains(QStringLiteral("DEPARTMENT OF LABORATORY MEDICINE")));
        QVERIFY(text.contains(QStringLiteral("Total (%1 items)").arg(slip.text(1))));
        // The English locale groups thousands, so a total of 1234.5 is looked for as 1,234.50.
        QVERIFY(text.contains(QLocale(QLocale::English).toString(slip.number(2), 'f', 2)));
        QVERIFY(check.isVisible()); // stays for another number
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded.join(QLatin1Char('\n'))));
    }
};

// The moc file included below supplies the meta-object code, which a Q_OBJECT class declared in a
// .cpp file needs.
LAB_TEST_MAIN(tst_CensusVerification)
#include "tst_censusverification.moc"
