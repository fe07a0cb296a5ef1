/*
 * Runs ctlGrid as a request-entry screen uses it: typed codes, look-ups, drop-downs, deleted
 * lines, validation on leaving and keys passed on. EntryScreen configures the grid and logs its
 * numbered events with the cursor, row count and cell text of that moment; tests send keys and
 * compare log and cells. Event 14 hands its handler the key code by reference, and what the
 * handler does to cursor, focus and code decides where the grid goes next. Row 0 is the heading; a
 * code typed into the last line makes it an entered one, with an empty line below while the row
 * limit allows.
 */
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/twips.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using QMGrid::ctlGrid;

namespace {

// A window with the exam grid laid out as the request-entry screens lay it
// out, inside its table frame, and the button that follows it.
struct EntryScreen {
    QWidget window;
    // A frame of its own, so that a test can disable the table while a list elsewhere in the
    // window stays usable.
    QFrame *table = new QFrame(&window);
    ctlGrid *grid = new ctlGrid(table);
    QPushButton *next = new QPushButton(QStringLiteral("Save/&Next"), &window);
    QStringList events;

    // Repeats a screen's set-up calls in their order: a refresh with a single row empties the
    // grid, then the second row is added as the entry line. Headings come after that, since a
    // refresh at one row would wipe them, as refreshGridKeepsTheLinesUnlessEmptied() shows.
    EntryScreen()
    {
        auto *tableLayout = new QVBoxLayout(table);
        tableLayout->addWidget(grid);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(table);
        layout->addWidget(next);
        window.resize(900, 400);
        // 112 is the code F1 arrives with; some look-up tests swap in 13, the code of Enter.
        grid->setLookupKey(112);
        grid->setNextControl(next);
        grid->setEscapeKey(27);
        grid->setGridOption(true);
        grid->setFixedRows(1);
        grid->setFixedCols(0);
        grid->setCols(15);
        grid->setRows(1);
        grid->RefreshGrid();
        grid->setFixedCols(1);
        grid->setRows(2);
        grid->RefreshGrid();
        // Widths are in twips, with 15 to a pixel at 96 dots per inch; at 10 a column such as 4 is
        // hidden but still holds text that the handlers write.
        grid->SetColumnWidths({100, 700, 4700, 1250, 10, 1500, 510, 1150, 10, 1150, 10, 4700, 1150, 10, 10});
        const QStringList headings{QString(), QStringLiteral("Code"), QStringLiteral("Exam Description"),
                                   QStringLiteral("Type"), QStringLiteral("Sp.ID"), QStringLiteral("Specimen"),
                                   QStringLiteral("Qty"), QStringLiteral("Item Price"), QStringLiteral("Price"),
                                   QStringLiteral("Amount")};
        for (int c = 0; c < headings.size(); ++c)
            grid->Set_CellText(0, c, headings.at(c));
        // The third argument picks the editor: 3 makes column 1 the look-up column, 2 gives column
        // 3 a drop-down, 0 takes the editor away. Items are split at line breaks, and the closing
        // one adds no empty item.
        grid->SetColumnEditor(1, 1, 3, QString());
        grid->SetColumnEditor(1, 3, 2, QStringLiteral("ROUTINE\r\nSTAT\r\n"));
        grid->SetColumnFormat(6, 4);
        grid->SetColumnFormat(9, 100);
        // Leaves columns 1, 3 and 5 open. Enter therefore walks 1, 3, 5 and then to column 1 of
        // the next line, the path that the expected cursor places below rest on.
        for (int c : {2, 4, 9, 8, 7, 6, 10, 11, 12, 13, 14})
            grid->LockColumn(c);

        // Connected before any handler a test adds, and Qt calls slots in connection order, so
        // each entry shows the state before that handler changes it.
        QObject::connect(grid, &ctlGrid::Event9_CellEntered, grid, [this] { log(QStringLiteral("9")); });
        QObject::connect(grid, &ctlGrid::Event11_LineMarked, grid, [this] { log(QStringLiteral("11")); });
        QObject::connect(grid, &ctlGrid::Event12_LookupKey, grid, [this] { log(QStringLiteral("12")); });
        QObject::connect(grid, &ctlGrid::Event13_CellEdited, grid, [this] { log(QStringLiteral("13")); });
        // Event 14 comes for other keys too, letters included; logging three codes keeps the
        // expected lists short.
        QObject::connect(grid, &ctlGrid::Event14_Key, grid, [this](int &key) {
            if (key == ui::keys::Enter || key == ui::keys::F3 || key == ui::keys::F1)
                log(QStringLiteral("14:%1").arg(key));
        });
        QObject::connect(grid, &ctlGrid::Event15_GridLeft, grid, [this] { log(QStringLiteral("15")); });
    }
    // Each event with where the cursor and the typed text stood when it came.
    void log(const QString &event)
    {
        events << QStringLiteral("%1@%2,%3 rows %4 [%5]")
                      .arg(event)
                      .arg(grid->Row())
                      .arg(grid->Col())
                      .arg(grid->Rows())
                      .arg(grid->CellText());
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window, 30000))
            return false;
        grid->setFocus();
        grid->setRow(1);
        grid->setCol(1);
        // Cleared last, so that nothing raised by showing, focusing or placing the cursor is in
        // the log a test reads.
        events.clear();
        return grid->hasFocus();
    }
    QVBoxLayout *layout() { return static_cast<QVBoxLayout *>(window.layout()); }
    // A screen's handler of Enter (event 14 with code 13), given the column.
    void onEnter(std::function<void(int col, int &key)> handler)
    {
        // The handler may change the key as well as the cursor, because the code travels by
        // reference from the grid through this lambda.
        QObject::connect(grid, &ctlGrid::Event14_Key, grid, [this, handler](int &key) {
            if (key == ui::keys::Enter)
                handler(grid->Col(), key);
        });
    }
    // Types a code into a line and presses Enter. Given the entry line, it adds a line below if
    // the row limit allows; the cursor ends wherever the grid or a test's handler takes it, so
    // callers place it again before going on.
    void enterLine(int row, const QString &code)
    {
        grid->setRow(row);
        grid->setCol(1);
        QTest::keyClicks(grid, code);
        QTest::keyClick(grid, Qt::Key_Return);
    }
};

