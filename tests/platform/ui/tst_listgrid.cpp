/*
 * Checks how a list grid takes in a recordset and what it does with it afterwards: its texts,
 * size, sorting, cursor moves, key events, scrolling and the looks of single cells. A test binds
 * rows with setDataSource and reads them back as texts, where row 0 is the heading and record n
 * stands in row n. The current cell is the state most calls share: the Cell... members act on it
 * and setSort takes its column, so a test sets Row and Col before using them. The scrolling and
 * key tests also need a window on screen.
 */
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "tests/support/fixture.h"
#include "tests/support/testmain.h"

#include "platform/db/connection.h"

using ui::FlexGrid;

namespace {

// Bound to a grid, the three records stand in rows 1 to 3. The second has a null date, which the
// grid has to show as an empty text.
db::Recordset visits()
{
    return db::Recordset({QStringLiteral("FullName"), QStringLiteral("IdNum"), QStringLiteral("AdmDate")},
                         {{QStringLiteral("CRUZ, ANA"), QStringLiteral("V100"), QStringLiteral("2026-01-02")},
                          {QStringLiteral("DELA PAZ, JOSE"), QStringLiteral("V101"), QVariant()},
                          {QStringLiteral("REYES, LUZ"), QStringLiteral("V102"), QStringLiteral("2026-01-04")}});
}

// Counts from column 0, so a fixed column is included and puts an empty text at the front of the
// expected list.
QStringList rowTexts(const FlexGrid &g, int row)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << g.TextMatrix(row, c);
    return out;
}

// Starts below the fixed rows, so the result holds data only and a heading check has to be made
// separately.
QStringList columnTexts(const FlexGrid &g, int col)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

} // namespace

