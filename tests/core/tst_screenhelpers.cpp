/*
 * Drives the free functions of core/screenhelpers.h against small widgets built on the spot,
 * without a database. EntryScreen supplies the exam grid and the title array that the duplicate
 * check and the shadow title work on, while the heading and alignment tests use a bare FlexGrid.
 * Each table-driven test takes its cases from the _data slot of the same name, which Qt Test runs
 * first. The last test needs a shown, active window, because the select-all and upper-case helpers
 * take no widget and act on whatever has the focus.
 */
#include "core/screenhelpers.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/flexgrid.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A request-entry screen as far as the helpers see it: the exam grid and
// the title array.
struct EntryScreen : QWidget {
    EntryScreen()
    {
        grdInput = new QMGrid::ctlGrid(this);
        grdInput->setFixedRows(1);
        grdInput->setCols(10);
        grdInput->setRows(1);
        grdInput->RefreshGrid();
        grdInput->setFixedCols(1);
        auto *title = new QLabel(QStringLiteral("OUT-PATIENT REQUEST ENTRY"), this);
        title->setObjectName(QStringLiteral("lblHeader_0"));
        title->setGeometry(40, 20, 300, 24);
        QFont f = title->font();
        f.setPointSize(14);
        f.setBold(true);
        title->setFont(f);
        lblHeader << title;
    }
    // Lines 1 to n hold these codes; the grid keeps one more empty line.
    void setCodes(const QStringList &codes)
    {
        // Two codes give four rows: the heading in row 0, the codes in rows 1 and 2, and row 3
        // empty. Without codes the heading row is all there is.
        grdInput->setRows(codes.isEmpty() ? 1 : int(codes.size()) + 2);
        for (int i = 0; i < codes.size(); ++i)
            grdInput->Set_CellText(i + 1, 1, codes.at(i));
    }
    QMGrid::ctlGrid *grdInput = nullptr;
    core::LabelArray lblHeader;
};

} // namespace

