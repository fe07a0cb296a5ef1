// The results inquiry in its four openings, the result viewer, the logbooks,
// the tabular urinalysis view and the results by section.
#include "core/reportengine.h"
#include "core/reportprompts.h"
#include "app/wiring/wiring.h"
#include "core/session.h"
#include "platform/dates/dates.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/hospital/resultviewer.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/settings/settings.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/gridentry.h"
#include "platform/ui/screenhost.h"
#include "results/Form1.h"
#include "results/frmPatientResultInquiry.h"
#include "results/frmTabularResult.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/results/resultfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;
using results::frmPatientResultInquiry;

namespace {

// Writes the report to report.pdf in the folder, then reads the text back from that PDF, so the
// tests check what lands on the page and not the data behind it. The file name is fixed: a second
// report in the same folder goes to the same path, and its text has to be taken before the next
// one is written.
QString pdfText(const reports::Report &report, const QString &folder)
{
    const QString pdf = QDir(folder).filePath(QStringLiteral("report.pdf"));
    reports::writePdf(report, pdf);
    return reportfixture::squeezed(reportfixture::pdfText(pdf));
}

// Joins the first two columns of each top-level row with a bar, giving "admission|hospital
// number". A contains() on the list compares whole entries, so a match means both numbers stand in
// the same row.
QStringList rowTexts(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    return out;
}

} // namespace

// The database is made once for the run; the session is new for each test function and each data
// row, and open() makes the screen. A test goes through open(), search() and a key or click on the
// list, then reads what the session recorded: the messages shown, the screens requested and the
// viewers created.
class tst_ResultsInquiry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Built on *m_db, so it stands after it: members are destroyed in reverse order, and the
    // session goes before its database.
    std::unique_ptr<LoggedInSession> m_session;
    // Owns the screen that open() returns; tests hold plain pointers, good until the next open()
    // or cleanup().
    std::unique_ptr<frmPatientResultInquiry> m_screen;
    QTemporaryDir m_out;

    // Usable only between init() and cleanup(), while a session exists.
    db::Connection &c() { return *m_session->connection; }

    // The screen as its opener shows it, for the user to work.
    frmPatientResultInquiry *open(const QString &searchType, bool examMode)
    {
        // The search type and the mode go in before load(), because loading lays out the list for
        // them: the crossmatch opening "B" has 6 columns straight after this call, the others 5.
        m_screen = std::make_unique<frmPatientResultInquiry>();
        m_screen->setSearchType(searchType);
        m_screen->setExamMode(examMode);
        m_screen->load();
        m_screen->show();
        m_screen->activateWindow();
        // QVERIFY leaves by a bare return, which a function returning a pointer can't contain, so
        // it sits in a lambda of its own. A failure is recorded, but open() carries on and still
        // returns the screen.
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_screen.get())); }();
        return m_screen.get();
    }
    // Boxes by index: 0 last name, 1 hospital number, 2 admission number, 3 slip number. The click
    // comes first because entering a box has effects of its own, such as emptying the one left
    // behind; Return then starts the search.
    void search(frmPatientResultInquiry *s, int box, const QString &text)
    {
        QTest::mouseClick(s->txtSearchCategory[box], Qt::LeftButton);
        QTest::keyClicks(s->txtSearchCategory[box], text);
        QTest::keyClick(s->txtSearchCategory[box], Qt::Key_Return);
    }
    // Enters a result as E0104 and, if asked, verifies it as E0102. The flag "H" and the range 70
    // - 110 are fixed whatever the value, so a 90 is stored with "H" as well.
    void saveResult(const QString &request, const QString &value, bool verify)
    {
        // The result's header and its line are committed together; the verification comes after
        // the commit and works on a saved result.
        db::Transaction t(c());
        c().call(QStringLiteral("Lab_ResultEntry_Save"), {request, QStringLiteral("0"), QString(), QStringLiteral("E0104")});
        c().call(QStringLiteral("Lab_ResultEntry_SaveLine"),
                 {request, 1, QStringLiteral("201"), value, QString(), QStringLiteral("H"), QStringLiteral("70 - 110"),
                  QStringLiteral("mg/dL"), QString(), QString(), QStringLiteral("E0104")});
        t.commit();
        if (verify)
            c().call(QStringLiteral("Lab_ResultEntry_Verify"), {request, QStringLiteral("E0102")});
    }
    // A right click on the row (or on the empty list), then "&Request Form"
    // in the menu that pops up.
    void requestFormByRightClick(frmPatientResultInquiry *s, QTreeWidgetItem *row)
    {
        QWidget *viewport = s->lvwLookUp->viewport();
        // visualItemRect() answers in viewport coordinates, so the click and the menu event both
        // go to the viewport and not to the list. With no row, a point near the corner of the
        // empty list serves.
        const QPoint at = row ? s->lvwLookUp->visualItemRect(row).center() : QPoint(10, 10);
        QTest::mouseClick(viewport, Qt::RightButton, {}, at);
        // A simulated right click delivers just the mouse events; the context menu event that the
        // window system would add is sent by hand.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &menu);
        // sendEvent() has to return before the menu can be checked, so this relies on a menu that
        // pops up without blocking. The R key then picks the entry by its mnemonic, and the wait
        // for the menu to close lets that choice take effect.
        QTRY_VERIFY(s->mnuPrint->isVisible());
        QTest::keyClick(s->mnuPrint, Qt::Key_R);
        QTRY_VERIFY(!s->mnuPrint->isVisible());
    }
    // Catches the report that opens in the viewer.
    void catchReport(QString &text, QStringList &values, QString &caption)
    {
        // The handler keeps references to the caller's three variables, so they must outlive any
        // report opened later in the test. Values are appended and not cleared: a second report in
        // the same test would add its parameters after the first one's.
        m_session->screens->respond(QStringLiteral("frmReportViewer"), [&](const ScreenRequest &request) {
            // The report is read while the viewer's request is being answered, when it is the
            // current one.
            const reports::Report *r = core::CurrentReport();
            caption = request.property(QStringLiteral("Caption")).toString();
            for (int i = 0; i < r->parameterCount(); ++i)
                values << r->parameterValue(i).toString();
            text = pdfText(*r, m_out.path());
            return ui::ScreenResult{true, {}};
        });
    }

