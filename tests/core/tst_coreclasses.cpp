#include "core/ClassRefNum.h"
#include "core/clsChargeProperties.h"
#include "core/clsComputeDiscount.h"
#include "core/session.h"
#include "platform/settings/settings.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

using namespace testsupport;

class tst_CoreClasses : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        core::session().LabConnection = m_c;
    }
    void cleanupTestCase()
    {
        core::resetSession();
        m_c.reset();
    }

    void elapsed_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds within the minute") << 125 << 1 << "05";
        QTest::newRow("seconds, under a minute") << 59 << 1 << "59";
        QTest::newRow("minutes, 59") << 59 * 60 + 30 << 2 << "59";
        QTest::newRow("minutes, exactly an hour") << 3600 << 2 << "00";
        QTest::newRow("minutes, past an hour") << 3660 << 2 << "61";
        QTest::newRow("hours") << 7200 << 3 << "2";
        QTest::newRow("hours, just under") << 7199 << 3 << "1";
        QTest::newRow("long form, 59 seconds") << 59 << 4 << "59";
        QTest::newRow("long form, 60 seconds") << 60 << 4 << "1 min 00";
        QTest::newRow("long form, 59 minutes") << 59 * 60 + 7 << 4 << "59 min 07";
        QTest::newRow("long form, 60 minutes") << 3600 << 4 << "1 hr 0 min 00";
        QTest::newRow("long form, 1 h 2 min 5 s") << 3725 << 4 << "1 hr 2 min 05";
        QTest::newRow("unknown form") << 100 << 9 << "";
    }
    void elapsed()
    {
        QFETCH(int, seconds);
        QFETCH(int, form);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 12, 21), QTime(10, 0));
        QCOMPARE(core::ElapseTimer::Elapsed(now.addSecs(-seconds), form, now), text);
    }

    void discountNames_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("SM") << "SM" << "Senior Citizen";
        QTest::newRow("QF") << "QF" << "Med.Social Service Discount";
        QTest::newRow("GE") << "GE" << "Gov`t Employees Discount";
        QTest::newRow("GD") << "GD" << "Gov`t Employees Dependent Discount";
        QTest::newRow("KE") << "KE" << "VARO Employees Discount";
        QTest::newRow("KD") << "KD" << "VARO Employees Dependent Discount";
        QTest::newRow("lower case") << "ke" << "";
        QTest::newRow("empty") << "" << "";
    }
    void discountNames()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QCOMPARE(core::clsComputeDiscount::discountName(type), name);
    }

    void discountOfAPatient()
    {
        // A senior citizen by standing, with the laboratory's 20 per cent.
        m_c->execute(QStringLiteral("DELETE FROM Radiology..tbDiscountPatient"));
        m_c->execute(QStringLiteral("INSERT INTO Radiology..tbDiscountPatient (HospNum, IdNum, DiscType) VALUES ('100003', '', 'SM')"));
        m_c->execute(QStringLiteral("UPDATE Patient_Data..tbMaster SET MSSClassification = 'C2' WHERE HospNum = '100003'"));
        const db::Recordset exam = m_c->query(QStringLiteral("SELECT LabExamID, RateE FROM Build_File..tbCoLabExam WHERE RateE > 0 ORDER BY LabExamID LIMIT 1"));
        const QString code = exam.text(0);
        const double price = exam.number(1);
        core::clsComputeDiscount d;
        d.setHospNum(QStringLiteral(" 100003 "));
        d.setIdNum(QStringLiteral("2500103"));
        d.setRevenueID(QStringLiteral("LB"));
        QCOMPARE(d.DiscountName(), QStringLiteral("Senior Citizen"));
        QCOMPARE(d.ItemPrice(code), price);
        QCOMPARE(d.DiscountAmount(code), qRound64(price * 20) / 100.0);
        QCOMPARE(d.NetAmount(code), price - qRound64(price * 20) / 100.0);
        QCOMPARE(d.MSSClassification(), QStringLiteral("C2"));
        // An unknown item keeps the last amounts and prices nothing.
        const double net = d.NetAmount(code);
        QCOMPARE(d.NetAmount(QStringLiteral("NOSUCH")), net);
        QCOMPARE(d.ItemPrice(QStringLiteral("NOSUCH")), 0.0);
    }

    void hasNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("letters") << "DELA CRUZ" << false;
        QTest::newRow("charge slip") << "C12346L" << true;
        QTest::newRow("digit at the end") << "SANTOS2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("punctuation") << "O'NEIL-SY." << false;
    }
    void hasNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(core::ClassRefNum::HasNumeric(text), numeric);
    }

    void numberSearchKindPerTransaction_data()
    {
        QTest::addColumn<QString>("transaction");
        QTest::addColumn<QString>("kind");
        QTest::newRow("request form") << "0" << "4";
        QTest::newRow("cancellation") << "3" << "4";
        QTest::newRow("credit memo, in-patient") << "5" << "7";
        QTest::newRow("credit memo, charge patient") << "6" << "8";
        QTest::newRow("refund") << "9" << "4";
    }
    void numberSearchKindPerTransaction()
    {
        QFETCH(QString, transaction);
        QFETCH(QString, kind);
        QCOMPARE(core::ClassRefNum::numberSearchKind(transaction), kind);
    }

    void connectionStringCarriesNoPassword()
    {
        const QString app = QStringLiteral("TALVOR Current User");
        const QString sec = QStringLiteral("Connection");
        settings::setValue(app, sec, QStringLiteral("Server"), QStringLiteral("DBSERVER"));
        settings::setValue(app, sec, QStringLiteral("Password"), QStringLiteral("left-over secret"));
        settings::remove(app, sec, QStringLiteral("User"));
        core::ClassRefNum r;
        QCOMPARE(r.ConnStr(4, QStringLiteral("LABORATORY")),
                 QStringLiteral("Provider=SQLOLEDB.8;Integrated Security=SSPI;Persist Security Info=False;"
                                "Initial Catalog=LABORATORY;Data Source=DBSERVER"));
        settings::setValue(app, sec, QStringLiteral("User"), QStringLiteral("labuser"));
        const QString withUser = r.ConnStr(4, QStringLiteral("LABORATORY"));
        QCOMPARE(withUser, QStringLiteral("Provider=SQLOLEDB.8;User ID=labuser;Persist Security Info=False;"
                                          "Initial Catalog=LABORATORY;Data Source=DBSERVER"));
        QVERIFY(!withUser.contains(QStringLiteral("secret")));
        QCOMPARE(r.ConnStr(1, QString()), QStringLiteral("labuser"));
        QCOMPARE(r.ConnStr(2, QString()), QString());
        QCOMPARE(r.ConnStr(3, QString()), QStringLiteral("DBSERVER"));
        QCOMPARE(r.ConnStr(5, QString()), QString());
        QCOMPARE(core::clsGetSettings().GetServerSettings(2), QString());
        QCOMPARE(core::clsGetSettings().GetServerSettings(1), QStringLiteral("DBSERVER"));
        settings::remove(app, sec, QStringLiteral("Server"));
        settings::remove(app, sec, QStringLiteral("Password"));
        settings::remove(app, sec, QStringLiteral("User"));
        // Without a server the search works on this workstation's own database.
        QVERIFY(r.ConnTest(r.ConnStr(4, QStringLiteral("LABORATORY"))));
    }

    // The search's own connection: the application's whenever the settings
    // name no other server, so that no second connection (and no typed
    // password) goes anywhere but to the application's own server.
    void searchConnectionStaysOnTheApplicationsServer_data()
    {
        QTest::addColumn<bool>("appOnServer");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        // Empty host: the application's own connection serves.
        QTest::newRow("no server") << true << "Provider=SQLOLEDB.8;Initial Catalog=LABORATORY" << "" << "" << 0 << ""
                                   << "";
        QTest::newRow("the local one") << false << "Data Source=(local)" << "" << "" << 0 << "" << "";
        QTest::newRow("the application's server") << true << "Data Source=DB1;User ID=lab_search" << "" << "" << 0
                                                  << "" << "";
        QTest::newRow("same server, port written") << true << "Data Source=db1,5432" << "hospital" << "" << 0 << ""
                                                   << "";
        QTest::newRow("another port") << true << "Data Source=db1,5433" << "" << "db1" << 5433 << "hospital" << "";
        QTest::newRow("another database") << true << "Data Source=db1" << "archive" << "db1" << 5432 << "archive"
                                          << "";
        QTest::newRow("another server, its own role")
            << true << "Data Source=archive:6432;User ID=lab_search" << "" << "archive" << 6432 << "hospital"
            << "lab_search";
        QTest::newRow("a server from the embedded database")
            << false << "Data Source=db1;User ID=lab_search" << "hospital" << "db1" << 0 << "hospital" << "lab_search";
    }
    void searchConnectionStaysOnTheApplicationsServer()
    {
        QFETCH(bool, appOnServer);
        QFETCH(QString, connection);
        QFETCH(QString, database);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, name);
        QFETCH(QString, role);
        db::ConnectionSettings application = hospitaldb::embeddedSettings(QStringLiteral("/srv/lab"));
        if (appOnServer) {
            application = {};
            application.driver = QStringLiteral("QPSQL");
            application.host = QStringLiteral("db1");
            application.port = 5432;
            application.databaseName = QStringLiteral("hospital");
            application.user = QStringLiteral("lab_app");
        }
        const QString app = QStringLiteral("TALVOR Current User");
        const QString sec = QStringLiteral("Connection");
        if (database.isEmpty())
            settings::remove(app, sec, QStringLiteral("Database"));
        else
            settings::setValue(app, sec, QStringLiteral("Database"), database);
        const std::optional<db::ConnectionSettings> own = core::ClassRefNum::ownServer(connection, application);
        settings::remove(app, sec, QStringLiteral("Database"));
        QCOMPARE(own.has_value(), !host.isEmpty());
        if (!own)
            return;
        QVERIFY(!own->embedded());
        QCOMPARE(own->host, host);
        QCOMPARE(own->port, port);
        QCOMPARE(own->databaseName, name);
        QCOMPARE(own->user, role);
    }

    void chargedItemDetails()
    {
        const db::Recordset lb = m_c->query(QStringLiteral(
            "SELECT RefNum, ItemID, Quantity, Amount FROM Billing..tbBillingCharge WHERE RevenueID = 'LB' ORDER BY ChargeID LIMIT 1"));
        const db::Recordset md = m_c->query(QStringLiteral(
            "SELECT RefNum, ItemID, Amount FROM Billing..tbBillingCharge WHERE RevenueID = 'MD' ORDER BY ChargeID LIMIT 1"));
        QVERIFY(!lb.isEmpty() && !md.isEmpty());
        core::clsChargeProperties item;
        QVERIFY(item.GetDetailsProp(lb.text(0), lb.text(1)));
        QCOMPARE(item.RevenueID(), QStringLiteral("LB"));
        QCOMPARE(item.Quantity(), qint16(lb.number(2)));
        QCOMPARE(item.Amount(), lb.number(3));
        const QString examName = item.ExamName();
        QVERIFY(!examName.isEmpty() && examName != lb.text(1));
        // A miss keeps the item found before.
        QVERIFY(!item.GetDetailsProp(lb.text(0), QStringLiteral("99999")));
        QCOMPARE(item.ExamName(), examName);
        QVERIFY(item.GetDetailsProp(md.text(0), md.text(1)));
        QCOMPARE(item.RevenueID(), QStringLiteral("MD"));
        QVERIFY(item.ExamName().startsWith(QStringLiteral("DR. ")));
        QCOMPARE(item.Amount(), md.number(2));
    }
};

LAB_TEST_MAIN(tst_CoreClasses)
#include "tst_coreclasses.moc"
