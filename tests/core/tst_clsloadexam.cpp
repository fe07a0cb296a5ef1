/*
 * Checks how an exam row turns into the properties of clsLoadExam, and how the shared record from
 * ExamLoader() behaves over hits, misses and release. initTestCase replaces the exam table with a
 * copy that accepts Nulls, and addExam() then inserts one row per case with only the columns of
 * interest. Rows stay in the table between tests, so each exam takes a new number. init() and
 * cleanup() reset the session and release the shared record, because it would otherwise carry its
 * values and connection into the next test.
 */
#include "core/clsLoadExam.h"
#include "core/session.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <functional>

using namespace testsupport;

namespace {

using Reader = std::function<QVariant(const core::clsLoadExam &)>;

// The properties by name, as the cases below read them.
const QHash<QString, Reader> &properties()
{
    // Built once, at the first call. Rates go in as their text, so a case compares "385.00" rather
    // than a money object. A property named in columnRules_data() needs an entry here: looking up
    // an unknown name gives an empty function, and calling that throws.
    static const QHash<QString, Reader> p = {
        {"ExamID", [](const core::clsLoadExam &e) { return QVariant(e.ExamID()); }},
        {"Exam", [](const core::clsLoadExam &e) { return QVariant(e.Exam()); }},
        {"RateA", [](const core::clsLoadExam &e) { return QVariant(e.RateA().toString()); }},
        {"RateC", [](const core::clsLoadExam &e) { return QVariant(e.RateC().toString()); }},
        {"RateE", [](const core::clsLoadExam &e) { return QVariant(e.RateE().toString()); }},
        {"Status", [](const core::clsLoadExam &e) { return QVariant(e.Status()); }},
        {"Classification", [](const core::clsLoadExam &e) { return QVariant(e.Classification()); }},
        {"WithPF", [](const core::clsLoadExam &e) { return QVariant(e.WithPF()); }},
        {"ProfFeeA", [](const core::clsLoadExam &e) { return QVariant(e.ProfFeeA()); }},
        {"ProfFeeE", [](const core::clsLoadExam &e) { return QVariant(e.ProfFeeE()); }},
        {"OpenQuantity", [](const core::clsLoadExam &e) { return QVariant(e.OpenQuantity()); }},
        {"OpenProfFee", [](const core::clsLoadExam &e) { return QVariant(e.OpenProfFee()); }},
        {"FixRate", [](const core::clsLoadExam &e) { return QVariant(e.FixRate()); }},
        {"IsProcedure", [](const core::clsLoadExam &e) { return QVariant(e.IsProcedure()); }},
        {"ProfID1", [](const core::clsLoadExam &e) { return QVariant(e.ProfID1()); }},
        {"ShortName", [](const core::clsLoadExam &e) { return QVariant(e.ShortName()); }},
        {"AutoMarkUp", [](const core::clsLoadExam &e) { return QVariant(e.AutoMarkUp()); }},
        {"Form", [](const core::clsLoadExam &e) { return QVariant(e.Form()); }},
        {"LabGroup", [](const core::clsLoadExam &e) { return QVariant(e.LabGroup()); }},
        {"Common", [](const core::clsLoadExam &e) { return QVariant(e.Common()); }},
        {"Confidential", [](const core::clsLoadExam &e) { return QVariant(e.Confidential()); }},
        {"ISOFormCode", [](const core::clsLoadExam &e) { return QVariant(e.ISOFormCode()); }},
        {"HolidayMarkup", [](const core::clsLoadExam &e) { return QVariant(e.HolidayMarkup()); }},
        {"SupExamID", [](const core::clsLoadExam &e) { return QVariant(e.SupExamID()); }},
        {"ConversionFactor", [](const core::clsLoadExam &e) { return QVariant(e.ConversionFactor()); }},
        {"MaleMaxValue", [](const core::clsLoadExam &e) { return QVariant(e.MaleMaxValue()); }},
        {"WithReagent", [](const core::clsLoadExam &e) { return QVariant(e.WithReagent()); }},
        {"Detail", [](const core::clsLoadExam &e) { return QVariant(e.Detail()); }},
        {"MarkupPercentage", [](const core::clsLoadExam &e) { return QVariant(e.MarkupPercentage()); }},
        {"MaxQty", [](const core::clsLoadExam &e) { return QVariant(e.MaxQty()); }},
    };
    return p;
}

} // namespace

