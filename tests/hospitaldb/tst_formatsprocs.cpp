/*
 * Checks the procedures that keep result formats, assign them to exams and produce the rows of a
 * printed result sheet. Formats and assignments are saved through a procedure and read back from
 * the table or the loading procedure; sheets are asked for through one helper, with a request line
 * posted first where the sheet needs one. The tests share one database and what they save stays.
 * The format search therefore has to run before the saving test, which leaves format 300 inactive,
 * while the search expects only format 22 to be so.
 */
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

using namespace testsupport;

namespace {

// The 19 values of the assignment's save, in order.
QVariantList assignment(const QString &exam)
{
    // The positions matter: 0 is the exam code, 1 the form type, 6 to 9 the male and female
    // limits, 12 the conversion factor and 18 the employee. The test of wrong assignments replaces
    // values by these positions, so a value added or moved here has to be followed there.
    return {exam,
            QStringLiteral("P"),
            QStringLiteral("8"),
            QStringLiteral("8.6"),
            QStringLiteral("10.3"),
            QStringLiteral("kept as loaded"),
            QStringLiteral("8.6"),
            QStringLiteral("10.3"),
            QStringLiteral("8.4"),
            QStringLiteral("10.2"),
            QStringLiteral("mg/dL"),
            QStringLiteral("mmol/L"),
            QStringLiteral("0.2495"),
            QStringLiteral("Column A text"),
            QStringLiteral("a remark"),
            QStringLiteral("Column B text"),
            QStringLiteral("2.5"),
            QStringLiteral("x"),
            QStringLiteral("E0102")};
}

} // namespace

