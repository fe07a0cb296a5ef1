/*
 * Runs the module's free functions against one private database and compares their results with
 * fixed expectations. The database is created and filled once, then shared by all tests, while the
 * session, the exam loader and the clock override are reset around each test function and each
 * data row. The functions take their context from that shared state: the logged-in user, the
 * department, the connection and the server clock. A test therefore sets the state first, calls
 * the function, and then checks the return value and, where there is one, the state left behind.
 */
#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/session.h"
#include "tests/support/doubles.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <stdexcept>

using namespace testsupport;
using core::Money;

// The module procedures against a hospital database of their own: a few
// holidays, exams, formats, technologists, notices and requests.
class tst_ModLab : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Opened once from m_db and used for both seeding and the session. It is declared after m_db,
    // so it is destroyed first.
    db::ConnectionPtr m_c;
    // Replaced in init, so its queue of records and its list of calls start empty for each row.
    std::shared_ptr<FakeLabExamSearch> m_search;

    // Puts a scripted user and the shared connection into the session. It may be called again
    // within a test: the new user then replaces the one from init, as medTechName does.
    void loginAs(const QString &employeeCode)
    {
        LoginScript script;
        script.connection = m_c;
        script.employeeCode = employeeCode;
        auto user = std::make_shared<FakeCurrentUser>(script);
        user->ShowMain();
        core::session().CurrentUser = user;
        core::session().LabConnection = m_c;
    }

    // Fixes the server clock at the given moment, 09:00 unless a time is passed. The override
    // stays in force until cleanup removes it.
    void setServerDay(const QDate &day, const QTime &time = QTime(9, 0))
    {
        db::setServerClockOverride(QDateTime(day, time));
    }

    // The name is built from the number, so 9001 becomes "EXAM 9001". RateA is the same for each
    // exam; only the markup differs.
    void addExam(int id, double markup)
    {
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabExam (LabExamID, LabExam, MarkupPercentage, RateA) "
                                    "VALUES (?, ?, ?, 100)"),
                     {id, QStringLiteral("EXAM %1").arg(id), markup});
    }

