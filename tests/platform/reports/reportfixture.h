#pragma once

// Shared by the report tests: the fixture report files of tests/reports, the
// tables they read, and what poppler's tools read back from a PDF.
#include "platform/db/connection.h"
#include "platform/reports/render.h"
#include "platform/settings/settings.h"

#include <QDate>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace reportfixture {

inline QString sourceDir()
{
    const QString env = qEnvironmentVariable("LAB_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(".") : env;
}

// Keeps every print of the test off the printers of the machine that runs
// it: true when the test sees no default printer (a print becomes a PDF).
inline bool keepPrintsOffPrinters()
{
    qputenv("CUPS_SERVER", "/nonexistent/laboratory-tests/cups.sock");
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    return QPrinterInfo::defaultPrinter().isNull();
}

// The application prints with the project's own report files, and every
// direct print lands as a PDF in outputFolder (a screen test's printer).
inline void printIntoFolder(const QString &outputFolder)
{
    settings::setValue(settings::laboratoryApplication(), QStringLiteral("Reports"), QStringLiteral("Folder"),
                       QDir(sourceDir()).filePath(QStringLiteral("reports")));
    settings::setValue(settings::laboratoryApplication(), QStringLiteral("Printing"), QStringLiteral("OutputFolder"),
                       outputFolder);
}

// The folder of the fixture report files.
inline QString folder() { return QDir(sourceDir()).filePath(QStringLiteral("tests/reports")); }
inline QString path(const QString &name) { return QDir(folder()).filePath(name); }

inline const QString ListReport = QStringLiteral("ChargesBySection.rpt");
inline const QString FormReport = QStringLiteral("ChargeSlipForm.rpt");

struct Section {
    QString code;
    QString name;
};

inline QList<Section> sections()
{
    return {{QStringLiteral("HEMA"), QStringLiteral("Hematology")},
            {QStringLiteral("CHEM"), QStringLiteral("Clinical Chemistry")},
            {QStringLiteral("MICR"), QStringLiteral("Microbiology")}};
}

// One charge of the list: its section, day of March 2026 and amount.
struct Charge {
    QString section;
    QString sectionName;
    QDate date;
    QString slip;
    QString patient;
    QString exam;
    double amount = 0;
};

// perSection charges for each section in March 2026, and one in April that
// the date range leaves out.
inline QList<Charge> charges(int perSection)
{
    QList<Charge> out;
    int n = 0;
    for (const Section &s : sections()) {
        for (int k = 0; k < perSection; ++k, ++n) {
            Charge c;
            c.section = s.code;
            c.sectionName = s.name;
            c.date = QDate(2026, 3, 1 + k % 28);
            c.slip = QStringLiteral("C%1L").arg(100000 + n);
            c.patient = QStringLiteral("PATIENT %1, %2").arg(QChar(QLatin1Char('A' + n % 26))).arg(n);
            c.exam = QStringLiteral("%1 EXAM %2").arg(s.code).arg(k);
            c.amount = 100 + (n % 17) * 12.25;
            out << c;
        }
    }
    return out;
}

inline void createCharges(db::Connection &c, const QString &database, const QList<Charge> &rows)
{
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.tbFixtureCharge (SectionCode TEXT, SectionName TEXT, "
                             "ChargeDate TEXT, ChargeSlip TEXT, PatientName TEXT, ExamName TEXT, Amount NUMERIC(12,2))")
                  .arg(database));
    db::Transaction t(c);
    for (const Charge &r : rows)
        c.execute(QStringLiteral("INSERT INTO %1.tbFixtureCharge VALUES (?, ?, ?, ?, ?, ?, ?)").arg(database),
                  {r.section, r.sectionName, QDateTime(r.date, QTime(9, 30)), r.slip, r.patient, r.exam, r.amount});
    c.execute(QStringLiteral("INSERT INTO %1.tbFixtureCharge VALUES ('HEMA', 'Hematology', '2026-04-02 08:00:00', "
                             "'C999999L', 'OUTSIDE THE RANGE', 'CBC', 5000)")
                  .arg(database));
    t.commit();
}

