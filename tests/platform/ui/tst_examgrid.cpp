#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/twips.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QPushButton>
#include <QVBoxLayout>

using QMGrid::ctlGrid;

namespace {

// A window with the exam grid laid out as the request-entry screens lay it
// out, and the button that follows it.
struct EntryScreen {
    QWidget window;
    ctlGrid *grid = new ctlGrid(&window);
    QPushButton *next = new QPushButton(QStringLiteral("Save/&Next"), &window);
    QStringList events;

    EntryScreen()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(next);
        window.resize(900, 400);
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
        grid->SetColumnWidths({100, 700, 4700, 1250, 10, 1500, 510, 1150, 10, 1150, 10, 4700, 1150, 10, 10});
        const QStringList headings{QString(), QStringLiteral("Code"), QStringLiteral("Exam Description"),
                                   QStringLiteral("Type"), QStringLiteral("Sp.ID"), QStringLiteral("Specimen"),
                                   QStringLiteral("Qty"), QStringLiteral("Item Price"), QStringLiteral("Price"),
                                   QStringLiteral("Amount")};
        for (int c = 0; c < headings.size(); ++c)
            grid->Set_CellText(0, c, headings.at(c));
        grid->SetColumnEditor(1, 1, 3, QString());
        grid->SetColumnEditor(1, 3, 2, QStringLiteral("ROUTINE\r\nSTAT\r\n"));
        grid->SetColumnFormat(6, 4);
        grid->SetColumnFormat(9, 100);
        for (int c : {2, 4, 9, 8, 7, 6, 10, 11, 12, 13, 14})
            grid->LockColumn(c);

        QObject::connect(grid, &ctlGrid::Event9_CellEntered, grid, [this] { log(QStringLiteral("9")); });
        QObject::connect(grid, &ctlGrid::Event11_LineMarked, grid, [this] { log(QStringLiteral("11")); });
        QObject::connect(grid, &ctlGrid::Event12_LookupKey, grid, [this] { log(QStringLiteral("12")); });
        QObject::connect(grid, &ctlGrid::Event13_CellEdited, grid, [this] { log(QStringLiteral("13")); });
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
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        grid->setFocus();
        grid->setRow(1);
        grid->setCol(1);
        events.clear();
        return grid->hasFocus();
    }
    void enterLine(int row, const QString &code)
    {
        grid->setRow(row);
        grid->setCol(1);
        QTest::keyClicks(grid, code);
        QTest::keyClick(grid, Qt::Key_Return);
    }
};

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
                g->setCol(1);
            } else if (g->Col() == 3) {
                g->Set_CellText(row, 5, QStringLiteral("Blood"));
                g->setCol(5);
            }
        });
        QVERIFY(s.show());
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

        QCOMPARE(s.grid->Rows(), 4);
        QCOMPARE(s.grid->Get_CellText(1, 1), QStringLiteral("1001"));
        QCOMPARE(s.grid->Get_CellText(1, 3), QStringLiteral("STAT"));
        QCOMPARE(s.grid->Get_CellText(1, 5), QStringLiteral("Blood"));
        QCOMPARE(s.grid->Get_CellText(2, 2), QStringLiteral("EXAM 1002"));
        QCOMPARE(s.grid->Get_CellText(2, 3), QStringLiteral("ROUTINE"));
        QVERIFY(s.grid->Get_CellText(3, 1).isEmpty());
        QCOMPARE(s.grid->ColumnSum(9, 1, s.grid->Rows() - 1), 300.0);
    }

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
        auto *list = s.grid->findChild<QComboBox *>();
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("ROUTINE"));
        QCOMPARE(list->itemText(1), QStringLiteral("STAT"));
        list->hidePopup();
        QTest::keyClick(s.grid, Qt::Key_Escape);
        QVERIFY(s.grid->Get_CellText(1, 3).isEmpty());

        // A letter picks the item that begins with it; Enter takes it.
        QTest::keyClick(s.grid, Qt::Key_S);
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->Get_CellText(1, 3), QStringLiteral("STAT"));
        s.grid->setCol(3);
        QTest::keyClick(s.grid, Qt::Key_R);
        QTest::keyClick(s.grid, Qt::Key_Return);
        QCOMPARE(s.grid->Get_CellText(1, 3), QStringLiteral("ROUTINE"));
        QCOMPARE(s.events.filter(QRegularExpression(QStringLiteral("^13@1,3"))).size(), 2);
    }

    void columnSum_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<double>("sum");
        QTest::newRow("empty cells count 0") << QStringList{QString(), QString()} << 0.0;
        QTest::newRow("money texts") << QStringList{QStringLiteral("150.00"), QStringLiteral(".50"), QString()} << 150.5;
        QTest::newRow("other text counts 0") << QStringList{QStringLiteral("12"), QStringLiteral("abc"), QStringLiteral("3")}
                                             << 15.0;
        QTest::newRow("blanks and separators") << QStringList{QStringLiteral(" 1,250.00 "), QStringLiteral("-50")} << 1200.0;
    }
    void columnSum()
    {
        QFETCH(QStringList, cells);
        QFETCH(double, sum);
        EntryScreen s;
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
        s.grid->setCol(3);
        QTest::keyClick(s.grid, Qt::Key_F3);
        QStringList codes;
        for (int r = 1; r < s.grid->Rows(); ++r)
            codes << s.grid->Get_CellText(r, 1);
        QCOMPARE(codes, codesAfter);
        QCOMPARE(s.grid->Rows(), int(codesAfter.size()) + 1);
        QCOMPARE(s.grid->Get_CellText(0, 1), QStringLiteral("Code"));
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
        QCOMPARE(s.grid->CellText(), QStringLiteral("1001"));
        QCOMPARE(s.grid->Rows(), 3);
    }

    void tabLeavesForTheNextControl()
    {
        EntryScreen s;
        QVERIFY(s.show());
        QTest::keyClicks(s.grid, QStringLiteral("1001"));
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
};

LAB_TEST_MAIN(tst_ExamGrid)
#include "tst_examgrid.moc"
