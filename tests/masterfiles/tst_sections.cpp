/*
 * Opens the laboratory section screen on a test database and works it with clicks and keys, then
 * checks the outcome on the screen's widgets and, through a separate connection, in the section
 * table. The database and that connection are made once and shared by the tests, while the
 * logged-in session and its record of messages are new for each test. Tests that store rows
 * therefore delete or restore them at their end, so the next one starts from the nine seeded
 * sections. The last test swaps in a session on a database that starts without them.
 */
#include "core/session.h"
#include "masterfiles/frmBuildLabSection.h"
#include "platform/db/connection.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/support/app/listscreens.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using masterfiles::frmBuildLabSection;

namespace {

// Reduces the entry frame and the three buttons to one value, which the tests compare with
// Browsing or Entering. Adding and editing both give Entering; AddingSection() tells them apart.
QString state(frmBuildLabSection *s)
{
    return entryState(s->fraFormat, s->cmdAddFormat, s->cmdEditFormat, s->cmdSaveFormat);
}

// Compared in full, so the space before the line break counts as part of the text.
const QString Duplicate = QStringLiteral("Section Code already exists! \nPlease select for a new code from list.");

} // namespace

class tst_Sections : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Declared after the database and so destroyed before it, as members go in reverse order.
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;

    // A failed check inside the steps returns from the lambda alone, and the QVERIFY here returns
    // from work() alone. The test goes on after the call, so its closing DELETE or UPDATE can
    // still be reached.
    void work(const std::function<void(frmBuildLabSection *)> &steps)
    {
        QVERIFY(workOn<frmBuildLabSection>(QStringLiteral("frmBuildLabSection"), steps));
    }

    // Passes the code as the failure text, since the helper by itself answers just true or false.
    void clickRow(frmBuildLabSection *s, const QString &code) { QVERIFY2(clickListRow(s->grdFormats, code), qPrintable(code)); }

    // The code must be one the box lists. For another, findText gives -1 and the box is left with
    // nothing selected, which Save treats as an empty code.
    void choose(frmBuildLabSection *s, const QString &code)
    {
        s->cboSectionCode->setCurrentIndex(s->cboSectionCode->findText(code));
    }

    void saveClick(frmBuildLabSection *s) { QTest::mouseClick(s->cmdSaveFormat, Qt::LeftButton); }

    // Reads the stored row past the screen. Callers take the columns by position: 0 name, 1 head,
    // 2 active flag, 3 employee. A code with no row gives an empty recordset.
    db::Recordset section(const QString &code)
    {
        return m_c->query(QStringLiteral("SELECT LabSection, SectionHead, Active, EmployeeID FROM "
                                         "Build_File..tbCoLabSection WHERE LabSectionID = ?"),
                          {code});
    }

