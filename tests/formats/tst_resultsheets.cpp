/*
 * Runs the sample print procedures and one stored request against a demo database, then checks
 * both the values handed to each report and the text read back from its PDF. For a previewed
 * sheet, a responder stands in for the viewer screen and reads the current report while the
 * procedure is still running; its findings are copied out and compared afterwards. The stool
 * sample bypasses the viewer, so its PDF is looked up in the output folder instead. One database
 * connection and one temporary folder serve the whole run, while the logged-in session, with its
 * recorded screens and messages, is rebuilt for each test and data row.
 */
#include "core/reportengine.h"
#include "core/session.h"
#include "formats/modPrintOut_Sample.h"
#include "formats/resultsheets.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/settings/settings.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

using namespace testsupport;
using formats::ResultSheet;
namespace sample = formats::modPrintOut_Sample;

Q_DECLARE_METATYPE(formats::ResultSheet)

namespace {

using Procedure = void (*)();

// What a reader sees of a report, blanks squeezed.
QString pdfText(const reports::Report &report, const QString &folder)
{
    // The name is the same on every call, so the text has to be read back before the next report
    // is written to the folder. It also stays outside the "Stool Analysis Result*.pdf" pattern by
    // which the direct-print test counts its files.
    const QString pdf = QDir(folder).filePath(QStringLiteral("sheet.pdf"));
    reports::writePdf(report, pdf);
    // Squeezing lets the tests expect a single blank between neighbouring columns, however far
    // apart they are on the page.
    return reportfixture::squeezed(reportfixture::pdfText(pdf));
}

// Findings are held by value because the report is only examined inside the viewer's responder,
// while the checks run after it has returned. Entry i of subreportValues belongs to entry i of
// subreports, so the two lists must be appended to together.
struct Opened {
    QString file;
    QString caption;
    QStringList values;
    QStringList subreports;             // those given values, in the file's order
    QList<QStringList> subreportValues; // theirs
    QString text;
    QStringList crowded;
};

// The values given to the report's fields, as texts; "(none)" for a field
// that was given none.
QStringList valuesOf(const reports::Report &r)
{
    QStringList out;
    // Asking hasParameterValue first keeps a field that was given empty text apart from one that
    // was given nothing. The first yields an empty entry and matches a "-" in the data table; the
    // second yields "(none)" and fails the comparison.
    for (int i = 0; i < r.parameterCount(); ++i)
        out << (r.hasParameterValue(i) ? r.parameterValue(i).toString() : QStringLiteral("(none)"));
    return out;
}

} // namespace

class tst_ResultSheets : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after the database so that it is destroyed before it, and shared by the sessions of
    // all tests.
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;
    QTemporaryDir m_out;

    // Runs a sample procedure and catches the report it previews.
    Opened preview(Procedure procedure)
    {
        // The responder fills this local by reference, so the viewer has to open while procedure()
        // runs, before this method returns. If it never opens, the result comes back with all
        // fields empty, and the callers' checks on it fail.
        Opened o;
        // Registered before the procedure is called, since the request arrives in the middle of
        // that call.
        m_session->screens->respond(QStringLiteral("frmReportViewer"), [&](const ScreenRequest &request) {
            const reports::Report *r = core::CurrentReport();
            o.file = r->name();
            o.caption = request.property(QStringLiteral("Caption")).toString();
            o.values = valuesOf(*r);
            for (const QString &name : r->subreportNames()) {
                // Opening a subreport needs a non-const report, while the pointer here is const,
                // hence the cast.
                const reports::Report *sub = const_cast<reports::Report *>(r)->openSubreport(name);
                // A subreport counts as given values when its first field has one. Those without
                // fields, or with the first left unset, are left out of both lists, so the
                // expected names in the data table cover only the ones that were filled.
                if (sub->parameterCount() > 0 && sub->hasParameterValue(0)) {
                    o.subreports << name;
                    o.subreportValues << valuesOf(*sub);
                }
            }
            o.text = pdfText(*r, m_out.path());
            o.crowded = reportfixture::crowdedTexts(*reports::layoutDocument(*r));
            return ui::ScreenResult{true, {}};
        });
        procedure();
        return o;
    }

