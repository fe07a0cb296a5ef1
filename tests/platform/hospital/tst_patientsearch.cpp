/*
 * Checks how admissions and patients are found by number or by name, and what record the search
 * object holds afterwards. The tests take an object from started(), call ValidateAdmission,
 * openadmission or LoadPatient on it, and then read Admission() or PatientMaster().
 * answeringDialogs runs the search, lets a handler answer the list if one opens, and returns how
 * many opened, so a test can tell a direct hit from a choice made in the list. The fixture is
 * built once for all tests, while the message recorder is renewed around each of them.
 */
#include "platform/hospital/patientsearch.h"
#include "tests/platform/hospital/searchfixture.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QTableView>

using namespace testsupport;

// init and cleanup run around each test function, and for tables around each row, so a message
// shown in one case is reported for that case. The fixture's data is only read by these tests,
// which is why it can be shared.
class tst_PatientSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<SearchFixture> m_fixture;
    // Present during each test; cleanup looks at what it recorded.
    std::unique_ptr<ScriptedMessages> m_messages;

    // Made as start-up makes it: given the login connection's string.
    std::unique_ptr<MasterSearch::clsPatientSearch> started()
    {
        auto s = std::make_unique<MasterSearch::clsPatientSearch>(m_fixture->config());
        QString server = QStringLiteral("MTS01");
        // Just the connection string is handed over. InitConnection has to come before the
        // searches, which reach the database through that string.
        s->InitConnection(m_fixture->open()->ConnectionString(), server);
        return s;
    }

