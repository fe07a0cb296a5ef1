/*
 * Checks a lookup that takes a kind number, a typed text and a filter, and returns the chosen
 * entry as a CodeRecord whose fields are read by name. An exact code among the filtered entries
 * comes back with no dialog; other text opens a SearchDialog, which the tests answer through
 * answeringDialogs. Cancelling, finding nothing, an unknown kind and a failed connection are
 * expected to give an empty record, so a caller can tell a choice by the record alone. The
 * component gets the fixture's configuration instead of a connection and connects by itself.
 */
#include "platform/hospital/labexams.h"
#include "tests/platform/hospital/searchfixture.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QTableView>

using namespace testsupport;

// The field that tells a choice, for each kind.
static QString keyField(int kind)
{
    // These fields hold the entry's name, not its code. Kinds 2 and 5 both choose specimens but
    // use different field names, so the kind has to be known to read the record. A kind not named
    // here gives an empty field name.
    switch (kind) {
    case 1: return QStringLiteral("LabExam");
    case 2: return QStringLiteral("Specimen");
    case 3: return QStringLiteral("Company");
    case 5: return QStringLiteral("ExamSpecimen");
    case 7: return QStringLiteral("Description");
    case 8: return QStringLiteral("Reagent");
    default: return {};
    }
}

// Where clsCodeSearch keeps the last record of each kind, clslabexams hands the record back from
// the call, so a test compares the returned value and no earlier choice shows through.
class tst_LabExams : public QObject {
    Q_OBJECT

    std::unique_ptr<SearchFixture> m_fixture;
    std::unique_ptr<ScriptedMessages> m_messages;

    // Reads the configuration from m_fixture, so it can be called once initTestCase() has run.
    std::unique_ptr<LabSearchCodes::clslabexams> component()
    {
        return std::make_unique<LabSearchCodes::clslabexams>(m_fixture->config());
    }

private slots:
    void initTestCase() { m_fixture = std::make_unique<SearchFixture>(); }
    void init() { m_messages = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        // A test that expects a message has to clear it before it ends, as
        // unreachableDatabaseIsTold() does.
        QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        m_messages.reset();
    }

