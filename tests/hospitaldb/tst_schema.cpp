/*
 * Runs SQL against freshly built hospital databases to check their tables and the rows of the demo
 * hospital. Tests that insert rows build an empty hospital of their own, while tests of the demo
 * content share one that is built before the first test and is only read. Where a test has a
 * partner ending in _data, the partner lists SQL texts as named rows and Qt Test runs the test
 * once for each of them. Queries about references and about the catalogue look for offenders and
 * pass when they find none. Queries about the kinds of patient work the other way round and must
 * find at least one row.
 */
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QSet>

using namespace testsupport;

// The tests may run in whatever order or singly, because none of them writes to m_demo: each opens
// its own connection to it and sends only SELECT statements. A new test that inserts or updates
// should build its own TestDatabase, or the counts of the others would shift.
class tst_Schema : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_demo;

private slots:
    // Qt Test calls this once before the first test, so m_demo is set whenever a test opens it.
    void initTestCase() { m_demo = std::make_unique<TestDatabase>(true); }

    // The exam record is read from the exam master by the name of each
    // column; the key and the name are the master's LabExamID and LabExam.
    void examMasterCarriesEveryColumnOfTheExamRecord()
    {
        // An empty hospital is enough here, since only the columns are read and no rows.
        TestDatabase bare(false);
        auto c = bare.open();
        // The set is searched with lower-case names: LabExamID is looked up as labexamid. The
        // literals for the section and division tables further down are in lower case for the same
        // reason.
        const QSet<QString> have = columnsOf(*c, QStringLiteral("Build_File"), QStringLiteral("tbCoLabExam"));
        // The comparison goes one way only. A name listed here and absent from the table fails the
        // test, while a further column in the table goes unnoticed, so a column newly read into
        // the exam record must be added here too.
        const QStringList record = {
            "LabExamID", "LabExam", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "Status",
            "Classification", "ProfFeeA", "ProfFeeB", "ProfFeeC", "ProfFeeD", "ProfFeeE", "WithPF", "OpenProfFee",
            "OpenQuantity", "FixRate", "IsProcedure", "ProfID1", "ShortName", "DivisionCode", "ProcedureType",
            "SectionID", "AutoMarkUp", "Form", "LabGrp", "Common", "Confidential", "MedicareType", "ISOCode",
            "HolidayMarkup", "SupplementalExamID", "ConversionFactor", "cuUnit", "siUnit", "DescriptiveMaxValue",
            "DescriptiveMinValue", "AdditionalDescription", "MaleMinValue", "MaleMaxValue", "FeMaleMinValue",
            "FeMaleMaxValue", "PromptData", "PromptData2", "Remarks", "FormType", "ValueType", "ResultName",
            "WithReagent", "Detail", "MarkupPercentage", "DefaultValue", "Operator", "MaxQty"};
        // Missing names are collected first, so that one failing run reports all of them and not
        // just the first.
        QStringList missing;
        for (const QString &name : record)
            if (!have.contains(name.toLower()))
                missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        // The section and division names come from their own tables.
        QVERIFY(columnsOf(*c, QStringLiteral("Build_File"), QStringLiteral("tbCoLabSection")).contains("labsection"));
        QVERIFY(columnsOf(*c, QStringLiteral("Build_File"), QStringLiteral("tbCoLabDivision")).contains("division"));
    }

    // New exam and specimen codes are the highest code plus one: the codes
    // must compare as numbers, or "99" would stay the highest after "100".
    void numberedCodesCompareAsNumbers_data()
    {
        // Table and key are put into the SQL text itself, because a placeholder can stand for a
        // value but not for a name. The insert text keeps one placeholder, which takes the code
        // under test.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("insert");
        QTest::newRow("exams") << "Build_File..tbCoLabExam" << "LabExamID"
                               << "INSERT INTO Build_File..tbCoLabExam (LabExamID, LabExam) VALUES (?, 'X')";
        QTest::newRow("specimens") << "Build_File..tbCoLabSpecimen" << "SpecimenID"
                                   << "INSERT INTO Build_File..tbCoLabSpecimen (SpecimenID, Specimen) VALUES (?, 'X')";
        QTest::newRow("formats") << "Laboratory..tbLab_BuildFormFormats" << "FormCode"
                                 << "INSERT INTO Laboratory..tbLab_BuildFormFormats (FormCode, Description) VALUES (?, 'X')";
    }
    void numberedCodesCompareAsNumbers()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, insert);
        // Each row of the data starts from an empty hospital. The expected 101 depends on 100
        // being the highest code in the table, which codes from the demo could upset.
        TestDatabase bare(false);
        auto c = bare.open();
        // The screens send codes as text.
        c->execute(insert, {QStringLiteral("99")});
        c->execute(insert, {QStringLiteral("100")});
        // Compared as numbers, the highest of 99 and 100 is 100 and the next code is 101. Compared
        // as texts, 99 would win because 9 sorts after 1, and the next code would come out as 100,
        // which is already taken. Here %1 is the key and %2 the table; the next query has them the
        // other way round.
        QCOMPARE(c->query(QStringLiteral("SELECT MAX(%1) + 1 AS Code FROM %2").arg(key, table)).number(0), 101.0);
        // A code sent as text must also find its row again in a condition, not only be accepted by
        // the insert.
        QCOMPARE(c->query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, key),
                          {QStringLiteral("100")}).number(0), 1.0);
        // The table itself has to refuse a code that is no number, since adding one to the highest
        // code makes sense only while all codes are numeric.
        QVERIFY_THROWS_EXCEPTION(db::DbError, c->execute(insert, {QStringLiteral("ABC")}));
    }

    void roomClassesAreAToG()
    {
        TestDatabase bare(false);
        auto c = bare.open();
        // Only H is tried, the letter straight after the last class. The insert goes to the empty
        // hospital, so it could not disturb the demo even if it were accepted.
        QVERIFY_THROWS_EXCEPTION(
            db::DbError,
            c->execute(QStringLiteral("INSERT INTO Build_File..tbCoRoomClass (RoomClassID, Description) VALUES ('H', 'X')")));
        auto demo = m_demo->open();
        // Counting distinct classes makes the result independent of the number of rooms: seven
        // means that each letter from A to G has at least one room in the demo.
        QCOMPARE(demo->query(QStringLiteral("SELECT COUNT(DISTINCT RoomClassID) FROM Build_File..tbCoRoom")).number(0), 7.0);
    }

    // References that cross databases cannot be declared; the demo keeps them
    // all the same.
    void demoReferencesAcrossDatabasesResolve_data()
    {
        // Every query keeps the rows whose LEFT JOIN found no partner. The first selected column
        // should be the key of the offending row, because the failure message shows it.
        QTest::addColumn<QString>("orphans");
        // There is no exception for an empty reference here: an admission whose RoomID is NULL
        // finds no partner either and is reported.
        QTest::newRow("admission rooms")
            << "SELECT a.IdNum FROM Patient_Data..tbPatient a LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = a.RoomID "
               "WHERE r.RoomID IS NULL";
        // A doctor is optional, so NULL is let through. An empty text is not NULL and would count
        // as a broken reference.
        QTest::newRow("admission doctors")
            << "SELECT a.IdNum FROM Patient_Data..tbPatient a LEFT JOIN Build_File..tbCoDoctor d "
               "ON d.DoctorID = a.AttendingDoctor WHERE a.AttendingDoctor IS NOT NULL AND d.DoctorID IS NULL";
        QTest::newRow("admission accounts")
            << "SELECT a.IdNum FROM Patient_Data..tbPatient a LEFT JOIN Build_File..tbCoCompany k "
               "ON k.AccountNum = a.AccountNum WHERE a.AccountNum IS NOT NULL AND k.AccountNum IS NULL";
        // The cast lets both sides be compared as texts. An admission without a package has an
        // empty PackageID; a NULL is left out as well, because comparing NULL with a text is never
        // true.
        QTest::newRow("admission packages")
            << "SELECT a.IdNum FROM Patient_Data..tbPatient a LEFT JOIN Build_File..tbCoLabProfile p "
               "ON CAST(p.ExamID AS TEXT) = a.PackageID WHERE a.PackageID <> '' AND p.ExamID IS NULL";
        QTest::newRow("visit doctors")
            << "SELECT v.IdNum FROM Patient_Data..tbOutPatient v LEFT JOIN Build_File..tbCoDoctor d "
               "ON d.DoctorID = v.AttendingDoctor WHERE v.AttendingDoctor IS NOT NULL AND d.DoctorID IS NULL";
        QTest::newRow("visit accounts")
            << "SELECT v.IdNum FROM Patient_Data..tbOutPatient v LEFT JOIN Build_File..tbCoCompany k "
               "ON k.AccountNum = v.AccountNum WHERE v.AccountNum IS NOT NULL AND k.AccountNum IS NULL";
        QTest::newRow("patient zip codes")
            << "SELECT m.HospNum FROM Patient_Data..tbMaster m LEFT JOIN Build_File..tbCoAddress z "
               "ON z.ZipCode = m.ZipCode WHERE m.ZipCode IS NOT NULL AND z.ZipCode IS NULL";
        QTest::newRow("patient accounts")
            << "SELECT m.HospNum FROM Patient_Data..tbMaster m LEFT JOIN Build_File..tbCoCompany k "
               "ON k.AccountNum = m.AccountNum WHERE m.AccountNum IS NOT NULL AND k.AccountNum IS NULL";
        QTest::newRow("walk-in zip codes")
            << "SELECT w.HospNum FROM Patient_Data..tbCashPatient w LEFT JOIN Build_File..tbCoAddress z "
               "ON z.ZipCode = w.ZipCode WHERE w.ZipCode IS NOT NULL AND z.ZipCode IS NULL";
        // Both columns must match in the same format row. An exam whose FormType exists only
        // together with another ValueType is reported, and so is one with a FormType but a NULL
        // ValueType.
        QTest::newRow("exam formats")
            << "SELECT e.LabExamID FROM Build_File..tbCoLabExam e LEFT JOIN Laboratory..tbLab_BuildFormFormats f "
               "ON f.FormType = e.FormType AND f.ValueType = e.ValueType WHERE e.FormType <> '' AND f.FormCode IS NULL";
    }
    void demoReferencesAcrossDatabasesResolve()
    {
        QFETCH(QString, orphans);
        auto c = m_demo->open();
        const db::Recordset rs = c->query(orphans);
        // A failure reads, for example, "3 rows, the first 1001": the number of broken references
        // and the key of the first.
        QVERIFY2(rs.isEmpty(), qPrintable(QStringLiteral("%1 rows, the first %2").arg(rs.recordCount()).arg(rs.textAt(0, 0))));
    }

    void demoHospitalHasACatalogue_data()
    {
        // Each query yields a single number, the count of rows that break the rule. An empty table
        // gives zero too, so these checks say nothing about whether rows exist at all.
        QTest::addColumn<QString>("count");
        QTest::newRow("rooms of every class")
            << "SELECT COUNT(*) FROM Build_File..tbCoRoomClass c WHERE NOT EXISTS "
               "(SELECT 1 FROM Build_File..tbCoRoom r WHERE r.RoomClassID = c.RoomClassID)";
        // Inactive exams may lack a specimen. Exams with a text in Form are left out, and so are
        // those where Form is NULL, since NULL does not equal the empty text.
        QTest::newRow("active exams without a specimen, profiles aside")
            << "SELECT COUNT(*) FROM Build_File..tbCoLabExam e WHERE e.Status = 'A' AND e.Form = '' AND NOT EXISTS "
               "(SELECT 1 FROM Build_File..tbCoLabExamSpecimen s WHERE s.ExamID = e.LabExamID)";
        QTest::newRow("profiles without members")
            << "SELECT COUNT(*) FROM Build_File..tbCoLabProfile p WHERE NOT EXISTS "
               "(SELECT 1 FROM Build_File..tbCoLabProfileDetail d WHERE d.ProfileID = p.ExamID)";
        // One rate at zero or below is enough to count the exam, but a NULL rate is not noticed,
        // because NULL <= 0 is not true.
        QTest::newRow("exams without a price for a class")
            << "SELECT COUNT(*) FROM Build_File..tbCoLabExam WHERE RateA <= 0 OR RateB <= 0 OR RateC <= 0 "
               "OR RateD <= 0 OR RateE <= 0 OR RateF <= 0 OR RateG <= 0";
        QTest::newRow("room classes without an in-patient today")
            << "SELECT COUNT(*) FROM Build_File..tbCoRoomClass c WHERE NOT EXISTS (SELECT 1 FROM Patient_Data..tbPatient a "
               "JOIN Build_File..tbCoRoom r ON r.RoomID = a.RoomID WHERE r.RoomClassID = c.RoomClassID AND a.DcrDate IS NULL)";
        // An admission whose room does not exist drops out of this join; the check of admission
        // rooms above catches that case.
        QTest::newRow("admissions charged at another class than their room's")
            << "SELECT COUNT(*) FROM Patient_Data..tbPatient a JOIN Build_File..tbCoRoom r ON r.RoomID = a.RoomID "
               "WHERE r.RoomClassID <> a.RoomClass";
        // An open stay has a NULL DcrDate, so the comparison is not true and the stay is not
        // counted. Equal values pass as well.
        QTest::newRow("stays that end before they begin")
            << "SELECT COUNT(*) FROM Patient_Data..tbPatient WHERE DcrDate < AdmDate";
        // The first ten characters hold a date such as 2024-05-01 without its time. The comparison
        // is strict, so a newborn admitted on the day of birth passes.
        QTest::newRow("patients admitted before they were born")
            << "SELECT COUNT(*) FROM Patient_Data..tbPatient a JOIN Patient_Data..tbMaster m ON m.HospNum = a.HospNum "
               "WHERE SUBSTR(a.AdmDate, 1, 10) < m.BirthDate";
        QTest::newRow("visits before birth")
            << "SELECT COUNT(*) FROM Patient_Data..tbOutPatient v JOIN Patient_Data..tbMaster m ON m.HospNum = v.HospNum "
               "WHERE SUBSTR(v.AdmDate, 1, 10) < m.BirthDate";
        // The inner query gives one row for each patient with more than one open admission. The
        // outer count is therefore a number of patients, not of beds.
        QTest::newRow("patients in two beds at once")
            << "SELECT COUNT(*) FROM (SELECT HospNum FROM Patient_Data..tbPatient WHERE DcrDate IS NULL "
               "GROUP BY HospNum HAVING COUNT(*) > 1) twice";
        // The first character of the number is dropped and the rest read as a whole number: 0015
        // becomes 15, which is reported if the counter stands at 14. The comma joins each walk-in
        // with each counter row, so the check needs a row in tbLastWalkInNum to compare anything.
        QTest::newRow("walk-in numbers above the counter")
            << "SELECT COUNT(*) FROM Patient_Data..tbCashPatient w, Patient_Data..tbLastWalkInNum n "
               "WHERE CAST(SUBSTR(w.HospNum, 2) AS INTEGER) > n.transnum";
        QTest::newRow("exams with a fee but no reader")
            << "SELECT COUNT(*) FROM Build_File..tbCoLabExam WHERE WithPF = 1 AND ProfID1 IS NULL";
    }
    void demoHospitalHasACatalogue()
    {
        QFETCH(QString, count);
        auto c = m_demo->open();
        QCOMPARE(c->query(count).number(0), 0.0);
    }

    // A walkthrough finds every case the screens tell apart.
    void demoHospitalHasEveryKindOfPatient_data()
    {
        // SELECT 1 is used because only the presence of a row counts, not its content.
        QTest::addColumn<QString>("exists");
        QTest::newRow("open account") << "SELECT 1 FROM Patient_Data..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL AND OkeyLab = 1";
        QTest::newRow("billed, not yet discharged")
            << "SELECT 1 FROM Patient_Data..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NOT NULL";
        // BillingDate is not looked at, so a billed patient whose OkeyLab is 0 would satisfy this
        // row as well as the one before.
        QTest::newRow("laboratory charges not allowed") << "SELECT 1 FROM Patient_Data..tbPatient WHERE DcrDate IS NULL "
                                                           "AND OkeyLab = 0";
        QTest::newRow("under a package") << "SELECT 1 FROM Patient_Data..tbPatient WHERE PackageID <> ''";
        QTest::newRow("discharged") << "SELECT 1 FROM Patient_Data..tbPatient WHERE DcrDate IS NOT NULL";
        // A newborn is recognised by the room code alone; the birth date plays no part.
        QTest::newRow("newborn") << "SELECT 1 FROM Patient_Data..tbPatient WHERE RoomID LIKE 'NICU%'";
        QTest::newRow("HMO member") << "SELECT 1 FROM Patient_Data..tbPatient a JOIN Build_File..tbCoCompany k "
                                       "ON k.AccountNum = a.AccountNum WHERE k.AccountType = 'H'";
        QTest::newRow("out-patient visit") << "SELECT 1 FROM Patient_Data..tbOutPatient WHERE ERVisit = 0";
        QTest::newRow("emergency visit") << "SELECT 1 FROM Patient_Data..tbOutPatient WHERE ERVisit = 1";
        QTest::newRow("visit still open") << "SELECT 1 FROM Patient_Data..tbOutPatient WHERE DcrDate IS NULL";
        QTest::newRow("walk-in") << "SELECT 1 FROM Patient_Data..tbCashPatient";
        QTest::newRow("walk-in who gave only an age")
            << "SELECT 1 FROM Patient_Data..tbCashPatient WHERE BirthDate IS NULL AND Age <> ''";
        // The letter must survive the source text, the query and the stored name alike. SQLite by
        // default ignores case in LIKE only for ASCII letters, so a lower-case ñ would not be
        // found there.
        QTest::newRow("name with an Ñ") << "SELECT 1 FROM Patient_Data..tbMaster WHERE LastName LIKE '%Ñ%'";
        QTest::newRow("open research study")
            << "SELECT 1 FROM Build_File..tbCoCompany WHERE AccountType = 'V' AND Active = 1";
        QTest::newRow("charging profile") << "SELECT 1 FROM Build_File..tbCoLabProfile WHERE Classification = 'C'";
        QTest::newRow("result-entry profile") << "SELECT 1 FROM Build_File..tbCoLabProfile WHERE Classification = 'P'";
        QTest::newRow("package") << "SELECT 1 FROM Build_File..tbCoLabProfile WHERE Classification = 'K'";
        QTest::newRow("blood bank exam") << "SELECT 1 FROM Build_File..tbCoLabExam WHERE LabGrp = 'BBK'";
        QTest::newRow("inactive exam") << "SELECT 1 FROM Build_File..tbCoLabExam WHERE Status = 'I'";
    }
    void demoHospitalHasEveryKindOfPatient()
    {
        QFETCH(QString, exists);
        auto c = m_demo->open();
        QVERIFY(!c->query(exists).isEmpty());
    }
};

// The class is declared in a source file, so the code that moc generates for it has to be included
// below the class. Without that include the test would not link.
LAB_TEST_MAIN(tst_Schema)
#include "tst_schema.moc"
