/*
 * Checks the paged search behind the code and admission lists, from reading the typed text to the
 * dialog that shows the rows. ListSearch hands out a page together with the sort keys of its rows,
 * and the keys of the last row are passed back to get the page that follows; allPages repeats this
 * until no more is reported. The results are compared with plain queries or known codes. All tests
 * share one connection and its tables, so rows added by a test are deleted again before it ends.
 */
#include "platform/hospital/codesearch.h"
#include "platform/hospital/patientsearch.h"
#include "platform/hospital/searchdialog.h"
#include "platform/hospital/searchlist.h"
#include "platform/db/dialect.h"
#include "tests/platform/hospital/searchfixture.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QSet>
#include <QTableView>

using namespace testsupport;

// Paging of the search lists: every row once, in order, one page at a time.
class tst_SearchList : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Opened once and kept for the whole run; the helper and the tests all read and write through
    // it.
    db::ConnectionPtr m_c;

    // Returns a copy of the doctor list's definition, used wherever the kind of list does not
    // matter.
    static hospital::ListSpec doctors() { return *CodeSearchForm::clsCodeSearch::listSpec(1); }

    // Every page of a search, joined.
    QStringList allPages(const hospital::ListSpec &def, const QString &criteria, int pageSize, int *pages = nullptr)
    {
        const hospital::ListSearch search(def);
        QStringList codes;
        // Empty for the first call, which asks for the start of the list.
        QVariantList after;
        int n = 0;
        for (;;) {
            const hospital::ListPage page = search.page(*m_c, criteria, after, pageSize);
            ++n;
            for (const QVariantList &row : page.rows)
                codes << row.at(0).toString();
            if (!page.more)
                break;
            // A page continues after a row's keys and not after a row count. last() needs a
            // non-empty list, so a page that reports more must bring at least one key.
            after = page.keys.last();
        }
        if (pages)
            *pages = n;
        return codes;
    }

