// The patient look-up classes of the charging screens and their pick lists,
// on the demo hospital with the real screens, worked by key and mouse.
#include "patients/clsCashPatientSearch.h"
#include "patients/clsGetPatientInfo.h"
#include "patients/clsOutpatientSearch.h"
#include "patients/clsRegularPatientSearch.h"
#include "patients/frmPatientList.h"
#include "patients/frmRegisteredOPD.h"
#include "platform/dates/dates.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/support/app/listscreens.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using patients::clsOutpatientSearch;

namespace {

using Getter = QString (clsOutpatientSearch::*)() const;

// Pairs each property's name with its getter. The expected lists in oneVisitNeedsNoWindow_data are
// matched to this table by position, 21 values in this order, so a getter added, removed or moved
// here needs the same change in each of those rows. The name serves only to say which property
// differed.
const QList<std::pair<const char *, Getter>> kVisitProperties = {
    {"IDNumber", &clsOutpatientSearch::IDNumber},       {"HospitalNumber", &clsOutpatientSearch::HospitalNumber},
    {"LastName", &clsOutpatientSearch::LastName},       {"FirstName", &clsOutpatientSearch::FirstName},
    {"MiddleName", &clsOutpatientSearch::MiddleName},   {"AccountNum", &clsOutpatientSearch::AccountNum},
    {"Company", &clsOutpatientSearch::Company},         {"AdmDate", &clsOutpatientSearch::AdmDate},
    {"AdmTime", &clsOutpatientSearch::AdmTime},         {"DcrDate", &clsOutpatientSearch::DcrDate},
    {"DcrTime", &clsOutpatientSearch::DcrTime},         {"BillingDate", &clsOutpatientSearch::BillingDate},
    {"Sex", &clsOutpatientSearch::Sex},                 {"BirthDate", &clsOutpatientSearch::BirthDate},
    {"Age", &clsOutpatientSearch::Age},                 {"HouseStreet", &clsOutpatientSearch::HouseStreet},
    {"Barangay", &clsOutpatientSearch::Barangay},       {"Town", &clsOutpatientSearch::Town},
    {"Province", &clsOutpatientSearch::Province},       {"CivilStatus", &clsOutpatientSearch::CivilStatus},
    {"PatientType", &clsOutpatientSearch::PatientType},
};

// Calls the getters through their member pointers, so the result has the order of
// kVisitProperties. Besides the comparison with expected values it serves to show that a search
// was emptied: its values must then equal those of a newly made clsOutpatientSearch.
QStringList visitValues(const clsOutpatientSearch &s)
{
    QStringList out;
    for (const auto &[name, get] : kVisitProperties)
        out << (s.*get)();
    return out;
}

// Takes the base class, so walk-in and regular searches can both be read. The order is its own:
// the hospital number comes first and IDNumber last, unlike in visitValues.
QStringList listedValues(const patients::ListedPatient &p)
{
    return {p.HospitalNumber(), p.LastName(), p.FirstName(), p.MiddleName(), p.Sex(), p.BirthDate(), p.Age(),
            p.HouseStreet(), p.Barangay(), p.Town(), p.Province(), p.CivilStatus(), p.IDNumber()};
}

// The grid rows' texts of one column.
void clickCell(ui::FlexGrid *g, int row, int col)
{
    // Grid rows count the heading as row 0, while the model has no row for it, so grid row 1 is
    // model row 0. The rectangle is in viewport coordinates, which is why the click goes to the
    // viewport and not to the grid itself.
    const QRect cell = g->visualRect(g->model()->index(row - 1, col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// All tests share one database, and Qt Test runs the slots in the order they are declared. That
// order matters: aVisitGoneBeforeTheChoice deletes O2990001, which otherTextsOpenThePickList must
// still find listed, and aWalkInGoneBeforeTheChoiceOrLeftKeepsNothing deletes W9101. A new test
// that needs either row has to stand before its deletion.
class tst_PatientSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after m_db, so that it is destroyed first and the connection never outlives the
    // test database; cleanupTestCase lets go of it earlier still.
    db::ConnectionPtr m_c;
    // Made anew for each test, since its record of messages has to start empty: some tests expect
    // no message at all, and aFailingDatabaseIsTold expects exactly two.
    std::unique_ptr<LoggedInSession> m_session;
    // The database server's date, not this machine's. Expected visit dates and birth dates are
    // counted from it.
    QDate m_today;

    // Works the pick list of the next search while it is shown.
    template <typename List>
    void whenList(std::function<void(List *)> work)
    {
        // Has to be called before the search that opens the list: ValidatePatient returns only
        // when the list is left, so the work must already be waiting. For the same reason tests
        // copy what they see into locals captured by reference and check them after the search has
        // returned.
        whenModal([work](QWidget *w) {
            // The cast gives null when the window that appeared is of another class, which fails
            // the test instead of working the wrong screen.
            auto *list = qobject_cast<List *>(w);
            QVERIFY(list);
            QVERIFY(QTest::qWaitForWindowActive(list, 30000)); // the user's keys go to it
            work(list);
            // A check that fails inside the work returns only from the work, not from the test.
            // Closing the list here lets the waiting search end in that case too, and it is also
            // how work that makes no choice leaves the list.
            if (list->isVisible())
                list->close();
        });
    }

    // Asks the registry without opening anything. A list that was shown and closed again can still
    // be found there, as leavingTheListKeepsNothing relies on, so this tells whether the screen
    // was ever brought up, not whether it is visible now. Checks that it is false therefore need
    // the screens of earlier tests to be gone.
    bool opened(const QString &screen) const { return ui::ScreenRegistry::instance().existing(screen) != nullptr; }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        m_today = m_c->serverNow().date();
        // A visit that another workstation removes, and one whose number
        // begins another patient's, to be taken only when typed whole.
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate, CurrentVisit) "
                                    "VALUES ('O2980001', '100002', '2026-03-02 09:15:00', 1), "
                                    "('O2990001', '100904', '2026-03-02 09:15:00', 1)"));
        // The doubled apostrophe is SQL's way of writing one, so the name stored is D'SOUZA. Two
        // walk-ins share it so that thePatientLists has a second row to choose. MAGSINO stands
        // alone, so W9101 is sure to be in the first row when its deletion is tested. Status '5'
        // is expected back as the word Divorced.
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
                                    "Age, Sex, CivilStatus, RegisteredDate) "
                                    "VALUES ('W9001', 'D''SOUZA', 'ANTHONY', 'CRUZ', '42', 'M', '', '2026-01-05'), "
                                    "('W9002', 'D''SOUZA', 'BERNADETTE', 'CRUZ', '39', 'F', '5', '2026-01-05'), "
                                    "('W9101', 'MAGSINO', 'ELIAS', 'RAMOS', '70', 'M', '3', '2026-01-05')"));
    }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AEJ"));
        m_session->useRealScreens();
    }
    void cleanup() { m_session.reset(); }
    void cleanupTestCase() { m_c.reset(); }

    // A number that is one visit's number takes it without a window, every
    // property from its column.
    void oneVisitNeedsNoWindow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("values");
        const QString today = dates::mdy(m_today);
        // Going back another 75 days puts the last birthday 75 days ago, so the age is the given
        // number of years on whatever day the test runs. With a server date of 2026-03-02, born(8)
        // is 2017-12-17, and the patient is 8.
        const auto born = [this](int years) { return dates::stored(m_today.addYears(-years).addDays(-75)); };
        QTest::newRow("discharged ER visit of a child")
            << "E3900002"
            << QStringList{"E3900002", "100904", "VILLANUEVA", "PAOLO", "SORIANO", "1000", "PERSONAL", today, "06:50AM",
                           today, "09:50AM", "", "M", born(8), "8", "1215 ESPAÑA BLVD.", "BRGY. 463", "BINONDO, MANILA",
                           "METRO MANILA", "0", "P"};
        // The spaces around the number and its small letter must not matter: the search still
        // finds the visit and gives its number back as E3900001.
        QTest::newRow("no civil status, account or discharge, typed in small letters")
            << " e3900001 "
            << QStringList{"E3900001", "100903", "VILLANUEVA", "RAMON", "OCAMPO", "", "", today, "02:20AM", "", "", "",
                           "M", born(64), "64", "1215 ESPAÑA BLVD.", "BRGY. 463", "STA. CRUZ (SOUTH), MANILA",
                           "METRO MANILA", "1", "P"};
        // Admission, discharge and billing all fall on this one day. The visit is no longer
        // current and the pick list leaves it out, yet its whole number still finds it.
        const QString billed = dates::mdy(m_today.addDays(-45));
        QTest::newRow("billed visit")
            << "O2900002"
            << QStringList{"O2900002", "100902", "VILLANUEVA", "CARMELITA", "OCAMPO", "1000", "PERSONAL", billed,
                           "10:05AM", billed, "01:05PM", billed, "F", born(61), "61", "1215 ESPAÑA BLVD.", "BRGY. 463",
                           "STA. CRUZ (SOUTH), MANILA", "METRO MANILA", "3", "P"};
    }
    void oneVisitNeedsNoWindow()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, values);
        // OutpatientLookup gives the same object at every call, so what one search found stays
        // readable through a later call, and a test that wants to see values cleared has to fill
        // them first.
        clsOutpatientSearch &s = patients::OutpatientLookup();
        QVERIFY(s.ValidatePatient(typed));
        // The loop runs over the expected values, so a list shorter than kVisitProperties would
        // leave the last properties unchecked. The message names the property and the value found,
        // for example "Age: 9".
        for (int i = 0; i < values.size(); ++i)
            QVERIFY2(visitValues(s).at(i) == values.at(i),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(kVisitProperties.at(i).first), visitValues(s).at(i))));
        QVERIFY(!opened(QStringLiteral("frmRegisteredOPD")));
        QVERIFY(m_session->messages.shown.isEmpty());
    }

    // A name, several numbers, or the beginning of one visit's number open
    // the pick list, searching last names for the text among current
    // registrations.
    void otherTextsOpenThePickList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        // These four visits must be among the rows, but the rows may hold more. A list of one
        // empty text stands for an empty pick list, because the grid then still has one blank row.
        QTest::newRow("name") << "VILLANUEVA" << QStringList{"E3900001", "O2900003", "E3900002", "O2990001"};
        QTest::newRow("nobody") << "O1" << QStringList{""};
        // Only the added visit O2980001 begins this way. A search that took the single match would
        // wrongly accept an unfinished number; instead the text is looked for among last names,
        // where it finds nobody.
        QTest::newRow("beginning of one number") << "O298000" << QStringList{""};
    }
    void otherTextsOpenThePickList()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        QString box, kind;
        QStringList rows, visitsOfFamily;
        bool selectable = false;
        // Everything is read while the list is open, and Esc then leaves it without a choice, so
        // the search below must answer False even where rows were listed.
        whenList<patients::frmRegisteredOPD>([&](patients::frmRegisteredOPD *w) {
            box = w->txtSearch->text();
            kind = w->cmbSearch->currentText();
            selectable = w->cmdSelect->isEnabled();
            rows = listColumn(w->grdTable, 2);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QVERIFY(!patients::OutpatientLookup().ValidatePatient(typed));
        QCOMPARE(box, typed);
        QCOMPARE(kind, QStringLiteral("Last Name"));
        // Select can be used exactly when there is something to choose: enabled for the family,
        // disabled for the two texts that list nobody.
        QCOMPARE(selectable, listed != QStringList{""});
        // The family's current visits; others of the name may be listed too.
        if (listed == QStringList{""})
            QCOMPARE(rows, listed);
        else
            for (const QString &visit : listed)
                QVERIFY2(rows.contains(visit), qPrintable(visit));
        QVERIFY(!rows.contains(QStringLiteral("O2900002"))); // no longer current
    }

    // The list of a name typed in the search box; Select takes the current
    // row, and every property comes from the second read of its number.
    void aChoiceFillsThePatient()
    {
        QStringList firstRow;
        QString marked;
        whenList<patients::frmRegisteredOPD>([&](patients::frmRegisteredOPD *w) {
            // The box opens holding the text given to the search, here RAMON, so it is emptied
            // before another name is typed. The keys go in as small letters to show that the box
            // turns them into capitals. The part after the comma narrows the list by first name,
            // which brings VILLANUEVA, RAMON to the first row.
            w->txtSearch->clear();
            QTest::keyClicks(w->txtSearch, QStringLiteral("villanueva, r"));
            QCOMPARE(w->txtSearch->text(), QStringLiteral("VILLANUEVA, R"));
            QTest::keyClick(w->txtSearch, Qt::Key_Return);
            // Row 0 holds the headings, so row 1 is the first patient. Column 1 is the mark, 2 the
            // visit number, 3 the last name and 4 the first name.
            firstRow = {w->grdTable->TextMatrix(1, 2), w->grdTable->TextMatrix(1, 3), w->grdTable->TextMatrix(1, 4)};
            marked = w->grdTable->TextMatrix(1, 1);
            QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
        });
        clsOutpatientSearch &s = patients::OutpatientLookup();
        QVERIFY(s.ValidatePatient(QStringLiteral("RAMON")));
        QCOMPARE(firstRow, (QStringList{"E3900001", "VILLANUEVA", "RAMON"}));
        QCOMPARE(marked, QStringLiteral("*"));
        QCOMPARE(s.IDNumber(), QStringLiteral("E3900001"));
        QCOMPARE(s.HospitalNumber(), QStringLiteral("100903"));
        QCOMPARE(s.CivilStatus(), QStringLiteral("1"));
    }

    // Each list row's icon cell shows the emergency-room icon for an ER
    // visit; the ER box lists ER visits only, and Enter in the search box
    // lists every visit again while the box stays ticked.
    void emergencyRoomVisits()
    {
        QStringList all, er, afterEnter;
        QList<bool> icons;
        whenList<patients::frmRegisteredOPD>([&](patients::frmRegisteredOPD *w) {
            all = listColumn(w->grdTable, 2);
            // CellPicture speaks of the current cell, so row and column are set before each
            // reading. Rows start at 1, below the headings, which makes icons.at(0) belong to grid
            // row 1, the same visit as all.at(0).
            for (int r = 1; r < w->grdTable->Rows(); ++r) {
                w->grdTable->setRow(r);
                w->grdTable->setCol(0);
                icons << !w->grdTable->CellPicture().isNull();
            }
            // The list is read straight after the click, with no Enter between: ticking the box
            // must refill it by itself.
            QTest::mouseClick(w->chkER, Qt::LeftButton);
            er = listColumn(w->grdTable, 2);
            QTest::keyClick(w->txtSearch, Qt::Key_Return);
            afterEnter = listColumn(w->grdTable, 2);
            QVERIFY(w->chkER->isChecked());
        });
        // No row is chosen; whenList closes the list after the work, so the answer is False.
        QVERIFY(!patients::OutpatientLookup().ValidatePatient(QStringLiteral("VILLANUEVA")));
        QVERIFY(all.contains(QStringLiteral("O2900003")));
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(icons.at(i), all.at(i).startsWith(QLatin1Char('E')));
        QVERIFY(er.contains(QStringLiteral("E3900001")) && er.contains(QStringLiteral("E3900002")));
        for (const QString &visit : er)
            QVERIFY2(visit.startsWith(QLatin1Char('E')), qPrintable(visit));
        QCOMPARE(afterEnter, all);
    }

    // Down arrow from the search box: with two rows or more the second row
    // and the grid; with one row the box keeps the keyboard. Select at once
    // takes the first row; an empty list offers no choice.
    void keysOfThePickList()
    {
        int rowAfterDown = 0;
        bool gridFocused = false, boxKept = false, emptySelectable = true, stayedOpen = false;
        whenList<patients::frmRegisteredOPD>([&](patients::frmRegisteredOPD *w) {
            // The first row is current when the list opens, so one Down from the search box must
            // land on row 2 and move the keyboard to the grid. That needs at least two rows, which
            // the name VILLANUEVA gives.
            QTest::keyClick(w->txtSearch, Qt::Key_Down);
            rowAfterDown = w->grdTable->Row();
            gridFocused = w->grdTable->hasFocus();
            w->txtSearch->setFocus();
            // setText only replaces the text; the Enter after it does the search. DELA PAZ lists a
            // single visit, so there is no second row to go to and Down must leave the keyboard in
            // the box.
            w->txtSearch->setText(QStringLiteral("DELA PAZ"));
            QTest::keyClick(w->txtSearch, Qt::Key_Return);
            QTest::keyClick(w->txtSearch, Qt::Key_Down);
            boxKept = w->txtSearch->hasFocus();
            w->txtSearch->setText(QStringLiteral("NOBODY BY THAT NAME"));
            QTest::keyClick(w->txtSearch, Qt::Key_Return);
            emptySelectable = w->cmdSelect->isEnabled();
            // The blank row of an empty list is tried by click, double click and Enter, the ways
            // of choosing in the grid. None may take it as a patient, so the list must still be
            // open afterwards.
            clickCell(w->grdTable, 1, 3);
            QTest::mouseDClick(w->grdTable->viewport(), Qt::LeftButton, {},
                               w->grdTable->visualRect(w->grdTable->model()->index(0, 3)).center());
            QTest::keyClick(w->grdTable, Qt::Key_Return);
            stayedOpen = w->isVisible();
            // The list is filled again so that the search can end in a choice. Select is clicked
            // without moving in the grid, so the first row is taken, visit O2900001.
            w->txtSearch->setText(QStringLiteral("DELA PAZ"));
            QTest::keyClick(w->txtSearch, Qt::Key_Return);
            QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
        });
        QVERIFY(patients::OutpatientLookup().ValidatePatient(QStringLiteral("VILLANUEVA")));
        QCOMPARE(rowAfterDown, 2);
        QVERIFY(gridFocused);
        QVERIFY(boxKept);
        QVERIFY(!emptySelectable);
        QVERIFY(stayedOpen);
        QCOMPARE(patients::OutpatientLookup().IDNumber(), QStringLiteral("O2900001"));
    }

    // However the list is left without a choice, the answer is False and
    // nothing of the patient found before is left.
    void leavingTheListKeepsNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close") << "close";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "box";
    }
    void leavingTheListKeepsNothing()
    {
        QFETCH(QString, how);
        clsOutpatientSearch &s = patients::OutpatientLookup();
        // Fills the shared search first; otherwise the comparison with an empty one below would
        // hold even if leaving the list cleared nothing.
        QVERIFY(s.ValidatePatient(QStringLiteral("O2900003")));
        whenList<patients::frmRegisteredOPD>([how](patients::frmRegisteredOPD *w) {
            if (how == QLatin1String("close"))
                QTest::mouseClick(w->cmdClose, Qt::LeftButton);
            else if (how == QLatin1String("esc"))
                QTest::keyClick(w->grdTable, Qt::Key_Escape);
            else
                clickCloseBox(w);
        });
        QVERIFY(!s.ValidatePatient(QStringLiteral("VILLANUEVA")));
        QCOMPARE(visitValues(s), visitValues(clsOutpatientSearch()));
        // The closed list is still in the registry, and its Valid() must say that nothing was
        // chosen.
        QVERIFY(!qobject_cast<patients::frmRegisteredOPD *>(ui::ScreenRegistry::instance().existing("frmRegisteredOPD"))->Valid());
    }

    // A visit removed by another workstation while the list was open is
    // said to be gone; no other visit is taken for it.
    void aVisitGoneBeforeTheChoice()
    {
        QVERIFY(patients::OutpatientLookup().ValidatePatient(QStringLiteral("O2900003")));
        whenList<patients::frmRegisteredOPD>([this](patients::frmRegisteredOPD *w) {
            // The second kind of search finds by visit number, so the list holds the visit about
            // to be deleted. The first row is checked before the deletion, to be sure that Select
            // will work on that very visit.
            w->cmbSearch->setCurrentIndex(1);
            w->txtSearch->setText(QStringLiteral("O2990001"));
            QTest::keyClick(w->txtSearch, Qt::Key_Return);
            QCOMPARE(w->grdTable->TextMatrix(1, 2), QStringLiteral("O2990001"));
            // Deleted after the list was filled and before Select: the row can still be chosen,
            // but reading its number again finds no visit, and that is what brings up the message.
            m_c->execute(QStringLiteral("DELETE FROM Patient_Data..tbOutPatient WHERE IdNum = 'O2990001'"));
            QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
        });
        clsOutpatientSearch &s = patients::OutpatientLookup();
        QVERIFY(!s.ValidatePatient(QStringLiteral("VILLANUEVA")));
        QCOMPARE(m_session->messages.last(),
                 QStringLiteral("Visit O2990001 is no longer registered.\nPlease search for the patient again."));
        QCOMPARE(s.IDNumber(), QString());
    }

    // Makes both reads fail by renaming the table they need. Each class must tell its own failure
    // once, answer False and drop what it had found before, and the visit search must not open the
    // pick list in place of an answer.
    void aFailingDatabaseIsTold()
    {
        clsOutpatientSearch &s = patients::OutpatientLookup();
        QVERIFY(s.ValidatePatient(QStringLiteral("O2900003")));
        patients::clsGetPatientInfo &info = patients::PatientInfoLoader();
        QVERIFY(info.GetPatientInfo(QStringLiteral("O2900003")));
        // Both results are kept in locals and checked only after the table has its name back. A
        // failing check leaves the test at once, and between the two renames that would leave the
        // later tests without their visits.
        m_session->connection->execute(QStringLiteral("ALTER TABLE Patient_Data..tbOutPatient RENAME TO tbOutPatientAway"));
        const bool found = s.ValidatePatient(QStringLiteral("O2900003"));
        const bool details = info.GetPatientInfo(QStringLiteral("O2900003"));
        m_session->connection->execute(QStringLiteral("ALTER TABLE Patient_Data..tbOutPatientAway RENAME TO tbOutPatient"));
        QVERIFY(!found);
        QVERIFY(!details);
        // One message for each call, in the order of the calls. Only their beginnings are
        // compared, since the rest is the text of the database's own error.
        QCOMPARE(m_session->messages.shown.size(), 2);
        QVERIFY(m_session->messages.texts().at(0).startsWith(QStringLiteral("Unable to search the registered out-patients: ")));
        QVERIFY(m_session->messages.texts().at(1).startsWith(QStringLiteral("Unable to read the admission details: ")));
        QCOMPARE(s.IDNumber(), QString());
        QCOMPARE(info.PackageID(), QString());
        QVERIFY(!opened(QStringLiteral("frmRegisteredOPD")));
    }

    // Walk-ins are charged under their hospital number, regular patients
    // under "T", the number and "C".
    void walkInAndRegularPatientByNumber()
    {
        patients::clsCashPatientSearch walkIn;
        // The number is typed with a small letter and found as W9002. The last argument allows the
        // pick list, but a whole number must not need it, as the check at the end of the test
        // shows.
        QVERIFY(walkIn.ValidatePatient(QStringLiteral("w9002"), true));
        QCOMPARE(listedValues(walkIn), (QStringList{"W9002", "D'SOUZA", "BERNADETTE", "CRUZ", "F", "", "39", "", "", "",
                                                    "", "Divorced", "W9002"}));
        patients::clsRegularPatientSearch regular;
        QVERIFY(regular.ValidatePatient(QStringLiteral("1"), QStringLiteral("100901"), true));
        QCOMPARE(regular.IDNumber(), QStringLiteral("T100901C"));
        QCOMPARE(regular.HospitalNumber(), QStringLiteral("100901"));
        QCOMPARE(regular.LastName(), QStringLiteral("DELA PAZ"));
        QCOMPARE(regular.CivilStatus(), QStringLiteral("Married"));
        QCOMPARE(regular.Town(), QStringLiteral("SAMPALOC (EAST), MANILA"));
        QCOMPARE(regular.AdmNumber(), QString());
        QVERIFY(!opened(QStringLiteral("frmPatientList")));
    }

    // The words that walk-in and regular patients show for the stored code. An empty code counts
    // as Single, just like 1, and a code outside 0 to 5 comes back as it is, so 7 stays "7". The
    // visit search does not use these words: its CivilStatus gives the code itself.
    void civilStatusWords_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("word");
        QTest::newRow("empty") << "" << "Single";
        QTest::newRow("0") << "0" << "Child";
        QTest::newRow("1") << "1" << "Single";
        QTest::newRow("2") << "2" << "Married";
        QTest::newRow("3") << "3" << "Widow";
        QTest::newRow("4") << "4" << "Separated";
        QTest::newRow("5") << "5" << "Divorced";
        QTest::newRow("other") << "7" << "7";
        QTest::newRow("letter") << "M" << "M";
    }
    void civilStatusWords()
    {
        QFETCH(QString, code);
        QFETCH(QString, word);
        QCOMPARE(patients::ListedPatient::civilStatusWord(code), word);
    }

    // Without the list a text that is not one patient's number answers
    // False and shows nothing.
    void withoutTheList()
    {
        patients::clsCashPatientSearch walkIn;
        // A successful search comes first, so that the empty hospital number after the second one
        // shows that a failed search clears the patient found before.
        QVERIFY(walkIn.ValidatePatient(QStringLiteral("W9001"), false));
        QVERIFY(!walkIn.ValidatePatient(QStringLiteral("D'SOUZA"), false));
        QCOMPARE(walkIn.HospitalNumber(), QString());
        patients::clsRegularPatientSearch regular;
        // 10090 is only the beginning of numbers such as 100901, so it is no patient's number and
        // must not be taken for one.
        QVERIFY(!regular.ValidatePatient(QStringLiteral("1"), QStringLiteral("10090"), false));
        QVERIFY(!opened(QStringLiteral("frmPatientList")));
        QVERIFY(m_session->messages.shown.isEmpty());
    }

    // The list of each search: its caption, the Add Walk-In button of the
    // walk-in list only, the typed name searched as a last name, a choice.
    void thePatientLists_data()
    {
        QTest::addColumn<bool>("regular");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("addWalkIn");
        QTest::newRow("walk-in") << false << "Walk In Patients" << true;
        QTest::newRow("regular") << true << "Regular Patients" << false;
    }
    void thePatientLists()
    {
        QFETCH(bool, regular);
        QFETCH(QString, caption);
        QFETCH(bool, addWalkIn);
        QString title, box, kind;
        bool button = false, current = true;
        QStringList headings, names;
        whenList<patients::frmPatientList>([&](patients::frmPatientList *w) {
            title = w->windowTitle();
            box = w->txtSearch->text();
            kind = w->cmbSearch->currentText();
            button = w->cmdAddWalkIn->isVisible();
            current = w->chkCurrent->isVisible();
            // Column 0 has no heading to compare. The headings are read from row 0, where grid
            // rows count them.
            for (int c = 1; c < w->grdTable->Cols(); ++c)
                headings << w->grdTable->TextMatrix(0, c);
            names = listColumn(w->grdTable, 3);
            // Down takes the keyboard from the box to the grid, and the keys after it go to the
            // grid itself. The choice must be the second row, whose first name is names.value(1),
            // because names starts with grid row 1.
            QTest::keyClick(w->txtSearch, Qt::Key_Down);
            QTest::keyClick(w->grdTable, Qt::Key_Down);
            QTest::keyClick(w->grdTable, Qt::Key_Return);
        });
        const QString typed = regular ? QStringLiteral("VILLANUEVA") : QStringLiteral("D'SOUZA");
        bool found = false;
        QString chosen, id;
        // The two classes take different arguments, so each has its own branch. The results are
        // copied out because the search object ends with its branch.
        if (regular) {
            patients::clsRegularPatientSearch s;
            found = s.ValidatePatient(QStringLiteral("1"), typed, true);
            chosen = s.FirstName();
            id = s.IDNumber();
        } else {
            patients::clsCashPatientSearch s;
            found = s.ValidatePatient(typed, true);
            chosen = s.FirstName();
            id = s.IDNumber();
        }
        QCOMPARE(title, caption);
        QCOMPARE(box, typed);
        QCOMPARE(kind, QStringLiteral("Last Name"));
        QCOMPARE(button, addWalkIn);
        QVERIFY(!current);
        QCOMPARE(headings, (QStringList{"HospNum", "LastName", "FirstName", "MiddleName", "BirthDate"}));
        QVERIFY(found);
        // value(1) gives an empty text when fewer than two rows were listed, so a list that is too
        // short fails here as a difference and does not read past the end.
        QCOMPARE(chosen, names.value(1));
        QVERIFY(id.startsWith(regular ? QStringLiteral("T") : QStringLiteral("W")));
    }

    // The walk-in list after a regular one shows Add Walk-In Patient again;
    // it opens the registration, told when this build lacks it, and the
    // list stays open.
    void addWalkInPatient()
    {
        // The regular list is shown first because it hides the button; the walk-in list after it
        // has to bring the button back. The work only looks, and whenList then closes the list.
        whenList<patients::frmPatientList>([](patients::frmPatientList *w) { QVERIFY(!w->cmdAddWalkIn->isVisible()); });
        patients::clsRegularPatientSearch regular;
        QVERIFY(!regular.ValidatePatient(QStringLiteral("1"), QStringLiteral("NOBODY"), true));
        bool visible = false, stayed = false;
        // Whether the registration screen exists depends on the build, so the test follows
        // whichever way applies: leave the screen, or expect the message that it is missing.
        const bool registration = ui::screens().has(QStringLiteral("frmRegisterOPD"));
        whenList<patients::frmPatientList>([&](patients::frmPatientList *w) {
            visible = w->cmdAddWalkIn->isVisible();
            if (registration) { // left at once, without saving
                m_session->messages.answer(ui::Answer::Yes);
                // Set up before the click, since the registration opens over the list and the
                // click does not return until it is left. The answer Yes is prepared as well, for
                // the question asked on leaving.
                whenModal([](QWidget *r) { QTest::keyClick(r, Qt::Key_Escape); });
            }
            QTest::mouseClick(w->cmdAddWalkIn, Qt::LeftButton);
            stayed = w->isVisible();
        });
        patients::clsCashPatientSearch walkIn;
        QVERIFY(!walkIn.ValidatePatient(QStringLiteral("NOBODY"), true));
        QVERIFY(visible);
        QVERIFY(stayed);
        if (!registration)
            QCOMPARE(m_session->messages.last(),
                     QStringLiteral("\"Add Walk-In Patient\" is not part of this build of the laboratory system."));
    }

    // The same promises as for visits, on the walk-in search: a list left with Esc and a patient
    // deleted before Select both answer False and leave no values of the patient found earlier.
    void aWalkInGoneBeforeTheChoiceOrLeftKeepsNothing()
    {
        patients::clsCashPatientSearch walkIn;
        QVERIFY(walkIn.ValidatePatient(QStringLiteral("W9001"), true));
        whenList<patients::frmPatientList>([](patients::frmPatientList *w) { QTest::keyClick(w, Qt::Key_Escape); });
        QVERIFY(!walkIn.ValidatePatient(QStringLiteral("MAGSINO"), true));
        QCOMPARE(listedValues(walkIn), listedValues(patients::clsCashPatientSearch()));

        whenList<patients::frmPatientList>([this](patients::frmPatientList *w) {
            // Makes sure that the row Select will take is the walk-in about to be deleted. The
            // deletion comes while the list still shows him, so it is the read after the choice
            // that finds him gone.
            QCOMPARE(w->grdTable->TextMatrix(1, 1), QStringLiteral("W9101"));
            m_c->execute(QStringLiteral("DELETE FROM Patient_Data..tbCashPatient WHERE HospNum = 'W9101'"));
            QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
        });
        QVERIFY(!walkIn.ValidatePatient(QStringLiteral("MAGSINO"), true));
        QCOMPARE(m_session->messages.last(),
                 QStringLiteral("Walk-in patient W9101 is no longer on file.\nPlease search for the patient again."));
        QCOMPARE(walkIn.HospitalNumber(), QString());
    }

    // Admission details: found, then a number that finds nothing leaves no
    // package of the admission before.
    void admissionDetails()
    {
        patients::clsGetPatientInfo &info = patients::PatientInfoLoader();
        // The spaces around the number must not matter. The details are those of the admission,
        // with package and physician, and the civil status here is the stored code 3, not a word.
        QVERIFY(info.GetPatientInfo(QStringLiteral("  O2900003 ")));
        QCOMPARE(info.HospitalNumber(), QStringLiteral("100902"));
        QCOMPARE(info.PatientName(), QStringLiteral("VILLANUEVA, CARMELITA OCAMPO"));
        QCOMPARE(info.PackageID(), QStringLiteral("907"));
        QCOMPARE(info.Package(), QStringLiteral("PRE-EMPLOYMENT LABORATORY PACKAGE"));
        QCOMPARE(info.Physician(), QStringLiteral("DR. ANGELICA TOLENTINO"));
        QCOMPARE(info.PhysicianID(), QStringLiteral("1050"));
        QCOMPARE(info.CivilStatus(), QStringLiteral("3"));
        QCOMPARE(info.Age(), QStringLiteral("61"));
        QCOMPARE(info.ZipCode(), QStringLiteral("1003"));
        QCOMPARE(info.BillingDate(), QString());
        QCOMPARE(info.Province(), QString());
        // No visit has this number, so the answer is False, and the package, its name and the
        // hospital number read just above must all be empty again.
        QVERIFY(!info.GetPatientInfo(QStringLiteral("O0000000")));
        QCOMPARE(info.PackageID(), QString());
        QCOMPARE(info.Package(), QString());
        QCOMPARE(info.HospitalNumber(), QString());
    }
};

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the code moc generates
// for it has to be included below, after the class is complete.
LAB_TEST_MAIN(tst_PatientSearch)
#include "tst_patientsearch.moc"
