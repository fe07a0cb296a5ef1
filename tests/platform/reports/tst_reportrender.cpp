#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/reporterror.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

using namespace testsupport;

class tst_ReportRender : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;
    QTemporaryDir m_out;

    std::unique_ptr<reports::Report> list(const QVariantList &values)
    {
        auto r = reports::Report::open(reportfixture::path(reportfixture::ListReport));
        r->setConnection(m_c);
        r->setCompanyName(QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL"));
        r->pointTablesTo(QStringLiteral("Laboratory"));
        r->setParameterValues(values);
        return r;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = m_db->open();
        reportfixture::createCharges(*m_c, QStringLiteral("Laboratory"), reportfixture::charges(40));
        reportfixture::createSlip(*m_c);
    }

    void listShowsWhatAReaderNeeds()
    {
        auto r = list({QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"), QStringLiteral("CHARGES BY SECTION"),
                       QStringLiteral("1204 Rizal Avenue, Manila")});
        const QString pdf = m_out.filePath(QStringLiteral("list.pdf"));
        const int pages = reports::writePdf(*r, pdf);
        const QStringList text = reportfixture::pdfPages(pdf);
        qDebug().noquote() << text.join(QStringLiteral("\n=====\n"));
        QCOMPARE(text.size(), pages);
    }

    void formSmoke()
    {
        auto r = reports::Report::open(reportfixture::path(reportfixture::FormReport));
        r->setConnection(m_c);
        r->setCompanyName(QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL"));
        r->pointTablesTo(QStringLiteral("Laboratory"));
        r->setParameterValues({QStringLiteral("1204 Rizal Avenue"), QStringLiteral("Original Copy"), QStringLiteral("OPD-0001"), QStringLiteral("C000123L")});
        auto *sub = r->openSubreport(QStringLiteral("instructions"));
        sub->pointTablesTo(QStringLiteral("Build_File"));
        sub->setParameterValues({QStringLiteral("PATIENT INSTRUCTIONS"), QStringLiteral("LB")});
        const QString pdf = m_out.filePath(QStringLiteral("form.pdf"));
        reports::writePdf(*r, pdf);
        qDebug().noquote() << reportfixture::pdfText(pdf);
    }
};

LAB_TEST_MAIN(tst_ReportRender)
#include "tst_reportrender.moc"