// The slip "C000123L" with three lines; the instructions of kind "LB" in
// Laboratory and, with other texts, in Build_File.
inline void createSlip(db::Connection &c)
{
    for (const QString &db : {QStringLiteral("Laboratory"), QStringLiteral("Build_File")}) {
        c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.tbFixtureSlip (ChargeSlip TEXT, PatientName TEXT, ChargeDate TEXT)").arg(db));
        c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.tbFixtureSlipLine (ChargeSlip TEXT, LineNo INTEGER, ExamCode TEXT, "
                                 "ExamName TEXT, Quantity INTEGER, Amount NUMERIC(12,2))").arg(db));
        c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.tbFixtureInstruction (Kind TEXT, Seq INTEGER, Instruction TEXT)").arg(db));
    }
    c.execute(QStringLiteral("INSERT INTO Laboratory.tbFixtureSlip VALUES ('C000123L', 'DELA CRUZ, JUAN P.', '2026-03-05 14:20:00')"));
    c.execute(QStringLiteral("INSERT INTO Laboratory.tbFixtureSlipLine VALUES ('C000123L', 1, 'CBC', 'COMPLETE BLOOD COUNT', 1, 350)"));
    c.execute(QStringLiteral("INSERT INTO Laboratory.tbFixtureSlipLine VALUES ('C000123L', 2, 'FBS', 'FASTING BLOOD SUGAR', 1, 180.5)"));
    c.execute(QStringLiteral("INSERT INTO Laboratory.tbFixtureSlipLine VALUES ('C000123L', 3, 'UA', 'URINALYSIS', 2, 1125.25)"));
    c.execute(QStringLiteral("INSERT INTO Laboratory.tbFixtureSlipLine VALUES ('C000999L', 1, 'XX', 'ANOTHER SLIP', 1, 99)"));
    c.execute(QStringLiteral("INSERT INTO Build_File.tbFixtureSlip VALUES ('C000123L', 'BUILD FILE PATIENT', '2026-01-01 08:00:00')"));
    c.execute(QStringLiteral("INSERT INTO Build_File.tbFixtureSlipLine VALUES ('C000123L', 1, 'BF', 'BUILD FILE EXAM', 1, 1)"));
    c.execute(QStringLiteral("INSERT INTO Laboratory.tbFixtureInstruction VALUES ('LB', 1, 'Laboratory copy of the instructions.')"));
    c.execute(QStringLiteral("INSERT INTO Build_File.tbFixtureInstruction VALUES ('LB', 1, 'Fast for eight hours before blood sugar tests.')"));
    c.execute(QStringLiteral("INSERT INTO Build_File.tbFixtureInstruction VALUES ('LB', 2, 'Bring the first urine of the morning.')"));
    c.execute(QStringLiteral("INSERT INTO Build_File.tbFixtureInstruction VALUES ('XR', 1, 'Not a laboratory instruction.')"));
}

// The text of a PDF as poppler reads it, pages separated by form feeds.
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The font's ligatures come back as one character each.
    text.replace(QChar(0xFB01), QStringLiteral("fi"));
    text.replace(QChar(0xFB02), QStringLiteral("fl"));
    text.replace(QChar(0xFB00), QStringLiteral("ff"));
    return text;
}

inline QStringList pdfPages(const QString &pdf)
{
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The page count pdfinfo gives; -1 when it cannot read the file.
inline int pdfPageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    if (p.exitCode() != 0)
        return -1;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// What a reader would find crowded on the laid-out pages: a text cut short
// at the end of its box, or two texts of one line that run into each other
// (closer than a millimetre). Measured as a preview on a screen draws them,
// at 96 dots an inch, where small glyphs are wider than on paper.
inline QStringList crowdedTexts(const reports::Document &document)
{
    constexpr double dpi = 96;
    QImage reference(1, 1, QImage::Format_Mono);
    reference.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    reference.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    struct Placed {
        double left, right, top, bottom;
        QString text;
    };
    QStringList out;
    for (const reports::Page &page : document.pages) {
        std::vector<Placed> placed;
        for (const reports::PageItem &item : page.items) {
            if (item.kind != reports::PageItem::Text || item.wrap || item.pageCount || item.text.trimmed().isEmpty())
                continue;
            const QFontMetricsF metrics(document.fonts.value(item.font), &reference);
            const double width = metrics.horizontalAdvance(item.text) * 72 / dpi;
            const QRectF &r = item.rect;
            if (width > r.width() + 0.5) {
                out << QStringLiteral("cut: ") + item.text;
                continue;
            }
            double left = r.left();
            if (item.align & Qt::AlignRight)
                left = r.right() - width;
            else if (item.align & Qt::AlignHCenter)
                left = r.left() + (r.width() - width) / 2;
            placed.push_back({left, left + width, r.top(), r.bottom(), item.text});
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const Placed &a = placed[i];
                const Placed &b = placed[j];
                if (std::min(a.bottom, b.bottom) - std::max(a.top, b.top) <= 0.5)
                    continue; // not on one line
                if (std::max(a.left, b.left) - std::min(a.right, b.right) < 2.8)
                    out << QStringLiteral("touching: ") + a.text + QStringLiteral(" | ") + b.text;
            }
        }
    }
    out.removeDuplicates();
    return out;
}

// Blanks squeezed, so that a check does not depend on column spacing.
inline QString squeezed(const QString &text) { return text.simplified(); }

} // namespace reportfixture
