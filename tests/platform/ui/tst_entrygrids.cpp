/*
 * Drives two entry grids, GridEntry and LabEntry, through their own calls and through key events,
 * and pins down where they differ. Screen puts either grid in a window above a button, and the
 * layout helpers give it the columns of a reagent or a profile member screen. Cells can be written
 * before the window is shown, but a test that types first needs true from show(). GridEntry
 * refuses typing in locked columns and loses its headings on clearing; LabEntry opens chosen
 * columns for typing, keeps its headings and holds its row count when a row is removed.
 */
#include "platform/ui/grids/gridentry.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/grids/labentry.h"
#include "platform/ui/twips.h"
#include "tests/support/testmain.h"

#include <QPushButton>
#include <QVBoxLayout>

using LabgrdEntry::LabEntry;
using prjGridEntry::GridEntry;

namespace {

template <typename Grid>
struct Screen {
    QWidget window;
    Grid *grid = new Grid(&window);
    QPushButton *save = new QPushButton(QStringLiteral("&Save"), &window);
    Screen()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(save);
        window.resize(800, 500);
    }
    // Needs the window active before setFocus(), because hasFocus() stays false in an inactive
    // window. False means that key tests cannot be relied on, so callers wrap it in QVERIFY.
    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window, 30000))
            return false;
        grid->setFocus();
        return grid->hasFocus();
    }
};

// The reagent values layout: 17 columns, headings in row 0, values in row 1,
// the first four columns locked.
void layOutReagentEntry(GridEntry &g)
{
    g.setCols(17);
    for (int c = 0; c < 17; ++c) {
        g.setColWidth(c, c == 1 ? 0 : 1000);
        g.setCellText(0, c, QStringLiteral("H%1").arg(c));
    }
    // Columns 0 to 3 refuse typing, so column 4 is the first that takes it; the tests below pick
    // their columns by this.
    for (int c = 0; c <= 3; ++c)
        g.LockColumn(c, true);
}

// The profile member layout: 6 columns, 25 rows, codes and specimens typed.
void layOutMembers(LabEntry &g)
{
    g.setCols(6);
    // The heading takes row 0, so 25 rows leave room for members in rows 1 to 24.
    g.setRows(25);
    const QList<int> widths{500, 800, 2500, 800, 2000, 0};
    const QStringList headings{QString(), QStringLiteral("Code"), QStringLiteral("Exam Name"),
                               QStringLiteral("Sp.ID"), QStringLiteral("Specimen"), QString()};
    for (int c = 0; c < 6; ++c) {
        g.setColWidth(c, widths.at(c));
        g.setTextMatrix(0, c, headings.at(c));
    }
    // Only the code and the specimen code can be typed; Enter therefore goes from 1 to 3, then to
    // 1 on the next row.
    g.setColEditable(1, true);
    g.setColEditable(3, true);
}

// Lists one column below the heading, dropping empty cells only at the end. A gap in the middle
// stays, so a row cleared but not closed up shows: codes 1001, empty, 1003 come back as three
// entries.
QStringList column(LabEntry &g, int col)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

