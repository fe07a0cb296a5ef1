/*
 * Checks the pricing rules of exam lines as plain function calls: texts and numbers go in, and the
 * texts and flags that come back are compared. Qt Test calls the slot ending in _data first to
 * fill a table, then runs the slot of the same name once per row, where QFETCH reads the inputs
 * and QTEST compares a result with the column it names. Where a rule needs the exam's STAT nature
 * or markup, the test hands it a callback, and for the nature it also records whether the rule
 * asked. totals() changes the default locale of the process and puts it back.
 */
#include "charging/examlinerules.h"
#include "core/modLab.h"
#include "platform/hospital/components.h"
#include "tests/support/testmain.h"

#include <QLocale>

using namespace charging::lines;
using core::Money;

namespace {

// The parsed result is dereferenced at once, so the text must be a readable amount. Unreadable
// prices such as "n/a" go to the rules as strings and do not pass through here.
Money pesos(const char *text) { return *Money::fromText(QString::fromLatin1(text)); }

// The exam's STAT price of a base price at a markup percentage, as the
// shared markup computes it once the exam is loaded.
std::function<Money(Money)> markupOf(double percentage)
{
    // The percentage is captured by value because the returned function outlives this call. It is
    // passed on unrounded and the pricing rules never see it, so the whole-number percentage
    // expected in repricing_data, 12.5 counting as 12, has to come from markedUpPrice.
    return [percentage](Money base) { return core::markedUpPrice(base, percentage); };
}

} // namespace

