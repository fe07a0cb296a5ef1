/*
 * Pins down core::Money, an amount held as a whole number of centavos. Most tests are pairs, a
 * _data() table and a test of the same name that runs once per row. The rows follow an amount in
 * from a double or a text, and out again as texts, a double or whole pesos. The last test checks
 * that sums, products and differences stay exact where doubles drift.
 */
#include "core/money.h"
#include "tests/support/testmain.h"

#include <limits>
#include <stdexcept>

using core::Money;

class tst_Money : public QObject {
    Q_OBJECT

private slots:
    // Doubles read from the database or typed become centavos once: the
    // amount's 15 significant digits, rounded half away from zero.
    void fromDoubleRoundsToTheCentavo_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("whole") << 455.0 << qint64(45500);
        QTest::newRow("two decimals") << 150.5 << qint64(15050);
        // The double nearest to 1.005 lies just under it, so a plain multiplication by 100 and
        // rounding would give 100. Taken at 15 significant digits it is 1.00500000000000, which is
        // 100.5 centavos and rounds up to 101.
        QTest::newRow("1.005 lies below itself") << 1.005 << qint64(101);
        QTest::newRow("2.344 down") << 2.344 << qint64(234);
        QTest::newRow("99.994 down") << 99.994 << qint64(9999);
        QTest::newRow("99.995 up") << 99.995 << qint64(10000);
        // The tie goes away from zero, so -100.5 centavos becomes -101 and not -100.
        QTest::newRow("negative half away from zero") << -1.005 << qint64(-101);
        // The sum is 0.30000000000000004 as a double; the digits past the fifteenth must not reach
        // the centavos.
        QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << qint64(30);
        QTest::newRow("tiny") << 0.004 << qint64(0);
        QTest::newRow("half a centavo") << 0.005 << qint64(1);
        QTest::newRow("large price") << 1234567.891 << qint64(123456789);
        QTest::newRow("zero") << 0.0 << qint64(0);
    }
    void fromDoubleRoundsToTheCentavo()
    {
        QFETCH(double, amount);
        QFETCH(qint64, centavos);
        QCOMPARE(Money::fromDouble(amount).centavos(), centavos);
    }

    void amountsBeyondAnyPesoCountAreRefused()
    {
        // These inputs have no qint64 centavo count. They must throw, since converting such a
        // double to an integer is undefined in C++.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromDouble(1e300));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromDouble(std::numeric_limits<double>::infinity()));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromDouble(std::numeric_limits<double>::quiet_NaN()));
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("plain") << "1234.5" << true << qint64(123450);
        QTest::newRow("grouped") << "1,234.56" << true << qint64(123456);
        QTest::newRow("negative") << "-12.30" << true << qint64(-1230);
        QTest::newRow("blanks") << " 7 " << true << qint64(700);
        QTest::newRow("only decimals") << ".75" << true << qint64(75);
        QTest::newRow("three decimals") << "1.005" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        // A comma must be followed by a full group of three digits; here only two stand before the
        // point.
        QTest::newRow("bad grouping") << "1,23.00" << false << qint64(0);
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, centavos);
        const std::optional<Money> m = Money::fromText(text);
        QCOMPARE(m.has_value(), valid);
        // An invalid text gives an empty optional, and m-> on that would be undefined, so the
        // centavos column is read for valid rows only.
        if (valid)
            QCOMPARE(m->centavos(), centavos);
    }

    void textForms_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("twoDecimals");
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<QString>("plain");
        QTest::newRow("zero") << qint64(0) << "0.00" << "0.00" << "0";
        QTest::newRow("whole") << qint64(15000) << "150.00" << "150.00" << "150";
        QTest::newRow("half") << qint64(1250) << "12.50" << "12.50" << "12.5";
        QTest::newRow("centavos") << qint64(25) << "0.25" << "0.25" << "0.25";
        QTest::newRow("thousands") << qint64(123456789) << "1234567.89" << "1,234,567.89" << "1234567.89";
        QTest::newRow("negative") << qint64(-75) << "-0.75" << "-0.75" << "-0.75";
    }
    void textForms()
    {
        QFETCH(qint64, centavos);
        QFETCH(QString, twoDecimals);
        QFETCH(QString, grouped);
        QFETCH(QString, plain);
        const Money m = Money::fromCentavos(centavos);
        QCOMPARE(m.toString(), twoDecimals);
        QCOMPARE(m.toGroupedString(), grouped);
        QCOMPARE(m.toPlainText(), plain);
        QCOMPARE(m.toDouble(), twoDecimals.toDouble());
    }

    void wholePesosHalfEven_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<qint64>("pesos");
        QTest::newRow("150.50 to even 150") << qint64(15050) << qint64(150);
        QTest::newRow("151.50 to even 152") << qint64(15150) << qint64(152);
        QTest::newRow("150.49 down") << qint64(15049) << qint64(150);
        QTest::newRow("150.51 up") << qint64(15051) << qint64(151);
        // A tie goes to the even neighbour on the negative side too: -2.50 lies between -3 and -2
        // and gives -2, while -3.50 gives -4.
        QTest::newRow("negative -2.50") << qint64(-250) << qint64(-2);
        QTest::newRow("negative -3.50") << qint64(-350) << qint64(-4);
        // 32767.50 ties between 32767 and 32768. The even one is 32768, one more than a signed
        // 16-bit integer holds, so a narrow intermediate type would show here.
        QTest::newRow("above 16 bits") << qint64(3276750) << qint64(32768);
    }
    void wholePesosHalfEven()
    {
        QFETCH(qint64, centavos);
        QFETCH(qint64, pesos);
        QCOMPARE(Money::fromCentavos(centavos).wholePesosHalfEven(), pesos);
    }

    // Ten lines of 0.10 make exactly 1.00, which a sum of doubles does not.
    void sumsStayExact()
    {
        Money total;
        double doubles = 0;
        for (int i = 0; i < 10; ++i) {
            total += Money::fromDouble(0.1);
            doubles += 0.1;
        }
        // Ten additions of 0.1 end at 0.9999999999999999. This check proves that the loop really
        // meets the drift that the Money total avoids.
        QVERIFY(doubles != 1.0);
        QCOMPARE(total, Money::fromCentavos(100));
        QCOMPARE(Money::fromCentavos(33333) * 3, Money::fromCentavos(99999));
        QVERIFY(Money::fromCentavos(100) > Money::fromCentavos(99));
        QCOMPARE((Money::fromCentavos(500) - Money::fromCentavos(750)).toString(), QStringLiteral("-2.50"));
    }
};

// The .moc include below belongs to this file because the Q_OBJECT class is declared in a .cpp;
// without it the class's meta-object code would be missing at link time.
LAB_TEST_MAIN(tst_Money)
#include "tst_money.moc"