    // A text that is the code of one entry of the filtered list.
    void exactCodeIsTakenWithoutAList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("codeField");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("exam for a request") << 1 << "101" << "B" << "LabExamID" << "101" << "COMPLETE BLOOD COUNT (CBC)";
        // The filter also limits what an exact code may match. For exams, B leaves inactive ones
        // out and C keeps them: 111 is taken here with C and refused with B in
        // nothingFoundGivesAnEmptyRecord_data().
        QTest::newRow("inactive exam in the master files") << 1 << "111" << "C" << "LabExamID" << "111"
                                                           << "LEE-WHITE CLOTTING TIME";
        QTest::newRow("specimen") << 2 << "2" << "A" << "SpecimenID" << "2" << "SERUM";
        // V narrows the accounts to active research studies; with an empty filter a company such
        // as 5001 can be taken too.
        QTest::newRow("research study") << 3 << "7001" << "V" << "AccountNum" << "7001" << "STUDY: DENGUE SEROPREVALENCE";
        QTest::newRow("company of any kind") << 3 << "5001" << "" << "AccountNum" << "5001"
                                             << "METROCARE HEALTH SYSTEMS, INC.";
        // For kind 5 the filter is not a letter but the code of the exam whose specimens may be
        // chosen, here 201.
        QTest::newRow("specimen of the exam") << 5 << "2" << "201" << "ExamSpecimenID" << "2" << "SERUM";
        QTest::newRow("result form format") << 7 << "10" << "" << "FormCode" << "10" << "URINALYSIS";
        QTest::newRow("reagent, blanks around") << 8 << " 2 " << "" << "ReagentCode" << "2" << "HEXOKINASE GLUCOSE REAGENT";
    }
    void exactCodeIsTakenWithoutAList()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, filter);
        QFETCH(QString, codeField);
        QFETCH(QString, code);
        QFETCH(QString, name);
        auto search = component();
        hospital::CodeRecord r;
        QCOMPARE(answeringDialogs(nullptr, [&]() { r = search->showSearchForm(kind, text, filter); }), 0);
        QCOMPARE(r.text(codeField), code);
        QCOMPARE(r.text(keyField(kind)), name);
    }

    void examRecordHasSectionAndEveryRate()
    {
        auto search = component();
        const hospital::CodeRecord r = search->showSearchForm(1, QStringLiteral("201"), QStringLiteral("B"));
        QCOMPARE(r.text(QStringLiteral("SectionID")), QStringLiteral("2"));
        const QStringList rates = {"RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG"};
        // Runs parallel to the list of rates: a rate added there needs its value at the same
        // position here. Exam 201 has 195 as RateA and 110 as RateG.
        const QList<double> expected = {195, 180, 165, 150, 135, 180, 110};
        for (int i = 0; i < rates.size(); ++i)
            QCOMPARE(r.number(rates.at(i)), expected.at(i));
        const hospital::CodeRecord format = search->showSearchForm(7, QStringLiteral("1"), QString());
        QCOMPARE(format.text(QStringLiteral("FormType")), QStringLiteral("P"));
        QCOMPARE(format.text(QStringLiteral("ValueType")), QStringLiteral("1"));
    }

    // What each caller's filter lets the list show.
    void listShowsWhatTheFilterKeeps_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QStringList>("listed");
        // The order of the rows is compared too, and without a text it goes by name. Exam 111 is
        // missing with B and stands between 201 and 901 with C.
        QTest::newRow("exams for a request: inactive left out")
            << 1 << "" << "B" << "" << QStringList{"101", "205", "1010", "201", "901", "102"};
        QTest::newRow("every exam for the master files")
            << 1 << "" << "C" << "" << QStringList{"101", "205", "1010", "201", "111", "901", "102"};
        QTest::newRow("exam name in lower case") << 1 << "creat" << "B" << "CREAT" << QStringList{"205", "1010"};
        // No exam has the code 10, so the digits are not taken as an exact code but open a list of
        // the codes that begin with them.
        QTest::newRow("exams by the digits of their code") << 1 << "10" << "C" << "10" << QStringList{"101", "102", "1010"};
        QTest::newRow("active specimens") << 2 << "" << "A" << "" << QStringList{"2", "8", "1"};
        // The empty filter adds 23, the inactive specimen that A leaves out.
        QTest::newRow("every specimen") << 2 << "" << "" << "" << QStringList{"23", "2", "8", "1"};
        QTest::newRow("active research studies only") << 3 << "" << "V" << "" << QStringList{"7001"};
        // METROCARE HEALTH SYSTEMS, INC. contains an S but does not begin with one, so it is not
        // listed. 7004 is, since just the V filter drops studies that are no longer open.
        QTest::newRow("every account") << 3 << "s" << "" << "S" << QStringList{"7001", "7004"};
        // Exam 201 also has specimen 23, which is left out as inactive.
        QTest::newRow("active specimens of the exam") << 5 << "" << "201" << "" << QStringList{"2"};
        QTest::newRow("active formats") << 7 << "" << "" << "" << QStringList{"1", "10"};
        // HEXOKINASE GLUCOSE REAGENT (2) has GLUC further in, so the match from the start of the
        // name leaves 1 alone.
        QTest::newRow("reagents by name") << 8 << "gluc" << "" << "GLUC" << QStringList{"1"};
        QTest::newRow("active reagents") << 8 << "" << "" << "" << QStringList{"1", "2"};
    }
    void listShowsWhatTheFilterKeeps()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, filter);
        QFETCH(QString, shownText);
        QFETCH(QStringList, listed);
        auto search = component();
        DialogSeen seen;
        hospital::CodeRecord r;
        QCOMPARE(answeringDialogs(
                     [&](hospital::SearchDialog *d) {
                         seen = look(d);
                         // Nothing is selected first, so this relies on the grid having a current
                         // row as soon as the list opens.
                         QTest::keyClick(d->grdList, Qt::Key_Return); // the first row
                     },
                     [&]() { r = search->showSearchForm(kind, text, filter); }),
                 1);
        QCOMPARE(seen.criteria, shownText);
        QCOMPARE(seen.firstColumn, listed);
        // Which entry was taken is not compared; a filled name field shows that some choice came
        // back.
        QVERIFY(!r.text(keyField(kind)).isEmpty());
    }

    void nothingFoundGivesAnEmptyRecord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("status");
        QTest::newRow("inactive exam for a request") << 1 << "111" << "B" << "No laboratory exam found.";
        QTest::newRow("unknown exam") << 1 << "HBA1C" << "C" << "No laboratory exam found.";
        QTest::newRow("inactive specimen") << 2 << "23" << "A" << "No specimen found.";
        QTest::newRow("study no longer open") << 3 << "7004" << "V" << "No research study found.";
        QTest::newRow("a company is no research study") << 3 << "METRO" << "V" << "No research study found.";
        // Specimen 1 is active and can be chosen under kind 2; it is refused here because exam 205
        // does not use it.
        QTest::newRow("specimen not used by the exam") << 5 << "1" << "205" << "No specimen for this exam found.";
        QTest::newRow("inactive specimen of the exam") << 5 << "23" << "201" << "No specimen for this exam found.";
        // A filter that is no number must lead to an empty list and not to a database error, whose
        // message would fail cleanup().
        QTest::newRow("no such exam code") << 5 << "" << "ABC" << "No specimen for this exam found.";
        QTest::newRow("inactive format") << 7 << "22" << "" << "No result form format found.";
        QTest::newRow("inactive reagent") << 8 << "17" << "" << "No reagent found.";
    }
    void nothingFoundGivesAnEmptyRecord()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, filter);
        QFETCH(QString, status);
        auto search = component();
        DialogSeen seen;
        hospital::CodeRecord r;
        answeringDialogs(
            [&](hospital::SearchDialog *d) {
                seen = look(d);
                // Return in the text box and on the grid must both leave an empty list without a
                // choice, so that it takes Escape to close the dialog.
                QTest::keyClick(d->txtCriteria, Qt::Key_Return);
                QTest::keyClick(d->grdList, Qt::Key_Return);
                QTest::keyClick(d, Qt::Key_Escape);
            },
            [&]() { r = search->showSearchForm(kind, text, filter); });
        // This also proves that the dialog opened. The record starts out empty, so the checks on
        // it would pass even without a search.
        QCOMPARE(seen.status, status);
        QVERIFY(seen.firstColumn.isEmpty());
        QVERIFY(r.isEmpty());
        QVERIFY(r.text(keyField(kind)).isEmpty());
    }

    void cancelledSearchGivesAnEmptyRecord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("filter");
        QTest::newRow("exam") << 1 << "B";
        QTest::newRow("specimen") << 2 << "A";
        QTest::newRow("account") << 3 << "";
        QTest::newRow("specimen of the exam") << 5 << "201";
        QTest::newRow("format") << 7 << "";
        QTest::newRow("reagent") << 8 << "";
    }
    void cancelledSearchGivesAnEmptyRecord()
    {
        QFETCH(int, kind);
        QFETCH(QString, filter);
        auto search = component();
        hospital::CodeRecord r;
        bool listed = false;
        QCOMPARE(answeringDialogs(
                     [&](hospital::SearchDialog *d) {
                         // Counted while the dialog is open. An empty list would give an empty
                         // record as well, so there must be rows for the cancelling to be what is
                         // tested.
                         listed = d->listedRows() > 0;
                         d->cmdCancel->click();
                     },
                     [&]() { r = search->showSearchForm(kind, QString(), filter); }),
                 1);
        QVERIFY(listed);
        QVERIFY(r.isEmpty());
        QVERIFY(r.text(keyField(kind)).isEmpty());
    }

    void kindsItDoesNotKeepShowNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("4") << 4;
        QTest::newRow("6") << 6;
        QTest::newRow("0") << 0;
    }
    void kindsItDoesNotKeepShowNothing()
    {
        QFETCH(int, kind);
        auto search = component();
        hospital::CodeRecord r;
        // The text 1 is a valid code for kind 7, so the empty record comes from the kind and not
        // from the text.
        QCOMPARE(answeringDialogs(nullptr, [&]() { r = search->showSearchForm(kind, QStringLiteral("1"), QString()); }), 0);
        QVERIFY(r.isEmpty());
    }

    // A database that cannot be reached is told once, and nothing is chosen.
    void unreachableDatabaseIsTold()
    {
        // A copy, so that the configuration shared with the other tests keeps its settings.
        hospital::HospitalSystemConfig gone = *m_fixture->config();
        // Folder and database name are both replaced, so neither can still lead to the fixture's
        // data.
        gone.connection.dataFolder = QStringLiteral("/nonexistent/hospital");
        gone.connection.databaseName = QStringLiteral("lab_no_such_database");
        LabSearchCodes::clslabexams search(std::make_shared<const hospital::HospitalSystemConfig>(gone));
        hospital::CodeRecord r;
        // Exam 101 with filter B is found when the database can be reached, so the empty record is
        // due to the connection. The expected 0 means that no list opens either.
        QCOMPARE(answeringDialogs(nullptr, [&]() { r = search.showSearchForm(1, QStringLiteral("101"), QStringLiteral("B")); }),
                 0);
        QVERIFY(r.isEmpty());
        QCOMPARE(m_messages->shown.size(), 1);
        QVERIFY(m_messages->last().startsWith(QLatin1String("The search could not be completed.")));
        QCOMPARE(m_messages->shown.first().icon, ui::Icon::Critical);
        // The message was expected; left in place it would make cleanup() fail this test.
        m_messages->clear();
    }

    // The component is handed no connection: it opens its own from the
    // hospital system's settings.
    void opensAConnectionOfItsOwn()
    {
        // The update below renames exam 101, whose usual name exactCodeIsTakenWithoutAList()
        // compares, so it goes through a second fixture and not the shared one.
        SearchFixture other;
        LabSearchCodes::clslabexams search(other.config());
        auto c = other.open();
        // The change is made after the component was built and through a different connection.
        // Finding the new name shows that the component reads the database when it searches and
        // keeps no copy from its construction.
        c->execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET LabExam = 'CBC WITH PLATELET COUNT' "
                                  "WHERE LabExamID = 101"));
        QCOMPARE(search.showSearchForm(1, QStringLiteral("101"), QStringLiteral("B")).text(QStringLiteral("LabExam")),
                 QStringLiteral("CBC WITH PLATELET COUNT"));
    }
};

LAB_TEST_MAIN(tst_LabExams)
#include "tst_labexams.moc"
