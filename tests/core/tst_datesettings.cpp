#include "core/clsDateSettings.h"
#include "core/modLab.h"
#include "core/session.h"
#include "tests/support/doubles.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

using namespace testsupport;

class tst_DateSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = m_db->open();
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabExam (LabExamID, LabExam, ProcedureType) VALUES "
                                    "(9001, 'ARTERIAL BLOOD GAS', 'Y'), (9002, 'OGTT', 'N'), (9003, 'CBC', ''), "
                                    "(9004, 'FBS', 'S')"));
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabSurcharge (ExamID, PatientType, WithSurcharge) "
                                    "VALUES (9001, 'P', 'Y'), (9001, 'S', 'N'), (9002, 'P', 'y'), (9003, 'P', '')"));
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoHoliday (HolidayDate, HolidayName, Yearly) "
                                    "VALUES ('2000-12-25', 'CHRISTMAS DAY', 1)"));
    }
    void init()
    {
        core::resetSession();
        LoginScript script;
        script.connection = m_c;
        auto user = std::make_shared<FakeCurrentUser>(script);
        user->ShowMain();
        core::session().CurrentUser = user;
        core::session().LabConnection = m_c;
    }
    void cleanup()
    {
        db::setServerClockOverride(std::nullopt);
        core::resetSession();
    }

    void datePart_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("part");
        QTest::newRow("hour 23:30") << QTime(23, 30) << 5 << "23";
        QTest::newRow("hour 00:15") << QTime(0, 15) << 5 << "0";
        QTest::newRow("hour 05:59") << QTime(5, 59) << 5 << "5";
        QTest::newRow("hour 06:00") << QTime(6, 0) << 5 << "6";
        QTest::newRow("minute") << QTime(5, 59) << 6 << "59";
        QTest::newRow("weekday of a Sunday") << QTime(12, 0) << 4 << "1";
        QTest::newRow("unknown code") << QTime(12, 0) << 99 << "";
    }
    void datePart()
    {
        QFETCH(QTime, time);
        QFETCH(int, code);
        QFETCH(QString, part);
        db::setServerClockOverride(QDateTime(QDate(2026, 12, 27), time));
        QCOMPARE(core::DateSettings().GetDatePart(code), part);
    }

    void statNature_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("nature");
        QTest::newRow("STAT by nature") << "9001" << "Y";
        QTest::newRow("never STAT") << "9002" << "N";
        QTest::newRow("either") << "9003" << "";
        QTest::newRow("other text") << "9004" << "S";
        QTest::newRow("unknown exam") << "9999" << "";
        QTest::newRow("code with blanks is not trimmed") << " 9001" << "";
    }
    void statNature()
    {
        QFETCH(QString, exam);
        QFETCH(QString, nature);
        QCOMPARE(core::DateSettings().IsStat(exam), nature);
    }

    void surcharge_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<bool>("with");
        QTest::newRow("Y") << "9001" << "P" << true;
        QTest::newRow("blanks removed") << " 9001 " << " P " << true;
        QTest::newRow("N") << "9001" << "S" << false;
        QTest::newRow("lower-case y") << "9002" << "P" << false;
        QTest::newRow("empty") << "9003" << "P" << false;
        QTest::newRow("no row") << "9004" << "P" << false;
    }
    void surcharge()
    {
        QFETCH(QString, exam);
        QFETCH(QString, patientType);
        QFETCH(bool, with);
        QCOMPARE(core::DateSettings().WithSurcharge(exam, patientType), with);
    }

    // The night rule of the screens at both limits, from the server's clock
    // and the greeting of the day.
    void nightRule_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("night");
        const QDate monday(2026, 12, 21);
        QTest::newRow("05:59, limit 18") << monday << QTime(5, 59) << 18 << true;
        QTest::newRow("06:00, limit 18") << monday << QTime(6, 0) << 18 << false;
        QTest::newRow("18:59, limit 18") << monday << QTime(18, 59) << 18 << false;
        QTest::newRow("19:00, limit 18") << monday << QTime(19, 0) << 18 << true;
        QTest::newRow("05:59, limit 16") << monday << QTime(5, 59) << 16 << true;
        QTest::newRow("06:00, limit 16") << monday << QTime(6, 0) << 16 << false;
        QTest::newRow("16:59, limit 16") << monday << QTime(16, 59) << 16 << false;
        QTest::newRow("17:00, limit 16") << monday << QTime(17, 0) << 16 << true;
        QTest::newRow("Sunday noon") << QDate(2026, 12, 27) << QTime(12, 0) << 18 << true;
        QTest::newRow("holiday noon") << QDate(2026, 12, 25) << QTime(12, 0) << 16 << true;
    }
    void nightRule()
    {
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        QFETCH(int, limit);
        QFETCH(bool, night);
        db::setServerClockOverride(QDateTime(day, time));
        const int hour = core::DateSettings().GetDatePart(core::clsDateSettings::Hour).toInt();
        QCOMPARE(core::nightRuleApplies(core::GetHolidayGreeting(), hour, limit), night);
    }

    void statLine_data()
    {
        QTest::addColumn<QString>("nature");
        QTest::addColumn<bool>("night");
        QTest::addColumn<bool>("stat");
        QTest::addColumn<bool>("markedUp");
        QTest::newRow("Y by day") << "Y" << false << true << false;
        QTest::newRow("Y at night") << "Y" << true << true << false;
        QTest::newRow("N by day") << "N" << false << false << false;
        QTest::newRow("N at night") << "N" << true << false << false;
        QTest::newRow("other by day") << "" << false << true << true;
        QTest::newRow("other at night") << "" << true << true << false;
        QTest::newRow("lower-case y is other") << "y" << false << true << true;
    }
    void statLine()
    {
        QFETCH(QString, nature);
        QFETCH(bool, night);
        QFETCH(bool, stat);
        QFETCH(bool, markedUp);
        const core::StatLine line = core::statLineRule(nature, night);
        QCOMPARE(line.stat, stat);
        QCOMPARE(line.markedUp, markedUp);
    }
};

LAB_TEST_MAIN(tst_DateSettings)
#include "tst_datesettings.moc"
