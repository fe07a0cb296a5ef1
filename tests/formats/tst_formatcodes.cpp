/*
 * Checks how form and value types, format codes and numbers turn into print-outs, entry layouts,
 * grid columns and plain text. The pair tests walk one expectation table twice: first against the
 * sheet that resultSheetOf() chooses, then against what ShowSample() does, seen in the screens
 * asked for, the messages shown and the files printed. The login session behind this is made anew
 * for a test function, while the database and the output folder last for the whole run. The layout
 * and number tests compare return values only.
 */
#include "core/reportengine.h"
#include "formats/formatcodes.h"
#include "formats/modPrintOut_Sample.h"
#include "formats/referencefields.h"
#include "formats/resultsheets.h"
#include "platform/reports/report.h"
#include "platform/settings/settings.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

using namespace testsupport;
using formats::EntryLayout;

namespace {

// The result sheet of every pair, one row per form type in the order of the
// code set, one letter per value type in that same order ("", "0" to "9",
// "A" to "Z"): the report file of the letter below; "." nothing at all; "!"
// the message that there is no printout.
struct Row {
    const char *formType;
    // Indexed by the value type's place in the code set: "" is 0, a digit d is 1 + d, and the
    // letters count on from "A" at 11. The string therefore has to hold 37 letters, and a code
    // added to the set needs its letter at the same place.
    const char *sheets;
};
// In row "H" place 0 is 'a', so H with an empty value type prints LabPrint_APTT.RPT, and place 29
// is 'o', so H/S is the stool sheet. In row "E" only places 2 and 3 have a letter: E/1 and E/2
// print, the others stay silent.
const Row Sheets[] = {
    {"", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},  {"0", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
    {"1", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"}, {"2", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"},
    {"3", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"}, {"4", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"},
    {"5", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}, {"6", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"},
    {"7", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"}, {"8", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
    {"9", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"}, {"A", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
    {"B", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"}, {"C", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
    {"D", "ddddddddddddddddddddddddddddddddddddd"}, {"E", "..sp................................."},
    {"F", "fffffffffffffffffffffffffffffffffffff"}, {"G", "ccccccccccccccccccccccccccccccccccccc"},
    {"H", "a!!i!!!!!!!a!t!ez!h!!!l!!em!!oeu!!!!!"}, {"I", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
    {"J", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"}, {"K", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
    {"L", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"}, {"M", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
    {"N", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"}, {"O", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
    {"P", "!!nrrrxrnn!!n!d!!!!!!!!!!!!!!!!!!!!!!"}, {"Q", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
    {"R", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"}, {"S", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
    {"T", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"}, {"U", "....................................."},
    {"V", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"}, {"W", "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"},
    {"X", "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"}, {"Y", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
    {"Z", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
};

// The names serve both pair tests: as the reportFile of the chosen sheet and as the name of the
// report that the viewer is opened for. A letter without a case gives a null string, so a mistyped
// letter in the table fails against a real file name.
QString fileOf(char letter)
{
    switch (letter) {
    case 'a': return QStringLiteral("LabPrint_APTT.RPT");
    case 'c': return QStringLiteral("LabPrint_Crossmatch.RPT");
    case 'f': return QStringLiteral("LabPrint_FlowCytometry.RPT");
    case 's': return QStringLiteral("LabPrint_HLA_Screening.RPT");
    case 'p': return QStringLiteral("LabPrint_HLA_Specific.RPT");
    case 'k': return QStringLiteral("LabPrint_CS.RPT");
    case 'h': return QStringLiteral("LabPrint_Histopath.RPT");
    case 'u': return QStringLiteral("LabPrint_Urinalysis.RPT");
    case 'w': return QStringLiteral("LabPrint_Widal.RPT");
    case 't': return QStringLiteral("LabPrint_StoneAnalysis.RPT");
    case 'o': return QStringLiteral("LabPrint_StoolExam.RPT");
    case 'm': return QStringLiteral("LabPrint_Papsmear.RPT");
    case 'r': return QStringLiteral("LabPrint_PreFormattedExams.RPT");
    case 'l': return QStringLiteral("LabPrint_Lupus.RPT");
    case 'n': return QStringLiteral("LabPrint_With_NormalValues.RPT");
    case 'e': return QStringLiteral("LabPrint_Fecalysis.RPT");
    case 'x': return QStringLiteral("LabPrint_WithCutOff.RPT");
    case 'd': return QStringLiteral("LabPrint_ShortFormWIthRemark.RPT");
    case 'i': return QStringLiteral("LabPrint_WithInterpretation.RPT");
    case 'z': return QStringLiteral("LabPrint_SemenAnalysis.RPT");
    default: return {};
    }
}

} // namespace

class tst_FormatCodes : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Built on *m_db, so it has to go before the database. cleanup() sees to that, and the order
    // of these members does the same at destruction.
    std::unique_ptr<LoggedInSession> m_session;
    // Not emptied between tests or pairs, so the count of stool files in theSampleOfEveryPair() is
    // a count over the whole run.
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        // Has to come first: when it fails, initTestCase() returns and Qt Test skips the test
        // functions, so nothing is printed.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>(true);
    }
    // Qt Test also calls this before a further data row, so no messages or screen requests carry
    // over to it.
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        const auto app = settings::laboratoryApplication();
        settings::setValue(app, QStringLiteral("Reports"), QStringLiteral("Folder"),
                           QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports")));
        settings::setValue(app, QStringLiteral("Printing"), QStringLiteral("OutputFolder"), m_out.path());
    }
    void cleanup() { m_session.reset(); }

    void theCodeSet()
    {
        const QStringList codes = formats::formatCodeSet();
        // 37 is the empty code, 10 digits and 26 letters. The order matters as much as the count,
        // since Sheets is read by position.
        QCOMPARE(codes.size(), 37);
        QCOMPARE(codes.first(), QString());
        QCOMPARE(codes.mid(1, 10).join(QString()), QStringLiteral("0123456789"));
        QCOMPARE(codes.mid(11).join(QString()), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    }

    // Every format code from -2 to 32767, and texts that are no number.
    void theEntryLayoutOfEveryFormatCode()
    {
        // Codes left out of this hash are expected to have no layout: 12, between two grid codes,
        // is EntryLayout::None, and so are 0 and the negative codes.
        const QHash<int, EntryLayout> layouts = {
            {1, EntryLayout::Grid},        {7, EntryLayout::Grid},       {8, EntryLayout::Grid},
            {9, EntryLayout::Grid},        {10, EntryLayout::Grid},      {11, EntryLayout::Grid},
            {13, EntryLayout::Grid},       {4, EntryLayout::TwoColumns}, {6, EntryLayout::TwoColumns},
            {5, EntryLayout::CutOff},      {45, EntryLayout::CutOff},
        };
        for (int code = -2; code <= 32767; ++code) {
            const EntryLayout expected = layouts.value(code, EntryLayout::None);
            QCOMPARE(formats::entryLayoutOf(code), expected);
            QCOMPARE(formats::entryLayoutOf(QString::number(code)), expected);
        }
        // As the format code box holds it.
        QCOMPARE(formats::entryLayoutOf(QStringLiteral(" 45 ")), EntryLayout::CutOff);
        QCOMPARE(formats::layoutCodeOf(QStringLiteral("07")), 7);
        // These are refused whole: "7B" does not pass for 7, "4.0" for 4 or "1e1" for 10, though
        // 7, 4 and 10 have layouts of their own. The 0 they give is itself a code without a
        // layout.
        for (const char *notANumber : {"", "A", "7B", "4.0", "1e1", "--4", "forty-five"}) {
            QCOMPARE(formats::layoutCodeOf(QString::fromLatin1(notANumber)), 0);
            QCOMPARE(formats::entryLayoutOf(QString::fromLatin1(notANumber)), EntryLayout::None);
        }
    }

    // Every form type and value type of the code set.
    void theResultSheetOfEveryPair()
    {
        const QStringList codes = formats::formatCodeSet();
        // Has to hold before the loops, which use one index for both lists: a failed QCOMPARE
        // returns here, before a row past the end of Sheets is read.
        QCOMPARE(int(std::size(Sheets)), codes.size());
        for (int f = 0; f < codes.size(); ++f) {
            QCOMPARE(QString::fromLatin1(Sheets[f].formType), codes.at(f));
            for (int v = 0; v < codes.size(); ++v) {
                const char letter = Sheets[f].sheets[v];
                const formats::SheetChoice c = formats::resultSheetOf(codes.at(f), codes.at(v));
                const QString pair = codes.at(f) + QLatin1Char('/') + codes.at(v);
                if (letter == '.')
                    QVERIFY2(c.kind == formats::SheetChoice::Nothing, qPrintable(pair));
                else if (letter == '!')
                    QVERIFY2(c.kind == formats::SheetChoice::NoPrintout, qPrintable(pair));
                else
                    QVERIFY2(c.kind == formats::SheetChoice::Sheet
                                 && formats::sheetPrintout(c.sheet).reportFile == fileOf(letter),
                             qPrintable(pair));
            }
        }
        // Codes outside the set: a small letter and a blank are no codes.
        QCOMPARE(formats::resultSheetOf(QStringLiteral("h"), QStringLiteral("U")).kind, formats::SheetChoice::NoPrintout);
        // Plain H with an empty value type has a sheet, the 'a' at place 0. So blanks count in
        // these codes, while entryLayoutOf() accepts " 45 ".
        QCOMPARE(formats::resultSheetOf(QStringLiteral(" H"), QString()).kind, formats::SheetChoice::NoPrintout);
        QCOMPARE(formats::resultSheetOf(QStringLiteral("H"), QStringLiteral(" ")).kind, formats::SheetChoice::NoPrintout);
        // Form type E stays silent even for a value type outside the set, where the cases above
        // give the message.
        QCOMPARE(formats::resultSheetOf(QStringLiteral("E"), QStringLiteral("12")).kind, formats::SheetChoice::Nothing);
    }

    // The sample of every pair: the sheet's report, the message, or nothing.
    void theSampleOfEveryPair()
    {
        // Filled when the viewer is asked for, from the report current at that moment. It is
        // emptied for a new pair so that the name left by the last one cannot pass.
        QString opened;
        m_session->screens->respond(QStringLiteral("frmReportViewer"), [&](const ScreenRequest &) {
            opened = core::CurrentReport() ? core::CurrentReport()->name() : QStringLiteral("(none)");
            return ui::ScreenResult{true, {}};
        });
        const QStringList codes = formats::formatCodeSet();
        for (int f = 0; f < codes.size(); ++f) {
            for (int v = 0; v < codes.size(); ++v) {
                const char letter = Sheets[f].sheets[v];
                const QString pair = codes.at(f) + QLatin1Char('/') + codes.at(v);
                opened.clear();
                // Forgets the requests of the last pair, but the response to frmReportViewer has
                // to survive it, as later pairs still expect opened to be filled.
                m_session->screens->clear();
                m_session->messages.clear();
                formats::modPrintOut_Sample::ShowSample(codes.at(f), codes.at(v));
                if (letter == '.') {
                    QVERIFY2(m_session->screens->requests.isEmpty() && m_session->messages.shown.isEmpty(), qPrintable(pair));
                } else if (letter == '!') {
                    QVERIFY2(m_session->screens->requests.isEmpty(), qPrintable(pair));
                    QCOMPARE(m_session->messages.shown.size(), 1);
                    const ui::Message &m = m_session->messages.shown.first();
                    QCOMPARE(m.text, QStringLiteral("No printout available for this result."));
                    QCOMPARE(m.title, QStringLiteral("No Print-Out"));
                    QCOMPARE(m.icon, ui::Icon::Information);
                } else if (letter == 'o') {
                    // Straight to the printer: no viewer.
                    QVERIFY2(m_session->screens->requests.isEmpty(), qPrintable(pair));
                    // One file is right because only H/S carries an 'o' and the loops reach it
                    // once.
                    QCOMPARE(QDir(m_out.path()).entryList({QStringLiteral("Stool Analysis Result*.pdf")}).size(), 1);
                } else {
                    QVERIFY2(m_session->messages.shown.isEmpty(), qPrintable(pair + m_session->messages.texts().join(' ')));
                    QCOMPARE(m_session->screens->names(), QStringList{QStringLiteral("frmReportViewer")});
                    QCOMPARE(opened, fileOf(letter));
                }
            }
        }
    }

    // The columns of each grid layout, as the format assignment sets them up.
    void theGridLayouts_data()
    {
        // Three texts describe one list of columns, place by place. For layout 13, "L-L" means
        // that Result and Remarks are locked and Unit, between them, is open.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("headings");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<QString>("locked");
        QTest::newRow("1") << 1 << "MaleMinValue|MaleMaxValue|FemaleMinValue|FemaleMaxValue|Unit"
                           << "2000 2000 2000 2000 -1" << "-----";
        QTest::newRow("7") << 7 << "Male|Female|Unit" << "3000 3000 3000" << "---";
        QTest::newRow("8") << 8 << "MaleMinValue|MaxValue|FemaleMinValue|MaxValue|SI Unit|Factor|C. Unit|Operator"
                           << "1600 1600 1600 1600 -1 -1 -1 -1" << "--------";
        QTest::newRow("10") << 10 << "MaleValue|FeMaleValue|Unit" << "-1 -1 -1" << "LL-";
        QTest::newRow("11") << 11 << "Conventional|SI|Unit|Unit|Conversion Factor|Operator" << "-1 -1 -1 -1 -1 -1"
                            << "------";
        QTest::newRow("13") << 13 << "Result|Unit|Remarks" << "3000 3000 3000" << "L-L";
        QTest::newRow("9 has none") << 9 << "" << "" << "";
        QTest::newRow("4 is no grid") << 4 << "" << "" << "";
    }
    void theGridLayouts()
    {
        QFETCH(int, layout);
        QFETCH(QString, headings);
        QFETCH(QString, widths);
        QFETCH(QString, locked);
        QStringList h, w;
        QString l;
        // For 9, a grid code without columns, and for 4 the loop does not run, and the joined
        // empty lists give the empty texts expected.
        for (const formats::GridColumn &c : formats::gridColumnsOf(layout)) {
            h << c.heading;
            w << QString::number(c.widthTwips);
            l += c.locked ? QLatin1Char('L') : QLatin1Char('-');
        }
        QCOMPARE(h.join(QLatin1Char('|')), headings);
        QCOMPARE(w.join(QLatin1Char(' ')), widths);
        QCOMPARE(l, locked);
    }

    // Numbers go to the grid and to the save as plain decimal text.
    void decimalTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("whole") << 150.0 << "150";
        QTest::newRow("fraction") << 13.5 << "13.5";
        QTest::newRow("small factor") << 0.0555 << "0.0555";
        // The default format of QString::number() would give 1e-05 here and 1.23457e+06 for the
        // large value below, which loses digits.
        QTest::newRow("tiny, no exponent") << 0.00001 << "0.00001";
        QTest::newRow("negative") << -2.25 << "-2.25";
        QTest::newRow("large") << 1234567.0 << "1234567";
    }
    void decimalTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formats::decimalText(value), text);
    }
};

// Q_OBJECT stands in a .cpp file, so the moc output is included below; without it the class would
// not link.
LAB_TEST_MAIN(tst_FormatCodes)
#include "tst_formatcodes.moc"