private slots:
    void initTestCase()
    {
        // Comes first, before any test can print. If it fails, the return leaves m_db empty, and
        // Qt Test then runs none of the test functions.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>();
    }
    void init()
    {
        // Runs before each data row too, so a change a test makes to its session's messages,
        // screens or components doesn't reach the next row.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        const auto app = settings::laboratoryApplication();
        // Report definitions come from the source tree, while printed output goes to the temporary
        // folder, which is deleted with the test object.
        settings::setValue(app, QStringLiteral("Reports"), QStringLiteral("Folder"),
                           QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports")));
        settings::setValue(app, QStringLiteral("Printing"), QStringLiteral("OutputFolder"), m_out.path());
    }
    void cleanup()
    {
        // The screen goes first, while the session it worked with is still there.
        m_screen.reset();
        m_session.reset();
    }

    void theRowIcon_data()
    {
        // The rows fix the edges of the rule: spaces around an admission number don't matter, a
        // hospital number starting with T means cash in either case of the letter, and an empty
        // admission number counts as a visit.
        QTest::addColumn<QString>("adm");
        QTest::addColumn<QString>("hosp");
        QTest::addColumn<QString>("icon");
        QTest::newRow("admission") << " 2900012 " << "T0001" << "In";
        QTest::newRow("visit, cash") << "O2900003" << "t000123" << "Cash";
        QTest::newRow("visit, regular") << "O2900003" << "0001234" << "Out";
        QTest::newRow("empty") << "" << "0001234" << "Out";
    }
    void theRowIcon()
    {
        QFETCH(QString, adm);
        QFETCH(QString, hosp);
        QFETCH(QString, icon);
        QCOMPARE(frmPatientResultInquiry::iconKeyFor(adm, hosp), icon);
    }

    // Each opening's procedure, with its values in its order: the patient
    // is found only when they arrive where the procedure reads them.
    void eachOpeningFindsThePatient_data()
    {
        // box is the search box typed into, typeOption the patient type chosen beforehand. A slip
        // search reports type code 3 whatever the option: the third row picks option 2 and the
        // fourth option 1, and both expect 3.
        QTest::addColumn<QString>("searchType");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("typeOption");
        QTest::newRow("inquiry, last name") << "" << 0 << 0;
        QTest::newRow("inquiry, hospital number") << "" << 1 << 0;
        QTest::newRow("inquiry, slip under cash: code 3") << "" << 3 << 2;
        QTest::newRow("LRA logbook, slip first") << "A" << 3 << 1;
        QTest::newRow("LRA logbook, admission") << "A" << 2 << 0;
        QTest::newRow("crossmatch, admission") << "B" << 2 << 0;
    }
    void eachOpeningFindsThePatient()
    {
        QFETCH(QString, searchType);
        QFETCH(int, box);
        QFETCH(int, typeOption);
        const Patient p = admittedPatient(c());
        // The crossmatch opening is tried with a request for item 602, the other openings with
        // 201.
        const QString request = postLine(c(), p, searchType == QLatin1String("B") ? QStringLiteral("602")
                                                                                   : QStringLiteral("201"));
        // The slip number isn't returned by the posting, so it is read back from the request's
        // master row.
        const QString slip = c().query(QStringLiteral("SELECT RefNum FROM Laboratory..tbLabMaster WHERE RequestNum = ?"),
                                       {request.toLongLong()})
                                 .text(0);
        auto *s = open(searchType, false);
        QCOMPARE(s->lvwLookUp->columnCount(), searchType == QLatin1String("B") ? 6 : 5);
        // The list starts disabled and is enabled only once a search has found somebody.
        QVERIFY(!s->lvwLookUp->isEnabled());
        if (typeOption != 0) {
            // Choosing a type runs a search at once. With the boxes still empty it is refused, and
            // that message shows the click was acted on.
            QTest::mouseClick(s->optPatientType[typeOption], Qt::LeftButton);
            QVERIFY(s->optPatientType[typeOption]->isChecked());
            QCOMPARE(m_session->messages.last(), QStringLiteral("Please fill in one of the Search Categories first!"));
        }
        // The last name is typed in lower case, so the comparison with toUpper() below shows that
        // the box itself turns the text into capitals.
        const QString typed = box == 0 ? p.lastName.toLower() : box == 1 ? p.hospNum : box == 2 ? p.idNum : slip;
        search(s, box, typed);
        QCOMPARE(s->txtSearchCategory[box]->text(), typed.toUpper());
        QVERIFY2(rowTexts(s->lvwLookUp).contains(p.idNum + QLatin1Char('|') + p.hospNum),
                 qPrintable(rowTexts(s->lvwLookUp).join(QLatin1Char(','))));
        QVERIFY(s->lvwLookUp->isEnabled());
        // Box 3 overrides the option chosen; for the other boxes the code is the option's own
        // index.
        QCOMPARE(s->patientTypeCode(), box == 3 ? 3 : typeOption);
        // Only the crossmatch opening has a sixth column, and it holds the request number.
        if (searchType == QLatin1String("B"))
            QCOMPARE(s->lvwLookUp->topLevelItem(0)->text(5), request);
    }

    void searchesRefuseAndClear()
    {
        // One screen goes through three cases in turn: nothing typed, a box left for another, and
        // a search that finds nobody.
        auto *s = open(QString(), false);
        QTest::mouseClick(s->cmdSearch, Qt::LeftButton);
        QCOMPARE(m_session->messages.last(), QStringLiteral("Please fill in one of the Search Categories first!"));
        // A box typed into and left: the next box empties it.
        QTest::mouseClick(s->txtSearchCategory[0], Qt::LeftButton);
        QTest::keyClicks(s->txtSearchCategory[0], QStringLiteral("d'angelo"));
        QCOMPARE(s->txtSearchCategory[0]->text(), QStringLiteral("D'ANGELO")); // the apostrophe is kept
        QTest::mouseClick(s->txtSearchCategory[1], Qt::LeftButton);
        QVERIFY(s->txtSearchCategory[0]->text().isEmpty());
        // Nobody found: an empty, disabled list, and no message.
        m_session->messages.clear();
        QTest::keyClicks(s->txtSearchCategory[1], QStringLiteral("NOSUCH"));
        QTest::keyClick(s->txtSearchCategory[1], Qt::Key_Return);
        QCOMPARE(s->lvwLookUp->topLevelItemCount(), 0);
        QVERIFY(!s->lvwLookUp->isEnabled());
        QVERIFY(m_session->messages.shown.isEmpty());
        // A progress bar whose limits are both 0 shows endless movement; a maximum of 1 means the
        // failed search didn't leave it running.
        QCOMPARE(s->pbLoading->maximum(), 1);
    }

    // The viewer receives its four values in order, then is called; a
    // blood-bank workstation asks for its own view.
    void aPickOpensTheViewer_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("viewMode");
        QTest::newRow("laboratory") << "LB" << "0";
        QTest::newRow("blood bank") << "BBK" << "2";
    }
    void aPickOpensTheViewer()
    {
        QFETCH(QString, department);
        QFETCH(QString, viewMode);
        // Set before the screen opens, so that it is in place whenever the screen reads it.
        core::session().DepartmentCode = department;
        const Patient p = admittedPatient(c());
        postLine(c(), p, QStringLiteral("201"));
        auto *s = open(QString(), false);
        search(s, 2, p.idNum);
        // No row is chosen by the test: Return alone has to act on the patient just found.
        QTest::keyClick(s->lvwLookUp, Qt::Key_Return);
        QCOMPARE(m_session->components.resultViewers.size(), 1);
        const auto &calls = m_session->components.resultViewers.first()->calls;
        // Exactly five calls: four values and then Show_Results. The count rules out a value set
        // twice or after the viewer has been shown.
        QCOMPARE(calls.size(), 5);
        QCOMPARE(calls.at(0), (std::pair{QStringLiteral("IDNumber"), p.idNum}));
        QCOMPARE(calls.at(1), (std::pair{QStringLiteral("UserId"), core::session().CurrentUser->EmployeeCode()}));
        // The search was by admission number, so no slip was typed; the viewer is still given an
        // empty one and not left without.
        QCOMPARE(calls.at(2), (std::pair{QStringLiteral("CSNumber"), QString()}));
        QCOMPARE(calls.at(3), (std::pair{QStringLiteral("ViewMode"), viewMode}));
        QCOMPARE(calls.at(4).first, QStringLiteral("Show_Results"));
        // After the pick the screen itself keeps the chosen patient for its opener to read.
        QVERIFY(s->Valid());
        QCOMPARE(s->HospNum(), p.hospNum);
    }

    void aPickInEditingOpensTheEditingList()
    {
        const Patient p = admittedPatient(c());
        postLine(c(), p, QStringLiteral("201"));
        // The same pick as for the viewer, but exam mode leads to the editing list, with the
        // patient's details handed over as properties.
        auto *s = open(QString(), true);
        search(s, 1, p.hospNum);
        QTest::keyClick(s->lvwLookUp, Qt::Key_Return);
        QCOMPARE(m_session->screens->names(), QStringList{QStringLiteral("frmEditResult")});
        const ScreenRequest &r = m_session->screens->requests.first();
        QCOMPARE(r.property(QStringLiteral("HospNum")).toString(), p.hospNum);
        // Compared by its beginning, since the name may go on after the first name.
        QVERIFY(r.property(QStringLiteral("PatientName")).toString().startsWith(p.lastName + QStringLiteral(", ") + p.firstName));
        QCOMPARE(r.property(QStringLiteral("Sex")).toString(), s->details().Sex);
        // Without this, two empty values would pass the comparison above.
        QVERIFY(!s->details().Sex.isEmpty());
        QVERIFY(m_session->components.resultViewers.isEmpty());
    }

    void actingWithoutARowIsRefused()
    {
        const Patient p = admittedPatient(c());
        postLine(c(), p, QStringLiteral("201"));
        auto *s = open(QString(), false);
        // A search has to succeed first: until then the list is disabled and takes no keys.
        // Changing the type afterwards gives the state wanted here, a list that accepts Return but
        // has no row.
        search(s, 1, p.hospNum);
        QTest::mouseClick(s->optPatientType[1], Qt::LeftButton); // empties the list, still enabled
        QTest::keyClick(s->lvwLookUp, Qt::Key_Return);
        QCOMPARE(m_session->messages.last(), QStringLiteral("Please choose a patient from the list first."));
        QVERIFY(m_session->components.resultViewers.isEmpty());
    }

    // The per-patient logbook: the date prompt, then the report of the
    // row's hospital number, with the patient's lines and their state.
    void theLRALogbookPrintsThePatientsLines()
    {
        const Patient p = admittedPatient(c());
        const QString request = postLine(c(), p, QStringLiteral("201"));
        // Verified as well as entered, because the report is expected to print the state VERIFIED.
        saveResult(request, QStringLiteral("150"), true);
        // Read once, so the range given to the prompt and the one compared later agree even if
        // midnight passes during the test.
        const QDate today = QDate::currentDate();
        // Stands in for the date dialog, which hands its range back through the shared report
        // prompt and not through the screen's result.
        m_session->screens->respond(QStringLiteral("frmDateEntry"), [&](const ScreenRequest &r) {
            // Wrapped for the same reason as in open(): the handler must return a ScreenResult,
            // which the bare return in QCOMPARE can't do.
            [&] { QCOMPARE(r.property(QStringLiteral("Title")).toString(), QStringLiteral("LRA Logbook")); }();
            core::reportPrompt().ReportDateFrom = core::ReportDateText(today.addDays(-1));
            core::reportPrompt().ReportDateTo = core::ReportDateText(today);
            return ui::ScreenResult{true, {}};
        });
        QString text, caption;
        QStringList values;
        catchReport(text, values, caption);
        auto *s = open(QStringLiteral("A"), false);
        search(s, 1, p.hospNum);
        QTest::keyClick(s->lvwLookUp, Qt::Key_Return);
        QVERIFY2(caption == QStringLiteral("LRA Logbook"), qPrintable(m_session->messages.last()));
        // Parameters count by position: address, hospital number, first day, last day. The two
        // dates are parsed before comparing, so their text format isn't fixed by this test.
        QCOMPARE(values.mid(0, 2), (QStringList{core::session().HospitalAddress, p.hospNum}));
        QCOMPARE(dates::readDate(values.value(2)), today.addDays(-1));
        QCOMPARE(dates::readDate(values.value(3)), today);
        QVERIFY2(text.contains(QStringLiteral("LRA LOGBOOK - PER PATIENT")), qPrintable(text));
        // The space after the number keeps a longer number with the same first digits from
        // matching.
        QVERIFY2(text.contains(request + QStringLiteral(" ")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("FASTING BLOOD SUGAR (FBS)")));
        QVERIFY(text.contains(QStringLiteral("VERIFIED")));
        QVERIFY(text.contains(p.lastName));

        // Cancelled: nothing prints.
        text.clear();
        // Cancelling is told by the marker in ReportDateFrom; the screen's own result is still
        // true. The report handler stays in place, so a report printed despite the cancel would
        // fill the cleared text and fail the check.
        m_session->screens->respond(QStringLiteral("frmDateEntry"), [&](const ScreenRequest &) {
            core::reportPrompt().ReportDateFrom = core::ReportCancelled;
            return ui::ScreenResult{true, {}};
        });
        QTest::keyClick(s->lvwLookUp, Qt::Key_Return);
        QVERIFY(text.isEmpty());
    }

    void theCrossmatchLogbookPrintsTheRequest()
    {
        const Patient p = admittedPatient(c());
        const QString request = postLine(c(), p, QStringLiteral("602"));
        QString text, caption;
        QStringList values;
        catchReport(text, values, caption);
        auto *s = open(QStringLiteral("B"), false);
        search(s, 2, p.idNum);
        // The row is found by its request number in the sixth column and made current, since this
        // logbook prints one request and not the patient's whole history.
        const QList<QTreeWidgetItem *> rows = s->lvwLookUp->findItems(request, Qt::MatchExactly, 5);
        QCOMPARE(rows.size(), 1);
        s->lvwLookUp->setCurrentItem(rows.first());
        QTest::keyClick(s->lvwLookUp, Qt::Key_Return);
        // The request comes first and the address second, while the per-patient logbook starts
        // with the address. Comparing the whole list also rules out further parameters.
        QCOMPARE(values, (QStringList{request, core::session().HospitalAddress}));
        QCOMPARE(caption, QStringLiteral("LRA Logbook"));
        QVERIFY2(text.contains(QStringLiteral("CROSSMATCHING RESULT LOGBOOK")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Lab No.: ") + request));
        QVERIFY(text.contains(QStringLiteral("CROSSMATCHING")));
        // Closed and opened again as the inquiry: no request column.
        m_session->messages.answer(ui::Answer::Yes);
        s->close();
        // Closing clears the search type. The same screen object is then loaded again without a
        // new type, and must drop the sixth column and take the inquiry's title.
        QVERIFY(s->SearchType().isEmpty());
        s->setExamMode(false);
        s->load();
        QCOMPARE(s->lvwLookUp->columnCount(), 5);
        QCOMPARE(s->windowTitle(), QStringLiteral("Patient's Result Inquiry"));
    }

    // The request form by right click: the patient's details, and the typed
    // slip, else the patient's last one.
    void theRequestFormTakesThePatient_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("typedSlip");
        QTest::newRow("by hospital number: the patient's slip") << 1 << false;
        QTest::newRow("by slip number: the typed slip") << 3 << true;
    }
    void theRequestFormTakesThePatient()
    {
        QFETCH(int, box);
        QFETCH(bool, typedSlip);
        const Patient p = admittedPatient(c());
        // The patient gets two requests with different slips. The earlier is renumbered C990002L;
        // the later keeps C990001L, which the patient's details then report. A search by hospital
        // number must therefore pass on C990001L, and a search by the slip typed must pass on
        // C990002L, so the two sources can't be confused.
        const QString earlier = postLine(c(), p, QStringLiteral("201"));
        c().execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET RefNum = 'C990002L' WHERE RequestNum = ?"),
                    {earlier.toLongLong()});
        postLine(c(), p, QStringLiteral("201"), QStringLiteral("N"), QStringLiteral("OR-5521"));
        const db::Recordset info = c().call(QStringLiteral("Lab_Get_PatientInfo"), {p.idNum});
        QCOMPARE(info.text(QStringLiteral("RefNum")), QStringLiteral("C990001L"));
        auto *s = open(QStringLiteral("A"), false);
        search(s, box, typedSlip ? QStringLiteral("c990002l") : p.hospNum);
        QTreeWidgetItem *row = s->lvwLookUp->findItems(p.idNum, Qt::MatchExactly, 0).value(0);
        QVERIFY(row);
        // Forgets the screens requested so far, so the single request counted below comes from the
        // menu.
        m_session->screens->requests.clear();
        requestFormByRightClick(s, row);
        QCOMPARE(m_session->screens->requests.size(), 1);
        const ScreenRequest &r = m_session->screens->requests.first();
        QCOMPARE(r.name, QStringLiteral("frmRequestForm"));
        QVERIFY(r.modal);
        // Expected values come from the same procedure's record, so the test doesn't repeat the
        // fixture's details.
        const auto detail = [&](const char *field) { return info.text(QString::fromLatin1(field)); };
        // Order matters as well as content, since the loop below compares position by position.
        // The admission number appears twice, as IDNumber and txtAdmNum, and txtTown is filled
        // from the Province field.
        const ui::ScreenProperties expected = {
            {QStringLiteral("IDNumber"), p.idNum},
            {QStringLiteral("CSNumber"), typedSlip ? QStringLiteral("C990002L") : QStringLiteral("C990001L")},
            {QStringLiteral("txtRefNum"), QStringLiteral("OR-5521")},
            {QStringLiteral("txtHospNum"), p.hospNum},
            {QStringLiteral("txtPatientName"), detail("PatientName")},
            {QStringLiteral("txtAge"), detail("Age")},
            {QStringLiteral("txtSex"), detail("Sex")},
            {QStringLiteral("txtRoomNum"), detail("RoomID")},
            {QStringLiteral("txtRoomClass"), detail("RoomClass")},
            {QStringLiteral("txtAdmNum"), p.idNum},
            {QStringLiteral("txtHouse"), detail("HouseStreet")},
            {QStringLiteral("txtBarangay"), detail("Barangay")},
            {QStringLiteral("txtZipCode"), detail("ZipCode")},
            {QStringLiteral("txtTown"), detail("Province")},
            {QStringLiteral("txtPhysician"), detail("Physician")},
        };
        // Checked first, because the loop reads both lists with the same index.
        QCOMPARE(r.properties.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(r.properties.at(i).first, expected.at(i).first);
            QCOMPARE(r.properties.at(i).second.toString(), expected.at(i).second.toString());
        }
        // Guards against a match between two empty values.
        QVERIFY(!detail("PatientName").isEmpty());
        QVERIFY(!detail("RoomID").isEmpty());
    }

    // Asked for with no patient row: refused, and no request form opens.
    void theRequestFormWantsARow()
    {
        const Patient p = admittedPatient(c());
        postLine(c(), p, QStringLiteral("201"));
        auto *s = open(QStringLiteral("A"), false);
        search(s, 1, p.hospNum);
        QTest::mouseClick(s->optPatientType[1], Qt::LeftButton); // empties the list, still enabled
        // Both records are emptied so that the refusal and the absence of a screen can only come
        // from the right click.
        m_session->screens->requests.clear();
        m_session->messages.clear();
        requestFormByRightClick(s, nullptr);
        QCOMPARE(m_session->messages.last(), QStringLiteral("Please choose a patient from the list first."));
        QVERIFY(m_session->screens->requests.isEmpty());
    }

    // The real viewer: the request with its entered and verified result,
    // and its sheet printed with the value.
    void theViewerShowsAndPrintsAResult()
    {
        const Patient p = admittedPatient(c());
        const QString request = postLine(c(), p, QStringLiteral("201"));
        saveResult(request, QStringLiteral("150"), true);
        setFormat(c(), QStringLiteral("201"), QStringLiteral("1"), QString()); // the sheet with normal values
        app::registerScreens(); // the result formats give the viewer its printing
        // The viewer is built outside the inquiry screen, so it is given its connection settings
        // and procedures directly.
        auto config = std::make_shared<hospital::HospitalSystemConfig>();
        config->connection = m_db->settings();
        config->procedures = hospitaldb::procedures();
        labresultinquiry::labresultviewer viewer(config);
        viewer.setIDNumber(p.idNum);
        viewer.setUserId(QStringLiteral("E0102"));
        viewer.setCSNumber(QString());
        viewer.setViewMode(QStringLiteral("0"));
        QString text, caption;
        QStringList values;
        catchReport(text, values, caption);
        // The dialog is gone by the time the test can check it, so the outcome is noted here and
        // verified after Show_Results() returns.
        bool seen = false;
        // Set up before Show_Results(), which blocks while its dialog is open. The handler has to
        // close the dialog in the end, even when the request isn't found, or the call would never
        // return.
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<hospital::ResultViewerDialog *>(w);
            if (!d)
                return;
            QList<QTreeWidgetItem *> found = d->lvwRequests->findItems(request, Qt::MatchExactly, 0);
            if (found.size() == 1) {
                d->lvwRequests->setCurrentItem(found.first());
                // The row count is tested before the cells are read, so item(0, 1) is reached only
                // when that row exists. Grid columns 1 to 3 are value, flag and normal range.
                seen = found.first()->text(5) == QLatin1String("VERIFIED") && d->grdResults->rowCount() == 1 &&
                       d->grdResults->item(0, 1)->text() == QLatin1String("150") &&
                       d->grdResults->item(0, 2)->text() == QLatin1String("H") &&
                       d->grdResults->item(0, 3)->text() == QLatin1String("70 - 110") &&
                       d->lblSigned->text().contains(QLatin1String("Verified by"));
                // Printing happens while the dialog is open and its row is current; catchReport()
                // picks up the sheet.
                QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
            }
            QTest::mouseClick(d->cmdClose, Qt::LeftButton);
        });
        viewer.Show_Results();
        QVERIFY(seen);
        QVERIFY2(text.contains(QStringLiteral("150")), qPrintable(text + m_session->messages.last()));
        QVERIFY(text.contains(QStringLiteral("Lab No.: ") + request));

        // The blood bank's view leaves out the other sections.
        viewer.setViewMode(QStringLiteral("2"));
        // Posted for the same patient, so the list differs by section and not by person. Finding
        // this request also proves that the dialog was read: with an empty list, the check that
        // the other one is missing would pass for nothing.
        const QString crossmatch = postLine(c(), p, QStringLiteral("602"));
        QStringList shown;
        whenModal([&](QWidget *w) {
            if (auto *d = qobject_cast<hospital::ResultViewerDialog *>(w)) {
                for (int i = 0; i < d->lvwRequests->topLevelItemCount(); ++i)
                    shown << d->lvwRequests->topLevelItem(i)->text(0);
                QTest::mouseClick(d->cmdClose, Qt::LeftButton);
            }
        });
        viewer.Show_Results();
        QVERIFY(shown.contains(crossmatch));
        QVERIFY(!shown.contains(request));
    }

    // Three urinalyses of one patient: a table of 3 rows, and its turned copy.
    void theUrinalysisTableIsTransposed()
    {
        const Patient p = admittedPatient(c());
        QStringList requests;
        // Each request gets its own colour text, "YELLOW 0" to "YELLOW 2", so a value can be
        // traced to its request after the table is turned.
        for (int i = 0; i < 3; ++i) {
            const QString r = postLine(c(), p, QStringLiteral("501"));
            db::Transaction t(c());
            c().call(QStringLiteral("Lab_ResultEntry_Save"), {r, QStringLiteral("0"), QString(), QStringLiteral("E0104")});
            c().call(QStringLiteral("Lab_ResultEntry_SaveLine"),
                     {r, 1, QStringLiteral("501"), QStringLiteral("YELLOW %1").arg(i), QString(), QString(), QString(),
                      QString(), QString(), QString(), QStringLiteral("E0104"), QStringLiteral("0"), QStringLiteral("Color")});
            t.commit();
            requests << r;
        }
        // The form takes its patient from this setting, so it is written before Form_Load().
        settings::setValue(settings::laboratoryApplication(), QStringLiteral("Results"), QStringLiteral("TabularPatient"),
                           p.hospNum);
        results::frmTabularResult s;
        s.Form_Load();
        const int cols = s.MSHFlexGrid1->Cols();
        // One heading row and three requests make 4 rows; turned, they become the 4 columns of the
        // second grid.
        QCOMPARE(s.MSHFlexGrid1->Rows(), 4);
        QCOMPARE(s.MSHFlexGrid2->Rows(), cols);
        QCOMPARE(s.MSHFlexGrid2->Cols(), 4);
        // The first result column (the request numbers) along the top row.
        QCOMPARE(s.MSHFlexGrid2->TextMatrix(0, 1), requests.at(2));
        // The newest request comes first: requests.at(2) is in column 1 and requests.at(0) in
        // column 3.
        QCOMPARE(s.MSHFlexGrid2->TextMatrix(0, 3), requests.at(0));
        QCOMPARE(s.MSHFlexGrid1->TextMatrix(0, 3), QStringLiteral("Color"));
        // Column c of the first grid becomes row c - 1 of the second. Request numbers move from
        // column 1 to row 0, and "Color" from column 3 to row 2, where the newest request shows
        // "YELLOW 2".
        QCOMPARE(s.MSHFlexGrid2->TextMatrix(2, 1), QStringLiteral("YELLOW 2"));
        // The headings aren't carried over, so the first column stays blank. The shift by one row
        // also leaves the last row without a source column, and it stays blank too.
        for (int r = 0; r < s.MSHFlexGrid2->Rows(); ++r)
            QVERIFY(s.MSHFlexGrid2->TextMatrix(r, 0).isEmpty());
        for (int c = 0; c < 4; ++c)
            QVERIFY(s.MSHFlexGrid2->TextMatrix(cols - 1, c).isEmpty());
    }

    // The sections: a chosen section shows its own results; the chemistry
    // matrix has a column per day with values, the rest hidden.
    void theSectionsShowTheirResults()
    {
        const Patient p = admittedPatient(c());
        // Two results of the same test, the first moved back two days below, so the matrix needs
        // two day columns with an empty day between them.
        const QString one = postLine(c(), p, QStringLiteral("201"));
        const QString two = postLine(c(), p, QStringLiteral("201"));
        saveResult(one, QStringLiteral("150.50"), false);
        saveResult(two, QStringLiteral("90"), false);
        // The second result two days later.
        c().execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET ResultDate = ? WHERE RequestNum = ?"),
                    {dates::stored(QDateTime::currentDateTime().addDays(-2)), one.toLongLong()});
        results::Form1 s;
        s.Form_Load();
        QCOMPARE(s.cboSections->itemText(0), QStringLiteral("ALL"));
        // The entry's text is built by the form's own function, so the test doesn't depend on how
        // name and code are joined.
        const int chemistry = s.cboSections->findText(results::Form1::sectionItem(QStringLiteral("CLINICAL CHEMISTRY"), QStringLiteral("2")));
        const int hematology = s.cboSections->findText(results::Form1::sectionItem(QStringLiteral("HEMATOLOGY"), QStringLiteral("1")));
        // findText() gives -1 when nothing matches, and 0 is "ALL", so a real section must lie
        // above 0.
        QVERIFY(chemistry > 0);
        QVERIFY(hematology > 0);
        QCOMPARE(s.GridEntry1->Cols(), 6);
        QCOMPARE(s.GridEntry1->BackColor(), QColor(Qt::white));

        s.cboSections->setCurrentIndex(hematology);
        // The handler is called directly after the index is set, so the check doesn't depend on a
        // signal arriving.
        s.cboSections_Click();
        QCOMPARE(s.GridEntry1->BackColor(), QColor(255, 128, 128));
        // Starts at 1 to skip the heading row; no row of another section may remain.
        for (int r = 1; r < s.GridEntry1->Rows(); ++r)
            QCOMPARE(s.GridEntry1->CellText(r, 5), QStringLiteral("HEMATOLOGY"));

        s.cboSections->setCurrentIndex(chemistry);
        s.cboSections_Click();
        // In the matrix, row 0 holds the headings and row 1 the section's name. Column 1 holds the
        // normal values, so days start at column 2 and results at row 2.
        QCOMPARE(s.GridEntry1->CellText(0, 1), QStringLiteral("NORMAL VALUES"));
        QCOMPARE(s.GridEntry1->CellText(1, 0), QStringLiteral("CLINICAL CHEMISTRY"));
        int shown = 0;
        QStringList cells;
        for (int c = 2; c < s.GridEntry1->Cols(); ++c) {
            // A hidden day keeps its column with width 0, so shown days are counted by width and
            // not by the number of columns.
            if (s.GridEntry1->ColWidth(c) > 0)
                ++shown;
            for (int r = 2; r < s.GridEntry1->Rows(); ++r)
                if (!s.GridEntry1->CellText(r, c).isEmpty())
                    cells << s.GridEntry1->CellText(0, c) + QLatin1Char('=') + s.GridEntry1->CellText(r, c);
        }
        const QString today = dates::mdyShort(QDate::currentDate());
        const QString before = dates::mdyShort(QDate::currentDate().addDays(-2));
        // Entries have the form "day=value, value". The part after the day is split and compared
        // whole: "150.5, 90" contains "90", but "190" would not. The stored 150.50 is looked for
        // as 150.5, without its closing zero.
        const auto has = [&](const QString &day, const QString &value) {
            return std::any_of(cells.cbegin(), cells.cend(), [&](const QString &x) {
                return x.startsWith(day + QLatin1Char('=')) && x.mid(day.size() + 1).split(QStringLiteral(", ")).contains(value);
            });
        };
        QVERIFY2(has(before, QStringLiteral("150.5")), qPrintable(cells.filter(before).join(QLatin1Char(';'))));
        QVERIFY(has(today, QStringLiteral("90")));
        // A lower bound, since other days with results may be shown as well.
        QVERIFY(shown >= 2);
        // Cols() - 2 is the number of day columns, so at least one of them must be hidden.
        QVERIFY(shown < s.GridEntry1->Cols() - 2); // the day between has no result: hidden
    }
};

// The moc file is included after the class because a Q_OBJECT class defined in a .cpp needs its
// generated code in the same translation unit.
LAB_TEST_MAIN(tst_ResultsInquiry)
#include "tst_resultsinquiry.moc"
