/*
 * Runs the laboratory's reference-value procedures against a test database and checks the readers
 * for patient ages and age spans. The database is opened once and shared by the test functions, so
 * those that save a record delete it again before the next one reads the tables. The refusal test
 * compares row counts around a save that must throw. The patient reading is compared as whole
 * lines in a fixed order, so a changed order, blank or number format fails. The age tests call
 * ageInDays and readAgeSpan directly, with ages in the notation that the patient reading also
 * takes.
 */
#include "hospitaldb/procedures/formats/agespans.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

using namespace testsupport;
using hospitaldb::procs::formats::ageInDays;
using hospitaldb::procs::formats::readAgeSpan;

namespace {

// Keeps the order, because the saves take their values by position. Flags and numbers stay texts
// here, so turning "1" into a flag is left to the save.
QVariantList texts(const QStringList &values)
{
    QVariantList out;
    for (const QString &v : values)
        out << v;
    return out;
}

// The row of a result whose first column is code, its cells joined by "|",
// the columns in skip left out.
QString rowOf(const db::Recordset &rs, const QString &code, const QList<int> &skip = {})
{
    // The first match wins, so a code listed twice looks the same as a code listed once. The save
    // test therefore compares the number of records as well.
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (rs.textAt(r, 0) != code)
            continue;
        QStringList cells;
        // The numbers in skip count the result's own columns from 0, before anything is left out.
        for (int c = 0; c < rs.fieldCount(); ++c)
            if (!skip.contains(c))
                cells << rs.textAt(r, c);
        return cells.join(QLatin1Char('|'));
    }
    // A missing row becomes a text that no expected row equals, so the comparison fails and its
    // message names the code.
    return QStringLiteral("<no row %1>").arg(code);
}

} // namespace

