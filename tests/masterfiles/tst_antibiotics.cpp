/*
 * Works the antibiotic master-file screen with simulated clicks and keys, then checks what the
 * screen shows and what the table holds. The tests share one demo database, while a fresh login
 * session is made before each test and dropped after it. A second connection plays the other
 * workstation: it reads back what was stored and adds antibiotics behind the screen's back. Since
 * codes such as 25 and 26 are expected by number, a test that adds or renames antibiotics has to
 * put the table back before the next one runs.
 */
#include "core/session.h"
#include "masterfiles/frmBuildAntibiotic.h"
#include "platform/db/codes.h"
#include "platform/db/connection.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/support/app/listscreens.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using masterfiles::frmBuildAntibiotic;

namespace {

// Add, Edit and Save as the user finds them, and the entry fields.
QString state(frmBuildAntibiotic *s)
{
    // In Qt a widget counts as disabled when a parent of it is, so the frame alone tells whether
    // its fields can be used.
    const auto on = [](QWidget *w) { return w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"); };
    return QStringLiteral("add %1, edit %2, save %3, fields %4, list %5")
        .arg(s->cmdAdd->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"), on(s->cmdEdit),
             s->cmdSave->isVisible() ? on(s->cmdSave) : QStringLiteral("hidden"), on(s->fraInfo), on(s->grdFormats));
}

const QString Listing = QStringLiteral("add shown, edit on, save hidden, fields off, list on");
// A stored or refused entry brings the buttons and the list back as in Listing, but leaves the
// fields open. That is the one difference between the two texts.
const QString ListingAfterSave = QStringLiteral("add shown, edit on, save hidden, fields on, list on");
// The list is locked while adding and stays open while editing; nothing else tells the two states
// apart here.
const QString Adding = QStringLiteral("add hidden, edit off, save on, fields on, list off");
const QString Editing = QStringLiteral("add hidden, edit off, save on, fields on, list on");
const QString Saved = QStringLiteral("Data successfully saved!");
// The comparison is exact, so the two blanks in the middle and the one at the end belong to the
// expected text.
const QString Exists = QStringLiteral("Antibiotic already exists.  Please double check items on the list. ");

} // namespace

class tst_Antibiotics : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c; // another workstation's connection
    std::unique_ptr<LoggedInSession> m_session;

    // A check that fails inside the steps leaves the steps alone, not the test: the lines after
    // work(), such as those that clean the table, still run.
    void work(const std::function<void(frmBuildAntibiotic *)> &steps)
    {
        QVERIFY(workOn<frmBuildAntibiotic>(QStringLiteral("frmBuildAntibiotic"), steps));
    }

    void clickRow(frmBuildAntibiotic *s, const QString &code) { QVERIFY(clickListRow(s->grdFormats, code)); }