private slots:
    void initTestCase() { m_fixture = std::make_unique<SearchFixture>(); }
    void init() { m_messages = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        // No search in this class may show a message, not even one that finds nothing. If one did,
        // its texts are joined with "|" into the failure report.
        QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        m_messages.reset();
    }

    void admissionByNumberFillsTheRecord()
    {
        auto search = started();
        bool found = false;
        // Zero dialogs: a number that exists is taken at once, and the blanks around it do not
        // matter.
        QCOMPARE(answeringDialogs(nullptr, [&]() { found = search->ValidateAdmission(QStringLiteral(" 1000001 ")); }), 0);
        QVERIFY(found);
        const hospital::AdmissionRecord &a = search->Admission();
        QCOMPARE(a.IDNumber, QStringLiteral("1000001"));
        QCOMPARE(a.HospitalNumber, QStringLiteral("100001"));
        QCOMPARE(a.AdmissionDate, QDateTime(QDate(2025, 11, 28), QTime(21, 15)));
        // An invalid date stands for one that is not recorded: this patient has not been
        // discharged and the bill is still open. Compare admission 1000002 below, which has a
        // billing date.
        QVERIFY(!a.DischargeDate.isValid());
        QVERIFY(!a.BillingDate.isValid());
        QVERIFY(a.OkeyLab);
        QCOMPARE(a.Room.Text, QStringLiteral("409"));
        QCOMPARE(a.Room.RoomID, QStringLiteral("409"));
        QCOMPARE(a.Room.RoomClassID, QStringLiteral("E"));
        QCOMPARE(a.Account.AccountNumber, QStringLiteral("1000"));
        QCOMPARE(a.Account.Company, QStringLiteral("PERSONAL"));
        QCOMPARE(a.AttendingDoctor1.Code, QStringLiteral("1010"));
        QCOMPARE(a.AttendingDoctor1.CompleteName, QStringLiteral("DR. JOSE B. DELA CRUZ"));
        QCOMPARE(a.Patient.LastName, QStringLiteral("DELA CRUZ"));
        QCOMPARE(a.Patient.FirstName, QStringLiteral("JUAN"));
        QCOMPARE(a.Patient.MiddleName, QStringLiteral("SANTOS"));
        QCOMPARE(a.Patient.Sex, QStringLiteral("M"));
        // The record holds the birth date as text, month first: 14 March 1968.
        QCOMPARE(a.Patient.BirthDate, QStringLiteral("03/14/1968"));
        QCOMPARE(a.Patient.CivilStatus.Code, QStringLiteral("2"));
        QCOMPARE(a.Patient.CivilStatus.Description, QStringLiteral("Married"));
        QCOMPARE(a.Patient.BloodType, QStringLiteral("O+"));
        QCOMPARE(a.Patient.Address.HouseStreet, QStringLiteral("1456 MAGDALENA ST."));
        QCOMPARE(a.Patient.Address.Barangay, QStringLiteral("BRGY. 310"));
        QCOMPARE(a.Patient.Address.Town, QStringLiteral("STA. CRUZ (SOUTH), MANILA"));
        QCOMPARE(a.Patient.Address.Province, QStringLiteral("METRO MANILA"));
        // The age depends on the day the test runs, so the expected text is computed rather than
        // written down. The rules of ageText itself are tested with fixed dates at the end.
        QCOMPARE(a.Patient.Age, MasterSearch::clsPatientSearch::ageText(QDate(1968, 3, 14), QDate::currentDate()));
    }

    // What the screens decide on: a closed bill and a cash-basis account.
    void billedAndCashBasisAccounts()
    {
        auto search = started();
        QVERIFY(search->openadmission(QStringLiteral("1000002")));
        QCOMPARE(search->Admission().BillingDate, QDateTime(QDate(2025, 12, 1), QTime(10, 0)));
        QCOMPARE(search->Admission().Room.RoomClassID, QStringLiteral("A"));
        QCOMPARE(search->Admission().Patient.CivilStatus.Description, QStringLiteral("Single")); // stored empty
        // The same object is used again: the second admission replaces the first, including fields
        // that are now empty.
        QVERIFY(search->openadmission(QStringLiteral("1000004")));
        QVERIFY(!search->Admission().OkeyLab);
        QVERIFY(search->Admission().Account.AccountNumber.isEmpty());
        QCOMPARE(search->Admission().Patient.BirthDate, QString()); // not recorded
        // Without a birth date there is no age, rather than an age of zero.
        QVERIFY(search->Admission().Patient.Age.isEmpty());
    }

    void nameThatMatchesOneAdmissionIsTakenWithoutAList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("admission");
        QTest::newRow("last name") << "DELA CRUZ" << "1000001";
        QTest::newRow("start of the last name, lower case") << "dela c" << "1000001";
        // The comma separates last name from first name. "Santos" alone fits three admissions and
        // would open the list, as the next test shows; the first name narrows it to one.
        QTest::newRow("last and first name") << "santos, maria" << "1000002";
        QTest::newRow("letters beyond A to Z") << "peña" << "1000005";
    }
    void nameThatMatchesOneAdmissionIsTakenWithoutAList()
    {
        QFETCH(QString, text);
        QFETCH(QString, admission);
        auto search = started();
        bool found = false;
        QCOMPARE(answeringDialogs(nullptr, [&]() { found = search->ValidateAdmission(text); }), 0);
        QVERIFY(found);
        QCOMPARE(search->Admission().IDNumber, admission);
    }

    void severalAdmissionsOpenTheList_data()
    {
        QTest::addColumn<QString>("text");
        // The text expected in the dialog's search box, which shows what was typed in upper case.
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("pick");
        // A patient's latest admission first.
        QTest::newRow("last name") << "Santos" << "SANTOS" << QStringList{"1000002", "1000004", "1000003"} << "1000003";
        QTest::newRow("last name and first name") << "SANTOS, P" << "SANTOS, P" << QStringList{"1000004", "1000003"}
                                                  << "1000004";
        // An empty text lists everything, sorted by name: DELA CRUZ, PEÑA, then the SANTOS
        // admissions with MARIA before PEDRO.
        QTest::newRow("every admission") << "" << "" << QStringList{"1000001", "1000005", "1000002", "1000004", "1000003"}
                                         << "1000005";
        // No admission has the number 100000, so it is treated as the start of one. This list is
        // ordered by number and not by name: 1000005 comes last here but second in the row above.
        QTest::newRow("number not found: the numbers that start so")
            << "100000" << "100000" << QStringList{"1000001", "1000002", "1000003", "1000004", "1000005"} << "1000002";
    }
    void severalAdmissionsOpenTheList()
    {
        QFETCH(QString, text);
        QFETCH(QString, shownText);
        QFETCH(QStringList, listed);
        QFETCH(QString, pick);
        auto search = started();
        DialogSeen seen;
        bool found = false;
        // The handler notes what the dialog shows before choosing, because the choice ends the
        // dialog. The checks then work on that copy.
        QCOMPARE(answeringDialogs(
                     [&](hospital::SearchDialog *d) {
                         seen = look(d);
                         chooseRow(d, pick);
                     },
                     [&]() { found = search->ValidateAdmission(text); }),
                 1);
        QCOMPARE(seen.criteria, shownText);
        QCOMPARE(seen.firstColumn, listed);
        QVERIFY(found);
        QCOMPARE(search->Admission().IDNumber, pick);
        // The chosen row is loaded as a full record, not just its number.
        QVERIFY(!search->Admission().Patient.LastName.isEmpty());
    }

    // A search that finds nothing says so in the list and leaves no earlier
    // admission behind for the caller to read by mistake.
    void nothingFoundLeavesNoAdmission_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown name") << "ZAMORA";
        QTest::newRow("unknown number") << "2999999";
        // The last name exists, so this shows that the part after the comma really restricts the
        // search.
        QTest::newRow("first name of nobody") << "SANTOS, Z";
    }
    void nothingFoundLeavesNoAdmission()
    {
        QFETCH(QString, text);
        auto search = started();
        // Fills the record first; otherwise the empty fields checked at the end would prove
        // nothing. For the same reason found starts as true.
        QVERIFY(search->ValidateAdmission(QStringLiteral("1000001")));
        DialogSeen seen;
        bool found = true;
        answeringDialogs(
            [&](hospital::SearchDialog *d) {
                seen = look(d);
                // Return on an empty list must not count as a choice. Escape then closes the
                // dialog, and the search has to report that nothing was found.
                QTest::keyClick(d->grdList, Qt::Key_Return);
                QTest::keyClick(d, Qt::Key_Escape);
            },
            [&]() { found = search->ValidateAdmission(text); });
        QCOMPARE(seen.status, QStringLiteral("No admission found."));
        QVERIFY(!found);
        QVERIFY(search->Admission().IDNumber.isEmpty());
        QVERIFY(search->Admission().Patient.LastName.isEmpty());
    }

    void cancelledListLeavesNoAdmission()
    {
        auto search = started();
        QVERIFY(search->ValidateAdmission(QStringLiteral("1000005")));
        bool found = true;
        // Escape is pressed in the search box and not in the list, and still cancels the whole
        // dialog.
        QCOMPARE(answeringDialogs([](hospital::SearchDialog *d) { QTest::keyClick(d->txtCriteria, Qt::Key_Escape); },
                                  [&]() { found = search->ValidateAdmission(QStringLiteral("SANTOS")); }),
                 1);
        QVERIFY(!found);
        QVERIFY(search->Admission().IDNumber.isEmpty());
        // The next successful search fills it again.
        QVERIFY(search->ValidateAdmission(QStringLiteral("1000002")));
        QCOMPARE(search->Admission().Patient.FirstName, QStringLiteral("MARIA"));
    }

    void openAdmissionNeverAsks()
    {
        auto search = started();
        bool found = true;
        // Three admissions fit this name, yet no list opens and the call fails: openadmission
        // accepts a number and nothing else.
        QCOMPARE(answeringDialogs(nullptr, [&]() { found = search->openadmission(QStringLiteral("SANTOS")); }), 0);
        QVERIFY(!found);
        QCOMPARE(answeringDialogs(nullptr, [&]() { found = search->openadmission(QStringLiteral("1000003")); }), 0);
        QVERIFY(found);
        QCOMPARE(search->Admission().DischargeDate, QDateTime(QDate(2024, 5, 9), QTime(15, 30)));
        QVERIFY(search->Admission().AttendingDoctor1.CompleteName.isEmpty());
        // An unknown number must also clear the record of 1000003 that was loaded just before.
        QVERIFY(!search->openadmission(QStringLiteral("2999999")));
        QVERIFY(search->Admission().IDNumber.isEmpty());
    }

    void patientMasterByHospitalNumber()
    {
        auto search = started();
        // Works on the patient's own record, read through PatientMaster() and looked up by
        // hospital number instead of admission number. Blanks are ignored here too.
        QVERIFY(search->LoadPatient(QStringLiteral(" 100004 ")));
        const hospital::PatientRecord &p = search->PatientMaster();
        QCOMPARE(p.HospitalNumber, QStringLiteral("100004"));
        QCOMPARE(p.LastName, QStringLiteral("PEÑA"));
        QCOMPARE(p.MiddleName, QStringLiteral("IBAÑEZ"));
        QCOMPARE(p.BirthDate, QStringLiteral("01/05/1961"));
        QCOMPARE(p.CivilStatus.Description, QStringLiteral("Divorced"));
        QCOMPARE(p.Address.Town, QStringLiteral("BINONDO, MANILA"));
        QCOMPARE(p.Address.ZipCode, QStringLiteral("1006"));
        QCOMPARE(p.Account.AccountNumber, QStringLiteral("1000"));
        QCOMPARE(p.Account.Company, QStringLiteral("PERSONAL"));
        // A failed lookup empties the record instead of leaving the previous patient in it.
        QVERIFY(!search->LoadPatient(QStringLiteral("999999")));
        QVERIFY(search->PatientMaster().LastName.isEmpty());
    }

    // The component reaches the database through the connection string that
    // start-up hands over, not through settings of its own.
    void usesTheConnectionStringItIsGiven()
    {
        hospital::HospitalSystemConfig elsewhere = *m_fixture->config();
        // The object's own settings now point to a folder that does not exist, so finding the
        // admission below is possible only through the string passed to InitConnection.
        elsewhere.connection.dataFolder = QStringLiteral("/nonexistent/hospital");
        MasterSearch::clsPatientSearch search(std::make_shared<const hospital::HospitalSystemConfig>(elsewhere));
        QString server;
        search.InitConnection(m_fixture->open()->ConnectionString(), server);
        QVERIFY(search.openadmission(QStringLiteral("1000001")));
        QCOMPARE(search.connectionString(), m_fixture->open()->ConnectionString());
    }

    // The age is given in full years, below one year in full months with "M", and below one month
    // in days with "D". From 20 January to 19 July is one day short of six months, hence "5M".
    void ageText_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("age");
        QTest::newRow("birthday today") << QDate(1968, 3, 14) << QDate(2025, 3, 14) << "57";
        // 2025 minus 1968 is 57, but the birthday has not been reached, so one year is taken off.
        QTest::newRow("birthday tomorrow") << QDate(1968, 3, 14) << QDate(2025, 3, 13) << "56";
        // In a year without 29 February the birthday counts from 1 March: still 20 on the 28th, 21
        // the day after.
        QTest::newRow("born on 29 February, not a leap year") << QDate(2004, 2, 29) << QDate(2025, 2, 28) << "20";
        QTest::newRow("born on 29 February, the day after") << QDate(2004, 2, 29) << QDate(2025, 3, 1) << "21";
        QTest::newRow("months") << QDate(2025, 1, 20) << QDate(2025, 7, 19) << "5M";
        QTest::newRow("days") << QDate(2025, 7, 1) << QDate(2025, 7, 19) << "18D";
        QTest::newRow("born today") << QDate(2025, 7, 19) << QDate(2025, 7, 19) << "0D";
        QTest::newRow("unknown") << QDate() << QDate(2025, 7, 19) << "";
    }
    void ageText()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(QString, age);
        // Today is passed in, so the cases do not depend on the clock.
        QCOMPARE(MasterSearch::clsPatientSearch::ageText(birth, today), age);
    }
};

LAB_TEST_MAIN(tst_PatientSearch)
#include "tst_patientsearch.moc"
