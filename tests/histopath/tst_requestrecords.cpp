// The histopathology request records against the hospital database: the
// control numbers, the saves and their refusals, the cytology and surgical
// retrievals, the renal record and the request search.
#include "core/session.h"
#include "histopath/clsHistopathRequest.h"
#include "histopath/clsRenalBiopsyRequest.h"
#include "histopath/clsSearchRequests.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/app/session.h"
#include "tests/support/testmain.h"

using namespace testsupport;
using histopath::clsHistopathRequest;
using histopath::clsRenalBiopsyRequest;

// Checks the histopathology request records and the stored procedures behind them on one test
// database that is opened once and shared by all the tests. The helpers draw a control number and
// save a request under it. The tests then read the row back through the record objects or directly
// by SQL, and also feed in numbers, patients and form types that must be refused. No test here
// deletes its rows, so exact counts rely on a patient number that other tests leave alone. The
// login session is rebuilt around every test, so counts of shown messages start from none.
class tst_RequestRecords : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Members are destroyed in reverse order, so the session and this connection go before the
    // database they depend on.
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;

    // Draws the next control number of a kind: "0" gives a C number, "1" an S number, "2" an R
    // number. Each call uses a number up, and an unknown kind throws db::DbError.
    QString newNumber(const QString &kind)
    {
        return m_c->call(QStringLiteral("Lab_RequestForm_GenerateControlNumber"), {kind}).text(QStringLiteral("CNumber"));
    }
    // A cytology request with the texts given, under a new number.
    QString saveCytology(const QString &idNum, const QString &specimen, const QVariant &previousDate = QDate(2026, 3, 4),
                         int previous = 1)
    {
        const QString number = newNumber(QStringLiteral("0"));
        // Arguments go by position. The callers here leave the last two at their defaults, so a
        // saved request has its previous cytology ticked and dated 4 March 2026.
        m_c->call(QStringLiteral("Lab_RequestForm_Cytology_SaveRequest"),
                  {idNum, QStringLiteral("100901"), number, QStringLiteral("OPD"), specimen, QStringLiteral("history"),
                   QStringLiteral("x-ray"), QStringLiteral("impression"), QStringLiteral("remarks"), previous,
                   previousDate});
        return number;
    }
    QString saveSurgical(const QString &idNum, const QString &tissue)
    {
        const QString number = newNumber(QStringLiteral("1"));
        // Nearly every argument is a different text, so two swapped columns would show up when
        // cytologyRetrieval compares the fields one by one.
        m_c->call(QStringLiteral("Lab_RequestForm_Surgical_SaveRequest"),
                  {idNum, QStringLiteral("100901"), number, QStringLiteral("301"), tissue, QStringLiteral("type"),
                   QStringLiteral("findings"), QStringLiteral("previous op"), QStringLiteral("radiation"),
                   QStringLiteral("menstrual"), QStringLiteral("pertinent"), QStringLiteral("diagnosis"),
                   QStringLiteral("questions"), QDateTime(QDate(2026, 12, 20), QTime(14, 30))});
        return number;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = m_db->open();
    }
    void cleanupTestCase() { m_c.reset(); }
    // Qt Test runs this before every test function and every data row, so messages shown in one
    // never count in the next.
    void init() { m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AJ")); }
    void cleanup() { m_session.reset(); }

    // Each kind numbers its requests on its own, with its own letter.
    void controlNumbersPerKind()
    {
        const QString c1 = newNumber(QStringLiteral("0"));
        const QString s1 = newNumber(QStringLiteral("1"));
        const QString c2 = newNumber(QStringLiteral("0"));
        const QString r1 = newNumber(QStringLiteral("2"));
        QVERIFY(c1.startsWith(QLatin1Char('C')) && s1.startsWith(QLatin1Char('S')) && r1.startsWith(QLatin1Char('R')));
        // The surgical number drawn in between must not advance the cytology counter: if c1 is
        // C0000012, then c2 is C0000013. mid(1) drops the letter before the comparison.
        QCOMPARE(c2.mid(1).toInt(), c1.mid(1).toInt() + 1);
        QCOMPARE(c1.size(), 8);
        QVERIFY_THROWS_EXCEPTION(db::DbError, newNumber(QStringLiteral("3")));
    }

    // A save under a number the patient's request has replaces it; a
    // number of another kind, of another patient, or never issued, is
    // refused and nothing is written.
    void savesCheckTheControlNumber_data()
    {
        QTest::addColumn<QString>("number"); // "own", "surgical", "issuedLater" or a literal
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("refusal"); // empty: stored
        QTest::newRow("own request again") << "own" << "O2900001" << "";
        // The patient is matched without regard to case, so this row counts as the same patient
        // and the save goes through.
        QTest::newRow("own, patient number in other case") << "own" << "o2900001" << "";
        QTest::newRow("another patient's") << "own" << "O2900002" << "of another patient";
        QTest::newRow("a surgical number") << "surgical" << "O2900001" << "is not the control number of a cytology";
        // The letter is right for a cytology request, so it is the lack of an issued number that
        // gets this refused.
        QTest::newRow("never issued") << "C9999999" << "O2900001" << "has not been issued";
        QTest::newRow("no number") << "" << "O2900001" << "has no control number";
        // A patient number of blanks alone counts as none.
        QTest::newRow("no patient") << "own" << "  " << "has no patient";
        // The text reaches the procedure as an argument, quote included, and gets the ordinary
        // refusal. The expected words are the part this message shares with the surgical row's.
        QTest::newRow("typed nonsense") << "12'; DROP" << "O2900001" << "is not the control number";
    }
    void savesCheckTheControlNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, idNum);
        QFETCH(QString, refusal);
        // Every row starts from a stored request reading "first". Its number exists only at run
        // time, so the table holds the words "own" and "surgical", which are swapped for real
        // numbers below.
        const QString own = saveCytology(QStringLiteral("O2900001"), QStringLiteral("first"));
        if (number == QLatin1String("own"))
            number = own;
        else if (number == QLatin1String("surgical"))
            number = saveSurgical(QStringLiteral("O2900001"), QStringLiteral("tissue"));
        // Taken before the second save, because replacing a request must keep the date on which it
        // was first made.
        const QString before = m_c->query(QStringLiteral("SELECT RequestDate FROM Laboratory..tbLabCytologyRequest "
                                                         "WHERE ControlNum = ?"),
                                          {own})
                                   .text(0);
        // Stays empty if the save goes through, so a row that expects a refusal fails on the text
        // check when none comes.
        QString error;
        try {
            // The previous cytology goes in as 0 where the first save sent 1, so the stored flag
            // tells which of the two saves is in the row.
            m_c->call(QStringLiteral("Lab_RequestForm_Cytology_SaveRequest"),
                      {idNum, QStringLiteral("100901"), number, QStringLiteral("OPD"), QStringLiteral("second"),
                       QString(), QString(), QString(), QString(), 0, QDate(2026, 1, 2)});
        } catch (const db::DbError &e) {
            error = e.providerText();
        }
        // Looks under the request's own number even when the save used another one, which shows
        // that a refused save left the existing row alone.
        const db::Recordset stored = m_c->query(
            QStringLiteral("SELECT Specimen, RequestDate, PrevCytology FROM Laboratory..tbLabCytologyRequest WHERE ControlNum = ?"),
            {own});
        if (refusal.isEmpty()) {
            QCOMPARE(error, QString());
            QCOMPARE(stored.text(0), QStringLiteral("second"));
            QCOMPARE(stored.text(1), before); // first requested then
            QCOMPARE(stored.number(2), 0.0);
        } else {
            QVERIFY2(error.contains(refusal), qPrintable(error));
            QCOMPARE(stored.text(0), QStringLiteral("first"));
        }
    }

    // The cytology retrieval reads the request by its trimmed number; one
    // that finds nothing changes nothing.
    void cytologyRetrieval()
    {
        const QString number = saveCytology(QStringLiteral("O2900001"), QStringLiteral("PAP SMEAR"));
        clsHistopathRequest r;
        // A new record starts unticked and undated, so the values checked after the retrieval must
        // have come from the database.
        QVERIFY(!r.PreCytology());
        QVERIFY(!r.PreCytologyDate().isValid());
        QVERIFY(r.GetRequest_Cytology(QStringLiteral("  ") + number + QStringLiteral(" ")));
        QCOMPARE(r.IDNumber(), QStringLiteral("O2900001"));
        QCOMPARE(r.Specimen(), QStringLiteral("PAP SMEAR"));
        QCOMPARE(r.ClincalHistory(), QStringLiteral("history"));
        QCOMPARE(r.XrayFindings(), QStringLiteral("x-ray"));
        QCOMPARE(r.ClinicalImpression(), QStringLiteral("impression"));
        QCOMPARE(r.Remarks(), QStringLiteral("remarks"));
        QVERIFY(r.PreCytology());
        QCOMPARE(r.PreCytologyDate(), QDate(2026, 3, 4));
        QVERIFY(!r.RequestDate().isEmpty());

        // Both failed reads return false, and the specimen read earlier must still be there
        // afterwards.
        QVERIFY(!r.GetRequest_Cytology(QStringLiteral("C7777777")));
        QVERIFY(!r.GetRequest_Surgical(number)); // a cytology number is no surgical request
        QCOMPARE(r.Specimen(), QStringLiteral("PAP SMEAR"));

        // A surgical read leaves the cytology fields as they were.
        const QString surgical = saveSurgical(QStringLiteral("123456"), QStringLiteral("GALLBLADDER"));
        // This request belongs to another patient. IDNumber is shared by both kinds and is
        // overwritten, while Specimen and Remarks still hold the cytology request of O2900001.
        // After reads of both kinds, one object can therefore mix two patients.
        QVERIFY(r.GetRequest_Surgical(surgical));
        QCOMPARE(r.IDNumber(), QStringLiteral("123456"));
        QCOMPARE(r.SourceOfTissue(), QStringLiteral("GALLBLADDER"));
        QCOMPARE(r.TypeOfOperation(), QStringLiteral("type"));
        QCOMPARE(r.FindingsOfOperation(), QStringLiteral("findings"));
        QCOMPARE(r.PreviousOperation(), QStringLiteral("previous op"));
        QCOMPARE(r.PreviousRadiation(), QStringLiteral("radiation"));
        QCOMPARE(r.MenstrualHistory(), QStringLiteral("menstrual"));
        QCOMPARE(r.PertinentClinicalData(), QStringLiteral("pertinent"));
        QCOMPARE(r.ClinicalDiagnosis(), QStringLiteral("diagnosis"));
        QCOMPARE(r.Questions(), QStringLiteral("questions"));
        QCOMPARE(r.OperationDate(), QDateTime(QDate(2026, 12, 20), QTime(14, 30)));
        QCOMPARE(r.Specimen(), QStringLiteral("PAP SMEAR"));
        QCOMPARE(r.Remarks(), QStringLiteral("remarks"));
    }

    // A request whose columns are Null reads as empty texts, an unticked
    // previous cytology and no dates, without an error.
    void nullColumnsReadEmpty()
    {
        // Inserted directly, past the save procedure, to leave every column but these three unset.
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabCytologyRequest (ControlNum, IdNum, RequestDate) "
                                    "VALUES ('C0500000', 'O2900009', '2026-12-01 08:00:00')"));
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSurgicalRequest (ControlNum, IdNum, RequestDate) "
                                    "VALUES ('S0500000', 'O2900009', '2026-12-01 08:00:00')"));
        clsHistopathRequest r;
        QVERIFY(r.GetRequest_Cytology(QStringLiteral("C0500000")));
        QCOMPARE(r.Specimen(), QString());
        QCOMPARE(r.Remarks(), QString());
        QVERIFY(!r.PreCytology());
        QVERIFY(!r.PreCytologyDate().isValid());
        // True means that the row was found, however many of its columns are Null.
        QVERIFY(r.GetRequest_Surgical(QStringLiteral("S0500000")));
        QCOMPARE(r.Questions(), QString());
        QVERIFY(!r.OperationDate().isValid());
    }

    // The save call sends the properties in the save order: RenalNum
    // third, RoomID fourth, DonorAge fifth; each lands in its own column.
    void renalSaveOrder()
    {
        QCOMPARE(clsRenalBiopsyRequest::SaveOrder().mid(0, 5),
                 (QStringList{"IdNum", "HospNum", "RenalNum", "RoomID", "DonorAge"}));
        // The save passes its values by position, so a field added or removed changes this count
        // and must match the procedure's parameters.
        QCOMPARE(clsRenalBiopsyRequest::SaveOrder().size(), 33);
        clsRenalBiopsyRequest r;
        const QStringList &names = clsRenalBiopsyRequest::FieldNames();
        // The index serves both as the Field value and as the position in FieldNames, so the two
        // must run in the same order. Each field gets its own name in capitals, RoomID becoming
        // "ROOMID", which makes a value in the wrong column recognisable.
        for (int i = 0; i < names.size(); ++i)
            r.setField(clsRenalBiopsyRequest::Field(i), names.at(i).toUpper());
        const QString number = newNumber(QStringLiteral("2"));
        // These setters must follow the loop, which has just put "RENALNUM" and the like into
        // fields that need an issued number, a patient or a date.
        r.setRenalNum(number);
        r.setIdNum(QStringLiteral("W1001"));
        r.setDateOfOperation(QStringLiteral("12/18/2026"));
        r.setDateOfTransplant(QString());
        QVERIFY(r.Save_Renal());
        QCOMPARE(m_session->messages.shown.size(), 0);

        const db::Recordset row =
            m_c->query(QStringLiteral("SELECT * FROM Laboratory..tbLabRenalRequest WHERE RenalNum = ?"), {number});
        QCOMPARE(row.recordCount(), 1);
        for (const QString &name : names) {
            // The one property whose column has a different name: RoomID is stored in Room.
            const QString column = name == QLatin1String("RoomID") ? QStringLiteral("Room") : name;
            if (name == QLatin1String("IdNum") || name == QLatin1String("RenalNum") || name.startsWith(QLatin1String("DateOf")))
                continue;
            QCOMPARE(row.text(column), name.toUpper());
        }
        // Entered month first as 12/18/2026 and stored year first; an empty date is stored as Null
        // instead.
        QCOMPARE(row.text(QStringLiteral("DateOfOperation")), QStringLiteral("2026-12-18")); // one fixed form
        QVERIFY(row.value(QStringLiteral("DateOfTransplant")).isNull());

        // Read back: every field as saved, the Null date as empty text.
        clsRenalBiopsyRequest back;
        QVERIFY(back.Get_Renal(number));
        QCOMPARE(back.RoomID(), QStringLiteral("ROOMID"));
        QCOMPARE(back.DonorName(), QStringLiteral("DONORNAME"));
        QCOMPARE(back.PreviousBiopsies(), QStringLiteral("PREVIOUSBIOPSIES"));
        QCOMPARE(back.DateOfTransplant(), QString());
        QCOMPARE(back.RenalNum(), number);
        // The number as given: a trailing blank finds nothing, and changes nothing.
        QVERIFY(!back.Get_Renal(number + QLatin1Char(' ')));
        // Unlike the cytology retrieval, this one does not trim the number.
        QCOMPARE(back.RenalNum(), number);
    }

    void renalNullRoomAndEmptySave()
    {
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabRenalRequest (RenalNum, IdNum, RequestDate) "
                                    "VALUES ('R0500000', 'W1002', '2026-12-01 08:00:00')"));
        clsRenalBiopsyRequest r;
        // Set beforehand to prove that a Null column clears the old value instead of leaving it in
        // place.
        r.setRoomID(QStringLiteral("stale"));
        QVERIFY(r.Get_Renal(QStringLiteral("R0500000")));
        QCOMPARE(r.RoomID(), QString());
        QCOMPARE(r.IdNum(), QStringLiteral("W1002"));

        // Every property empty: the server refuses a request without a
        // patient, and the record says so once, keeping its values.
        clsRenalBiopsyRequest empty;
        // The refusal comes back as false and a shown message, not as an exception to the caller.
        QVERIFY(!empty.Save_Renal());
        QCOMPARE(m_session->messages.shown.size(), 1);
        QCOMPARE(m_session->messages.last(), QStringLiteral("Error: The request has no patient."));
        QCOMPARE(m_session->messages.shown.first().icon, ui::Icon::None);
        QCOMPARE(m_session->messages.shown.first().title, QString());
        // With a patient set, the save is still refused under this number, and the entered values
        // must survive that too.
        empty.setIdNum(QStringLiteral("W1003"));
        empty.setRenalNum(QStringLiteral("R0000000"));
        QVERIFY(!empty.Save_Renal());
        QCOMPARE(empty.IdNum(), QStringLiteral("W1003"));
    }

    // The search lists a patient's requests of one kind, the control
    // number first; none found says nothing; a failed search says so and
    // is told apart from none found.
    void searchRequests()
    {
        // No other test uses this patient, which the exact count of two below depends on.
        const QString a = saveCytology(QStringLiteral("O2900321"), QStringLiteral("A"));
        const QString b = saveCytology(QStringLiteral("O2900321"), QStringLiteral("B"));
        // Must stay out of the cytology list although it is the same patient's.
        saveSurgical(QStringLiteral("O2900321"), QStringLiteral("tissue"));
        histopath::clsSearchRequests &search = histopath::HistopathSearch();
        search.setFormType(QStringLiteral("0"));
        db::Recordset rs;
        // Blanks around the patient number are ignored.
        QVERIFY(search.Get_Requests(rs, QStringLiteral(" O2900321 ")));
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.recordCount(), 2);
        QVERIFY(rs.fieldCount() >= 4);
        // Compared as sets, so the order of the two requests is left open.
        QCOMPARE(QSet<QString>({rs.textAt(0, 0), rs.textAt(1, 0)}), QSet<QString>({a, b}));
        QVERIFY(!search.Failed());

        // Form types use the same digits as the control number kinds, and this patient has no
        // renal request. Get_Requests returns false both here and on an error, so callers must ask
        // Failed() to tell them apart.
        search.setFormType(QStringLiteral("2"));
        QVERIFY(!search.Get_Requests(rs, QStringLiteral("O2900321")));
        QVERIFY(!search.Failed());
        QCOMPARE(m_session->messages.shown.size(), 0);

        // No such kind exists, so the search itself fails. The single message counted below also
        // confirms that the empty result before it showed none.
        search.setFormType(QStringLiteral("7"));
        QVERIFY(!search.Get_Requests(rs, QStringLiteral("O2900321")));
        QVERIFY(search.Failed());
        QCOMPARE(m_session->messages.shown.size(), 1);
        QVERIFY(m_session->messages.last().startsWith(QStringLiteral("Error: ")));
    }
};

LAB_TEST_MAIN(tst_RequestRecords)
#include "tst_requestrecords.moc"
