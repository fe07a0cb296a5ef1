/*
 * Calls stored procedures by name through one shared connection and checks the row counts, columns
 * and values they return. The database and connection are opened once, before the first test, so
 * rows a test writes stay there for the tests after it. Tests that need exact counts therefore
 * empty the table they work on and insert their own rows first. Qt Test runs the slots in the
 * order they are declared, so the polls are checked before any later test deletes rows.
 */
#include "platform/db/connection.h"
#include "platform/settings/workstation.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

using namespace testsupport;

class tst_MainWindowProcs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after m_db, so it is destroyed first, while the database it was opened from still
    // exists.
    db::ConnectionPtr m_c;

    // Stores one laboratory result; an empty verified value stands for a result still waiting to
    // be verified. The values are bound in column order, patient numbers first, which is not the
    // order of the parameters.
    void addResult(const QString &exam, const QString &resultDate, const QVariant &verified, const QString &hospNum,
                   const QString &idNum)
    {
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabMaster (HospNum, IdNum, ExamID, RefNum, RequestDate, "
                                    "Status, ResultDate, VerifiedDate, AccessionNum) "
                                    "VALUES (?, ?, ?, 'C100L', '2026-12-01 08:00:00', 'W', ?, ?, 'A-1')"),
                     {hospNum, idNum, exam, resultDate, verified});
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }

    void demoWorkstationSeesBothPolls()
    {
        const db::Recordset login = m_c->call(QStringLiteral("Lab_GetUserLogin"), {settings::workstationUserName()});
        QCOMPARE(login.recordCount(), 1);
        QCOMPARE(login.text(QStringLiteral("Charging")), QStringLiteral("Y"));
        // LB and BBK are polled separately. The checks ask for more than zero, not an exact
        // number, so rows can be added to the data without breaking them.
        QVERIFY(m_c->call(QStringLiteral("Lab_CheckCommRequests"), {QStringLiteral("LB"), QString()})
                    .number(QStringLiteral("TotalRequests")) > 0);
        QVERIFY(m_c->call(QStringLiteral("Lab_CheckCommRequests"), {QStringLiteral("BBK"), QString()})
                    .number(QStringLiteral("TotalRequests")) > 0);
        QVERIFY(m_c->call(QStringLiteral("Lab_LoadDischargeNoticeCount"), {settings::workstationUserName()})
                    .number(QStringLiteral("recCount")) > 0);
        // A workstation that handles no notices counts none.
        QCOMPARE(m_c->call(QStringLiteral("Lab_LoadDischargeNoticeCount"), {QStringLiteral("bloodbank1")})
                     .number(QStringLiteral("recCount")), 0.0);
        // An unknown user gives an empty set, not an error.
        QCOMPARE(m_c->call(QStringLiteral("Lab_GetUserLogin"), {QStringLiteral("nobody")}).recordCount(), 0);
    }

    void sectionsOfAStation()
    {
        const db::Recordset rs = m_c->call(QStringLiteral("Lab_GetUserRights"), {QStringLiteral("SAT")});
        QVERIFY(rs.recordCount() >= 3);
        QCOMPARE(rs.fieldCount(), 2);
        QStringList names;
        // Names are read by position: the second of the two columns, index 1.
        for (int i = 0; i < rs.recordCount(); ++i)
            names << rs.textAt(i, 1);
        QVERIFY(names.contains(QStringLiteral("HEMATOLOGY")));
        QVERIFY(!names.contains(QStringLiteral("BLOOD BANK")));
        QCOMPARE(m_c->call(QStringLiteral("Lab_GetUserRights"), {QStringLiteral("3")}).recordCount(), 0);
    }

    void nursingRequestsByPosition()
    {
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLabNurseRequest"));
        // Every request belongs to the same patient, so the number of rows returned shows whether
        // requests are grouped. Transplant stays 1 throughout.
        const auto add = [this](const QString &num, const QString &dept, const QString &stat, int dialysis) {
            m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabNurseRequest (RequestNum, IdNum, HospNum, "
                                        "PatientType, StationID, RoomID, DoctorID, DepartmentCode, ItemID, Stat, "
                                        "RequestedBy, RequestDate, Dialysis, Transplant, Status) "
                                        "VALUES (?, '2500101', '100001', 'P', NULL, '409', '1010', ?, '1', ?, "
                                        "'JOANNA DE LEON, RN', '2026-12-21 07:00:00', ?, 1, 'X')"),
                         {num, dept, stat, dialysis});
        };
        add(QStringLiteral("N1"), QStringLiteral("LB"), QStringLiteral("N"), 0);
        add(QStringLiteral("N2"), QStringLiteral("LB"), QStringLiteral("Y"), 0);
        add(QStringLiteral("N3"), QStringLiteral("BBK"), QStringLiteral("N"), 2);
        m_c->execute(QStringLiteral("UPDATE Laboratory..tbLabNurseRequest SET Status = 'D' WHERE RequestNum = 'N9'"));

        // Position 1 selects the LB requests, N1 and N2, and leaves out N3.
        const db::Recordset lab = m_c->call(QStringLiteral("LAB_Get_NursingRequests"), {QStringLiteral("1"), QString()});
        QCOMPARE(lab.recordCount(), 1); // one row per patient
        // The highest position read below is 17, so at least 18 columns are needed.
        QVERIFY(lab.fieldCount() >= 18);
        QCOMPARE(lab.textAt(0, 0), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
        QCOMPARE(lab.textAt(0, 1), QStringLiteral("2500101"));
        // N1 is stored with N and N2 with Y: one urgent request is enough to mark the patient's
        // single row.
        QCOMPARE(lab.textAt(0, 3), QStringLiteral("Y"));
        QCOMPARE(lab.textAt(0, 8), QStringLiteral("1010"));
        QCOMPARE(lab.textAt(0, 11), QStringLiteral("2"));
        QCOMPARE(lab.textAt(0, 13), QStringLiteral("JOANNA DE LEON, RN"));
        QCOMPARE(lab.textAt(0, 15), QStringLiteral("P"));

        // Position 2 selects BBK, where N3 was stored with Dialysis 2 and Transplant 1; columns 16
        // and 17 must give these back in that order.
        const db::Recordset bbk = m_c->call(QStringLiteral("LAB_Get_NursingRequests"), {QStringLiteral("2"), QString()});
        QCOMPARE(bbk.recordCount(), 1);
        QCOMPARE(bbk.textAt(0, 16), QStringLiteral("2"));
        QCOMPARE(bbk.textAt(0, 17), QStringLiteral("1"));

        // The name filter matches from the start of the full name in any letter case: "dela" finds
        // DELA CRUZ, JUAN SANTOS, while SANTOS, at its end, does not.
        QCOMPARE(m_c->call(QStringLiteral("LAB_Get_NursingRequests"), {QStringLiteral("1"), QStringLiteral("dela")}).recordCount(), 1);
        QCOMPARE(m_c->call(QStringLiteral("LAB_Get_NursingRequests"), {QStringLiteral("1"), QStringLiteral("SANTOS")}).recordCount(), 0);
        // A typed name is a value, never part of the statement.
        QCOMPARE(m_c->call(QStringLiteral("LAB_Get_NursingRequests"), {QStringLiteral("1"), QStringLiteral("' OR 1=1 --")}).recordCount(), 0);
    }

    void resultsToVerify_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("rows");
        // Three results are stored for each row of this table and one is already verified, so the
        // widest search finds two. An empty section means all sections.
        QTest::newRow("whole range, all sections") << "12/01/2026" << "12/31/2026" << "" << 2;
        QTest::newRow("one day, short year") << "12/5/26" << "12/5/26" << "" << 1;
        QTest::newRow("haematology only") << "12/01/2026" << "12/31/2026" << "1" << 1;
        QTest::newRow("outside the range") << "11/01/2026" << "11/30/2026" << "" << 0;
        // The last day counts in full: the result of 2026-12-06 23:59 is still inside a range
        // ending 2026-12-06.
        QTest::newRow("the database's own form") << "2026-12-05" << "2026-12-06" << "" << 2;
    }
    void resultsToVerify()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, section);
        QFETCH(int, rows);
        // Runs again for every data row, so earlier results must go first; otherwise the third
        // row, haematology only, would find three results instead of one.
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLabMaster"));
        // Picks one exam of each section without fixing its number here: CASE gives null for other
        // sections and MIN skips nulls, so column 0 is the lowest exam of section 1 and column 1
        // that of section 2.
        const db::Recordset exams = m_c->query(QStringLiteral(
            "SELECT MIN(CASE WHEN SectionID = '1' THEN LabExamID END), MIN(CASE WHEN SectionID = '2' THEN LabExamID END) "
            "FROM Build_File..tbCoLabExam"));
        addResult(exams.text(0), QStringLiteral("2026-12-05 10:00:00"), QVariant(), QStringLiteral("100001"), QStringLiteral("2500101"));
        addResult(exams.text(1), QStringLiteral("2026-12-06 23:59:00"), QVariant(), QStringLiteral("100002"), QStringLiteral("2500102"));
        addResult(exams.text(1), QStringLiteral("2026-12-06 09:00:00"), QStringLiteral("2026-12-06 10:00:00"),
                  QStringLiteral("100002"), QStringLiteral("2500102")); // already verified
        const db::Recordset rs = m_c->call(QStringLiteral("Lab_ResultEntryDLL_Verification"), {from, to, section});
        QCOMPARE(rs.recordCount(), rows);
        // The column names are compared even when no row is expected, so an empty result must
        // still carry its headings.
        QCOMPARE(rs.fieldNames(), (QStringList{QStringLiteral("Hosp.#"), QStringLiteral("patient name"), QStringLiteral("Adm.#"),
                                               QStringLiteral("Code"), QStringLiteral("LabExam"), QStringLiteral("RequestNum"),
                                               QStringLiteral("Result Date"), QStringLiteral("FormType"),
                                               QStringLiteral("Accession #")}));
    }
};

// The .moc file included next is needed because a Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code is missing at link time.
LAB_TEST_MAIN(tst_MainWindowProcs)
#include "tst_mainwindowprocs.moc"
