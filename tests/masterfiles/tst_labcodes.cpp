/*
 * Works the laboratory codes screen and its browser by mouse and keyboard, then checks the stored
 * rows through a connection of its own. Each screen is worked by a callback that runs while the
 * screen is open, so a browser opened from a tab is a callback nested inside another. Code types
 * count from 1 and tabs from 0: tabs 0 to 2 edit types 1 to 3, while types 4 and 5 are reached
 * here through the browser alone. Apart from the empty-table test, the tests share one database,
 * so those that change rows also restore or delete them at the end.
 */
#include "core/session.h"
#include "masterfiles/frmBrowseLabCodes.h"
#include "masterfiles/frmLABCodes.h"
#include "masterfiles/labcodes.h"
#include "platform/db/codes.h"
#include "platform/db/connection.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "tests/support/app/listscreens.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace testsupport;
using masterfiles::frmBrowseLabCodes;
using masterfiles::frmLABCodes;

namespace {

// One code table as the tests read it.
struct Table {
    // These names are pasted into the SQL text, because a table or column name cannot be a bound
    // parameter.
    QString table;
    QString code;
    QString description;
    QString status;
};

// Callers pass the types that have a tab, 1 to 3, so the default branch stands for 3, the amoebae.
Table tableOf(int codeType)
{
    switch (codeType) {
    case 1:
        return {QStringLiteral("Build_File..tbCoOva"), QStringLiteral("OvaID"), QStringLiteral("Ova"), QStringLiteral("Status")};
    case 2:
        return {QStringLiteral("Build_File..tbCoAntibiotic"), QStringLiteral("Code"), QStringLiteral("Description"),
                QStringLiteral("Status")};
    default:
        return {QStringLiteral("Build_File..tbCoAmoeba"), QStringLiteral("AmoebaID"), QStringLiteral("Amoeba"),
                QStringLiteral("Status")};
    }
}

// Shared by the save tests, so that they all expect the same wording.
const QString SavedText = QStringLiteral("Item Successfully Saved!");

} // namespace

