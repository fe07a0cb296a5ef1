// The procedures behind walk-in registration, the walk-in master file and
// the discharge notices, on an empty hospital with the test's own rows.
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QDate>

using namespace testsupport;

// Each test calls stored procedures over one shared connection, then checks the answer and the
// rows they left, read back with plain SQL. The lookup rows and the walk-in counter are written
// once, before the first test, and the tests add their own rows to them. Nothing is taken back
// between tests, so each uses numbers of its own: W12xx for registration, W70xx for corrections,
// W71xx for the master file. A test that depends on the counter either sets it first or compares
// it with the value it read beforehand.
class tst_WalkInProcs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Opened from m_db in initTestCase and used by every helper and test, so no test may reset it.
    db::ConnectionPtr m_c;

    // Reads one walk-in past the procedures, so a test sees what was really stored. An unknown
    // number gives an empty map, and asking that for a column yields an invalid QVariant, which
    // counts as null just as a stored NULL does.
    QVariantMap walkIn(const QString &hospNum)
    {
        const db::Recordset rs = m_c->query(QStringLiteral("SELECT * FROM Patient_Data..tbCashPatient WHERE HospNum = ?"),
                                            {hospNum});
        QVariantMap out;
        if (rs.isEmpty())
            return out;
        // Keyed by column name, so the tests don't depend on the order SELECT * returns.
        for (int c = 0; c < rs.fieldCount(); ++c)
            out.insert(rs.fieldName(c), rs.value(c));
        return out;
    }
    // Reads the first row without a WHERE: the table holds the single row that initTestCase
    // inserts.
    QString counter() { return m_c->query(QStringLiteral("SELECT lastopd FROM Patient_Data..tbLastWalkInNum")).text(0); }
    // Moves the counter's text and its number together, such as "W1200" and 1200. It is an UPDATE
    // without a WHERE, so it needs the row from initTestCase to exist.
    void setCounter(const QString &last, qint64 number)
    {
        m_c->execute(QStringLiteral("UPDATE Patient_Data..tbLastWalkInNum SET lastopd = ?, transnum = ?"), {last, number});
    }
    // Inserts directly instead of registering, so the counter does not move and values the
    // procedures would refuse, such as the sex "U", can be put in place.
    void addWalkIn(const QString &hospNum, const QString &sex = QStringLiteral("M"), const QString &civil = QStringLiteral("1"))
    {
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbCashPatient (HospNum, LastName, FirstName, Sex, "
                                    "CivilStatus, ZipCode, RegisteredDate) VALUES (?, 'TAKEN', 'ALREADY', ?, ?, '1000', "
                                    "'2026-01-05 10:00:00')"),
                     {hospNum, sex, civil});
    }
    // The ten arguments of LAB_AddNewCashPatient, which go by position, so their order here must
    // match the procedure's. Only the values the tests vary are parameters. The civil status is a
    // QVariant so that it can be passed as a number.
    static QVariantList registration(const QString &last, const QString &zip, const QString &birth, const QString &sex,
                                     const QVariant &civil)
    {
        return {last, QStringLiteral("JUAN"), QStringLiteral("PONCE"), QStringLiteral("12 P. NOVAL ST."),
                QStringLiteral("PUROK 3"), zip, birth, QStringLiteral("35"), sex, civil};
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = m_db->open();
        // 1008 is the zip code whose town and province the master file test expects back as an
        // address line. The refusal test relies on 9999 being absent here.
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoAddress (ZipCode, Town, Province) VALUES "
                                    "('1000', 'ERMITA, MANILA', 'METRO MANILA'), ('1008', 'SAMPALOC, MANILA', 'METRO MANILA')"));
        // Account 1000 is the one a new walk-in is expected to carry, though no registration
        // argument names it.
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoCompany (AccountNum, Company, AccountType) VALUES "
                                    "('1000', 'PERSONAL', 'P'), ('5001', 'MAXICARE', 'H')"));
        // The counter's only row; setCounter updates it and never inserts one.
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbLastWalkInNum (lastopd, transnum) VALUES ('W1200', 1200)"));
    }
    // Lets go of the connection while m_db still exists, as the database object lives until the
    // test object is destroyed.
    void cleanupTestCase() { m_c.reset(); }

    // The server numbers a registration from the walk-in counter, stepping
    // over a number a walk-in holds already, and stores it whole.
    void registrationTakesTheNextFreeNumber()
    {
        // A fixed start makes the expected numbers certain: after 1200 comes W1201, which the next
        // line occupies, so the registration must get W1202 and the one after it W1203.
        setCounter(QStringLiteral("W1200"), 1200);
        addWalkIn(QStringLiteral("W1201"));
        // The input is untidy on purpose: blanks around the name, a small "m" and a leap day
        // written month first. They must be stored as "SANTOS", "M" and "1988-02-29".
        const db::Recordset rs = m_c->call(QStringLiteral("laboratory..LAB_AddNewCashPatient"),
                                           registration(QStringLiteral(" SANTOS "), QStringLiteral("1008"),
                                                        QStringLiteral("02/29/1988"), QStringLiteral("m"), 2));
        QCOMPARE(rs.text(QStringLiteral("HospNum")), QStringLiteral("W1202"));
        // The counter must end on the number given out, not on the occupied W1201, or the next
        // registration would start from the wrong place.
        QCOMPARE(counter(), QStringLiteral("W1202"));
        QCOMPARE(m_c->call(QStringLiteral("laboratory..LAB_Get_LastOPDNum")).text(0), QStringLiteral("W1202"));
        const QVariantMap row = walkIn(QStringLiteral("W1202"));
        QCOMPARE(row.value(QStringLiteral("LastName")).toString(), QStringLiteral("SANTOS"));
        QCOMPARE(row.value(QStringLiteral("Purok")).toString(), QStringLiteral("PUROK 3"));
        QCOMPARE(row.value(QStringLiteral("ZipCode")).toString(), QStringLiteral("1008"));
        QCOMPARE(row.value(QStringLiteral("BirthDate")).toString(), QStringLiteral("1988-02-29"));
        QCOMPARE(row.value(QStringLiteral("Sex")).toString(), QStringLiteral("M"));
        QCOMPARE(row.value(QStringLiteral("CivilStatus")).toString(), QStringLiteral("2"));
        QCOMPARE(row.value(QStringLiteral("AccountNum")).toString(), QStringLiteral("1000"));
        // No zip code and no birth date: none stored.
        m_c->call(QStringLiteral("LAB_AddNewCashPatient"),
                  registration(QStringLiteral("REYES"), QString(), QString(), QStringLiteral("F"), 0));
        // W1203 follows from the counter left at W1202 above. Empty strings were sent for both
        // fields, and they must arrive as NULL rather than as empty text.
        QVERIFY(walkIn(QStringLiteral("W1203")).value(QStringLiteral("ZipCode")).isNull());
        QVERIFY(walkIn(QStringLiteral("W1203")).value(QStringLiteral("BirthDate")).isNull());
    }

    // What the writers refuse, and that a refusal keeps nothing: no patient,
    // the counter as it was.
    void registrationRefusesWhatIsNoRecord_data()
    {
        // Qt Test runs the test of the same name once for each row below, with these two columns
        // fetched by name.
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("message");
        // Worked out at run time so that the date is always one day ahead, the nearest one that
        // must be refused. The same text is expected back inside the message.
        const QString tomorrow = dates::mdy(QDate::currentDate().addDays(1));
        // Two blanks rather than an empty string: a name that is nothing once trimmed counts as
        // missing.
        QTest::newRow("no last name") << registration(QStringLiteral("  "), QString(), QString(), QStringLiteral("M"), 1)
                                      << "The patient's last name is required.";
        QTest::newRow("unknown sex") << registration(QStringLiteral("CRUZ"), QString(), QString(), QStringLiteral("X"), 1)
                                     << "The sex \"X\" is neither M (male) nor F (female).";
        // 6 is the first code above the accepted range of 0 to 5.
        QTest::newRow("civil status 6") << registration(QStringLiteral("CRUZ"), QString(), QString(), QStringLiteral("M"), 6)
                                        << "The civil status code \"6\" is none of 0 (child) to 5 (divorced).";
        QTest::newRow("zip not on file") << registration(QStringLiteral("CRUZ"), QStringLiteral("9999"), QString(),
                                                         QStringLiteral("M"), 1)
                                         << "The zip code 9999 is not on file.";
        // Both the month, 13, and the day, 45, are out of range, and the message must quote the
        // text as it was sent.
        QTest::newRow("no date") << registration(QStringLiteral("CRUZ"), QString(), QStringLiteral("13/45/1990"),
                                                 QStringLiteral("M"), 1)
                                 << "The birth date \"13/45/1990\" is not a date.";
        QTest::newRow("born tomorrow") << registration(QStringLiteral("CRUZ"), QString(), tomorrow, QStringLiteral("M"), 1)
                                       << QStringLiteral("The birth date %1 lies after today.").arg(tomorrow);
    }
    void registrationRefusesWhatIsNoRecord()
    {
        QFETCH(QVariantList, args);
        QFETCH(QString, message);
        // The counter and the number of walk-ins are read before the call, because earlier tests
        // have left rows behind and no absolute figure could be expected.
        const QString before = counter();
        const qint64 walkIns = m_c->query(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbCashPatient")).number(0);
        try {
            m_c->call(QStringLiteral("LAB_AddNewCashPatient"), args);
            // Reached only when the call did not throw; without it a registration wrongly accepted
            // would pass as far as the message is concerned.
            QFAIL("the registration was taken");
        } catch (const db::DbError &e) {
            QCOMPARE(e.providerText(), message);
        }
        // A number may be taken before the refusal is raised, so this proves that it was given
        // back.
        QCOMPARE(counter(), before);
        // number() yields a double and QCOMPARE wants the same type on both sides, hence the cast.
        QCOMPARE(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbCashPatient")).number(0), double(walkIns));
    }

    // The master file's correction: the rows it changed; a sex or civil
    // status already stored is kept as it is, any other one must be a code.
    void correctionKeepsWhatIsStored()
    {
        // "U" and an empty civil status are not valid codes, so they can only get in through this
        // direct insert. They stand for an old record that must remain correctable.
        addWalkIn(QStringLiteral("W7001"), QStringLiteral("U"), QString());
        // Sends a whole correction with only four values left to the caller and returns
        // RowsChanged. The apostrophe and the Ñ check that such text is stored unaltered.
        const auto update = [this](const QString &hospNum, const QString &sex, const QString &civil, const QString &zip) {
            return m_c
                ->call(QStringLiteral("Patient_Data..spGlobal_UpdateWalkIn"),
                       {hospNum, QStringLiteral("O'HARA"), QStringLiteral("LIAM"), QString(), QStringLiteral("12/31/1990"),
                        QStringLiteral("35"), sex, civil, QStringLiteral("7 ESPAÑA BLVD."), QStringLiteral("BRGY. 401"), zip})
                .number(QStringLiteral("RowsChanged"));
        };
        // The sex and civil status sent equal those stored, so they pass although neither is a
        // code, and the other fields are changed.
        QCOMPARE(update(QStringLiteral("W7001"), QStringLiteral("U"), QString(), QStringLiteral("1008")), 1.0);
        QVariantMap row = walkIn(QStringLiteral("W7001"));
        QCOMPARE(row.value(QStringLiteral("Sex")).toString(), QStringLiteral("U"));
        // Qt treats a null and an empty QString as equal, so this accepts either form in the
        // column.
        QCOMPARE(row.value(QStringLiteral("CivilStatus")).toString(), QString());
        QCOMPARE(row.value(QStringLiteral("LastName")).toString(), QStringLiteral("O'HARA"));
        QCOMPARE(row.value(QStringLiteral("BirthDate")).toString(), QStringLiteral("1990-12-31"));
        QCOMPARE(row.value(QStringLiteral("HouseStreet")).toString(), QStringLiteral("7 ESPAÑA BLVD."));
        // Valid codes replace the old values, and the empty zip code must clear the 1008 stored by
        // the first correction.
        QCOMPARE(update(QStringLiteral("W7001"), QStringLiteral("F"), QStringLiteral("3"), QString()), 1.0);
        row = walkIn(QStringLiteral("W7001"));
        QCOMPARE(row.value(QStringLiteral("Sex")).toString(), QStringLiteral("F"));
        QCOMPARE(row.value(QStringLiteral("CivilStatus")).toString(), QStringLiteral("3"));
        QVERIFY(row.value(QStringLiteral("ZipCode")).isNull());
        // A code that is neither stored nor one of the lists'.
        QVERIFY_THROWS_EXCEPTION(db::DbError, update(QStringLiteral("W7001"), QStringLiteral("U"), QStringLiteral("3"), QString()));
        // -1 lies just below the range, as 6 does above it in the registration test.
        QVERIFY_THROWS_EXCEPTION(db::DbError, update(QStringLiteral("W7001"), QStringLiteral("F"), QStringLiteral("-1"), QString()));
        // Read after both refusals: the "F" from the last accepted correction must still be there.
        QCOMPARE(walkIn(QStringLiteral("W7001")).value(QStringLiteral("Sex")).toString(), QStringLiteral("F"));
        // Nobody under the number, or none at all: nothing changed.
        QCOMPARE(update(QStringLiteral("W7999"), QStringLiteral("M"), QStringLiteral("1"), QString()), 0.0);
        // An empty number must match nobody and be answered with 0, not with an error.
        QCOMPARE(update(QString(), QStringLiteral("M"), QStringLiteral("1"), QString()), 0.0);
    }

    // The record the master file loads, and its list.
    void masterFileRecordAndList()
    {
        // Two people with one surname: one complete apart from the age, the other with NULL for
        // zip code and birth date, to show how missing values are loaded.
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
                                    "HouseStreet, Barangay, ZipCode, BirthDate, Age, Sex, CivilStatus, RegisteredDate) "
                                    "VALUES ('W7101', 'MAGTANGGOL', 'ROSA', 'LIM', '5 DAPITAN ST.', 'BRGY. 512', '1008', "
                                    "'1970-06-12', '', 'F', '2', '2026-01-05 10:00:00'), "
                                    "('W7102', 'MAGTANGGOL', 'ANDRES', '', '', '', NULL, NULL, '50', 'M', '1', "
                                    "'2026-01-05 10:00:00')"));
        // The blanks and the small "w" check that the number is trimmed and matched regardless of
        // case.
        db::Recordset rs = m_c->call(QStringLiteral("Patient_Data..spGlobal_LoadWalkIn"), {QStringLiteral(" w7101 ")});
        // Pins the names and their order exactly, including the uneven capitals of "address1" and
        // "Address2".
        QCOMPARE(rs.fieldNames(), (QStringList{"HospNum", "LastName", "FirstName", "MiddleName", "BirthDate", "Age", "Sex",
                                              "CivilStatusID", "address1", "Address2", "Address3", "ZipCode"}));
        // Not a stored column value: it is the town and the province of zip code 1008 joined by a
        // comma.
        QCOMPARE(rs.text(QStringLiteral("Address3")), QStringLiteral("SAMPALOC, MANILA, METRO MANILA"));
        QCOMPARE(rs.text(QStringLiteral("CivilStatusID")), QStringLiteral("2"));
        rs = m_c->call(QStringLiteral("Patient_Data..spGlobal_LoadWalkIn"), {QStringLiteral("W7102")});
        // Without a zip code there is nothing to join, and no stray comma may be left.
        QCOMPARE(rs.text(QStringLiteral("Address3")), QString());
        QCOMPARE(rs.text(QStringLiteral("ZipCode")), QString());
        rs = m_c->call(QStringLiteral("Patient_Data..spGlobal_ListWalkIn"), {QStringLiteral("0"), QStringLiteral("MAGTANGGOL")});
        QCOMPARE(rs.fieldNames(), (QStringList{"HospNum", "LastName", "FirstName", "MiddleName"}));
        // This is the reverse of both the insertion order and the number order, so neither could
        // pass for the sorting.
        QCOMPARE(columnTexts(rs, 0), (QStringList{"W7102", "W7101"})); // by name: ANDRES before ROSA
    }

    // The notices of a workstation that handles them, open and cleared
    // today; the clearance answers the rows it changed and stores the
    // remarks as typed.
    void dischargeNotices()
    {
        // The notices are dated by the server's clock, not by that of the machine running the
        // test.
        const QDateTime now = m_c->serverNow();
        // Two opposite users: the tests below expect clerk1 to see and clear notices and records2
        // to do neither.
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabWorkstation (UserName, Reception, Charging) VALUES "
                                    "('clerk1', 'L', 'Y'), ('records2', 'N', 'N')"));
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                                    "RegisteredDate) VALUES ('190100', 'BAUTISTA', 'LORNA', 'DIAZ', 'F', '2020-01-01')"));
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoRoomClass (RoomClassID, Description) VALUES ('B', 'SEMI')"));
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoStation (StationID, Station) VALUES ('3F', 'THIRD FLOOR')"));
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoRoom (RoomID, RoomDescription, RoomClassID, StationID) "
                                    "VALUES ('305', 'ROOM 305', 'B', '3F')"));
        // Three admissions of the same patient, one for each state a notice can be in below.
        for (const char *id : {"1090001", "1090002", "1090003"})
            m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, AdmDate, RoomID, RoomClass) "
                                        "VALUES (?, '190100', '2026-03-01 08:00:00', '305', 'B')"),
                         {QString::fromLatin1(id)});
        const QString today = dates::stored(now.addSecs(-60));
        const QString yesterday = dates::stored(now.addDays(-1));
        // The five values fill the marks in order: 1090001 noticed today and still open, 1090002
        // noticed yesterday and cleared today, 1090003 both noticed and cleared yesterday.
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, NoticeDate, DischargeNurse, "
                                    "ClearDate, UserId) VALUES ('1090001', ?, 'ANA RN', NULL, NULL), "
                                    "('1090002', ?, 'ANA RN', ?, 'E0104'), ('1090003', ?, 'ANA RN', ?, 'E0104')"),
                     {today, yesterday, today, yesterday, yesterday});
        db::Recordset list = m_c->call(QStringLiteral("Lab_LoadDischargeNotice"), {QStringLiteral("clerk1")});
        // 1090003 is left out because its clearance was not today. 1090002, with the older notice,
        // comes before 1090001.
        QCOMPARE(columnTexts(list, list.fieldIndex(QStringLiteral("IdNum"))), (QStringList{"1090002", "1090001"}));
        QCOMPARE(list.text(QStringLiteral("PatientName")), QStringLiteral("BAUTISTA, LORNA DIAZ"));
        QCOMPARE(list.text(QStringLiteral("RoomID")), QStringLiteral("305"));
        QVERIFY(m_c->call(QStringLiteral("Lab_LoadDischargeNotice"), {QStringLiteral("records2")}).isEmpty());

        // The second argument is the employee recorded as clearing the notice; the last is the
        // workstation user whose right to do so is checked.
        const auto clear = [this](const QString &idNum, const QString &user) {
            return m_c
                ->call(QStringLiteral("Lab_ClearPatientForDischarge"),
                       {idNum, QStringLiteral("E0102"), QStringLiteral("Dr. O'Hara's OK"), user})
                .number(QStringLiteral("RowsChanged"));
        };
        // Must come before the successful clearance: while the notice is still open, a 0 can only
        // be due to the user.
        QCOMPARE(clear(QStringLiteral("1090001"), QStringLiteral("records2")), 0.0); // handles no notices
        QCOMPARE(clear(QStringLiteral("1090001"), QStringLiteral("clerk1")), 1.0);
        QCOMPARE(clear(QStringLiteral("1090001"), QStringLiteral("clerk1")), 0.0); // cleared already
        const db::Recordset detail = m_c->call(QStringLiteral("Lab_LoadDischargeNoticePatient"),
                                               {QStringLiteral("1090001"), QStringLiteral("clerk1")});
        QCOMPARE(detail.text(QStringLiteral("ClearRemarks")), QStringLiteral("Dr. O'Hara's OK"));
        // The employee passed as the second argument is stored, not the workstation user "clerk1".
        QCOMPARE(detail.text(QStringLiteral("UserId")), QStringLiteral("E0102"));
        QCOMPARE(detail.text(QStringLiteral("HospNum")), QStringLiteral("190100"));
        QVERIFY(!detail.value(QStringLiteral("ClearDate")).isNull());
        // The count covers open notices only, so it is 0 here, although the list also shows those
        // cleared today.
        QCOMPARE(m_c->call(QStringLiteral("Lab_LoadDischargeNoticeCount"), {QStringLiteral("clerk1")}).number(0), 0.0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc include must follow it for the
// generated code to be compiled in.
LAB_TEST_MAIN(tst_WalkInProcs)
#include "tst_walkinprocs.moc"
