// The patient lookup window, opened as its openers open it, worked by key
// and mouse, writing into openers that stand in for the ledger, the reprint
// screen and out-patient request entry.
#include "core/session.h"
#include "patients/frmDisplayOutPatient.h"
#include "patients/lookupwindow.h"
#include "platform/dates/dates.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screen.h"
#include "platform/ui/screenhost.h"
#include "tests/support/app/listscreens.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using patients::frmDisplayOutPatient;

namespace doubles {

// An opener: records what the window writes into it, in order. The ledger
// and the reprint screen implement only the entry box and the labels.
class LedgerOpener : public ui::Screen, public patients::LookupOpener {
public:
    // One list serves all the overrides, so comparing it with the expected lines checks the calls,
    // their arguments and their order at once. Nothing here clears it: a test that compares the
    // whole list counts on getting an opener that has not been written to before.
    QStringList writes;
    void setLookupEntryText(int index, const QString &text) override
    {
        // Index 0 and the text O2900002 give "txtRequestEntry(0)=O2900002". The text goes in by
        // the last arg, so a percent sign in it is not taken for another place marker.
        writes << QStringLiteral("txtRequestEntry(%1)=%2").arg(index).arg(text);
    }
    void setLookupLabel(int index, const QString &caption) override
    {
        writes << QStringLiteral("lblRequestEntry(%1)=%2").arg(index).arg(caption);
    }
};

// Adds the four calls that LedgerOpener leaves to the bodies in LookupOpener. It derives from
// LedgerOpener so that both kinds write into the same list in the same form, and the order between
// an entry box call and an exam grid call stays visible.
class Opener : public LedgerOpener {
public:
    void selectLookupEntryText(int index) override { writes << QStringLiteral("select txtRequestEntry(%1)").arg(index); }
    void setLookupEntryEnabled(int index, bool enabled) override
    {
        // The bool is written as a number, so closing box 0 is recorded as
        // "txtRequestEntry(0).Enabled=0" and opening it would end in 1. The expected lists are
        // spelled that way.
        writes << QStringLiteral("txtRequestEntry(%1).Enabled=%2").arg(index).arg(enabled);
    }
    void enableLookupDoctorEntry() override { writes << QStringLiteral("doctor box enabled"); }
    void setLookupExamCell(int row, int col, const QVariant &value) override
    {
        // The value is compared as text: 250 reads the same whether it came as a number or a
        // string, and a variant that holds nothing leaves the line ending at the equals sign, as
        // in "grdInput(1,2)=".
        writes << QStringLiteral("grdInput(%1,%2)=%3").arg(row).arg(col).arg(value.toString());
    }
};

// init registers the doubles by type alone and the tests ask for them by text, so the class names
// must stay equal to the names passed to opener. Q_OBJECT in a .cpp file is also why the .moc is
// included at the end.
class frmProcPosted : public LedgerOpener {
    Q_OBJECT
};
class frmRePrinting : public LedgerOpener {
    Q_OBJECT
};
class frmOutpatientRequestEntry : public Opener {
    Q_OBJECT
};

} // namespace doubles

namespace {

// Handed to every setup and read back from lblHelpTip by text(), so how the label draws the
// ampersand does not matter to the comparison.
const QString kHelp = QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll");

} // namespace

