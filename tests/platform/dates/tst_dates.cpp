/*
 * Checks the functions that read and write dates, chiefly through tables of cases. A slot ending
 * in _data fills rows, and Qt Test runs the slot of the same name once for each of them, so a new
 * case is usually just a new row. Reading rows hold an input, the order to read it in and the
 * expected moment; writing rows already hold the finished text, because the writers run while the
 * table is built. Two tests have no table: one switches the default QLocale for a moment, the
 * other sends the writers' output back through the reader.
 */
#include "platform/dates/dates.h"
#include "tests/support/testmain.h"

#include <functional>

// The Order column is stored in a QVariant by addColumn and QFETCH, which needs the enum known to
// Qt's meta types before the first use below.
Q_DECLARE_METATYPE(dates::Order)

// One reader for every date the application is given, and the forms it
// writes; what it writes it reads back.
class tst_Dates : public QObject {
    Q_OBJECT

private slots:
    void readsWhatEveryoneWrites_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<dates::Order>("order");
        QTest::addColumn<QDateTime>("read");
        // The time defaults to midnight, so a row that gives only a date expects the start of that
        // day, not an invalid time.
        const auto at = [](int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms));
        };
        const dates::Order mdy = dates::Order::MonthFirst;
        const dates::Order own = dates::Order::Workstation;
        // What the screens send and the Parts' forms.
        QTest::newRow("mm/dd/yyyy") << QVariant("12/21/2026") << mdy << at(2026, 12, 21);
        QTest::newRow("m/d/yyyy") << QVariant("1/2/2026") << mdy << at(2026, 1, 2);
        QTest::newRow("with dashes") << QVariant("12-21-2026") << mdy << at(2026, 12, 21);
        QTest::newRow("blanks around") << QVariant("  12/21/2026 ") << mdy << at(2026, 12, 21);
        // Two-digit years get their century from the reader: 26 and 29 become 2026 and 2029, 45
        // becomes 1945. The rows fix the turn only to somewhere between 29 and 45.
        QTest::newRow("mm/dd/yy") << QVariant("12/21/26") << mdy << at(2026, 12, 21);
        QTest::newRow("two-digit year 29") << QVariant("01/05/29") << mdy << at(2029, 1, 5);
        QTest::newRow("two-digit year 45 is a birth year") << QVariant("01/05/45") << mdy << at(1945, 1, 5);
        QTest::newRow("date and time AM/PM") << QVariant("12/21/2026 02:05:09 PM") << mdy << at(2026, 12, 21, 14, 5, 9);
        // Twelve is the special hour of the 12-hour clock: 12:00:00 AM is hour 0 and 12:30 PM
        // stays hour 12, while other PM hours gain twelve, as 02:05 PM gives 14:05.
        QTest::newRow("midnight AM") << QVariant("12/21/2026 12:00:00 AM") << mdy << at(2026, 12, 21);
        QTest::newRow("noon PM, no seconds") << QVariant("12/21/2026 12:30 PM") << mdy << at(2026, 12, 21, 12, 30);
        QTest::newRow("hh:mmAM/PM, no blank") << QVariant("12/21/2026 02:05pm") << mdy << at(2026, 12, 21, 14, 5);
        QTest::newRow("24 hours") << QVariant("12/21/2026 14:05") << mdy << at(2026, 12, 21, 14, 5);
        // The census date and the database's own forms.
        QTest::newRow("yyyy/mm/dd") << QVariant("2026/12/21") << mdy << at(2026, 12, 21);
        // With the year in front, the order argument must not matter, so these rows may pass
        // either one.
        QTest::newRow("yyyy.mm.dd") << QVariant("2026.12.21") << own << at(2026, 12, 21);
        QTest::newRow("stored date") << QVariant("2026-12-21") << mdy << at(2026, 12, 21);
        QTest::newRow("stored date-time") << QVariant("2026-12-21 14:05:09") << mdy << at(2026, 12, 21, 14, 5, 9);
        // The digits after the point are a fraction of a second, not a count of milliseconds: .25
        // must give 250 ms, not 25.
        QTest::newRow("ISO with T and ms") << QVariant("2026-12-21T14:05:09.25") << mdy << at(2026, 12, 21, 14, 5, 9, 250);
        QTest::newRow("stored minutes") << QVariant("2026-12-21 14:05") << mdy << at(2026, 12, 21, 14, 5);
        // What the prompts write, read in the workstation's order.
        const QDate march5(2026, 3, 5);
        // The text depends on the locale of the machine running the test, so the writer supplies
        // it instead of a literal. March 5 makes a mix-up visible: with day and month exchanged it
        // is still a valid date, May 3, and the comparison fails.
        QTest::newRow("prompt date") << QVariant(dates::workstation(march5)) << own << march5.startOfDay();
        QTest::newRow("prompt date-time") << QVariant(dates::workstationDateTime(QDateTime(march5, QTime(19, 0))))
                                          << own << QDateTime(march5, QTime(19, 0));
        // Values that are dates already.
        QTest::newRow("a QDate") << QVariant(QDate(2026, 12, 21)) << mdy << at(2026, 12, 21);
        QTest::newRow("a QDateTime") << QVariant(at(2026, 12, 21, 8)) << mdy << at(2026, 12, 21, 8);
        // No date.
        QTest::newRow("Null") << QVariant() << mdy << QDateTime();
        QTest::newRow("empty") << QVariant("") << mdy << QDateTime();
        QTest::newRow("CANCEL") << QVariant("CANCEL") << own << QDateTime();
        // Out-of-range parts give no date at all; they are not carried over into the next month or
        // year.
        QTest::newRow("month 13") << QVariant("13/45/2026") << mdy << QDateTime();
        QTest::newRow("February 30") << QVariant("02/30/2026") << mdy << QDateTime();
        QTest::newRow("hour 25") << QVariant("12/21/2026 25:00") << mdy << QDateTime();
        // With AM or PM behind it the hour must fit the 12-hour clock, although a 24-hour time
        // such as 14:05 is accepted when it stands alone.
        QTest::newRow("13 PM") << QVariant("12/21/2026 13:00 PM") << mdy << QDateTime();
        // The whole text has to be a date. A good beginning does not count when something
        // unreadable follows.
        QTest::newRow("words after it") << QVariant("2026-12-21 later") << mdy << QDateTime();
        QTest::newRow("three-digit year") << QVariant("12/21/202") << mdy << QDateTime();
    }
    void readsWhatEveryoneWrites()
    {
        QFETCH(QVariant, input);
        QFETCH(dates::Order, order);
        QFETCH(QDateTime, read);
        QCOMPARE(dates::readDateTime(input, order), read);
        // Both readers must agree on every row. For unreadable input the expected QDateTime is
        // invalid, so its date() is an invalid QDate, and that is what readDate has to return.
        QCOMPARE(dates::readDate(input, order), read.date());
    }

    void writesEachForm_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        const QDateTime t(QDate(2026, 12, 21), QTime(14, 5, 9));
        const QString sep = dates::workstationSeparator();
        QTest::newRow("mm/dd/yyyy") << dates::mdy(t.date()) << "12/21/2026";
        QTest::newRow("mm/dd/yy") << dates::mdyShort(t.date()) << "12/21/26";
        QTest::newRow("mm/dd/yyyy hh:mm:ss AM/PM") << dates::mdyTime(t) << "12/21/2026 02:05:09 PM";
        QTest::newRow("search lists") << dates::mdyHourMinute(t) << "12/21/2026 02:05 PM";
        QTest::newRow("hh:mm:ss AM/PM") << dates::time12(t.time()) << "02:05:09 PM";
        QTest::newRow("hh:mmAM/PM") << dates::hourMinute12(t.time()) << "02:05PM";
        QTest::newRow("midnight hh:mmAM/PM") << dates::hourMinute12(QTime(0, 0)) << "12:00AM";
        QTest::newRow("MM/dd") << dates::monthDay(t.date()) << "12/21";
        // This form takes the workstation's separator, so the expected text is put together from
        // it: 2026/03/05 with a slash, 2026.03.05 with a point. Month and day are padded to two
        // digits.
        QTest::newRow("yyyy/mm/dd") << dates::ymd(QDate(2026, 3, 5)) << "2026" + sep + "03" + sep + "05";
        QTest::newRow("stored date") << dates::stored(t.date()) << "2026-12-21";
        QTest::newRow("stored date-time") << dates::stored(t) << "2026-12-21 14:05:09";
        // Every part keeps its full width, so the year 987 is written 0987 and the reader still
        // meets a four-digit year.
        QTest::newRow("stored with leading zeros") << dates::stored(QDateTime(QDate(987, 1, 2), QTime(7, 8, 9)))
                                                   << "0987-01-02 07:08:09";
        QTest::newRow("stored beyond four digits") << dates::stored(QDate(12026, 1, 2)) << QDate(12026, 1, 2).toString(QStringLiteral("yyyy-MM-dd"));
        QTest::newRow("stored nothing") << dates::stored(QDateTime()) << "";
        QTest::newRow("day start") << dates::dayStart(t.date()) << "2026-12-21 00:00:00";
        // The end of the day is its last whole second, so a fraction after 23:59:59 lies beyond
        // this bound.
        QTest::newRow("day end") << dates::dayEnd(t.date()) << "2026-12-21 23:59:59";
        QTest::newRow("no date") << dates::mdy(QDate()) << "";
        // The place of the year in the text differs between locales, so only its presence is
        // checked; the bool becomes "1" to fit the text column.
        QTest::newRow("four-digit year on the workstation") << QString::number(dates::workstation(t.date()).contains("2026"))
                                                            << "1";
    }
    void writesEachForm()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    void shortDatesHaveFourDigitYears_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("format");
        QTest::newRow("no language set: month first") << QLocale::c() << "MM/dd/yyyy";
        // Only the year has to be four digits wide. Day and month keep the locale's own padding,
        // which is why this row expects M/d and the German one dd.MM.
        QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates) << "M/d/yyyy";
        QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany) << "dd.MM.yyyy";
    }
    void shortDatesHaveFourDigitYears()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, format);
        QCOMPARE(dates::shortFormatOf(locale), format);
    }

    // On a workstation that writes the day first, the prompts' dates read
    // in its order while what the screens send stays month first.
    void dayFirstWorkstation()
    {
        // A default-constructed QLocale is a copy of the current default. It is put back before
        // the first QCOMPARE, since a failing comparison leaves the function at once and later
        // tests would then run in German.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString prompt = dates::workstation(QDate(2026, 3, 5));
        const QString separator = dates::workstationSeparator();
        const QDate promptRead = dates::readDate(prompt, dates::Order::Workstation);
        // Called without an order, the reader takes the month first even while the default locale
        // is German, so 03/05/2026 is March 5 and not May 3.
        const QDate screenRead = dates::readDate(QStringLiteral("03/05/2026"));
        QLocale::setDefault(previous);
        QCOMPARE(prompt, QStringLiteral("05.03.2026"));
        QCOMPARE(separator, QStringLiteral("."));
        QCOMPARE(promptRead, QDate(2026, 3, 5));
        QCOMPARE(screenRead, QDate(2026, 3, 5));
    }

    void readsBackWhatItWrites()
    {
        // Each form read in the order it was written in.
        struct Writer {
            std::function<QString(const QDateTime &)> write;
            dates::Order order;
            // False for forms that drop the time of day; for those only the date is compared after
            // reading back.
            bool withTime;
        };
        const dates::Order mdy = dates::Order::MonthFirst;
        const dates::Order own = dates::Order::Workstation;
        const QList<Writer> writers = {
            {[](const QDateTime &t) { return dates::mdyTime(t); }, mdy, true},
            {[](const QDateTime &t) { return dates::mdy(t.date()); }, mdy, false},
            {[](const QDateTime &t) { return dates::mdyShort(t.date()); }, mdy, false},
            {[](const QDateTime &t) { return dates::stored(t); }, own, true},
            {[](const QDateTime &t) { return dates::ymd(t.date()); }, own, false},
            {[](const QDateTime &t) { return dates::workstation(t.date()); }, own, false},
            {[](const QDateTime &t) { return dates::workstationDateTime(t); }, own, true},
        };
        // The moments cover the edges: 1999 and 2029 fall on either side of the two-digit century
        // choice, one second past midnight and noon try the hour twelve, and March 5 shows day and
        // month exchanged.
        for (const QDateTime &t : {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
                                   QDateTime(QDate(2029, 1, 1), QTime(0, 0, 1)),
                                   QDateTime(QDate(2026, 3, 5), QTime(12, 0))}) {
            for (const Writer &w : writers) {
                const QString text = w.write(t);
                const QDateTime back = dates::readDateTime(text, w.order);
                QVERIFY2(back.date() == t.date(), qPrintable(text));
                if (w.withTime)
                    QVERIFY2(back.time() == t.time(), qPrintable(text));
            }
        }
    }
};

LAB_TEST_MAIN(tst_Dates)
#include "tst_dates.moc"