// Key presses of another control, as a screen's KeyPress handler gets them.
class KeyHook : public QObject {
public:
    // Becomes a child of the control it watches and is deleted with it, which is why the tests
    // create hooks with new and keep no pointer.
    KeyHook(QWidget *control, std::function<void(int key)> onKey) : QObject(control), m_onKey(std::move(onKey))
    {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Up and Down pass through so that a list can still move its choice. Any other key is
            // reported and swallowed, so the control never acts on it.
            if (key != Qt::Key_Up && key != Qt::Key_Down) {
                m_onKey(key);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int key)> m_onKey;
};

// Stands in for a screen's search by code: description, quantity 1 and 150.00 in columns 8 and 9.
// Handlers call it from event 14, when the typed code can be read through CellText().
void fillLine(ctlGrid *g, int row, const QString &code)
{
    g->Set_CellText(row, 1, code);
    g->Set_CellText(row, 2, QStringLiteral("EXAM ") + code);
    g->Set_CellText(row, 6, 1);
    g->Set_CellText(row, 8, QStringLiteral("150.00"));
    g->Set_CellText(row, 9, QStringLiteral("150.00"));
}

} // namespace

class tst_ExamGrid : public QObject {
    Q_OBJECT

private slots:
    void setUpLeavesTheHeadingsAndOneEntryLine()
    {
        EntryScreen s;
        QCOMPARE(s.grid->Rows(), 2);
        QCOMPARE(s.grid->Cols(), 15);
        QCOMPARE(s.grid->Get_CellText(0, 1), QStringLiteral("Code"));
        QCOMPARE(s.grid->Get_CellText(1, 1), QString());
    }

    void typedCodeRaisesTheEventsInOrderAndMovesOn()
    {
        EntryScreen s;
        QVERIFY(s.show());
        QTest::keyClicks(s.grid, QStringLiteral("1001"));
        QCOMPARE(s.grid->CellText(), QStringLiteral("1001"));
        QCOMPARE(s.grid->Get_CellText(1, 1), QString()); // not written until committed
        // Enter commits first: event 13 reports the edit and 14 the key, both with the cursor
        // still at 1,1 and already three rows; event 9 follows once the cursor has reached 1,3,
        // where the cell is empty.
        QTest::keyClick(s.grid, Qt::Key_Return);
        // The typed line became an entered line before the events: the
        // screens find it as line Rows - 2.
        QCOMPARE(s.events, (QStringList{QStringLiteral("13@1,1 rows 3 [1001]"), QStringLiteral("14:13@1,1 rows 3 [1001]"),
                                        QStringLiteral("9@1,3 rows 3 [1001]").replace(QStringLiteral("[1001]"), QStringLiteral("[]"))}));
        QCOMPARE(s.grid->Get_CellText(1, 1), QStringLiteral("1001"));
        QCOMPARE(s.grid->Row(), 1);
        QCOMPARE(s.grid->Col(), 3); // the next unlocked column
        QVERIFY(s.grid->Get_CellText(2, 1).isEmpty());
    }

    void aClerkEntersAWholeRequestWithoutTheMouse()
    {
        EntryScreen s;
        // A screen that fills a line from its code and takes the specimen
        // from the type, as the request-entry screens do.
        QObject::connect(s.grid, &ctlGrid::Event14_Key, s.grid, [&s](int &key) {
            if (key != ui::keys::Enter)
                return;
            ctlGrid *g = s.grid;
            const int row = g->Row();
            if (g->Col() == 1) {
                g->Set_CellText(row, 2, QStringLiteral("EXAM ") + g->Get_CellText(row, 1));
                g->Set_CellText(row, 6, 1);
                g->Set_CellText(row, 9, QStringLiteral("150.00"));
                // The cursor is set where it already stands, so the grid moves on from column 1 to
                // 3.
                g->setCol(1);
            } else if (g->Col() == 3) {
                g->Set_CellText(row, 5, QStringLiteral("Blood"));
                // With the cursor placed on column 5, the grid's own move goes from there to the
                // next line; the clerk never stops at the specimen.
                g->setCol(5);
            }
        });
        QVERIFY(s.show());
        // Keys go to the widget with the focus, as a real keyboard's do. The first letter opens
        // the cell's editor, which then has the focus, so sending everything to the grid would not
        // follow the same path.
        auto type = [](const QString &text) {
            QWidget *w = QApplication::focusWidget();
            QVERIFY(w);
            QTest::keyClicks(w, text);
        };
        auto press = [](Qt::Key key) {
            QWidget *w = QApplication::focusWidget();
            QVERIFY(w);
            QTest::keyClick(w, key);
        };
        type(QStringLiteral("1001"));
        QVERIFY(QApplication::focusWidget() != s.grid); // typing went into the cell's editor
        press(Qt::Key_Return);
        QCOMPARE(s.grid->Col(), 3);
        type(QStringLiteral("S"));
        press(Qt::Key_Return);
        QCOMPARE(s.grid->Row(), 2); // on to the entry line
        QCOMPARE(s.grid->Col(), 1);
        type(QStringLiteral("1002"));
        press(Qt::Key_Return);
        type(QStringLiteral("R"));
        press(Qt::Key_Return);
        press(Qt::Key_Tab);
        QVERIFY(s.next->hasFocus());

        // Heading, two requests and the empty entry line make 4 rows.
        QCOMPARE(s.grid->Rows(), 4);
        QCOMPARE(s.grid->Get_CellText(1, 1), QStringLiteral("1001"));
        QCOMPARE(s.grid->Get_CellText(1, 3), QStringLiteral("STAT"));
        QCOMPARE(s.grid->Get_CellText(1, 5), QStringLiteral("Blood"));
        QCOMPARE(s.grid->Get_CellText(2, 2), QStringLiteral("EXAM 1002"));
        QCOMPARE(s.grid->Get_CellText(2, 3), QStringLiteral("ROUTINE"));
        QVERIFY(s.grid->Get_CellText(3, 1).isEmpty());
        // 150.00 twice; the empty entry line at the end of the range adds 0.
        QCOMPARE(s.grid->ColumnSum(9, 1, s.grid->Rows() - 1), 300.0);
    }

    // Losing the focus has to write the cell and raise event 13 exactly once; a second one would
    // make a screen handle the same edit twice.
    void leavingTheCellKeepsTheTyping()
    {
        EntryScreen s;
        QVERIFY(s.show());
        QTest::keyClicks(s.grid, QStringLiteral("1001"));
        s.next->setFocus(); // as a click on the button would
        QCOMPARE(s.grid->Get_CellText(1, 1), QStringLiteral("1001"));
        QCOMPARE(s.grid->Rows(), 3);
        QCOMPARE(s.events.filter(QRegularExpression(QStringLiteral("^13@"))).size(), 1);
        QVERIFY(s.next->hasFocus());
    }