class tst_EntryGrids : public QObject {
    Q_OBJECT

private slots:
    void gridEntryCellTextByRowAndColumn()
    {
        Screen<GridEntry> s;
        layOutReagentEntry(*s.grid);
        s.grid->setCellText(1, 4, QStringLiteral("3.5"));
        QCOMPARE(s.grid->CellText(1, 4), QStringLiteral("3.5"));
        QCOMPARE(s.grid->CellText(0, 4), QStringLiteral("H4"));
        QCOMPARE(s.grid->Cols(), 17);
        // No row count was set in the layout; the heading and one entry row are there without it.
        QCOMPARE(s.grid->Rows(), 2);
        QVERIFY(s.show());
        s.grid->setRow(1);
        s.grid->setCol(5);
        QTest::keyClicks(s.grid, QStringLiteral("7.25"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->CellText(1, 5), QStringLiteral("7.25"));
        QCOMPARE(s.grid->Col(), 6); // Enter moved on along the entry row
    }

    void gridEntryColWidthZeroHidesTheColumn()
    {
        Screen<GridEntry> s;
        layOutReagentEntry(*s.grid);
        QCOMPARE(s.grid->ColWidth(1), 0);
        QVERIFY(s.grid->isColumnHidden(1));
        QCOMPARE(s.grid->ColWidth(2), 1000);
        QVERIFY(!s.grid->isColumnHidden(2));
        QCOMPARE(s.grid->columnWidth(2), ui::twipsToPixels(1000));
        s.grid->setColWidth(2, 0);
        QVERIFY(s.grid->isColumnHidden(2));
        s.grid->setColWidth(1, 1500);
        QVERIFY(!s.grid->isColumnHidden(1));
        // 1500 twips at 15 to the pixel (96 dots per inch) make 100 pixels.
        QCOMPARE(s.grid->columnWidth(1), 100);
        // The arrows pass over a hidden column.
        QVERIFY(s.show());
        // Column 1 is visible again and column 2 now hidden, so one Right from 1 has to land on 3.
        s.grid->setRow(1);
        s.grid->setCol(1);
        QTest::keyClick(s.grid, Qt::Key_Right);
        QCOMPARE(s.grid->Col(), 3);
    }

    void gridEntryLockedOrSwitchedOffTakesNoTyping()
    {
        Screen<GridEntry> s;
        layOutReagentEntry(*s.grid);
        s.grid->setCellText(1, 2, QStringLiteral("R01"));
        QVERIFY(s.show());
        s.grid->setRow(1);
        s.grid->setCol(2);
        QTest::keyClicks(s.grid, QStringLiteral("X"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->CellText(1, 2), QStringLiteral("R01"));
        // Column 4 is not locked, so only the switch for the whole grid can refuse the 9.
        s.grid->setEditable(false);
        s.grid->setCol(4);
        QTest::keyClicks(s.grid, QStringLiteral("9"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QVERIFY(s.grid->CellText(1, 4).isEmpty());
    }

    void gridEntryClearGridEmptiesEveryCell()
    {
        Screen<GridEntry> s;
        layOutReagentEntry(*s.grid);
        s.grid->setCellText(1, 4, QStringLiteral("3.5"));
        s.grid->ClearGrid();
        QCOMPARE(s.grid->Cols(), 17);
        QCOMPARE(s.grid->Rows(), 2);
        QVERIFY(s.grid->CellText(1, 4).isEmpty());
        QVERIFY(s.grid->CellText(0, 4).isEmpty());
        // Locks and widths belong to the layout, not to the cells.
        QCOMPARE(s.grid->ColWidth(1), 0);
        QVERIFY(s.show());
        s.grid->setRow(1);
        // Column 3 was locked by the layout; typing refused here shows that the lock outlived
        // ClearGrid().
        s.grid->setCol(3);
        QTest::keyClicks(s.grid, QStringLiteral("X"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QVERIFY(s.grid->CellText(1, 3).isEmpty());
    }

    void gridEntryHeadingFormatAndRowRemoval()
    {
        Screen<GridEntry> s;
        s.grid->ClearGrid();
        s.grid->setCols(6);
        s.grid->setRows(2);
        // Bars separate the columns, and a leading "<" does not become part of the heading. The
        // first field is a single blank and is kept as the text of column 0.
        s.grid->setFormatString(QStringLiteral(" |<Request No.|<Result Date/Time  |<Exam. Code  |<Exam. Name  |<Section"));
        QCOMPARE(s.grid->CellText(0, 1), QStringLiteral("Request No."));
        QCOMPARE(s.grid->CellText(0, 0), QStringLiteral(" "));
        QCOMPARE(s.grid->CellText(0, 5), QStringLiteral("Section"));
        s.grid->setRows(4);
        s.grid->setCellText(2, 1, QStringLiteral("L2"));
        s.grid->setCellText(3, 1, QStringLiteral("L3"));
        // Row 3 closes up into row 2 and the count drops from 4 to 3; LabEntry below keeps its
        // count instead.
        s.grid->RemoveRow(2);
        QCOMPARE(s.grid->Rows(), 3);
        QCOMPARE(s.grid->CellText(2, 1), QStringLiteral("L3"));
    }

    // Follows a clerk along row 1: Enter in column 1 goes to 3, and Enter in 3, the last editable
    // one, wraps to column 1 of row 2. The arrow, unlike Enter, may stop on the name column, where
    // typing is ignored.
    void labEntryTypesOnlyIntoEditableColumns()
    {
        Screen<LabEntry> s;
        layOutMembers(*s.grid);
        QVERIFY(s.show());
        QVERIFY(s.grid->setRow(1));
        // Column 0 is visible, yet Home stops at column 1, the first that can be typed.
        QTest::keyClick(s.grid, Qt::Key_Home);
        QCOMPARE(s.grid->Col(), 1);
        QTest::keyClicks(s.grid, QStringLiteral("1001"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->Col(), 3); // Enter passes over the name column
        QTest::keyClicks(s.grid, QStringLiteral("BL"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->Row(), 2);
        QCOMPARE(s.grid->Col(), 1);
        QCOMPARE(s.grid->TextMatrix(1, 1), QStringLiteral("1001"));
        QCOMPARE(s.grid->TextMatrix(1, 3), QStringLiteral("BL"));
        QVERIFY(s.grid->setRow(1));
        QTest::keyClick(s.grid, Qt::Key_Right); // onto the name column
        QCOMPARE(s.grid->Col(), 2);
        QTest::keyClicks(s.grid, QStringLiteral("X"));
        QVERIFY(s.grid->TextMatrix(1, 2).isEmpty());
        QVERIFY(s.grid->CellText().isEmpty());
    }

    void labEntryKeyDownSeesTheTypedText()
    {
        Screen<LabEntry> s;
        layOutMembers(*s.grid);
        QStringList seen;
        // Plays the screen's search: the handler runs while the typed text is still readable
        // through CellText(), and what it writes into the cell must win over the typing when Enter
        // moves on.
        QObject::connect(s.grid, &LabEntry::KeyDown, s.grid, [&](int &key, int shift) {
            Q_UNUSED(shift)
            if (key != ui::keys::Enter || s.grid->Col() != 1)
                return;
            seen << s.grid->CellText();
            // The screen's search writes the exam it found.
            s.grid->setTextMatrix(s.grid->Row(), 1, QStringLiteral("1001"));
            s.grid->setTextMatrix(s.grid->Row(), 2, QStringLiteral("CBC"));
        });
        QVERIFY(s.show());
        QVERIFY(s.grid->setRow(1));
        QTest::keyClicks(s.grid, QStringLiteral("cbc"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(seen, QStringList{QStringLiteral("cbc")});
        QCOMPARE(s.grid->TextMatrix(1, 1), QStringLiteral("1001"));
        QCOMPARE(s.grid->TextMatrix(1, 2), QStringLiteral("CBC"));
        QCOMPARE(s.grid->Col(), 3);
    }

    void labEntryF3AsTheProfileScreenHandlesIt_data()
    {
        QTest::addColumn<bool>("typing");
        QTest::newRow("on a cell") << false;
        QTest::newRow("while typing") << true;
    }
    // Both rows must give the same result: F3 on row 2 removes 1002, 1003 moves up, and a
    // half-typed 77 must not land in the row that took its place.
    void labEntryF3AsTheProfileScreenHandlesIt()
    {
        QFETCH(bool, typing);
        Screen<LabEntry> s;
        layOutMembers(*s.grid);
        for (int r = 1; r <= 3; ++r)
            s.grid->setTextMatrix(r, 1, QStringLiteral("100%1").arg(r));
        QObject::connect(s.grid, &LabEntry::KeyDown, s.grid, [&](int &key, int) {
            if (key == ui::keys::F3) {
                s.grid->setCellText(QString());
                s.grid->RemoveRow(s.grid->Row());
            }
        });
        QVERIFY(s.show());
        QVERIFY(s.grid->setRow(2));
        QTest::keyClick(s.grid, Qt::Key_Home);
        if (typing)
            QTest::keyClicks(s.grid, QStringLiteral("77"));
        QTest::keyClick(s.grid, Qt::Key_F3);
        QCOMPARE(column(*s.grid, 1), (QStringList{QStringLiteral("1001"), QStringLiteral("1003")}));
        QCOMPARE(s.grid->Rows(), 25); // the grid keeps room for 24 members
        QCOMPARE(s.grid->TextMatrix(0, 1), QStringLiteral("Code"));
    }

    void labEntryClearGridKeepsHeadingsAndRows()
    {
        Screen<LabEntry> s;
        layOutMembers(*s.grid);
        s.grid->setTextMatrix(1, 0, QStringLiteral("1"));
        // Row 24 is the last one and column 4 is closed to typing; code may write there all the
        // same.
        s.grid->setTextMatrix(24, 4, QStringLiteral("Blood"));
        s.grid->ClearGrid();
        QCOMPARE(s.grid->Rows(), 25);
        QCOMPARE(s.grid->TextMatrix(0, 2), QStringLiteral("Exam Name"));
        QVERIFY(s.grid->TextMatrix(1, 0).isEmpty());
        QVERIFY(s.grid->TextMatrix(24, 4).isEmpty());
    }

    // The first setRow(3) counts once, the repeat of the same row adds nothing, and Down to row 4
    // makes the second change.
    void labEntryRaisesRowColChangeForEveryMove()
    {
        Screen<LabEntry> s;
        layOutMembers(*s.grid);
        int changes = 0;
        QObject::connect(s.grid, &LabEntry::RowColChange, s.grid, [&] { ++changes; });
        QVERIFY(s.show());
        QVERIFY(s.grid->setRow(3));
        QVERIFY(s.grid->setRow(3));
        QTest::keyClick(s.grid, Qt::Key_Down);
        QCOMPARE(changes, 2);
        QCOMPARE(s.grid->Row(), 4);
    }

    // The profile screen loads members row after row, making the next row
    // current after each: a 25th member finds no row instead of taking the
    // 24th, and the clerk's Down on the last row stays there.
    void labEntryRefusesARowPastItsLast()
    {
        Screen<LabEntry> s;
        layOutMembers(*s.grid);
        QStringList loaded;
        int refused = 0;
        QVERIFY(s.grid->setRow(1));
        // Members 1 to 24 fill rows 1 to 24 with codes 1001 to 1024. After the 24th, setRow(25)
        // returns false and the cursor stays, so the 25th pass ends before it can write over row
        // 24.
        for (int member = 1; member <= 25; ++member) {
            if (refused > 0)
                break;
            const int row = s.grid->Row();
            s.grid->setTextMatrix(row, 1, QStringLiteral("%1").arg(1000 + member));
            loaded << s.grid->TextMatrix(row, 1);
            if (!s.grid->setRow(row + 1))
                ++refused;
        }
        QCOMPARE(loaded.size(), 24);
        QCOMPARE(refused, 1);
        QCOMPARE(s.grid->Row(), 24);
        QCOMPARE(s.grid->TextMatrix(24, 1), QStringLiteral("1024"));
        QCOMPARE(column(*s.grid, 1), loaded);
        QVERIFY(!s.grid->setRow(-1));
        QCOMPARE(s.grid->Row(), 24);

        QVERIFY(s.show());
        QTest::keyClick(s.grid, Qt::Key_Down);
        QCOMPARE(s.grid->Row(), 24);
        QTest::keyClick(s.grid, Qt::Key_Up);
        QCOMPARE(s.grid->Row(), 23);
        QCOMPARE(s.grid->Rows(), 25);
    }
};

LAB_TEST_MAIN(tst_EntryGrids)
#include "tst_entrygrids.moc"
