// The patient information inquiry and its printed sheet, read back from the
// PDF that a workstation without a printer gets.
#include "patients/frmPatientInfo.h"
#include "platform/dates/dates.h"
#include "platform/reports/render.h"
#include "platform/settings/settings.h"
#include "platform/ui/screenhost.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace testsupport;
using patients::frmPatientInfo;

namespace {

// x and y are the left and top edges of the word on the page, in points, with y growing downwards.
struct Word {
    double x = 0, y = 0;
    QString text;
};

// The words of the first page with where each begins, as poppler reads
// them.
QList<Word> pdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                          QStringLiteral("-")});
    // False when the tool could not be started as well as when it ran over 30 seconds. The empty
    // list this gives is caught by the caller's check on the number of words.
    if (!p.waitForFinished(30000))
        return {};
    // Only the left edge, the top edge and the text are captured; the right and bottom edges are
    // matched and dropped. Being static, the expression is compiled once.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Word> out;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out << Word{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)};
    }
    // In reading order: line by line, each from the left.
    std::sort(out.begin(), out.end(), [](const Word &a, const Word &b) {
        // Tops of words on one line can differ by a fraction, so up to 1 point counts as the same
        // line and x decides: 100.2 and 100.9 are one line, 100.2 and 114 are two. This holds
        // while lines lie well over 1 point apart.
        return std::abs(a.y - b.y) > 1 ? a.y < b.y : a.x < b.x;
    });
    return out;
}

// The words of a line of text with the column each begins at.
QList<std::pair<int, QString>> columns(const QString &line)
{
    // Columns count from 0. A line beginning with five blanks and "NAME: VILLANUEVA," gives 5 for
    // "NAME:" and 11 for "VILLANUEVA,".
    QList<std::pair<int, QString>> out;
    static const QRegularExpression run(QStringLiteral("\\S+"));
    for (auto it = run.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out << std::make_pair(int(m.capturedStart()), m.captured());
    }
    return out;
}

hospital::AdmissionRecord admission(const QString &number, const QString &last, bool okeyLab)
{
    // The birth date lies 64 years and ten days back from today, so the birthday is past and the
    // age is 64 on whatever day the test runs. okeyLab false makes the account a closed one, which
    // the screen reports when the patient is found.
    hospital::AdmissionRecord a;
    a.HospitalNumber = QStringLiteral("100077");
    a.IDNumber = number;
    a.AdmissionDate = QDateTime(QDate(2026, 3, 1), QTime(9, 30));
    a.OkeyLab = okeyLab;
    a.Room.Text = QStringLiteral("503");
    a.AttendingDoctor1 = {QStringLiteral("D0012"), QStringLiteral("DR. PATRICIA ANN S. MERCADO")};
    a.Patient.HospitalNumber = a.HospitalNumber;
    a.Patient.LastName = last;
    a.Patient.FirstName = QStringLiteral("ALFREDO");
    a.Patient.MiddleName = QStringLiteral("DOMINGO");
    a.Patient.Sex = QStringLiteral("M");
    a.Patient.BirthDate = dates::mdy(QDate::currentDate().addYears(-64).addDays(-10));
    a.Patient.CivilStatus = {QStringLiteral("2"), QStringLiteral("Married")};
    a.Patient.BloodType = QStringLiteral("B+");
    return a;
}

} // namespace