    // Each row gives the full event log. With Enter as look-up key the look-up comes between event
    // 14 and the move to 1,3; with F1 there is no event 9, because the cursor stays.
    void lookUpKeyRaisesTheLookUpEventAndMovesOn_data()
    {
        QTest::addColumn<int>("lookupKey");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Enter as look-up key")
            << 13 << int(Qt::Key_Return)
            << QStringList{QStringLiteral("13@1,1 rows 3 [1001]"), QStringLiteral("14:13@1,1 rows 3 [1001]"),
                           QStringLiteral("12@1,1 rows 3 [1001]"), QStringLiteral("9@1,3 rows 3 []")};
        QTest::newRow("F1 keeps the cursor")
            << 112 << int(Qt::Key_F1)
            << QStringList{QStringLiteral("13@1,1 rows 3 [1001]"), QStringLiteral("14:112@1,1 rows 3 [1001]"),
                           QStringLiteral("12@1,1 rows 3 [1001]")};
    }
    void lookUpKeyRaisesTheLookUpEventAndMovesOn()
    {
        QFETCH(int, lookupKey);
        QFETCH(int, key);
        QFETCH(QStringList, expected);
        EntryScreen s;
        s.grid->setLookupKey(lookupKey);
        QVERIFY(s.show());
        QTest::keyClicks(s.grid, QStringLiteral("1001"));
        QTest::keyClick(s.grid, Qt::Key(key));
        QCOMPARE(s.events, expected);
    }

    void lookUpKeyActsOnlyInLookUpColumns()
    {
        EntryScreen s;
        QVERIFY(s.show());
        // Column 5 has no look-up editor, so F1 there raises no event 12; back in column 1 the
        // same key raises it once.
        s.grid->setCol(5);
        QTest::keyClick(s.grid, Qt::Key_F1);
        QVERIFY(s.events.filter(QRegularExpression(QStringLiteral("^12@"))).isEmpty());
        s.grid->setCol(1);
        QTest::keyClick(s.grid, Qt::Key_F1);
        QCOMPARE(s.events.filter(QRegularExpression(QStringLiteral("^12@1,1"))).size(), 1);
    }

    void withoutLookUpColumnTheLookUpKeyActsOnTheEntryLine()
    {
        EntryScreen s;
        s.grid->SetColumnEditor(1, 1, 0, QString()); // no look-up column left
        s.grid->setLookupKey(13);
        s.grid->setRows(4);
        s.grid->Set_CellText(1, 1, QStringLiteral("1001"));
        s.grid->Set_CellText(2, 1, QStringLiteral("1002"));
        QVERIFY(s.show());
        s.grid->setCol(3);
        QTest::keyClick(s.grid, Qt::Key_Return); // a loaded line
        s.grid->setRow(3);
        s.grid->setCol(1);
        QTest::keyClick(s.grid, Qt::Key_Return); // the entry line
        const QStringList lookups = s.events.filter(QRegularExpression(QStringLiteral("^12@")));
        QCOMPARE(lookups.size(), 1);
        QVERIFY2(lookups.first().startsWith(QStringLiteral("12@3,1")), qPrintable(lookups.first()));
    }

