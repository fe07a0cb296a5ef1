// The result screens, worked as their users do, with the result-entry
// component's double: the hand-off, the random entry list, the editing
// list, the verification list and the deletion of a wrong result.
#include "core/reportprompts.h"
#include "core/session.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "results/clsGetPXRequestInfo.h"
#include "results/frmEditResult.h"
#include "results/frmRandomEntry.h"
#include "results/frmRequestNumEntry.h"
#include "results/frmResultEntry.h"
#include "results/frmResultVerification.h"
#include "tests/results/resultfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;

// Drives the real result screens with simulated keys and clicks, while a double stands in for the
// result-entry component and records the calls made to it. open() shows a screen modally and runs
// a test's steps inside it; the steps put what they see into local variables, which the test
// compares after the screen has closed. Where a screen hands a request over, the double's
// onResultEntry callback plays the technologist by saving or verifying in the database, and the
// test then looks at how the list reacts. Session, messages and patient are new for each test, and
// the shared request header is released around it.
class tst_ResultScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Owns the connection, the recorded messages and the component doubles, so c() can be used
    // only between init() and cleanup().
    std::unique_ptr<LoggedInSession> m_session;
    Patient m_patient;

    db::Connection &c() { return *m_session->connection; }

    // Shows a screen by name and runs work on it. A failed QVERIFY or QCOMPARE inside work returns
    // from that function alone and the test goes on, so results are kept in variables whose
    // starting values fail the later checks if work stops early or never runs.
    template <class Screen>
    ui::ScreenResult open(const QString &name, const ui::ScreenProperties &properties, std::function<void(Screen *)> work)
    {
        // Has to be set up before showModal, which does not return until the screen is closed. A
        // modal widget of another type gives a null cast and is left alone.
        whenModal([work](QWidget *w) {
            if (auto *s = qobject_cast<Screen *>(w)) {
                [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(s); // it has the keyboard, as for its user
                work(s);
                if (s->isVisible()) // a failed step leaves no screen behind
                    s->Unload();
            }
        });
        return ui::screens().showModal(name, properties);
    }
    // The request line given its result by the component's window, as a
    // technologist saves it there.
    void saveResult(const QString &request, const QString &value = QStringLiteral("101"))
    {
        // The same two calls as a real entry, in one transaction so that no half-saved result
        // remains if the second throws. The "0" marks a new entry, not a change.
        db::Transaction t(c());
        c().call(QStringLiteral("Lab_ResultEntry_Save"), {request, QStringLiteral("0"), QString(), QStringLiteral("E0104")});
        c().call(QStringLiteral("Lab_ResultEntry_SaveLine"),
                 {request, 1, QStringLiteral("201"), value, QString(), QString(), QString(), QString(), QString(),
                  QString(), QStringLiteral("E0104")});
        t.commit();
    }
    static QStringList callNames(const FakeResultEntry &e) { return e.names(); }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("ACDE"));
        m_session->useRealScreens();
        m_patient = admittedPatient(c());
        // The request header is shared state outside the session. Releasing it here and in
        // cleanup() keeps a test from starting with the header another test has read.
        results::ReleaseResultRequestHeader();
    }
    void cleanup()
    {
        results::ReleaseResultRequestHeader();
        m_session.reset();
    }

    // The five values in their order, then the request number as shown.
    void theHandOffGivesTheComponentItsValues_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("entryMode");
        QTest::addColumn<bool>("clerk");
        QTest::newRow("per batch") << false << 0 << false;
        QTest::newRow("per exam, clerk") << false << 1 << true;
        QTest::newRow("editing") << true << 1 << false;
    }
    // The number is passed with a blank before it and two after it. The screen must show it that
    // way, still find the patient for it, and give the component the same text, blanks included.
    void theHandOffGivesTheComponentItsValues()
    {
        QFETCH(bool, editing);
        QFETCH(int, entryMode);
        QFETCH(bool, clerk);
        // Set before the screen opens, because the hand-off passes this mode on as the component's
        // Clerk value.
        core::session().ClerkMode = clerk;
        const QString request = postLine(c(), m_patient, QStringLiteral("201"));
        const QString shown = QStringLiteral(" ") + request + QStringLiteral("  ");
        bool closed = false;
        open<results::frmResultEntry>(QStringLiteral("frmResultEntry"),
                                      {{QStringLiteral("RequestNum"), shown},
                                       {QStringLiteral("EditMode"), editing},
                                       {QStringLiteral("EntryMode"), entryMode}},
                                      [&](results::frmResultEntry *s) {
                                          QCOMPARE(s->header.lblRequestNum->text(), shown);
                                          QCOMPARE(s->header.lblHospNum->text(), m_patient.hospNum);
                                          QCOMPARE(s->header.lblExamName->text(),
                                                   QStringLiteral("FASTING BLOOD SUGAR (FBS)"));
                                          // Entering the exam hands the request over and closes
                                          // the screen within the click, so the very next line can
                                          // record whether it is gone.
                                          QTest::mouseClick(s->cmdEnterExam, Qt::LeftButton);
                                          closed = !s->isVisible();
                                      });
        QVERIFY(closed);
        QCOMPARE(m_session->components.resultEntries.size(), 1);
        const FakeResultEntry &e = *m_session->components.resultEntries.first();
        // The order is part of the check: Show_ResultEntry must come last, after the five values
        // it works with have been set.
        QCOMPARE(e.names(), (QStringList{"EmployeeCode", "EmployeeName", "EditMode", "EntryMode", "Clerk",
                                         "Show_ResultEntry"}));
        // The employee is the logged-in user, E0102, given as both code and name.
        QCOMPARE(e.last(QStringLiteral("EmployeeCode")).toString(), QStringLiteral("E0102"));
        QCOMPARE(e.last(QStringLiteral("EmployeeName")).toString(), QStringLiteral("MARIA CRISTINA L. SANTOS, RMT"));
        QCOMPARE(e.last(QStringLiteral("EditMode")).toBool(), editing);
        QCOMPARE(e.last(QStringLiteral("EntryMode")).toInt(), entryMode);
        QCOMPARE(e.last(QStringLiteral("Clerk")).toBool(), clerk);
        QCOMPARE(e.last(QStringLiteral("Show_ResultEntry")).toString(), shown);
        // The hand-off also releases the shared header, so nothing of this patient is left for the
        // next opening.
        QVERIFY(!results::HasResultRequestHeader());
    }

    // The longer reading takes the number as written.
    void theExtendedHeader()
    {
        const QString request = postLine(c(), m_patient, QStringLiteral("201"));
        results::clsGetRequestInfo info;
        info.RequestNum = request;
        // The number is set as a field first and then read by the call. Its return value is the
        // sole sign of a miss: after the failed reading of 555555 the object still gives the first
        // patient's HospNum.
        QVERIFY(info.Get_RequestInformation());
        QCOMPARE(info.HospNum(), m_patient.hospNum);
        QVERIFY(info.RequestDate().isValid());
        QVERIFY(!info.Age().isEmpty());
        info.RequestNum = QStringLiteral("555555");
        QVERIFY(!info.Get_RequestInformation());
        QCOMPARE(info.HospNum(), m_patient.hospNum); // kept
    }

    // The editing list leaves the entry mode as the last random entry set it.
    void theEntryModeIsKeptBetweenOpenings()
    {
        const QString request = postLine(c(), m_patient, QStringLiteral("201"));
        // Opens the screen, hands over and returns the EntryMode that the newest component
        // received. Each opening makes its own component, hence last().
        auto handOff = [&](const ui::ScreenProperties &properties) {
            open<results::frmResultEntry>(QStringLiteral("frmResultEntry"), properties,
                                          [](results::frmResultEntry *s) { QTest::mouseClick(s->cmdEnterExam, Qt::LeftButton); });
            return m_session->components.resultEntries.last()->last(QStringLiteral("EntryMode")).toInt();
        };
        // No EntryMode among these properties: that is how the editing list opens the screen, and
        // what makes it fall back on the kept mode.
        const ui::ScreenProperties fromEditing{{QStringLiteral("RequestNum"), request}, {QStringLiteral("EditMode"), true}};
        // The three openings depend on their order: 0 before any mode was given, 1 when it is
        // given, then 1 again from the kept value. The first also needs a fresh start, since an
        // earlier test may have ended with mode 1.
        QCOMPARE(handOff(fromEditing), 0);
        QCOMPARE(handOff({{QStringLiteral("RequestNum"), request},
                          {QStringLiteral("EditMode"), false},
                          {QStringLiteral("EntryMode"), 1}}),
                 1);
        QCOMPARE(handOff(fromEditing), 1);
    }

    // Opens the screen for a STAT and then a routine request and reads the band's colour while it
    // is shown: light red for the first, dark blue for the second. Leaving by Exit also shows that
    // a component is made on opening, before anything is handed to it.
    void theBandIsRedForAStatRequestOnly()
    {
        const QString stat = postLine(c(), m_patient, QStringLiteral("201"), QStringLiteral("Y"));
        const QString routine = postLine(c(), m_patient, QStringLiteral("201"));
        QList<QColor> bands;
        for (const QString &request : {stat, routine}) {
            open<results::frmResultEntry>(QStringLiteral("frmResultEntry"),
                                          {{QStringLiteral("RequestNum"), request}, {QStringLiteral("EditMode"), false}},
                                          [&](results::frmResultEntry *s) {
                                              bands << s->header.Shape1->palette().color(QPalette::Window);
                                              QTest::mouseClick(s->cmdExit, Qt::LeftButton);
                                          });
        }
        QCOMPARE(bands, (QList<QColor>{QColor(255, 192, 192), QColor(0, 0, 128)}));
        // Exit made the component and handed it nothing.
        QCOMPARE(m_session->components.resultEntries.size(), 2);
        for (const auto &e : m_session->components.resultEntries)
            QVERIFY(e->calls.isEmpty());
    }

    // Never handed over under another patient's header.
    void aRequestNotFoundIsRefused()
    {
        const QString request = postLine(c(), m_patient, QStringLiteral("201"));
        // Reads a real patient's header first, so that there is an old one which the failed
        // opening could wrongly show.
        results::ResultRequestHeader().GetPatientRequestInfo(request);
        // Called directly and not through open(), as there are no steps to work on a screen that
        // refuses its request.
        const ui::ScreenResult r = ui::screens().showModal(
            QStringLiteral("frmResultEntry"), {{QStringLiteral("RequestNum"), QStringLiteral("888888")},
                                               {QStringLiteral("EditMode"), false}});
        // opened is true even for the refused request, so a caller cannot tell the refusal from
        // it. The signs are the message, the missing component and the screen, which still exists
        // but is hidden.
        QVERIFY(r.opened);
        QCOMPARE(m_session->messages.last(), QStringLiteral("Request 888888 was not found."));
        QVERIFY(m_session->components.resultEntries.isEmpty());
        QVERIFY(!ui::ScreenRegistry::instance().existing(QStringLiteral("frmResultEntry"))->isVisible());
    }

    // A digit first searches by number; anything else by name. The list
    // shows the type under position 5 and hands on the number of position 19.
    void theRandomListSearchesAndHandsOn()
    {
        const QString request = postLine(c(), m_patient, QStringLiteral("201"), QStringLiteral("Y"));
        // The double saves a result for the number it is given, as the component's own window
        // would. Without this the request would still be a current entry and would stay on the
        // list.
        m_session->components.onResultEntry = [&](const QString &number) { saveResult(number); };
        QStringList found;
        QString typeShown, handed;
        bool disabledAfter = false;
        m_session->messages.clear();
        open<results::frmRandomEntry>(
            QStringLiteral("frmRandomEntry"),
            {{QStringLiteral("SectionID"), QStringLiteral("2")},
             {QStringLiteral("mode"), 1},
             {QStringLiteral("SectionHeading"), QStringLiteral("CLINICAL CHEMISTRY    ")}},
            [&](results::frmRandomEntry *s) {
                // The first showing greets with the prompt.
                found << m_session->messages.last();
                // The leading blank means that the text does not start with a digit, so the ID
                // number is searched as a name and nobody is found.
                QTest::keyClicks(s->txtLastName, QStringLiteral(" ") + m_patient.idNum);
                QTest::keyClick(s->txtLastName, Qt::Key_Return);
                found << m_session->messages.last();
                s->txtLastName->clear();
                // Typed in small letters, yet the box must hold the name as the patient has it, so
                // the typing is turned into capitals.
                QTest::keyClicks(s->txtLastName, m_patient.lastName.toLower());
                QCOMPARE(s->txtLastName->text(), m_patient.lastName);
                QTest::keyClick(s->txtLastName, Qt::Key_Return);
                QVERIFY(s->grdEntries->isEnabled());
                // Row 0 holds the headings. If the request is missing, the loop ends with row
                // equal to Rows(), which the check after it catches before the row is used.
                int row = 1;
                while (row < s->grdEntries->Rows() && s->grdEntries->TextMatrix(row, 19) != request)
                    ++row;
                QVERIFY(row < s->grdEntries->Rows());
                // The screen exchanges two columns of the procedure's list:
                // lab_get_byidnumresultentries gives the number at 5 and the type at 19, while the
                // grid shows Type at 5 and Lab # at 19. Code reading the grid must use the grid's
                // positions.
                QCOMPARE(s->grdEntries->TextMatrix(0, 5), QStringLiteral("Type"));
                QCOMPARE(s->grdEntries->TextMatrix(0, 19), QStringLiteral("Lab #"));
                typeShown = s->grdEntries->TextMatrix(row, 5);
                s->grdEntries->setRow(row);
                // Set before the click on Select, because that click opens the hand-off screen
                // modally and returns only when it has been closed.
                whenModal([](QWidget *w) {
                    if (auto *h = qobject_cast<results::frmResultEntry *>(w))
                        QTest::mouseClick(h->cmdEnterExam, Qt::LeftButton);
                });
                QTest::mouseClick(s->cmdSelect, Qt::LeftButton);
                handed = m_session->components.resultEntries.last()->last(QStringLiteral("Show_ResultEntry")).toString();
                // Back from the hand-off: the entry given its result is gone.
                auto listed = [&] {
                    for (int r = 1; r < s->grdEntries->Rows(); ++r)
                        if (s->grdEntries->TextMatrix(r, 19) == request)
                            return true;
                    return false;
                };
                // Keeps the event loop running until the list has been searched again, as the
                // refresh need not be finished when the click returns.
                QTRY_VERIFY(!listed());
                // One row means that just the headings are left, and then the grid has to be
                // disabled. With entries of other requests still listed it may stay enabled.
                disabledAfter = !s->grdEntries->isEnabled() || s->grdEntries->Rows() > 1;
                QTest::keyClick(s->txtLastName, Qt::Key_Escape);
            });
        QCOMPARE(found, (QStringList{QStringLiteral("Please type the LastName of Patient you want to search."),
                                     QStringLiteral("No patient found!")}));
        QCOMPARE(typeShown, QStringLiteral("STAT"));
        QCOMPARE(handed, request);
        QVERIFY(disabledAfter);
        // The mode of 1 given to the list has travelled through the hand-off screen to the
        // component as its EntryMode.
        QCOMPARE(m_session->components.resultEntries.last()->last(QStringLiteral("EntryMode")).toInt(), 1);
        QCOMPARE(statusOf(c(), request), QStringLiteral("W"));
    }

    // Refresh searches the last search's text, not the box's; without an
    // earlier search it prompts.
    void refreshRepeatsTheLastSearch()
    {
        const QString request = postLine(c(), m_patient, QStringLiteral("201"));
        int rowsAfterRefresh = 0;
        QString refreshedLast;
        QStringList prompts;
        open<results::frmRandomEntry>(QStringLiteral("frmRandomEntry"),
                                      {{QStringLiteral("SectionID"), QStringLiteral("2")}, {QStringLiteral("mode"), 0}},
                                      [&](results::frmRandomEntry *s) {
                                          // Refresh is off until a search has been tried. Even the
                                          // empty one below, which gives nothing but the prompt,
                                          // turns it on.
                                          QVERIFY(!s->cmdRefresh->isEnabled());
                                          QTest::keyClick(s->txtLastName, Qt::Key_Return); // empty: the prompt
                                          QVERIFY(s->cmdRefresh->isEnabled());
                                          // The ID number is typed but not searched, so the last
                                          // search text is still empty and Refresh must prompt
                                          // again. Messages are cleared first so that this prompt
                                          // is the only one collected.
                                          QTest::keyClicks(s->txtLastName, m_patient.idNum);
                                          m_session->messages.clear();
                                          QTest::mouseClick(s->cmdRefresh, Qt::LeftButton);
                                          prompts = m_session->messages.texts();
                                          QTest::mouseClick(s->cmdSearch, Qt::LeftButton);
                                          s->txtLastName->clear();
                                          // A text that should find nobody: if Refresh took the
                                          // box's content, the rows would be gone and the check
                                          // for more than the heading row would fail.
                                          QTest::keyClicks(s->txtLastName, QStringLiteral("ZZZNOBODY"));
                                          QTest::mouseClick(s->cmdRefresh, Qt::LeftButton);
                                          rowsAfterRefresh = s->grdEntries->Rows();
                                          refreshedLast = s->LastSearchText();
                                          // Adds " found" once for each row with the request. The
                                          // expected text has it once, so a missing request and
                                          // one listed twice both fail.
                                          for (int r = 1; r < s->grdEntries->Rows(); ++r)
                                              if (s->grdEntries->TextMatrix(r, 19) == request)
                                                  refreshedLast += QStringLiteral(" found");
                                          QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
                                      });
        QCOMPARE(prompts, QStringList{QStringLiteral("Please type the LastName of Patient you want to search.")});
        QVERIFY(rowsAfterRefresh > 1);
        QCOMPARE(refreshedLast, m_patient.idNum + QStringLiteral(" found"));
    }

    // Puts a verified and an unverified result side by side in a patient's editing list, hands the
    // unverified one over, and expects its row to turn into a verified one when the list comes
    // back.
    void theEditingListShowsVerificationAndHandsOn()
    {
        const QString verified = postLine(c(), m_patient, QStringLiteral("201"));
        const QString open_ = postLine(c(), m_patient, QStringLiteral("201"));
        saveResult(verified);
        saveResult(open_);
        c().call(QStringLiteral("Lab_ResultEntry_Verify"), {verified, QStringLiteral("E0102")});
        // The component verifies what it is given, as a colleague might meanwhile.
        m_session->components.onResultEntry = [&](const QString &number) {
            c().call(QStringLiteral("Lab_ResultEntry_Verify"), {number, QStringLiteral("E0102")});
        };
        QString verifiedBy, emptyDate, handed;
        bool redAfter = false;
        open<results::frmEditResult>(
            QStringLiteral("frmEditResult"),
            {{QStringLiteral("HospNum"), m_patient.hospNum}, {QStringLiteral("PatientName"), m_patient.lastName}},
            [&](results::frmEditResult *s) {
                QVERIFY(s->grdResults->isEnabled());
                // The columns are those of LAB_ResultEditing_GetPatientExams: 3 the date verified,
                // 4 the verifier, 5 the request number. Rows are found by number, so their order
                // does not matter.
                QTreeWidgetItem *v = nullptr, *o = nullptr;
                for (int i = 0; i < s->grdResults->topLevelItemCount(); ++i) {
                    QTreeWidgetItem *item = s->grdResults->topLevelItem(i);
                    if (item->text(5) == verified)
                        v = item;
                    if (item->text(5) == open_)
                        o = item;
                }
                QVERIFY(v && o);
                verifiedBy = v->text(4);
                QVERIFY(!v->text(3).isEmpty());
                emptyDate = o->text(3);
                QVERIFY(v->icon(0).pixmap(16).toImage() != o->icon(0).pixmap(16).toImage());
                // The picture of the unverified icon is kept as a copy, because the hand-off may
                // rebuild the list and leave the item pointers invalid. From here on the row is
                // looked up again by its number.
                const QImage blue = o->icon(0).pixmap(16).toImage();
                whenModal([](QWidget *w) {
                    if (auto *h = qobject_cast<results::frmResultEntry *>(w))
                        QTest::mouseClick(h->cmdEnterExam, Qt::LeftButton);
                });
                // One click on a row is enough to hand it over. It goes to the viewport, where the
                // tree takes its mouse events and to which visualItemRect is relative.
                QTest::mouseClick(s->grdResults->viewport(), Qt::LeftButton, {},
                                  s->grdResults->visualItemRect(o).center());
                handed = m_session->components.resultEntries.last()->last(QStringLiteral("Show_ResultEntry")).toString();
                // Counts as verified when the icon differs from the kept one and the verifier's
                // column is filled; a row that is not there gives false.
                auto isRed = [&] {
                    for (int i = 0; i < s->grdResults->topLevelItemCount(); ++i) {
                        QTreeWidgetItem *item = s->grdResults->topLevelItem(i);
                        if (item->text(5) == open_)
                            return item->icon(0).pixmap(16).toImage() != blue && !item->text(4).isEmpty();
                    }
                    return false;
                };
                QTRY_VERIFY(isRed());
                // Read once more into a variable of the test, since a failed QTRY_VERIFY would
                // leave just the steps and not the test.
                redAfter = isRed();
                QTest::keyClick(s->grdResults, Qt::Key_Escape);
            });
        QCOMPARE(verifiedBy, QStringLiteral("MARIA CRISTINA L. SANTOS, RMT"));
        QCOMPARE(emptyDate, QString());
        QCOMPARE(handed, open_);
        QCOMPARE(m_session->components.resultEntries.last()->last(QStringLiteral("EditMode")).toBool(), true);
        QVERIFY(redAfter);
    }

    // Works the verification list down from two requests to none. The first goes by the Return key
    // and the second by mouse, and each is verified by the double during its hand-off, so the list
    // shrinks by itself and the screen closes when it is empty.
    void theVerificationListEmptiesAndCloses()
    {
        // One STAT and one routine request, so that the band's colour must change between the two
        // hand-offs.
        const QString first = postLine(c(), m_patient, QStringLiteral("201"), QStringLiteral("Y"));
        const QString second = postLine(c(), m_patient, QStringLiteral("201"));
        saveResult(first);
        saveResult(second);
        // Only these two wait in the section today.
        c().execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET VerifiedBy = 'E0102', VerifiedDate = ResultDate "
                                   "WHERE Status = 'W' AND VerifiedDate IS NULL AND RequestNum NOT IN (?, ?)"),
                    {first.toLongLong(), second.toLongLong()});
        const QString today = dates::workstation(QDate::currentDate());
        // The screen is opened without properties: it takes its dates from the report prompt and
        // its section from the session, so these are set before it opens.
        core::reportPrompt().ReportDateFrom = today;
        core::reportPrompt().ReportDateTo = today;
        core::session().CurrentSectionCode = QStringLiteral("2");
        QStringList shownWhileVerifying;
        QList<QColor> bands;
        // Runs while the list screen is still in the middle of its hand-off, which is the moment
        // to look at it: the header shows the request in hand and the details frame is hidden. The
        // verification comes last, after these looks.
        m_session->components.onResultEntry = [&](const QString &number) {
            auto *s = qobject_cast<results::frmResultVerification *>(
                ui::ScreenRegistry::instance().existing(QStringLiteral("frmResultVerification")));
            shownWhileVerifying << s->header.lblRequestNum->text();
            bands << s->header.Shape1->palette().color(QPalette::Window);
            QVERIFY(!s->fraDetails->isVisible());
            c().call(QStringLiteral("Lab_ResultEntry_Verify"), {number, QStringLiteral("E0102")});
        };
        // -1 is a count the list cannot have, so steps that never ran cannot pass for a result.
        int rowsAfterFirst = -1;
        open<results::frmResultVerification>(
            QStringLiteral("frmResultVerification"), {}, [&](results::frmResultVerification *s) {
                QCOMPARE(s->grdResults->topLevelItemCount(), 2);
                s->grdResults->setCurrentItem(s->grdResults->topLevelItem(0));
                QTest::keyClick(s->grdResults, Qt::Key_Return);
                // The hand-off takes place inside the key click, so the list is already shorter
                // here and the frame is back, with no waiting needed.
                rowsAfterFirst = s->grdResults->topLevelItemCount();
                QVERIFY(s->fraDetails->isVisible());
                // Taken after the first request has left, when the second has moved up to the top
                // row.
                const QPoint at = s->grdResults->visualItemRect(s->grdResults->topLevelItem(0)).center();
                QTest::mouseClick(s->grdResults->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(s->grdResults->viewport(), Qt::LeftButton, {}, at);
            });
        QCOMPARE(rowsAfterFirst, 1);
        // Exactly two hand-offs in list order: the click followed by the double click handed the
        // second request over once, not twice.
        QCOMPARE(shownWhileVerifying, (QStringList{first, second}));
        QCOMPARE(bands, (QList<QColor>{QColor(255, 192, 192), QColor(0, 0, 128)}));
        QCOMPARE(m_session->messages.last(), QStringLiteral("There are no exams to be verified!"));
        QVERIFY(!ui::ScreenRegistry::instance().existing(QStringLiteral("frmResultVerification"))->isVisible());
        // One component for the opening, every hand-off in verification.
        QCOMPARE(m_session->components.resultEntries.size(), 1);
        const FakeResultEntry &e = *m_session->components.resultEntries.first();
        // Compares the first hand-off's six calls; the second adds its own to the same double.
        // Unlike frmResultEntry, this screen sets VerifyMode and passes no EntryMode.
        QCOMPARE(e.names().mid(0, 6), (QStringList{"EmployeeCode", "EmployeeName", "EditMode", "Clerk", "VerifyMode",
                                                   "Show_ResultEntry"}));
        QVERIFY(e.last(QStringLiteral("VerifyMode")).toBool());
        QVERIFY(e.last(QStringLiteral("EditMode")).toBool());
    }

    // "new" is again replaced in the test by a request posted there, as no session exists yet when
    // this function runs.
    void theDeletionRefusesWhatItCannotDelete_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("Type the request number whose result is to be deleted.");
        QTest::newRow("unknown") << QStringLiteral("777777") << QStringLiteral("There is no request 777777.");
        QTest::newRow("without result") << QStringLiteral("new") << QStringLiteral("has no result to delete.");
    }
    // Tries numbers that have nothing to delete. The screen has to stay open with a message, so
    // that the user can correct the number.
    void theDeletionRefusesWhatItCannotDelete()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        if (typed == QLatin1String("new"))
            typed = postLine(c(), m_patient, QStringLiteral("201"));
        bool stayed = false;
        open<results::frmRequestNumEntry>(QStringLiteral("frmRequestNumEntry"), {}, [&](results::frmRequestNumEntry *s) {
            QTest::keyClicks(s->txtRequestNum, typed);
            QTest::keyClick(s->txtRequestNum, Qt::Key_Return);
            // Recorded before Escape, which closes the screen in any case.
            stayed = s->isVisible();
            QTest::keyClick(s->txtRequestNum, Qt::Key_Escape);
        });
        QVERIFY(stayed);
        // Matched at its end because the message for a newly posted request may begin with a
        // number that the data row cannot know.
        QVERIFY2(m_session->messages.last().endsWith(message), qPrintable(m_session->messages.last()));
        // A single Ok button shows that this was a notice: a refused number must not get as far as
        // the question whether to delete.
        QCOMPARE(m_session->messages.shown.last().buttons, ui::Buttons::Ok);
    }

    // Presses Return twice on the same typed number, answering No and then Yes. The first must
    // leave the result and the screen as they are, and the second must delete, close the screen
    // and log the user.
    void theDeletionAsksAndRecords()
    {
        const QString request = postLine(c(), m_patient, QStringLiteral("201"));
        saveResult(request);
        const QString typed = QStringLiteral(" ") + request;
        // No, the default, keeps the result and the screen.
        bool stayed = false;
        QString question;
        // Answers are queued in the order of the questions and before the screen opens, since each
        // question is asked and answered inside a key click.
        m_session->messages.answer(ui::Answer::No);
        m_session->messages.answer(ui::Answer::Yes);
        bool closed = false;
        open<results::frmRequestNumEntry>(QStringLiteral("frmRequestNumEntry"), {}, [&](results::frmRequestNumEntry *s) {
            QTest::keyClicks(s->txtRequestNum, typed);
            QTest::keyClick(s->txtRequestNum, Qt::Key_Return);
            // Still the question, so answering No brings no further message.
            question = m_session->messages.last();
            stayed = s->isVisible() && statusOf(c(), request) == QLatin1String("W");
            // Nothing is typed again: the number is still in the box after No, and Return asks
            // about the same request.
            QTest::keyClick(s->txtRequestNum, Qt::Key_Return);
            closed = !s->isVisible();
        });
        // The question repeats the number as typed, with its leading blank, while the closing
        // message has it without: two blanks before the number in the first, one in the second.
        QCOMPARE(question, QStringLiteral("Are you sure you want to delete the result of request ") + typed
                               + QStringLiteral("?"));
        QVERIFY(stayed);
        QVERIFY(closed);
        QCOMPARE(m_session->messages.last(),
                 QStringLiteral("The result of request %1 is deleted. You can now enter a new result.").arg(request));
        // The line was posted without an OR number and had no status, so deleting its result takes
        // it from "W" back to none.
        QCOMPARE(statusOf(c(), request), QString());
        const db::Recordset log = c().query(QStringLiteral("SELECT UserID FROM Laboratory..tbLabResultLog "
                                                           "WHERE RequestNum = ? AND Action = 'D'"),
                                            {request.toLongLong()});
        QVERIFY(log.recordCount() >= 1);
        // The log names the logged-in user E0102 as the one who deleted, not E0104, who had
        // entered the result.
        QCOMPARE(log.text(0), QStringLiteral("E0102"));
    }
};

// As this .cpp file declares its own Q_OBJECT class, the moc output has to be included after it.
LAB_TEST_MAIN(tst_ResultScreens)
#include "tst_resultscreens.moc"
