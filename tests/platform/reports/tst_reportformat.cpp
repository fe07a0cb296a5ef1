/*
 * Checks the parts of the report module that need no database: turning a value into text by a
 * picture, the complaints about a broken report file, pointing tables to another database, placing
 * parameter values and finding a report file by name. Slots that end in _data fill a table of
 * rows, and Qt runs the slot of the same name once for each row, so a new case is usually one more
 * row. The reports are parsed from short texts in memory, and only the file search writes to a
 * temporary folder. The class has no fields, so the slots depend on nothing but their own rows and
 * can run alone or in another order.
 */
#include "platform/reports/format.h"
#include "platform/reports/report.h"
#include "platform/reports/reporterror.h"
#include "tests/support/testmain.h"

#include <QDate>

namespace {

// A small report around one table and one parameter, for the parser and
// for pointing tables.
QString reportWith(const QString &body)
{
    return QStringLiteral("parameter Code\n") + body;
}

} // namespace

class tst_ReportFormat : public QObject {
    Q_OBJECT

private slots:
    void pictures_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thousands") << QVariant(1234.5) << "#,##0.00" << "1,234.50";
        QTest::newRow("millions") << QVariant(1234567) << "#,##0" << "1,234,567";
        QTest::newRow("negative") << QVariant(-1234.5) << "#,##0.00" << "-1,234.50";
        // A second section takes over for negative numbers and brings its own sign, so -5 becomes
        // (5.00) without a minus.
        QTest::newRow("negative section") << QVariant(-5) << "#,##0.00;(#,##0.00)" << "(5.00)";
        // The third section is for zero. Its quoted dash is literal text and holds no digit
        // places, so nothing of the number itself is printed.
        QTest::newRow("zero section") << QVariant(0) << "#,##0.00;(#,##0.00);\"-\"" << "-";
        // A # place prints nothing for a missing digit while a 0 place does: 0.5 gives .50 here,
        // but the next row's 0.00 keeps its leading zero.
        QTest::newRow("no leading zero") << QVariant(0.5) << "#####.00" << ".50";
        QTest::newRow("zero") << QVariant(0) << "0.00" << "0.00";
        QTest::newRow("half away from zero") << QVariant(2.345) << "0.00" << "2.35";
        // Rounding to the even neighbour would give -2; the expected -3 fixes that halves move
        // away from zero on both sides of it.
        QTest::newRow("half of a negative") << QVariant(-2.5) << "0" << "-3";
        // The sign goes by the rounded digits, not by the value: -0.001 has two zero decimals left
        // and must not print as -0.00.
        QTest::newRow("rounds to zero") << QVariant(-0.001) << "0.00" << "0.00";
        // The percent sign also scales the value by 100 before the decimals are counted: 0.125
        // becomes 12.5 and then 12.5%.
        QTest::newRow("percent") << QVariant(0.125) << "0.0%" << "12.5%";
        QTest::newRow("literal prefix") << QVariant(50) << "\"PHP \"#,##0.00" << "PHP 50.00";
        QTest::newRow("number in a text") << QVariant(QStringLiteral("12.5")) << "0.00" << "12.50";
        // A text that cannot be read as a number comes through unchanged instead of failing or
        // turning into 0.00, so a column may mix amounts with remarks.
        QTest::newRow("text that is no number") << QVariant(QStringLiteral("N/A")) << "0.00" << "N/A";
        QTest::newRow("null") << QVariant() << "#,##0.00" << "";
        QTest::newRow("database date") << QVariant(QStringLiteral("2026-03-05 14:20:00")) << "mm/dd/yyyy" << "03/05/2026";
        QTest::newRow("afternoon") << QVariant(QStringLiteral("2026-03-05 14:20:09")) << "hh:mm:ss AM/PM" << "02:20:09 PM";
        // Hour 0 prints as 12 on the twelve-hour clock, so five past midnight is 12:05 AM and not
        // 00:05 AM.
        QTest::newRow("midnight") << QVariant(QStringLiteral("2026-03-05 00:05:00")) << "hh:mm AMPM" << "12:05 AM";
        // The letters mm mean minutes after an hour and the month elsewhere. The value is in March
        // at 09:07, so a mix-up would show as 9:03.
        QTest::newRow("minutes after the hour") << QVariant(QStringLiteral("2026-03-05 09:07:00")) << "h:mm" << "9:07";
        QTest::newRow("long date") << QVariant(QDate(2026, 3, 5)) << "mmmm d, yyyy" << "March 5, 2026";
        QTest::newRow("year first") << QVariant(QDate(2026, 3, 5)) << "yyyy/mm/dd" << "2026/03/05";
        QTest::newRow("date and time") << QVariant(QStringLiteral("2026-12-01 23:59:00"))
                                       << "mm/dd/yyyy hh:mm:ss AMPM" << "12/01/2026 11:59:00 PM";
        // A text date with slashes is read month first: 03/05/2026 is the fifth of March, not the
        // third of May.
        QTest::newRow("slip date") << QVariant(QStringLiteral("03/05/2026")) << "yyyy-mm-dd" << "2026-03-05";
        QTest::newRow("text that is no date") << QVariant(QStringLiteral("PENDING")) << "mm/dd/yyyy" << "PENDING";
        QTest::newRow("capitals") << QVariant(QStringLiteral("dela Cruz")) << ">" << "DELA CRUZ";
        // Without a picture a whole number loses its decimals, and the date in the next row falls
        // back to month/day/year.
        QTest::newRow("plain whole number") << QVariant(350.0) << "" << "350";
        QTest::newRow("plain date") << QVariant(QDate(2026, 3, 5)) << "" << "03/05/2026";
    }
    void pictures()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        QCOMPARE(reports::formatValue(value, picture), expected);
    }

    // The expected text is only a part of the message. Rows that begin with a line number fix
    // where the fault is reported; the others fix just the wording.
    void badFilesNameTheirLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown statement") << "parameter A\nprint everything" << "line 2 of the report file: \"print\"";
        QTest::newRow("table without its database") << "table T = tbLabSlip" << "line 1 of the report file: the table \"T\"";
        QTest::newRow("unknown parameter") << "table T = Laboratory..tbX\ndata\nSELECT * FROM {T}\nWHERE a = :Nope\nend data"
                                           << "line 4 of the report file: \":Nope\"";
        QTest::newRow("unknown table") << "data\nSELECT * FROM {Nowhere}\nend data" << "line 2 of the report file: \"{Nowhere}\"";
        // A block left open is reported at the line that opened it, here 1, and not at the end of
        // the text where the parser runs out.
        QTest::newRow("data not closed") << "data\nSELECT 1" << "line 1 of the report file: the data block has no \"end data\"";
        QTest::newRow("quote not closed") << "title \"Audit" << "line 1 of the report file: a quoted text is not closed";
        QTest::newRow("section not closed") << "section detail\ntext 0 0 10 5 \"x\"" << "the section has no \"end\"";
        QTest::newRow("group not declared") << "section groupfooter Section\nend" << "\"Section\" names no group";
        QTest::newRow("no such field kind") << "section detail\ntext 0 0 10 5 \"{@Tomorrow}\"\nend"
                                            << "line 2 of the report file: \"{@Tomorrow}\" is not a special field";
        QTest::newRow("parameter of the template") << "section detail\ntext 0 0 10 5 \"{?Nope}\"\nend"
                                                   << "\"{?Nope}\" names no parameter";
        QTest::newRow("width no number") << "section detail\ntext 0 0 wide 5 \"x\"\nend" << "the width must be a number";
        QTest::newRow("text without its text") << "section detail\ntext 0 0 10 5 bold\nend" << "needs its \"text\"";
        QTest::newRow("unknown subreport") << "section reportfooter\nsubreport Summary\nend"
                                           << "line 2 of the report file: there is no subreport \"Summary\"";
        QTest::newRow("page header of a subreport") << "subreport S\nsection pageheader\nend\nend subreport"
                                                    << "line 2 of the report file: a subreport has no page header";
        QTest::newRow("subreport not closed") << "subreport S\nparameter A" << "has no \"end subreport\"";
        // A call is a data block too, so the second call is refused at its own line.
        QTest::newRow("two data blocks") << "call Lab_X\ncall Lab_Y" << "line 2 of the report file: a report has one data block";
        QTest::newRow("total of nothing") << "section reportfooter\ntext 0 0 10 5 \"{sum()}\"\nend" << "needs a column";
        QTest::newRow("chart before its groups end") << "group S by Code\nsection detail\nchart 0 0 50 40 group=S value=\"{sum(A)}\"\nend"
                                                     << "line 3 of the report file: a chart stands in the report footer";
        QTest::newRow("binary file") << QString::fromLatin1("\x01\x02RPT\x7f\x10 binary") << "line 1 of the report file";
    }
    void badFilesNameTheirLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        try {
            reports::Report::fromText(text, QStringLiteral("Broken.rpt"));
            QFAIL("the file was taken");
        } catch (const reports::ReportError &e) {
            // The whole cause is given as the failure text, so a changed message can be read from
            // the test log.
            QVERIFY2(e.cause().contains(expected), qPrintable(e.cause()));
        }
    }

    // The rows differ in how many parts follow the first point. The part before it is replaced
    // whatever it names, and all that follows stays as written, including an empty owner between
    // two points.
    void pointingReplacesTheDatabaseBeforeTheFirstPoint_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two points") << "Laboratory..tbLabSlip" << "Build_File" << "Build_File..tbLabSlip";
        QTest::newRow("owner between") << "Laboratory.dbo.tbLabSlip" << "Billing" << "Billing.dbo.tbLabSlip";
        // With four parts the first one is the server, and that is what gives way: LABSERVER
        // becomes Patient_Data, while Laboratory stays in second place.
        QTest::newRow("four parts") << "LABSERVER.Laboratory.dbo.tbLabSlip" << "Patient_Data"
                                    << "Patient_Data.Laboratory.dbo.tbLabSlip";
        QTest::newRow("one point") << "Laboratory.tbLabSlip" << "LABORATORY" << "LABORATORY.tbLabSlip";
    }
    void pointingReplacesTheDatabaseBeforeTheFirstPoint()
    {
        QFETCH(QString, location);
        QFETCH(QString, database);
        QFETCH(QString, expected);
        // Both places marked %1 take the same location, so the table and the procedure must come
        // out alike after one pointTablesTo.
        auto r = reports::Report::fromText(
            reportWith(QStringLiteral("table T = %1\ncall %1(:Code)\n").arg(location)), QStringLiteral("T.rpt"));
        r->pointTablesTo(database);
        QCOMPARE(r->tableLocation(0), expected);
        QCOMPARE(r->procedureLocation(), expected);
        // Pointing again replaces only the new first part.
        r->pointTablesTo(QStringLiteral("Station"));
        // The tail is cut from the expected name at its first point: Build_File..tbLabSlip leaves
        // ..tbLabSlip, which gives Station..tbLabSlip.
        QCOMPARE(r->tableLocation(0), QStringLiteral("Station") + expected.mid(expected.indexOf(QLatin1Char('.'))));
    }

    // A database or location with more in it than a name is refused by both setters. The last
    // check shows that the refusals left the parsed location as it was.
    void namesAreNoStatementText()
    {
        auto r = reports::Report::fromText(QStringLiteral("table T = Laboratory..tbX"), QStringLiteral("T.rpt"));
        QVERIFY_THROWS_EXCEPTION(reports::ReportError, r->pointTablesTo(QStringLiteral("Laboratory; DROP TABLE x")));
        QVERIFY_THROWS_EXCEPTION(reports::ReportError, r->setTableLocation(0, QStringLiteral("Laboratory..tbX; DELETE")));
        QCOMPARE(r->tableLocation(0), QStringLiteral("Laboratory..tbX"));
    }

    void valuesGoByPosition_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("expected"); // "-" for a field without a value
        // The third field had a value from the list before and must lose it, not keep it.
        QTest::newRow("shorter") << QVariantList{QStringLiteral("a"), QStringLiteral("b")} << QStringList{"a", "b", "-"};
        // A surplus value is dropped without an error, since no fourth field exists to take it.
        QTest::newRow("longer") << QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}
                                << QStringList{"a", "b", "c"};
        QTest::newRow("one value") << QVariantList{QStringLiteral("a")} << QStringList{"a", "-", "-"};
        QTest::newRow("none") << QVariantList{} << QStringList{"-", "-", "-"};
    }
    void valuesGoByPosition()
    {
        QFETCH(QVariantList, values);
        QFETCH(QStringList, expected);
        // Named against their order, so that a match by name would show.
        auto r = reports::Report::fromText(QStringLiteral("parameter Zulu\nparameter Alpha\nparameter Mike"),
                                           QStringLiteral("T.rpt"));
        // A full list goes in first, so that leftovers would show: after a and b the third field
        // must read as empty, not as z.
        r->setParameterValues({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
        r->setParameterValues(values);
        QStringList got;
        for (int i = 0; i < r->parameterCount(); ++i)
            got << (r->hasParameterValue(i) ? r->parameterValue(i).toString() : QStringLiteral("-"));
        QCOMPARE(got, expected);
    }

    void fieldsTakeTheirKindOfValue_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("kept"); // invalid: refused
        QTest::newRow("number from text") << "number" << QVariant(QStringLiteral("1,234.50")) << QVariant(1234.5);
        QTest::newRow("number refused") << "number" << QVariant(QStringLiteral("twelve")) << QVariant();
        // An invalid QVariant already means refused, so the word null marks a value that is
        // accepted and leaves the field null.
        QTest::newRow("empty number") << "number" << QVariant(QString()) << QVariant(QStringLiteral("null"));
        QTest::newRow("slip date") << "date" << QVariant(QStringLiteral("03/05/2026")) << QVariant(QDate(2026, 3, 5));
        QTest::newRow("census date") << "date" << QVariant(QStringLiteral("2026/03/05")) << QVariant(QDate(2026, 3, 5));
        QTest::newRow("date refused") << "date" << QVariant(QStringLiteral("13/45/2026")) << QVariant();
        // A text field keeps blanks and leading zeros, because trimming or reading it as a number
        // would change a code such as 007.
        QTest::newRow("text kept") << "text" << QVariant(QStringLiteral(" 007 ")) << QVariant(QStringLiteral(" 007 "));
    }
    void fieldsTakeTheirKindOfValue()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QFETCH(QVariant, kept);
        // The field under test comes second, so a refusal happens with an acceptable first value
        // in the same list.
        auto r = reports::Report::fromText(QStringLiteral("parameter First\nparameter Second %1").arg(type),
                                           QStringLiteral("T.rpt"));
        // The starting value has to suit the kind of field, or this first call would already
        // throw: a date text for date, and 1 for number and text.
        r->setParameterValues({QStringLiteral("before"), type == QLatin1String("date") ? QStringLiteral("01/02/2026")
                                                                                        : QStringLiteral("1")});
        const QVariant before = r->parameterValue(1);
        if (!kept.isValid()) {
            QVERIFY_THROWS_EXCEPTION(reports::ReportError, r->setParameterValues({QStringLiteral("after"), value}));
            // A refused list changes no field.
            QCOMPARE(r->parameterValue(0).toString(), QStringLiteral("before"));
            // If values were stored one at a time before checking, the first field would read
            // after by now.
            QCOMPARE(r->parameterValue(1), before);
            return;
        }
        r->setParameterValues({QStringLiteral("after"), value});
        if (kept.toString() == QLatin1String("null"))
            QVERIFY(r->parameterValue(1).isNull());
        else
            QCOMPARE(r->parameterValue(1), kept);
    }

    void reportFilesAreFoundWithoutLetterCase()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("QDV Report Census.rpt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("title \"Census\"\n");
        f.close();
        const QString expected = QFileInfo(f.fileName()).absoluteFilePath();
        // The name begins with a backslash, as when a program folder and a file name are joined,
        // and differs in case in both the name and the extension.
        QCOMPARE(reports::findReportFile(QStringLiteral("\\qdv report census.RPT"), dir.path()), expected);
        // The search folder is empty here, so the path itself has to lead to the file, with its
        // backslash taken as a separator.
        QCOMPARE(reports::findReportFile(dir.path() + QStringLiteral("\\QDV REPORT CENSUS.rpt"), QString()), expected);
        QCOMPARE(reports::findReportFile(QStringLiteral("QDV Report Census.rpt"), dir.path()), expected);
        // A path made from the program's folder finds the file in the
        // report files' folder.
        QTemporaryDir program;
        // The program folder holds no file, so the result can only come from the folder given
        // second.
        QCOMPARE(reports::findReportFile(program.path() + QStringLiteral("\\qdv report census.rpt"), dir.path()), expected);
        // The whole file name has to match. Census.rpt is just the end of the existing name, and
        // the search answers with an empty string instead of throwing; open() below turns the same
        // miss into a ReportError.
        QCOMPARE(reports::findReportFile(QStringLiteral("\\Census.rpt"), dir.path()), QString());
        try {
            reports::Report::open(QStringLiteral("\\Census.rpt"), dir.path());
            QFAIL("a missing file opened");
        } catch (const reports::ReportError &e) {
            QVERIFY2(e.cause().startsWith(QStringLiteral("the report file was not found in")), qPrintable(e.cause()));
        }
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it,
// or the link fails for lack of the meta-object.
LAB_TEST_MAIN(tst_ReportFormat)
#include "tst_reportformat.moc"
