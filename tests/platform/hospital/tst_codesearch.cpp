/*
 * Exercises a code search that takes a typed text and a kind, run against the data of a
 * SearchFixture. A test builds a component with started(), calls SearchListing inside
 * answeringDialogs, then compares the returned flag, Cancelled() and the record of that kind. An
 * exact code is expected to be taken with no dialog; other text opens a SearchDialog, which a
 * callback reads with look() and answers with keys or the mouse. The fixture serves the whole run,
 * while the scripted messages are renewed around each test, so a stray message fails the test that
 * caused it.
 */
#include "platform/hospital/codesearch.h"
#include "tests/platform/hospital/searchfixture.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QTableView>

using namespace testsupport;
using Kind = hospital::ICodeSearch::Kind;

// The tests share one fixture and just search in it. A test that changed its data would disturb
// those that run later.
class tst_CodeSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<SearchFixture> m_fixture;
    // Replaced in init() and checked in cleanup(), so what it holds belongs to a single test or
    // data row.
    std::unique_ptr<ScriptedMessages> m_messages;

    // Gives a new component on each call, so records and the cancelled flag of an earlier test
    // cannot leak in. Search mode has to be on for a list to open, and the connection has to be
    // set for anything to be found. The company name ends up in the dialog's title, which
    // listChoice() checks.
    std::unique_ptr<CodeSearchForm::clsCodeSearch> started()
    {
        auto c = std::make_unique<CodeSearchForm::clsCodeSearch>();
        c->setMTS_Server(QString());
        c->Initialize_Classes();
        c->setCompanyName(QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL"));
        c->setSearchMode(true);
        c->setConnection(m_fixture->open());
        return c;
    }

    // The code of the kind's record after a search.
    static QString recordCode(const hospital::ICodeSearch &c, int kind)
    {
        // The enumerators convert to int, which lets them label a switch on an int. A kind without
        // a record here gives an empty string, the same as a record that holds nothing.
        switch (kind) {
        case Kind::Addresses: return c.AddressRecord().ResultCode;
        case Kind::Doctors: return c.DoctorRecord().ResultCode;
        case Kind::LaboratoryExams: return c.LABExamRecord().ResultCode;
        case Kind::LaboratorySections: return c.LABSectionRecord().ResultCode;
        default: return {};
        }
    }

private slots:
    // Qt Test runs this once before the first test, but init() and cleanup() around each data row.
    void initTestCase() { m_fixture = std::make_unique<SearchFixture>(); }
    void init() { m_messages = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        // Joining the texts puts the unexpected messages into the failure output.
        QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        m_messages.reset();
    }

    void exactCodeIsTakenWithoutAList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("code");
        // The int() is needed: Qt Test wants a value of the very type given to addColumn, and an
        // enumerator is not an int there.
        QTest::newRow("zip code") << int(Kind::Addresses) << "1004" << "1004";
        QTest::newRow("doctor") << int(Kind::Doctors) << "1012" << "1012";
        // Blanks around the text do not stop it from being an exact code: " 1012 " gives 1012.
        QTest::newRow("doctor, blanks around") << int(Kind::Doctors) << " 1012 " << "1012";
        QTest::newRow("exam") << int(Kind::LaboratoryExams) << "205" << "205";
        QTest::newRow("section letter in lower case") << int(Kind::LaboratorySections) << "h" << "H";
    }
    void exactCodeIsTakenWithoutAList()
    {
        QFETCH(int, kind);
        QFETCH(QString, criteria);
        QFETCH(QString, code);
        auto search = started();
        bool found = false;
        // With no callback and an expected count of 0, a list that opened would be counted and
        // fail the comparison.
        QCOMPARE(answeringDialogs(nullptr, [&]() { found = search->SearchListing(criteria, kind); }), 0);
        QVERIFY(found);
        QVERIFY(!search->Cancelled());
        QCOMPARE(recordCode(*search, kind), code);
    }

    // One component serves four kinds in turn. Each search fills the record of its own kind, and
    // the fields are read before the next search starts.
    void recordsCarryTheFieldsOfTheirKind()
    {
        auto search = started();
        QVERIFY(search->SearchListing(QStringLiteral("1006"), Kind::Addresses));
        QCOMPARE(search->AddressRecord().Town, QStringLiteral("BINONDO, MANILA"));
        QCOMPARE(search->AddressRecord().Province, QStringLiteral("METRO MANILA"));
        QVERIFY(search->SearchListing(QStringLiteral("1013"), Kind::Doctors));
        QCOMPARE(search->DoctorRecord().LastName, QStringLiteral("SANTOS"));
        QCOMPARE(search->DoctorRecord().FirstName, QStringLiteral("BENITO"));
        QVERIFY(search->SearchListing(QStringLiteral("901"), Kind::LaboratoryExams));
        const hospital::LabExamEntry exam = search->LABExamRecord();
        QCOMPARE(exam.LabExam, QStringLiteral("LIPID PROFILE"));
        QCOMPARE(exam.Form, QStringLiteral("C"));
        QCOMPARE(exam.RateA, 1105.0);
        QCOMPARE(exam.RateE, 765.0);
        QVERIFY(search->SearchListing(QStringLiteral("2"), Kind::LaboratorySections));
        QCOMPARE(search->LABSectionRecord().LabSection, QStringLiteral("CLINICAL CHEMISTRY"));
    }

    // What the list shows and what it gives back, kind by kind.
    void listChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("shownCriteria");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("pick");
        // The listed codes are compared in order, so these rows fix the sorting as well as the
        // filtering.
        QTest::newRow("doctors by last name, inactive left out")
            << int(Kind::Doctors) << "SANTOS" << "SANTOS" << QStringList{"1012", "1013"} << "1013";
        // For doctors the comma parts the last name from the start of the first name: SANTOS, BEN
        // keeps 1013 (BENITO) and drops 1012.
        QTest::newRow("doctor's name in lower case, first name after a comma")
            << int(Kind::Doctors) << "santos, ben" << "SANTOS, BEN" << QStringList{"1013"} << "1013";
        QTest::newRow("doctors whose code starts so") << int(Kind::Doctors) << "101" << "101"
                                                      << QStringList{"1010", "1011", "1012", "1013"} << "1010";
        // Names match from their start: MA finds MALATE (1004) but not BINONDO, MANILA (1006),
        // which has the letters further in.
        QTest::newRow("towns from the start of their name")
            << int(Kind::Addresses) << "Ma" << "MA" << QStringList{"1004"} << "1004";
        // A town may itself contain a comma, so the text is matched whole instead of being split
        // as a doctor's name is.
        QTest::newRow("a comma belongs to the town")
            << int(Kind::Addresses) << "sta. cruz (south), m" << "STA. CRUZ (SOUTH), M" << QStringList{"1003"} << "1003";
        QTest::newRow("exams by name") << int(Kind::LaboratoryExams) << "CREAT" << "CREAT"
                                       << QStringList{"205", "1010"} << "1010";
        // Digits match the start of the code, and the rows then come in numeric order: 101, 102,
        // 1010. Sorted by name, or by code as text, 1010 would stand before 102.
        QTest::newRow("exams by the digits of their code")
            << int(Kind::LaboratoryExams) << "10" << "10" << QStringList{"101", "102", "1010"} << "102";
        QTest::newRow("every active doctor, by name")
            << int(Kind::Doctors) << "" << "" << QStringList{"1010", "1011", "1012", "1013"} << "1012";
        // The inactive exam 111 is listed too, whereas the doctor and section lists leave inactive
        // entries out.
        QTest::newRow("every exam, by name") << int(Kind::LaboratoryExams) << "" << ""
                                             << QStringList{"101", "205", "1010", "201", "111", "901", "102"} << "111";
        QTest::newRow("every active section, by name")
            << int(Kind::LaboratorySections) << "" << "" << QStringList{"2", "1", "H"} << "H";
    }
    void listChoice()
    {
        QFETCH(int, kind);
        QFETCH(QString, criteria);
        QFETCH(QString, shownCriteria);
        QFETCH(QStringList, listed);
        QFETCH(QString, pick);
        auto search = started();
        DialogSeen seen;
        bool found = false;
        const int dialogs = answeringDialogs(
            [&](hospital::SearchDialog *d) {
                // The contents must be read before chooseRow(), which ends the dialog.
                seen = look(d);
                chooseRow(d, pick);
            },
            [&]() { found = search->SearchListing(criteria, kind); });
        QCOMPARE(dialogs, 1);
        QCOMPARE(seen.criteria, shownCriteria);
        QCOMPARE(seen.firstColumn, listed);
        QVERIFY(seen.title.endsWith(QLatin1String(" - OUR LADY OF MERCY GENERAL HOSPITAL")));
        QVERIFY(found);
        QVERIFY(!search->Cancelled());
        // Several picks are not the top row, such as 1013 listed after 1012, so taking the first
        // row by default would not pass.
        QCOMPARE(recordCode(*search, kind), pick);
    }

    void nothingFoundIsSaidInTheList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("status");
        QTest::newRow("doctor") << int(Kind::Doctors) << "ZAMORA" << "No doctor found.";
        // An inactive entry is not taken by its exact code either: 1099 goes on to the list, which
        // stays empty.
        QTest::newRow("inactive doctor by code") << int(Kind::Doctors) << "1099" << "No doctor found.";
        QTest::newRow("address") << int(Kind::Addresses) << "9999" << "No address found.";
        QTest::newRow("exam") << int(Kind::LaboratoryExams) << "HBA1C" << "No laboratory exam found.";
        QTest::newRow("inactive section") << int(Kind::LaboratorySections) << "TOX" << "No laboratory section found.";
    }
    void nothingFoundIsSaidInTheList()
    {
        QFETCH(int, kind);
        QFETCH(QString, criteria);
        QFETCH(QString, status);
        auto search = started();
        DialogSeen seen;
        // Both flags start as the opposite of what is expected, so a callback or search that did
        // not run cannot pass for a right result.
        bool chose = true;
        bool found = true;
        answeringDialogs(
            [&](hospital::SearchDialog *d) {
                seen = look(d);
                QTest::keyClick(d->grdList, Qt::Key_Return); // nothing to choose
                // Must be read before Escape, which closes the dialog as well. A dialog still
                // visible here means that Return on the empty grid chose nothing.
                chose = !d->isVisible();
                QTest::keyClick(d, Qt::Key_Escape);
            },
            [&]() { found = search->SearchListing(criteria, kind); });
        QCOMPARE(seen.status, status);
        QVERIFY(seen.firstColumn.isEmpty());
        QVERIFY(!seen.selectEnabled);
        QVERIFY(!chose);
        QVERIFY(!found);
        QVERIFY(search->Cancelled());
        // The component is new, so the record is empty because nothing was chosen yet, not because
        // the failed search cleared it.
        QVERIFY(recordCode(*search, kind).isEmpty());
    }

    // Return in the criteria box plays two parts: the first one after typing searches, the next
    // one chooses. S lists 1011, 1012 and 1013; typing dela and Return lists 1010 alone; the
    // second Return takes it. The second look() has to stand between the two, while the dialog is
    // still open.
    void typedLettersBecomeCapitalsAndTheListFollows()
    {
        auto search = started();
        DialogSeen before;
        DialogSeen after;
        answeringDialogs(
            [&](hospital::SearchDialog *d) {
                before = look(d);
                d->txtCriteria->clear();
                QTest::keyClicks(d->txtCriteria, QStringLiteral("dela"));
                QTest::keyClick(d->txtCriteria, Qt::Key_Return); // searches what is typed
                after = look(d);
                QTest::keyClick(d->txtCriteria, Qt::Key_Return); // chooses
            },
            [&]() { QVERIFY(search->SearchListing(QStringLiteral("S"), Kind::Doctors)); });
        QCOMPARE(before.firstColumn, (QStringList{"1011", "1012", "1013"}));
        QCOMPARE(after.criteria, QStringLiteral("DELA"));
        QCOMPARE(after.firstColumn, QStringList{"1010"});
        QCOMPARE(search->DoctorRecord().ResultCode, QStringLiteral("1010"));
    }

    void chosenByDoubleClick()
    {
        auto search = started();
        answeringDialogs(
            [&](hospital::SearchDialog *d) {
                // visualRect() gives viewport coordinates, so the mouse events go to the viewport
                // and not to the view. Row 1 is the second row, which tells the clicked row from a
                // default to the top one.
                const QRect cell = d->grdList->visualRect(d->grdList->model()->index(1, 0));
                // The first click of a double-click, then the second.
                QTest::mouseClick(d->grdList->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(d->grdList->viewport(), Qt::LeftButton, {}, cell.center());
            },
            [&]() { QVERIFY(search->SearchListing(QString(), Kind::Addresses)); });
        // Town order: BINONDO, MALATE, NAGA CITY, ...
        QCOMPARE(search->AddressRecord().ResultCode, QStringLiteral("1004"));
    }

    // A cancelled list leaves the kind's record as the last successful search
    // of that kind left it.
    void cancelledListKeepsTheLastChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("criteria");
        // The code is taken first without a dialog; the criteria must then be a text that opens a
        // list, such as SANTOS, which fits two doctors, or an empty text.
        QTest::newRow("address") << int(Kind::Addresses) << "1003" << "";
        QTest::newRow("doctor") << int(Kind::Doctors) << "1010" << "SANTOS";
        QTest::newRow("exam") << int(Kind::LaboratoryExams) << "205" << "C";
        QTest::newRow("section") << int(Kind::LaboratorySections) << "2" << "";
    }
    void cancelledListKeepsTheLastChoice()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, criteria);
        auto search = started();
        // Fills the record, so that the cancelled search has something to preserve.
        QVERIFY(search->SearchListing(code, kind));
        bool found = true;
        QCOMPARE(answeringDialogs([](hospital::SearchDialog *d) { QTest::keyClick(d->grdList, Qt::Key_Escape); },
                                  [&]() { found = search->SearchListing(criteria, kind); }),
                 1);
        QVERIFY(!found);
        QVERIFY(search->Cancelled());
        // Cancelled() is true while the record still holds the earlier code, so a caller must go
        // by the flag or the returned value and not by whether the record is filled.
        QCOMPARE(recordCode(*search, kind), code);
    }

    void eachKindKeepsItsOwnRecord()
    {
        auto search = started();
        QVERIFY(search->SearchListing(QStringLiteral("1010"), Kind::Doctors));
        QVERIFY(search->SearchListing(QStringLiteral("1003"), Kind::Addresses));
        // ZZZ fits no address, and an unmatched text opens an empty list, hence the wrapper. A
        // failing QVERIFY inside the lambda leaves just the lambda, but the test still counts as
        // failed.
        answeringDialogs(nullptr, [&]() { QVERIFY(!search->SearchListing(QStringLiteral("ZZZ"), Kind::Addresses)); });
        QCOMPARE(search->DoctorRecord().ResultCode, QStringLiteral("1010"));
        QCOMPARE(search->DoctorRecord().LastName, QStringLiteral("DELA CRUZ"));
        QCOMPARE(search->AddressRecord().ResultCode, QStringLiteral("1003"));
        // A search of another kind leaves the doctor alone; the next doctor
        // chosen replaces it.
        QVERIFY(search->SearchListing(QStringLiteral("205"), Kind::LaboratoryExams));
        QCOMPARE(search->DoctorRecord().ResultCode, QStringLiteral("1010"));
        QVERIFY(search->SearchListing(QStringLiteral("1011"), Kind::Doctors));
        QCOMPARE(search->DoctorRecord().ResultCode, QStringLiteral("1011"));
        // The ZZZ search had set the flag; the later successes must clear it.
        QVERIFY(!search->Cancelled());
    }

    // With SearchMode False (an exam looked up while a list is being
    // written back) nothing is shown: only an exact code is taken.
    void searchModeOffShowsNoList()
    {
        auto search = started();
        search->setSearchMode(false);
        bool found = true;
        // With search mode on, CREAT would list 205 and 1010, as in listChoice(). The kind is
        // given as the bare number 18 and the result is read from LABExamRecord(), so the test
        // relies on 18 selecting laboratory exams.
        QCOMPARE(answeringDialogs(nullptr, [&]() { found = search->SearchListing(QStringLiteral("CREAT"), 18); }), 0);
        QVERIFY(!found);
        QVERIFY(search->Cancelled());
        QCOMPARE(answeringDialogs(nullptr, [&]() { found = search->SearchListing(QStringLiteral("101"), 18); }), 0);
        QVERIFY(found);
        QCOMPARE(search->LABExamRecord().LabExam, QStringLiteral("COMPLETE BLOOD COUNT (CBC)"));
    }

    void kindsItDoesNotKeepFindNothing()
    {
        auto search = started();
        // An unknown kind ends like a cancelled search, with false and the flag set, and with
        // neither a dialog nor a message.
        QCOMPARE(answeringDialogs(nullptr, [&]() { QVERIFY(!search->SearchListing(QStringLiteral("1"), 5)); }), 0);
        QVERIFY(search->Cancelled());
    }

    // A name with an apostrophe is a value like any other.
    void typedQuotesAreOnlyText()
    {
        auto search = started();
        DialogSeen seen;
        // The quotes must reach the query as part of the value. Taken into the statement itself,
        // the text would either break it or add a condition that holds for each row and so list
        // doctors; the empty list rules out both.
        answeringDialogs([&](hospital::SearchDialog *d) { seen = look(d); },
                         [&]() { QVERIFY(!search->SearchListing(QStringLiteral("O'BRIEN' OR '1'='1"), 1)); });
        QCOMPARE(seen.status, QStringLiteral("No doctor found."));
        QVERIFY(m_messages->shown.isEmpty());
    }

    // Start-up hands over the login's connection; the lists run on it.
    void listsRunOnTheConnectionItWasGiven()
    {
        CodeSearchForm::clsCodeSearch search;
        search.setSearchMode(true);
        // Without a connection the search returns false, and cleanup() confirms that it does so
        // without a message.
        QVERIFY(!search.SearchListing(QStringLiteral("1010"), Kind::Doctors));
        db::ConnectionPtr given = m_fixture->open();
        search.setConnection(given);
        QVERIFY(search.Connection() == given);
        // The same search now succeeds although Initialize_Classes() and setCompanyName() were not
        // called, so for an exact code the connection was all that was lacking.
        QVERIFY(search.SearchListing(QStringLiteral("1010"), Kind::Doctors));
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its moc output included after it, or the
// meta-object code is missing at link time.
LAB_TEST_MAIN(tst_CodeSearch)
#include "tst_codesearch.moc"
