// The patient look-ups of the charging screens, on the demo hospital and a
// few patients of the test's own.
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include <QDate>
#include <QSet>

using namespace testsupport;

namespace {

// The two visit searches, this one and kER, return rows keyed by IdNum; the two patient searches
// below them are keyed by HospNum. The tests choose the column to compare accordingly.
const QString kOPD = QStringLiteral("spGlobal_RegisteredOPD");
const QString kER = QStringLiteral("spGlobal_RegisteredER");
const QString kCash = QStringLiteral("Lab_SearchCashPatients");
// Carries its database in front of the name. Procedures can be called with or without that prefix,
// as lookupWindowLists does with one and the same procedure.
const QString kRegular = QStringLiteral("Laboratory..spGlobal_RegularPatients");


} // namespace

// Checks patient and visit searches against the demo rows plus a few patients with known numbers.
// The four main searches take the same three arguments: "1" or "0" for current visits only, "1" to
// search by number or "0" by name, and the typed text. The expected lists depend on both the demo
// rows and those added in initTestCase, so a change to either can move them.
class tst_PatientProcs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Shared by all tests. After initTestCase only cashLinkEntries writes, and to a table of its
    // own, so the patients and visits stay the same whichever test runs.
    db::ConnectionPtr m_c;

    // Middle name, sex, birth date and zip code are the same for everyone, so patients differ by
    // number and name.
    void addPatient(const QString &hospNum, const QString &last, const QString &first, const QString &civil = "1")
    {
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                                    "BirthDate, CivilStatus, ZipCode, RegisteredDate) "
                                    "VALUES (?, ?, ?, 'REYES', 'F', '1990-05-17', ?, '1003', '2020-01-01 08:00:00')"),
                     {hospNum, last, first, civil});
    }
    // Whether the visit is an ER visit follows from the first letter of its number: O2910001 is
    // stored with ERVisit 0, a number starting with E with 1. All visits added here share one
    // admission date.
    void addVisit(const QString &idNum, const QString &hospNum, bool current = true)
    {
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate, ERVisit, "
                                    "CurrentVisit, AccountNum) VALUES (?, ?, '2026-03-02 09:15:00', ?, ?, '5001')"),
                     {idNum, hospNum, idNum.startsWith(QLatin1Char('E')) ? 1 : 0, current ? 1 : 0});
    }
    // The birth date is a QVariant so that it can be left out; the age is then the text written at
    // registration.
    void addWalkIn(const QString &hospNum, const QString &last, const QString &first, const QVariant &birth,
                   const QString &age)
    {
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
                                    "BirthDate, Age, Sex, CivilStatus, ZipCode, RegisteredDate) "
                                    "VALUES (?, ?, ?, 'CRUZ', ?, ?, 'M', '2', '1100', '2026-01-05 10:00:00')"),
                     {hospNum, last, first, birth, age});
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        // A name with an apostrophe, and a surname with more patients than
        // a page holds.
        addPatient(QStringLiteral("190001"), QStringLiteral("O'BRIEN"), QStringLiteral("KATHLEEN"));
        addVisit(QStringLiteral("O2910001"), QStringLiteral("190001"));
        addWalkIn(QStringLiteral("W9001"), QStringLiteral("D'SOUZA"), QStringLiteral("ANTHONY"), QVariant(),
                  QStringLiteral("42"));
        // Makes 120 patients, 191000 to 191119, each with one visit, O2920000 to O2920119. That is
        // more than two pages of 50, so paging has to go through a full middle page and a partly
        // filled last one.
        for (int i = 0; i < 120; ++i) {
            const QString hospNum = QString::number(191000 + i);
            // The padding keeps name order equal to number order: PERSON 002 comes before PERSON
            // 010, whereas a plain 10 would sort before 2. The paging test relies on this.
            addPatient(hospNum, QStringLiteral("MARASIGAN"), QStringLiteral("PERSON %1").arg(i, 3, 10, QLatin1Char('0')));
            // Every third visit, starting with the first, is not current: 40 of the 120, which
            // leaves 80 current ones.
            addVisit(QStringLiteral("O292%1").arg(i, 4, 10, QLatin1Char('0')), hospNum, i % 3 != 0);
        }
    }

    // By number: the number itself when it is on file, else the numbers that
    // begin with the text; typed case and blanks do not matter.
    void searchesByNumber_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("one visit") << kOPD << "0" << "O2900001" << QStringList{"O2900001"};
        QTest::newRow("lower case, blanks") << kOPD << "0" << " o2900001 " << QStringList{"O2900001"};
        // The same text as the next row but with past visits included; O2900002 is the one that
        // drops out when only current visits are asked for.
        QTest::newRow("beginning of numbers") << kOPD << "0" << "O290000" << QStringList{"O2900001", "O2900002", "O2900003"};
        QTest::newRow("current only") << kOPD << "1" << "O290000" << QStringList{"O2900001", "O2900003"};
        // The number is on file, but as an out-patient visit, so the ER search must not return it.
        QTest::newRow("out-patient visit is no ER visit") << kER << "0" << "O2900001" << QStringList();
        QTest::newRow("ER visits") << kER << "1" << "E390000" << QStringList{"E3900001", "E3900002"};
        QTest::newRow("no such visit") << kOPD << "0" << "O1" << QStringList();
        QTest::newRow("walk-in") << kCash << "" << "W9001" << QStringList{"W9001"};
        QTest::newRow("regular patient") << kRegular << "" << "100901" << QStringList{"100901"};
        // 19100 is the beginning of ten numbers, 191000 to 191009; 191010 begins with 19101 and
        // stays out.
        QTest::newRow("exact number before longer ones") << kRegular << "0" << "19100" << QStringList{
            "191000", "191001", "191002", "191003", "191004", "191005", "191006", "191007", "191008", "191009"};
    }
    void searchesByNumber()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, current);
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        // The middle argument "1" asks for a search by number.
        const db::Recordset rs = m_c->call(procedure, {current, QStringLiteral("1"), text});
        // The key is found by column name, because it does not stand at the same position in every
        // result.
        const int key = rs.fieldIndex(procedure == kOPD || procedure == kER ? QStringLiteral("IdNum") : QStringLiteral("HospNum"));
        // Whole lists are compared, so order and repeated rows count as well as the numbers found.
        QCOMPARE(testsupport::columnTexts(rs, key), numbers);
    }

    // By name: "LAST", "LAST, FIRST", "LAST, FIRST, MIDDLE", each part from its
    // start, a part followed by a comma whole; letters in any case.
    void searchesByName_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("one patient") << kOPD << "DELA PAZ" << QStringList{"O2900001"};
        // VILLANUEVA, CARMELITA has two visits, but this test asks for current ones, so O2900002
        // is left out. visitsInNameOrder finds both.
        QTest::newRow("last, first") << kOPD << "villanueva, carm" << QStringList{"O2900003"};
        // The comma ends the last name, so VILLA has to match in full and VILLANUEVA does not
        // count.
        QTest::newRow("whole last name only") << kOPD << "VILLA, CARMELITA" << QStringList();
        QTest::newRow("middle name") << kOPD << "DELA PAZ, MA. LOURDES, GUE" << QStringList{"O2900001"};
        QTest::newRow("apostrophe") << kOPD << "O'BRIEN" << QStringList{"O2910001"};
        // A lone apostrophe is a name that nobody's begins with: it gives no rows and no error.
        QTest::newRow("apostrophe alone") << kOPD << "'" << QStringList();
        QTest::newRow("walk-in with apostrophe") << kCash << "d'souza" << QStringList{"W9001"};
        QTest::newRow("regular patient") << kRegular << "O'BRIEN, KATH" << QStringList{"190001"};
        // The quote and everything after it belong to the name searched for, so nothing is found.
        QTest::newRow("quote and comment signs") << kRegular << "X'; DROP TABLE tbMaster; --" << QStringList();
    }
    void searchesByName()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        // Here the first argument keeps to current visits and "0" asks for a search by name.
        const db::Recordset rs = m_c->call(procedure, {QStringLiteral("1"), QStringLiteral("0"), text});
        const int key = rs.fieldIndex(procedure == kOPD ? QStringLiteral("IdNum") : QStringLiteral("HospNum"));
        QCOMPARE(testsupport::columnTexts(rs, key), numbers);
        // When rows are expected for a text with an apostrophe, the surname must also come back
        // with it. Rows with an empty expectation are skipped, having no surname to read.
        if (text.contains(QLatin1Char('\'')) && !numbers.isEmpty())
            QVERIFY(rs.text(QStringLiteral("LastName")).contains(QLatin1Char('\'')));
    }

    // A patient's visits come latest first; the list is in the patients'
    // name order; an empty text lists every current visit.
    void visitsInNameOrder()
    {
        // With "0" past visits are included. O2900003 comes before O2900002 although its number is
        // higher, since the latest visit leads.
        const db::Recordset all = m_c->call(kOPD, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("VILLANUEVA, CARMELITA")});
        QCOMPARE(testsupport::columnTexts(all, 1), (QStringList{"O2900003", "O2900002"}));
        const db::Recordset everybody = m_c->call(kOPD, {QStringLiteral("1"), QStringLiteral("0"), QString()});
        // The added patients alone have 80 current visits, so the first page is full and more rows
        // must be waiting.
        QCOMPARE(everybody.recordCount(), 50);
        QVERIFY(everybody.hasMoreRows());
        QStringList names;
        // The separator, character 1, sorts before any letter or blank, so the joined text orders
        // by last name first. Without it LEE, ZOE would become LEEZOE and fall after LEEDSANA,
        // though LEE comes before LEEDS.
        for (int r = 0; r < everybody.recordCount(); ++r)
            names << everybody.textAt(r, 2).toUpper() + QChar(1) + everybody.textAt(r, 3).toUpper();
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
    }

    // A long list comes a page at a time, each page after the last row of
    // the one before: every match once, in order, then the end.
    void longListsComeAPageAtATime_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        // 80 because every third of the 120 visits was added as not current.
        QTest::newRow("current visits by name") << kOPD << "1" << "0" << "MARASIGAN" << 80;
        QTest::newRow("all visits by name") << kOPD << "0" << "0" << "MARASIGAN" << 120;
        QTest::newRow("visits by number") << kOPD << "0" << "1" << "O292" << 120;
        QTest::newRow("patients by name") << kRegular << "1" << "0" << "MARASIGAN, PERSON" << 120;
        // 191 takes in 191000 to 191119 but not 190001, the patient with the apostrophe.
        QTest::newRow("patients by number") << kRegular << "1" << "1" << "191" << 120;
    }
    void longListsComeAPageAtATime()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, current);
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(int, rows);
        db::Recordset rs = m_c->call(procedure, {current, type, text});
        // Before any fetch the count covers the first page only, not all matches.
        QCOMPARE(rs.recordCount(), 50);
        int pages = 1;
        while (rs.hasMoreRows()) {
            // Each fetch must bring rows. A failed check leaves the test, so a result that keeps
            // promising more without delivering cannot loop forever.
            QVERIFY(rs.fetchMoreRows() > 0);
            ++pages;
        }
        QCOMPARE(rs.recordCount(), rows);
        // Rounds up to whole pages: 80 rows give 129 / 50 = 2, and 120 give 169 / 50 = 3. An extra
        // empty page at the end would fail here.
        QCOMPARE(pages, (rows + 49) / 50);
        const int key = rs.fieldIndex(procedure == kOPD ? QStringLiteral("IdNum") : QStringLiteral("HospNum"));
        const QStringList keys = testsupport::columnTexts(rs, key);
        // Catches a row repeated at a page boundary while another is skipped: the count would
        // still be 120, but the set would hold 119.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), rows);
        QStringList sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(keys, sorted); // one name: the patients by number, each with one visit
    }

    // The columns the pick list binds by position and the look-up reads by
    // name.
    void visitColumns()
    {
        const db::Recordset rs = m_c->call(kER, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("E3900001")});
        QCOMPARE(rs.recordCount(), 1);
        // The first six columns are fixed in order because they are bound by position; the others
        // are only required to exist by name.
        QCOMPARE(rs.fieldNames().mid(0, 6), (QStringList{"ER", "IdNum", "LastName", "FirstName", "MiddleName", "AdmDate"}));
        // An ER visit carries a star in the first column; the out-patient visit further down has
        // it empty.
        QCOMPARE(rs.text(0), QStringLiteral("*"));
        QCOMPARE(rs.text(QStringLiteral("LastName")), QStringLiteral("VILLANUEVA"));
        QCOMPARE(rs.text(QStringLiteral("CivilStatus")), QString());
        QCOMPARE(rs.text(QStringLiteral("AccountNum")), QString());
        QCOMPARE(rs.text(QStringLiteral("Company")), QString());
        QCOMPARE(rs.text(QStringLiteral("Town")), QStringLiteral("STA. CRUZ (SOUTH), MANILA"));
        QCOMPARE(rs.text(QStringLiteral("Province")), QStringLiteral("METRO MANILA"));
        QCOMPARE(rs.text(QStringLiteral("Age")), QStringLiteral("64"));
        // This visit has no discharge date, so the value must be a real null; lookupWindowLists
        // checks a visit that has one.
        QVERIFY(rs.value(QStringLiteral("DcrDate")).isNull());
        QVERIFY(rs.value(QStringLiteral("BillingDate")).isNull());
        // Only the presence of each column is checked, and the message names the one that is
        // missing.
        for (const char *name : {"HospNum", "AccountNum", "Company", "AdmDate", "DcrDate", "BillingDate", "CivilStatus",
                                 "Sex", "BirthDate", "Age", "HouseStreet", "Barangay", "Town", "Province", "PatientType"})
            QVERIFY2(rs.hasField(QString::fromLatin1(name)), name);

        const db::Recordset visit = m_c->call(kOPD, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("O2900001")});
        QCOMPARE(visit.text(0), QString());
        QCOMPARE(visit.text(QStringLiteral("Company")), QStringLiteral("PILIPINAS HEALTHWAYS CORPORATION"));

        // A walk-in's age as written at registration when no birth date was.
        const db::Recordset walkIn = m_c->call(kCash, {QString(), QStringLiteral("1"), QStringLiteral("W9001")});
        // Walk-ins have no ER or IdNum columns in front: HospNum comes first, so positions differ
        // from those of the visit lists.
        QCOMPARE(walkIn.fieldNames().mid(0, 5), (QStringList{"HospNum", "LastName", "FirstName", "MiddleName", "BirthDate"}));
        QCOMPARE(walkIn.text(QStringLiteral("Age")), QStringLiteral("42"));
        // The walk-in was stored with zip code 1100 and no town, so the town has to be found from
        // the zip code.
        QCOMPARE(walkIn.text(QStringLiteral("Town")), QStringLiteral("QUEZON CITY"));
    }

    void admissionDetails()
    {
        // The blanks around the number must not prevent the match.
        const db::Recordset visit = m_c->call(QStringLiteral("Lab_Get_PatientInfo"), {QStringLiteral(" O2900003 ")});
        QCOMPARE(visit.recordCount(), 1);
        QCOMPARE(visit.text(QStringLiteral("HospNum")), QStringLiteral("100902"));
        QCOMPARE(visit.text(QStringLiteral("PatientName")), QStringLiteral("VILLANUEVA, CARMELITA OCAMPO"));
        QCOMPARE(visit.text(QStringLiteral("PackageID")), QStringLiteral("907"));
        QCOMPARE(visit.text(QStringLiteral("Package")), QStringLiteral("PRE-EMPLOYMENT LABORATORY PACKAGE"));
        QCOMPARE(visit.text(QStringLiteral("Physician")), QStringLiteral("DR. ANGELICA TOLENTINO"));
        QCOMPARE(visit.text(QStringLiteral("PhysicianID")), QStringLiteral("1050"));
        // An out-patient visit has no room or station; both columns are still there and read as
        // empty text.
        QCOMPARE(visit.text(QStringLiteral("RoomID")), QString());
        QCOMPARE(visit.text(QStringLiteral("StationID")), QString());
        QCOMPARE(visit.text(QStringLiteral("CivilStatus")), QStringLiteral("3"));

        // An in-patient: room, class and station, and no package.
        const db::Recordset any = m_c->query(QStringLiteral(
            "SELECT p.IdNum, p.RoomID, p.RoomClass, r.StationID FROM Patient_Data..tbPatient p "
            "JOIN Build_File..tbCoRoom r ON r.RoomID = p.RoomID WHERE p.PackageID = '' ORDER BY p.IdNum LIMIT 1"));
        // The admission is picked by query and compared with values from that same row, so the
        // test does not depend on particular in-patient numbers. The query asks for an empty
        // PackageID, which is why both package columns must be empty below.
        const db::Recordset admission = m_c->call(QStringLiteral("Lab_Get_PatientInfo"), {any.text(0)});
        QCOMPARE(admission.text(QStringLiteral("RoomID")), any.text(1));
        QCOMPARE(admission.text(QStringLiteral("RoomClass")), any.text(2));
        QCOMPARE(admission.text(QStringLiteral("StationID")), any.text(3));
        QCOMPARE(admission.text(QStringLiteral("PackageID")), QString());
        QCOMPARE(admission.text(QStringLiteral("Package")), QString());
        for (const char *name : {"ZipCode", "Province", "RefNum", "ORNum", "Company", "Age", "Sex"})
            QVERIFY2(admission.hasField(QString::fromLatin1(name)), name);

        QCOMPARE(m_c->call(QStringLiteral("Lab_Get_PatientInfo"), {QStringLiteral("999999999")}).recordCount(), 0);
        // An empty number finds nothing here, unlike the visit search, where an empty text lists
        // every current visit.
        QCOMPARE(m_c->call(QStringLiteral("Lab_Get_PatientInfo"), {QString()}).recordCount(), 0);
    }

    // The lists of the lookup window: the display text first, the key second.
    void lookupWindowLists()
    {
        // These procedures take the text alone and tell a name from a number themselves; E390000
        // below is searched as a number. Past visits are included, so both of this patient's
        // visits appear.
        const db::Recordset byName = m_c->call(QStringLiteral("laboratory..sp_Search_SubRegisteredOPD"), {QStringLiteral("villanueva, carmelita")});
        // Two visits of one patient show the same text, so the key in the second column is what
        // tells them apart.
        QCOMPARE(testsupport::columnTexts(byName, 0), (QStringList{"VILLANUEVA, CARMELITA OCAMPO", "VILLANUEVA, CARMELITA OCAMPO"}));
        QCOMPARE(testsupport::columnTexts(byName, 1), (QStringList{"O2900003", "O2900002"}));
        const db::Recordset byNumber = m_c->call(QStringLiteral("sp_Search_SubRegisteredOPD"), {QStringLiteral("E390000")});
        // ER visits are listed too, in spite of the procedure's name.
        QCOMPARE(testsupport::columnTexts(byNumber, 1), (QStringList{"E3900001", "E3900002"}));

        // The number is typed in lower case and must still find E3900002.
        const db::Recordset full = m_c->call(QStringLiteral("laboratory..sp_Search_FullRegisteredOPD"), {QStringLiteral("e3900002")});
        QCOMPARE(full.text(QStringLiteral("IdNum")), QStringLiteral("E3900002"));
        QCOMPARE(full.text(QStringLiteral("FullName")), QStringLiteral("VILLANUEVA, PAOLO SORIANO"));
        QVERIFY(!full.value(QStringLiteral("DcrDate")).isNull());
        for (const char *name : {"HospNum", "AdmDate", "AccountNum", "Sex", "BirthDate"})
            QVERIFY2(full.hasField(QString::fromLatin1(name)), name);

        const db::Recordset cash = m_c->call(QStringLiteral("sp_Search_CashPatient"), {QStringLiteral("W9001")});
        QCOMPARE(cash.fieldNames(), (QStringList{"FullName", "HospNum", "IDNum"}));
        QCOMPARE(cash.text(0), QStringLiteral("D'SOUZA, ANTHONY CRUZ"));
        const db::Recordset cashRecord = m_c->call(QStringLiteral("sp_Search_FullCashPatient"), {QStringLiteral("W9001")});
        QCOMPARE(cashRecord.text(QStringLiteral("LastName")), QStringLiteral("D'SOUZA"));
        // A number that is not on file gives an empty set.
        QCOMPARE(m_c->call(QStringLiteral("sp_Search_FullCashPatient"), {QStringLiteral("W0")}).recordCount(), 0);
    }

    // Cash link entries: the day's paid laboratory lines of walk-ins.
    void cashLinkEntries()
    {
        // The day comes from the database's clock, not this computer's: the procedure is called
        // without a date and has to choose the day itself, so the test lines must fall on that
        // same day.
        const QDate today = m_c->serverNow().date();
        // Stores one line at 9:00 on the given day. The bound values follow the column order, so
        // the day goes in second although it is the last parameter. The doubled apostrophe in the
        // SQL text stores a single one.
        const auto line = [&](const QString &num, const QVariant &orNum, const QString &status, const QDate &day) {
            m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabAssessment (AssessmentNum, PatientName, ItemID, "
                                        "Amount, UserID, RequestDate, Quantity, HospNum, Stat, ORNum, Status) "
                                        "VALUES (?, 'D''SOUZA, ANTHONY', '101', 250, 'E0102', ?, 1, 'W9001', 'Y', ?, ?)"),
                         {num, dates::stored(QDateTime(day, QTime(9, 0))), orNum, status});
        };
        // The one line that belongs in the list: it has a receipt number, status 1 and today's
        // date.
        line(QStringLiteral("LB900001"), QStringLiteral("OR-5521"), QStringLiteral("1"), today);
        line(QStringLiteral("LB900002"), QVariant(), QString(), today);                         // not paid
        line(QStringLiteral("LB900003"), QStringLiteral("OR-5522"), QStringLiteral("R"), today); // revoked
        // Paid like the first line, but a day earlier, so it must stay out.
        line(QStringLiteral("LB900004"), QStringLiteral("OR-5523"), QStringLiteral("1"), today.addDays(-1));
        const db::Recordset rs = m_c->call(QStringLiteral("Laboratory..LAB_Get_CommunicationEntries"));
        // Exactly one row, so the data set must itself hold no paid walk-in line for the current
        // day.
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(0), QStringLiteral("D'SOUZA, ANTHONY"));
        QCOMPARE(rs.text(1), QStringLiteral("101"));
        QCOMPARE(rs.number(5), 250.0);
        // The stored Y comes back as the word STAT.
        QCOMPARE(rs.text(7), QStringLiteral("STAT"));
    }
};

LAB_TEST_MAIN(tst_PatientProcs)
#include "tst_patientprocs.moc"