private slots:
    // Runs once, before the first test. The rows are not restored between tests, so a test that
    // changes them would alter what later tests see.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = m_db->open();
        // The expectations below depend on these rows. Yearly = 1 makes a holiday return on its
        // month and day, so the 2000-12-25 row also greets in 2026 and 2031, while Yearly = 0 ties
        // it to its one date. Patient 2002 deliberately has several requests, none with status X.
        const QStringList rows = {
            "INSERT INTO Build_File..tbCoHoliday (HolidayDate, HolidayName, HolidayGreeting, Yearly) VALUES "
            "('2000-12-25', 'CHRISTMAS DAY', 'Merry Christmas!', 1), "
            "('2000-05-01', 'LABOR DAY', NULL, 1), "
            "('2026-11-01', 'ALL SAINTS'' DAY', '', 0), "
            "('2026-11-29', 'FIRST SUNDAY OF ADVENT', 'A blessed Advent!', 0)",
            "INSERT INTO Laboratory..tbLab_BuildFormFormats (FormCode, Description, FormType, ValueType) VALUES "
            "(7, 'RESULT WITH NORMAL VALUES', 'P', '1'), (0, 'NO FORMAT', 'X', '9')",
            "INSERT INTO Laboratory..tbLabMedTech (EmployeeID, MedTech, Active) VALUES "
            "('E0102', 'MARIA CRISTINA L. SANTOS, RMT', 1), ('E0109', 'EDGAR P. CASTILLO, RMT', 0)",
            "INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, DepartmentCode, NoticeDate, ClearDate) VALUES "
            "('1001', 'LB', '2026-12-20 08:00:00', '2026-12-20 10:00:00'), "
            "('1002', 'LB', '2026-12-20 08:00:00', NULL), "
            "('1003', 'BBK', '2026-12-20 08:00:00', '2026-12-20 11:00:00')",
            "INSERT INTO Laboratory..tbLabMaster (HospNum, IdNum, ExamID, RefNum, RequestDate, Status) VALUES "
            "('H1', '2001', 101, 'C1L', '2026-12-20 08:00:00', 'X'), "
            "('H2', '2002', 101, 'C2L', '2026-12-20 08:00:00', 'W'), "
            "('H2', '2002', 102, 'C2L', '2026-12-20 08:00:00', 'R')",
            "INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, DepartmentCode, ItemID, "
            "RequestDate, Status) VALUES "
            "('N1', '2003', 'H3', 'LB', '101', '2026-12-20 08:00:00', 'X'), "
            "('N2', '2004', 'H4', 'BBK', '601', '2026-12-20 08:00:00', 'X'), "
            "('N3', '2002', 'H2', 'LB', '101', '2026-12-20 08:00:00', 'D')",
        };
        for (const QString &sql : rows)
            m_c->execute(sql);
        // Number 9999 must stay without a row, because it serves as the unknown exam code.
        addExam(9001, 25);
        addExam(9002, 12); // a whole percentage: the column keeps whole numbers
    }
    // Runs before each test function and each data row. The reset has to come first, since the
    // login, the search double and the department set afterwards all live in the session.
    void init()
    {
        core::resetSession();
        core::ReleaseExamLoader();
        loginAs(QStringLiteral("E0102"));
        m_search = std::make_shared<FakeLabExamSearch>();
        core::session().LabCodeSearch = m_search;
        core::session().DepartmentCode = QStringLiteral("LB");
    }
    // Runs after failed tests too. Without clearing the override, a day fixed by one test would
    // still be in force in the next, as init does not touch the clock.
    void cleanup()
    {
        db::setServerClockOverride(std::nullopt);
        core::ReleaseExamLoader();
        core::resetSession();
    }

    // 27 December 2026 is a Sunday. The two moments lie one second apart across midnight, so the
    // date and the Sunday answer must change together. The last check makes sure that reading the
    // date leaves no transaction open.
    void serverDateAndSunday()
    {
        setServerDay(QDate(2026, 12, 27), QTime(23, 59, 59));
        QCOMPARE(core::GetServerDate(), QStringLiteral("12/27/2026"));
        QVERIFY(core::IsServerSunday());
        setServerDay(QDate(2026, 12, 28), QTime(0, 0));
        QCOMPARE(core::GetServerDate(), QStringLiteral("12/28/2026"));
        QVERIFY(!core::IsServerSunday());
        QVERIFY(!m_c->inTransaction());
    }

    // A holiday takes precedence over Sunday: 1 and 29 November 2026 are both Sundays, yet the
    // holiday text wins. A NULL greeting and an empty one both fall back to "Today is" with the
    // holiday's name. 29 November 2027 is a Monday, so once the dated row no longer matches,
    // nothing remains to say.
    void greetingOfTheDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("holiday with its own greeting") << QDate(2026, 12, 25) << "Merry Christmas!";
        QTest::newRow("yearly holiday, another year") << QDate(2031, 12, 25) << "Merry Christmas!";
        QTest::newRow("holiday without greeting") << QDate(2026, 5, 1) << "Today is LABOR DAY.";
        QTest::newRow("empty greeting on a Sunday") << QDate(2026, 11, 1) << "Today is ALL SAINTS' DAY.";
        QTest::newRow("greeting on a Sunday") << QDate(2026, 11, 29) << "A blessed Advent!";
        QTest::newRow("dated holiday, another year") << QDate(2027, 11, 29) << "";
        QTest::newRow("plain Sunday") << QDate(2026, 12, 27) << "Today is Sunday.";
        QTest::newRow("plain Monday") << QDate(2026, 12, 21) << "";
        QTest::newRow("plain Saturday") << QDate(2026, 12, 26) << "";
    }
    void greetingOfTheDay()
    {
        QFETCH(QDate, day);
        QFETCH(QString, greeting);
        setServerDay(day);
        QCOMPARE(core::GetHolidayGreeting(), greeting);
    }

    // Halves go away from zero at the second decimal. As a double, 1.005 lies slightly below its
    // written value, so multiplying by 100 and rounding would give 1.00; the expected 1.01 needs
    // the amount treated as the decimal it was written as. 0.125 is exact in binary and tells this
    // rule from halves to even, which would give 0.12.
    void roundAmount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rounded");
        QTest::newRow("1.005 up") << 1.005 << 1.01;
        QTest::newRow("2.344 down") << 2.344 << 2.34;
        QTest::newRow("99.994 down") << 99.994 << 99.99;
        QTest::newRow("0.125 up") << 0.125 << 0.13;
        QTest::newRow("negative away from zero") << -1.005 << -1.01;
        QTest::newRow("whole") << 455.0 << 455.0;
        QTest::newRow("large") << 123456.785 << 123456.79;
    }
    void roundAmount()
    {
        QFETCH(double, amount);
        QFETCH(double, rounded);
        // Raised beforehand so that the check after the call proves that RoundAmount lowers it.
        core::HolidayRateFlag = true;
        // QCOMPARE on doubles allows a tiny relative difference, so the result need not be
        // bit-identical to the literal.
        QCOMPARE(core::RoundAmount(QStringLiteral("101"), amount, QStringLiteral("O")), rounded);
        QVERIFY(!core::HolidayRateFlag);
        // The exam code and the patient type change nothing.
        QCOMPARE(core::RoundAmount(QString(), amount, QStringLiteral("I")), rounded);
    }

    // Both taken to whole numbers, halves to even, before the markup; any
    // price, also one beyond 16 bits, is marked up.
    void markup_data()
    {
        // For 150.50 at 25 the price becomes 150, and 150 × 1.25 = 187.50; 151.50 becomes 152 and
        // gives 190.00. In the same way 12.5 percent counts as 12 and 13.5 as 14.
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("percentage");
        QTest::addColumn<QString>("stat");
        QTest::newRow("100 at 12.5") << 100.0 << 12.5 << "112.00";
        QTest::newRow("100 at 13.5") << 100.0 << 13.5 << "114.00";
        QTest::newRow("150.50 at 25") << 150.5 << 25.0 << "187.50";
        QTest::newRow("151.50 at 25") << 151.5 << 25.0 << "190.00";
        QTest::newRow("zero price") << 0.0 << 25.0 << "0.00";
        // Even without a markup the price loses its centavos: 99.99 becomes 100.
        QTest::newRow("no markup") << 99.99 << 0.0 << "100.00";
        // The half goes to the even 32,768, one more than a signed 16-bit number can hold, and
        // 32,768 × 1.25 = 40,960.
        QTest::newRow("32,767.50 at 25") << 32767.5 << 25.0 << "40960.00";
        QTest::newRow("100,000 at 10") << 100000.0 << 10.0 << "110000.00";
        QTest::newRow("40,000 at 33") << 40000.0 << 33.0 << "53200.00";
    }
    // Compared as text, so the two decimals must match exactly.
    void markup()
    {
        QFETCH(double, price);
        QFETCH(double, percentage);
        QFETCH(QString, stat);
        QCOMPARE(core::markedUpPrice(Money::fromDouble(price), percentage).toString(), stat);
    }

    // Covers both overloads, double and Money. Each call looks up its own exam and leaves it in
    // the shared loader, so the loader describes the exam of the latest call.
    void applyMarkupLoadsTheExam()
    {
        QCOMPARE(core::ApplyMarkup(150.5, QStringLiteral("9001")), 187.5);
        QVERIFY(core::ExamLoader().Found());
        QCOMPARE(core::ExamLoader().ExamID(), QStringLiteral("9001"));
        QCOMPARE(core::ApplyMarkup(Money::fromCentavos(10000), QStringLiteral("9002")), Money::fromCentavos(11200));
        QCOMPARE(core::ExamLoader().ExamID(), QStringLiteral("9002"));
        // The price that 16-bit whole numbers could not hold.
        QCOMPARE(core::ApplyMarkup(32767.5, QStringLiteral("9001")), 40960.0);
        QCOMPARE(core::ApplyMarkup(50000.0, QStringLiteral("9001")), 62500.0);
    }

    // An unknown code right after a known one is not marked up at the known
    // exam's percentage.
    void applyMarkupOfAnUnknownCodeAddsNothing()
    {
        // Leaves 25 percent in the loader. If the failed lookup that follows kept it, the second
        // price would come out as 250 too. Since 200 is already whole, the check does not show
        // whether an unknown exam's price is rounded.
        QCOMPARE(core::ApplyMarkup(200.0, QStringLiteral("9001")), 250.0);
        QCOMPARE(core::ApplyMarkup(200.0, QStringLiteral("9999")), 200.0);
        QVERIFY(!core::ExamLoader().Found());
        QCOMPARE(core::ExamLoader().MarkupPercentage(), 0.0);
    }

    // Ages are counted from the machine's current date, not from the overridden server day, so the
    // birth dates are derived from today. The result is in full years without a suffix, below one
    // year in months with M, and below one month in days with D.
    void computeAge_data()
    {
        const QDate today = QDate::currentDate();
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("age");
        QTest::newRow("35 years, short date") << today.addYears(-35).toString(QStringLiteral("MM/dd/yyyy")) << "35";
        QTest::newRow("35 years, stored date") << today.addYears(-35).toString(QStringLiteral("yyyy-MM-dd")) << "35";
        QTest::newRow("day before the birthday")
            << today.addYears(-35).addDays(1).toString(QStringLiteral("MM/dd/yyyy")) << "34";
        QTest::newRow("months") << today.addMonths(-11).toString(QStringLiteral("MM/dd/yyyy")) << "11M";
        QTest::newRow("days") << today.addDays(-2).toString(QStringLiteral("MM/dd/yyyy")) << "2D";
        QTest::newRow("born today") << today.toString(QStringLiteral("MM/dd/yyyy")) << "0D";
        QTest::newRow("empty counts as today") << "" << "0D";
        // Gives an empty text, neither a negative age nor an error.
        QTest::newRow("future birth date") << today.addDays(3).toString(QStringLiteral("MM/dd/yyyy")) << "";
    }
    void computeAge()
    {
        QFETCH(QString, birthDate);
        QFETCH(QString, age);
        // A separate copy, which keeps the original text even if the call were to change its
        // argument.
        const QString before = birthDate;
        QCOMPARE(core::ComputeAge(birthDate), age);
        // The caller's birth date is never replaced, not even an empty one.
        QCOMPARE(birthDate, before);
    }

    // Unlike an empty text, which counts as today, a text that is no valid date throws. Month 13
    // and day 45 are both out of range, so swapping day and month does not help either.
    void computeAgeOfANonDateIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, core::ComputeAge(QStringLiteral("13/45/2020")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, core::ComputeAge(QStringLiteral("not a date")));
    }

    // The value type comes first and the form type second; swapped, the same pair finds nothing.
    // The pair 9 and X does have a row, but its code is 0, which is returned as an empty text just
    // like no match.
    void labFormatCode()
    {
        QCOMPARE(core::GetLabFormatCode(QStringLiteral("1"), QStringLiteral("P")), QStringLiteral("7"));
        QCOMPARE(core::GetLabFormatCode(QStringLiteral("P"), QStringLiteral("1")), QString());
        QCOMPARE(core::GetLabFormatCode(QStringLiteral("9"), QStringLiteral("X")), QString());
        QCOMPARE(core::GetLabFormatCode(QString(), QString()), QString());
    }

    // The employee comes from the session's user, not from an argument. E0109 has a row with
    // Active = 0 and E0001 has none; both give an empty name.
    void medTechName_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("name");
        QTest::newRow("registered") << "E0102" << "MARIA CRISTINA L. SANTOS, RMT";
        QTest::newRow("no longer active") << "E0109" << "";
        QTest::newRow("not a technologist") << "E0001" << "";
    }
    void medTechName()
    {
        QFETCH(QString, employee);
        QFETCH(QString, name);
        loginAs(employee);
        QCOMPARE(core::GetMedTechName(), name);
    }

    // A notice counts only if it has a clear date and belongs to the session's department. That is
    // why 1003, cleared under BBK, is closed for BBK and open for LB, and why an empty department
    // finds nothing even for 1001.
    void clearance_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("closed");
        QTest::newRow("cleared by the laboratory") << "LB" << "1001" << true;
        QTest::newRow("notice not cleared yet") << "LB" << "1002" << false;
        QTest::newRow("cleared by the blood bank only") << "LB" << "1003" << false;
        QTest::newRow("blood bank workstation") << "BBK" << "1003" << true;
        QTest::newRow("no settings row yet") << "" << "1001" << false;
        QTest::newRow("number sent unchanged") << "LB" << " 1001" << false;
        QTest::newRow("no notice") << "LB" << "9999" << false;
    }
    void clearance()
    {
        QFETCH(QString, department);
        QFETCH(QString, idNum);
        QFETCH(bool, closed);
        core::session().DepartmentCode = department;
        QCOMPARE(core::CheckClearance(idNum), closed);
    }

    // Status X in either the laboratory lines or the nursing requests makes a patient pending.
    // 2002 has only W, R and D. 2004 does have an X request, but for BBK, while init sets the
    // department to LB. Unlike CheckClearance, this function ignores blanks around the number.
    void pendingRequests_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("pending");
        QTest::newRow("charged line pending") << "2001" << true;
        QTest::newRow("blanks removed") << "  2001 " << true;
        QTest::newRow("results and cancellations only") << "2002" << false;
        QTest::newRow("nursing request not taken up") << "2003" << true;
        QTest::newRow("blood-bank request only") << "2004" << false;
        QTest::newRow("nothing at all") << "9999" << false;
    }
    void pendingRequests()
    {
        QFETCH(QString, idNum);
        QFETCH(bool, pending);
        QCOMPARE(core::HasPendingRequests(idNum), pending);
    }

    // Each kind has one key field that decides whether something was chosen, and it must be
    // present and not empty. Kinds 4 and 6 have none, so they never count as found here, whatever
    // the record holds.
    void searchLabCode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("found");
        QTest::newRow("exam chosen") << 1 << "LabExam" << "COMPLETE BLOOD COUNT (CBC)" << true;
        QTest::newRow("exam not chosen") << 1 << "LabExam" << "" << false;
        QTest::newRow("specimen") << 2 << "Specimen" << "SERUM" << true;
        QTest::newRow("company") << 3 << "Company" << "MEDICARD" << true;
        QTest::newRow("exam specimen") << 5 << "ExamSpecimen" << "SERUM" << true;
        QTest::newRow("result format") << 7 << "Description" << "URINALYSIS" << true;
        QTest::newRow("reagent") << 8 << "Reagent" << "HEXOKINASE" << true;
        QTest::newRow("other kind's field") << 2 << "LabExam" << "CBC" << false;
        QTest::newRow("kind 4 has no key field") << 4 << "LabExam" << "CBC" << false;
        QTest::newRow("kind 6 has no key field") << 6 << "Specimen" << "SERUM" << false;
    }
    void searchLabCode()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, found);
        // The record also carries an exam number in each row, so it is never empty itself. A
        // search that counts as not found must therefore return an empty record instead of passing
        // this one on.
        m_search->records.enqueue(hospital::CodeRecord({{field, value}, {QStringLiteral("LabExamID"), 101}}));
        // Starts at the opposite of the expected value, so the check passes only if the call
        // really sets the flag.
        core::LabCodeFound = !found;
        const hospital::CodeRecord record = core::SearchLabCode(kind, QStringLiteral("cbc"), QStringLiteral("B"));
        QCOMPARE(core::LabCodeFound, found);
        QCOMPARE(record.isEmpty(), !found);
        if (found)
            QCOMPARE(record.text(field), value);
        // The search is asked exactly once, with the kind, the text and the last argument passed
        // on unchanged and in that order, even for kinds without a key field.
        QCOMPARE(m_search->calls.size(), 1);
        QCOMPARE(m_search->calls.first(), (QStringList{QString::number(kind), QStringLiteral("cbc"), QStringLiteral("B")}));
    }
};

LAB_TEST_MAIN(tst_ModLab)
#include "tst_modlab.moc"