private slots:
    // Built once for the whole class, with the seeded sections that the tests name by code.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    // Gives the connection up while its database still exists.
    void cleanupTestCase() { m_c.reset(); }
    // A new session per test starts with no messages shown, which the checks for a silent save or
    // a silent exit depend on.
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        m_session->useRealScreens();
    }
    void cleanup() { m_session.reset(); }

    void theListAndTheSelectedRow()
    {
        work([&](frmBuildLabSection *s) {
            QCOMPARE(state(s), Browsing);
            QCOMPARE(s->grdFormats->Cols(), 4);
            QCOMPARE(s->grdFormats->Rows(), 10); // headings and the nine sections
            QCOMPARE(s->grdFormats->TextMatrix(1, 0), QStringLiteral("1"));
            // One blank entry, ten digits and 26 letters make 37. A digit therefore sits one place
            // after its value, 9 at index 10, and Z comes last at 11 + 25 = 36.
            QCOMPARE(s->cboSectionCode->count(), 37);
            QCOMPARE(s->cboSectionCode->itemText(0), QString());
            QCOMPARE(s->cboSectionCode->itemText(10), QStringLiteral("9"));
            QCOMPARE(s->cboSectionCode->itemText(36), QStringLiteral("Z"));
            // The first row shows in the entry as the screen opens.
            QCOMPARE(s->txtSectionName->text(), QStringLiteral("HEMATOLOGY"));
            QCOMPARE(s->cboSectionCode->currentText(), QStringLiteral("1"));

            // Section 9 has no head and is inactive, section 6 has a head and is active. Clicking
            // one after the other shows that the entry is filled from the row and keeps nothing of
            // the row before.
            clickRow(s, QStringLiteral("9"));
            QCOMPARE(s->txtSectionName->text(), QStringLiteral("TOXICOLOGY"));
            QCOMPARE(s->txtSectionHead->text(), QString());
            QVERIFY(!s->chkActive->isChecked());
            QCOMPARE(s->cboSectionCode->currentText(), QStringLiteral("9"));
            clickRow(s, QStringLiteral("6"));
            QVERIFY(s->chkActive->isChecked());
            QCOMPARE(s->txtSectionHead->text(), QStringLiteral("PAOLO R. BAUTISTA, RMT"));
        });
    }

    // Every showing reads the list again: a section another workstation
    // added since is there.
    void everyActivationReloads()
    {
        // Sets the starting count, so the 11 rows below can come only from a new read.
        work([&](frmBuildLabSection *s) { QCOMPARE(s->grdFormats->Rows(), 10); });
        // The values are code, name, head, active flag and employee, in that order.
        m_c->call(QStringLiteral("Lab_BF_SaveLabSection"),
                  {QStringLiteral("M"), QStringLiteral("MOLECULAR DIAGNOSTICS"), QString(), QStringLiteral("1"),
                   QStringLiteral("E0104")});
        work([&](frmBuildLabSection *s) {
            QCOMPARE(s->grdFormats->Rows(), 11);
            QCOMPARE(s->grdFormats->TextMatrix(10, 0), QStringLiteral("M"));
            // Deleted while the screen is open, so its grid still holds the row until the event
            // below makes it read again. This also removes the test's own section.
            m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabSection WHERE LabSectionID = 'M'"));
            QEvent back(ui::screenReturnEvent());
            // sendEvent delivers before it returns, so the new row count can be checked straight
            // away.
            QCoreApplication::sendEvent(s, &back);
            QCOMPARE(s->grdFormats->Rows(), 10); // back from another screen: read again
        });
    }

    // Add Section: an empty code saves nothing and says nothing; a listed
    // code is refused with the entry kept; a new code is stored.
    void addSection()
    {
        work([&](frmBuildLabSection *s) {
            QTest::mouseClick(s->cmdAddFormat, Qt::LeftButton);
            QCOMPARE(state(s), Entering);
            QVERIFY(s->AddingSection());
            // Add starts from a blank entry with the active box ticked, not from the row that was
            // selected.
            QCOMPARE(s->cboSectionCode->currentText(), QString());
            QVERIFY(s->chkActive->isChecked());
            QCOMPARE(s->txtSectionName->text(), QString());
            QCOMPARE(s->txtSectionHead->text(), QString());

            QTest::keyClicks(s->txtSectionName, QStringLiteral("IMMUNOHEMATOLOGY"));
            saveClick(s);
            // With a name but no code the save stops silently and the entry stays open, so the
            // name typed here is still there for the two saves that follow.
            QVERIFY(m_session->messages.shown.isEmpty());
            QCOMPARE(state(s), Entering);

            choose(s, QStringLiteral("7"));
            QTest::keyClicks(s->txtSectionHead, QStringLiteral("D'ANGELO, RMT"));
            saveClick(s);
            QCOMPARE(m_session->messages.last(), Duplicate);
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Duplicate Code"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Critical);
            QCOMPARE(state(s), Entering);
            QCOMPARE(s->cboSectionCode->currentText(), QStringLiteral("7"));
            QCOMPARE(s->txtSectionName->text(), QStringLiteral("IMMUNOHEMATOLOGY"));
            // The refusal has to hold in the table too: section 7 keeps its stored name.
            QCOMPARE(section(QStringLiteral("7")).text(0), QStringLiteral("HISTOPATHOLOGY AND CYTOLOGY"));

            choose(s, QStringLiteral("A"));
            // Unticked because Add starts with it ticked; the 0 read back below then shows that
            // the box's state was saved.
            s->chkActive->setChecked(false);
            saveClick(s);
            QCOMPARE(state(s), Browsing);
            // After the save the grid's current row is the new section, wherever the list placed
            // it.
            QCOMPARE(s->grdFormats->TextMatrix(s->grdFormats->Row(), 0), QStringLiteral("A"));
            QCOMPARE(s->txtSectionName->text(), QStringLiteral("IMMUNOHEMATOLOGY"));
        });
        const db::Recordset a = section(QStringLiteral("A"));
        QCOMPARE(a.text(0), QStringLiteral("IMMUNOHEMATOLOGY"));
        QCOMPARE(a.text(1), QStringLiteral("D'ANGELO, RMT")); // typed text as typed
        QCOMPARE(a.number(2), 0.0);
        // The employee is entered nowhere on the screen, so the save has to supply it.
        QCOMPARE(a.text(3), QStringLiteral("E0102"));
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabSection WHERE LabSectionID = 'A'"));
    }

    // A section added by another workstation after the list was read is
    // not overwritten by an add under its code.
    void addingACodeTakenSinceTheListWasRead()
    {
        work([&](frmBuildLabSection *s) {
            // Runs after the screen has opened and read its list, so the grid has no C when the
            // add begins.
            m_c->call(QStringLiteral("Lab_BF_SaveLabSection"),
                      {QStringLiteral("C"), QStringLiteral("CYTOGENETICS"), QString(), QStringLiteral("1"),
                       QStringLiteral("E0104")});
            QTest::mouseClick(s->cmdAddFormat, Qt::LeftButton);
            choose(s, QStringLiteral("C"));
            QTest::keyClicks(s->txtSectionName, QStringLiteral("COAGULATION"));
            saveClick(s);
            QCOMPARE(m_session->messages.last(), Duplicate);
            QCOMPARE(state(s), Entering);
            QCOMPARE(s->txtSectionName->text(), QStringLiteral("COAGULATION"));
        });
        // The first writer's name stays; COAGULATION has not replaced it.
        QCOMPARE(section(QStringLiteral("C")).text(0), QStringLiteral("CYTOGENETICS"));
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabSection WHERE LabSectionID = 'C'"));
    }

    // Edit Section keeps the code or moves the section to a code no other
    // section has; the section under the old code stays.
    void editSection()
    {
        work([&](frmBuildLabSection *s) {
            clickRow(s, QStringLiteral("4"));
            QTest::mouseClick(s->cmdEditFormat, Qt::LeftButton);
            QCOMPARE(state(s), Entering);
            QVERIFY(!s->AddingSection());
            QCOMPARE(s->cboSectionCode->currentText(), QStringLiteral("4"));
            QCOMPARE(s->txtSectionName->text(), QStringLiteral("SEROLOGY AND IMMUNOLOGY"));
            // The code box stays open while editing, as choosing another code is how a section is
            // moved.
            QVERIFY(s->cboSectionCode->isEnabled());

            // setText replaces the name, where typed keys would be added to it.
            s->txtSectionName->setText(QStringLiteral("IMMUNOLOGY AND SEROLOGY"));
            saveClick(s);
            QCOMPARE(state(s), Browsing);
            // Saving under the section's own code 4 is no duplicate, although that code is in the
            // table.
            QVERIFY(m_session->messages.shown.isEmpty());

            // Another section's code: refused, nothing overwritten.
            QTest::mouseClick(s->cmdEditFormat, Qt::LeftButton);
            choose(s, QStringLiteral("5"));
            saveClick(s);
            QCOMPARE(m_session->messages.last(), Duplicate);
            QCOMPARE(state(s), Entering);

            // Goes on from the refused entry without a new Edit: with a free code the same save
            // now succeeds.
            choose(s, QStringLiteral("S"));
            saveClick(s);
            QCOMPARE(state(s), Browsing);
        });
        // The move to S writes a second row. Section 4 keeps the name from the first save and
        // section 5 is as it was.
        QCOMPARE(section(QStringLiteral("4")).text(0), QStringLiteral("IMMUNOLOGY AND SEROLOGY"));
        QCOMPARE(section(QStringLiteral("5")).text(0), QStringLiteral("CLINICAL MICROSCOPY"));
        QCOMPARE(section(QStringLiteral("S")).text(0), QStringLiteral("IMMUNOLOGY AND SEROLOGY"));
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoLabSection WHERE LabSectionID = 'S'"));
        // Section 4 still exists under its new name, so it needs its old name back besides the
        // removal of S.
        m_c->execute(
            QStringLiteral("UPDATE Build_File..tbCoLabSection SET LabSection = 'SEROLOGY AND IMMUNOLOGY' WHERE LabSectionID = '4'"));
    }

    // Cancel and Esc leave at once; an open entry is dropped and the next
    // showing browses again.
    void leavingDropsTheEntry()
    {
        work([&](frmBuildLabSection *s) {
            QTest::mouseClick(s->cmdAddFormat, Qt::LeftButton);
            choose(s, QStringLiteral("Q"));
            // The key goes to a field of the open entry, and the screen closes without asking
            // although a code was chosen.
            QTest::keyClick(s->txtSectionName, Qt::Key_Escape);
            QVERIFY(!s->isVisible());
        });
        work([&](frmBuildLabSection *s) {
            QCOMPARE(state(s), Browsing);
            // Q is gone from the box and the first row's code is back, so nothing of the dropped
            // entry carries over.
            QCOMPARE(s->cboSectionCode->currentText(), QStringLiteral("1"));
            QTest::mouseClick(s->cmdCancelFormat, Qt::LeftButton);
            QVERIFY(!s->isVisible());
        });
        QVERIFY(m_session->messages.shown.isEmpty());
        QVERIFY(section(QStringLiteral("Q")).isEmpty());
    }

    void anEmptyListKeepsItsRows()
    {
        // Ends the old session first; assigning the new one directly would have both alive for a
        // moment.
        m_session.reset();
        TestDatabase empty(false);
        m_session = std::make_unique<LoggedInSession>(empty, QStringLiteral("AJ"));
        m_session->useRealScreens();
        work([&](frmBuildLabSection *s) {
            QCOMPARE(s->grdFormats->Cols(), 4);
            // With no row to show, the code box is blank as the screen opens.
            QCOMPARE(s->cboSectionCode->currentText(), QString());
            QTest::mouseClick(s->cmdAddFormat, Qt::LeftButton);
            choose(s, QStringLiteral("1"));
            QTest::keyClicks(s->txtSectionName, QStringLiteral("HEMATOLOGY"));
            saveClick(s);
            QCOMPARE(state(s), Browsing);
            // The heading and the one section just saved.
            QCOMPARE(s->grdFormats->Rows(), 2);
            QCOMPARE(s->grdFormats->TextMatrix(1, 1), QStringLiteral("HEMATOLOGY"));
        });
        // The session refers to a database local to this test and has to end before it does. The
        // reset in cleanup() then finds nothing to do.
        m_session.reset();
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
LAB_TEST_MAIN(tst_Sections)
#include "tst_sections.moc"