class tst_LabCodes : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c; // another workstation's connection
    std::unique_ptr<LoggedInSession> m_session;

    // Opens the codes screen and runs the steps on it. A failed QCOMPARE or QVERIFY inside the
    // steps returns from the lambda only: the failure is recorded, but the test function carries
    // on after work().
    void work(const std::function<void(frmLABCodes *)> &steps)
    {
        QVERIFY(workOn<frmLABCodes>(QStringLiteral("frmLABCodes"), steps));
    }

    // The browser of a code type, opened on its own.
    void browse(int codeType, const std::function<void(frmBrowseLabCodes *)> &steps)
    {
        // The browser takes its code type from this global, so it must be set before the screen
        // opens.
        masterfiles::BrowseCodeType = codeType;
        QVERIFY(workOn<frmBrowseLabCodes>(QStringLiteral("frmBrowseLabCodes"), steps));
    }

    // The tab's "..." pressed, and the browser worked while it is open.
    void browseFrom(frmLABCodes *s, int tab, const std::function<void(frmBrowseLabCodes *)> &steps)
    {
        // Stays false if no modal window appears or if the one that appears is not the browser, so
        // the check after the click catches both cases.
        bool ran = false;
        // Must be registered before the click, because the click opens the browser and the steps
        // have to run while it is still open.
        whenModal([&](QWidget *w) {
            auto *b = qobject_cast<frmBrowseLabCodes *>(w);
            ran = b != nullptr;
            if (b)
                steps(b);
            // Add, Edit and a double-click close the browser themselves; after other steps it is
            // closed here so that the click below can return.
            if (w->isVisible())
                w->close();
        });
        QTest::mouseClick(s->cmdBrowse[tab], Qt::LeftButton);
        QVERIFY(ran);
        // The button must have chosen the type that belongs to its tab: tab 2, for instance, sets
        // type 3.
        QCOMPARE(masterfiles::BrowseCodeType, tab + 1);
    }

    void selectCode(frmBrowseLabCodes *b, const QString &code)
    {
        // The code is looked up in column 1, because column 0 has zero width and the codes start
        // after it.
        QVERIFY(clickRow(b->gridLab, listRow(b->gridLab, code, 1), 2));
    }

    QLineEdit *codeBox(frmLABCodes *s, int tab)
    {
        // Each tab has its own control array, with the code at index 0 and the description at
        // index 1. This helper and the next ones let a test written for a tab number run unchanged
        // on all three.
        return tab == 0 ? s->txtOva[0] : tab == 1 ? s->txtAntibiotic[0] : s->txtAmoeba[0];
    }
    QLineEdit *descriptionBox(frmLABCodes *s, int tab)
    {
        return tab == 0 ? s->txtOva[1] : tab == 1 ? s->txtAntibiotic[1] : s->txtAmoeba[1];
    }
    QRadioButton *activeOption(frmLABCodes *s, int tab)
    {
        // Index 0 of each option array is the active status and index 1 the inactive one.
        return tab == 0 ? s->optOvaRecStat[0] : tab == 1 ? s->optAntibioticRecStat[0] : s->optRecordStatus[0];
    }
    QPushButton *saveButton(frmLABCodes *s, int tab)
    {
        return tab == 0 ? s->cmdSaveOva : tab == 1 ? s->cmdSaveAntibiotics : s->cmdSaveAmoeba;
    }
    void toTab(frmLABCodes *s, int tab)
    {
        // The children of the root stand in the same order as the tabs, so the tab number also
        // picks the node. The click goes to the viewport, which receives the mouse events of a
        // tree view and to which the item rectangle is relative.
        QTreeWidgetItem *node = s->TreeView1->topLevelItem(0)->child(tab);
        QTest::mouseClick(s->TreeView1->viewport(), Qt::LeftButton, {}, s->TreeView1->visualItemRect(node).center());
        QCOMPARE(s->tabLABCodes->currentIndex(), tab);
    }

    // Description, status and (for the ova) class of a code; empty if none.
    QString row(int codeType, const QString &code)
    {
        const Table t = tableOf(codeType);
        // Only the code is bound, as a number. For type 1 the text becomes SELECT Ova, Status,
        // Class FROM Build_File..tbCoOva WHERE OvaID = ?; for the other types the class drops out.
        const db::Recordset rs =
            m_c->query(QStringLiteral("SELECT %1, %2%3 FROM %4 WHERE %5 = ?")
                           .arg(t.description, t.status, codeType == 1 ? QStringLiteral(", Class") : QString(), t.table,
                                t.code),
                       {code.toLongLong()});
        if (rs.isEmpty())
            return {};
        QStringList out{rs.text(0), rs.text(1)};
        if (codeType == 1)
            out << rs.text(2);
        // The parts are joined with bars, as in "Blastocystis hominis|A|pro". An ova code without
        // a class keeps the last bar, "Test code|A|", so a missing class still shows.
        return out.join(QLatin1Char('|'));
    }
    qint64 count(int codeType)
    {
        // Counts all rows whatever their status, so an inactive code counts too.
        return qint64(m_c->query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tableOf(codeType).table)).number(0));
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        // Each test and each data row gets a new session, so messages counted in one are not
        // carried into the next.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        m_session->useRealScreens();
    }
    void cleanup() { m_session.reset(); }

    // Each source of the browser, listed with its headings, widths and
    // alignment, the first row selected across the row.
    void eachSourceIsListed_data()
    {
        QTest::addColumn<int>("codeType");
        // The query supplies the expected codes in the expected order, so the test does not depend
        // on how many rows the database holds.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("lastColumnRight");
        QTest::newRow("ova and parasites") << 1 << "SELECT OvaID FROM Build_File..tbCoOva ORDER BY OvaID"
                                           << QStringList{"OVA ID", "OVA", "CLASS", "Status"}
                                           << QList<int>{650, 2300, 600, 600} << true;
        QTest::newRow("antibiotics") << 2 << "SELECT Code FROM Build_File..tbCoAntibiotic ORDER BY Code"
                                     << QStringList{"CODE", "DESCRIPTION", "STATUS"} << QList<int>{650, 2650, 700}
                                     << true;
        QTest::newRow("amoebae") << 3 << "SELECT AmoebaID FROM Build_File..tbCoAmoeba ORDER BY AmoebaID"
                                 << QStringList{"CODE", "DESCRIPTION", "Status"} << QList<int>{650, 2750, 700} << true;
        QTest::newRow("specimens") << 4 << "SELECT SpecimenID FROM Build_File..tbCoLabSpecimen ORDER BY SpecimenID"
                                   << QStringList{"CODE", "DESCRIPTION", "CLASS", "Status"}
                                   << QList<int>{650, 2750, 700, 700} << true;
        // The sections are sorted by name and not by code, and their last column is not a status,
        // so it stays on the left.
        QTest::newRow("laboratory sections")
            << 5 << "SELECT LabSectionID FROM Build_File..tbCoLabSection ORDER BY LabSection"
            << QStringList{"CODE", "DESCRIPTION", "HEAD", "GROUPACCESS"} << QList<int>{650, 2500, 2200, 800} << false;
    }
    void eachSourceIsListed()
    {
        QFETCH(int, codeType);
        QFETCH(QString, sql);
        QFETCH(QStringList, headings);
        QFETCH(QList<int>, widths);
        QFETCH(bool, lastColumnRight);
        const db::Recordset expected = m_c->query(sql);
        browse(codeType, [&](frmBrowseLabCodes *b) {
            ui::FlexGrid *g = b->gridLab;
            // Row 0 holds the headings and column 0 is hidden, hence the extra one in both counts:
            // four headings make five columns, and heading c stands in column c + 1.
            QCOMPARE(g->Rows(), expected.recordCount() + 1);
            QCOMPARE(g->Cols(), headings.size() + 1);
            QCOMPARE(g->ColWidth(0), 0);
            for (int c = 0; c < headings.size(); ++c) {
                QCOMPARE(g->TextMatrix(0, c + 1), headings.at(c));
                QCOMPARE(g->ColWidth(c + 1), widths.at(c));
            }
            for (int r = 0; r < expected.recordCount(); ++r)
                QCOMPARE(g->TextMatrix(r + 1, 1), expected.textAt(r, 0));
            QCOMPARE(g->ColAlignment(1), 1);                                    // left
            QCOMPARE(g->ColAlignment(headings.size()), lastColumnRight ? 7 : 1); // right for the status
            // The current row is the first below the headings, and the selection reaches the last
            // column, so the whole row is marked.
            QCOMPARE(g->Row(), 1);
            QCOMPARE(g->ColSel(), g->Cols() - 1);
            QVERIFY(b->cmdEdit->isEnabled());
        });
        QVERIFY(m_session->messages.shown.isEmpty());
    }

    // The tree and the tabs show the same table; the root changes nothing.
    void treeAndTabsInStep()
    {
        work([&](frmLABCodes *s) {
            // The screen opens on the second tab, and the tree must already show the matching
            // node.
            QCOMPARE(s->tabLABCodes->currentIndex(), 1);
            QCOMPARE(s->TreeView1->currentItem()->text(0), QStringLiteral("Antibiotics"));
            QCOMPARE(s->TreeView1->topLevelItem(0)->text(0), QStringLiteral("LAB Code Listings"));
            toTab(s, 0);
            QTreeWidgetItem *root = s->TreeView1->topLevelItem(0);
            QTest::mouseClick(s->TreeView1->viewport(), Qt::LeftButton, {}, s->TreeView1->visualItemRect(root).center());
            QCOMPARE(s->tabLABCodes->currentIndex(), 0);
            // Here the change starts from the tabs: Ctrl+Tab goes from tab 0 to tab 1, and the
            // tree must follow and take the focus.
            QTest::keyClick(s->tabLABCodes, Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(s->tabLABCodes->currentIndex(), 1);
            QCOMPARE(s->TreeView1->currentItem()->text(0), QStringLiteral("Antibiotics"));
            QVERIFY(s->TreeView1->hasFocus());
        });
    }

    // The browser's Add hands the tab the next free code, which the tab
    // saves as a new code; saving again changes that code, never adds
    // another.
    void addingThroughTheBrowser_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("ova and parasites") << 0;
        QTest::newRow("antibiotics") << 1;
        QTest::newRow("amoebae") << 2;
    }
    void addingThroughTheBrowser()
    {
        QFETCH(int, tab);
        const int codeType = tab + 1;
        const Table t = tableOf(codeType);
        // Read before the screen opens, as is the row count: this is the code that Add should
        // propose, and the count must have grown by exactly one at the end.
        const QString next =
            QString::number(db::nextCode(*m_c, t.table, t.code));
        const qint64 before = count(codeType);
        work([&](frmLABCodes *s) {
            toTab(s, tab);
            // Until the browser hands over a code, nothing can be typed into the code box or
            // saved.
            QVERIFY(codeBox(s, tab)->isReadOnly());
            QVERIFY(!saveButton(s, tab)->isEnabled());
            browseFrom(s, tab, [&](frmBrowseLabCodes *b) {
                // The grid has one row more than the table, for the headings.
                QCOMPARE(b->gridLab->Rows(), int(before) + 1);
                QTest::mouseClick(b->cmdADD, Qt::LeftButton);
                QVERIFY(!b->isVisible());
            });
            QCOMPARE(codeBox(s, tab)->text(), next);
            // Only a new code may be retyped; after Edit the same box is read-only.
            QVERIFY(!codeBox(s, tab)->isReadOnly());
            // The focus may settle only once further events are processed, so this check is
            // repeated until it holds or times out.
            QTRY_VERIFY(descriptionBox(s, tab)->hasFocus());
            QVERIFY(saveButton(s, tab)->isEnabled());
            QTest::keyClicks(descriptionBox(s, tab), QStringLiteral("Test code"));
            QTest::mouseClick(activeOption(s, tab), Qt::LeftButton);
            QTest::mouseClick(saveButton(s, tab), Qt::LeftButton);
            const ui::Message saved = m_session->messages.shown.last();
            QCOMPARE(saved.text, SavedText);
            QCOMPARE(saved.title, QString());
            QCOMPARE(saved.icon, ui::Icon::None);
            // Saving locks the code but leaves the description and the button usable, so that the
            // second save below goes to the same code.
            QVERIFY(codeBox(s, tab)->isReadOnly());
            QCOMPARE(descriptionBox(s, tab)->text(), QStringLiteral("Test code"));
            QVERIFY(saveButton(s, tab)->isEnabled());
            QTest::mouseClick(saveButton(s, tab), Qt::LeftButton);
            // One message for each save, so the second one neither failed nor asked anything.
            QCOMPARE(m_session->messages.shown.size(), 2);
        });
        QCOMPARE(count(codeType), before + 1);
        // No class is entered for the new ova code, so its part after the last bar is empty.
        QCOMPARE(row(codeType, next), codeType == 1 ? QStringLiteral("Test code|A|") : QStringLiteral("Test code|A"));
        // Removes the new code so that later tests find the table as it was; codesTakenElsewhere,
        // for one, expects 8 to be the next free amoeba.
        m_c->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.table, t.code), {next.toLongLong()});
    }

    // A code typed in place of the one proposed must be free; the proposed
    // one, taken by another workstation meanwhile, gives way to the next.
    // Neither status chosen saves the code inactive.
    void codesTakenElsewhere()
    {
        work([&](frmLABCodes *s) {
            toTab(s, 2);
            browseFrom(s, 2, [&](frmBrowseLabCodes *b) { QTest::mouseClick(b->cmdADD, Qt::LeftButton); });
            // The codes in the table end at 7, so the browser proposes 8.
            QCOMPARE(codeBox(s, 2)->text(), QStringLiteral("8"));
            QTest::keyClicks(descriptionBox(s, 2), QStringLiteral("CHILOMASTIX MESNILI"));
            codeBox(s, 2)->setFocus();
            // Select all first, so that the 3 replaces the proposed 8 instead of being added to
            // it.
            QTest::keyClick(codeBox(s, 2), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(codeBox(s, 2), QStringLiteral("3"));
            QTest::mouseClick(s->cmdSaveAmoeba, Qt::LeftButton);
            const ui::Message refused = m_session->messages.shown.last();
            QCOMPARE(refused.text, QStringLiteral("Data Not Saved! Error=[The code 3 is already taken.]"));
            QCOMPARE(refused.icon, ui::Icon::Critical);
            QCOMPARE(refused.title, QString());
            // A refused save keeps what was typed and leaves the stored row of code 3 untouched.
            QCOMPARE(descriptionBox(s, 2)->text(), QStringLiteral("CHILOMASTIX MESNILI"));
            QCOMPARE(row(3, QStringLiteral("3")), QStringLiteral("ENTAMOEBA COLI|A"));

            // Removes the 3, so that the box holds the proposed code 8 again.
            QTest::keyClick(codeBox(s, 2), Qt::Key_Backspace);
            QTest::keyClicks(codeBox(s, 2), QStringLiteral("8"));
            // The other connection takes code 8 between the proposal and the save. Because 8 is
            // the proposed code, the save moves on to 9 without an error, whereas the typed 3 was
            // refused.
            m_c->call(QStringLiteral("LAB_AddLABCodes"), {QStringLiteral("8"), QStringLiteral("PSEUDOLIMAX"),
                                                          QStringLiteral("NONE"), QStringLiteral("A"), QStringLiteral("0")});
            QTest::mouseClick(s->cmdSaveAmoeba, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), SavedText);
            QCOMPARE(codeBox(s, 2)->text(), QStringLiteral("9"));
        });
        QCOMPARE(row(3, QStringLiteral("8")), QStringLiteral("PSEUDOLIMAX|A"));
        // Neither option was clicked in this test, so the code is stored with status I.
        QCOMPARE(row(3, QStringLiteral("9")), QStringLiteral("CHILOMASTIX MESNILI|I"));
        // Deletes both 8 and 9, which leaves the highest code at 7 again.
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoAmoeba WHERE AmoebaID > 7"));
    }

    // Edit copies the row as it is stored, the status read in any case,
    // and saves under the same code.
    void editingThroughTheBrowser()
    {
        // Mixed and lower case are written straight to the table, to show that name and class
        // reach the screen unchanged and that a lowercase 'a' still selects the active option.
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoOva SET Ova = 'Blastocystis hominis', Status = 'a', "
                                    "Class = 'pro' WHERE OvaID = 12"));
        const qint64 before = count(1);
        work([&](frmLABCodes *s) {
            toTab(s, 0);
            browseFrom(s, 0, [&](frmBrowseLabCodes *b) {
                selectCode(b, QStringLiteral("12"));
                QTest::mouseClick(b->cmdEdit, Qt::LeftButton);
            });
            QCOMPARE(s->txtOva[0]->text(), QStringLiteral("12"));
            QVERIFY(s->txtOva[0]->isReadOnly());
            QCOMPARE(s->txtOva[1]->text(), QStringLiteral("Blastocystis hominis"));
            QCOMPARE(s->txtOva[2]->text(), QStringLiteral("pro"));
            // The class has no visible box on this tab. It travels in a hidden one, so that saving
            // writes it back instead of losing it.
            QVERIFY(s->txtOva[2]->isHidden());
            QVERIFY(s->optOvaRecStat[0]->isChecked());
            QVERIFY(!s->optOvaRecStat[1]->isChecked());
            QTRY_VERIFY(s->txtOva[1]->hasFocus());
            QTest::mouseClick(s->cmdSaveOva, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), SavedText);

            // An inactive one; a double-click edits too.
            browseFrom(s, 0, [&](frmBrowseLabCodes *b) {
                selectCode(b, QStringLiteral("13"));
                const ui::FlexGrid *g = b->gridLab;
                // Row() counts the headings as row 0, while the model starts with the first code,
                // hence the minus one: grid row 13 is model row 12.
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(g->Row() - 1, 2)).center());
            });
            QCOMPARE(s->txtOva[0]->text(), QStringLiteral("13"));
            QVERIFY(s->optOvaRecStat[1]->isChecked());

            // Cancel must also empty the hidden class box, or the class of code 13 would stay
            // behind unseen.
            QTest::mouseClick(s->cmdCancelOva, Qt::LeftButton);
            QCOMPARE(s->txtOva[0]->text(), QString());
            QCOMPARE(s->txtOva[2]->text(), QString());
            QVERIFY(!s->optOvaRecStat[0]->isChecked() && !s->optOvaRecStat[1]->isChecked());
            QVERIFY(!s->cmdSaveOva->isEnabled());
        });
        QCOMPARE(count(1), before);
        // The name and class kept their case, but the status that was stored as 'a' is now written
        // as 'A'.
        QCOMPARE(row(1, QStringLiteral("12")), QStringLiteral("Blastocystis hominis|A|pro"));
        // Restores the name and class only; the save has already left the status at 'A'.
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoOva SET Ova = 'BLASTOCYSTIS HOMINIS', Class = 'PRO' "
                                    "WHERE OvaID = 12"));
    }

    // Delete asks first, and refuses a code that exams, profiles, requests
    // or workstations still use.
    void deleting_data()
    {
        QTest::addColumn<int>("codeType");
        QTest::addColumn<QString>("code");
        // An empty refusal means that the deletion must succeed. The %1 is filled in by the test
        // with the count found in the database.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("an antibiotic") << 2 << "99" << "";
        QTest::newRow("an unused specimen") << 4 << "51" << "";
        QTest::newRow("a specimen of exams")
            << 4 << "1" << "Unable to delete the code: The specimen 1 is still used by %1 exams";
        QTest::newRow("a section of exams")
            << 5 << "1" << "Unable to delete the code: The laboratory section 1 is still used by %1 exams";
    }
    void deleting()
    {
        QFETCH(int, codeType);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        // Both extra rows are inserted for every data row, whichever one it uses, and deleted
        // again at the end.
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoAntibiotic (Code, Description, Status) VALUES (99, 'X', 'A')"));
        m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoLabSpecimen (SpecimenID, Specimen, Class) VALUES (51, 'Y', 'A')"));
        // Only the specimen in use has a %1 to fill; specimen 51 has an empty refusal, and arg()
        // would warn about the missing marker.
        if (codeType == 4 && code == QLatin1String("1"))
            refusal = refusal.arg(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoLabExamSpecimen WHERE "
                                                            "SpecimenID = 1"))
                                      .text(0));
        if (codeType == 5)
            refusal = refusal.arg(
                m_c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoLabExam WHERE SectionID = '1'")).text(0));
        const QString key = codeType == 2 ? QStringLiteral("SELECT 1 FROM Build_File..tbCoAntibiotic WHERE Code = ?")
                            : codeType == 4 ? QStringLiteral("SELECT 1 FROM Build_File..tbCoLabSpecimen WHERE SpecimenID = ?")
                                            : QStringLiteral("SELECT 1 FROM Build_File..tbCoLabSection WHERE LabSectionID = ?");
        // Section codes are compared as text and the other codes as numbers, so the bound value
        // has to match the type.
        const QVariant value = codeType == 5 ? QVariant(code) : QVariant(code.toLongLong());
        browse(codeType, [&](frmBrowseLabCodes *b) {
            const int rows = b->gridLab->Rows();
            selectCode(b, code);
            // First round: the question is answered No, which must also be its default, and the
            // row must still be there.
            m_session->messages.answer(ui::Answer::No);
            QTest::mouseClick(b->cmdDelete, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to delete this item?"));
            QCOMPARE(m_session->messages.shown.last().defaultAnswer, ui::Answer::No);
            QVERIFY(!m_c->query(key, {value}).isEmpty());

            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(b->cmdDelete, Qt::LeftButton);
            // After Yes, table and list must agree: either the row is gone from both, or the
            // refusal is shown and both are unchanged.
            if (refusal.isEmpty()) {
                QVERIFY(m_c->query(key, {value}).isEmpty());
                QCOMPARE(b->gridLab->Rows(), rows - 1);
            } else {
                // Only the beginning is compared, since the message may go on after the number of
                // exams.
                QVERIFY2(m_session->messages.last().startsWith(refusal), qPrintable(m_session->messages.last()));
                QVERIFY(!m_c->query(key, {value}).isEmpty());
                QCOMPARE(b->gridLab->Rows(), rows);
            }
        });
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoAntibiotic WHERE Code = 99"));
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabSpecimen WHERE SpecimenID = 51"));
    }

    // Specimens and sections are listed and deleted only: Add and Edit
    // close the browser and hand nothing over.
    void specimensAndSectionsHandNothingOver()
    {
        for (int codeType : {4, 5}) {
            for (const char *button : {"cmdADD", "cmdEdit"}) {
                QVariantMap result;
                masterfiles::BrowseCodeType = codeType;
                // Registered before showModal(), which returns only after the browser has closed.
                // The button is found by its object name, so the same line serves both buttons.
                whenModal([&](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton); });
                const ui::ScreenResult r = ui::screens().showModal(QStringLiteral("frmBrowseLabCodes"));
                // A key that is absent from the result gives an invalid QVariant, which reads as 0
                // and as an empty string, so the checks also hold when nothing at all is returned.
                QCOMPARE(r.value(QStringLiteral("EntryMode")).toInt(), 0);
                QCOMPARE(r.value(QStringLiteral("EntryCode")).toString(), QString());
            }
        }
    }

    // An empty table: the no-data message, Edit not offered, Add proposes
    // code 1; deleting the last code empties the list the same way.
    void anEmptyTable()
    {
        // Replaces the session that init() opened on the filled database with one on an empty
        // database, used by this test alone.
        m_session.reset();
        TestDatabase empty(false);
        m_session = std::make_unique<LoggedInSession>(empty, QStringLiteral("AJ"));
        m_session->useRealScreens();
        browse(3, [&](frmBrowseLabCodes *b) {
            QCOMPARE(m_session->messages.last(), QStringLiteral("The Amoeba build field has no data."));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Notification"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::None);
            QVERIFY(!b->cmdEdit->isEnabled());
            QTest::mouseClick(b->cmdADD, Qt::LeftButton);
            // EntryCode() is read inside the steps, while the browser object still exists,
            // although Add has already been pressed.
            QCOMPARE(b->EntryCode(), QStringLiteral("1"));
        });
        db::ConnectionPtr c = empty.open();
        c->call(QStringLiteral("LAB_AddLABCodes"),
                {QStringLiteral("1"), QStringLiteral("ENDOLIMAX NANA"), QStringLiteral("NONE"), QStringLiteral("A"),
                 QStringLiteral("0")});
        // Drops the message of the first visit, so that the next check sees only what the second
        // browser shows.
        m_session->messages.clear();
        browse(3, [&](frmBrowseLabCodes *b) {
            QVERIFY(m_session->messages.shown.isEmpty());
            QVERIFY(b->cmdEdit->isEnabled());
            // The answer is set before the click, since the question is asked while the click is
            // being handled.
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(b->cmdDelete, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("The Amoeba build field has no data."));
            QVERIFY(!b->cmdEdit->isEnabled());
        });
        // The member m_session outlives this function but the empty database does not, so
        // connection and session are released first. The reset in cleanup() then finds a null
        // pointer and does nothing.
        c.reset();
        m_session.reset();
    }

    // The splitter moves between the tree and the tabs, leaving each at
    // least 1000 twips.
    void theSplitterKeepsBothPanes()
    {
        work([&](frmLABCodes *s) {
            QCOMPARE(s->MinPaneWidth(), 1000.0f);
            const int formWidth = ui::pixelsToTwips(s->frameGeometry().width());
            // Presses, moves and releases on the splitter, with dx in pixels relative to its own
            // left edge. The moving bar must be visible only between press and release.
            const auto drag = [&](int dx) {
                QTest::mousePress(s->imgSplitter, Qt::LeftButton, {}, QPoint(2, 20));
                QVERIFY(s->SplitterMoving());
                QVERIFY(s->picSplitter->isVisible());
                QTest::mouseMove(s->imgSplitter, QPoint(dx, 20));
                QTest::mouseRelease(s->imgSplitter, Qt::LeftButton, {}, QPoint(dx, 20));
                QVERIFY(!s->SplitterMoving());
                QVERIFY(!s->picSplitter->isVisible());
            };
            // Far beyond the left edge, so the position must stop at the minimum of 1000 twips.
            drag(-2000);
            QCOMPARE(s->SplitPosition(), 1000);
            QCOMPARE(s->imgSplitter->x(), ui::twipsToPixels(1000));
            // The tree does not start at the form's edge, so its own left offset is taken off the
            // 1000 twips.
            QCOMPARE(s->TreeView1->width(), ui::twipsToPixels(1000 - ui::pixelsToTwips(s->TreeView1->x())));
            // Far beyond the right edge, so the position stops 1000 twips short of the form's
            // width, and the tabs begin after the width of the bar.
            drag(4000);
            QCOMPARE(s->SplitPosition(), formWidth - 1000);
            QCOMPARE(s->tabLABCodes->x(), ui::twipsToPixels(formWidth - 1000 + ui::pixelsToTwips(s->picSplitter->width())));
            // A move within the limits is followed exactly: 100 pixels to the left of the
            // right-hand stop, converted to twips. The 2 pixels at which the mouse was pressed do
            // not enter the result.
            drag(-100);
            QCOMPARE(s->SplitPosition(), formWidth - 1000 - 100 * ui::kTwipsPerPixel);
        });
    }

    // On the antibiotics tab Enter goes from the name to its status and
    // does nothing more.
    void enterOnTheAntibioticsTab()
    {
        work([&](frmLABCodes *s) {
            s->txtAntibiotic[1]->setFocus();
            QTest::keyClick(s->txtAntibiotic[1], Qt::Key_Return);
            QVERIFY(s->optAntibioticRecStat[0]->hasFocus());
            // From the code box, by contrast, Enter must leave the focus where it is and the
            // screen open.
            s->txtAntibiotic[0]->setFocus();
            QTest::keyClick(s->txtAntibiotic[0], Qt::Key_Return);
            QVERIFY(s->txtAntibiotic[0]->hasFocus());
            QVERIFY(s->isVisible());
            // Escape closes the screen without a question, as the empty message list below
            // confirms.
            QTest::keyClick(s->txtAntibiotic[0], Qt::Key_Escape);
            QVERIFY(!s->isVisible());
        });
        QVERIFY(m_session->messages.shown.isEmpty());
    }
};

LAB_TEST_MAIN(tst_LabCodes)
#include "tst_labcodes.moc"