class tst_FormatsProcs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after m_db and also released in cleanupTestCase, so the connection is gone before
    // the database object is destroyed.
    db::ConnectionPtr m_c;

    // Names and option that are left out go to the procedure as empty texts. What the option means
    // depends on the sheet: "1" or "0" chooses the items of a part, "True" or "False" marks a
    // pathology report as amended.
    db::Recordset sheet(const QString &request, const QString &key, const QString &medTech = {},
                        const QString &pathologist = {}, const QString &option = {})
    {
        return m_c->call(QStringLiteral("Laboratory..Lab_Report_ResultSheet"),
                         {request, key, medTech, pathologist, option});
    }

    // A request line of the demo patient of the first admission for exam.
    QString request(int exam)
    {
        // The admission with the lowest number, so the same patient is taken each time.
        const db::Recordset stay = m_c->query(QStringLiteral(
            "SELECT IdNum, HospNum, RoomID FROM Patient_Data..tbPatient ORDER BY IdNum LIMIT 1"));
        // Posted through the same procedure the charging uses, not by a plain insert. Every line
        // made here goes under slip C999001L with a fixed time, and the last profile check expects
        // that date on the sheet.
        m_c->call(QStringLiteral("lab_appendlabmaster"),
                  {stay.text(1), stay.text(0), QString::number(exam), 640, QStringLiteral("E0103"), QStringLiteral("I"),
                   stay.text(2), QString(), QStringLiteral("N"), QStringLiteral("C999001L"), 1,
                   QDateTime(QDate(2026, 3, 5), QTime(14, 20)), QString(), 0, 0, QString(), QString(), QString(),
                   QString(), 0, QString()});
        // The highest request number is taken as the line just posted. This holds as long as
        // numbers rise with each line and nothing else posts to this database in between.
        return m_c->query(QStringLiteral("SELECT MAX(RequestNum) FROM Laboratory..tbLabMaster")).text(0);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    void cleanupTestCase() { m_c.reset(); }

    void searchingFormats()
    {
        const db::Recordset all = m_c->call(QStringLiteral("Lab_SearchFormFormats"), {QStringLiteral("1"), QString()});
        // The headings are compared with their order and spelling, blanks included, since they are
        // part of what the procedure promises.
        QCOMPARE(all.fieldNames(), (QStringList{QStringLiteral("Code"), QStringLiteral("Description"),
                                                QStringLiteral("Form Type"), QStringLiteral("Value Type"),
                                                QStringLiteral("Active")}));
        // Kind "1" with no text lists every format, inactive ones too, so the number of rows must
        // equal the table's.
        QCOMPARE(all.recordCount(),
                 int(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLab_BuildFormFormats")).number(0)));
        QCOMPARE(all.textAt(0, 0), QStringLiteral("1"));
        // Compared as numbers: sorted as text, code 10 would stand before 2. Strictly greater also
        // rules out a code listed twice.
        for (int i = 1; i < all.recordCount(); ++i)
            QVERIFY(all.valueAt(i, 0).toInt() > all.valueAt(i - 1, 0).toInt());
        // The active flag comes as the word True or False, not as 1 or 0, and format 22 is the one
        // inactive format at this point.
        for (int i = 0; i < all.recordCount(); ++i)
            QCOMPARE(all.textAt(i, 4), all.textAt(i, 0) == QLatin1String("22") ? QStringLiteral("False")
                                                                                  : QStringLiteral("True"));

        // By the beginning of the description, in any letter case.
        const db::Recordset pre = m_c->call(QStringLiteral("Lab_SearchFormFormats"), {QStringLiteral("0"), QStringLiteral("pre-f")});
        QCOMPARE(pre.recordCount(), 3);
        QCOMPARE(pre.textAt(0, 1), QStringLiteral("PRE-FORMATTED HEMATOLOGY"));
        QCOMPARE(m_c->call(QStringLiteral("Lab_SearchFormFormats"), {QStringLiteral("0"), QStringLiteral("ZZZ")}).recordCount(), 0);
        // Every description begins with an empty text, so this search gives the whole list as
        // well.
        QCOMPARE(m_c->call(QStringLiteral("Lab_SearchFormFormats"), {QStringLiteral("0"), QString()}).recordCount(),
                 all.recordCount());
    }

    void savingAFormat()
    {
        // The five values are the code, the description, the active flag, the form type and the
        // value type, in that order.
        const auto save = [this](const QVariantList &v) { m_c->call(QStringLiteral("Lab_SaveFormFormat"), v); };
        const auto row = [this](int code) {
            return m_c->query(QStringLiteral("SELECT Description, Active, FormType, ValueType FROM "
                                             "Laboratory..tbLab_BuildFormFormats WHERE FormCode = ?"),
                              {code});
        };
        // The apostrophe would end a quoted SQL text early if the description were pasted into a
        // statement; it must come back single, neither doubled nor dropped. The two types may be
        // left empty.
        save({QStringLiteral("300"), QStringLiteral("D'ANGELO SPECIAL PANEL"), QStringLiteral("1"), QString(), QString()});
        db::Recordset r = row(300);
        QCOMPARE(r.text(0), QStringLiteral("D'ANGELO SPECIAL PANEL")); // as typed
        QCOMPARE(r.number(1), 1.0);
        QCOMPARE(r.text(2), QString());
        QCOMPARE(r.text(3), QString());

        // The same code again changes the existing row: one row remains, with the new description,
        // inactive, and with both types set.
        save({QStringLiteral("300"), QStringLiteral("SPECIAL PANEL"), QStringLiteral("0"), QStringLiteral("P"), QStringLiteral("D")});
        r = row(300);
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.text(0), QStringLiteral("SPECIAL PANEL"));
        QCOMPARE(r.number(1), 0.0);
        QCOMPARE(r.text(2), QStringLiteral("P"));
        QCOMPARE(r.text(3), QStringLiteral("D"));

        // What the table cannot hold is refused whole.
        const QList<QVariantList> refused = {
            {QStringLiteral("301"), QStringLiteral("  "), QStringLiteral("1"), QString(), QString()},
            {QStringLiteral("32768"), QStringLiteral("TOO HIGH"), QStringLiteral("1"), QString(), QString()},
            {QStringLiteral("X1"), QStringLiteral("NO NUMBER"), QStringLiteral("1"), QString(), QString()},
            {QStringLiteral("302"), QStringLiteral("TWO LETTERS"), QStringLiteral("1"), QStringLiteral("PP"), QString()},
            {QStringLiteral("303"), QStringLiteral("SMALL LETTER"), QStringLiteral("1"), QString(), QStringLiteral("d")},
        };
        // Each list breaks one rule: a description of blanks, the code 32768, just above the
        // highest signed 16-bit number 32767, a code that is no number, a form type of two
        // letters, and a value type in lower case. The save returns nothing, so a DbError is the
        // one sign that it was refused.
        for (const QVariantList &v : refused) {
            bool failed = false;
            try {
                save(v);
            } catch (const db::DbError &) {
                failed = true;
            }
            QVERIFY2(failed, qPrintable(v.value(1).toString()));
        }
        // An error alone does not prove that nothing was written, so the table is searched for the
        // refused codes as well. X1 is left out, being no number to search for.
        QCOMPARE(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLab_BuildFormFormats "
                                           "WHERE FormCode BETWEEN 301 AND 303 OR FormCode = 32768"))
                     .number(0),
                 0.0);
    }

    // The 19 values land on the exam, each in its own column.
    void assigningAFormatToAnExam()
    {
        // The exam code is sent with blanks around it and must still reach exam 225.
        m_c->call(QStringLiteral("Lab_BF_SaveFormFormats"), assignment(QStringLiteral(" 225 ")));
        // Read back through the procedure that loads an exam for editing, so saving and loading
        // have to agree on the meaning of each column.
        const db::Recordset e = m_c->call(QStringLiteral("sp_LabLoadExamEntry"), {QStringLiteral("225")});
        QCOMPARE(e.text(QStringLiteral("FormType")), QStringLiteral("P"));
        QCOMPARE(e.text(QStringLiteral("ValueType")), QStringLiteral("8"));
        QCOMPARE(e.text(QStringLiteral("DescriptiveMinValue")), QStringLiteral("8.6"));
        QCOMPARE(e.text(QStringLiteral("DescriptiveMaxValue")), QStringLiteral("10.3"));
        QCOMPARE(e.text(QStringLiteral("AdditionalDescription")), QStringLiteral("kept as loaded"));
        // The descriptive limits above are compared as text, these as numbers. The female limits,
        // 8.4 and 10.2, differ from the male ones, so an exchange of the two pairs would show.
        QCOMPARE(e.number(QStringLiteral("MaleMinValue")), 8.6);
        QCOMPARE(e.number(QStringLiteral("MaleMaxValue")), 10.3);
        QCOMPARE(e.number(QStringLiteral("FeMaleMinValue")), 8.4);
        QCOMPARE(e.number(QStringLiteral("FeMaleMaxValue")), 10.2);
        QCOMPARE(e.text(QStringLiteral("cuUnit")), QStringLiteral("mg/dL"));
        QCOMPARE(e.text(QStringLiteral("siUnit")), QStringLiteral("mmol/L"));
        QCOMPARE(e.number(QStringLiteral("ConversionFactor")), 0.2495);
        // The two prompt texts are sent with the remark between them; each has its own wording, so
        // values shifted by one place are noticed.
        QCOMPARE(e.text(QStringLiteral("PromptData")), QStringLiteral("Column A text"));
        QCOMPARE(e.text(QStringLiteral("Remarks")), QStringLiteral("a remark"));
        QCOMPARE(e.text(QStringLiteral("PromptData2")), QStringLiteral("Column B text"));
        QCOMPARE(e.text(QStringLiteral("DefaultValue")), QStringLiteral("2.5"));
        QCOMPARE(e.text(QStringLiteral("Operator")), QStringLiteral("x"));
        // The last of the values, the employee who saved, is read straight from the exam's row.
        QCOMPARE(m_c->query(QStringLiteral("SELECT EmployeeID FROM Build_File..tbCoLabExam WHERE LabExamID = 225")).text(0),
                 QStringLiteral("E0102"));
    }

    // A save that names no exam, or carries a value that is no number, says
    // so and changes nothing.
    void aWrongAssignmentChangesNothing_data()
    {
        // Each row names the place in the assignment list to spoil and the value to put there, so
        // a single wrong value is tried at a time.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("value");
        QTest::newRow("no exam code") << 0 << "";
        QTest::newRow("an unknown exam") << 0 << "99999";
        QTest::newRow("an exam code that is no number") << 0 << "CBC";
        // A decimal comma is no number here: "8,6" must be refused, not cut to 8 or stored as
        // text.
        QTest::newRow("a male value that is no number") << 6 << "8,6";
        QTest::newRow("a factor that is no number") << 12 << "x0.25";
        QTest::newRow("a form type of two letters") << 1 << "PX";
    }
    void aWrongAssignmentChangesNothing()
    {
        QFETCH(int, position);
        QFETCH(QString, value);
        // The row counts catch a row added or removed. An update in place would not change them,
        // which is why the stamp of exam 201 is kept too.
        const QMap<QString, qint64> before = rowCounts(*m_c);
        // Joins the update time and one limit into a single text. COALESCE is needed because
        // joining with NULL gives NULL, and an exam not yet updated may have no time.
        const QString stamp =
            m_c->query(QStringLiteral("SELECT COALESCE(UpdatedDate, '') || MaleMinValue FROM Build_File..tbCoLabExam "
                                      "WHERE LabExamID = 201"))
                .text(0);
        // Starts from a list that is valid for exam 201, so the refusal can come only from the one
        // value replaced. At position 0 it is the exam code itself that is lost.
        QVariantList v = assignment(QStringLiteral("201"));
        v[position] = value;
        bool failed = false;
        try {
            m_c->call(QStringLiteral("Lab_BF_SaveFormFormats"), v);
        } catch (const db::DbError &e) {
            // The error must also carry a message; an empty one counts as not having said what is
            // wrong.
            failed = !e.providerText().isEmpty();
        }
        QVERIFY(failed);
        QCOMPARE(rowCounts(*m_c), before);
        QCOMPARE(m_c->query(QStringLiteral("SELECT COALESCE(UpdatedDate, '') || MaleMinValue FROM Build_File..tbCoLabExam "
                                           "WHERE LabExamID = 201"))
                     .text(0),
                 stamp);
    }

    // The rows of a sample (no request): one empty form, one empty line of
    // a list, one empty line of each part, with every column of the sheet.
    void theRowsOfASample_data()
    {
        // For each sheet one column is named that belongs to its kind, to show that an empty sheet
        // still has its proper columns and not just the patient block.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::newRow("a form") << "URINALYSIS" << "SpecificGravity";
        QTest::newRow("an empty pre-formatted sheet") << "PREFORMATTED" << "PatientName";
        QTest::newRow("a list") << "NORMALVALUES" << "NormalValues";
        QTest::newRow("a part") << "CONVERSIONFACTOR" << "SINormalValues";
        QTest::newRow("the antibiotics") << "ANTIBIOTIC" << "Item";
    }
    void theRowsOfASample()
    {
        QFETCH(QString, key);
        QFETCH(QString, column);
        // Three ways of naming no request: nothing, a text that is no number, and a number without
        // a line. All must give the sample and not an error, and the sheet's key may be in lower
        // case.
        for (const QString &request : {QString(), QStringLiteral("abc"), QStringLiteral("999999")}) {
            const db::Recordset rs = sheet(request, key.toLower());
            QCOMPARE(rs.recordCount(), 1);
            QVERIFY(rs.hasField(column));
            QVERIFY(rs.hasField(QStringLiteral("Pathologist")));
            // Part is passed over because it names the section and is filled even on a sample;
            // every other column must be empty, and the message names the one that is not.
            for (int c = 0; c < rs.fieldCount(); ++c)
                if (rs.fieldName(c) != QLatin1String("Part"))
                    QVERIFY2(rs.text(c).isEmpty(), qPrintable(rs.fieldName(c)));
        }
        // The names given to sign print on an empty form too.
        const db::Recordset signedForm = sheet(QString(), key, QStringLiteral("ANA REYES, RMT"), QStringLiteral("DR. G. VILLANUEVA"));
        QCOMPARE(signedForm.text(QStringLiteral("MedTech")), QStringLiteral("ANA REYES, RMT"));
        QCOMPARE(signedForm.text(QStringLiteral("Pathologist")), QStringLiteral("DR. G. VILLANUEVA"));
    }

    void anUnknownSheetIsRefused()
    {
        // An unknown key must not pass for an empty sample. The error has to repeat the key, so
        // that the reader sees which sheet was asked for.
        bool failed = false;
        try {
            sheet(QString(), QStringLiteral("NOSUCHSHEET"));
        } catch (const db::DbError &e) {
            failed = e.providerText().contains(QStringLiteral("NOSUCHSHEET"));
        }
        QVERIFY(failed);
    }

    // A request of the demo hospital: its patient block and signatures.
    void thePatientBlockOfARequest()
    {
        // The inner joins keep only a line with both a result and a verifying technologist on
        // record. The two joins to the same table give column 6 for who made the result and column
        // 7 for who verified it.
        const db::Recordset l = m_c->query(QStringLiteral(
            "SELECT l.RequestNum, l.HospNum, l.IdNum, m.LastName, m.FirstName, m.Sex, mt.MedTech, vb.MedTech "
            "FROM Laboratory..tbLabMaster l JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
            "JOIN Laboratory..tbLabMedTech mt ON mt.EmployeeID = l.ResultBy "
            "JOIN Laboratory..tbLabMedTech vb ON vb.EmployeeID = l.VerifiedBy "
            "WHERE l.PatientClass = 'I' ORDER BY l.RequestNum LIMIT 1"));
        // Without such a line all the comparisons below would work on empty texts, so the test
        // stops here.
        QVERIFY2(!l.isEmpty(), "a verified in-patient result of the demo hospital");
        const db::Recordset rs = sheet(l.text(0), QStringLiteral("URINALYSIS"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("RequestNum")), l.text(0));
        QCOMPARE(rs.text(QStringLiteral("HospNum")), l.text(1));
        QCOMPARE(rs.text(QStringLiteral("IdNum")), l.text(2));
        // Only the beginning is compared, as more of the name, such as the middle name, may follow
        // the first name.
        QVERIFY(rs.text(QStringLiteral("PatientName")).startsWith(l.text(3) + QStringLiteral(", ") + l.text(4)));
        QCOMPARE(rs.text(QStringLiteral("Sex")), l.text(5) == QLatin1String("M") ? QStringLiteral("MALE") : QStringLiteral("FEMALE"));
        QCOMPARE(rs.text(QStringLiteral("PatientType")), QStringLiteral("IN-PATIENT"));
        // toInt gives 0 for a text with anything but a number in it, so the age must be a bare
        // number as well as above zero.
        QVERIFY(rs.text(QStringLiteral("Age")).toInt() > 0);
        QCOMPARE(rs.text(QStringLiteral("MedTech")), l.text(6));
        QCOMPARE(rs.text(QStringLiteral("VerifiedBy")), l.text(7));
        QVERIFY(!rs.text(QStringLiteral("Exam")).isEmpty());
        QVERIFY(rs.text(QStringLiteral("Color")).isEmpty()); // no result is stored
        // Names given by the caller sign instead, without the recorded
        // technologist's license.
        const db::Recordset other = sheet(l.text(0), QStringLiteral("URINALYSIS"), QStringLiteral("ANA REYES, RMT"));
        QCOMPARE(other.text(QStringLiteral("MedTech")), QStringLiteral("ANA REYES, RMT"));
        // The license belongs to the recorded technologist. Printed beside another name it would
        // be wrong, so it must be blank once the caller names the signer.
        QCOMPARE(other.text(QStringLiteral("MedTechLicense")), QString());
    }

    // A requested profile lists its members in their order, each with its
    // normal values; each part of a pre-formatted sheet takes its own.
    void theLinesOfAProfile()
    {
        // Exam 901 is a profile: one request line for it gives one sheet line for each member
        // exam.
        const QString lipid = request(901);
        const db::Recordset rs = sheet(lipid, QStringLiteral("NORMALVALUES"));
        QCOMPARE(rs.recordCount(), 4);
        QCOMPARE(rs.text(QStringLiteral("Exam")), QStringLiteral("LIPID PROFILE"));
        QStringList items;
        for (int i = 0; i < rs.recordCount(); ++i)
            items << rs.textAt(i, rs.fieldIndex(QStringLiteral("Item")));
        QCOMPARE(items, (QStringList{QStringLiteral("TOTAL CHOLESTEROL"), QStringLiteral("TRIGLYCERIDES"),
                                     QStringLiteral("HDL CHOLESTEROL"), QStringLiteral("LDL CHOLESTEROL (COMPUTED)")}));
        // Finds the column by its name, so the checks below do not depend on the order of the
        // sheet's columns.
        const auto at = [&rs](int row, const char *column) {
            return rs.textAt(row, rs.fieldIndex(QString::fromLatin1(column)));
        };
        QCOMPARE(at(0, "NormalValues"), QStringLiteral("0 - 200"));
        // The limits for HDL differ by sex, so both pairs are printed in one text; the cholesterol
        // line above has a single range.
        QCOMPARE(at(2, "NormalValues"), QStringLiteral("M: 40 - 60   F: 50 - 60"));
        // Follows from the range and the factor checked below: 200 mg/dL x 0.0259 = 5.18 mmol/L,
        // and 0 stays 0.
        QCOMPARE(at(0, "SINormalValues"), QStringLiteral("0 - 5.18"));
        QCOMPARE(at(0, "Unit"), QStringLiteral("mg/dL"));
        QCOMPARE(at(0, "SIUnit"), QStringLiteral("mmol/L"));
        QCOMPARE(at(0, "ConversionFactor"), QStringLiteral("0.0259"));
        QCOMPARE(at(3, "LineNo"), QStringLiteral("4"));
        QVERIFY(at(0, "Result").isEmpty());

        // Every member converts to SI: all in that part, none in the others.
        QCOMPARE(sheet(lipid, QStringLiteral("CONVERSIONFACTOR"), {}, {}, QStringLiteral("1")).recordCount(), 4);
        QCOMPARE(sheet(lipid, QStringLiteral("NORMALRANGE"), {}, {}, QStringLiteral("1")).recordCount(), 0);
        QCOMPARE(sheet(lipid, QStringLiteral("SHORTFORM"), {}, {}, QStringLiteral("1")).recordCount(), 0);
        // "0": only the items with a result, of which there is none yet.
        QCOMPARE(sheet(lipid, QStringLiteral("CONVERSIONFACTOR"), {}, {}, QStringLiteral("0")).recordCount(), 0);

        // The dengue panel: a platelet count with a range, two serology
        // items without normal values.
        const QString dengue = request(906);
        // The panel's three items are shared out as 1, 2 and 0 over the parts. No option is given
        // here, and the items appear although they have no result, so leaving it out works like
        // "1" and not like "0".
        QCOMPARE(sheet(dengue, QStringLiteral("NORMALRANGE")).recordCount(), 1);
        QCOMPARE(sheet(dengue, QStringLiteral("SHORTFORM")).recordCount(), 2);
        QCOMPARE(sheet(dengue, QStringLiteral("CONVERSIONFACTOR")).recordCount(), 0);
        // A single exam is its own line.
        const db::Recordset one = sheet(request(201), QStringLiteral("CUTOFF"));
        // An exam that is no profile has no members to list, so the sheet shows the exam itself as
        // its one item.
        QCOMPARE(one.recordCount(), 1);
        QCOMPARE(one.text(QStringLiteral("Item")), QStringLiteral("FASTING BLOOD SUGAR (FBS)"));
        // The date given to the line when it was posted; only the first ten characters are
        // compared, leaving the time aside.
        QCOMPARE(one.text(QStringLiteral("RequestDate")).left(10), QStringLiteral("2026-03-05"));
    }

    // The amended flag of the surgical pathology report.
    void anAmendedReport()
    {
        // No request is needed: the flag prints on an empty form too. "False" has to give an empty
        // text, not the word itself.
        QCOMPARE(sheet(QString(), QStringLiteral("HISTOPATH"), {}, {}, QStringLiteral("True")).text(QStringLiteral("Amended")),
                 QStringLiteral("AMENDED REPORT"));
        QCOMPARE(sheet(QString(), QStringLiteral("HISTOPATH"), {}, {}, QStringLiteral("False")).text(QStringLiteral("Amended")),
                 QString());
    }
};

// The generated moc code must follow the class, as the class with Q_OBJECT is defined in this
// source file and not in a header.
LAB_TEST_MAIN(tst_FormatsProcs)
#include "tst_formatsprocs.moc"