// The pricing decisions of the exam lines, without widgets or database.
class tst_ExamLineRules : public QObject {
    Q_OBJECT

private slots:
    void moneyTexts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("hashes");
        QTest::addColumn<QString>("twoDecimals");
        // The two formats differ only below one peso: hashes drops the zero before the point and
        // twoDecimals keeps it. A text made by one must therefore not be compared with a text made
        // by the other.
        QTest::newRow("zero") << "0" << ".00" << "0.00";
        QTest::newRow("half a peso") << "0.5" << ".50" << "0.50";
        QTest::newRow("a price") << "150" << "150.00" << "150.00";
        QTest::newRow("centavos") << "1234.5" << "1234.50" << "1234.50";
        // The sign stays in front when the leading zero is dropped, so -0.25 becomes "-.25".
        QTest::newRow("negative below one") << "-0.25" << "-.25" << "-0.25";
    }
    void moneyTexts()
    {
        QFETCH(QString, amount);
        const Money m = *Money::fromText(amount);
        QTEST(hashes(m), "hashes");
        QTEST(twoDecimals(m), "twoDecimals");
    }

    void nightHours_data()
    {
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<int>("nightFrom");
        QTest::addColumn<bool>("night");
        // The starting hour itself belongs to the night, so with nightFrom 19 the hour 18 is day
        // and 19 is night. The start is a parameter because in-patients begin at 17.
        QTest::newRow("18:59 out-patient") << "" << "18" << 19 << false;
        QTest::newRow("19:00 out-patient") << "" << "19" << 19 << true;
        QTest::newRow("23:00 out-patient") << "" << "23" << 19 << true;
        // The hour comes as text without a leading zero and has to be compared as a number; as
        // text, "5" would sort after "19". Night lasts through hour 5 and ends at 6.
        QTest::newRow("05:59 out-patient") << "" << "5" << 19 << true;
        QTest::newRow("06:00 out-patient") << "" << "6" << 19 << false;
        QTest::newRow("16:59 in-patient") << "" << "16" << 17 << false;
        QTest::newRow("17:00 in-patient") << "" << "17" << 17 << true;
        // A greeting that is not empty makes the flag true whatever the hour is, here at noon and
        // on the next row at 9.
        QTest::newRow("a holiday at noon") << "Merry Christmas!" << "12" << 19 << true;
        QTest::newRow("a Sunday morning") << "Today is Sunday." << "9" << 19 << true;
        // An empty hour counts as day. Taking it for 0 would put it before six in the morning and
        // turn the night rule on.
        QTest::newRow("no hour from the server") << "" << "" << 19 << false;
    }
    void nightHours()
    {
        QFETCH(QString, greeting);
        QFETCH(QString, hour);
        QFETCH(int, nightFrom);
        QTEST(nightHolidayFlag(greeting, hour, nightFrom), "night");
    }

    void rateClasses_data()
    {
        QTest::addColumn<QString>("rateClass");
        QTest::addColumn<QString>("classes");
        QTest::addColumn<QString>("rate");
        QTest::newRow("out-patient, class A") << "A" << "ABCDEFG" << "455.00";
        QTest::newRow("room class C") << "C" << "ABCDEFG" << "385.50";
        QTest::newRow("suite rate G") << "G" << "ABCDEFG" << "260.00";
        // The class must be in the list of the screen as well as in the record. The exam below has
        // a RateE of 315, yet with "ABCD" the result is 0.00.
        QTest::newRow("a screen with classes A to D, class E") << "E" << "ABCD" << "0.00";
        // A blank class is trimmed to nothing, and an empty text counts as contained in any
        // QString, so it needs to be turned away apart from the search in the list.
        QTest::newRow("blank class") << " " << "ABCDEFG" << "0.00";
        QTest::newRow("unknown class") << "Z" << "ABCDEFG" << "0.00";
        QTest::newRow("padded class") << " B " << "ABCDEFG" << "420.00";
    }
    void rateClasses()
    {
        const hospital::CodeRecord exam(QVariantMap{{"LabExamID", "101"}, {"RateA", 455.0}, {"RateB", 420.0},
                                                    {"RateC", 385.5}, {"RateD", 350.0}, {"RateE", 315.0},
                                                    {"RateF", 420.0}, {"RateG", 260.0}});
        QFETCH(QString, rateClass);
        QFETCH(QString, classes);
        QTEST(twoDecimals(rateOfClass(exam, rateClass, classes)), "rate");
    }

    // A new line by night takes its type from the exam's STAT nature; by day
    // it is left for the clerk, and nature is not even asked.
    void entryPrices_data()
    {
        QTest::addColumn<bool>("night");
        QTest::addColumn<QString>("nature");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("asked");
        // The columns tie the type to the call: by day the nature "Y" is at hand but must not be
        // fetched, so the type stays empty. By night "Y" gives STAT, "N" gives ROUTINE, and an
        // empty nature leaves the choice open.
        QTest::newRow("day") << false << "Y" << "" << false;
        QTest::newRow("night, STAT by nature") << true << "Y" << "STAT" << true;
        QTest::newRow("night, never STAT") << true << "N" << "ROUTINE" << true;
        QTest::newRow("night, either") << true << "" << "" << true;
    }
    void entryPrices()
    {
        QFETCH(bool, night);
        QFETCH(QString, nature);
        bool asked = false;
        // The callback sets a flag when called, which shows a needless lookup that the returned
        // type alone would hide. The price must come back as 150.50 on all rows, so a STAT type
        // set here brings no markup with it.
        const EntryPrice p = entryPrice(pesos("150.5"), night, [&] {
            asked = true;
            return nature;
        });
        QTEST(p.type, "type");
        QTEST(asked, "asked");
        QCOMPARE(p.price, pesos("150.50"));
    }

    // The ROUTINE/STAT change: STAT nature, markup in whole numbers (halves
    // to even), the night's exemption, the quantity as a whole number.
    void repricing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("itemPrice");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("night");
        QTest::addColumn<QString>("nature");
        QTest::addColumn<double>("markup");
        QTest::addColumn<QString>("newType");
        QTest::addColumn<QString>("newPrice");
        QTest::addColumn<QString>("amount");
        QTest::newRow("STAT by day, 150 at 20 %") << "STAT" << "150.00" << "150.00" << "1" << false << "" << 20.0 << "STAT"
                                                  << "180.00" << "180.00";
        // The base is rounded before the markup: 150.50 lies halfway and goes to the even 150, and
        // 150 x 1.20 is 180.00. On the next row 151.50 goes up to 152, which gives 182.40.
        QTest::newRow("markup on whole pesos: 150.50 at 20 %")
            << "STAT" << "150.50" << "150.50" << "1" << false << "" << 20.0 << "STAT" << "180.00" << "180.00";
        QTest::newRow("markup on whole pesos: 151.50 at 20 %")
            << "STAT" << "151.50" << "151.50" << "1" << false << "" << 20.0 << "STAT" << "182.40" << "182.40";
        QTest::newRow("12.5 % counts as 12") << "STAT" << "100.00" << "100.00" << "1" << false << "" << 12.5 << "STAT"
                                             << "112.00" << "112.00";
        QTest::newRow("13.5 % counts as 14") << "STAT" << "100.00" << "100.00" << "1" << false << "" << 13.5 << "STAT"
                                             << "114.00" << "114.00";
        // An exam that is STAT by nature already has its STAT price as base. Adding the 25 % would
        // charge 1950.00 instead of 1560.00.
        QTest::newRow("STAT by nature keeps the base") << "STAT" << "1560.00" << "1560.00" << "1" << false << "Y" << 25.0
                                                       << "STAT" << "1560.00" << "1560.00";
        QTest::newRow("never STAT goes back to ROUTINE") << "STAT" << "845.00" << "845.00" << "1" << false << "N" << 25.0
                                                         << "ROUTINE" << "845.00" << "845.00";
        // By day a line set back to ROUTINE drops its marked-up 180.00 and starts again from the
        // item price, 2 x 150 = 300.00. ROUTINE prices come back without decimals, STAT prices
        // with two, so the expected texts differ in form.
        QTest::newRow("ROUTINE again takes the item price") << "ROUTINE" << "150.00" << "180.00" << "2" << false << ""
                                                            << 20.0 << "ROUTINE" << "150" << "300.00";
        QTest::newRow("night: STAT exempt from the markup") << "STAT" << "150.00" << "150.00" << "1" << true << "" << 20.0
                                                            << "STAT" << "150.00" << "150.00";
        // By night the current price wins over the item price: the line stays at 180 although the
        // item price is 150.
        QTest::newRow("night: a marked-up line keeps its price as ROUTINE")
            << "ROUTINE" << "150.00" << "180.00" << "1" << true << "" << 20.0 << "ROUTINE" << "180" << "180.00";
        QTest::newRow("an empty type is ROUTINE") << "" << "195.00" << "195.00" << "1" << false << "" << 30.0 << "ROUTINE"
                                                  << "195" << "195.00";
        // Quantities are rounded half to even as well, so 2.5 gives 2 x 180 = 360.00, while 3.5 on
        // a later row gives 4 x 100 = 400.00.
        QTest::newRow("quantity 2.5 counts as 2") << "STAT" << "150.00" << "150.00" << "2.5" << false << "" << 20.0
                                                  << "STAT" << "180.00" << "360.00";
        QTest::newRow("quantity 3.5 counts as 4") << "ROUTINE" << "100.00" << "100.00" << "3.5" << false << "" << 0.0
                                                  << "ROUTINE" << "100" << "400.00";
        QTest::newRow("letters as quantity count 1") << "STAT" << "150.00" << "150.00" << "abc" << false << "" << 20.0
                                                     << "STAT" << "180.00" << "180.00";
        QTest::newRow("a price that is no number counts 0") << "STAT" << "n/a" << "n/a" << "1" << false << "" << 20.0
                                                            << "STAT" << "0.00" << "0.00";
    }
    void repricing()
    {
        QFETCH(QString, type);
        QFETCH(QString, itemPrice);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(bool, night);
        QFETCH(QString, nature);
        QFETCH(double, markup);
        int natureAsked = 0;
        // The braces fill the line by position: type, item price, current price, quantity, night.
        // The first three and the quantity are all texts, so a swapped pair would still compile.
        const RepriceResult r = repriceLine({type, itemPrice, price, quantity, night}, [&] {
            ++natureAsked;
            return nature;
        }, markupOf(markup));
        QTEST(r.type, "newType");
        QTEST(r.price, "newPrice");
        QTEST(r.amount, "amount");
        // The exam's STAT nature is asked for a STAT line only.
        QCOMPARE(natureAsked, type == QLatin1String("STAT") ? 1 : 0);
    }

    void quantities_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("exceeded");
        QTest::addColumn<bool>("rewritten");
        QTest::addColumn<QString>("amount");
        QTest::newRow("within the maximum") << "2" << "845.00" << 6 << false << false << "1690.00";
        QTest::newRow("equal to the maximum") << "6" << "845.00" << 6 << false << false << "5070.00";
        // A refused quantity is replaced by 1, not by the maximum: 3 units over a limit of 2 leave
        // the amount at 2340.00, the price of one.
        QTest::newRow("3 over a maximum of 2") << "3" << "2340.00" << 2 << true << true << "2340.00";
        QTest::newRow("letters, maximum 1") << "two" << "195.00" << 1 << false << true << "195.00";
        // The fallback to 1 applies even when the maximum is 0, so the line keeps the amount of
        // one unit and only the exceeded flag tells of the refusal.
        QTest::newRow("a maximum of 0 refuses 1") << "1" << "195.00" << 0 << true << true << "195.00";
        // Unlike repricing, this step multiplies by the fraction itself: 1.5 x 100.00 is 150.00,
        // not the 200.00 of a rounded quantity.
        QTest::newRow("fractions count") << "1.5" << "100.00" << 3 << false << false << "150.00";
        QTest::newRow("no price yet") << "2" << "" << 3 << false << false << ".00";
    }
    void quantities()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(int, maximum);
        const QuantityResult r = quantityStep(quantity, price, maximum);
        QTEST(r.exceeded, "exceeded");
        QTEST(r.rewritten, "rewritten");
        QTEST(r.amount, "amount");
    }

    void openPrices_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("itemPrice");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("ROUTINE at 250") << "ROUTINE" << "250" << "1" << "250" << "250.00";
        QTest::newRow("STAT at 250 and 20 %") << "STAT" << "250" << "1" << "300" << "300.00";
        QTest::newRow("two units") << "ROUTINE" << "1950.50" << "2" << "1950.50" << "3901.00";
        // The typed text stays in the price cell as it is while the amount falls to .00. An
        // unreadable quantity is treated the other way and counts as 1, as the next row shows.
        QTest::newRow("a price that is no number") << "ROUTINE" << "abc" << "1" << "abc" << ".00";
        QTest::newRow("a quantity that is no number") << "ROUTINE" << "80" << "" << "80" << "80.00";
    }
    void openPrices()
    {
        QFETCH(QString, type);
        QFETCH(QString, itemPrice);
        QFETCH(QString, quantity);
        const OpenPriceResult r = openPriceStep(type, itemPrice, quantity, markupOf(20));
        QTEST(r.price, "price");
        QTEST(r.amount, "amount");
    }

    void readerFees_data()
    {
        QTest::addColumn<bool>("withFee");
        QTest::addColumn<QString>("feeClass");
        QTest::addColumn<QString>("classes");
        QTest::addColumn<QString>("fee"); // "-": the cell keeps what it holds
        QTest::newRow("out-patient, class A") << true << "A" << "ABCDE" << "325";
        QTest::newRow("room class E") << true << "E" << "ABCDE" << "162.5";
        QTest::newRow("no reader's fee") << false << "A" << "ABCDE" << "-";
        QTest::newRow("class F has no fee") << true << "F" << "ABCDE" << "-";
    }
    void readerFees()
    {
        QFETCH(bool, withFee);
        QFETCH(QString, feeClass);
        QFETCH(QString, classes);
        QFETCH(QString, fee);
        // The five fees stand in the order of the classes A to E, so E finds 162.5. An empty
        // optional means that the cell is to be left alone, which the table writes as "-".
        const std::optional<QString> r = readerFee(withFee, {"325", "300", "275", "250", "162.5"}, feeClass, classes);
        QCOMPARE(r.value_or(QStringLiteral("-")), fee);
    }

    void totals()
    {
        // The out-patient form after an edit: amounts and fees, grouped.
        const QLocale saved;
        // The regional form follows the default locale, so the test sets it rather than depend on
        // the machine. Grouping has to appear under the C locale too: 1380 + 300 gives "P
        // 1,680.00".
        QLocale::setDefault(QLocale::c());
        QCOMPARE(editTotal(1380, 300, TotalForm::Regional), QStringLiteral("P 1,680.00"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Philippines));
        QCOMPARE(editTotal(1250000.5, 0, TotalForm::Regional), QStringLiteral("P 1,250,000.50"));
        QLocale::setDefault(saved);
        // The plain form of the other screens, and the form after a quantity.
        QCOMPARE(editTotal(1234.5, 0, TotalForm::Plain), QStringLiteral("P 1234.5"));
        // The plain form adds no decimals, 150 giving "P 150", whereas stepTotal pads to two and
        // does not group.
        QCOMPARE(editTotal(150, 0, TotalForm::Plain), QStringLiteral("P 150"));
        QCOMPARE(stepTotal(1380), QStringLiteral("P 1380.00"));
    }
};

// The class uses Q_OBJECT inside a source file, so the generated moc file is included after the
// class is complete.
LAB_TEST_MAIN(tst_ExamLineRules)
#include "tst_examlinerules.moc"