private slots:
    // 130 doctors on three last names and few first names: many ties across
    // the ends of the pages.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = m_db->open();
        const QStringList last = {"SANTOS", "REYES", "SANTIAGO"};
        const QStringList first = {"ANA", "JOSE", "MARIA", "PEDRO"};
        // 37 and 130 have no common factor, so (i * 37) % 130 gives each code from 5000 to 5129
        // once, but out of order: 5000, 5037, 5074, 5111, 5018. The names repeat after 12 doctors,
        // so each pair of names is shared by 10 or 11 of them and only the code tells them apart.
        for (int i = 0; i < 130; ++i)
            m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, ?)"),
                         {QString::number(5000 + (i * 37) % 130), last.at(i % 3), first.at((i / 3) % 4)});
        fillSearchFixture(*m_c);
    }

    void pagesJoinToTheWholeOrderedList_data()
    {
        QTest::addColumn<QString>("criteria");
        // Despite its name this column holds an additional WHERE condition; the sort order is
        // picked in the test.
        QTest::addColumn<QString>("order");
        QTest::newRow("every doctor") << "" << "";
        QTest::newRow("a last name") << "SANTOS" << "UPPER(LastName) LIKE 'SANTOS%'";
        // Without a comma the text is the start of a last name. With one, the last name must match
        // in full and the first name by its start.
        QTest::newRow("last and first name") << "SANTOS, MA" << "UPPER(LastName) = 'SANTOS' AND UPPER(FirstName) LIKE 'MA%'";
        QTest::newRow("codes") << "50" << "DoctorID LIKE '50%'";
    }
    void pagesJoinToTheWholeOrderedList()
    {
        QFETCH(QString, criteria);
        QFETCH(QString, order);
        // Good enough for the rows above, where the one search by code starts with a 5.
        const bool byCode = criteria.startsWith(QLatin1Char('5'));
        QString sql = QStringLiteral("SELECT DoctorID FROM Build_File..tbCoDoctor WHERE Active = 1");
        if (!order.isEmpty())
            sql += QStringLiteral(" AND ") + order;
        // The expected list comes from one query without paging. DoctorID as the last sort key
        // decides between equal names; without it their order would be open and the comparison
        // could fail by chance.
        sql += byCode ? QStringLiteral(" ORDER BY DoctorID")
                      : QStringLiteral(" ORDER BY UPPER(LastName), UPPER(FirstName), DoctorID");
        QStringList expected;
        const db::Recordset all = m_c->query(sql);
        for (const QVariantList &row : all.rows())
            expected << row.at(0).toString();
        // More rows than fit on a page of 7, so the pages really have to be joined.
        QVERIFY(expected.size() > 7);
        int pages = 0;
        const QStringList got = allPages(doctors(), criteria, 7, &pages);
        QCOMPARE(got, expected);
        // A doctor repeated at the border of two pages would make the set smaller than the list.
        QCOMPARE(QSet<QString>(got.begin(), got.end()).size(), got.size());
        QVERIFY(pages > 1);
    }

    // Descending last key: a patient's admissions newest first, across pages.
    void descendingKeyPagesToo()
    {
        // Nine more admissions for the patient who already has 1000003 and 1000004 make 11 rows,
        // so pages of 4 split them into 4, 4 and 3.
        for (int i = 0; i < 9; ++i)
            m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, AdmDate, RoomID, RoomClass) "
                                        "VALUES (?, '100003', '2023-01-01 08:00:00', '409', 'E')"),
                         {QString::number(900001 + i)});
        const QStringList got = allPages(MasterSearch::clsPatientSearch::admissionList(), QStringLiteral("SANTOS, PEDRO"), 4);
        QStringList expected = {"1000003", "1000004"};
        for (int i = 0; i < 9; ++i)
            expected << QString::number(900001 + i);
        // The numbers are compared as text, from high to low: "900009" comes before "1000004"
        // because "9" sorts after "1".
        std::sort(expected.begin(), expected.end(), std::greater<QString>());
        QCOMPARE(got, expected);
        // Takes out the added admissions, so the tables are as before for the tests that follow.
        m_c->execute(QStringLiteral("DELETE FROM Patient_Data..tbPatient WHERE IdNum LIKE '9%'"));
    }

    void criteriaAreReadAsTheUserMeansThem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("mode");
        QTest::newRow("blanks and case") << "  dela   cruz " << "DELA CRUZ" << int(hospital::ListSearch::Mode::Name);
        // The first character decides: text that starts with a digit is a code, even with a letter
        // after it.
        QTest::newRow("digits first") << "10a" << "10A" << int(hospital::ListSearch::Mode::Code);
        QTest::newRow("nothing") << "   " << "" << int(hospital::ListSearch::Mode::All);
        QTest::newRow("ñ") << "peña" << "PEÑA" << int(hospital::ListSearch::Mode::Name);
        // An n followed by the combining tilde U+0303 must become the single letter Ñ, the same
        // result as in the row above.
        QTest::newRow("decomposed ñ") << QStringLiteral("pen\u0303a") << "PEÑA" << int(hospital::ListSearch::Mode::Name);
    }
    void criteriaAreReadAsTheUserMeansThem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        QFETCH(int, mode);
        // The mode is taken from the normalised text, so a line of blanks has already become empty
        // and means the whole list.
        const QString n = hospital::ListSearch::normalise(typed);
        QCOMPARE(n, read);
        QCOMPARE(int(hospital::ListSearch::modeOf(n)), mode);
    }

    // Letters beyond ASCII in any case and either Unicode form, stored or
    // typed; an ñ is no n.
    void namesMatchInAnyCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // Three spellings of one name: upper case, lower case, and the stored form with a
        // combining tilde. 7005, written with a plain n, must not be among them.
        const QStringList pena = {"7002", "7003", "7004"};
        QTest::newRow("ZUÑIGA") << "ZUÑIGA" << QStringList{"7001"};
        QTest::newRow("zuñiga") << "zuñiga" << QStringList{"7001"};
        QTest::newRow("start of it") << "zu" << QStringList{"7001"};
        QTest::newRow("PEÑA") << "PEÑA" << pena;
        QTest::newRow("peña") << "peña" << pena;
        QTest::newRow("decomposed ñ typed") << QStringLiteral("pen\u0303a") << pena;
        QTest::newRow("plain n") << "pena" << QStringList{"7005"};
        QTest::newRow("plain ASCII") << "gomez" << QStringList{"7006"};
    }
    void namesMatchInAnyCase()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        const QList<QPair<QString, QString>> stored = {
            {"7001", "Zuñiga"}, {"7002", "PEÑA"}, {"7003", "peña"}, {"7004", QStringLiteral("Pen\u0303a")},
            {"7005", "Pena"},   {"7006", "Gomez"}};
        for (const auto &[id, name] : stored)
            m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, 'X')"),
                         {id, name});
        QStringList got = allPages(doctors(), typed, 50);
        // Deleted before the comparison, because a failed QCOMPARE leaves the function at once and
        // the rows would then clash with those of the next case.
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoDoctor WHERE DoctorID LIKE '700%'"));
        // The search returns names in its own order; sorting by code makes the result comparable
        // with the expected list.
        got.sort();
        QCOMPARE(got, found);
    }

    // The name searches find their rows through an index on the upper-cased
    // name, not by reading every row.
    void nameSearchesStayOnAnIndex_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::newRow("patients") << "Patient_Data..tbMaster" << "ixMasterName";
        QTest::newRow("doctors") << "Build_File..tbCoDoctor" << "ixCoDoctorName";
    }
    void nameSearchesStayOnAnIndex()
    {
        QFETCH(QString, table);
        QFETCH(QString, index);
        // Turns "starts with PEÑA" into a range, from first up to but not including past. A range
        // on the upper-cased column can be read from an index on that same expression.
        const auto [first, past] = db::dialect::prefixBounds(db::dialect::upperText(QStringLiteral("peña")));
        const QString steps = queryPlan(*m_c,
                                        QStringLiteral("SELECT * FROM %1 t WHERE UPPER(t.LastName) >= ? AND UPPER(t.LastName) < ? "
                                                       "ORDER BY UPPER(t.LastName), UPPER(t.FirstName)")
                                            .arg(table),
                                        {first, past});
        QVERIFY2(planUses(steps, index), qPrintable(steps));
        // The index also has to supply the order. A separate sorting step would mean reading all
        // matches before the first page could be shown.
        QVERIFY2(!planSorts(steps), qPrintable(steps));
    }

    // Texts that look like SQL are only searched for.
    void typedTextIsNeverStatementText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("quote") << "O'BRIEN";
        QTest::newRow("or true") << "X' OR '1'='1";
        QTest::newRow("statement") << "'; DELETE FROM tbCoDoctor; --";
        // Must be taken as a plain character: as a wildcard it would match every doctor instead of
        // none.
        QTest::newRow("wildcards") << "%";
        // Starts with a digit, so this one takes the path for codes while the others above are
        // read as names.
        QTest::newRow("code with a quote") << "1' OR '1'='1";
    }
    void typedTextIsNeverStatementText()
    {
        QFETCH(QString, typed);
        const hospital::ListSearch search(doctors());
        QVERIFY(search.page(*m_c, typed).rows.isEmpty());
        QVERIFY(search.exact(*m_c, typed).isEmpty());
        // The 130 doctors from the loop and five others from the set-up: nothing was deleted by
        // the typed text, and earlier tests left no rows behind. number() is compared as a
        // floating-point value, hence 135.0.
        QCOMPARE(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoDoctor")).number(0), 135.0);
    }

    // The dialog holds a page and asks for the next one only when the list
    // is scrolled to its end.
    void dialogFetchesAPageAtATime()
    {
        ScriptedMessages messages;
        const hospital::ListSpec def = doctors();
        const hospital::ListSearch search(def);
        // Counts the calls of the function below, which is the dialog's way to its rows. That
        // function refers to the locals declared before the dialog, so they outlive it.
        int fetches = 0;
        db::Connection *c = m_c.get();
        hospital::SearchDialog dialog(
            def,
            [&](const QString &criteria, const QVariantList &after) {
                ++fetches;
                return search.page(*c, criteria, after);
            },
            QString());
        // The first page is already there when the constructor returns, before the window is
        // shown.
        QCOMPARE(dialog.listedRows(), hospital::ListSearch::PageSize);
        QCOMPARE(fetches, 1);
        QVERIFY(dialog.lblStatus->text().contains(QLatin1String("scroll down for more")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, 30000));
        dialog.grdList->scrollToBottom();
        // Scrolling may bring the next page only after events have been handled, so this waits and
        // retries. The new rows are added to the first page, and exactly one more fetch is allowed
        // for them.
        QTRY_COMPARE(dialog.listedRows(), 2 * hospital::ListSearch::PageSize);
        QCOMPARE(fetches, 2);
        // A new search starts from its own first page.
        dialog.txtCriteria->setText(QStringLiteral("REYES, A"));
        dialog.search();
        QCOMPARE(fetches, 3);
        // The new result replaces the two pages held so far. ANA is the only first name from the
        // loop that starts with A, and it gives 11 doctors named REYES (i = 1, 13, up to 121).
        QCOMPARE(dialog.listedRows(),
                 int(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoDoctor "
                                               "WHERE LastName = 'REYES' AND FirstName = 'ANA'"))
                         .number(0)));
        // With everything on one page the status no longer offers to scroll for more.
        QVERIFY(dialog.lblStatus->text().endsWith(QLatin1String("found. Enter chooses, Esc cancels.")));
        QVERIFY(messages.shown.isEmpty());
    }
};

LAB_TEST_MAIN(tst_SearchList)
#include "tst_searchlist.moc"
