// A long list read a page at a time: the pages of a select, and a list grid
// bound to one that reads on as the user scrolls or moves down.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/paging.h"
#include "platform/ui/grids/flexgrid.h"
#include "tests/support/fixture.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QScrollBar>
#include <QSignalSpy>

using ui::FlexGrid;

namespace {

constexpr int kRows = 130;


} // namespace

class tst_PagedList : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> m_db;
    db::ConnectionPtr m_c;

    // Names that repeat, so that a page can end inside a run of one name.
    db::PagedSelect names(int pageSize = 50)
    {
        db::PagedSelect s;
        s.columns = {{QStringLiteral("Name"), QStringLiteral("t.Name")}, {QStringLiteral("Code"), QStringLiteral("t.Code")}};
        s.from = QStringLiteral("Laboratory..tbPagedTest t");
        s.order = {{QStringLiteral("t.Name")}, {QStringLiteral("t.Code"), true}};
        s.pageSize = pageSize;
        return s;
    }

    // Every row in the list's order: names ascending, codes descending.
    QStringList expectedCodes()
    {
        return testsupport::columnTexts(m_c->query(QStringLiteral("SELECT Name, Code FROM Laboratory..tbPagedTest ORDER BY Name, Code DESC")), 1);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<testsupport::TestDatabase>(false);
        m_c = m_db->open();
        m_c->execute(QStringLiteral("CREATE TABLE Laboratory.tbPagedTest (Code TEXT PRIMARY KEY, Name TEXT NOT NULL)"));
        for (int i = 0; i < kRows; ++i)
            m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbPagedTest (Code, Name) VALUES (?, ?)"),
                         {QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("NAME %1").arg(i / 7)});
    }

    // Each page starts right after the row that ended the one before, in the
    // order's own directions; a finishing step runs on every page's rows.
    void pagesFollowEachOther_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::newRow("pages of 50") << 50;
        QTest::newRow("pages of 7, ending on a name") << 7;
        QTest::newRow("one page holds all") << 200;
        QTest::newRow("last page exactly full") << 65;
    }
    void pagesFollowEachOther()
    {
        QFETCH(int, pageSize);
        db::PagedSelect s = names(pageSize);
        s.finish = [](QVariantList &row) { row[0] = row.at(0).toString().toLower(); };
        db::Recordset rs = db::pagedQuery(*m_c, s);
        QCOMPARE(rs.recordCount(), qMin(pageSize, kRows));
        QCOMPARE(rs.hasMoreRows(), pageSize < kRows);
        while (rs.hasMoreRows())
            QVERIFY(rs.fetchMoreRows() > 0);
        QCOMPARE(rs.fetchMoreRows(), 0);
        QCOMPARE(testsupport::columnTexts(rs, 1), expectedCodes());
        for (const QString &name : testsupport::columnTexts(rs, 0))
            QVERIFY2(name.startsWith(QStringLiteral("name ")), qPrintable(name));
    }

    void aClosedConnectionEndsTheList()
    {
        db::ConnectionPtr own = m_db->open();
        db::Recordset rs = db::pagedQuery(*own, names());
        own.reset();
        QVERIFY_THROWS_EXCEPTION(db::DbError, rs.fetchMoreRows());
    }

    // A bound list reads on: scrolled to its end, Down past its last row,
    // Page Down onto it; every row once, in order, told as it comes.
    void theGridReadsOnAsItIsScrolled_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("scroll bar to the end") << "scroll";
        QTest::newRow("Down on the last row") << "down";
        QTest::newRow("Page Down") << "pagedown";
    }
    void theGridReadsOnAsItIsScrolled()
    {
        QFETCH(QString, how);
        FlexGrid g;
        g.resize(400, 300);
        g.setFixedCols(0);
        db::Recordset rs = db::pagedQuery(*m_c, names());
        g.setDataSource(rs);
        rs.close(); // the grid keeps the rest of the list
        QVERIFY(testsupport::showActive(&g));
        g.setFocus();
        QSignalSpy fetched(&g, &FlexGrid::RowsFetched);
        QCOMPARE(g.Rows(), 51);
        for (int guard = 0; guard < 100 && g.Rows() < kRows + 1; ++guard) {
            if (how == QLatin1String("scroll")) {
                g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
            } else if (how == QLatin1String("down")) {
                g.setRow(g.Rows() - 1);
                QTest::keyClick(&g, Qt::Key_Down);
            } else {
                g.setRow(g.Rows() - 2);
                QTest::keyClick(&g, Qt::Key_PageDown);
            }
            QCoreApplication::processEvents();
        }
        QCOMPARE(g.Rows(), kRows + 1);
        QStringList codes;
        for (int r = 1; r < g.Rows(); ++r)
            codes << g.TextMatrix(r, 1);
        QCOMPARE(codes, expectedCodes());
        QCOMPARE(fetched.size(), 2);
        QCOMPARE(fetched.at(0).at(0).toInt(), 51);
        QCOMPARE(fetched.at(0).at(1).toInt(), 100);
        QCOMPARE(fetched.at(1).at(1).toInt(), kRows);
        QVERIFY(!g.canFetchMoreRows());
    }

    // Down on the last row of a page moves onto the first row of the next.
    void downMovesOntoTheNextPage()
    {
        FlexGrid g;
        g.resize(400, 300);
        g.setFixedCols(0);
        g.setDataSource(db::pagedQuery(*m_c, names()));
        g.show();
        g.setRow(50);
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.Row(), 51);
        QCOMPARE(g.TextMatrix(51, 1), expectedCodes().at(50));
    }

    // A page that cannot be read is told; the list ends where it stands.
    // A list emptied or bound anew reads no more of the old one.
    void aFailedPageEndsTheList()
    {
        testsupport::ScriptedMessages messages;
        db::ConnectionPtr own = m_db->open();
        FlexGrid g;
        g.setFixedCols(0);
        g.setDataSource(db::pagedQuery(*own, names()));
        own.reset();
        QVERIFY(g.canFetchMoreRows());
        QVERIFY(!g.fetchMoreRows());
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.last().startsWith(QStringLiteral("The rest of the list cannot be read: ")));
        QCOMPARE(g.Rows(), 51);
        QVERIFY(!g.canFetchMoreRows());

        g.setDataSource(db::pagedQuery(*m_c, names()));
        QVERIFY(g.canFetchMoreRows());
        g.Clear();
        QVERIFY(!g.canFetchMoreRows());
        g.setDataSource(db::pagedQuery(*m_c, names()));
        g.setRows(20);
        QVERIFY(!g.canFetchMoreRows());
        g.setDataSource(db::Recordset({QStringLiteral("Name")}, {{QStringLiteral("ONE")}}));
        QVERIFY(!g.canFetchMoreRows());
    }
};

LAB_TEST_MAIN(tst_PagedList)
#include "tst_pagedlist.moc"