    // Goes through the keyboard, not setText, so the box gets the text as from a user. Ctrl+A and
    // Delete empty it first; otherwise the new text would be added to the old.
    void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // Reads past the screen, through the other connection, so it sees what was really stored. The
    // columns are 0 description, 1 status, 2 employee; the set is empty when no antibiotic has the
    // code.
    db::Recordset antibiotic(const QString &code)
    {
        return m_c->query(
            QStringLiteral("SELECT Description, Status, EmployeeID FROM Build_File..tbCoAntibiotic WHERE Code = ?"),
            {code.toLongLong()});
    }
    qint64 count() { return qint64(m_c->query(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbCoAntibiotic")).number(0)); }

    // Another workstation adds an antibiotic as this screen does.
    QString addElsewhere(const QString &name)
    {
        // The code is taken and the antibiotic saved in one transaction, committed before the code
        // is returned, so the screen's own save that follows meets a finished row.
        db::Transaction t(*m_c);
        const QString code =
            QString::number(db::takeNextCode(*m_c, QStringLiteral("Build_File..tbCoAntibiotic"), QStringLiteral("Code")));
        m_c->call(QStringLiteral("Lab_BF_SaveAntibiotic"), {code, name, QStringLiteral("A"), QStringLiteral("E0104")});
        t.commit();
        return code;
    }

private slots:
    void initTestCase()
    {
        // True fills the database with the demo data; anEmptyTable() passes false for one without
        // antibiotics.
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    // Lets the connection go while the database it belongs to still exists.
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        // Qt Test calls this before each data row too, so messages logged by one row are not there
        // for the next.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        m_session->useRealScreens();
    }
    void cleanup() { m_session.reset(); }

    void theList()
    {
        work([&](frmBuildAntibiotic *s) {
            QCOMPARE(state(s), Listing);
            // The heading takes a row of its own: 24 antibiotics make 25 rows.
            QCOMPARE(s->grdFormats->Rows(), int(count()) + 1);
            QCOMPARE(s->grdFormats->Cols(), 3);
            QCOMPARE(s->grdFormats->ColWidth(1), 6000);
            QCOMPARE(s->txtCode->text(), QStringLiteral("1"));
            QCOMPARE(s->txtDescription->text(), QStringLiteral("AMIKACIN"));
            QVERIFY(s->chkStatus->isChecked());
            // Antibiotic 10 is inactive, so its click shows the tick following the row and not
            // staying as antibiotic 1 left it.
            clickRow(s, QStringLiteral("10"));
            QCOMPARE(s->txtDescription->text(), QStringLiteral("CHLORAMPHENICOL"));
            QVERIFY(!s->chkStatus->isChecked());
            QTest::keyClick(s->grdFormats, Qt::Key_Escape);
            QVERIFY(!s->isVisible());
        });
    }

    // Two workstations adding at once: the code shown at Add is only a
    // proposal; the save takes the next free code and says so only once
    // the antibiotic is stored for everyone to see.
    void addingTakesTheNextCodeAtSave()
    {
        const qint64 before = count();
        QString elsewhere;
        work([&](frmBuildAntibiotic *s) {
            // Starting from an inactive antibiotic with a name proves that Add itself empties the
            // description and sets the tick.
            clickRow(s, QStringLiteral("10"));
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QCOMPARE(state(s), Adding);
            QVERIFY(!s->IsEditing());
            QCOMPARE(s->txtCode->text(), QStringLiteral("25"));
            QCOMPARE(s->txtDescription->text(), QString());
            QVERIFY(s->chkStatus->isChecked());
            QVERIFY(s->txtDescription->hasFocus());
            QTest::keyClicks(s->txtDescription, QStringLiteral("Fosfomycin"));

            elsewhere = addElsewhere(QStringLiteral("COLISTIN"));
            QCOMPARE(elsewhere, QStringLiteral("25"));
            bool stored = false;
            // The handler runs while the message is being shown and looks through the other
            // connection, so stored turns true only if the save was committed before the user is
            // told of it.
            m_session->messages.onNext([&](const ui::Message &) { stored = !antibiotic(QStringLiteral("26")).isEmpty(); });
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), Saved);
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Data Saved"));
            QVERIFY(stored);
            QCOMPARE(s->txtCode->text(), QStringLiteral("26"));
            QCOMPARE(state(s), ListingAfterSave);
            // The heading, the antibiotic added elsewhere and this one: 24 before gives 27 rows,
            // so the save also brings in the other workstation's row.
            QCOMPARE(s->grdFormats->Rows(), int(before) + 3);
        });
        QCOMPARE(antibiotic(QStringLiteral("25")).text(0), QStringLiteral("COLISTIN"));
        const db::Recordset added = antibiotic(QStringLiteral("26"));
        QCOMPARE(added.text(0), QStringLiteral("Fosfomycin")); // as typed
        QCOMPARE(added.text(1), QStringLiteral("A"));
        QCOMPARE(added.text(2), QStringLiteral("E0102"));
        // Gives codes 25 and 26 back; the tests expect the next free code to follow the 24 demo
        // antibiotics.
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoAntibiotic WHERE Code IN (25, 26)"));
    }

    // A name on the list already, in any case and with blanks around it, or
    // just added by another workstation, is refused and nothing written.
    void aDuplicateDescription_data()
    {
        QTest::addColumn<QString>("typed");
        // Blank when no other workstation adds anything during the row.
        QTest::addColumn<QString>("elsewhere");
        QTest::newRow("as listed") << "AMIKACIN" << "";
        QTest::newRow("in small letters, a blank after") << "amikacin " << "";
        QTest::newRow("added elsewhere since Add") << "COLISTIN" << "COLISTIN";
    }
    void aDuplicateDescription()
    {
        QFETCH(QString, typed);
        QFETCH(QString, elsewhere);
        work([&](frmBuildAntibiotic *s) {
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QTest::keyClicks(s->txtDescription, typed);
            if (!elsewhere.isEmpty())
                addElsewhere(elsewhere);
            // Counted after the other workstation's insert, so a difference later on could come
            // from this screen's save alone.
            const qint64 before = count();
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), Exists);
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Antibiotic Exists"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Critical);
            QCOMPARE(count(), before);
            QCOMPARE(state(s), ListingAfterSave);
            // A new Add starts afresh.
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QCOMPARE(s->txtDescription->text(), QString());
            // Codes run from 1 without gaps, so the next one is the count plus one: 25 in the
            // first two rows, 26 once COLISTIN is stored under 25.
            QCOMPARE(s->txtCode->text(), QString::number(count() + 1));
        });
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoAntibiotic WHERE Code > 24"));
    }

    // Edit changes the antibiotic shown, under its code; Edit right after
    // the save edits it again.
    void editing()
    {
        const qint64 before = count();
        work([&](frmBuildAntibiotic *s) {
            clickRow(s, QStringLiteral("23"));
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            QCOMPARE(state(s), Editing);
            QVERIFY(s->IsEditing());
            QVERIFY(s->txtDescription->hasFocus());
            retype(s->txtDescription, QStringLiteral("TETRACYCLINE HCL"));
            QTest::mouseClick(s->chkStatus, Qt::LeftButton);
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), Saved);
            QCOMPARE(state(s), ListingAfterSave);
            QCOMPARE(s->txtCode->text(), QStringLiteral("23"));

            // No row is clicked in between: Edit has to take up the antibiotic just saved. The
            // second click on the tick undoes the first, so the status ends as it began and the
            // description alone is put back below.
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            QTest::mouseClick(s->chkStatus, Qt::LeftButton);
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
        });
        QCOMPARE(count(), before);
        const db::Recordset edited = antibiotic(QStringLiteral("23"));
        QCOMPARE(edited.text(0), QStringLiteral("TETRACYCLINE HCL"));
        QCOMPARE(edited.text(1), QStringLiteral("I"));
        m_c->execute(QStringLiteral("UPDATE Build_File..tbCoAntibiotic SET Description = 'TETRACYCLINE' WHERE Code = 23"));
    }

    // A save that fails says why, keeps what was typed and the way Save
    // goes, and can be made again.
    void aFailedSaveKeepsTheEntry()
    {
        work([&](frmBuildAntibiotic *s) {
            clickRow(s, QStringLiteral("4"));
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            // Two blanks are not an empty box, yet the save must treat them as no description.
            retype(s->txtDescription, QStringLiteral("  "));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            const ui::Message failed = m_session->messages.shown.last();
            QCOMPARE(failed.text, QStringLiteral("Data was not saved! Error: [The antibiotic has no description.]"));
            QCOMPARE(failed.title, QStringLiteral("Save_Entries of Result Entry Class"));
            QCOMPARE(failed.icon, ui::Icon::Critical);
            // Unlike a refused duplicate, a failed save stays in editing, with Save still on.
            QCOMPARE(state(s), Editing);
            QCOMPARE(s->txtDescription->text(), QStringLiteral("  "));
            retype(s->txtDescription, QStringLiteral("AZITHROMYCIN"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), Saved);
        });
        QCOMPARE(antibiotic(QStringLiteral("4")).text(0), QStringLiteral("AZITHROMYCIN"));
    }

    void anEmptyTable()
    {
        // The session on the demo database goes first; the new one is logged in to the local,
        // empty database. count() and antibiotic() still read the demo database, so the checks
        // here look at the screen.
        m_session.reset();
        TestDatabase empty(false);
        m_session = std::make_unique<LoggedInSession>(empty, QStringLiteral("AJ"));
        m_session->useRealScreens();
        work([&](frmBuildAntibiotic *s) {
            QCOMPARE(state(s), Listing);
            QCOMPARE(s->txtCode->text(), QString());
            QVERIFY(!s->chkStatus->isChecked());
            QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
            QCOMPARE(s->txtCode->text(), QStringLiteral("1"));
            QTest::keyClicks(s->txtDescription, QStringLiteral("AMIKACIN"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), Saved);
            // Row 0 is the heading and column 1 the description, so this is the first antibiotic's
            // name.
            QCOMPARE(s->grdFormats->TextMatrix(1, 1), QStringLiteral("AMIKACIN"));
        });
        // The session works on a database local to this test and must go before it does. cleanup()
        // would come too late, and finds nothing left to drop.
        m_session.reset();
    }
};

// The test class with its Q_OBJECT stands in this source file and not in a header, so the moc
// output has to be included here, after the class.
LAB_TEST_MAIN(tst_Antibiotics)
#include "tst_antibiotics.moc"