// Patients come from the fake patient search filled in init, and printing ends in PDF files in a
// temporary folder. The tests work the screen through work, then read the files back once it has
// closed.
class tst_PatientInfo : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LoggedInSession> m_session;
    std::unique_ptr<QTemporaryDir> m_out;

    // QDir::Time alone puts the newest file first; Reversed makes index 0 the first print of the
    // test. The folder is read anew at each call.
    QStringList printouts() const
    {
        // In the order printed: two in one second differ by a number only.
        return QDir(m_out->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
    }
    // An index past the end gives an empty name and no error here, so the tests check the number
    // of printouts before they read one.
    QString printout(int n) const { return QDir(m_out->path()).filePath(printouts().value(n)); }

    ui::ScreenResult work(std::function<void(frmPatientInfo *)> steps)
    {
        whenModal([this, steps](QWidget *w) {
            auto *s = qobject_cast<frmPatientInfo *>(w);
            QVERIFY(s);
            QTRY_VERIFY(QApplication::activeWindow() == s);
            steps(s);
            if (s->isVisible()) {
                // Closing asks whether to exit, so the Yes must be waiting before the click. Steps
                // that closed the screen themselves skip this, and no second question is asked.
                m_session->messages.answer(ui::Answer::Yes);
                QTest::mouseClick(s->cmdClose, Qt::LeftButton);
            }
        });
        return ui::screens().showModal(QStringLiteral("frmPatientInfo"));
    }
    void search(frmPatientInfo *s, const QString &typed)
    {
        // The keys are added to what the box already holds; nothing is cleared first. A second
        // search in the same test needs the box emptied, unless the joined text is what it wants.
        QTest::keyClicks(s->txtSearchCriteria, typed);
        QTest::keyClick(s->txtSearchCriteria, Qt::Key_Return);
    }

    // The sheet's lines as poppler lays the page out: blanks squeezed, the
    // empty lines kept.
    static QStringList sheetLines(const QString &pdf)
    {
        QStringList lines = reportfixture::pdfPages(pdf).value(0).split(QLatin1Char('\n'));
        // Only empty lines at the foot of the page are dropped. Those between printed lines belong
        // to the sheet's layout and stay, so the lists expected by the tests contain empty
        // strings.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        for (QString &l : lines)
            l = l.simplified();
        return lines;
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(true); }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        m_out = std::make_unique<QTemporaryDir>();
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Printing"), QStringLiteral("OutputFolder"),
                           m_out->path());
        // The fake finds a patient by the admission number used as the key here. A text without an
        // entry, such as NOBODY, is a search that finds nothing.
        auto &admissions = m_session->components.patientSearch->admissions;
        admissions.insert(QStringLiteral("1000048"), admission(QStringLiteral("1000048"), QStringLiteral("VILLANUEVA"), true));
        admissions.insert(QStringLiteral("1000099"), admission(QStringLiteral("1000099"), QStringLiteral("MAGSAYSAY"), false));
    }
    void cleanup()
    {
        // The session goes before the folder its printouts are written to. Deleting the
        // QTemporaryDir removes the PDFs, so the next test counts its printouts from zero.
        m_session.reset();
        m_out.reset();
    }

    // The six lines of the sheet, each value where its blanks put it: every
    // word begins at its own column of the composed text, in a face of
    // fixed pitch.
    void theSheetHasSixLines()
    {
        QString sheet;
        work([&](frmPatientInfo *s) {
            QVERIFY(s->txtSearchCriteria->hasFocus());
            search(s, QStringLiteral("1000048"));
            QCOMPARE(s->lblPatientName->text(), QStringLiteral("VILLANUEVA, ALFREDO"));
            // Taken before printing, as the text the PDF is measured against: the loop below looks
            // for each of its words on the page at the matching column.
            sheet = s->sheetText();
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
        });
        const QString age = QStringLiteral("64");
        QCOMPARE(sheet, QStringLiteral("     NAME: VILLANUEVA, ALFREDO          BLOOD TYPE : B+\r\n"
                                       "\r\n"
                                       "     HOSP. # : 100077               ROOM : 503               ADM. # : 1000048\r\n"
                                       "     SEX : M               AGE : %1               STATUS : Married\r\n"
                                       "\r\n"
                                       "     DOCTOR : DR. PATRICIA ANN S. MERCADO\r\n")
                            .arg(age));
        QCOMPARE(printouts().size(), 1);
        QCOMPARE(m_session->messages.texts().first(), reports::savedAsPdfMessage(printout(0)));
        QCOMPARE(sheetLines(printout(0)),
                 (QStringList{"NAME: VILLANUEVA, ALFREDO BLOOD TYPE : B+", "",
                              "HOSP. # : 100077 ROOM : 503 ADM. # : 1000048",
                              QStringLiteral("SEX : M AGE : %1 STATUS : Married").arg(age), "",
                              "DOCTOR : DR. PATRICIA ANN S. MERCADO"}));

        // Where each word begins: one character width per column.
        const QList<Word> words = pdfWords(printout(0));
        QVERIFY(words.size() > 10);
        // "NAME:" begins at column 5 and the name at column 11, six characters on, so a sixth of
        // the distance is the width of one. Going back five widths from the first word gives the
        // place of column 0. With words at 80 and 116 the width is 6 and column 0 lies at 50.
        const double width = (words.at(1).x - words.at(0).x) / 6; // "NAME: " before the name
        const double left = words.at(0).x - 5 * width;
        QVERIFY(width > 4 && width < 8);
        QList<double> tops;
        int w = 0;
        const QStringList lines = sheet.split(QStringLiteral("\r\n"));
        for (const QString &line : lines) {
            for (const auto &[column, text] : columns(line)) {
                QVERIFY2(w < words.size(), qPrintable(text));
                QCOMPARE(words.at(w).text, text);
                // In a proportional face the words would drift from their columns along the line
                // by more than the half point allowed here.
                QVERIFY2(std::abs(words.at(w).x - (left + column * width)) < 0.5,
                         qPrintable(QStringLiteral("%1 at %2, column %3").arg(text).arg(words.at(w).x).arg(column)));
                if (tops.isEmpty() || std::abs(tops.last() - words.at(w).y) > 1)
                    tops << words.at(w).y;
                ++w;
            }
        }
        // The loop shows that every word of the text is on the page; this shows that the page has
        // no others.
        QCOMPARE(w, words.size());
        // Four printed lines, an empty one after the first and the third.
        QCOMPARE(tops.size(), 4);
        // The second and third printed lines are neighbours, so their distance is one line. The
        // gaps before and after them each hold an empty line and must be twice that: at 12 points
        // a line the tops could be 50, 74, 86 and 110.
        const double line = tops.at(2) - tops.at(1);
        QVERIFY(std::abs((tops.at(1) - tops.at(0)) - 2 * line) < 0.5);
        QVERIFY(std::abs((tops.at(3) - tops.at(2)) - 2 * line) < 0.5);
    }

    // Before any search the sheet carries the banner's first text and no
    // values; a closed account is told and printed all the same; each print
    // is one sheet of what the screen shows then.
    void eachPrintIsWhatTheScreenShows()
    {
        work([&](frmPatientInfo *s) {
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            search(s, QStringLiteral("1000099"));
            QCOMPARE(m_session->messages.last(), QStringLiteral("Patient`s account has been closed! Please coordinate with BILLING."));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("CLOSED ACCOUNT"));
            QCOMPARE(s->txtInfo[10]->text(), QString()); // no discharge date
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            search(s, QStringLiteral("nobody"));  // not resolved: the screen keeps what it shows
            // The text typed was added to the number left in the box, in capitals. This is why the
            // box is cleared before the next number is searched for.
            QCOMPARE(s->txtSearchCriteria->text(), QStringLiteral("1000099NOBODY"));
            QCOMPARE(s->txtInfo[0]->text(), QStringLiteral("MAGSAYSAY"));
            s->txtSearchCriteria->clear();
            search(s, QStringLiteral("1000048"));
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
        });
        QCOMPARE(printouts().size(), 4);
        // No patient has been found yet, so the headings stand alone and only the name has a text,
        // PATIENT NAME.
        QCOMPARE(sheetLines(printout(0)),
                 (QStringList{"NAME: PATIENT NAME BLOOD TYPE :", "", "HOSP. # : ROOM : ADM. # :", "SEX : AGE : STATUS :", "",
                              "DOCTOR :"}));
        QCOMPARE(sheetLines(printout(1)).first(), QStringLiteral("NAME: MAGSAYSAY, ALFREDO BLOOD TYPE : B+"));
        QCOMPARE(sheetLines(printout(2)), sheetLines(printout(1)));
        // The second print of the same patient has a file of its own with one page, so the sheets
        // are not gathered into one document.
        QCOMPARE(reportfixture::pdfPageCount(printout(2)), 1);
        QCOMPARE(sheetLines(printout(3)).first(), QStringLiteral("NAME: VILLANUEVA, ALFREDO BLOOD TYPE : B+"));
        QVERIFY(!reportfixture::pdfText(printout(3)).contains(QStringLiteral("MAGSAYSAY")));
    }

    // No to the exit question keeps the screen and what it shows; Esc asks
    // too.
    void closingAsks()
    {
        bool kept = false;
        work([&](frmPatientInfo *s) {
            search(s, QStringLiteral("1000048"));
            // The answer is queued before Esc, since the question comes up while the key is being
            // handled. Reading kept straight after shows that No left both the screen and the
            // patient in place.
            m_session->messages.answer(ui::Answer::No);
            QTest::keyClick(s->txtSearchCriteria, Qt::Key_Escape);
            kept = s->isVisible() && s->txtInfo[0]->text() == QLatin1String("VILLANUEVA");
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
            QVERIFY(!s->isVisible());
        });
        QVERIFY(kept);
        // One question for Esc and one for the button. The screen is closed by then, so work does
        // not add a third.
        QCOMPARE(m_session->messages.texts(),
                 (QStringList{"Are you sure you want to exit?", "Are you sure you want to exit?"}));
    }
};

LAB_TEST_MAIN(tst_PatientInfo)
#include "tst_patientinfo.moc"
