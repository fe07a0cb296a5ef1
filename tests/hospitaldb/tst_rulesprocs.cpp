/*
 * Calls the laboratory's lookup procedures and functions by name and checks their rows for exams,
 * ages, holidays, date parts and staff. One database serves the test functions. Where a procedure
 * takes the day or hour from the server rather than from an argument, the test first sets the
 * server clock, and cleanup releases it afterwards. Lookups that find nothing are expected to give
 * an empty result, not an error.
 */
#include "platform/db/connection.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

using namespace testsupport;

// The procedures behind the charging rules, called as the application calls
// them, on the demo hospital.
class tst_RulesProcs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after m_db, so it is destroyed before the database that it is connected to.
    db::ConnectionPtr m_c;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    // Qt Test runs this after each test function and each data row, also when a check has failed
    // and left the function early. Without it a clock set for one case would still hold in the
    // next.
    void cleanup() { db::setServerClockOverride(std::nullopt); }

    // Every column that the exam record reads, by name, in one row.
    void examEntryColumns()
    {
        const QStringList columns = {
            "ExamID", "Exam", "RateA", "RateB", "RateC", "RateD", "RateE", "Status", "Classification", "ProfFeeA",
            "ProfFeeB", "ProfFeeC", "ProfFeeD", "ProfFeeE", "WithPF", "OpenProfFee", "OpenQuantity", "FixRate",
            "IsProcedure", "ProfID1", "ShortName", "DivisionCode", "Division", "ProcedureType", "SectionID",
            "Section", "AutoMarkUp", "Form", "LabGrp", "Common", "Confidential", "MedicareType", "ISOCode",
            "HolidayMarkup", "SupplementalExamID", "SupplementalExam", "ConversionFactor", "cuUnit", "siUnit",
            "DescriptiveMaxValue", "DescriptiveMinValue", "AdditionalDescription", "MaleMinValue", "MaleMaxValue",
            "FeMaleMinValue", "FeMaleMaxValue", "PromptData", "PromptData2", "Remarks", "FormType", "ValueType",
            "ResultName", "WithReagent", "MarkupPercentage", "DefaultValue", "Operator", "MaxQty"};
        // Counts the list itself, so that a name lost from it is noticed; the loop below can only
        // check the names that are there.
        QCOMPARE(columns.size(), 57);
        const db::Recordset rs = m_c->call(QStringLiteral("sp_LabLoadExamEntry"), {QStringLiteral("101")});
        QCOMPARE(rs.recordCount(), 1);
        for (const QString &c : columns)
            QVERIFY2(rs.hasField(c), qPrintable(c));
        QCOMPARE(rs.text(QStringLiteral("Exam")), QStringLiteral("COMPLETE BLOOD COUNT (CBC)"));
        QCOMPARE(rs.text(QStringLiteral("Section")), QStringLiteral("HEMATOLOGY"));
        QCOMPARE(rs.text(QStringLiteral("Division")), QStringLiteral("ANATOMIC AND CLINICAL PATHOLOGY"));
        QCOMPARE(rs.number(QStringLiteral("RateA")), 455.0);
    }

    // Exam 101 exists, as examEntryColumns shows, so the first two rows fail only because of their
    // blanks: the code is not trimmed.
    void examEntryFindsOnlyTheCodeAsTyped_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("leading blank") << " 101";
        QTest::newRow("trailing blank") << "101 ";
        QTest::newRow("letters") << "CBC";
        QTest::newRow("empty") << "";
        QTest::newRow("unknown number") << "99999";
        // Pasted into the statement, this text would match every exam; passed as a value, it
        // matches none.
        QTest::newRow("quote") << "101' OR '1'='1";
    }
    void examEntryFindsOnlyTheCodeAsTyped()
    {
        QFETCH(QString, code);
        const db::Recordset rs = m_c->call(QStringLiteral("sp_LabLoadExamEntry"), {code});
        QCOMPARE(rs.recordCount(), 0);
        // An empty result still has its columns, so a caller can ask for a field by name before it
        // looks at the number of rows.
        QVERIFY(rs.hasField(QStringLiteral("MarkupPercentage")));
        QCOMPARE(m_c->call(QStringLiteral("Lab_GetExamType"), {code}).recordCount(), 0);
    }

    void age_data()
    {
        // A QVariant, because the birth date is given as a date in most rows and as stored text in
        // one.
        QTest::addColumn<QVariant>("born");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("age");
        const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(10, 30)); };
        // Full years count from the birthday itself: 2026 - 1990 gives 36 on the day, and 35 while
        // the birthday is still one day off.
        QTest::newRow("birthday today") << QVariant(QDate(1990, 12, 21)) << at(2026, 12, 21) << "36";
        QTest::newRow("day before the birthday") << QVariant(QDate(1990, 12, 22)) << at(2026, 12, 21) << "35";
        // In a year without 29 February the age does not change on the 28th but on 1 March.
        QTest::newRow("leap-day birthday, not yet") << QVariant(QDate(2000, 2, 29)) << at(2026, 2, 28) << "25";
        QTest::newRow("leap-day birthday, passed") << QVariant(QDate(2000, 2, 29)) << at(2026, 3, 1) << "26";
        QTest::newRow("one year") << QVariant(QDate(2025, 12, 21)) << at(2026, 12, 21) << "1";
        // Below one year the age is given in full months with "M", and below one month in days
        // with "D"; years carry no letter.
        QTest::newRow("eleven months") << QVariant(QDate(2026, 1, 21)) << at(2026, 12, 21) << "11M";
        QTest::newRow("one month") << QVariant(QDate(2026, 11, 21)) << at(2026, 12, 21) << "1M";
        QTest::newRow("a day short of a month") << QVariant(QDate(2026, 11, 21)) << at(2026, 12, 20) << "29D";
        // From 31 January to 28 February the month is not full, so the 28 days between them are
        // given.
        QTest::newRow("end of a long month") << QVariant(QDate(2026, 1, 31)) << at(2026, 2, 28) << "28D";
        QTest::newRow("stored text") << QVariant(QStringLiteral("1979-02-10")) << at(2026, 12, 21) << "47";
        QTest::newRow("born today") << QVariant(QDate(2026, 12, 21)) << at(2026, 12, 21) << "0D";
        // A birth date after today gives an empty age, but still one row, as the test expects a
        // row in every case.
        QTest::newRow("not born yet") << QVariant(QDate(2026, 12, 22)) << at(2026, 12, 21) << "";
    }
    void age()
    {
        QFETCH(QVariant, born);
        QFETCH(QDateTime, now);
        QFETCH(QString, age);
        // The current time is passed in, so this test does not need the server clock.
        const db::Recordset rs = m_c->call(QStringLiteral("Laboratory.dbo.fn_LabComputeAge"), {born, now});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("Age")), age);
    }

    void demoCalendar_data()
    {
        // An empty name stands for a day without a holiday, for which no row is expected.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("Christmas, any year") << QDate(2029, 12, 25) << "CHRISTMAS DAY" << "Merry Christmas!";
        // A holiday may lack a greeting: the row is there and its greeting is empty.
        QTest::newRow("no greeting") << QDate(2026, 5, 1) << "LABOR DAY" << "";
        // This holiday counts for its own year alone, so the same day in 2028 finds nothing, while
        // Christmas is found in 2029 and any other year.
        QTest::newRow("movable holiday") << QDate(2026, 4, 3) << "GOOD FRIDAY" << "A blessed Holy Week!";
        QTest::newRow("movable holiday, another year") << QDate(2028, 4, 3) << "" << "";
        QTest::newRow("ordinary day") << QDate(2026, 12, 21) << "" << "";
    }
    void demoCalendar()
    {
        QFETCH(QDate, day);
        QFETCH(QString, name);
        QFETCH(QString, greeting);
        // The procedure takes no argument, so the day can only reach it through the clock.
        db::setServerClockOverride(QDateTime(day, QTime(8, 0)));
        const db::Recordset rs = m_c->call(QStringLiteral("Build_File..global_VerifyHoliday"));
        QCOMPARE(rs.recordCount(), name.isEmpty() ? 0 : 1);
        if (!name.isEmpty()) {
            QCOMPARE(rs.text(QStringLiteral("HolidayName")), name);
            QCOMPARE(rs.text(QStringLiteral("HolidayGreeting")), greeting);
        }
    }

    // A holiday of the date itself comes before a yearly one of that day.
    void datedHolidayBeforeYearly()
    {
        // The row has Yearly = 0 and stays in the database. Its year, 2030, is one that
        // demoCalendar does not ask for.
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoHoliday (HolidayDate, HolidayName, HolidayGreeting, "
                                    "Yearly) VALUES ('2030-12-25', 'CHRISTMAS AND PARISH FIESTA', 'Viva!', 0)"));
        db::setServerClockOverride(QDateTime(QDate(2030, 12, 25), QTime(8, 0)));
        const db::Recordset rs = m_c->call(QStringLiteral("global_VerifyHoliday"));
        // Both holidays come back; the dated one must lead, as its greeting is the one read below.
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text(QStringLiteral("HolidayGreeting")), QStringLiteral("Viva!"));
    }

    void dateParts()
    {
        // 26 December 2026 is a Saturday and gives 7, so the week is counted from Sunday as 1,
        // unlike QDate, which counts from Monday.
        db::setServerClockOverride(QDateTime(QDate(2026, 12, 26), QTime(17, 4, 9)));
        const QStringList expected = {"2026", "12", "26", "7", "17", "4", "9"};
        // Codes run from 1 and the list from 0, hence code - 1. Code 4 is the weekday, and 5 to 7
        // are hour, minute and second, without leading zeros.
        for (int code = 1; code <= 7; ++code) {
            const db::Recordset rs = m_c->call(QStringLiteral("Lab_GetDatePart"), {QString::number(code)});
            QCOMPARE(rs.recordCount(), 1);
            QCOMPARE(rs.text(QStringLiteral("DatePart")), expected.at(code - 1));
        }
        // A code outside the range, or a word in place of a number, gives no row.
        QCOMPARE(m_c->call(QStringLiteral("Lab_GetDatePart"), {QStringLiteral("0")}).recordCount(), 0);
        QCOMPARE(m_c->call(QStringLiteral("Lab_GetDatePart"), {QStringLiteral("hour")}).recordCount(), 0);
    }

    void demoRows()
    {
        // The procedure is found with its database prefix here and without it in the next call.
        QCOMPARE(m_c->call(QStringLiteral("Laboratory..Lab_GetMedTech"), {QStringLiteral("E0102")})
                     .text(QStringLiteral("Medtech")),
                 QStringLiteral("MARIA CRISTINA L. SANTOS, RMT"));
        QCOMPARE(m_c->call(QStringLiteral("Lab_GetMedTech"), {QStringLiteral("E0103")}).recordCount(), 0);
        QCOMPARE(m_c->call(QStringLiteral("Lab_WithSurcharge"), {QStringLiteral("223"), QStringLiteral("P")})
                     .text(QStringLiteral("WithSurcharge")),
                 QStringLiteral("Y"));
        QCOMPARE(m_c->call(QStringLiteral("Lab_GetExamType"), {QStringLiteral("223")}).text(QStringLiteral("Stat")),
                 QStringLiteral("Y"));
        QCOMPARE(m_c->call(QStringLiteral("fn_LabGetFormatCode"), {QStringLiteral("1"), QStringLiteral("P")})
                     .number(QStringLiteral("Code")),
                 1.0);
    }
};

LAB_TEST_MAIN(tst_RulesProcs)
#include "tst_rulesprocs.moc"