class tst_ListGrid : public QObject {
    Q_OBJECT

private slots:
    void bindingKeepsTheColumnOrder_data()
    {
        QTest::addColumn<int>("fixedCols");
        QTest::addColumn<QStringList>("heading");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("no fixed column")
            << 0 << QStringList{QStringLiteral("FullName"), QStringLiteral("IdNum"), QStringLiteral("AdmDate")}
            << QStringList{QStringLiteral("DELA PAZ, JOSE"), QStringLiteral("V101"), QString()};
        // The fixed column is added to the three of the result and does not take the place of one,
        // so every field moves one column to the right.
        QTest::newRow("a fixed column before the result")
            << 1
            << QStringList{QString(), QStringLiteral("FullName"), QStringLiteral("IdNum"), QStringLiteral("AdmDate")}
            << QStringList{QString(), QStringLiteral("DELA PAZ, JOSE"), QStringLiteral("V101"), QString()};
    }
    void bindingKeepsTheColumnOrder()
    {
        QFETCH(int, fixedCols);
        QFETCH(QStringList, heading);
        QFETCH(QStringList, second);
        FlexGrid g;
        // Sizes given before the bind are replaced by it: three records and a heading make 4 rows,
        // and the columns become 3 without a fixed column or 4 with one.
        g.setCols(4);
        g.setRows(2);
        g.setFixedRows(1);
        g.setFixedCols(fixedCols);
        db::Recordset rs = visits();
        g.setDataSource(rs);
        rs.close(); // the grid keeps its own rows
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.Cols(), 3 + fixedCols);
        QCOMPARE(rowTexts(g, 0), heading);
        QCOMPARE(rowTexts(g, 2), second);
        // Binding leaves the cursor on the first cell outside the fixed ones: row 1, and column 0
        // or 1 depending on fixedCols.
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), fixedCols);
    }

    // The select names its columns in another order than the table does, and ORDER BY turns round
    // the order of the inserts. The grid has to follow the query in both.
    void bindingAProcedureResultShowsItsColumnsInOrder()
    {
        testsupport::TestDatabase database(false);
        db::ConnectionPtr c = database.open();
        c->execute(QStringLiteral("CREATE TABLE Laboratory.tbList (Code TEXT, Amount NUMERIC, Name TEXT)"));
        c->execute(QStringLiteral("INSERT INTO Laboratory..tbList (Code, Amount, Name) VALUES (?, ?, ?)"),
                   {QStringLiteral("B"), 20, QStringLiteral("Second")});
        c->execute(QStringLiteral("INSERT INTO Laboratory..tbList (Code, Amount, Name) VALUES (?, ?, ?)"),
                   {QStringLiteral("A"), 10.5, QStringLiteral("First")});
        // FixedCols is not set here, so the expected rows show the grid's starting state: one
        // fixed column, seen as the empty first text.
        FlexGrid g;
        g.setDataSource(c->query(QStringLiteral("SELECT Name, Code, Amount FROM Laboratory..tbList ORDER BY Code")));
        QCOMPARE(rowTexts(g, 0), (QStringList{QString(), QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Amount")}));
        QCOMPARE(rowTexts(g, 1), (QStringList{QString(), QStringLiteral("First"), QStringLiteral("A"), QStringLiteral("10.5")}));
        QCOMPARE(rowTexts(g, 2), (QStringList{QString(), QStringLiteral("Second"), QStringLiteral("B"), QStringLiteral("20")}));
    }

    void anEmptyResultLeavesTheHeadingRowOnly()
    {
        FlexGrid g;
        g.setFixedCols(0);
        // Without records the columns still give the heading, and no blank data row is added below
        // it.
        g.setDataSource(db::Recordset({QStringLiteral("Code"), QStringLiteral("Name")}, {}));
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(rowTexts(g, 0), (QStringList{QStringLiteral("Code"), QStringLiteral("Name")}));
    }

    void writtenTextsStayBesideTheResult()
    {
        FlexGrid g;
        g.setFixedCols(0);
        g.setDataSource(visits());
        // Exchange two columns the way the result-entry list does.
        g.setTextMatrix(0, 0, QStringLiteral("Patient"));
        for (int r = 1; r < g.Rows(); ++r) {
            // The old text is held in a because the next line overwrites column 0 before column 1
            // is written.
            const QString a = g.TextMatrix(r, 0);
            g.setTextMatrix(r, 0, g.TextMatrix(r, 1));
            g.setTextMatrix(r, 1, a);
        }
        QCOMPARE(rowTexts(g, 0).first(), QStringLiteral("Patient"));
        QCOMPARE(columnTexts(g, 0), (QStringList{QStringLiteral("V100"), QStringLiteral("V101"), QStringLiteral("V102")}));
        QCOMPARE(columnTexts(g, 1).last(), QStringLiteral("REYES, LUZ"));
        // Widening the grid keeps the bound columns; the new one is empty.
        g.setCols(5);
        // Five columns less the three bound ones leave two empty texts at the end; the exchanged
        // texts in columns 0 and 1 are still there.
        QCOMPARE(rowTexts(g, 3), (QStringList{QStringLiteral("V102"), QStringLiteral("REYES, LUZ"),
                                             QStringLiteral("2026-01-04"), QString(), QString()}));
        // Clear empties the cells but keeps the grid's size, 4 rows by 5 columns.
        g.Clear();
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.Cols(), 5);
        QVERIFY(rowTexts(g, 1).join(QString()).isEmpty());
    }

    // Order 1 is ascending and 2 descending. As texts, 100 would come before 9; by value the order
    // is 9, 10.5, 100. A text that is no number goes after the numbers, and descending is the
    // exact reverse.
    void sortOrdersNumbersAsNumbers_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("ascending") << 1
                                   << QStringList{QStringLiteral("9"), QStringLiteral("10.5"), QStringLiteral("100"), QStringLiteral("n/a")}
                                   << QStringList{QStringLiteral("c"), QStringLiteral("a"), QString(), QStringLiteral("b")};
        QTest::newRow("descending") << 2
                                    << QStringList{QStringLiteral("n/a"), QStringLiteral("100"), QStringLiteral("10.5"), QStringLiteral("9")}
                                    << QStringList{QStringLiteral("b"), QString(), QStringLiteral("a"), QStringLiteral("c")};
    }
    void sortOrdersNumbersAsNumbers()
    {
        QFETCH(int, order);
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, marks);
        FlexGrid g;
        g.setFixedCols(0);
        g.setDataSource(db::Recordset({QStringLiteral("Amount"), QStringLiteral("Mark")},
                                      {{10.5, QVariant()}, {QStringLiteral("n/a"), QVariant()}, {100, QVariant()}, {9, QVariant()}}));
        // Marks written into the rows travel with them.
        g.setTextMatrix(1, 1, QStringLiteral("a"));
        // Row 3, the amount 100, gets no mark, so the empty text in the expected marks has to
        // follow 100 to its new place.
        g.setTextMatrix(2, 1, QStringLiteral("b"));
        g.setTextMatrix(4, 1, QStringLiteral("c"));
        // setSort orders by the current column, so the column is chosen first.
        g.setCol(0);
        g.setRedraw(false);
        g.setSort(order);
        g.setRedraw(true);
        QCOMPARE(columnTexts(g, 0), amounts);
        QCOMPARE(columnTexts(g, 1), marks);
        // The heading is a fixed row and takes no part in the sort.
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("Amount"));
    }

    void movesRaiseTheCellEventsAndSelectTheRow()
    {
        FlexGrid g;
        g.setFixedCols(0);
        g.setDataSource(visits());
        QStringList events;
        // The handlers read Row and Col at the moment of the signal: LeaveCell still sees the old
        // cell, EnterCell already the new one.
        connect(&g, &FlexGrid::LeaveCell, &g, [&] { events << QStringLiteral("leave %1,%2").arg(g.Row()).arg(g.Col()); });
        connect(&g, &FlexGrid::EnterCell, &g, [&] { events << QStringLiteral("enter %1,%2").arg(g.Row()).arg(g.Col()); });
        connect(&g, &FlexGrid::RowColChange, &g, [&] { events << QStringLiteral("change"); });
        g.setRow(2);
        // Setting the row it is already on raises no event, so the list below holds one move.
        g.setRow(2);
        QCOMPARE(events, (QStringList{QStringLiteral("leave 1,0"), QStringLiteral("enter 2,0"), QStringLiteral("change")}));
        // Stretches the selection from column 0 to column 2 within row 2; the cells of row 1 stay
        // outside it.
        g.setColSel(g.Cols() - 1);
        QCOMPARE(g.ColSel(), 2);
        QVERIFY(g.isSelectedCell(2, 2));
        QVERIFY(!g.isSelectedCell(1, 2));
        g.setCol(1); // a move gathers the selection back to the cell
        QCOMPARE(g.ColSel(), 1);
    }

    void keysReachTheScreenFirst()
    {
        QWidget window;
        auto *g = new FlexGrid(&window);
        g->setFixedCols(0);
        g->setDataSource(visits());
        window.resize(600, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, 30000));
        g->setFocus();
        int picks = 0;
        // The handler gets the key by reference. Setting it to 0 uses the key up, as a screen does
        // when Enter picks a row.
        connect(g, &FlexGrid::KeyPress, g, [&](int &ascii) {
            if (ascii == ui::keys::Enter && g->Row() > 0) {
                ascii = 0;
                ++picks;
            }
        });
        QList<int> downs;
        connect(g, &FlexGrid::KeyDown, g, [&](int &key, int) { downs << key; });
        QTest::keyClick(g, Qt::Key_Down);
        // Binding put the cursor on row 1, so one Down reaches row 2.
        QCOMPARE(g->Row(), 2);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(picks, 1);
        QCOMPARE(g->Row(), 2); // Enter does not move in a list
        QCOMPARE(downs, (QList<int>{ui::keys::Down, ui::keys::Enter}));
    }

    void topRowAndVisibility()
    {
        QWidget window;
        auto *g = new FlexGrid(&window);
        g->setFixedCols(0);
        // Record i stands in row i + 1, so 200 records fill rows 1 to 200, far more than 300
        // pixels can show.
        QList<QVariantList> rows;
        for (int i = 0; i < 200; ++i)
            rows.append({i, QStringLiteral("Name %1").arg(i)});
        g->setDataSource(db::Recordset({QStringLiteral("No"), QStringLiteral("Name")}, rows));
        g->resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
        QCOMPARE(g->TopRow(), 1);
        QVERIFY(g->RowIsVisible(1));
        QVERIFY(!g->RowIsVisible(150));
        g->setTopRow(150);
        QCOMPARE(g->TopRow(), 150);
        QVERIFY(g->RowIsVisible(150));
        QVERIFY(!g->RowIsVisible(1));
        QVERIFY(g->RowIsVisible(0)); // the heading row stays in view
        g->setRow(150);
        g->setCol(1);
        // CellTop speaks of the current cell, so after moving to row 150 it has to agree with
        // RowPos for that row.
        QCOMPARE(g->CellTop(), g->RowPos(150));
        QVERIFY(g->CellWidth() > 0);
        QCOMPARE(g->CellHeight(), g->RowHeight(150));
    }

    // Each look is set on one cell: the picture on 2,0, the colour on 2,1 and the bold font on
    // 0,1. Going back to those cells and to 1,1 shows that no look has spread along a row or
    // column.
    void cellLooksBelongToOneCell()
    {
        FlexGrid g;
        g.setFixedCols(1);
        g.setDataSource(visits());
        QPixmap mark(8, 8);
        mark.fill(Qt::red);
        g.setRow(2);
        g.setCol(0);
        g.setCellPicture(mark);
        g.setCellPictureAlignment(4);
        g.setCol(1);
        g.setCellBackColor(QColor(0, 255, 255));
        g.setRow(0);
        g.setCellFontBold(true);
        g.setRow(2);
        g.setCol(0);
        QVERIFY(!g.CellPicture().isNull());
        g.setCol(1);
        QCOMPARE(g.CellBackColor(), QColor(0, 255, 255));
        QVERIFY(!g.CellFontBold());
        g.setRow(1);
        QVERIFY(g.CellPicture().isNull());
        QVERIFY(g.CellBackColor() != QColor(0, 255, 255));
        g.setRow(0);
        QVERIFY(g.CellFontBold());
        // The heading's font has to be found through the model too, under section 1 of the
        // horizontal header.
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), true);
    }

    void formatStringGivesHeadingsAlignmentsAndWidths()
    {
        FlexGrid g;
        g.setCols(2);
        g.setFixedCols(0);
        // A bar parts the columns, and the sign before a heading aligns it: < gives 1, ^ gives 4
        // and > gives 7. Three parts raise the two columns to three, and the longer heading gets
        // the wider column.
        g.setFormatString(QStringLiteral("<Code|^Name|>Amount"));
        QCOMPARE(g.Cols(), 3);
        QCOMPARE(rowTexts(g, 0), (QStringList{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Amount")}));
        QCOMPARE(g.ColAlignment(0), 1);
        QCOMPARE(g.ColAlignment(1), 4);
        QCOMPARE(g.ColAlignment(2), 7);
        QVERIFY(g.ColWidth(2) > g.ColWidth(0));
        // Widths and heights given later take over, field by field.
        g.setColWidth(0, 3500);
        g.setRowHeight(0, 600);
        QCOMPARE(g.ColWidth(0), 3500);
        QCOMPARE(g.RowHeight(0), 600);
    }
};

// The .moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
LAB_TEST_MAIN(tst_ListGrid)
#include "tst_listgrid.moc"