// Data functions ending in _data feed the test of the same name, one call per row. The helpers
// above the slots need m_c, so they work only after initTestCase has run.
class tst_ReferenceValueProcs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after m_db, so it would also be destroyed before it: members go in reverse order,
    // and the connection must not outlast its database.
    db::ConnectionPtr m_c;

    // The rows of the three tables, to see that a refused save wrote none.
    QString counts()
    {
        // The three counts are joined into one text, such as "12 9 3", so a single comparison
        // covers the tables and a failure shows which count moved.
        QStringList out;
        for (const char *table : {"Build_File..tbCoLabReagentValues", "Laboratory..tbLab_BuildAgeNValues",
                                  "Laboratory..tbLab_BuildInterpretations"})
            out << m_c->query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).text(0);
        return out.join(QLatin1Char(' '));
    }

    // The normal values and interpretations for a patient, one line a row:
    // kind, code, label, range, unit, applies.
    QStringList reading(const QString &exam, const QString &sex, const QString &age)
    {
        // Columns are picked by number: 0 to 5 make up the line and 9 ends it, while 6 to 8 are
        // left to readingGivesItsColumns. Kind and code are joined without a blank, giving "R5".
        // The texts go to one arg() call, which fills all the places in a single pass, so a "%"
        // within a value, such as the unit of exam 106, is never taken for a place.
        const db::Recordset rs = m_c->call(QStringLiteral("Lab_GetExamNormalValues"), {exam, sex, age});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << QStringLiteral("%1%2 %3 [%4, %5] %6 %7")
                       .arg(rs.textAt(r, 0), rs.textAt(r, 1), rs.textAt(r, 2), rs.textAt(r, 3), rs.textAt(r, 4),
                            rs.textAt(r, 5), rs.textAt(r, 9));
        return out;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    // Lets go of the connection while m_db still exists; the database itself goes with the test
    // object.
    void cleanupTestCase() { m_c.reset(); }

    // Each save stores its values in their order, and its search gives them
    // back at their places; a second save of the code replaces the record.
    void savesKeepTheirValuesInOrder_data()
    {
        // The first save must give the row in "listed", the second, with the same code, the row in
        // "relisted". "skip" names result columns that are not compared.
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("again");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("relisted");
        QTest::addColumn<QList<int>>("skip");
        // The listing is not the input repeated: the reagent's name appears after its number, the
        // flag "1" comes back as True, and the last value, E0102, is not listed. The apostrophe in
        // SI' must survive as data. The second save sends empty texts where the first had values,
        // and these must clear the old ones rather than leave them standing.
        QTest::newRow("reagent values, 17")
            << "Lab_BF_SaveReagentNValues" << "Lab_BF_SearchReagentNValues"
            << QStringList{"900", "201", "2", "a1", "a2", "a3", "a4", "a5", "a6", "SI'", "CU", "0.5", "1", "P", "8", "8", "E0102"}
            << QStringList{"900", "201", "1", "b1", "b2", "", "", "", "", "", "", "", "0", "", "", "", "E0103"}
            << "900|201|2|HEXOKINASE GLUCOSE REAGENT|a1|a2|a3|a4|a5|a6|SI'|CU|0.5|True|P|8|8"
            << "900|201|1|GLUCOSE OXIDASE (GOD-PAP) REAGENT|b1|b2||||||||False|||" << QList<int>();
        // The blanks around " 205 " are dropped from the exam code, but the one at the end of
        // "mg/dL " is kept. Result column 5, between the upper limit and the unit, is skipped.
        QTest::newRow("normal values by age, 7")
            << "Lab_BF_SaveAgeNValues" << "Lab_BF_SearchAgeNValues"
            << QStringList{"900", " 205 ", "2-5 YEARS", "0.3", "0.7", "mg/dL", "1"}
            << QStringList{"900", "205", "ADULT", "0.6", "1.2", "mg/dL ", "0"} << "900|205|2-5 YEARS|0.3|0.7|mg/dL|True"
            << "900|205|ADULT|0.6|1.2|mg/dL |False" << QList<int>{5};
        // Quotes and the line break must come back unchanged, and an empty text is a valid
        // interpretation that replaces the longer one.
        QTest::newRow("interpretations, 4")
            << "Lab_BF_SaveInterpretation" << "Lab_BF_SearchInterpretation"
            << QStringList{"900", "203", "Patient's value: see \"note\".\nSecond line.", "1"}
            << QStringList{"900", "203", "", "0"} << "900|203|Patient's value: see \"note\".\nSecond line.|True"
            << "900|203||False" << QList<int>();
    }
    void savesKeepTheirValuesInOrder()
    {
        QFETCH(QString, save);
        QFETCH(QString, search);
        QFETCH(QStringList, values);
        QFETCH(QStringList, again);
        QFETCH(QString, listed);
        QFETCH(QString, relisted);
        QFETCH(QList<int>, skip);
        // The first row set may carry blanks around the exam code, while the search is asked with
        // the bare code under which the record is stored.
        const QString exam = values.at(1).trimmed();
        m_c->call(save, texts(values));
        QCOMPARE(rowOf(m_c->call(search, {exam}), QStringLiteral("900"), skip), listed);
        // Taken after the first save, so that the count after the second shows whether it replaced
        // the record or added another.
        const int rows = m_c->call(search, {exam}).recordCount();
        m_c->call(save, texts(again));
        const db::Recordset after = m_c->call(search, {exam});
        QCOMPARE(rowOf(after, QStringLiteral("900"), skip), relisted);
        QCOMPARE(after.recordCount(), rows);
        // Each entry ends in the name of its key column, which is AgeCode in one table and Code in
        // the others, and the statement adds "= 900". All three are cleared whichever save ran, as
        // a table without the code just deletes nothing.
        for (const char *table : {"Build_File..tbCoLabReagentValues WHERE Code", "Laboratory..tbLab_BuildAgeNValues WHERE AgeCode",
                                  "Laboratory..tbLab_BuildInterpretations WHERE Code"})
            m_c->execute(QStringLiteral("DELETE FROM %1 = 900").arg(QLatin1String(table)));
    }

    // A format code stores the format's own pair: the two cannot disagree.
    void aFormatCodeBringsItsPair()
    {
        // The values at 13 and 14, the pair, are left empty and only the format code at 15 is
        // given as "7". The row must still list P and 7 before the format 7, so the pair comes
        // from the format and not from the caller.
        m_c->call(QStringLiteral("Lab_BF_SaveReagentNValues"),
                  texts({"901", "205", "3", "", "", "", "", "", "", "", "", "", "1", "", "", "7", "E0102"}));
        QCOMPARE(rowOf(m_c->call(QStringLiteral("Lab_BF_SearchReagentNValues"), {QStringLiteral("205")}),
                       QStringLiteral("901")),
                 QStringLiteral("901|205|3|JAFFE KINETIC CREATININE REAGENT||||||||||True|P|7|7"));
        // This record is active and belongs to exam 205, whose complete reading is compared later.
        // Left in place, it would add a line there.
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabReagentValues WHERE Code = 901"));
    }

    // What the database cannot keep is refused with a sentence the screens
    // show, and nothing is written.
    void refusedSaves_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("message");
        // Starts from a complete set of values and changes the one at the given place, so the
        // refusal can be put down to that value alone. Place 0 is the code, 1 the exam, 2 the
        // reagent, 13 the form type and 15 the format.
        const auto reagent = [](int at, const QString &value) {
            QStringList v{"950", "201", "2", "", "", "", "", "", "", "", "", "", "1", "", "", "", "E0102"};
            v[at] = value;
            return v;
        };
        QTest::newRow("no such exam") << "Lab_BF_SaveReagentNValues" << reagent(1, "99999") << "There is no exam \"99999\".";
        QTest::newRow("exam not a number") << "Lab_BF_SaveReagentNValues" << reagent(1, "CBC") << "There is no exam \"CBC\".";
        QTest::newRow("no such reagent") << "Lab_BF_SaveReagentNValues" << reagent(2, "999") << "There is no reagent \"999\".";
        // An empty reagent is refused like an unknown one, with the empty text between the quotes,
        // whereas an empty format at 15 is accepted.
        QTest::newRow("no reagent") << "Lab_BF_SaveReagentNValues" << reagent(2, "") << "There is no reagent \"\".";
        QTest::newRow("no such format")
            << "Lab_BF_SaveReagentNValues" << reagent(15, "77") << "There is no result form format \"77\".";
        QTest::newRow("form type of two characters")
            << "Lab_BF_SaveReagentNValues" << reagent(13, "PP") << "The form type \"PP\" is not a digit or a capital letter.";
        QTest::newRow("code no number")
            << "Lab_BF_SaveReagentNValues" << reagent(0, "A1") << "The code \"A1\" is not a whole number from 1.";
        // Zero is a number but lies below the first code allowed, so it gets the same sentence as
        // "A1" does.
        QTest::newRow("code zero") << "Lab_BF_SaveAgeNValues" << QStringList{"0", "205", "1", "", "", "", "1"}
                                   << "The code \"0\" is not a whole number from 1.";
        QTest::newRow("age without an exam")
            << "Lab_BF_SaveAgeNValues" << QStringList{"950", "", "1", "", "", "", "1"} << "There is no exam \"\".";
        QTest::newRow("interpretation of no exam")
            << "Lab_BF_SaveInterpretation" << QStringList{"950", "77777", "text", "1"} << "There is no exam \"77777\".";
    }
    void refusedSaves()
    {
        QFETCH(QString, save);
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        const QString before = counts();
        // QFAIL leaves the function when the save goes through, so a save that does not throw
        // cannot pass. The sentence is compared in full, including the value quoted in it.
        try {
            m_c->call(save, texts(values));
            QFAIL("saved");
        } catch (const db::DbError &e) {
            QCOMPARE(e.providerText(), message);
        }
        // Reached only after the expected error: a save that wrote before it refused would show
        // here as a higher count.
        QCOMPARE(counts(), before);
    }

    // The searches of an exam that has no records, or of a code that names
    // none, give no rows.
    void searchesOfNoExam()
    {
        // An empty code, letters and an unknown number must give an empty result instead of an
        // error, and so must 101, an exam without such records. A failure prints the name of the
        // search.
        for (const char *search : {"Lab_BF_SearchReagentNValues", "Lab_BF_SearchAgeNValues", "Lab_BF_SearchInterpretation"})
            for (const char *exam : {"", "CBC", "99999", "101"})
                QVERIFY2(m_c->call(QLatin1String(search), {QLatin1String(exam)}).isEmpty(), search);
    }

    // What the result entry reads for a patient: the active records, the
    // range of the patient's sex, and the ages that apply.
    void readingForAPatient_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QStringList>("rows");
        // Each begins with the kind and code as reading() joins them, and ends in a blank so that
        // the range can follow directly.
        const QString enzymatic = QStringLiteral("R5 ENZYMATIC CREATININE REAGENT ");
        const QString jaffe = QStringLiteral("R4 JAFFE KINETIC CREATININE REAGENT ");
        // No age record covers 35, yet all four are listed, with 0 at the end. The reagents carry
        // the range for men and always end in 1 here, as they do not depend on age.
        QTest::newRow("a man of 35") << "205" << "M" << "35"
                                     << QStringList{enzymatic + "[0.66, 1.25] mg/dL 1", jaffe + "[0.7, 1.3] mg/dL 1",
                                                    "A7 0-11 MONTHS [0.2, 0.4] mg/dL 0", "A8 1-12 YEARS [0.3, 0.7] mg/dL 0",
                                                    "A9 13-17 YEARS [0.5, 1.0] mg/dL 0",
                                                    "A10 60 YEARS AND ABOVE [0.6, 1.4] mg/dL 0"};
        // A small "f" must select the range for women, and "8M" falls within 0-11 MONTHS, so that
        // record alone among the ages ends in 1.
        QTest::newRow("a girl of 8 months") << "205" << "f" << "8M"
                                            << QStringList{enzymatic + "[0.51, 0.95] mg/dL 1", jaffe + "[0.6, 1.1] mg/dL 1",
                                                           "A7 0-11 MONTHS [0.2, 0.4] mg/dL 1",
                                                           "A8 1-12 YEARS [0.3, 0.7] mg/dL 0",
                                                           "A9 13-17 YEARS [0.5, 1.0] mg/dL 0",
                                                           "A10 60 YEARS AND ABOVE [0.6, 1.4] mg/dL 0"};
        // Without a sex the reagents give no range instead of picking one. Without an age the last
        // column stays empty, which differs from 0: not known, as against does not apply.
        QTest::newRow("sex and age not known") << "205" << "" << ""
                                               << QStringList{enzymatic + "[, ] mg/dL 1", jaffe + "[, ] mg/dL 1",
                                                              "A7 0-11 MONTHS [0.2, 0.4] mg/dL ",
                                                              "A8 1-12 YEARS [0.3, 0.7] mg/dL ",
                                                              "A9 13-17 YEARS [0.5, 1.0] mg/dL ",
                                                              "A10 60 YEARS AND ABOVE [0.6, 1.4] mg/dL "};
        // An age written in words goes last, for the reader to judge.
        QTest::newRow("ages in words") << "106" << "M" << "3D"
                                       << QStringList{"A4 0-7 DAYS [2.5, 6.5] % 1", "A5 8 DAYS - 17 YEARS [0.5, 2.0] % 0",
                                                      "A6 ADULT [0.5, 2.5] % "};
        // A record without ranges of the sexes gives its general range;
        // inactive records are left out.
        QTest::newRow("interpretations beside the values")
            << "207" << "F" << "50" << QStringList{"R6 CHOLESTEROL OXIDASE (CHOD-PAP) REAGENT [, 200] mg/dL 1", "I3  [, ]  1"};
        // A code that names no exam gives an empty list and no error.
        QTest::newRow("no such exam") << "CBC" << "M" << "35" << QStringList();
    }
    void readingForAPatient()
    {
        QFETCH(QString, exam);
        QFETCH(QString, sex);
        QFETCH(QString, age);
        QFETCH(QStringList, rows);
        QCOMPARE(reading(exam, sex, age), rows);
    }

    void readingGivesItsColumns()
    {
        const db::Recordset rs = m_c->call(QStringLiteral("Lab_GetExamNormalValues"), {QStringLiteral("201"), QStringLiteral("M"),
                                                                                       QStringLiteral("40")});
        // The order is part of the check, since reading() takes its cells by column number.
        QCOMPARE(rs.fieldNames(), (QStringList{"Kind", "Code", "Label", "MinValue", "MaxValue", "Unit", "SIUnit", "Factor",
                                                "Interpretation", "Applies"}));
        QCOMPARE(rs.recordCount(), 3); // two active reagents and an interpretation
        QCOMPARE(rs.textAt(0, 6), QStringLiteral("mmol/L"));
        QCOMPARE(rs.textAt(0, 7), QStringLiteral("0.0555"));
        // The interpretation is the third row, after the two reagents, and its text stands in
        // column 8, not in the label.
        QVERIFY(rs.textAt(2, 8).startsWith(QLatin1String("Fasting plasma glucose")));
    }

    // The ages a span covers, for patients whose age the hospital writes in
    // years, months, weeks or days.
    void ageSpans_data()
    {
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("covered");
        // Builds the row's name from the span and the age, such as "0-30 DAYS at 31D", so a
        // failure names the case.
        const auto row = [](const char *span, const char *age, const char *covered) {
            QTest::addRow("%s at %s", span, age) << span << age << covered;
        };
        // An upper limit includes its last unit in full: 30D is covered and the span ends where
        // day 31 begins.
        row("0-30 DAYS", "30D", "yes");
        row("0-30 DAYS", "31D", "no");
        // A month counts as 365.25 / 12 = 30.4375 days, so 29 days fall short of it. The two ends
        // may have different units.
        row("1 MO - 17 YRS", "29D", "no");
        row("1 MO - 17 YRS", "1M", "yes");
        row("1 MO - 17 YRS", "17", "yes");
        row("1 MO - 17 YRS", "18", "no");
        // The unit after the second number holds for the first as well. Read as 1 day, the lower
        // end would let in 11 months, about 335 days; read as 1 year, it does not.
        row("1-5 years", "11M", "no");
        row("1-5 years", "5", "yes"); // to the end of the fifth year
        row("1-5 years", "6", "no");
        row("1 TO 5 YRS.", "3", "yes");
        row("0-6 WKS", "6W", "yes");
        row("0-6 WKS", "7W", "no");
        row("13-17 Y/O", "17", "yes");
        // A single age covers that whole year of age: 23 months are about 700 days, below 2 x
        // 365.25 = 730.5, and 3 years lie past the end.
        row("2 YEARS", "2", "yes");
        row("2 YEARS", "23M", "no");
        row("2 YEARS", "3", "no");
        row("< 1 YEAR", "11M", "yes");
        row("< 1 YEAR", "1", "no");
        // A number without a unit means years; as days, "BELOW 1" could not cover 11 months.
        row("BELOW 1", "11M", "yes");
        row("UNDER 30 DAYS", "29D", "yes");
        row("UNDER 30 DAYS", "30D", "no");
        row("<= 5", "5", "yes");
        row("UP TO 5 YEARS", "6", "no");
        row("5 AND BELOW", "5", "yes");
        // The strict sign excludes the whole year of age 60, so coverage starts at 61, while ">="
        // and "+" start at 60.
        row("> 60", "60", "no");
        row("> 60", "61", "yes");
        row("OVER 60", "61", "yes");
        row(">= 60", "60", "yes");
        row("60+", "60", "yes");
        row("60+", "59", "no");
        row("18 YEARS AND ABOVE", "18", "yes");
        row("18 years and older", "17", "no");
        row("18 & UP", "40", "yes");
        row("\u2265 18", "18", "yes");
        // Words, an open dash, a third number and a number left over after the unit are not read
        // at all, so they give neither yes nor no.
        row("ADULT", "40", "unread");
        row("NEWBORN", "2D", "unread");
        row("", "40", "unread");
        row("1-", "40", "unread");
        row("1-5-9", "4", "unread");
        row("5 YEARS 6", "5", "unread");
    }
    void ageSpans()
    {
        QFETCH(QString, span);
        QFETCH(QString, age);
        QFETCH(QString, covered);
        const std::optional<double> days = ageInDays(age);
        // The age must be readable before its value is used below; an unreadable one fails here
        // instead of counting as not covered.
        QVERIFY(days);
        const auto s = readAgeSpan(span);
        // An empty result becomes "unread", which keeps a span that could not be read apart from
        // one that does not cover the age.
        QCOMPARE(s ? (s->covers(*days) ? QStringLiteral("yes") : QStringLiteral("no")) : QStringLiteral("unread"), covered);
    }

    void patientAges_data()
    {
        QTest::addColumn<QString>("age");
        QTest::addColumn<double>("days");
        // Years are turned into days at 365.25 each, so 35 gives 12783.75, with or without the
        // word.
        QTest::newRow("years") << "35" << 35 * 365.25;
        QTest::newRow("years spelt out") << "35 years" << 35 * 365.25;
        QTest::newRow("months") << "11M" << 11 * 365.25 / 12;
        QTest::newRow("weeks") << "3W" << 21.0;
        QTest::newRow("days") << "2D" << 2.0;
        // -1 stands for an age that could not be read, as no age is negative. A span such as "1-5"
        // is no single age and is refused too.
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("a word") << "ADULT" << -1.0;
        QTest::newRow("a span") << "1-5" << -1.0;
    }
    void patientAges()
    {
        QFETCH(QString, age);
        QFETCH(double, days);
        const std::optional<double> read = ageInDays(age);
        QCOMPARE(read.value_or(-1), days);
    }
};

LAB_TEST_MAIN(tst_ReferenceValueProcs)
#include "tst_referencevalueprocs.moc"
