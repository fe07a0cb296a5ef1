// The procedures of result entry against the demo hospital: what the lists
// find, what a save, a change, a verification and a deletion write, and
// where the other screens then see the result.
#include "platform/db/dberror.h"
#include "tests/results/resultfixture.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QtTest>

using namespace testsupport;

// Runs the result-entry procedures straight against a test database, with no screen in between,
// and reads back the rows, lists and log lines they leave. A test usually posts its own request
// line for a newly admitted patient, gives it a result through enter(), then asks another
// procedure for it or looks in the laboratory tables. The order matters: a request needs a result
// before it can be verified or deleted. The database object is shared while connection and patient
// are made anew, so lists are searched for the test's own request instead of being compared whole.
class tst_ResultProcs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Opened in init() and dropped in cleanup(), so it is empty while a _data function runs, as Qt
    // Test calls those before init(). Being declared after m_db, it is also destroyed before it.
    db::ConnectionPtr m_c;
    Patient m_patient;

    // A saved result of one line, as the result entry saves it.
    void enter(const QString &request, const QString &value, const QString &user = QStringLiteral("E0104"),
               bool editing = false)
    {
        // The result and its line are saved in one transaction. If either call throws, commit() is
        // not reached and the DbError travels on to the test, which is what the refusal tests wait
        // for.
        db::Transaction t(*m_c);
        m_c->call(QStringLiteral("Lab_ResultEntry_Save"),
                  {request, editing ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("FASTING"), user});
        // The flag for a change goes to both calls, second in the one above and last in this one:
        // "0" enters a new value, "1" changes a saved one. The two have to agree.
        m_c->call(QStringLiteral("Lab_ResultEntry_SaveLine"),
                  {request, 1, QStringLiteral("201"), value, QString(), QString(), QStringLiteral("70 - 110"),
                   QStringLiteral("mg/dL"), QString(), QString(), user, editing ? QStringLiteral("1") : QStringLiteral("0")});
        t.commit();
    }
    QStringList entriesFor(const QString &text, const QString &procedure)
    {
        // Column 5 holds the request number in both lists this is used with. "2" is the section
        // that the tests' exam 201 is listed under, and the text is what a user would type to
        // search.
        return columnTexts(m_c->call(procedure, {QStringLiteral("2"), QStringLiteral("0"), text}), 5);
    }
    db::Recordset logOf(const QString &request)
    {
        // LogID order gives the rows as they were written. The tests read the columns by position
        // (0 action, 2 old value, 3 new value, 4 user), so a column added in the middle would
        // shift their checks.
        return m_c->query(QStringLiteral("SELECT Action, LineNo, OldResult, NewResult, UserID FROM "
                                         "Laboratory..tbLabResultLog WHERE RequestNum = ? ORDER BY LogID"),
                          {request.toLongLong()});
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }
    // Qt Test calls this before each data row too, so both rows of a two-row test start with a
    // patient of their own.
    void init()
    {
        m_c = m_db->open();
        m_patient = admittedPatient(*m_c);
    }
    void cleanup() { m_c.reset(); }

    // Holds the header to its column order as well as its content: 18 fields up to LabSection,
    // then 11 more, 29 in all. As mid(18) runs to the end, a column added there fails the test
    // too.
    void theHeaderOfARequest()
    {
        const QString request = postLine(*m_c, m_patient, QStringLiteral("201"), QStringLiteral("Y"));
        // The blanks are deliberate: a number typed with spaces around it has to find the same
        // request as the bare number.
        const db::Recordset rs =
            m_c->call(QStringLiteral("Lab_Get_PatientInformation"), {QStringLiteral("  ") + request + QStringLiteral(" ")});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.fieldNames().mid(0, 18),
                 (QStringList{"HospNum", "IdNum", "Sex", "Age", "CivilStatus", "PatientName", "RoomID", "Class", "Ward",
                              "RequestDate", "Doctor", "Rush", "RefNum", "Transplant", "Dialysis", "ORNum", "ExamName",
                              "LabSection"}));
        QCOMPARE(rs.fieldNames().mid(18),
                 (QStringList{"SectionID", "Code", "FormType", "ValueType", "Pathologist", "SpecimenID", "Specimen",
                              "Reader", "ReaderID", "Physician", "PhysicianID"}));
        QCOMPARE(rs.text(QStringLiteral("HospNum")), m_patient.hospNum);
        // The "Y" given to postLine comes back as the word STAT, and ORNum is null because the
        // line was posted without an OR number.
        QCOMPARE(rs.text(QStringLiteral("Rush")), QStringLiteral("STAT"));
        QCOMPARE(rs.text(QStringLiteral("ExamName")), QStringLiteral("FASTING BLOOD SUGAR (FBS)"));
        QVERIFY(rs.value(QStringLiteral("ORNum")).isNull());
        QVERIFY(!rs.text(QStringLiteral("Age")).isEmpty());
        // A number that does not exist and one with a letter in it both give an empty recordset
        // and no DbError, so a caller has to look at isEmpty().
        QVERIFY(m_c->call(QStringLiteral("Lab_Get_PatientInformation"), {QStringLiteral("999999")}).isEmpty());
        QVERIFY(m_c->call(QStringLiteral("Lab_Get_PatientInformation"), {QStringLiteral("12A")}).isEmpty());
    }

    // The list's request number at position 5 and its type at 19, found by
    // number or by name; a request given its result drops out.
    void theCurrentEntriesOfASection()
    {
        const QString request = postLine(*m_c, m_patient, QStringLiteral("201"), QStringLiteral("Y"));
        const db::Recordset rs = m_c->call(QStringLiteral("lab_get_byidnumresultentries"),
                                           {QStringLiteral("2"), QStringLiteral("0"), m_patient.idNum});
        // Position 19 is read below, which needs at least 20 fields.
        QVERIFY(rs.fieldCount() >= 20);
        const QStringList numbers = columnTexts(rs, 5);
        QVERIFY(numbers.contains(request));
        QCOMPARE(rs.textAt(int(numbers.indexOf(request)), 19), QStringLiteral("STAT"));

        const QString byNumber = QStringLiteral("lab_get_byidnumresultentries");
        const QString byName = QStringLiteral("lab_get_bynameresultentries");
        // The number search takes the start of the ID number, the hospital number, or the request
        // number itself.
        QVERIFY(entriesFor(m_patient.idNum.left(4), byNumber).contains(request));
        QVERIFY(entriesFor(m_patient.hospNum, byNumber).contains(request));
        QVERIFY(entriesFor(request, byNumber).contains(request));
        // The name search ignores case and takes the start of the last name; text after a comma
        // narrows it by first name. For a patient CRUZ, ANA both "cru" and "CRUZ, A" find the
        // request, while "CRUZ, ZZ" does not.
        QVERIFY(entriesFor(m_patient.lastName.left(3).toLower(), byName).contains(request));
        QVERIFY(entriesFor(m_patient.lastName + QStringLiteral(", ") + m_patient.firstName.left(1), byName)
                    .contains(request));
        QVERIFY(!entriesFor(m_patient.lastName + QStringLiteral(", ZZ"), byName).contains(request));
        // Another section's list does not hold it.
        QVERIFY(!columnTexts(m_c->call(byNumber, {QStringLiteral("1"), QStringLiteral("0"), m_patient.idNum}), 5)
                     .contains(request));

        enter(request, QStringLiteral("95"));
        QVERIFY(!entriesFor(m_patient.idNum, byNumber).contains(request));
    }

    // A result sets the line's status and who and when; it then shows in the
    // editing list, the verification list and on the result sheet.
    void aSavedResultIsWhereTheOthersLook()
    {
        const QString request = postLine(*m_c, m_patient, QStringLiteral("201"));
        // QString() equals any empty string, so this asks for no status text and does not tell
        // NULL from an empty value.
        QCOMPARE(statusOf(*m_c, request), QString());
        enter(request, QStringLiteral("128"));
        QCOMPARE(statusOf(*m_c, request), QStringLiteral("W"));
        const db::Recordset master =
            m_c->query(QStringLiteral("SELECT ResultBy, ResultDate, StatusBeforeResult, ResultRemarks FROM "
                                      "Laboratory..tbLabMaster WHERE RequestNum = ?"),
                       {request.toLongLong()});
        QCOMPARE(master.text(0), QStringLiteral("E0104"));
        // The time of saving is not known beforehand, so the date is checked for being filled and
        // not for its value.
        QVERIFY(!master.text(1).isEmpty());
        QCOMPARE(master.text(3), QStringLiteral("FASTING"));

        const db::Recordset editing =
            m_c->call(QStringLiteral("LAB_ResultEditing_GetPatientExams"), {m_patient.hospNum});
        QCOMPARE(editing.fieldNames(), (QStringList{"Code", "Examination", "Date Requested", "Date Verified",
                                                    "Verified By", "Lab. #"}));
        // indexOf gives -1 for a request that is not listed, so the row is checked before a cell
        // is read with it.
        const int row = int(columnTexts(editing, 5).indexOf(request));
        QVERIFY(row >= 0);
        // Null here means not yet verified; aVerificationIsRecordedOnce finds the verifier's name
        // in the same column.
        QVERIFY(editing.valueAt(row, 4).isNull());

        // The result was saved a moment ago, so today serves as both ends of the date range,
        // written the way a workstation sends it.
        const QString today = dates::workstation(QDate::currentDate());
        QVERIFY(columnTexts(m_c->call(QStringLiteral("Lab_ResultEntryDLL_Verification"), {today, today, QStringLiteral("2")}), 5)
                    .contains(request));

        const db::Recordset sheet = m_c->call(QStringLiteral("Lab_Report_ResultSheet"),
                                              {request, QStringLiteral("NORMALVALUES"), QString(), QString(), QStringLiteral("0")});
        QCOMPARE(sheet.recordCount(), 1);
        QCOMPARE(sheet.text(QStringLiteral("Result")), QStringLiteral("128"));
        // The sheet shows the name belonging to E0104, the default user of enter(), and not the
        // code.
        QCOMPARE(sheet.text(QStringLiteral("MedTech")), QStringLiteral("ANNA LIZA M. GARCIA, RMT"));
    }

    // Each refusal is checked from two sides: the call throws, and the stored rows, read again
    // afterwards, are as they were before it.
    void aSecondEntryAndACancelledLineAreRefused()
    {
        const QString request = postLine(*m_c, m_patient, QStringLiteral("201"));
        enter(request, QStringLiteral("90"));
        // E0107 makes the second attempt, but the message must name the person who entered the
        // first value, E0104. The try block is written out because the text of the error is
        // examined, not just its type.
        try {
            enter(request, QStringLiteral("91"), QStringLiteral("E0107"));
            QFAIL("a second entry was taken");
        } catch (const db::DbError &e) {
            QVERIFY2(e.providerText().contains(QStringLiteral("already has a result")), qPrintable(e.providerText()));
            QVERIFY(e.providerText().contains(QStringLiteral("ANNA LIZA M. GARCIA, RMT")));
        }
        QCOMPARE(m_c->query(QStringLiteral("SELECT Result FROM Laboratory..tbLabResult WHERE RequestNum = ?"),
                            {request.toLongLong()})
                     .text(0),
                 QStringLiteral("90"));

        // The status is set by a plain UPDATE, so the test needs no cancelling procedure. The
        // refused entry must leave the "R" standing and write no result row.
        const QString cancelled = postLine(*m_c, m_patient, QStringLiteral("201"));
        m_c->execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET Status = 'R' WHERE RequestNum = ?"),
                     {cancelled.toLongLong()});
        QVERIFY_THROWS_EXCEPTION(db::DbError, enter(cancelled, QStringLiteral("90")));
        QCOMPARE(statusOf(*m_c, cancelled), QStringLiteral("R"));
        QVERIFY(m_c->query(QStringLiteral("SELECT 1 FROM Laboratory..tbLabResult WHERE RequestNum = ?"),
                           {cancelled.toLongLong()})
                    .isEmpty());
    }

    // A change keeps who entered the value and when, adds who changed it,
    // logs the old and new value, and takes back a verification.
    void aChangeKeepsTheEntry()
    {
        const QString request = postLine(*m_c, m_patient, QStringLiteral("201"));
        enter(request, QStringLiteral("95"));
        // Read before the change, so that the first entry's user and time can be compared with
        // what the row holds afterwards.
        const db::Recordset before = m_c->query(
            QStringLiteral("SELECT EnteredBy, EnteredDate FROM Laboratory..tbLabResult WHERE RequestNum = ?"),
            {request.toLongLong()});
        // Verified first, so that the change below has a verification to take back.
        m_c->call(QStringLiteral("Lab_ResultEntry_Verify"), {request, QStringLiteral("E0102")});

        enter(request, QStringLiteral("150"), QStringLiteral("E0107"), true);
        const db::Recordset after = m_c->query(
            QStringLiteral("SELECT EnteredBy, EnteredDate, EditedBy, EditedDate, Result FROM Laboratory..tbLabResult "
                           "WHERE RequestNum = ?"),
            {request.toLongLong()});
        QCOMPARE(after.text(0), before.text(0));
        QCOMPARE(after.text(1), before.text(1));
        QCOMPARE(after.text(2), QStringLiteral("E0107"));
        QVERIFY(!after.text(3).isEmpty());
        QCOMPARE(after.text(4), QStringLiteral("150"));
        const db::Recordset master =
            m_c->query(QStringLiteral("SELECT ResultBy, EditedBy, VerifiedBy FROM Laboratory..tbLabMaster WHERE RequestNum = ?"),
                       {request.toLongLong()});
        // The master row ends with both people, E0104 as the one who entered and E0107 as the one
        // who changed, while VerifiedBy is null again.
        QCOMPARE(master.text(0), QStringLiteral("E0104"));
        QCOMPARE(master.text(1), QStringLiteral("E0107"));
        QVERIFY(master.value(2).isNull());

        const db::Recordset log = logOf(request);
        // One row for each step so far: the entry, the verification and the change. The change is
        // row 2, with 95 as the old value, 150 as the new one and E0107 as its user.
        QCOMPARE(columnTexts(log, 0), (QStringList{"E", "V", "C"}));
        QCOMPARE(log.textAt(2, 2), QStringLiteral("95"));
        QCOMPARE(log.textAt(2, 3), QStringLiteral("150"));
        QCOMPARE(log.textAt(2, 4), QStringLiteral("E0107"));

        // An unchanged save changes nothing.
        enter(request, QStringLiteral("150"), QStringLiteral("E0108"), true);
        // Still three rows: saving the same 150 again is not logged as a change, even though
        // another user, E0108, saved it.
        QCOMPARE(logOf(request).recordCount(), 3);
    }

    // Tries to verify at three moments: before there is a result, which is refused; after it,
    // which is recorded; and once more as another user, which is refused and leaves the first name
    // in place.
    void aVerificationIsRecordedOnce()
    {
        const QString request = postLine(*m_c, m_patient, QStringLiteral("201"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, m_c->call(QStringLiteral("Lab_ResultEntry_Verify"), {request, QStringLiteral("E0102")}));
        enter(request, QStringLiteral("95"));
        m_c->call(QStringLiteral("Lab_ResultEntry_Verify"), {request, QStringLiteral("E0102")});
        const db::Recordset editing =
            m_c->call(QStringLiteral("LAB_ResultEditing_GetPatientExams"), {m_patient.hospNum});
        const int row = int(columnTexts(editing, 5).indexOf(request));
        QCOMPARE(editing.textAt(row, 4), QStringLiteral("MARIA CRISTINA L. SANTOS, RMT"));
        QVERIFY(!editing.textAt(row, 3).isEmpty());
        const QString today = dates::workstation(QDate::currentDate());
        // The same dates and section find an unverified request in
        // aSavedResultIsWhereTheOthersLook, so it is the verification that takes this one off the
        // list.
        QVERIFY(!columnTexts(m_c->call(QStringLiteral("Lab_ResultEntryDLL_Verification"), {today, today, QStringLiteral("2")}), 5)
                     .contains(request));
        QVERIFY_THROWS_EXCEPTION(db::DbError, m_c->call(QStringLiteral("Lab_ResultEntry_Verify"), {request, QStringLiteral("E0104")}));
        QCOMPARE(m_c->query(QStringLiteral("SELECT VerifiedBy FROM Laboratory..tbLabMaster WHERE RequestNum = ?"),
                            {request.toLongLong()})
                     .text(0),
                 QStringLiteral("E0102"));
    }

    // statusBefore is the status the deletion must bring back: none for a charged line, "1" for a
    // line posted with an OR number.
    void aWrongResultIsDeletedWithItsRecord_data()
    {
        QTest::addColumn<QString>("orNum");
        QTest::addColumn<QString>("statusBefore");
        QTest::newRow("charged") << QString() << QString();
        QTest::newRow("paid") << QStringLiteral("OR5501") << QStringLiteral("1");
    }
    // Entering a result overwrites the status, so the deletion has to restore one that the line no
    // longer shows. The paid row goes from "1" to "W", back to "1", and to "W" again with the new
    // result.
    void aWrongResultIsDeletedWithItsRecord()
    {
        QFETCH(QString, orNum);
        QFETCH(QString, statusBefore);
        const QString request = postLine(*m_c, m_patient, QStringLiteral("201"), QStringLiteral("N"), orNum);
        enter(request, QStringLiteral("999"));
        m_c->call(QStringLiteral("Lab_DeleteWrongResult"), {QStringLiteral(" ") + request + QStringLiteral(" "),
                                                            QStringLiteral("E0001")});
        QCOMPARE(statusOf(*m_c, request), statusBefore);
        QVERIFY(m_c->query(QStringLiteral("SELECT 1 FROM Laboratory..tbLabResult WHERE RequestNum = ?"),
                           {request.toLongLong()})
                    .isEmpty());
        const db::Recordset log = logOf(request);
        // The deletion adds two rows after the entry's own. The last of them, row 2, is the one
        // checked for the deleted value and for the user who deleted it.
        QCOMPARE(columnTexts(log, 0), (QStringList{"E", "D", "D"}));
        QCOMPARE(log.textAt(2, 2), QStringLiteral("999"));
        QCOMPARE(log.textAt(2, 4), QStringLiteral("E0001"));
        // It takes a new result, and is a current entry again.
        QVERIFY(entriesFor(request, QStringLiteral("lab_get_byidnumresultentries")).contains(request));
        // A plain entry, not a change: it would be refused as a second entry if the old result
        // were still there.
        enter(request, QStringLiteral("99"));
        QCOMPARE(statusOf(*m_c, request), QStringLiteral("W"));
    }

    // "new" stands for a request posted by the test itself. Nothing can be posted here, because
    // init() has not yet opened the connection or admitted the patient for the row.
    void aDeletionIsRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QStringLiteral("  ") << QStringLiteral("No request number was given.");
        QTest::newRow("unknown") << QStringLiteral("999999") << QStringLiteral("There is no request 999999.");
        QTest::newRow("no number") << QStringLiteral("ABC") << QStringLiteral("There is no request ABC.");
        QTest::newRow("without result") << QStringLiteral("new") << QStringLiteral("has no result to delete");
    }
    // The message is matched by a part of it, since the full text for a newly posted request may
    // hold a number that the data row cannot know.
    void aDeletionIsRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, message);
        if (number == QLatin1String("new"))
            number = postLine(*m_c, m_patient, QStringLiteral("201"));
        // The whole log is counted because blanks and "ABC" give no request number to filter by.
        // An equal count afterwards means that the refused deletion logged nothing.
        const int logged = m_c->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabResultLog")).value(0).toInt();
        try {
            m_c->call(QStringLiteral("Lab_DeleteWrongResult"), {number, QStringLiteral("E0001")});
            QFAIL("the deletion was taken");
        } catch (const db::DbError &e) {
            QVERIFY2(e.providerText().contains(message), qPrintable(e.providerText()));
        }
        QCOMPARE(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabResultLog")).value(0).toInt(), logged);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included here
// for its meta-object code to be compiled.
LAB_TEST_MAIN(tst_ResultProcs)
#include "tst_resultprocs.moc"
