/*
 * Lays out whole reports against a test database and checks the result, either as a Document with
 * its items and positions or as the text that poppler's tools read back from the written PDF.
 * initTestCase opens the connection and fills the fixture tables once; the cases only read them,
 * so they do not depend on each other's order. Reports reach the cases through prepared(), which
 * gives them connection, company name, database and parameter values before anything is laid out.
 * Expected totals are summed from m_charges, the same rows that were inserted, while page counts
 * and slip numbers rest on its 40 charges for each section.
 */
#include "platform/db/dberror.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/reporterror.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QLocale>
#include <QTemporaryDir>

using namespace testsupport;

namespace {

// The two title texts reach a report by different ways: the company name through setCompanyName,
// the address as an ordinary parameter value.
const QString Company = QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL");
const QString Address = QStringLiteral("1204 Rizal Avenue, Sta. Cruz, Manila");

QString money(double v) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(v, 'f', 2); }

// How often the counted procedure ran.
int g_calls = 0;

// The fixture's procedures: the charges of one section.
std::shared_ptr<const db::ProcedureRegistry> procedures()
{
    // Both procedures select the same rows. The first is a plain query with a named value; the
    // second runs code, so that its calls can be counted.
    auto r = std::make_shared<db::ProcedureRegistry>();
    r->addQuery(QStringLiteral("Lab_FixtureSectionCharges"), {QStringLiteral("section")},
                QStringLiteral("SELECT ChargeSlip, Amount FROM Laboratory..tbFixtureCharge WHERE SectionCode = :section "
                               "ORDER BY ChargeSlip"));
    r->add(QStringLiteral("Lab_FixtureCountedCharges"), {QStringLiteral("section")}, db::Access::Reads,
           [](db::ProcedureContext &ctx) {
               // Counted before the query runs, so the number tells how often the procedure was
               // called, not how often it succeeded.
               ++g_calls;
               return ctx.query(QStringLiteral("SELECT ChargeSlip, Amount FROM Laboratory..tbFixtureCharge "
                                               "WHERE SectionCode = ? ORDER BY ChargeSlip"),
                                {ctx.text(0)});
           });
    return r;
}

} // namespace

class tst_ReportRender : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after m_db and therefore destroyed before it, so the connection does not outlive
    // the database it is open on.
    db::ConnectionPtr m_c;
    QTemporaryDir m_out;
    // The slip numbers run on through the sections, and cases rely on the ranges: HEMA has
    // C100000L to C100039L, CHEM C100040L to C100079L and MICR C100080L to C100119L.
    QList<reportfixture::Charge> m_charges = reportfixture::charges(40);

    // Takes the report over and hands it back ready to print. A refused database name or value
    // throws from here, before any layout. Values go by position, in the order in which the report
    // declares its parameters.
    std::unique_ptr<reports::Report> prepared(std::unique_ptr<reports::Report> r, const QVariantList &values,
                                              const QString &database = QStringLiteral("Laboratory"))
    {
        r->setConnection(m_c);
        r->setCompanyName(Company);
        r->pointTablesTo(database);
        r->setParameterValues(values);
        return r;
    }
    std::unique_ptr<reports::Report> list()
    {
        // The dates go in as text, month first. The fixture's charges fall on days 1 to 28 of
        // March, so the range takes in all 120 and leaves out only the row dated in April.
        return prepared(reports::Report::open(reportfixture::path(reportfixture::ListReport)),
                        {QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"), QStringLiteral("CHARGES BY SECTION"),
                         Address});
    }
    std::unique_ptr<reports::Report> fromText(const QString &text, const QVariantList &values = {})
    {
        return prepared(reports::Report::fromText(text, QStringLiteral("Inline.rpt")), values);
    }
    QString pdf(const QString &name) const { return m_out.filePath(name); }