private slots:
    void initTestCase()
    {
        // Comes first because later tests print for real. A failed check in initTestCase makes Qt
        // Test skip the test functions, so nothing is printed when this cannot be arranged.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    // Lets go of the connection while the database object still exists; that one goes later, with
    // the test object.
    void cleanupTestCase() { m_c.reset(); }
    // Qt Test calls this before each test function and again before each data row. The report
    // definitions are taken from the source tree, and direct prints land in the temporary folder,
    // where the stool test looks for them.
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AJ"));
        const auto app = settings::laboratoryApplication();
        settings::setValue(app, QStringLiteral("Reports"), QStringLiteral("Folder"),
                           QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports")));
        settings::setValue(app, QStringLiteral("Printing"), QStringLiteral("OutputFolder"), m_out.path());
    }
    // Dropping the session discards its recorded screens and messages, so the next row can expect
    // exactly one viewer request.
    void cleanup() { m_session.reset(); }

    // Each sample previews its sheet under its caption, with the hospital's
    // name or address and every other value empty, from the demo hospital.
    void everySamplePreviewsItsSheet_data()
    {
        // The function pointer travels through the table as void *, a type QVariant already knows,
        // and is cast back to Procedure before the call.
        QTest::addColumn<void *>("procedure");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("values"); // A address, C company, - empty, or the literal
        QTest::addColumn<QStringList>("subreports");
        QTest::addColumn<QString>("heading");
        // The values text is split at single blanks, one entry per report field in field order. A
        // literal therefore cannot contain a blank, nor be just A, C or -.
        const auto row = [](const char *name, Procedure p, const char *file, const char *caption, const char *values,
                            QStringList subs, const char *heading) {
            QTest::newRow(name) << reinterpret_cast<void *>(p) << QString::fromLatin1(file) << QString::fromUtf8(caption)
                                << QString::fromLatin1(values) << subs << QString::fromUtf8(heading);
        };
        const QStringList none;
        row("APTT", sample::PrintSampleAPTT, "LabPrint_APTT.RPT", "APTT Result", "A -", none,
            "ACTIVATED PARTIAL THROMBOPLASTIN TIME (APTT)");
        row("crossmatch", sample::PrintSampleCrossmatch, "LabPrint_Crossmatch.RPT", "Crossmatch Result", "C A - - -",
            none, "CROSSMATCHING REPORT");
        row("flow cytometry", sample::PrintSampleFlowCytometry, "LabPrint_FlowCytometry.RPT", "Flowcytometry Result",
            "C A - - -", none, "FLOW CYTOMETRY REPORT");
        row("HLA screening", sample::PrintSampleHLAScreening, "LabPrint_HLA_Screening.RPT",
            "HLA Antibody Screening Result", "C A - - -", none, "HLA ANTIBODY SCREENING");
        row("HLA specific", sample::PrintSampleHLASpecific, "LabPrint_HLA_Specific.RPT", "HLA Antibody Specific Result",
            "C A - - -", none, "HLA ANTIBODY IDENTIFICATION");
        // The address is the second field here, whereas the other two-field sheets take it first.
        row("culture and sensitivity", sample::PrintSampleCultureSensitivity, "LabPrint_CS.RPT", "Kirby - Bauer Method",
            "- A", {QStringLiteral("Antibiotic")}, "CULTURE AND SENSITIVITY");
        // Seven fields: company, address, three empty, then the literals X and False. The
        // comparison is on text and case-sensitive, so "false" would not match.
        row("histopathology", sample::PrintSampleHistopath, "LabPrint_Histopath.RPT",
            "Surgical Pathology / Cytology Report", "C A - - - X False", none, "SURGICAL PATHOLOGY / CYTOLOGY REPORT");
        row("urinalysis", sample::PrintSampleUrinalysis, "LabPrint_Urinalysis.RPT", "", "A -", none, "URINALYSIS");
        row("Widal", sample::PrintSampleWidal, "LabPrint_Widal.RPT", "", "A -", none, "WIDAL TEST");
        row("stone analysis", sample::PrintSampleStoneAnalysis, "LabPrint_StoneAnalysis.RPT", "Stone Analysis Result",
            "C A - - -", none, "STONE ANALYSIS");
        row("Pap smear", sample::PrintSamplePapsmear, "LabPrint_Papsmear.RPT", "Department of Laboratory Medicine",
            "C A - - -", none, "CERVICOVAGINAL CYTOLOGY (PAP SMEAR)");
        // The subreport names must follow the order in which the report returns them. Their number
        // matters too: the test recognises this row by its six subreports and then expects a
        // second value in each.
        row("pre-formatted", sample::PrintSamplePreFormatted, "LabPrint_PreFormattedExams.RPT",
            "Department of Laboratory Medicine", "C A - - -",
            {QStringLiteral("ShortForm.rpt"), QStringLiteral("NormalValueFormat.rpt"),
             QStringLiteral("ConversionFactor.rpt"), QStringLiteral("SpecificColumn1.rpt"),
             QStringLiteral("SpecificColumn2.rpt"), QStringLiteral("NormalValueRangeFormat.rpt")},
            "LABORATORY RESULT");
        row("lupus", sample::PrintSampleLupus, "LabPrint_Lupus.RPT", "CYA Result", "C A - - -", none,
            "LUPUS ANTICOAGULANT TEST");
        row("with normal values", sample::PrintSampleWithNormalValues, "LabPrint_With_NormalValues.RPT",
            "Laboratory Result", "A -", {QStringLiteral("Conversion"), QStringLiteral("SI")}, "LABORATORY RESULT");
        row("fecalysis", sample::PrintSampleFecalysis, "LabPrint_Fecalysis.RPT", "Clinical Microscopy Result", "A -",
            none, "FECALYSIS");
        row("with cut-off", sample::PrintSampleWithCutOff, "LabPrint_WithCutOff.RPT", "Laboratory Result", "A -", none,
            "LABORATORY RESULT");
        row("short form with remark", sample::PrintSampleShortFormWithRemark, "LabPrint_ShortFormWIthRemark.RPT",
            "Laboratory Result", "C A - - - 1", none, "LABORATORY RESULT");
        row("with interpretation", sample::PrintSampleWithInterpretation, "LabPrint_WithInterpretation.RPT",
            "Laboratory Result With Interpretation", "C A - - -", none, "LABORATORY RESULT WITH INTERPRETATION");
        row("semen analysis", sample::PrintSampleSemenAnalysis, "LabPrint_SemenAnalysis.RPT", "Semen Analysis Report",
            "A -", none, "SEMEN ANALYSIS");
    }
    void everySamplePreviewsItsSheet()
    {
        QFETCH(void *, procedure);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(QString, values);
        QFETCH(QStringList, subreports);
        QFETCH(QString, heading);
        const core::Session &s = core::session();
        // With an empty name or address, A and C could not be told from "-", and the later
        // searches for them would succeed in any text.
        QVERIFY(!s.HospitalCompany.isEmpty() && !s.HospitalAddress.isEmpty());

        const Opened o = preview(reinterpret_cast<Procedure>(procedure));
        // Checked before the findings are used: exactly one viewer must have opened. This also
        // makes taking the first request below valid.
        QCOMPARE(m_session->screens->names(), QStringList{QStringLiteral("frmReportViewer")});
        QCOMPARE(m_session->messages.texts(), QStringList());
        QCOMPARE(o.file, file);
        QCOMPARE(o.caption, caption);
        QVERIFY(!m_session->screens->requests.first().property(QStringLiteral("ShowGroupTree")).toBool());

        QStringList expected;
        // For example, "C A - - - 1" becomes the company, the address, three empty texts and "1",
        // so the list comparison checks the number of fields as well as their contents.
        for (const QString &v : values.split(QLatin1Char(' ')))
            expected << (v == QLatin1String("A")   ? s.HospitalAddress
                         : v == QLatin1String("C") ? s.HospitalCompany
                         : v == QLatin1String("-") ? QString()
                                                   : v);
        QCOMPARE(o.values, expected);

        QCOMPARE(o.subreports, subreports);
        // Only the pre-formatted row names six subreports; each of its subreports must hold an
        // empty text and "1". In other rows a filled subreport must hold a single empty text, and
        // without subreports the loop has nothing to check.
        const bool takesFlag = subreports.size() == 6;
        const QStringList subValues = takesFlag ? QStringList{QString(), QStringLiteral("1")} : QStringList{QString()};
        for (const QStringList &v : o.subreportValues)
            QCOMPARE(v, subValues);

        // The hospital's heading, the sheet's own, the patient block and the
        // signatures, each readable whole.
        QVERIFY2(o.text.contains(s.HospitalCompany), qPrintable(o.text.left(300)));
        QVERIFY(o.text.contains(s.HospitalAddress));
        QVERIFY(o.text.contains(QStringLiteral("DEPARTMENT OF LABORATORY MEDICINE")));
        QVERIFY2(o.text.contains(heading), qPrintable(o.text.left(500)));
        for (const char *label : {"Patient:", "Age:", "Sex:", "Hosp. No.:", "Physician:", "Lab No.:", "Specimen:"})
            QVERIFY2(o.text.contains(QLatin1String(label)), label);
        QVERIFY(o.text.contains(QStringLiteral("Medical Technologist")));
        // Also requires the sample to fit on a single page.
        QVERIFY(o.text.contains(QStringLiteral("Page 1 of 1")));
        QVERIFY2(o.crowded.isEmpty(), qPrintable(o.crowded.join(QLatin1Char('\n'))));
    }

    // What each sheet shows of its own layout in the sample: the items of a
    // form with their normal values, the column headings of a list, and the
    // headings of its subreports.
    void samplesShowTheirLayout_data()
    {
        QTest::addColumn<void *>("procedure");
        QTest::addColumn<QStringList>("shown");
        const auto row = [](const char *name, Procedure p, QStringList shown) {
            QTest::newRow(name) << reinterpret_cast<void *>(p) << shown;
        };
        // Each text is searched for in the squeezed PDF text, so an entry spanning several
        // columns, such as the heading row of the sheet with normal values, also proves that they
        // are read in that order with nothing between them.
        row("urinalysis", sample::PrintSampleUrinalysis,
            {"PHYSICAL EXAMINATION", "CHEMICAL EXAMINATION", "MICROSCOPIC EXAMINATION", "Specific Gravity",
             "1.005 - 1.030", "Pus Cells", "0 - 5 /hpf"});
        row("culture and sensitivity", sample::PrintSampleCultureSensitivity,
            {"Organism Isolated:", "ANTIBIOTIC SUSCEPTIBILITY", "ZONE (mm)", "S - Susceptible"});
        row("pre-formatted", sample::PrintSamplePreFormatted,
            {"RESULTS WITH NORMAL VALUES", "RESULTS IN CONVENTIONAL AND SI UNITS", "REFERENCE A",
             "RESULTS WITH NORMAL RANGES", "NORMAL RANGE"});
        row("with normal values", sample::PrintSampleWithNormalValues,
            {"EXAMINATION RESULT FLAG UNIT NORMAL VALUES", "RESULTS IN SI UNITS", "CONVERSION FACTORS"});
        row("with cut-off", sample::PrintSampleWithCutOff, {"RATE NOTE", "CUT-OFF", "INTERPRETATION"});
        row("semen analysis", sample::PrintSampleSemenAnalysis, {"Sperm Concentration (million/mL) 15 or more"});
        row("crossmatch", sample::PrintSampleCrossmatch, {"Major - antihuman globulin", "Compatible / Incompatible"});
    }
    void samplesShowTheirLayout()
    {
        QFETCH(void *, procedure);
        QFETCH(QStringList, shown);
        const QString text = preview(reinterpret_cast<Procedure>(procedure)).text;
        for (const QString &s : shown)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" in ") + text));
    }

    // The stool-analysis sample goes straight to the default printer: no
    // viewer opens (here, with no printer, a PDF and the message saying
    // where).
    void theStoolSampleIsPrintedDirectly()
    {
        sample::PrintSampleStoolExam();
        QVERIFY(m_session->screens->requests.isEmpty());
        // The session is new and no preview has run in this test, so a current report here would
        // mean the sample went through the preview path.
        QVERIFY(!core::CurrentReport());
        // The rest of the file name is left open, and the message is then checked to contain the
        // name actually found.
        const QStringList files = QDir(m_out.path()).entryList({QStringLiteral("Stool Analysis Result*.pdf")});
        QCOMPARE(files.size(), 1);
        QCOMPARE(m_session->messages.shown.size(), 1);
        QVERIFY(m_session->messages.last().contains(files.first()));
        const QString text = reportfixture::squeezed(reportfixture::pdfText(QDir(m_out.path()).filePath(files.first())));
        QVERIFY(text.contains(core::session().HospitalCompany));
        QVERIFY(text.contains(QStringLiteral("STOOL ANALYSIS")));
        QVERIFY(text.contains(QStringLiteral("Helminth Ova None seen")));
        // The folder outlives this test, so the file is removed to keep a later count of matching
        // files at one.
        QFile::remove(QDir(m_out.path()).filePath(files.first()));
    }

    // A request of the demo hospital prints its patient block, its exam and
    // the exam's normal values on its sheet; the sheet of the request's
    // profile lists the members.
    void aRequestPrintsOnItsSheet()
    {
        // Ordering by request number before taking one row makes the choice repeatable. Column 0
        // is the request number and column 1 the patient's last name, both searched for in the
        // sheet below.
        const db::Recordset rq = m_c->query(QStringLiteral(
            "SELECT l.RequestNum, m.LastName, e.LabExam FROM Laboratory..tbLabMaster l "
            "JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
            "JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
            "WHERE e.LabExamID = 201 ORDER BY l.RequestNum LIMIT 1"));
        QVERIFY2(!rq.isEmpty(), "the demo hospital has a fasting blood sugar request");
        QString text;
        QStringList crowded;
        // preview() accepts only a plain function without arguments, and this call has to pass a
        // request number, so the test registers its own responder. If the viewer does not open,
        // the text stays empty and the first search fails.
        m_session->screens->respond(QStringLiteral("frmReportViewer"), [&](const ScreenRequest &) {
            text = pdfText(*core::CurrentReport(), m_out.path());
            crowded = reportfixture::crowdedTexts(*reports::layoutDocument(*core::CurrentReport()));
            return ui::ScreenResult{true, {}};
        });
        // Only the request number is set; the patient's name and the exam's normal values must
        // reach the sheet by way of it.
        formats::SheetValues v;
        v.RequestNum = rq.text(0);
        formats::PrintResultSheet(ResultSheet::WithNormalValues, v);
        QVERIFY2(text.contains(rq.text(1)), qPrintable(text.left(600)));
        QVERIFY(text.contains(QStringLiteral("Lab No.: ") + rq.text(0)));
        QVERIFY(text.contains(QStringLiteral("FASTING BLOOD SUGAR (FBS) mg/dL 70 - 110")));
        // In SI units, with its factor.
        QVERIFY2(text.contains(QStringLiteral("FASTING BLOOD SUGAR (FBS) mmol/L 3.885 - 6.105")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("FASTING BLOOD SUGAR (FBS) mg/dL 0.0555 mmol/L")));
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded.join(QLatin1Char('\n'))));
    }
};

// The Q_OBJECT class is defined in a source file rather than a header, so moc's output has to be
// included after it for the meta-object code to be compiled.
LAB_TEST_MAIN(tst_ResultSheets)
#include "tst_resultsheets.moc"
