/*
 * Calls the laboratory's stored procedures by name and checks their answers against direct queries
 * on the tables behind them. One database is filled and one connection opened before the first
 * test, and the tests all work through that connection. Samples such as a slip number or a surname
 * are read from the tables and then searched for, while some employees and rights texts are
 * expected as fixed values. Saved users, postings, assessments and census rows stay for the tests
 * that follow, in declaration order; the visit search instead keeps its many rows in a transaction
 * that is not committed.
 */
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

using namespace testsupport;

class tst_CoreProcs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after m_db because members are destroyed in reverse order: the connection has to go
    // before the database it was opened from.
    db::ConnectionPtr m_c;

    // Takes the first column of the first row as a number and cuts it to an int, so it serves a
    // COUNT(*) as well as a single whole-number column such as RightsCode.
    int count(const QString &sql, const QVariantList &args = {})
    {
        return int(m_c->query(sql, args).number(0));
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }

    // The first argument chooses how the second is read: "0" lists users without a search text,
    // "1" searches by name, "2" by employee ID, and "4" looks up the text of a rights code. Each
    // kind answers with its own columns, so the checks go by position for the lists and by name
    // for the single rows.
    void laboratoryUsers()
    {
        const db::Recordset all = m_c->call(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("0"), QString()});
        // A lower bound, so that more users in the demo data do not break the test; the six
        // columns are fixed, as callers read them by position.
        QVERIFY(all.recordCount() >= 5);
        QCOMPARE(all.fieldCount(), 6);
        // Column 3 holds the active flag as a word. It is compared in upper case, so "True" and
        // "TRUE" both count, and one active user is enough.
        bool sawActive = false;
        for (int i = 0; i < all.recordCount(); ++i)
            sawActive = sawActive || all.textAt(i, 3).toUpper() == QLatin1String("TRUE");
        QVERIFY(sawActive);

        const db::Recordset byName = m_c->call(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("1"), QStringLiteral("sant")});
        QCOMPARE(byName.recordCount(), 1);
        QCOMPARE(byName.textAt(0, 0), QStringLiteral("E0102"));
        // An empty name does not mean no match: it lists everybody this search can find, at least
        // eight here.
        QVERIFY(m_c->call(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("1"), QString()}).recordCount() >= 8);

        // The ID is typed in lower case and must still find E0103, returned in its stored
        // spelling.
        const db::Recordset one = m_c->call(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("2"), QStringLiteral("e0103")});
        QCOMPARE(one.text(QStringLiteral("EmployeeID")), QStringLiteral("E0103"));
        QCOMPARE(one.text(QStringLiteral("EmployeeName")), QStringLiteral("REYES, JOSEPH AQUINO"));

        QCOMPARE(m_c->call(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("4"), QStringLiteral("2")}).text(QStringLiteral("Rights")),
                 QStringLiteral("FULL ACCESS DURING DUTY HOURS"));
        // A rights code that is no number ("X1") and one that does not exist ("99") both give an
        // empty result, not an error.
        QCOMPARE(m_c->call(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("4"), QStringLiteral("X1")}).recordCount(), 0);
        QCOMPARE(m_c->call(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("4"), QStringLiteral("99")}).recordCount(), 0);
    }

    void savingALaboratoryUser_data()
    {
        // The third column is the RowsAffected the procedure must report: 1 for an insert as well
        // as for an update, 0 when the save is turned down.
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("changed");
        QTest::newRow("new user") << "E0201" << "5" << 1;
        QTest::newRow("existing user") << "E0103" << "3" << 1;
        QTest::newRow("code in lower case") << "e0104" << "1" << 1;
        // An unknown employee or an unusable rights code is not raised as an error. The caller
        // learns of it only from the zero in RowsAffected, so it has to look at that number.
        QTest::newRow("unknown employee") << "X9999" << "1" << 0;
        QTest::newRow("unknown rights code") << "E0103" << "42" << 0;
        QTest::newRow("rights code not a number") << "E0103" << "A" << 0;
    }
    void savingALaboratoryUser()
    {
        QFETCH(QString, employee);
        QFETCH(QString, rights);
        QFETCH(int, changed);
        const db::Recordset r = m_c->call(QStringLiteral("Lab_LabUserSave"),
                                          {employee, rights, 1, QStringLiteral("08:00"), QStringLiteral("17:00")});
        QCOMPARE(int(r.number(QStringLiteral("RowsAffected"))), changed);
        // The row is looked up under the upper-case ID: "e0104" saved with rights "1" must be
        // found as E0104 with RightsCode 1. When nothing was to be saved there is no new value to
        // read back.
        if (changed)
            QCOMPARE(count(QStringLiteral("SELECT RightsCode FROM Laboratory..tbLabUser WHERE EmployeeID = ?"),
                           {employee.toUpper()}),
                     rights.toInt());
    }

    // Searches for documents and patients by the kind given as the first argument. The values
    // searched for come from the tables themselves, so the test holds for whatever slips and names
    // the demo data has.
    void chargeSlipSearch()
    {
        const db::Recordset slip = m_c->query(QStringLiteral(
            "SELECT l.RefNum, m.LastName FROM Laboratory..tbLabMaster l JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
            "ORDER BY l.RequestNum LIMIT 1"));
        const QString number = slip.text(0);
        const QString lastName = slip.text(1);
        // Kind "4" takes a whole document number and answers with one row for it; a number that is
        // not there gives none.
        QCOMPARE(m_c->call(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("4"), number, QString()}).recordCount(), 1);
        QCOMPARE(m_c->call(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("4"), QStringLiteral("C1L"), QString()}).recordCount(), 0);
        // An assessment number is a laboratory document too.
        const QString assessment = m_c->query(QStringLiteral("SELECT AssessmentNum FROM Laboratory..tbLabAssessment LIMIT 1")).text(0);
        QCOMPARE(m_c->call(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("4"), assessment, QString()}).recordCount(), 1);

        // These kinds search slips by the beginning of the surname. Three letters in lower case
        // are sent, so a patient SANTOS would be searched as "san" and the match must ignore
        // letter case.
        for (const QString &kind : {QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("9")}) {
            const db::Recordset byName = m_c->call(QStringLiteral("sp_Lab_Get_RefNum"), {kind, lastName.left(3).toLower(), QString()});
            // For this kind the call has to run without an error, but no rows are demanded, as the
            // demo data need not hold such a slip for this surname.
            if (kind == QLatin1String("9"))
                continue; // only slips paid against a receipt
            QVERIFY2(byName.recordCount() >= 1, qPrintable(kind));
            QVERIFY(byName.textAt(0, 0).startsWith(QLatin1Char('C')));
            // Other patients may share the three letters, so every row must begin with them and
            // the sample slip must be somewhere among the rows, at no fixed place.
            bool listed = false;
            for (int i = 0; i < byName.recordCount(); ++i) {
                QVERIFY(byName.textAt(i, 1).startsWith(lastName.left(3)));
                listed = listed || byName.textAt(i, 0) == number;
            }
            QVERIFY(listed);
            // Kind "3" carries one column more than the other slip search; a reader by position
            // must know which kind it asked for.
            QCOMPARE(byName.fieldCount(), kind == QLatin1String("3") ? 6 : 5);
        }

        const db::Recordset admission = m_c->query(QStringLiteral(
            "SELECT p.IdNum, m.LastName FROM Patient_Data..tbPatient p JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum LIMIT 1"));
        // Kind "7" finds an admission by its number and "5" in-patients by surname; below, "8"
        // finds an out-patient visit by its number, in lower case too.
        QCOMPARE(m_c->call(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("7"), admission.text(0), QString()}).recordCount(), 1);
        const db::Recordset inpatients = m_c->call(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("5"), admission.text(1), QString()});
        QVERIFY(inpatients.recordCount() >= 1);
        QVERIFY(inpatients.textAt(0, 2).startsWith(admission.text(1))); // the name stands in column 2
        const QString visit = m_c->query(QStringLiteral("SELECT IdNum FROM Patient_Data..tbOutPatient LIMIT 1")).text(0);
        QCOMPARE(m_c->call(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("8"), visit.toLower(), QString()}).recordCount(), 1);
        QCOMPARE(m_c->call(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("0"), QStringLiteral("ZZZZ"), QString()}).recordCount(), 0);
    }

    // The visits of a surname are read a page at a time; reading on to the
    // end gives every visit of every patient whose surname begins so, once,
    // the patients in name order and each one's visits latest first.
    void visitsByNameReadOnToEveryVisit_data()
    {
        // The typed text goes to the procedure, the pattern to the plain query that supplies the
        // expected list. The two must describe the same surnames: "PAGI" and "pagina" both come to
        // PAGINA%, while "PAGINAT" leaves just PAGINATO.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("surnames"); // LIKE pattern of the surnames it finds; empty: everybody
        QTest::newRow("prefix of many") << "PAGI" << "PAGINA%";
        QTest::newRow("any case") << "pagina" << "PAGINA%";
        QTest::newRow("longer surname only") << "PAGINAT" << "PAGINATO";
        QTest::newRow("everybody") << "" << "";
    }
    void visitsByNameReadOnToEveryVisit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, surnames);
        db::Transaction scratch(*m_c); // rolled back: the other tests keep the demo hospital
        const auto addPatient = [this](const QString &hospNum, const QString &last, const QString &first) {
            m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, "
                                        "Sex, RegisteredDate) VALUES (?, ?, ?, 'CRUZ', 'F', '2020-01-01 08:00:00')"),
                         {hospNum, last, first});
        };
        // The first letter of the visit number decides ERVisit: E gives 1, anything else 0. The
        // search later shows this as "ER" or "OPD".
        const auto addVisit = [this](const QString &idNum, const QString &hospNum, const QString &date) {
            m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate, ERVisit) "
                                        "VALUES (?, ?, ?, ?)"),
                         {idNum, hospNum, date, idNum.startsWith(QLatin1Char('E')) ? 1 : 0});
        };
        // Forty patients of three visits each, two of them of one name, two
        // visits of a day; a longer surname and one that only looks alike.
        for (int i = 0; i < 40; ++i) {
            // For i = 5 the patient is 195005 with visits O9100015 in January and E9100016 and
            // O9100017 on one day in March. Odd patients are spelled "Pagina" and even ones
            // "PAGINA", so a sort or match that heeds letter case would part them. The first two
            // are both ANA, which leaves the hospital number to settle their order.
            const QString hospNum = QString::number(195000 + i);
            addPatient(hospNum, i % 2 ? QStringLiteral("Pagina") : QStringLiteral("PAGINA"),
                       i < 2 ? QStringLiteral("ANA") : QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
            addVisit(QStringLiteral("O91%1").arg(i * 3, 5, 10, QLatin1Char('0')), hospNum, QStringLiteral("2026-01-05 09:00:00"));
            addVisit(QStringLiteral("E91%1").arg(i * 3 + 1, 5, 10, QLatin1Char('0')), hospNum, QStringLiteral("2026-03-02 09:00:00"));
            addVisit(QStringLiteral("O91%1").arg(i * 3 + 2, 5, 10, QLatin1Char('0')), hospNum, QStringLiteral("2026-03-02 09:00:00"));
        }
        addPatient(QStringLiteral("195100"), QStringLiteral("PAGINATO"), QStringLiteral("LUIS"));
        addVisit(QStringLiteral("O9119999"), QStringLiteral("195100"), QStringLiteral("2025-12-01 10:00:00"));
        // PAGAN shares three letters with the others but not the fourth, so "PAGI" must not bring
        // it up.
        addPatient(QStringLiteral("195101"), QStringLiteral("PAGAN"), QStringLiteral("LEO"));
        addVisit(QStringLiteral("O9119998"), QStringLiteral("195101"), QStringLiteral("2025-12-01 10:00:00"));

        // The whole list in one read, as the search listed it before it paged.
        const db::Recordset expected = m_c->query(
            QStringLiteral("SELECT o.IdNum FROM Patient_Data..tbOutPatient o JOIN Patient_Data..tbMaster m ON m.HospNum = o.HospNum "
                           "WHERE ? = '' OR UPPER(m.LastName) LIKE ? "
                           "ORDER BY UPPER(m.LastName), UPPER(m.FirstName), m.HospNum, o.AdmDate DESC, o.IdNum"),
            {surnames, surnames});
        // Guards the comparison below against two empty lists agreeing. The rows added above alone
        // give 40 x 3 + 1 = 121 visits for PAGINA%.
        QVERIFY(expected.recordCount() > 0);

        db::Recordset rs = m_c->call(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("6"), typed, QString()});
        QCOMPARE(rs.fieldCount(), 5);
        // After the first page the recordset must say truly whether more follows, also when a
        // short list such as PAGINATO fits into one page.
        QCOMPARE(rs.hasMoreRows(), expected.recordCount() > rs.recordCount());
        // Each call adds the next page to the same recordset and gives the number of rows added;
        // zero ends the reading, so the loop needs no body.
        while (rs.fetchMoreRows() > 0) {
        }
        // Compared as ordered lists, so a visit repeated or skipped where two pages meet shows up,
        // and so does one out of place.
        QCOMPARE(columnTexts(rs, 0), columnTexts(expected, 0));
        for (int i = 0; i < rs.recordCount(); ++i)
            QVERIFY(surnames.isEmpty() || rs.textAt(i, 2).toUpper().startsWith(typed.toUpper()));
        if (surnames != QLatin1String("PAGINA%"))
            return;
        // One patient's visits: latest first, a day's two by number.
        QStringList visits;
        // Column 3 is the hospital number and column 4 the visit date. On equal dates E9100016
        // stands before O9100017, since the visit numbers are ordered as text.
        for (int i = 0; i < rs.recordCount(); ++i)
            if (rs.textAt(i, 3) == QLatin1String("195005"))
                visits << rs.textAt(i, 0) + QLatin1Char(' ') + rs.textAt(i, 1) + QLatin1Char(' ') + rs.textAt(i, 4).left(10);
        QCOMPARE(visits, QStringList({"E9100016 ER 2026-03-02", "O9100017 OPD 2026-03-02", "O9100015 OPD 2026-01-05"}));
    }

    // Posts one slip through the two posting procedures and then looks for it through the search,
    // cancelling and report procedures, so that writers and readers must agree on tables and
    // columns.
    void postingsLandWhereTheScreensLook()
    {
        const QString slip = QStringLiteral("C900001L");
        const QString exam = m_c->query(QStringLiteral("SELECT MIN(LabExamID) FROM Build_File..tbCoLabExam")).text(0);
        {
            // Laboratory line and billing charge belong together and become lasting only with the
            // commit. The arguments go by position, so their order must follow the procedure's.
            db::Transaction save(*m_c);
            m_c->call(QStringLiteral("laboratory..lab_appendlabmaster"),
                      {QStringLiteral("100002"), QStringLiteral("2500102"), exam, 350.5, QStringLiteral("E0103"),
                       QStringLiteral("I"), QStringLiteral("303"), QStringLiteral("1030"), QStringLiteral("Y"), slip, 1,
                       QDateTime(QDate(2026, 12, 21), QTime(9, 30)), QString(), 0, 0, QString(), QString(), QString(),
                       QStringLiteral("1050"), 150, QString()});
            m_c->call(QStringLiteral("laboratory..lab_appendbillingcharge_new"),
                      {QStringLiteral("100002"), QStringLiteral("2500102"), QDateTime(QDate(2026, 12, 21), QTime(9, 30)),
                       QStringLiteral("LB"), exam, 1, slip, 350.5, QStringLiteral("E0103"), QStringLiteral("303"),
                       QStringLiteral("I"), QStringLiteral("1030"), QStringLiteral("False"), QString()});
            save.commit();
        }
        // The slip number is found in lower case too, though it was posted as C900001L.
        QCOMPARE(m_c->call(QStringLiteral("sp_Lab_Get_RefNum"), {QStringLiteral("4"), slip.toLower(), QString()}).recordCount(), 1);
        QCOMPARE(m_c->call(QStringLiteral("Lab_Cancel_GetCharges_PerItem"), {slip, exam}).number(QStringLiteral("Amount")), 350.5);
        QCOMPARE(m_c->call(QStringLiteral("LAB_GET_COSTCENTERNUMBER"), {slip}).recordCount(), 1);
        const db::Recordset costCentre = m_c->call(QStringLiteral("Lab_Report_CostCenterSlip"), {slip});
        QCOMPARE(costCentre.recordCount(), 1);
        QCOMPARE(costCentre.text(QStringLiteral("Code")), exam);
        QCOMPARE(costCentre.number(QStringLiteral("Amount")), 350.5);
        QVERIFY(!costCentre.text(QStringLiteral("Examination")).isEmpty());
        const db::Recordset line = m_c->query(QStringLiteral("SELECT Stat, DoctorID, SpecimenID, Status FROM Laboratory..tbLabMaster WHERE RefNum = ?"), {slip});
        QCOMPARE(line.text(0), QStringLiteral("Y"));
        QVERIFY(line.value(2).isNull()); // no specimen given
        QCOMPARE(line.text(3), QString());

        // A posting that fails half-way leaves none of its lines.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabMaster"));
        try {
            db::Transaction save(*m_c);
            m_c->call(QStringLiteral("lab_appendlabmaster"),
                      {QStringLiteral("100002"), QStringLiteral("2500102"), exam, 1, QStringLiteral("E0103"), QStringLiteral("I"),
                       QStringLiteral("303"), QString(), QStringLiteral("N"), QStringLiteral("C900002L"), 1,
                       QDateTime::currentDateTime(), QString(), 0, 0, QString(), QString(), QString(), QString(), 0, QString()});
            // One argument where many are needed raises a DbError after the laboratory line was
            // written. That skips the commit, and leaving the block rolls the line back. Were the
            // call accepted, the commit would leave one line more and the last comparison would
            // fail.
            m_c->call(QStringLiteral("lab_appendbillingcharge_new"), {QStringLiteral("too few")});
            save.commit();
        } catch (const db::DbError &) {
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabMaster")), before);
    }

    // A cash patient's assessment on the same cost-centre slip as a charge
    // slip: its exam by its code, a reader's fee as the professional fee.
    void costCentreSlipOfAnAssessment()
    {
        const QString exam = m_c->query(QStringLiteral("SELECT MIN(LabExamID) FROM Build_File..tbCoLabExam")).text(0);
        const QString insert = QStringLiteral(
            "INSERT INTO Laboratory..tbLabAssessment (AssessmentNum, PatientName, ItemID, Amount, RequestDate, "
            "LineNumber, RevenueID) VALUES ('A900001', 'CRUZ, ANA', ?, ?, '2026-12-21 10:00:00', ?, ?)");
        // Two lines under one number: the exam with revenue code LB, and item 1050 with MD, which
        // the slip must print as PROFESSIONAL FEE in place of an exam name.
        m_c->execute(insert, {exam, 420, 1, QStringLiteral("LB")});
        m_c->execute(insert, {QStringLiteral("1050"), 150, 2, QStringLiteral("MD")});
        // The blanks around the number are deliberate; the procedure must trim them before it
        // searches.
        const db::Recordset rs = m_c->call(QStringLiteral("Lab_Report_CostCenterSlip"), {QStringLiteral(" A900001 ")});
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(columnTexts(rs, rs.fieldIndex(QStringLiteral("Examination"))).contains(QStringLiteral("PROFESSIONAL FEE")),
                 true);
        QCOMPARE(columnTexts(rs, rs.fieldIndex(QStringLiteral("Code"))).contains(exam), true);
        // The inserted lines name neither a room nor a hospital number, so the slip prints CASH
        // for the room and takes the patient's name from the assessment itself.
        QCOMPARE(rs.text(QStringLiteral("Room")), QStringLiteral("CASH"));
        QCOMPARE(rs.text(QStringLiteral("PatientName")), QStringLiteral("CRUZ, ANA"));
    }

    void census_data()
    {
        // Each procedure writes its rows under its own CensusKind letter, so the two can fill the
        // same date without disturbing each other's count.
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("kind");
        QTest::newRow("by station") << "sp_adm_censusbystation" << "S";
        QTest::newRow("all patients") << "sp_adm_censusallpatient" << "A";
    }
    void census()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, kind);
        // The date is sent with slashes but stored with dashes, 2026/12/21 as 2026-12-21, which is
        // why the count below asks for the ISO form.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        m_c->call(procedure, {today, QString()});
        m_c->call(procedure, {today, QString()}); // prepared again, not twice
        // The census must hold one row for each patient without a discharge date. The check for
        // more than zero keeps two empty counts from passing.
        const int admitted = count(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbPatient WHERE DcrDate IS NULL"));
        QVERIFY(admitted > 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbCensus WHERE CensusKind = ? AND CensusDate = ?"),
                       {kind, QDate::currentDate().toString(Qt::ISODate)}),
                 admitted);
        // A text that is no date must raise an error, not count as an empty or a default date.
        QVERIFY_THROWS_EXCEPTION(db::DbError, m_c->call(procedure, {QStringLiteral("not a date"), QString()}));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it; without that the program does not link.
LAB_TEST_MAIN(tst_CoreProcs)
#include "tst_coreprocs.moc"