private slots:
    void initTestCase()
    {
        // The order matters: the connection needs the settings of an existing database, takes its
        // procedures when it opens, and must be open before the tables can be filled.
        m_db = std::make_unique<TestDatabase>(false);
        m_c = db::Connection::open(m_db->settings(), procedures());
        reportfixture::createCharges(*m_c, QStringLiteral("Laboratory"), m_charges);
        reportfixture::createSlip(*m_c);
    }
    // Closes the test's hold on the connection while m_db still exists; the database object goes
    // later, with the test object.
    void cleanupTestCase() { m_c.reset(); }

    void listShowsWhatAReaderNeeds()
    {
        auto r = list();
        const QString file = pdf(QStringLiteral("list.pdf"));
        // The returned count is held against two separate readings of the file, pdfinfo's count
        // and the number of pages in the extracted text.
        const int pages = reports::writePdf(*r, file);
        const QStringList text = reportfixture::pdfPages(file);
        QCOMPARE(reportfixture::pdfPageCount(file), pages);
        QCOMPARE(text.size(), pages);
        QVERIFY(pages >= 3); // 120 lines do not fit on two pages

        const QString all = reportfixture::squeezed(text.join(QLatin1Char(' ')));
        QVERIFY(text.first().contains(Company));
        QVERIFY(text.first().contains(Address));
        QVERIFY(text.first().contains(QStringLiteral("CHARGES BY SECTION")));
        QVERIFY(all.contains(QStringLiteral("From 03/01/2026 to 03/31/2026")));
        // The title block is the report header's: on the first page only.
        for (int p = 1; p < pages; ++p)
            QVERIFY(!text.at(p).contains(Company));

        double grand = 0;
        for (const reportfixture::Section &s : reportfixture::sections()) {
            double total = 0;
            int n = 0;
            for (const reportfixture::Charge &c : m_charges)
                if (c.section == s.code) {
                    total += c.amount;
                    ++n;
                }
            grand += total;
            // For Hematology n runs from 0 to 39 and the steps of 12.25 add up to 287, so the line
            // reads Total for Hematology (40 charges) 7,515.75. The three sections together give
            // 23,662.00.
            const QString line = QStringLiteral("Total for %1 (%2 charges) %3").arg(s.name).arg(n).arg(money(total));
            QVERIFY2(all.contains(line), qPrintable(line));
        }
        QVERIFY(all.contains(QStringLiteral("Grand Total (120 charges) %1").arg(money(grand))));
        // One charge, as a reader finds it on its line.
        const reportfixture::Charge &c = m_charges.at(45);
        // Charge 45 is the sixth of CHEM, so the line reads 03/06/2026 C100045L PATIENT T, 45 CHEM
        // EXAM 5 234.75, the amount being 100 plus 11 times 12.25.
        QVERIFY(all.contains(QStringLiteral("%1 %2 %3 %4 %5")
                                 .arg(c.date.toString(QStringLiteral("MM/dd/yyyy")), c.slip, c.patient, c.exam, money(c.amount))));
        // This row has 5000 as its amount and belongs to HEMA, so if the date range let it in, the
        // section total and the grand total above would fail as well.
        QVERIFY(!all.contains(QStringLiteral("OUTSIDE THE RANGE")));

        for (int p = 0; p < pages; ++p) {
            const QString page = reportfixture::squeezed(text.at(p));
            // Unlike the title block, the column headings and the page line must be on each page,
            // including the last.
            QVERIFY2(page.contains(QStringLiteral("Date Charge Slip Patient Examination Amount")), qPrintable(page.left(200)));
            QVERIFY(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)));
        }
    }

    void groupHeaderRepeatsOnTheNextPage()
    {
        auto r = list();
        std::shared_ptr<const reports::Document> doc = r->document();
        // Each section opens once in the group tree, on the page it starts.
        QCOMPARE(doc->groups.size(), 3);
        QStringList names;
        for (const reports::GroupEntry &g : doc->groups)
            names << g.text;
        // The groups come in the order of their names, although the fixture inserts Hematology
        // first.
        QCOMPARE(names, (QStringList{QStringLiteral("Clinical Chemistry"), QStringLiteral("Hematology"),
                                     QStringLiteral("Microbiology")}));
        // A page that a section continues on begins with its header again.
        const QString file = pdf(QStringLiteral("repeat.pdf"));
        reports::writePdf(*r, file);
        const QStringList text = reportfixture::pdfPages(file);
        int continued = 0;
        for (int p = 1; p < text.size(); ++p) {
            // Under the column headings, before any line of charges.
            const QStringList lines = text.at(p).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const reportfixture::Section &s : reportfixture::sections()) {
                const QString header = QStringLiteral("%1 - %2").arg(s.code, s.name);
                if (lines.value(1).trimmed() == header)
                    ++continued;
                // A header may stand on a page as a start or as a repeat, but not as both for the
                // same section.
                QVERIFY2(text.at(p).count(header) <= 1, qPrintable(text.at(p).left(300)));
            }
        }
        QVERIFY(continued >= 1);
    }

    void formWithASubreportOnItsOwnDatabase()
    {
        auto r = prepared(reports::Report::open(reportfixture::path(reportfixture::FormReport)),
                          {Address, QStringLiteral("Original Copy"), QStringLiteral("OPD-2026-0042"), QStringLiteral("C000123L")});
        // The settings made on sub below must show in r's own print, so this has to be the report
        // that r prints and not a copy. It gets no connection here; only r was given one.
        reports::Report *sub = r->openSubreport(QStringLiteral("INSTRUCTIONS"));
        QVERIFY(sub);
        sub->setCompanyName(Company);
        sub->pointTablesTo(QStringLiteral("Build_File"));
        sub->setParameterValues({QStringLiteral("PATIENT INSTRUCTIONS"), QStringLiteral("LB")});
        // Each report keeps its own database: pointing sub to Build_File leaves r on Laboratory,
        // where prepared() had put it.
        QCOMPARE(sub->tableLocation(0), QStringLiteral("Build_File..tbFixtureInstruction"));
        QCOMPARE(r->tableLocation(0), QStringLiteral("Laboratory..tbFixtureSlip"));

        const QString file = pdf(QStringLiteral("form.pdf"));
        QCOMPARE(reports::writePdf(*r, file), 1);
        const QString text = reportfixture::squeezed(reportfixture::pdfText(file));
        QVERIFY(text.contains(Company));
        QVERIFY(text.contains(QStringLiteral("Original Copy")));
        QVERIFY(text.contains(QStringLiteral("Account No.: OPD-2026-0042")));
        QVERIFY(text.contains(QStringLiteral("Charge Slip: C000123L")));
        QVERIFY(text.contains(QStringLiteral("DELA CRUZ, JUAN P.")));
        QVERIFY(text.contains(QStringLiteral("03/05/2026 02:20 PM")));
        QVERIFY(text.contains(QStringLiteral("CBC COMPLETE BLOOD COUNT 1 350.00")));
        // The line has quantity 2, but its amount is printed as stored and not multiplied.
        QVERIFY(text.contains(QStringLiteral("UA URINALYSIS 2 1,125.25")));
        QVERIFY(!text.contains(QStringLiteral("ANOTHER SLIP")));
        // 350, 180.50 and 1,125.25 make 1,655.75. The line of the other slip would add 99.
        QVERIFY(text.contains(QStringLiteral("Total Amount 1,655.75")));
        // The subreport read its own database, with its own values.
        QVERIFY(text.contains(QStringLiteral("PATIENT INSTRUCTIONS")));
        QVERIFY(text.contains(QStringLiteral("1. Fast for eight hours before blood sugar tests.")));
        QVERIFY(text.contains(QStringLiteral("2. Bring the first urine of the morning.")));
        QVERIFY(!text.contains(QStringLiteral("Laboratory copy")));
        // This instruction is in Build_File too but has the kind XR, so its absence shows that the
        // value LB reached the subreport's query. The check before it shows the same for the
        // database.
        QVERIFY(!text.contains(QStringLiteral("Not a laboratory instruction")));
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
    }

    void pagesGoOutOneByOne()
    {
        // The PDF is written as the rows are read: every page reaches the
        // file before the next one is laid out.
        auto r = list();
        QList<int> seen;
        // The callback gets the number of each page as it is finished, counted from 1, so a print
        // of three pages leaves 1, 2, 3 in seen.
        const int pages = reports::writePdf(*r, pdf(QStringLiteral("progress.pdf")), [&](int page) { seen << page; });
        QList<int> expected;
        for (int p = 1; p <= pages; ++p)
            expected << p;
        QCOMPARE(seen, expected);
        // The same report is laid out again just to be counted, so a finished print must leave it
        // ready for another reading.
        QCOMPARE(reports::countPages(*r), pages);
    }

    void sectionOptions_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("pages");
        // Three sections make exactly three pages in both rows: a break before the first group or
        // after the last one must not add an empty page, which would make four.
        QTest::newRow("each section on its own page") << "newpage-before" << 3;
        QTest::newRow("a page after each section") << "newpage-after" << 3;
    }
    void sectionOptions()
    {
        QFETCH(QString, options);
        QFETCH(int, pages);
        const bool before = options == QLatin1String("newpage-before");
        // The option goes to the header or to the footer and the other place stays empty. The
        // amount limit drops the April row of 5000, as the fixture's other amounts end at 296, and
        // ORDER BY keeps the rows of a section together.
        auto r = fromText(QStringLiteral("table C = Laboratory..tbFixtureCharge\n"
                                         "data\nSELECT SectionCode, Amount FROM {C} WHERE Amount < 1000 ORDER BY SectionCode\nend data\n"
                                         "group S by SectionCode\n"
                                         "section groupheader S height=5 %1\ntext 0 0 50 5 \"{SectionCode}\"\nend\n"
                                         "section groupfooter S height=5 %2\ntext 0 0 50 5 \"{sum(Amount)}\"\nend\n")
                              .arg(before ? options : QString(), before ? QString() : options));
        QCOMPARE(reports::countPages(*r), pages);
    }

    void wrappedTextGrowsItsSection()
    {
        const QString longText = QStringLiteral("Collect the specimen in the morning before breakfast, keep it cool, "
                                                "and bring it to the laboratory within two hours of collection.");
        auto r = fromText(QStringLiteral("parameter Note\n"
                                         "section detail height=5\ntext 0 0 40 5 wrap \"{?Note}\"\nend\n"
                                         "section reportfooter height=5\ntext 0 0 40 5 \"AFTER THE NOTE\"\nend\n"),
                          {longText});
        std::shared_ptr<const reports::Document> doc = r->document();
        const reports::Page &page = doc->pages.front();
        // A wrapped text stays one item however many lines it takes, so the page holds just the
        // note and the text after it.
        QCOMPARE(int(page.items.size()), 2);
        const QRectF note = page.items.at(0).rect;
        const QRectF after = page.items.at(1).rect;
        // The box is declared 5 mm high, so a height over 10 mm means that it has more than
        // doubled to hold the text.
        QVERIFY(note.height() > reports::mm(10));
        // The footer has to move down by the growth, or it would be printed over the note. The
        // small allowance is for rounding of the positions.
        QVERIFY(after.top() >= note.bottom() - 0.01);
        const QString file = pdf(QStringLiteral("wrap.pdf"));
        reports::writePdf(*r, file);
        // Squeezing turns the line breaks of the wrapped note into single blanks, so the text must
        // come back whole and in order.
        QCOMPARE(reportfixture::squeezed(reportfixture::pdfText(file)), longText + QStringLiteral(" AFTER THE NOTE"));
    }

    void repeatedValuesLeftOut()
    {
        auto r = fromText(QStringLiteral("table C = Laboratory..tbFixtureCharge\n"
                                         "data\nSELECT SectionName, ChargeSlip FROM {C} WHERE ChargeSlip IN "
                                         "('C100000L', 'C100001L', 'C100040L') ORDER BY ChargeSlip\nend data\n"
                                         "section detail height=5\ntext 0 0 50 5 nodup \"{SectionName}\"\n"
                                         "text 60 0 40 5 \"{ChargeSlip}\"\nend\n"));
        const QString file = pdf(QStringLiteral("nodup.pdf"));
        reports::writePdf(*r, file);
        const QString text = reportfixture::squeezed(reportfixture::pdfText(file));
        // The first two slips are both Hematology, so the second line shows only its slip number.
        // C100040L is the first of the next section, and there the name is printed again.
        QCOMPARE(text, QStringLiteral("Hematology C100000L C100001L Clinical Chemistry C100040L"));
    }

    void procedureDataAndTotalsByScope()
    {
        // There is no detail section, so the totals of the report footer must cover rows that are
        // never printed themselves.
        auto r = fromText(QStringLiteral("parameter Section\n"
                                         "call Laboratory..Lab_FixtureSectionCharges(:Section)\n"
                                         "section reportfooter height=5\n"
                                         "text 0 0 60 5 \"{count()} {sum(Amount):0.00} {min(Amount):0.00} {max(Amount):0.00}\"\n"
                                         "end\n"),
                          {QStringLiteral("MICR")});
        // The starting values lie outside the fixture's amounts, which run from 100 to 296, so the
        // first row replaces both lo and hi.
        double sum = 0, lo = 1e9, hi = 0;
        int n = 0;
        for (const reportfixture::Charge &c : m_charges)
            if (c.section == QLatin1String("MICR")) {
                sum += c.amount;
                lo = std::min(lo, c.amount);
                hi = std::max(hi, c.amount);
                ++n;
            }
        const QString file = pdf(QStringLiteral("call.pdf"));
        reports::writePdf(*r, file);
        // The picture 0.00 has no thousands separator, so plain numbers are compared instead of
        // money(). For MICR the text is 40 8189.50 100.00 296.00.
        QCOMPARE(reportfixture::squeezed(reportfixture::pdfText(file)),
                 QStringLiteral("%1 %2 %3 %4").arg(n).arg(sum, 0, 'f', 2).arg(lo, 0, 'f', 2).arg(hi, 0, 'f', 2));
    }

    // A report that prints its page count reads a procedure's rows for both
    // passes from one call, and calls again once its values change.
    void aProcedureIsCalledOncePerReading()
    {
        auto r = fromText(QStringLiteral("parameter Section\n"
                                         "call Laboratory..Lab_FixtureCountedCharges(:Section)\n"
                                         "section detail height=5\ntext 0 0 60 5 \"{ChargeSlip}\"\nend\n"
                                         "section pagefooter height=5\ntext 0 0 60 5 \"Page {@PageNumber} of {@PageCount}\"\n"
                                         "end\n"),
                          {QStringLiteral("MICR")});
        // Set back here so that the counts below do not depend on what ran before.
        g_calls = 0;
        const QString file = pdf(QStringLiteral("counted.pdf"));
        reports::writePdf(*r, file);
        QCOMPARE(g_calls, 1);
        // The 40 lines of 5 mm take up 200 mm and leave room for the footer on a single page.
        QVERIFY(reportfixture::squeezed(reportfixture::pdfText(file)).contains(QStringLiteral("Page 1 of 1")));
        r->setParameterValues({QStringLiteral("HEMA")});
        reports::writePdf(*r, file);
        // The new value must lead to one more call; rows kept from the first print would leave the
        // count at 1.
        QCOMPARE(g_calls, 2);
        QVERIFY(reportfixture::pdfText(file).contains(QStringLiteral("C100000L")));
        // C100080L is the first slip of MICR, so finding it would mean that rows of the earlier
        // value were printed again.
        QVERIFY(!reportfixture::pdfText(file).contains(QStringLiteral("C100080L")));
    }

    void chartHasABarForEachGroup()
    {
        auto r = fromText(QStringLiteral("table C = Laboratory..tbFixtureCharge\n"
                                         "data\nSELECT SectionCode, SectionName, Amount FROM {C} WHERE Amount < 1000 "
                                         "ORDER BY SectionName\nend data\n"
                                         "group S by SectionCode label \"{SectionName}\"\n"
                                         "section reportfooter height=80\n"
                                         "chart 0 0 150 80 group=S value=\"{sum(Amount):#,##0.00}\" size=7\n"
                                         "end\n"));
        QMap<QString, double> totals;
        for (const reportfixture::Charge &c : m_charges)
            totals[c.sectionName] += c.amount;
        // The layout is examined instead of a PDF, because the text read back from a PDF tells
        // nothing about the height of a bar.
        std::shared_ptr<const reports::Document> doc = r->document();
        QList<double> heights;
        QStringList texts;
        for (const reports::PageItem &item : doc->pages.back().items) {
            // The bars are the only boxes expected on the page, so a frame drawn as a box would
            // upset the count of three below.
            if (item.kind == reports::PageItem::Box)
                heights << item.rect.height();
            else if (item.kind == reports::PageItem::Text)
                texts << item.text;
        }
        // In the data's order: Clinical Chemistry, Hematology, Microbiology.
        const QStringList names{QStringLiteral("Clinical Chemistry"), QStringLiteral("Hematology"), QStringLiteral("Microbiology")};
        QCOMPARE(heights.size(), 3);
        double max = 0;
        for (const QString &n : names)
            max = std::max(max, totals.value(n));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(texts.contains(names.at(i)));
            QVERIFY(texts.contains(money(totals.value(names.at(i)))));
            // The chart chooses its own scale, so only proportions are compared, with Microbiology
            // as the measure. Hematology's bar must be 7,515.75 / 8,189.50, about 0.918, of its
            // height.
            QVERIFY(qAbs(heights.at(i) / heights.at(names.indexOf(QStringLiteral("Microbiology")))
                         - totals.value(names.at(i)) / totals.value(QStringLiteral("Microbiology")))
                    < 0.001);
        }
        // The tallest bar has to stay within the 80 mm given to the chart.
        QVERIFY(*std::max_element(heights.begin(), heights.end()) <= reports::mm(80));
    }

    void aFormWithoutDataPrintsOnce()
    {
        // With neither a table nor a call there are no rows, yet the detail section has to be
        // printed once and not left out.
        auto r = fromText(QStringLiteral("parameter Name\nsection detail\ntext 0 0 80 5 \"Name: {?Name}\"\nend\n"),
                          {QStringLiteral("REYES, ANA")});
        const QString file = pdf(QStringLiteral("once.pdf"));
        QCOMPARE(reports::writePdf(*r, file), 1);
        QCOMPARE(reportfixture::squeezed(reportfixture::pdfText(file)), QStringLiteral("Name: REYES, ANA"));
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("cause");
        // The fixture creates its charge table in Laboratory only, so pointing the report to
        // Billing makes the statement itself fail. The message is the database's own, hence one
        // wording for the server and one for SQLite.
        QTest::newRow("no such table") << "table C = Laboratory..tbFixtureCharge\ndata\nSELECT Amount FROM {C}\nend data"
                                       << "Billing"
                                       << (onServer() ? "its statement failed: relation \"billing.tbfixturecharge\" does not exist"
                                                      : "its statement failed: no such table: Billing.tbFixtureCharge");
        // Here the statement succeeds and the failure comes later, when the text looks for a
        // column that the rows do not have.
        QTest::newRow("no such column") << "table C = Laboratory..tbFixtureCharge\ndata\nSELECT Amount FROM {C}\nend data\n"
                                           "section detail\ntext 0 0 10 5 \"{Discount}\"\nend"
                                        << "Laboratory" << "its data has no column \"Discount\"";
        // The parser accepts a call to a procedure it does not know; the failure comes only when
        // the data is read.
        QTest::newRow("no such procedure") << "call Laboratory..Lab_NoSuchProcedure()" << "Laboratory"
                                           << "its data could not be read: Could not find stored procedure";
    }
    void failuresLeaveNoFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, database);
        QFETCH(QString, cause);
        // Prepared outside the try block, so that a ReportError from parsing or from the values
        // counts as a test failure and not as the expected cause.
        auto r = prepared(reports::Report::fromText(text, QStringLiteral("Bad.rpt")), {}, database);
        const QString file = pdf(QStringLiteral("bad.pdf"));
        try {
            reports::writePdf(*r, file);
            QFAIL("a failing report wrote its PDF");
        } catch (const reports::ReportError &e) {
            QVERIFY2(e.cause().startsWith(cause), qPrintable(e.cause()));
        }
        // Pages go out while rows are still being read, so a failure may come after writing has
        // begun. Nothing may be left under the target name, where it could pass for a finished
        // print.
        QVERIFY(!QFileInfo::exists(file));
    }
};

LAB_TEST_MAIN(tst_ReportRender)
#include "tst_reportrender.moc"