// The exam record against the real exam procedure. The exam master of this
// database keeps the columns of the project's schema without their NOT NULL
// rules, so that the record's own Null rules can be seen.
class tst_clsLoadExam : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;
    // Counts up from 9500 and is never reset, which keeps clear of the supplemental exam 9400. The
    // code 9999, used below as unknown, stays free as long as fewer than 500 exams are added,
    // since the 500th would take it.
    int m_nextId = 9500;

    // An exam with just these columns set; every other column is Null.
    QString addExam(const QVariantMap &columns)
    {
        // The number is taken and advanced in one step, so even a failed insert does not lead to
        // the same number being tried twice.
        const QString id = QString::number(m_nextId++);
        QStringList names{QStringLiteral("LabExamID"), QStringLiteral("LabExam")};
        // The number and name are filled in here, so callers must not pass LabExamID or LabExam:
        // the column would be listed twice.
        QVariantList values{id.toLongLong(), QStringLiteral("EXAM ") + id};
        // Names and values are appended in the same pass, which keeps each value at the position
        // of its column.
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
            names << it.key();
            values << it.value();
        }
        // Column names are pasted into the statement while values are bound. With RateC = 385 the
        // text is (LabExamID, LabExam, RateC) VALUES (?, ?, ?). An invalid QVariant is bound as
        // Null, which is how the Null cases are stored.
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabExam (%1) VALUES (%2)")
                         .arg(names.join(QStringLiteral(", ")),
                              QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                     values);
        return id;
    }

    QVariantMap pricedExam() const
    {
        // The rates, fees, flags and quantity are all non-zero or set, so that a value left over
        // after a miss shows up. Section 1, division CP and exam 9400 refer to rows inserted by
        // initTestCase.
        return {{"SectionID", "1"}, {"DivisionCode", "CP"}, {"RateA", 455}, {"RateB", 420}, {"RateC", 385.5},
                {"RateD", 350}, {"RateE", 315.25}, {"ProfFeeA", 150}, {"ProfFeeE", 12.5}, {"WithPF", 1},
                {"OpenQuantity", 1}, {"OpenProfFee", 1}, {"FixRate", "Y"}, {"ProfID1", "D001"}, {"Form", "C"},
                {"MarkupPercentage", 25}, {"MaxQty", 5}, {"cuUnit", "mg/dL"}, {"Status", "A"},
                {"ShortName", "CBC"}, {"SupplementalExamID", 9400}};
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = m_db->open();
        // The condition is never true, so the columns are copied without a single row.
        m_c->execute(QStringLiteral("CREATE TABLE Build_File.tbExamWithNulls AS SELECT * FROM Build_File.tbCoLabExam "
                                    "WHERE 1 = 0"));
        // The server drops the references of the other tables with it.
        m_c->execute(QStringLiteral("DROP TABLE Build_File.tbCoLabExam") + (onServer() ? QStringLiteral(" CASCADE") : QString()));
        // The copy takes over the old name only after the original is dropped, so whatever looks
        // up tbCoLabExam by name finds the table that allows Nulls.
        m_c->execute(QStringLiteral("ALTER TABLE Build_File.tbExamWithNulls RENAME TO tbCoLabExam"));
        // The division, section and supplemental exam rows give joinedNames() something to find
        // behind the codes in pricedExam().
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabDivision (DivisionCode, Division) "
                                    "VALUES ('CP', 'CLINICAL PATHOLOGY')"));
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabSection (LabSectionID, LabSection, DivisionCode) "
                                    "VALUES ('1', 'HEMATOLOGY', 'CP')"));
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabExam (LabExamID, LabExam) "
                                    "VALUES (9400, 'PERIPHERAL BLOOD SMEAR')"));
    }
    void init()
    {
        // The order matters: the connection is set after the reset so that the reset cannot undo
        // it, and the shared record is released so that the next ExamLoader() call makes one on
        // this connection.
        core::resetSession();
        core::ReleaseExamLoader();
        core::session().LabConnection = m_c;
    }
    void cleanup()
    {
        core::ReleaseExamLoader();
        core::resetSession();
    }

    // Each row stores one value in one column and names the property to read back. The two names
    // are kept apart because they can differ, as with LabGrp and LabGroup.
    void columnRules_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        // A default-constructed QVariant is invalid and stands for a database Null in the rows
        // below.
        const QVariant null;
        const auto row = [](const char *name, const char *column, const QVariant &stored, const char *property,
                            const QVariant &expected) {
            QTest::newRow(name) << QString::fromLatin1(column) << stored << QString::fromLatin1(property) << expected;
        };
        // A Null rate reads as zero with two decimals, the same text as a rate of 0.
        row("Null rate", "RateC", null, "RateC", "0.00");
        row("rate", "RateC", 385, "RateC", "385.00");
        // The third decimal is rounded to the nearest centavo, here upwards: 385.255 becomes
        // 385.26.
        row("rate to the centavo", "RateC", 385.255, "RateC", "385.26");
        // Only Null falls back to "A"; an empty classification is a stored value and stays empty.
        row("Null classification", "Classification", null, "Classification", "A");
        row("classification", "Classification", "C", "Classification", "C");
        row("empty classification", "Classification", "", "Classification", "");
        row("Null status", "Status", null, "Status", "");
        // This flag is on for a capital "Y" alone: "y", "N", empty and Null all read as false.
        row("FixRate Y", "FixRate", "Y", "FixRate", true);
        row("FixRate y", "FixRate", "y", "FixRate", false);
        row("FixRate N", "FixRate", "N", "FixRate", false);
        row("FixRate empty", "FixRate", "", "FixRate", false);
        row("FixRate Null", "FixRate", null, "FixRate", false);
        // The opposite rule to FixRate: a capital "N" alone turns the flag off, so "n", empty and
        // Null all read as true.
        row("AutoMarkUp N", "AutoMarkUp", "N", "AutoMarkUp", false);
        row("AutoMarkUp n", "AutoMarkUp", "n", "AutoMarkUp", true);
        row("AutoMarkUp Y", "AutoMarkUp", "Y", "AutoMarkUp", true);
        row("AutoMarkUp empty", "AutoMarkUp", "", "AutoMarkUp", true);
        row("AutoMarkUp Null", "AutoMarkUp", null, "AutoMarkUp", true);
        // Common and Confidential follow the AutoMarkUp rule, so a Null Common is true and a small
        // "n" does not switch Confidential off.
        row("Common N", "Common", "N", "Common", false);
        row("Common Null", "Common", null, "Common", true);
        row("Confidential N", "Confidential", "N", "Confidential", false);
        row("Confidential n", "Confidential", "n", "Confidential", true);
        // Numeric flags are false for Null and 0 and true for other numbers, so 2 counts as set
        // just as 1 does.
        row("OpenQuantity Null", "OpenQuantity", null, "OpenQuantity", false);
        row("OpenQuantity 0", "OpenQuantity", 0, "OpenQuantity", false);
        row("OpenQuantity 1", "OpenQuantity", 1, "OpenQuantity", true);
        row("OpenQuantity 2", "OpenQuantity", 2, "OpenQuantity", true);
        row("OpenProfFee Null", "OpenProfFee", null, "OpenProfFee", false);
        row("OpenProfFee 1", "OpenProfFee", 1, "OpenProfFee", true);
        row("IsProcedure 1", "IsProcedure", 1, "IsProcedure", true);
        row("WithPF 1", "WithPF", 1, "WithPF", true);
        row("WithPF Null", "WithPF", null, "WithPF", false);
        row("HolidayMarkup 1", "HolidayMarkup", 1, "HolidayMarkup", true);
        row("WithReagent 0", "WithReagent", 0, "WithReagent", false);
        // Fees are text without padding, unlike rates: 150 stays "150" and 12.5 stays "12.5",
        // while Null gives "0" and not "0.00".
        row("fee 150", "ProfFeeA", 150, "ProfFeeA", "150");
        row("fee 12.5", "ProfFeeA", 12.5, "ProfFeeA", "12.5");
        row("fee Null", "ProfFeeE", null, "ProfFeeE", "0");
        // The quantity limit is text as well, with "0" for Null.
        row("MaxQty 3", "MaxQty", 3, "MaxQty", "3");
        row("MaxQty Null", "MaxQty", null, "MaxQty", "0");
        row("markup", "MarkupPercentage", 25, "MarkupPercentage", 25.0); // whole, as the column keeps it
        row("conversion factor", "ConversionFactor", 0.0555, "ConversionFactor", 0.0555);
        // A Null limit reads as 0.0, so this property alone cannot tell a missing limit from one
        // stored as zero.
        row("Null normal value", "MaleMaxValue", null, "MaleMaxValue", 0.0);
        row("Null short name", "ShortName", null, "ShortName", "");
        // The column is ISOCode but the property is ISOFormCode.
        row("Null ISO code", "ISOCode", null, "ISOFormCode", "");
        row("lab group", "LabGrp", "BBK", "LabGroup", "BBK");
        row("no supplemental exam", "SupplementalExamID", null, "SupExamID", "");
        row("Null default reader", "ProfID1", null, "ProfID1", "");
        // Detail follows the numeric flag rule, with Null as false.
        row("detail", "Detail", 1, "Detail", true);
        row("Null detail", "Detail", null, "Detail", false);
    }
    void columnRules()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        // All columns apart from this one, the number and the name are Null, so the record also
        // has to load a nearly empty row.
        const QString id = addExam({{column, stored}});
        // A record of its own, not the shared one, so no value from an earlier row can make a case
        // pass.
        core::clsLoadExam exam(m_c);
        exam.LoadExam(id);
        QVERIFY(exam.Found());
        QCOMPARE(exam.ExamID(), id);
        // The property is read through the table by name, and both sides are compared as
        // QVariants.
        QCOMPARE(properties().value(property)(exam), expected);
    }

    void joinedNames()
    {
        // The row holds only codes; the names checked below come from the division, section and
        // supplemental exam rows they refer to.
        const QString id = addExam(pricedExam());
        core::clsLoadExam exam(m_c);
        exam.LoadExam(id);
        QCOMPARE(exam.Section(), QStringLiteral("HEMATOLOGY"));
        QCOMPARE(exam.SectionID(), QStringLiteral("1"));
        QCOMPARE(exam.Division(), QStringLiteral("CLINICAL PATHOLOGY"));
        QCOMPARE(exam.SupExamID(), QStringLiteral("9400"));
        QCOMPARE(exam.SupExam(), QStringLiteral("PERIPHERAL BLOOD SMEAR"));
        // The double comparison is dependable here because 315.25 has an exact binary form.
        QCOMPARE(exam.RateE().toDouble(), 315.25);
        // The amount form of the fee is counted in centavos: 12.5 is 1250.
        QCOMPARE(exam.ProfFeeEAmount(), core::Money::fromCentavos(1250));
    }

    // A code that is not found after a known exam: Found false, and nothing
    // left that would price a line at the known exam's rates.
    void missAfterAHit()
    {
        const QString id = addExam(pricedExam());
        // The shared record is used and kept by reference, so the misses below act on the same
        // object that holds the known exam's values.
        core::clsLoadExam &exam = core::ExamLoader();
        exam.LoadExam(id);
        QVERIFY(exam.Found());
        QCOMPARE(exam.RateA().toString(), QStringLiteral("455.00"));
        QCOMPARE(exam.MaxQty(), QStringLiteral("5"));

        // Four kinds of miss: a number not in the table, the known number with a blank before or
        // after it, which shows that blanks are not trimmed, and "CBC", which is the exam's short
        // name and not its code.
        for (const QString &unknown : {QStringLiteral("9999"), QStringLiteral(" ") + id, id + QStringLiteral(" "),
                                       QStringLiteral("CBC")}) {
            // The record is not reloaded between misses, so the descriptive values of the first
            // hit have to survive all four in a row.
            exam.LoadExam(unknown);
            // The code is printed on failure, since the loop does not otherwise tell which one was
            // found.
            QVERIFY2(!exam.Found(), qPrintable(unknown));
            for (const char *priced : {"RateA", "RateC", "RateE"})
                QCOMPARE(properties().value(QLatin1String(priced))(exam), QVariant(QStringLiteral("0.00")));
            // After a miss the fees read as they do for a Null column, "0" rather than an empty
            // text.
            QCOMPARE(exam.ProfFeeA(), QStringLiteral("0"));
            QCOMPARE(exam.ProfFeeE(), QStringLiteral("0"));
            QVERIFY(!exam.WithPF());
            QVERIFY(!exam.OpenQuantity());
            QVERIFY(!exam.OpenProfFee());
            QVERIFY(!exam.FixRate());
            // The default reader and the form are emptied too, not only the amounts.
            QCOMPARE(exam.ProfID1(), QString());
            QCOMPARE(exam.Form(), QString());
            QCOMPARE(exam.MarkupPercentage(), 0.0);
            QCOMPARE(exam.MaxQty(), QStringLiteral("0"));
            // What describes the exam stays as it was.
            QCOMPARE(exam.ExamID(), id);
            QCOMPARE(exam.Exam(), QStringLiteral("EXAM ") + id);
            QCOMPARE(exam.Section(), QStringLiteral("HEMATOLOGY"));
            QCOMPARE(exam.cuUnit(), QStringLiteral("mg/dL"));
        }

        // A hit after the misses must fill in again everything they cleared.
        exam.LoadExam(id);
        QVERIFY(exam.Found());
        QCOMPARE(exam.RateA().toString(), QStringLiteral("455.00"));
        QVERIFY(exam.FixRate());
        QCOMPARE(exam.Form(), QStringLiteral("C"));
    }

    void releasedRecordStartsEmpty()
    {
        const QString id = addExam(pricedExam());
        // Loads a full exam first, so that the empty values below can only come from the release.
        core::ExamLoader().LoadExam(id);
        QVERIFY(core::ExamLoader().Found());
        core::ReleaseExamLoader();
        // Fetched again after the release, because this call is what makes the new record.
        const core::clsLoadExam &fresh = core::ExamLoader();
        QVERIFY(!fresh.Found());
        QCOMPARE(fresh.ExamID(), QString());
        QCOMPARE(fresh.Exam(), QString());
        QVERIFY(fresh.RateA().isZero());
        QCOMPARE(fresh.ProfFeeA(), QStringLiteral("0"));
        QCOMPARE(fresh.MaxQty(), QStringLiteral("0"));
        // A record that has loaded nothing has this flag off, whereas a loaded exam with a Null
        // AutoMarkUp has it on; the Null rule applies only to a row that was read.
        QVERIFY(!fresh.AutoMarkUp());
        QCOMPARE(fresh.MarkupPercentage(), 0.0);
    }

    // The shared record keeps the connection of the moment it was made.
    void sharedRecordKeepsItsConnection()
    {
        const QString id = addExam(pricedExam());
        const db::ConnectionPtr first = m_c;
        // The first ExamLoader() call after init() makes the record, which takes the session's
        // connection at that moment.
        QCOMPARE(core::ExamLoader().connection(), first);
        // A second connection to the same test database, so that the two can be told apart by
        // comparing pointers.
        const db::ConnectionPtr second = m_db->open();
        core::session().LabConnection = second;
        // Changing the session's connection has no effect on a record that already exists.
        QCOMPARE(core::ExamLoader().connection(), first);
        // The record still loads through its first connection, where the exam was inserted.
        core::ExamLoader().LoadExam(id);
        QVERIFY(core::ExamLoader().Found());
        // Code that switches the session's connection has to release the record as well, or
        // look-ups go on using the old one; the next call then picks up the new connection.
        core::ReleaseExamLoader();
        QCOMPARE(core::ExamLoader().connection(), second);
    }
};

LAB_TEST_MAIN(tst_clsLoadExam)
#include "tst_clsloadexam.moc"