    void theGridMovesOnFromWhereTheScreenPutTheCursor()
    {
        EntryScreen s;
        QObject::connect(s.grid, &ctlGrid::Event14_Key, s.grid, [&s](int &key) {
            if (key == ui::keys::Enter && s.grid->Col() == 1)
                s.grid->setCol(5); // as the code entry sends the cursor on
        });
        QVERIFY(s.show());
        QTest::keyClicks(s.grid, QStringLiteral("1001"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        // From column 5 the next unlocked cell is on the next line.
        QCOMPARE(s.grid->Row(), 2);
        QCOMPARE(s.grid->Col(), 1);
    }

    void keyCodeSetToZeroStopsTheGrid()
    {
        EntryScreen s;
        s.grid->setRows(3);
        s.grid->Set_CellText(1, 1, QStringLiteral("1001"));
        QObject::connect(s.grid, &ctlGrid::Event14_Key, s.grid, [](int &key) {
            if (key == ui::keys::F3 || key == 'X')
                key = 0;
        });
        QVERIFY(s.show());
        QTest::keyClick(s.grid, Qt::Key_F3);
        QTest::keyClick(s.grid, Qt::Key_X);
        QCOMPARE(s.grid->Rows(), 3);
        QCOMPARE(s.grid->Get_CellText(1, 1), QStringLiteral("1001"));
        QCOMPARE(s.grid->CellText(), QStringLiteral("1001"));
    }

    void lockedColumnTakesNoTyping_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("entered line") << 1;
        QTest::newRow("second entered line") << 2;
        QTest::newRow("entry line") << 3;
    }
    void lockedColumnTakesNoTyping()
    {
        QFETCH(int, row);
        EntryScreen s;
        s.grid->setRows(4);
        s.grid->Set_CellText(1, 1, QStringLiteral("1001"));
        s.grid->Set_CellText(2, 1, QStringLiteral("1002"));
        s.grid->Set_CellText(1, 2, QStringLiteral("CBC"));
        QVERIFY(s.show());
        for (int col : {2, 6}) {
            const QString before = s.grid->Get_CellText(row, col);
            s.grid->setRow(row);
            s.grid->setCol(col);
            QTest::keyClicks(s.grid, QStringLiteral("99"));
            QTest::keyClick(s.grid, Qt::Key_Delete);
            QTest::keyClick(s.grid, Qt::Key_Backspace);
            QCOMPARE(s.grid->Get_CellText(row, col), before);
            QCOMPARE(s.grid->CellText(), before);
        }
        QVERIFY(s.events.filter(QRegularExpression(QStringLiteral("^13@"))).isEmpty());
        // Unlocking lets the same cells take typing.
        s.grid->UnlockColumn(6);
        s.grid->setRow(row);
        s.grid->setCol(6);
        QTest::keyClicks(s.grid, QStringLiteral("2"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->Get_CellText(row, 6), QStringLiteral("2"));
    }

    void dropDownColumnOffersItsItems()
    {
        EntryScreen s;
        QVERIFY(s.show());
        s.grid->setCol(3);
        QTest::keyClick(s.grid, Qt::Key_F4);
        // The drop-down is looked for among the grid's children only after F4 has opened the cell.
        auto *list = s.grid->findChild<QComboBox *>();
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("ROUTINE"));
        QCOMPARE(list->itemText(1), QStringLiteral("STAT"));
        // The popup closes first, then Escape ends the editing; the cell must stay empty and no
        // event 13 may come, which the count of 2 at the end confirms: one for STAT, one for
        // ROUTINE.
        list->hidePopup();
        QTest::keyClick(s.grid, Qt::Key_Escape);
        QVERIFY(s.grid->Get_CellText(1, 3).isEmpty());

        // A letter picks the item that begins with it; Enter takes it.
        QTest::keyClick(s.grid, Qt::Key_S);
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->Get_CellText(1, 3), QStringLiteral("STAT"));
        // Enter moved on to column 5, so the cursor is brought back.
        s.grid->setCol(3);
        QTest::keyClick(s.grid, Qt::Key_R);
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->Get_CellText(1, 3), QStringLiteral("ROUTINE"));
        QCOMPARE(s.events.filter(QRegularExpression(QStringLiteral("^13@1,3"))).size(), 2);
    }

    // A cell counts as a plain decimal or as 0. " 1,250.00 " loses its blanks and separator and
    // with -50 gives 1200; "+2." still counts as 2, while 1e3 and 0x10, which strtod() would
    // accept, count nothing.
    void columnSum_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<double>("sum");
        QTest::newRow("empty cells count 0") << QStringList{QString(), QString()} << 0.0;
        QTest::newRow("money texts") << QStringList{QStringLiteral("150.00"), QStringLiteral(".50"), QString()} << 150.5;
        QTest::newRow("other text counts 0") << QStringList{QStringLiteral("12"), QStringLiteral("abc"), QStringLiteral("3")}
                                             << 15.0;
        QTest::newRow("blanks and separators") << QStringList{QStringLiteral(" 1,250.00 "), QStringLiteral("-50")} << 1200.0;
        QTest::newRow("no words of numbers") << QStringList{QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("-Infinity"),
                                                            QStringLiteral("NaN"), QStringLiteral("5")}
                                             << 5.0;
        QTest::newRow("only plain decimals") << QStringList{QStringLiteral("1e3"), QStringLiteral("0x10"), QStringLiteral("1.5.0"),
                                                            QStringLiteral("+2."), QStringLiteral("."), QStringLiteral("-")}
                                             << 2.0;
    }
    void columnSum()
    {
        QFETCH(QStringList, cells);
        QFETCH(double, sum);
        EntryScreen s;
        // Heading, one line for each cell and the empty entry line, where the summed range ends
        // and which adds 0.
        s.grid->setRows(int(cells.size()) + 2);
        for (int i = 0; i < cells.size(); ++i)
            s.grid->Set_CellText(i + 1, 9, cells.at(i));
        QCOMPARE(s.grid->ColumnSum(9, 1, s.grid->Rows() - 1), sum);
    }

    void numbersBecomePlainText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QVariant(1) << QStringLiteral("1");
        QTest::newRow("fraction") << QVariant(187.5) << QStringLiteral("187.5");
        // 0.1 + 0.2 is stored as slightly more than 0.3, so printing with full precision would
        // show the rounding error; the cell has to read 0.3. Text such as ".00" is not
        // reformatted.
        QTest::newRow("sum of fractions") << QVariant(0.1 + 0.2) << QStringLiteral("0.3");
        QTest::newRow("text") << QVariant(QStringLiteral(".00")) << QStringLiteral(".00");
    }
    void numbersBecomePlainText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        EntryScreen s;
        s.grid->Set_CellText(1, 9, value);
        QCOMPARE(s.grid->Get_CellText(1, 9), text);
    }

    void f3DeletesTheCurrentLineAndKeepsOneEntryLine_data()
    {
        // codesAfter lists the lines that remain, the empty entry line last. On the entry line
        // itself F3 loses nothing: two codes and one empty line are still there.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("codesAfter");
        QTest::newRow("middle line") << 3 << 2 << QStringList{QStringLiteral("1001"), QStringLiteral("1003"), QString()};
        QTest::newRow("first line") << 3 << 1 << QStringList{QStringLiteral("1002"), QStringLiteral("1003"), QString()};
        QTest::newRow("only line") << 1 << 1 << QStringList{QString()};
        QTest::newRow("entry line") << 2 << 3 << QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QString()};
    }
    void f3DeletesTheCurrentLineAndKeepsOneEntryLine()
    {
        QFETCH(int, lines);
        QFETCH(int, row);
        QFETCH(QStringList, codesAfter);
        EntryScreen s;
        QVERIFY(s.show());
        for (int i = 1; i <= lines; ++i)
            s.enterLine(i, QStringLiteral("100%1").arg(i));
        QCOMPARE(s.grid->Rows(), lines + 2);
        s.grid->setRow(row);
        // F3 takes the whole line though the cursor stands in the Type column.
        s.grid->setCol(3);
        QTest::keyClick(s.grid, Qt::Key_F3);
        QStringList codes;
        for (int r = 1; r < s.grid->Rows(); ++r)
            codes << s.grid->Get_CellText(r, 1);
        QCOMPARE(codes, codesAfter);
        // The heading is the extra row: three codes start with 5 rows, and deleting one leaves 3
        // entries in codesAfter and 4 rows.
        QCOMPARE(s.grid->Rows(), int(codesAfter.size()) + 1);
        QCOMPARE(s.grid->Get_CellText(0, 1), QStringLiteral("Code"));
        // The cursor keeps its line number, where the next line has moved in, unless the grid
        // became shorter than that.
        QCOMPARE(s.grid->Row(), qMin(row, s.grid->Rows() - 1));
    }

    void f3WhileTypingDropsTheTypingAndTheLine()
    {
        EntryScreen s;
        QVERIFY(s.show());
        s.enterLine(1, QStringLiteral("1001"));
        s.enterLine(2, QStringLiteral("1002"));
        s.grid->setRow(1);
        s.grid->setCol(5);
        QTest::keyClicks(s.grid, QStringLiteral("BLO"));
        QTest::keyClick(s.grid, Qt::Key_F3);
        QCOMPARE(s.grid->Rows(), 3);
        QCOMPARE(s.grid->Get_CellText(1, 1), QStringLiteral("1002"));
        QVERIFY(s.grid->Get_CellText(1, 5).isEmpty());
    }

    void rowsCountsTheHeadingRow()
    {
        EntryScreen s;
        QVERIFY(s.show());
        QCOMPARE(s.grid->Rows(), 2);
        s.enterLine(1, QStringLiteral("1001"));
        QCOMPARE(s.grid->Rows(), 3);
        s.enterLine(2, QStringLiteral("1002"));
        QCOMPARE(s.grid->Rows(), 4);
        // Lines 1 to Rows - 2 are the entered ones; Rows - 1 is empty.
        QCOMPARE(s.grid->Get_CellText(s.grid->Rows() - 2, 1), QStringLiteral("1002"));
        QVERIFY(s.grid->Get_CellText(s.grid->Rows() - 1, 1).isEmpty());
        // Writing into an entered line, or leaving the entry line alone,
        // adds no line.
        s.grid->Set_CellText(1, 3, QStringLiteral("STAT"));
        QCOMPARE(s.grid->Rows(), 4);
    }

    // F1 does not move the cursor, so the new line does not depend on moving on; the code the
    // handler writes into column 1 makes the line an entered one.
    void aLineFilledByTheLookUpGetsAnEntryLineBelow()
    {
        EntryScreen s;
        QObject::connect(s.grid, &ctlGrid::Event12_LookupKey, s.grid, [&s] {
            s.grid->Set_CellText(s.grid->Row(), 1, QStringLiteral("1001"));
            s.grid->Set_CellText(s.grid->Row(), 2, QStringLiteral("CBC"));
        });
        QVERIFY(s.show());
        QTest::keyClick(s.grid, Qt::Key_F1);
        QCOMPARE(s.grid->Rows(), 3);
        QVERIFY(s.grid->Get_CellText(2, 1).isEmpty());
    }

    void maxRowsStopsTheEntryLine()
    {
        EntryScreen s;
        // The limit counts the heading: 3 rows hold two codes, and the second one fills the last
        // row with no entry line after it.
        s.grid->setMaxRows(3);
        QVERIFY(s.show());
        s.enterLine(1, QStringLiteral("1001"));
        s.enterLine(2, QStringLiteral("1002"));
        QCOMPARE(s.grid->Rows(), 3);
        QCOMPARE(s.grid->Get_CellText(2, 1), QStringLiteral("1002"));
    }

    void settingRowAndColMovesTheCursor()
    {
        EntryScreen s;
        QVERIFY(s.show());
        s.enterLine(1, QStringLiteral("1001"));
        s.enterLine(2, QStringLiteral("1002"));
        // The two entered lines logged events of their own; only the moves by setRow() and
        // setCol() are to be judged.
        s.events.clear();
        s.grid->setRow(1);
        s.grid->setCol(5);
        QCOMPARE(s.grid->Row(), 1);
        QCOMPARE(s.grid->Col(), 5);
        QVERIFY(s.events.isEmpty()); // the screens' moves raise no event
        QTest::keyClicks(s.grid, QStringLiteral("Blood"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->Get_CellText(1, 5), QStringLiteral("Blood"));
        QCOMPARE(s.grid->Get_CellText(2, 5), QString());
    }

    void arrowsMoveAndRaiseTheCellEvent()
    {
        EntryScreen s;
        QVERIFY(s.show());
        s.enterLine(1, QStringLiteral("1001"));
        s.grid->setRow(1);
        s.grid->setCol(1);
        s.events.clear();
        QTest::keyClick(s.grid, Qt::Key_Right); // onto a locked column: the cursor may stand there
        QCOMPARE(s.grid->Col(), 2);
        QTest::keyClick(s.grid, Qt::Key_Right);
        QCOMPARE(s.grid->Col(), 3);
        QTest::keyClick(s.grid, Qt::Key_Right); // the hidden column 4 is passed over
        QCOMPARE(s.grid->Col(), 5);
        QTest::keyClick(s.grid, Qt::Key_Down);
        QCOMPARE(s.grid->Row(), 2);
        QTest::keyClick(s.grid, Qt::Key_Up);
        QTest::keyClick(s.grid, Qt::Key_Up); // the heading row is not a line
        QCOMPARE(s.grid->Row(), 1);
        QCOMPARE(s.events.filter(QStringLiteral("9@")).size(), 5);
    }

    void escapeAbandonsTheTyping()
    {
        EntryScreen s;
        QVERIFY(s.show());
        s.enterLine(1, QStringLiteral("1001"));
        s.grid->setRow(1);
        s.grid->setCol(1);
        QTest::keyClicks(s.grid, QStringLiteral("2002"));
        QTest::keyClick(s.grid, Qt::Key_Escape);
        // The cell shows its stored code again, and with no edit the row count stays at 3.
        QCOMPARE(s.grid->CellText(), QStringLiteral("1001"));
        QCOMPARE(s.grid->Rows(), 3);
    }

    void tabLeavesForTheNextControl()
    {
        EntryScreen s;
        QVERIFY(s.show());
        QTest::keyClicks(s.grid, QStringLiteral("1001"));
        // Tab writes the typed code, raises event 15 and hands the focus to the control given to
        // setNextControl().
        QTest::keyClick(s.grid, Qt::Key_Tab);
        QCOMPARE(s.grid->Get_CellText(1, 1), QStringLiteral("1001"));
        QVERIFY(s.next->hasFocus());
        QVERIFY(s.events.join(QLatin1Char(' ')).contains(QStringLiteral("15@")));
    }

    void refreshGridKeepsTheLinesUnlessEmptied()
    {
        EntryScreen s;
        s.grid->setRows(3);
        s.grid->Set_CellText(1, 1, QStringLiteral("1001"));
        s.grid->setRows(4);
        s.grid->RefreshGrid();
        QCOMPARE(s.grid->Get_CellText(1, 1), QStringLiteral("1001"));
        QCOMPARE(s.grid->Get_CellText(0, 1), QStringLiteral("Code"));
        // Cut down to the heading row and refreshed, the grid forgets lines and headings alike;
        // the earlier refresh at 4 rows kept both.
        s.grid->setRows(1);
        s.grid->RefreshGrid();
        s.grid->setRows(2);
        QCOMPARE(s.grid->Rows(), 2);
        QVERIFY(s.grid->Get_CellText(1, 1).isEmpty());
        QVERIFY(s.grid->Get_CellText(0, 1).isEmpty());
        // Column settings outlive the refresh: widths, locks, editors.
        QCOMPARE(s.grid->columnWidth(2), ui::twipsToPixels(4700));
        QVERIFY(s.grid->isColumnHidden(4));
        QVERIFY(s.show());
        s.grid->setCol(2);
        QTest::keyClicks(s.grid, QStringLiteral("x"));
        QTest::keyClick(s.grid, Qt::Key_Return);
        QVERIFY(s.grid->Get_CellText(1, 2).isEmpty());
        s.grid->setCol(3);
        QTest::keyClick(s.grid, Qt::Key_S);
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->Get_CellText(1, 3), QStringLiteral("STAT"));
    }

    void doubleClickOnALinesFixedCellMarksIt()
    {
        EntryScreen s;
        // Column 0 is only 100 twips, a few pixels, in the normal layout; widened, it gives the
        // double click a clear target.
        s.grid->SetColumnWidths({500});
        s.grid->setRows(3);
        s.grid->Set_CellText(1, 1, QStringLiteral("1001"));
        QVERIFY(s.show());
        s.grid->setRow(2);
        const QRect cell = s.grid->visualRect(s.grid->model()->index(0, 0));
        QTest::mouseDClick(s.grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(s.grid->Row(), 1);
        QVERIFY(s.events.join(QLatin1Char(' ')).contains(QStringLiteral("11@1,1")));
    }

    // A specimen list opened from the Enter of the specimen column takes the
    // focus; the clerk's choice lands on the exam's own line, not on the entry
    // line the grid would have moved on to.
    void aPickListOpenedFromTheKeyWritesOntoTheUsersLine_data()
    {
        QTest::addColumn<QString>("pick");
        // While a list holds the focus the cursor stays at 1,5; otherwise it goes on to 2,1.
        QTest::addColumn<int>("rowAfterEnter");
        QTest::addColumn<int>("colAfterEnter");
        QTest::newRow("list in the window, table disabled") << QStringLiteral("disable table") << 1 << 5;
        QTest::newRow("list in the window gets the focus") << QStringLiteral("focus list") << 1 << 5;
        // A modal list that closed within the handler gave the focus back:
        // the grid moves on as for any Enter.
        QTest::newRow("modal list closed within the handler") << QStringLiteral("modal") << 2 << 1;
    }
    void aPickListOpenedFromTheKeyWritesOntoTheUsersLine()
    {
        QFETCH(QString, pick);
        QFETCH(int, rowAfterEnter);
        QFETCH(int, colAfterEnter);
        EntryScreen s;
        auto *specimens = new QListWidget(&s.window);
        specimens->addItems({QStringLiteral("01 Blood"), QStringLiteral("02 Serum")});
        specimens->hide();
        s.layout()->addWidget(specimens);
        // Writes into the grid's current row, which is right only if the cursor stayed on the
        // exam's line. The table is enabled before setFocus(), since a disabled widget cannot take
        // the focus, and the cursor goes to column 6 last.
        auto closeList = [&s, specimens](bool take) {
            ctlGrid *g = s.grid;
            if (take && specimens->currentItem()) {
                const QString item = specimens->currentItem()->text();
                // "02 Serum" splits at the blank: from section 1 on it is the name, and section 0
                // is the code for hidden column 4.
                g->Set_CellText(g->Row(), 5, item.section(QLatin1Char(' '), 1));
                g->Set_CellText(g->Row(), 4, item.section(QLatin1Char(' '), 0, 0));
            }
            specimens->hide();
            s.table->setEnabled(true);
            g->setFocus();
            g->setCol(6);
        };
        // Return takes the current item; a key other than Up, Down or Return closes the list
        // without writing.
        new KeyHook(specimens, [closeList](int key) { closeList(key == Qt::Key_Return); });
        s.onEnter([&](int col, int &) {
            ctlGrid *g = s.grid;
            if (col == 1) {
                fillLine(g, g->Row(), g->CellText());
                g->setCol(1);
            } else if (col == 5) {
                if (pick == QLatin1String("modal")) {
                    QDialog list(&s.window);
                    auto *box = new QLineEdit(&list);
                    box->setFocus();
                    // The timer fires inside the loop that exec() starts and closes the dialog, so
                    // the handler returns with the focus back in the grid and the move to 2,1
                    // follows.
                    QTimer::singleShot(0, &list, &QDialog::accept);
                    list.exec();
                    g->Set_CellText(g->Row(), 5, QStringLiteral("Serum"));
                    g->Set_CellText(g->Row(), 4, QStringLiteral("02"));
                    return;
                }
                // Disabling the table takes the focus from the grid by itself; in the other case
                // only setFocus() on the list does.
                if (pick == QLatin1String("disable table"))
                    s.table->setEnabled(false);
                specimens->show();
                // Starts on Blood, so the single Down later chooses Serum.
                specimens->setCurrentRow(0);
                specimens->setFocus();
            }
        });
        QVERIFY(s.show());
        auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1001"));
        press(Qt::Key_Return);
        press(Qt::Key_Return); // Type left empty: on to the specimen
        QCOMPARE(s.grid->Col(), 5);
        // SER is written on Enter and then replaced by the chosen Serum in the same cell.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("SER"));
        press(Qt::Key_Return);
        QCOMPARE(s.grid->Row(), rowAfterEnter);
        QCOMPARE(s.grid->Col(), colAfterEnter);
        if (pick != QLatin1String("modal")) {
            QVERIFY(specimens->hasFocus());
            press(Qt::Key_Down);
            press(Qt::Key_Return);
            QVERIFY(s.grid->hasFocus());
            QCOMPARE(s.grid->Row(), 1);
            QCOMPARE(s.grid->Col(), 6);
        }
        QCOMPARE(s.grid->Get_CellText(1, 5), QStringLiteral("Serum"));
        QCOMPARE(s.grid->Get_CellText(1, 4), QStringLiteral("02"));
        // The entry line stayed empty and no line was added.
        QCOMPARE(s.grid->Rows(), 3);
        for (int c = 1; c < s.grid->Cols(); ++c)
            QVERIFY2(s.grid->Get_CellText(2, c).isEmpty(), qPrintable(QString::number(c)));
    }

    // A stray Enter in the Type column of the entry line, whose handler
    // writes ROUTINE, None and 0.00 there, makes no line without an exam.
    void aScreensWriteIntoTheEntryLineAddsNoLine()
    {
        EntryScreen s;
        s.onEnter([&s](int col, int &) {
            ctlGrid *g = s.grid;
            const int row = g->Row();
            if (col == 1) {
                fillLine(g, row, g->CellText());
                g->setCol(1);
            } else if (col == 3) {
                g->Set_CellText(row, 3, QStringLiteral("ROUTINE"));
                g->Set_CellText(row, 4, QStringLiteral("0"));
                g->Set_CellText(row, 5, QStringLiteral("None"));
                g->Set_CellText(row, 9, QStringLiteral("0.00"));
                g->setCol(5);
            }
        });
        QVERIFY(s.show());
        s.enterLine(1, QStringLiteral("1001"));
        QCOMPARE(s.grid->Rows(), 3);
        s.grid->setRow(2);
        s.grid->setCol(3);
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->Get_CellText(2, 5), QStringLiteral("None"));
        QCOMPARE(s.grid->Rows(), 3);
        // Every line up to Rows - 2 holds an exam, as the save checks.
        for (int r = 1; r <= s.grid->Rows() - 2; ++r)
            QVERIFY(!s.grid->Get_CellText(r, 1).isEmpty());
        // A user's typing in another column of the entry line neither.
        s.grid->setFocus();
        s.grid->setRow(2);
        s.grid->setCol(5);
        QTest::keyClicks(s.grid, QStringLiteral("Blood"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(s.grid->Rows(), 3);
        // A code typed there makes it an entered line, with a new one below.
        s.grid->setFocus();
        s.enterLine(2, QStringLiteral("1002"));
        QCOMPARE(s.grid->Rows(), 4);
        QCOMPARE(s.grid->Get_CellText(2, 2), QStringLiteral("EXAM 1002"));
        QVERIFY(s.grid->Get_CellText(3, 5).isEmpty());
    }

    // The screen decides by the key code it leaves whether its cursor place
    // holds (0) or the grid moves on from it (the code unchanged).
    void theKeyCodeLeftDecidesWhereTheCursorEnds_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("duplicate code, code 0: the Amount of the line typed") << QStringLiteral("duplicate") << true << 2 << 9;
        QTest::newRow("duplicate code, code left: moved on") << QStringLiteral("duplicate") << false << 3 << 1;
        QTest::newRow("Enter in Amount, code 0: stays") << QStringLiteral("amount") << true << 1 << 9;
        QTest::newRow("Enter in Amount, code left: moved on") << QStringLiteral("amount") << false << 2 << 1;
    }
    void theKeyCodeLeftDecidesWhereTheCursorEnds()
    {
        QFETCH(QString, step);
        QFETCH(bool, stop);
        QFETCH(int, row);
        QFETCH(int, col);
        // Receives the messages raised during the test; the duplicate's text is read from here
        // rather than from a box.
        testsupport::ScriptedMessages messages;
        EntryScreen s;
        s.onEnter([&](int col, int &key) {
            ctlGrid *g = s.grid;
            const int current = g->Row();
            if (col == 1) {
                const QString code = g->CellText();
                // The typed code is already stored in the current line when event 14 comes, so
                // that line is skipped; otherwise each code would match itself.
                for (int r = 1; r < g->Rows(); ++r)
                    if (r != current && g->Get_CellText(r, 1) == code) {
                        ui::critical(QStringLiteral("Item already exists!"), QStringLiteral("Double entry"));
                        g->setRow(g->Rows() - 2);
                        g->setCol(9);
                        if (stop)
                            key = 0;
                        return;
                    }
                fillLine(g, current, code);
                g->setCol(1);
            } else if (col == 9) {
                g->Set_CellText(current, 8, g->Get_CellText(current, 9));
                if (stop)
                    key = 0;
            }
        });
        QVERIFY(s.show());
        s.enterLine(1, QStringLiteral("1001"));
        if (step == QLatin1String("duplicate")) {
            s.enterLine(2, QStringLiteral("1001"));
            QCOMPARE(messages.last(), QStringLiteral("Item already exists!"));
            QVERIFY(s.grid->Get_CellText(2, 2).isEmpty()); // the line keeps only its code
        } else {
            s.grid->setRow(1);
            s.grid->setCol(9);
            // Amount is locked, yet Enter there still raises event 14, so the handler runs.
            QTest::keyClick(s.grid, Qt::Key_Return);
            QCOMPARE(s.grid->Get_CellText(1, 8), QStringLiteral("150.00"));
        }
        QCOMPARE(s.grid->Row(), row);
        QCOMPARE(s.grid->Col(), col);
        QVERIFY(s.grid->hasFocus());
    }

    // Leaving the grid raises the validation event, whose handler can keep
    // the focus in the grid; Cancel and Close do not validate.
    void leavingTheGridValidates_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("validates");
        QTest::addColumn<bool>("staysInGrid");
        const QString none;
        const QString serum = QStringLiteral("Serum");
        QTest::newRow("Tab, line incomplete") << QStringLiteral("tab") << none << true << true;
        QTest::newRow("Tab, line complete") << QStringLiteral("tab") << serum << true << false;
        QTest::newRow("click on Save, line incomplete") << QStringLiteral("click save") << none << true << true;
        QTest::newRow("click on Save, typing in progress") << QStringLiteral("click save") << serum << true << false;
        QTest::newRow("Alt+S, line incomplete") << QStringLiteral("mnemonic save") << none << true << true;
        QTest::newRow("Alt+S, typing in progress") << QStringLiteral("mnemonic save") << serum << true << false;
        QTest::newRow("the screen moves the focus") << QStringLiteral("set focus") << none << true << true;
        QTest::newRow("click on Cancel") << QStringLiteral("click cancel") << none << false << false;
        QTest::newRow("Alt+A, Cancel") << QStringLiteral("mnemonic cancel") << none << false << false;
        QTest::newRow("click on Close") << QStringLiteral("click close") << none << false << false;
    }
    void leavingTheGridValidates()
    {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(bool, validates);
        QFETCH(bool, staysInGrid);
        testsupport::ScriptedMessages messages;
        EntryScreen s;
        auto *save = new QPushButton(QStringLiteral("&Save"), &s.window);
        auto *cancel = new QPushButton(QStringLiteral("C&ancel"), &s.window);
        auto *close = new QPushButton(QStringLiteral("&Close"), &s.window);
        for (QPushButton *b : {save, cancel, close})
            s.layout()->addWidget(b);
        // Tab out of the grid leads to Save, so the Tab and click rows end at the same button.
        s.grid->setNextControl(save);
        // Leaving for these two raises no Validate event, so an incomplete line does not hold the
        // clerk back from giving up.
        s.grid->SkipValidationFor(cancel);
        s.grid->SkipValidationFor(close);
        QStringList seen; // what the validation read, and which button was pressed
        QObject::connect(s.grid, &ctlGrid::Validate, s.grid, [&](bool &refuse) {
            // Reads the stored cell, not the editor: typed text has to be written before Validate
            // is raised, or Serum would be refused as empty.
            seen << QStringLiteral("validate [%1]").arg(s.grid->Get_CellText(1, 5));
            if (s.grid->Get_CellText(1, 5).isEmpty()) {
                ui::warn(QStringLiteral("No items are posted in the list for Credit Memo generation."),
                         QStringLiteral("Incomplete Entry"));
                // Keeps the focus in the grid and, for a click or a mnemonic, the button
                // unpressed.
                refuse = true;
            }
        });
        for (QPushButton *b : {save, cancel, close})
            QObject::connect(b, &QPushButton::clicked, b, [&seen, b] { seen << b->text(); });
        QVERIFY(s.show());
        s.grid->setCol(5);
        if (!typed.isEmpty())
            QTest::keyClicks(s.grid, typed); // left in the cell's editor
        // With text typed this is the cell's editor, otherwise the grid; Tab and Alt+S are tried
        // from both.
        QWidget *from = QApplication::focusWidget();
        QPushButton *target = action.endsWith(QLatin1String("cancel")) ? cancel
                              : action.endsWith(QLatin1String("close")) ? close
                                                                        : save;
        if (action == QLatin1String("tab"))
            QTest::keyClick(from, Qt::Key_Tab);
        else if (action.startsWith(QLatin1String("click")))
            QTest::mouseClick(target, Qt::LeftButton);
        else if (action.startsWith(QLatin1String("mnemonic")))
            QTest::keyClick(from, target == save ? Qt::Key_S : Qt::Key_A, Qt::AltModifier);
        else
            target->setFocus();
        QTest::qWait(action.startsWith(QLatin1String("mnemonic")) ? 300 : 0); // a mnemonic presses after a moment

        QStringList expected;
        if (validates)
            expected << QStringLiteral("validate [%1]").arg(typed);
        // A refused move presses nothing, and Tab or a plain setFocus() only moves the focus.
        const bool pressed = !staysInGrid && action != QLatin1String("tab") && action != QLatin1String("set focus");
        if (pressed)
            expected << target->text();
        QCOMPARE(seen, expected);
        // One message for a refusal: a second validation during the return of the focus would show
        // it twice.
        QCOMPARE(messages.shown.size(), staysInGrid ? 1 : 0);
        if (staysInGrid) {
            QVERIFY(s.grid->hasFocus());
            QCOMPARE(s.grid->Row(), 1);
            QCOMPARE(s.grid->Col(), 5);
        } else if (!action.startsWith(QLatin1String("mnemonic"))) {
            QVERIFY(target->hasFocus()); // a mnemonic presses its button where the focus stands
        }
        QCOMPARE(s.grid->Get_CellText(1, 5), typed);
    }

    // Esc closes the screen at the first press, also while a cell is typed;
    // the typing is dropped, not written.
    void theFirstEscReachesTheScreen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("while typing a code") << QStringLiteral("1001");
        QTest::newRow("nothing typed") << QString();
    }
    void theFirstEscReachesTheScreen()
    {
        QFETCH(QString, typed);
        EntryScreen s;
        QString textSeen;
        // Event 14 comes while the typing can still be read, so textSeen gets 1001; closing the
        // window inside the handler must not then write it.
        QObject::connect(s.grid, &ctlGrid::Event14_Key, s.grid, [&s, &textSeen](int &key) {
            if (key == ui::keys::Escape) {
                textSeen = s.grid->CellText();
                s.window.close();
            }
        });
        QVERIFY(s.show());
        if (!typed.isEmpty())
            QTest::keyClicks(s.grid, typed);
        // Sent once, to the editor if a code is being typed, so an editor that kept the first
        // Escape for itself would leave the window open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!s.window.isVisible());
        QCOMPARE(textSeen, typed);
        QVERIFY(s.events.filter(QRegularExpression(QStringLiteral("^13@"))).isEmpty());
        QVERIFY(s.grid->Get_CellText(1, 1).isEmpty());
        QCOMPARE(s.grid->Rows(), 2);
        // Shown again, the grid is as it was before the typing.
        QVERIFY(s.show());
        // close() only hides this window, so the same grid is shown again; a leftover editor or
        // text would spoil the new code.
        QVERIFY(s.grid->CellText().isEmpty());
        QTest::keyClicks(s.grid, QStringLiteral("2002"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(s.grid->Get_CellText(1, 1), QStringLiteral("2002"));
    }

    // "nan" typed into a fee column counts 0 in the total, as any word does.
    void theTotalCountsOnlyDecimalNumbers()
    {
        EntryScreen s;
        s.grid->UnlockColumn(12);
        QLabel total;
        QObject::connect(s.grid, &ctlGrid::Event13_CellEdited, s.grid, [&] {
            // A single "nan" or "inf" accepted as a number would swallow the whole total, both
            // columns together.
            const double sum = s.grid->ColumnSum(12, 1, s.grid->Rows() - 1) + s.grid->ColumnSum(9, 1, s.grid->Rows() - 1);
            total.setText(QStringLiteral("P ") + QString::number(sum, 'f', 2));
        });
        QVERIFY(s.show());
        s.enterLine(1, QStringLiteral("1001"));
        s.enterLine(2, QStringLiteral("1002"));
        s.grid->Set_CellText(1, 9, QStringLiteral("150.00"));
        s.grid->Set_CellText(2, 9, QStringLiteral("1,200.00"));
        const QStringList fees{QStringLiteral("300"), QStringLiteral("nan"), QStringLiteral("inf")};
        for (int i = 0; i < fees.size(); ++i) {
            s.grid->setRow(i + 1);
            s.grid->setCol(12);
            QTest::keyClicks(s.grid, fees.at(i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(s.grid->Get_CellText(2, 12), QStringLiteral("nan"));
        QCOMPARE(total.text(), QStringLiteral("P 1650.00"));
    }

    // A key the cell editor does not use (F5) goes on to the window once, and
    // the screen sees it once; it used to bounce between the grid and its
    // editor without end.
    void aKeyTheEditorLeavesGoesOnToTheWindow()
    {
        EntryScreen s;
        int seenByScreen = 0;
        int reachedWindow = 0;
        QObject::connect(s.grid, &ctlGrid::Event14_Key, s.grid, [&](int &key) {
            // F5 lies four after F1 in the key codes.
            if (key == ui::keys::F1 + 4)
                ++seenByScreen;
        });
        // A key ignored by the editor and the grid travels up through the parents, so the hook on
        // the window counts arrivals; it also swallows them there.
        new KeyHook(&s.window, [&](int key) {
            if (key == Qt::Key_F5)
                ++reachedWindow;
        });
        QVERIFY(s.show());
        QTest::keyClicks(s.grid, QStringLiteral("10"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(seenByScreen, 1);
        QCOMPARE(reachedWindow, 1);
        // Typing continues in the same cell: 10 before F5 and 01 after it make 1001, so the key
        // neither ended the entry nor dropped its text.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(s.grid->Get_CellText(1, 1), QStringLiteral("1001"));
    }
};

LAB_TEST_MAIN(tst_ExamGrid)
#include "tst_examgrid.moc"