class tst_ScreenHelpers : public QObject {
    Q_OBJECT

private slots:
    void duplicateExamLine_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("heading row only") << QStringList{} << 0 << "101" << false;
        QTest::newRow("only in the given row") << QStringList{"101", "102"} << 1 << "101" << false;
        QTest::newRow("in another row") << QStringList{"101", "102"} << 3 << "102" << true;
        QTest::newRow("given row skipped, another holds it") << QStringList{"101", "102", "101"} << 3 << "101" << true;
        QTest::newRow("letter case differs") << QStringList{"ABG1"} << 2 << "abg1" << false;
        QTest::newRow("blank differs") << QStringList{"101"} << 2 << "101 " << false;
        QTest::newRow("not on the list") << QStringList{"101", "102"} << 3 << "201" << false;
    }
    void duplicateExamLine()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(bool, duplicate);
        EntryScreen screen;
        screen.setCodes(codes);
        // The current row starts away from the row passed: with two codes, row 1 is tested from
        // row 3, and row 3 from row 1. Otherwise the check of Row() below would hold even if the
        // helper never moved it.
        screen.grdInput->setRow(row == 1 ? screen.grdInput->Rows() - 1 : 1);
        QCOMPARE(core::IsDuplicateGridEntry(row, code, &screen), duplicate);
        // The current row is the row passed, whatever it was before.
        QCOMPARE(screen.grdInput->Row(), row);
    }

    void gridHeaders_data()
    {
        QTest::addColumn<int>("cols");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("headings"); // columns 1 to cols - 1
        QTest::newRow("code browser") << 5 << "OVA ID?OVA?CLASS?Status?"
                                      << QStringList{"OVA ID", "OVA", "CLASS", "Status"};
        // A question mark closes each heading. Two closed pieces fill columns 1 and 2, and columns
        // 3 and 4 stay blank.
        QTest::newRow("fewer pieces than columns") << 5 << "OVA ID?OVA?" << QStringList{"OVA ID", "OVA", "", ""};
        QTest::newRow("text after the last mark") << 4 << "A?B?tail" << QStringList{"A", "B", ""};
        QTest::newRow("more pieces than columns") << 3 << "A?B?C?D?" << QStringList{"A", "B"};
        QTest::newRow("empty piece") << 4 << "A??C?" << QStringList{"A", "", "C"};
    }
    void gridHeaders()
    {
        QFETCH(int, cols);
        QFETCH(QString, pattern);
        QFETCH(QStringList, headings);
        ui::FlexGrid grid;
        grid.setRows(3);
        // Two columns are fewer than in any case above, so the helper has to widen the grid
        // itself. The mark in column 0 shows that the headings start at column 1 and leave the
        // first cell alone.
        grid.setCols(2);
        grid.setTextMatrix(0, 0, QStringLiteral("#"));
        core::SetGridHeaders(grid, cols, pattern);
        QCOMPARE(grid.Cols(), cols);
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("#"));
        QStringList written;
        for (int c = 1; c < cols; ++c)
            written << grid.TextMatrix(0, c);
        QCOMPARE(written, headings);
    }

    void gridAlignment_data()
    {
        QTest::addColumn<int>("cols");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QList<int>>("alignments");
        // A left mark gives 1 and a right mark 7. Seven marks meet five columns here, so the last
        // two are ignored.
        QTest::newRow("code browser") << 5 << "<|<|<|>|>|>|>" << QList<int>{1, 1, 1, 7, 7};
        QTest::newRow("centre") << 3 << "^><" << QList<int>{4, 7, 1};
        // Bars and blanks take up no column: the first real mark goes to column 0 and the second
        // to column 1. The -1 stands for a column that must keep the alignment it had.
        QTest::newRow("separators use no column") << 3 << "||>  ^" << QList<int>{7, 4, -1};
        QTest::newRow("short pattern") << 4 << ">" << QList<int>{7, -1, -1, -1};
    }
    void gridAlignment()
    {
        QFETCH(int, cols);
        QFETCH(QString, pattern);
        QFETCH(QList<int>, alignments);
        ui::FlexGrid grid;
        grid.setCols(cols);
        // Read before the helper runs, so that columns without a mark can be compared with the
        // grid's own default instead of a fixed number.
        QList<int> before;
        for (int c = 0; c < cols; ++c)
            before << grid.ColAlignment(c);
        core::SetGridAlignment(grid, pattern);
        QCOMPARE(grid.Cols(), cols);
        for (int c = 0; c < cols; ++c)
            QCOMPARE(grid.ColAlignment(c), alignments.at(c) < 0 ? before.at(c) : alignments.at(c));
    }

    void shadowHeader()
    {
        EntryScreen screen;
        // Qt does not show a child created in an already visible window until it is told to. With
        // the screen shown first, the isVisible() checks below prove that the helper shows its
        // copies.
        screen.show();
        core::MakeShadowHeader(&screen);
        QCOMPARE(screen.lblHeader.size(), 4);
        const QLabel *title = screen.lblHeader.at(0);
        QCOMPARE(title->geometry().topLeft(), QPoint(40, 20));
        // Entry i - 1 of both arrays belongs to copy i: with the title at (40, 20), the copies lie
        // at (39, 19), (41, 21) and (42, 22).
        const QPoint offsets[] = {{-1, -1}, {1, 1}, {2, 2}};
        const QColor colours[] = {screen.palette().color(QPalette::Window), QColor(192, 192, 192),
                                  screen.palette().color(QPalette::ButtonText)};
        for (int i = 1; i <= 3; ++i) {
            const QLabel *copy = screen.lblHeader.at(i);
            QCOMPARE(copy->text(), title->text());
            QCOMPARE(copy->font(), title->font());
            QCOMPARE(copy->size(), title->size());
            QVERIFY(copy->isVisible());
            QCOMPARE(copy->pos(), title->pos() + offsets[i - 1]);
            QCOMPARE(copy->palette().color(QPalette::WindowText), colours[i - 1]);
            QVERIFY(!copy->autoFillBackground());
        }
        // The title stays on top of its copies.
        const QObjectList &children = screen.children();
        // Qt keeps sibling widgets in stacking order, the topmost last, so a higher index means
        // nearer the viewer: the title, then copy 1, with copy 3 below them.
        QVERIFY(children.indexOf(screen.lblHeader.at(0)) > children.indexOf(screen.lblHeader.at(1)));
        QVERIFY(children.indexOf(screen.lblHeader.at(1)) > children.indexOf(screen.lblHeader.at(3)));
        // Once per screen.
        core::MakeShadowHeader(&screen);
        QCOMPARE(screen.lblHeader.size(), 4);
    }

    void selectAllAndUpperCase()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new QLineEdit(QStringLiteral("C1234L"), &window);
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("abc"));
        auto *list = new QListWidget(&window);
        auto *button = new QPushButton(QStringLiteral("&Save"), &window);
        for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(combo),
                           static_cast<QWidget *>(list), static_cast<QWidget *>(button)})
            layout->addWidget(w);
        window.show();
        window.activateWindow();
        // Focus only takes effect in the active window; without it the helpers would find no
        // focused widget to act on.
        QVERIFY(QTest::qWaitForWindowActive(&window, 30000));

        edit->setFocus();
        edit->setCursorPosition(2);
        core::SelectAllText();
        QCOMPARE(edit->selectedText(), QStringLiteral("C1234L"));
        int key = 'a';
        core::UpperCaseKey(key);
        QCOMPARE(key, int('A'));
        key = '5';
        core::UpperCaseKey(key);
        QCOMPARE(key, int('5'));

        combo->setFocus();
        key = 'n';
        core::UpperCaseKey(key);
        QCOMPARE(key, int('N'));
        core::SelectAllText();
        QVERIFY(!combo->lineEdit()->hasSelectedText());

        list->setFocus();
        key = 'n';
        core::UpperCaseKey(key);
        QCOMPARE(key, int('n'));

        button->setFocus();
        // Drops the selection left from the first step. With the button focused, the helper must
        // not reach back to the edit.
        edit->setSelection(0, 0);
        core::SelectAllText();
        QVERIFY(!edit->hasSelectedText());
        key = 'x';
        core::UpperCaseKey(key);
        QCOMPARE(key, int('x'));
    }
};

LAB_TEST_MAIN(tst_ScreenHelpers)
#include "tst_screenhelpers.moc"