// A test first sets the window up with SetupDisplayWindow, then opens it through show, whose steps
// run while the window is modal and copy what they see into locals. The checks on those locals, on
// the opener's writes and on DialogAccepted follow once show has returned. Patients and visits not
// inserted in initTestCase, such as the VILLANUEVA ones, come with the test database.
class tst_LookupWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // One connection for the whole class, used to seed rows, to change them in the middle of a
    // test and to build each session. It is declared after m_db and released in cleanupTestCase,
    // so it goes before the database it belongs to.
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;

    // Opens the screen by name and hands back the instance now registered, or null when it is not
    // a T. The cast is a dynamic_cast because LedgerOpener and Opener carry no Q_OBJECT of their
    // own, which qobject_cast would need.
    template <typename T>
    T *opener(const QString &name)
    {
        ui::screens().showModeless(name);
        return dynamic_cast<T *>(ui::ScreenRegistry::instance().existing(name));
    }

    // The ledger's registered-visit list, as the ledger prepares it.
    static void setUpVisitList()
    {
        // The 4, 2, 0 and 1 become Cols, Rows, FixedCols and FixedRows, as setupShapesTheWindow
        // reads them back. The leading 1 stays the same whatever mode a test then gives to show,
        // so the mode property decides what is listed. In "600,,," only the header row gets a
        // height.
        patients::SetupDisplayWindow(1, 0, 4, 2, 0, 1, QStringLiteral("  FullName       |  BillingDate  |  AdmDate |  Admission#  "),
                                     kHelp, QStringLiteral("3500,1000,1000,1000"), QStringLiteral("600,,,"),
                                     QStringLiteral("Registered OPD List"));
    }

    // Shows the window as an opener does, worked while it is shown.
    ui::ScreenResult show(const ui::ScreenProperties &properties, std::function<void(frmDisplayOutPatient *)> work)
    {
        // The steps must be handed over before showModal, which returns only when the window has
        // closed. For the same reason a test's steps may capture its locals by reference: they are
        // filled before show comes back.
        whenModal([work](QWidget *w) {
            auto *window = qobject_cast<frmDisplayOutPatient *>(w);
            QVERIFY(window);
            // Key presses go by focus and several steps ask hasFocus, which is true only in an
            // active window, so nothing is sent until the window has become active or 30 seconds
            // have passed.
            QVERIFY(QTest::qWaitForWindowActive(window, 30000));
            // A failed QVERIFY or QCOMPARE returns only from the function it stands in. One that
            // fails inside work ends those steps, and control comes back here so that the window
            // is still closed.
            work(window);
            // Steps that neither pick nor cancel leave the window up, and showModal would then not
            // return. After a pick or Esc the window is already hidden and this does nothing.
            if (window->isVisible())
                window->close();
        });
        // The result carries the window's properties as they stood at the end;
        // everyOpeningStartsAfresh reads mode and PrintMode from it.
        return ui::screens().showModal(QStringLiteral("frmDisplayOutPatient"), properties);
    }

    bool accepted() const { return core::session().DialogAccepted; }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        // The two differ where the age is worked out: W9001 has a birth date and an empty Age,
        // W9002 has no birth date but a stored Age of 39. The apostrophe in the surname, doubled
        // here for SQL, makes each search for D'SOUZA carry a quote to the database.
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
                                    "BirthDate, Age, Sex, AccountNum, RegisteredDate) VALUES "
                                    "('W9001', 'D''SOUZA', 'ANTHONY', 'CRUZ', '1984-02-11', '', 'M', '1000', '2026-01-05'), "
                                    "('W9002', 'D''SOUZA', 'BERNADETTE', 'CRUZ', NULL, '39', 'F', '5001', '2026-01-05')"));
        // A visit belonging to this class, so that nothingWrittenIsNotAccepted can rename it and
        // set it back without touching the visits other tests count on. Only the visit is
        // inserted: the name VILLANUEVA, PAOLO is found through HospNum 100904.
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate, CurrentVisit) "
                                    "VALUES ('O2990001', '100904', '2026-03-02 09:15:00', 1)"));
    }
    void init()
    {
        // QTest runs init and cleanup around every data row, not just every test function, so each
        // row gets its own session and registrations.
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        ui::ScreenRegistry &r = ui::ScreenRegistry::instance();
        // The doubles are added after useRealScreens so that they answer to these three names.
        // With other screens under them, the cast in opener would give null.
        r.add<doubles::frmProcPosted>();
        r.add<doubles::frmRePrinting>();
        r.add<doubles::frmOutpatientRequestEntry>();
    }
    // Reset here and not left to the next init, where make_unique would build the new session
    // before the assignment destroyed the old one, with both alive for a moment.
    void cleanup() { m_session.reset(); }
    void cleanupTestCase() { m_c.reset(); }

    // The window's shape from its opener; each width and height field sets
    // its own column or row, an empty one leaves it.
    void setupShapesTheWindow_data()
    {
        QTest::addColumn<QString>("widths");
        QTest::addColumn<QString>("heights");
        QTest::addColumn<QList<int>>("colWidths");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("row1");
        // In the last columns -1 stands for "as before". "600,,," has more fields than the two
        // rows of the grid; the ones left over are empty and change nothing, and row 1 keeps its
        // height.
        QTest::newRow("every column, the header row") << "3500,1000,1000,1000" << "600,,," << QList<int>{3500, 1000, 1000, 1000}
                                                      << 600 << -1;
        // A missing field counts like an empty one: "3500,,2000" leaves column 1 by its empty
        // field and column 3 because the list ends before it. ",450" skips the header and sets row
        // 1.
        QTest::newRow("empty fields leave columns") << "3500,,2000" << ",450" << QList<int>{3500, -1, 2000, -1} << -1 << 450;
        // "abc" gives a width of 0 and does not leave the column alone as an empty field does.
        // Fractions are rounded, not cut: 1000.4 and 999.6 both come to 1000.
        QTest::newRow("no number counts 0") << "3500,abc,1000.4,999.6" << "600" << QList<int>{3500, 0, 1000, 1000} << 600
                                            << -1;
    }
    void setupShapesTheWindow()
    {
        QFETCH(QString, widths);
        QFETCH(QString, heights);
        QFETCH(QList<int>, colWidths);
        QFETCH(int, header);
        QFETCH(int, row1);
        const QString format = QStringLiteral("  FullName       |  HospNum  |  IDNum  |  X  ");
        // The format string gives each column the width of its heading.
        patients::SetupDisplayWindow(3, 0, 4, 2, 0, 1, format, kHelp, QStringLiteral(",,,"), QStringLiteral("300,300"),
                                     QStringLiteral("Before"));
        // The setup alone brings the window into being; it is found in the registry here without
        // having been shown, and the same instance is then set up a second time.
        auto *w = qobject_cast<frmDisplayOutPatient *>(ui::ScreenRegistry::instance().existing("frmDisplayOutPatient"));
        QVERIFY(w);
        // The widths are measured after a setup whose width fields are all empty, so they come
        // from the headings alone. The second setup uses the same format string, which makes them
        // the right expectation wherever colWidths holds -1.
        const QList<int> before = {w->grdDispWindow->ColWidth(0), w->grdDispWindow->ColWidth(1),
                                   w->grdDispWindow->ColWidth(2), w->grdDispWindow->ColWidth(3)};
        patients::SetupDisplayWindow(3, 0, 4, 2, 0, 1, format, kHelp, widths, heights, QStringLiteral("Cash Basis List"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Cash Basis List"));
        // The two labels carry the title with three blanks after it, while the window title above
        // has none.
        QCOMPARE(w->lblTitle->text(), QStringLiteral("Cash Basis List   "));
        QCOMPARE(w->lblSTitle->text(), QStringLiteral("Cash Basis List   "));
        QCOMPARE(w->lblHelpTip->text(), kHelp);
        QCOMPARE(w->grdDispWindow->Cols(), 4);
        QCOMPARE(w->grdDispWindow->Rows(), 2);
        QCOMPARE(w->grdDispWindow->FixedCols(), 0);
        QCOMPARE(w->grdDispWindow->FixedRows(), 1);
        QCOMPARE(w->grdDispWindow->TextMatrix(0, 1).trimmed(), QStringLiteral("HospNum"));
        for (int c = 0; c < 4; ++c)
            QCOMPARE(w->grdDispWindow->ColWidth(c), colWidths.at(c) < 0 ? before.at(c) : colWidths.at(c));
        // The first setup gave both rows 300 and the second leaves a row without a field at that.
        // With "600,,," the rows are 600 and 300, with ",450" they are 300 and 450.
        QCOMPARE(w->grdDispWindow->RowHeight(0), header < 0 ? 300 : header);
        QCOMPARE(w->grdDispWindow->RowHeight(1), row1 < 0 ? 300 : row1);
        QVERIFY(core::session().DisplayerSearchEnabled);
        QVERIFY(!accepted());
    }

    // Each mode lists its procedure's rows, the display text first and the
    // key second; mode 1 and mode 0 size the columns themselves.
    void eachModeListsItsRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("widths");
        // The text is in small letters and the names found are in capitals. One patient with two
        // visits gives two rows, with O2900003 above O2900002; the tests that pick row 2 rest on
        // this order.
        QTest::newRow("4: registered visits")
            << 4 << "villanueva, carmelita" << QStringList{"VILLANUEVA, CARMELITA OCAMPO", "VILLANUEVA, CARMELITA OCAMPO"}
            << QStringList{"O2900003", "O2900002"} << QList<int>{3500, 1000, 1000, 1000};
        // Five widths are expected although setUpVisitList asks for four columns of 3500 and 1000,
        // which shows that this mode replaces what the setup gave.
        QTest::newRow("1: registered visits") << 1 << "DELA PAZ" << QStringList{"DELA PAZ, MA. LOURDES GUEVARRA"}
                                              << QStringList{"O2900001"} << QList<int>{3500, 1200, 1200, 2000, 2000};
        // These rows are patients, not visits, so the key in column 1 is the hospital number, such
        // as W9001, where the other modes have a visit number.
        QTest::newRow("3: cash-basis patients") << 3 << "D'SOUZA" << QStringList{"D'SOUZA, ANTHONY CRUZ", "D'SOUZA, BERNADETTE CRUZ"}
                                                << QStringList{"W9001", "W9002"} << QList<int>{3500, 1000, 1000, 1000};
        QTest::newRow("nothing found") << 4 << "NOBODY" << QStringList() << QStringList() << QList<int>{3500, 1000, 1000, 1000};
    }
    void eachModeListsItsRows()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, widths);
        setUpVisitList();
        QStringList shown, keyed;
        QList<int> colWidths;
        int rows = 0;
        // The search text arrives as a property and the steps type nothing before reading the
        // grid, so setting txtSearchStr has to run the search by itself.
        show({{QStringLiteral("mode"), mode}, {QStringLiteral("PrintMode"), false}, {QStringLiteral("txtSearchStr"), text}},
             [&](frmDisplayOutPatient *w) {
                 // listColumn leaves the header out: two visits give two entries here while Rows()
                 // is 3, and an empty result gives an empty list with Rows() at 1.
                 shown = listColumn(w->grdDispWindow, 0);
                 keyed = listColumn(w->grdDispWindow, 1);
                 rows = w->grdDispWindow->Rows();
                 for (int c = 0; c < widths.size(); ++c)
                     colWidths << w->grdDispWindow->ColWidth(c);
                 QTest::keyClick(w, Qt::Key_Escape);
             });
        QCOMPARE(shown, texts);
        QCOMPARE(keyed, keys);
        QCOMPARE(rows, keys.size() + 1); // the header row alone when nothing is found
        QCOMPARE(colWidths, widths);
        QVERIFY(!accepted());
    }

    // Typed letters become capitals and each runs the search as the text
    // then stands; without AutoSearch typing runs none and Enter does.
    void theListFollowsTheTyping()
    {
        setUpVisitList();
        QStringList afterTyping, unchanged, afterEnter;
        QString box;
        show({{QStringLiteral("mode"), 4}, {QStringLiteral("PrintMode"), false}, {QStringLiteral("txtSearchStr"), QString()}},
             [&](frmDisplayOutPatient *w) {
                 // Each of the eight keys runs a search of its own. The list is read after the
                 // last one, when the box holds DELA PAZ, and must show only the visit for that
                 // full text.
                 QTest::keyClicks(w->txtSearchStr, QStringLiteral("dela paz"));
                 box = w->txtSearchStr->text();
                 afterTyping = listColumn(w->grdDispWindow, 1);
                 // AutoSearch is on when the window opens, so one click turns it off. The click
                 // must also give the focus back to the search box, or the user would have to go
                 // back there before typing on.
                 QTest::mouseClick(w->chkAutoSearch, Qt::LeftButton);
                 QVERIFY(w->txtSearchStr->hasFocus());
                 w->txtSearchStr->clear();
                 QTest::keyClicks(w->txtSearchStr, QStringLiteral("VILLANUEVA, RAMON"));
                 // The box was emptied and filled with another name, yet the list must still be
                 // the one for DELA PAZ; only the Enter that follows brings E3900001.
                 unchanged = listColumn(w->grdDispWindow, 1);
                 QTest::keyClick(w->txtSearchStr, Qt::Key_Return);
                 afterEnter = listColumn(w->grdDispWindow, 1);
                 QVERIFY(w->isVisible()); // without AutoSearch Enter searches, it picks nothing
                 QTest::keyClick(w, Qt::Key_Escape);
             });
        QCOMPARE(box, QStringLiteral("DELA PAZ"));
        QCOMPARE(afterTyping, QStringList{"O2900001"});
        QCOMPARE(unchanged, afterTyping);
        QCOMPARE(afterEnter, QStringList{"E3900001"});
    }

    // Backspace or Delete on the last letter lists that letter's patients
    // at once; Delete on the whole text selected lists it first too.
    void theLastLetterIsListedBeforeItGoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("listed");
        QTest::newRow("Backspace") << "D" << int(Qt::Key_Backspace) << false << "D";
        QTest::newRow("Delete") << "D" << int(Qt::Key_Delete) << false << "D";
        // With the whole text selected the search runs on all of DELA PAZ, not on a single letter,
        // and the key then empties the box in one go.
        QTest::newRow("Delete on the whole text") << "DELA PAZ" << int(Qt::Key_Delete) << true << "DELA PAZ";
    }
    void theLastLetterIsListedBeforeItGoes()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(bool, selectAll);
        QFETCH(QString, listed);
        setUpVisitList();
        QStringList names;
        QString left;
        // No search text is given, so the grid keeps the single blank row of the setup. That makes
        // row 1 readable in the check below, where it has to be empty before the key is pressed.
        show({{QStringLiteral("mode"), 4}, {QStringLiteral("PrintMode"), false}},
             [&](frmDisplayOutPatient *w) {
                 QTest::mouseClick(w->chkAutoSearch, Qt::LeftButton); // typing alone lists nothing
                 QTest::keyClicks(w->txtSearchStr, text);
                 QCOMPARE(w->grdDispWindow->TextMatrix(1, 0), QString());
                 if (selectAll)
                     w->txtSearchStr->selectAll();
                 else if (key == Qt::Key_Delete)
                     w->txtSearchStr->home(false); // Delete takes the letter after the caret
                 QTest::keyClick(w->txtSearchStr, Qt::Key(key));
                 left = w->txtSearchStr->text();
                 names = listColumn(w->grdDispWindow, 0);
                 QTest::keyClick(w, Qt::Key_Escape);
             });
        // Without this the loop below would pass on an empty list, having no name to look at.
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QVERIFY2(name.startsWith(listed), qPrintable(name));
        // The box ends up empty while the list is that of the text before the key, so the search
        // has to run before the deletion takes effect.
        QCOMPARE(left, QString());
    }

    // Down from the search box: row 2 of two or more, row 1 of one, and the
    // grid; in the grid the current row's name goes into the box without a
    // search; Backspace goes back to the box with its text selected.
    void keysBetweenBoxAndGrid()
    {
        setUpVisitList();
        int rowOfMany = 0, rowOfOne = 0;
        QString boxInGrid, boxAfterMove, selected;
        QStringList listInGrid;
        bool gridFocused = false;
        show({{QStringLiteral("mode"), 4}, {QStringLiteral("PrintMode"), false}, {QStringLiteral("txtSearchStr"), QStringLiteral("VILLANUEVA")}},
             [&](frmDisplayOutPatient *w) {
                 const QStringList before = listColumn(w->grdDispWindow, 1);
                 // Row 1 is already current when a search ends, so Down moves on to row 2 where
                 // there is one. The same key with the single DELA PAZ visit further down has to
                 // stay on row 1.
                 QTest::keyClick(w->txtSearchStr, Qt::Key_Down);
                 rowOfMany = w->grdDispWindow->Row();
                 gridFocused = w->grdDispWindow->hasFocus();
                 boxInGrid = w->txtSearchStr->text();
                 QTest::keyClick(w->grdDispWindow, Qt::Key_Down);
                 boxAfterMove = w->txtSearchStr->text();
                 listInGrid = listColumn(w->grdDispWindow, 1);
                 // The box now holds a full name, which would narrow the list if it were searched
                 // for. An unchanged list shows that text written by moving in the grid runs no
                 // search.
                 QCOMPARE(listInGrid, before);
                 QTest::keyClick(w->grdDispWindow, Qt::Key_Backspace);
                 // The text counts only if the box has the focus; otherwise this is empty and the
                 // comparison with boxAfterMove fails. One comparison so checks both the focus and
                 // the selection.
                 selected = w->txtSearchStr->hasFocus() ? w->txtSearchStr->selectedText() : QString();
                 w->txtSearchStr->setText(QStringLiteral("DELA PAZ"));
                 QTest::keyClick(w->txtSearchStr, Qt::Key_Down);
                 rowOfOne = w->grdDispWindow->Row();
                 QTest::keyClick(w, Qt::Key_Escape);
             });
        QCOMPARE(rowOfMany, 2);
        QVERIFY(gridFocused);
        QVERIFY(boxInGrid.startsWith(QStringLiteral("VILLANUEVA, ")));
        QVERIFY(boxAfterMove.startsWith(QStringLiteral("VILLANUEVA, ")));
        QCOMPARE(selected, boxAfterMove);
        QCOMPARE(rowOfOne, 1);
        QVERIFY(!accepted());
    }

    // A pick writes the visit into the ledger or the reprint screen.
    void aPickIsWrittenIntoTheLedgerScreens_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("printMode");
        QTest::addColumn<bool>("forLedger");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("how");
        QTest::newRow("4, ledger, Enter in the grid") << 4 << false << false << "frmProcPosted" << "grid enter";
        QTest::newRow("4, reprint, Enter in the box") << 4 << true << false << "frmRePrinting" << "box enter";
        // In mode 1 DisplayerForLedger is what sends the pick to the ledger; with it False the
        // same mode fills out-patient request entry. The next row adds PrintMode, which turns the
        // pick to the reprint screen even with the flag set.
        QTest::newRow("1 while the ledger is open, double-click") << 1 << false << true << "frmProcPosted" << "double-click";
        QTest::newRow("1 for the reprint screen") << 1 << true << true << "frmRePrinting" << "grid enter";
    }
    void aPickIsWrittenIntoTheLedgerScreens()
    {
        QFETCH(int, mode);
        QFETCH(bool, printMode);
        QFETCH(bool, forLedger);
        QFETCH(QString, target);
        QFETCH(QString, how);
        // LedgerOpener is the common base of both doubles, so one pointer type serves either
        // target. Only the target of the row is opened.
        auto *ledger = opener<doubles::LedgerOpener>(target);
        QVERIFY(ledger);
        core::session().DisplayerForLedger = forLedger;
        setUpVisitList();
        show({{QStringLiteral("mode"), mode}, {QStringLiteral("PrintMode"), printMode}, {QStringLiteral("txtSearchStr"), QStringLiteral("VILLANUEVA, CARMELITA")}},
             [how](frmDisplayOutPatient *w) {
                 // All three ways must pick the second visit. Row 1 is current after a search, so
                 // a pick that ignored the row chosen would write O2900003 and be noticed.
                 QCOMPARE(w->grdDispWindow->TextMatrix(2, 1), QStringLiteral("O2900002"));
                 if (how == QLatin1String("box enter")) {
                     w->grdDispWindow->setRow(2);
                     QTest::keyClick(w->txtSearchStr, Qt::Key_Return);
                 } else if (how == QLatin1String("grid enter")) {
                     QTest::keyClick(w->txtSearchStr, Qt::Key_Down);
                     QTest::keyClick(w->grdDispWindow, Qt::Key_Return);
                 } else {
                     // The model does not count the header: its row 1 is row 2 of the grid, the
                     // one holding O2900002. visualRect gives viewport coordinates, so the mouse
                     // events go to the viewport and not to the grid itself.
                     const QRect cell = w->grdDispWindow->visualRect(w->grdDispWindow->model()->index(1, 0));
                     QTest::mouseClick(w->grdDispWindow->viewport(), Qt::LeftButton, {}, cell.center());
                     QTest::mouseDClick(w->grdDispWindow->viewport(), Qt::LeftButton, {}, cell.center());
                 }
             });
        QVERIFY(accepted());
        // The visit's dates move with the server's day, so the expected ones are counted from
        // serverNow and not from the workstation's clock: billed 45 days ago at 13:05, and the
        // other label three hours earlier, at 10:05.
        const QDateTime billed(m_c->serverNow().date().addDays(-45), QTime(13, 5));
        QStringList expected = {"txtRequestEntry(0)=O2900002", "lblRequestEntry(0)=100902"};
        // The reprint screen gets the visit number and the hospital number only. The lists are
        // compared whole, so a date written there would fail the test.
        if (!printMode)
            expected << QStringLiteral("lblRequestEntry(2)=") + dates::mdyTime(billed)
                     << QStringLiteral("lblRequestEntry(3)=") + dates::mdyTime(billed.addSecs(-3 * 3600));
        QCOMPARE(ledger->writes, expected);
    }

    // Mode 1 outside the ledger and mode 3 fill out-patient request entry:
    // the patient, the age, its entry box closed and its doctor box opened.
    void aPickIsWrittenIntoRequestEntry_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("1: a visit without a discharge")
            << 1 << "DELA PAZ"
            << QStringList{"txtRequestEntry(0)=O2900001", "lblRequestEntry(0)=5002", "lblRequestEntry(1)=F",
                           "lblRequestEntry(2)=38", "lblRequestEntry(3)=DELA PAZ, MA. LOURDES GUEVARRA",
                           "lblRequestEntry(4)=100901", "txtRequestEntry(0).Enabled=0", "doctor box enabled"};
        // "D'SOUZA, B" leaves one patient, so Enter picks her without moving. A walk-in has no
        // visit number, so W9002 stands in both the entry box and label 4. Her stored Age of 39 is
        // not used: without a birth date the age label is cleared. The name goes without the
        // middle name the list shows.
        QTest::newRow("3: a walk-in without a birth date")
            << 3 << "D'SOUZA, B"
            << QStringList{"txtRequestEntry(0)=W9002", "lblRequestEntry(0)=5001", "lblRequestEntry(1)=F",
                           "lblRequestEntry(2)=", "lblRequestEntry(3)=D'SOUZA, BERNADETTE", "lblRequestEntry(4)=W9002",
                           "txtRequestEntry(0).Enabled=0", "doctor box enabled"};
    }
    void aPickIsWrittenIntoRequestEntry()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, writes);
        auto *entry = opener<doubles::Opener>(QStringLiteral("frmOutpatientRequestEntry"));
        QVERIFY(entry);
        core::session().DisplayerForLedger = false;
        setUpVisitList();
        // The text property is given twice, first a blank and then the search text. Both must be
        // kept and set in this order, because the pick is made from the list of the second.
        show({{QStringLiteral("mode"), mode}, {QStringLiteral("txtSearchStr"), QStringLiteral(" ")},
              {QStringLiteral("txtSearchStr"), text}},
             [](frmDisplayOutPatient *w) { QTest::keyClick(w->txtSearchStr, Qt::Key_Return); });
        QVERIFY(accepted());
        QCOMPARE(entry->writes, writes);
    }

    // Cash link entries: the name into the entry box, the exam found by the
    // code search (SearchMode off while it looks) into row 1 of the exam grid.
    void aCashLinkEntryGoesIntoTheExamGrid_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("exam found") << true
                                    << QStringList{"grdInput(1,1)=101", "grdInput(1,2)=COMPLETE BLOOD COUNT",
                                                   "grdInput(1,3)=STAT", "grdInput(1,4)=250"};
        // The code and STAT come from the assessment row and are written either way. The exam name
        // and the amount depend on the search: not found leaves the name empty and makes the
        // amount 0 in place of 250.
        QTest::newRow("exam not found") << false
                                        << QStringList{"grdInput(1,1)=101", "grdInput(1,2)=", "grdInput(1,3)=STAT",
                                                       "grdInput(1,4)=0"};
    }
    void aCashLinkEntryGoesIntoTheExamGrid()
    {
        QFETCH(bool, found);
        QFETCH(QStringList, cells);
        // The test runs once for each data row and inserts the same assessment number each time,
        // so the one from the run before has to go first.
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLabAssessment WHERE AssessmentNum = 'LB900001'"));
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabAssessment (AssessmentNum, PatientName, ItemID, Amount, "
                                    "UserID, RequestDate, Quantity, HospNum, Stat, ORNum, Status) VALUES ('LB900001', "
                                    "'D''SOUZA, ANTHONY', '101', 250, 'E0102', ?, 1, 'W9001', 'Y', 'OR-5521', '1')"),
                     {dates::stored(m_c->serverNow())});
        auto *entry = opener<doubles::Opener>(QStringLiteral("frmOutpatientRequestEntry"));
        auto &codes = *m_session->components.codeSearch;
        testsupport::FakeCodeSearch::Answer answer;
        // The exam is filled in even when found is false, so the window has to go by chosen: had
        // it taken the exam regardless, COMPLETE BLOOD COUNT would turn up in the row that expects
        // an empty name.
        answer.chosen = found;
        answer.exam.ResultCode = QStringLiteral("101");
        answer.exam.LabExam = QStringLiteral("COMPLETE BLOOD COUNT");
        codes.answers.enqueue(answer);
        core::session().DisplayerSearchEnabled = true;
        patients::SetupDisplayWindow(0, 0, 6, 2, 0, 1,
                                     QStringLiteral("  FullName          |  ITEM ID  | Request Date|UserID|  Amount   | Qauntity |"),
                                     kHelp, QStringLiteral("3500,1000,2000,1000,1000,1500"), QStringLiteral("600,,,"),
                                     QStringLiteral("Cash Link Entries"));
        show({{QStringLiteral("mode"), 0}, {QStringLiteral("txtSearchStr"), QStringLiteral(" ")},
              {QStringLiteral("txtSearchStr"), QStringLiteral("W9001")}},
             [](frmDisplayOutPatient *w) {
                 QCOMPARE(w->grdDispWindow->ColWidth(2), 2000);
                 QTest::keyClick(w->txtSearchStr, Qt::Key_Return);
             });
        QVERIFY(accepted());
        QCOMPARE(codes.searches.last(), std::make_pair(QStringLiteral("101"), 18));
        // The fake notes SearchMode at the moment of each search, so this shows it was off during
        // the search, and the next check shows it was put back on afterwards.
        QCOMPARE(codes.searchModes.last(), false);
        QVERIFY(codes.SearchMode());
        QStringList expected = {"txtRequestEntry(0)=D'SOUZA, ANTHONY", "select txtRequestEntry(0)"};
        expected << cells;
        QCOMPARE(entry->writes, expected);
    }

    // Without a pick, with the picked visit gone, or without its screen
    // open, nothing is written and DialogAccepted is False.
    void nothingWrittenIsNotAccepted_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "box";
        QTest::newRow("visit gone before the pick") << "gone";
        QTest::newRow("ledger not open") << "closed";
    }
    void nothingWrittenIsNotAccepted()
    {
        QFETCH(QString, how);
        auto *ledger = opener<doubles::LedgerOpener>(QStringLiteral("frmProcPosted"));
        // The double's list is still read at the end of the test, so closing it must hide the
        // screen without deleting it.
        if (how == QLatin1String("closed"))
            ledger->close();
        setUpVisitList();
        show({{QStringLiteral("mode"), 4}, {QStringLiteral("PrintMode"), false}, {QStringLiteral("txtSearchStr"), QStringLiteral("VILLANUEVA, PAOLO")}},
             [this, how](frmDisplayOutPatient *w) {
                 QCOMPARE(w->grdDispWindow->TextMatrix(1, 1), QStringLiteral("O2990001"));
                 // Esc goes to the grid here, where other tests send it to the window, so it has
                 // to work from there too. The row called cancel presses the button named
                 // cmdSearch.
                 if (how == QLatin1String("esc"))
                     QTest::keyClick(w->grdDispWindow, Qt::Key_Escape);
                 else if (how == QLatin1String("cancel"))
                     QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
                 else if (how == QLatin1String("box"))
                     clickCloseBox(w);
                 else {
                     // The visit is renamed after it was listed and before it is picked. The grid
                     // still shows O2990001, so the pick can only fail if the window reads the
                     // visit from the database again.
                     if (how == QLatin1String("gone"))
                         m_c->execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET IdNum = 'O2990009' WHERE IdNum = 'O2990001'"));
                     QTest::keyClick(w->txtSearchStr, Qt::Key_Return);
                 }
             });
        // Put back before the checks, since a failed QVERIFY returns from the test at once and
        // would leave the renamed visit for those that follow.
        if (how == QLatin1String("gone"))
            m_c->execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET IdNum = 'O2990001' WHERE IdNum = 'O2990009'"));
        QVERIFY(!accepted());
        QCOMPARE(ledger->writes, QStringList());
    }

    // One instance shown again: each opening starts afresh, its mode and
    // print mode as the last opener left them.
    void everyOpeningStartsAfresh()
    {
        setUpVisitList();
        show({{QStringLiteral("mode"), 4}, {QStringLiteral("PrintMode"), true}, {QStringLiteral("txtSearchStr"), QStringLiteral("DELA PAZ")}},
             [](frmDisplayOutPatient *w) {
                 QTest::mouseClick(w->chkAutoSearch, Qt::LeftButton);
                 QTest::keyClick(w, Qt::Key_Escape);
             });
        bool autoSearch = false;
        QString box;
        int rows = 0;
        setUpVisitList();
        // Nothing is passed this time, so whatever mode and PrintMode the result holds must have
        // stayed from the first opening, while the unticked AutoSearch and the text DELA PAZ must
        // not. Two rows are what the setup asks for: the header and a blank one.
        const ui::ScreenResult r = show({}, [&](frmDisplayOutPatient *w) {
            autoSearch = w->chkAutoSearch->isChecked();
            box = w->txtSearchStr->text();
            rows = w->grdDispWindow->Rows();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QVERIFY(autoSearch);
        QCOMPARE(box, QString());
        QCOMPARE(rows, 2);
        QCOMPARE(r.value(QStringLiteral("mode")).toInt(), 4);
        QVERIFY(r.value(QStringLiteral("PrintMode")).toBool());
    }
};

LAB_TEST_MAIN(tst_LookupWindow)
#include "tst_lookupwindow.moc"
