// Walk-in patients: the registration that the pick list opens, the walk-in
// master file, the walk-in entry with its own numbering and the bill summary
// box, on the demo hospital with the real screens, worked by key and mouse.
#include "core/session.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/frmAddWalkIn.h"
#include "patients/frmCdfViewing.h"
#include "patients/frmPatientList.h"
#include "patients/frmRegisterOPD.h"
#include "patients/frmWalkInUpdate.h"
#include "patients/lookupwindow.h"
#include "platform/dates/dates.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/support/app/listscreens.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"
#include "tests/support/workers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>

using namespace testsupport;
using patients::frmAddWalkIn;
using patients::frmRegisterOPD;
using patients::frmWalkInUpdate;

namespace doubles {

// Out-patient request entry as the walk-in entry sees it: the labels it
// writes into.
class frmOutpatientRequestEntry : public ui::Screen, public patients::LookupOpener {
    Q_OBJECT
public:
    // Both kinds of write go into one list in the order they happen, as control(index)=text, so a
    // single comparison checks the target, the text and that nothing else was written, for example
    // lblRequestEntry(4)=W101.
    QStringList writes;
    void setLookupEntryText(int index, const QString &text) override
    {
        writes << QStringLiteral("txtRequestEntry(%1)=%2").arg(index).arg(text);
    }
    void setLookupLabel(int index, const QString &caption) override
    {
        writes << QStringLiteral("lblRequestEntry(%1)=%2").arg(index).arg(caption);
    }
};

} // namespace doubles

namespace {

// Zip code 1008 is also the one addWalkIn stores, and the walk-in entry saves with it, so it has
// to be on file in the address table: a zip code that is not there makes the save fail.
hospital::AddressEntry sampaloc()
{
    return {QStringLiteral("1008"), QStringLiteral("SAMPALOC, MANILA"), QStringLiteral("METRO MANILA")};
}

// An answer for the fake code search as if the user had picked this address. Tests queue it before
// the key or click that starts the search, because the search takes its answer while that event is
// still being handled.
testsupport::FakeCodeSearch::Answer chosen(const hospital::AddressEntry &address)
{
    testsupport::FakeCodeSearch::Answer a;
    a.chosen = true;
    a.address = address;
    return a;
}

// Types a date into a picker as the user does: ticks it, then the digits.
void typeDate(ui::DatePicker *picker, const QDate &date)
{
    // Space toggles the tick, so it is pressed only on an empty picker; on one that already holds
    // a date it would take the date away.
    if (picker->isEmpty())
        QTest::keyClick(picker->checkBox(), Qt::Key_Space);
    QDateEdit *edit = picker->editor();
    edit->setFocus();
    // The digits go in month first, so typing has to start in the month section whatever section
    // was current before: 23 July 1964 is typed as 07231964.
    edit->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(edit, date.toString(QStringLiteral("MMddyyyy"))); // each section goes on by itself
}

} // namespace

// The database lives for the whole run while the session is rebuilt for each test. Rows and the
// number counter therefore carry over from one test to the next, which is why tests use last names
// of their own, set the counter themselves where the number matters, and leave the shared
// MAKABULOS records findable.
class tst_WalkIns : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Opened once in initTestCase and lent to each session. It is declared after m_db and so
    // destroyed before it, and cleanupTestCase lets it go earlier still.
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;

    // Fetched through m_session on each call and not kept, because init replaces the session, and
    // with it the answers and searches recorded, before each test.
    FakeCodeSearch &codes() { return *m_session->components.codeSearch; }

    // Shows a registered screen modally and runs work on it. The work function has to close the
    // screen itself, by saving, by Exit or by Escape; the result returned is what the screen left
    // behind, such as NewEntry.
    template <typename Screen>
    ui::ScreenResult open(const QString &name, std::function<void(Screen *)> work, const ui::ScreenProperties &p = {})
    {
        // Arranged before showModal, which does not return until the screen is closed. A failing
        // QVERIFY or QCOMPARE inside the function leaves just that function and not the test, so
        // many tests copy values out and compare them after the screen has gone.
        whenShown<Screen>([work](Screen *s) {
            work(s);
            QVERIFY2(!s->isVisible(), "the screen was left open");
        });
        return ui::screens().showModal(name, p);
    }

    // Reads a walk-in record as a map from column name to value. A number that is not on file
    // gives an empty map, whose values all read as empty text, so comparing against a non-empty
    // text also proves that the record exists.
    QVariantMap walkIn(const QString &hospNum)
    {
        const db::Recordset rs = m_c->query(QStringLiteral("SELECT * FROM Patient_Data..tbCashPatient WHERE HospNum = ?"),
                                            {hospNum});
        QVariantMap out;
        if (!rs.isEmpty())
            for (int c = 0; c < rs.fieldCount(); ++c)
                out.insert(rs.fieldName(c), rs.value(c));
        return out;
    }
    // The hospital number of the first walk-in with this last name, or an empty text when there is
    // none. Tests use the empty result to show that nothing was saved. With several of the same
    // name the lowest number, compared as text, is returned, so a test that looks up a new record
    // needs a name not used before.
    QString walkInNamed(const QString &last)
    {
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT HospNum FROM Patient_Data..tbCashPatient WHERE LastName = ? ORDER BY HospNum"), {last});
        return rs.isEmpty() ? QString() : rs.text(0);
    }
    // The town and province of a zip code, as the address table has them.
    QString town(const QString &zip)
    {
        const db::Recordset rs = m_c->query(
            QStringLiteral("SELECT Town || ', ' || Province FROM Build_File..tbCoAddress WHERE ZipCode = ?"), {zip});
        return rs.isEmpty() ? QString() : rs.text(0);
    }
    // The counter as the text last given out, prefix included, such as W101.
    QString counter() { return m_c->query(QStringLiteral("SELECT lastopd FROM Patient_Data..tbLastWalkInNum")).text(0); }
    // The counter holds the last number twice, as text and as a plain number, and both have to be
    // set to the same value, as in W0099 with 99. The statement has no condition because the table
    // is treated as a single row.
    void setCounter(const QString &last, qint64 number)
    {
        m_c->execute(QStringLiteral("UPDATE Patient_Data..tbLastWalkInNum SET lastopd = ?, transnum = ?"), {last, number});
    }
    // Puts a walk-in straight into the table, past the screens and the counter, so a number can be
    // taken without the counter knowing. Middle name, address and registration date are fixed. A
    // null birth is stored as no birth date. The values must stay in the order of the question
    // marks.
    void addWalkIn(const QString &hospNum, const QString &last, const QString &first, const QVariant &birth,
                   const QString &age, const QString &sex, const QString &civil)
    {
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
                                    "HouseStreet, Barangay, ZipCode, BirthDate, Age, Sex, CivilStatus, RegisteredDate) "
                                    "VALUES (?, ?, ?, 'LIM', '5 DAPITAN ST.', 'BRGY. 512', '1008', ?, ?, ?, ?, "
                                    "'2026-01-05 10:00:00')"),
                     {hospNum, last, first, birth, age, sex, civil});
    }

    // Fills the registration's boxes as a clerk does, Enter after each.
    void typeRegistration(frmRegisterOPD *r, const QString &last)
    {
        // Typed in lower case on purpose: the screen turns it into capitals, and the tests compare
        // with the capitals.
        QTest::keyClicks(r->txtOPD[0], last);
        QTest::keyClick(r->txtOPD[0], Qt::Key_Return);
        // QTest sends keys to the widget named, focused or not, so typing into the next box proves
        // nothing about Enter. This check and the one at the end show that Enter really moved on.
        QVERIFY(r->txtOPD[1]->hasFocus());
        QTest::keyClicks(r->txtOPD[1], QStringLiteral("rosario"));
        QTest::keyClick(r->txtOPD[1], Qt::Key_Return);
        QTest::keyClicks(r->txtOPD[2], QStringLiteral("lim"));
        QTest::keyClick(r->txtOPD[2], Qt::Key_Return);
        QTest::keyClicks(r->txtOPD[3], QStringLiteral("1402 espana blvd."));
        QTest::keyClick(r->txtOPD[3], Qt::Key_Return);
        QTest::keyClicks(r->txtOPD[4], QStringLiteral("purok 2"));
        QTest::keyClick(r->txtOPD[4], Qt::Key_Return);
        // Stops in the town box without typing there, as the town needs a search answer that the
        // caller has to queue first.
        QVERIFY(r->txtOPD[5]->hasFocus());
    }

private slots:
    // Three patients share a last name so that lists have something to order. Sorted by first name
    // they come out as ANDRES W8002, CELSO W8003, ROSA W8001, and the master file tests count on
    // those row positions.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        addWalkIn(QStringLiteral("W8001"), QStringLiteral("MAKABULOS"), QStringLiteral("ROSA"), QStringLiteral("1970-06-12"),
                  QStringLiteral("55"), QStringLiteral("F"), QStringLiteral("2"));
        // No birth date on file, just an age.
        addWalkIn(QStringLiteral("W8002"), QStringLiteral("MAKABULOS"), QStringLiteral("ANDRES"), QVariant(),
                  QStringLiteral("50"), QStringLiteral("M"), QStringLiteral("1"));
        // Sex U and no civil status match none of the items in the master file's lists;
        // masterFileKeepsWhatItCannotShow edits this record.
        addWalkIn(QStringLiteral("W8003"), QStringLiteral("MAKABULOS"), QStringLiteral("CELSO"), QVariant(),
                  QStringLiteral("61"), QStringLiteral("U"), QString());
    }
    // Qt Test runs this before each test function and each data row, so messages, queued answers
    // and the accepted flag of one do not reach the next.
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        // Registered under its class name, so that showModeless and existing give the double when
        // asked for frmOutpatientRequestEntry, and the walk-in entry writes its label into it.
        ui::ScreenRegistry::instance().add<doubles::frmOutpatientRequestEntry>();
    }
    // Runs after a failed test as well, so the session is gone before the connection it uses is
    // released.
    void cleanup() { m_session.reset(); }
    void cleanupTestCase() { m_c.reset(); }

    // From the walk-in pick list: the clerk registers the patient, the list
    // then lists the patients of the last name typed, and the new one is
    // chosen there.
    void registrationFromThePickList()
    {
        // Taken when Enter is pressed in the town box of the registration, two screens further on.
        codes().answers.enqueue(chosen(sampaloc()));
        QString listed, box;
        QStringList names;
        bool accepted = false;
        // The two handlers are nested because the screens are. ValidatePatient opens the list, and
        // the click on cmdAddWalkIn opens the registration and returns only after that has closed,
        // so the inner handler has to be in place before the click.
        whenShown<patients::frmPatientList>([&](patients::frmPatientList *list) {
            whenShown<frmRegisterOPD>([&](frmRegisterOPD *r) {
                typeRegistration(r, QStringLiteral("makapagal"));
                QCOMPARE(r->txtOPD[0]->text(), QStringLiteral("MAKAPAGAL"));
                QTest::keyClicks(r->txtOPD[5], QStringLiteral("sampaloc"));
                QTest::keyClick(r->txtOPD[5], Qt::Key_Return);
                // The search was asked for the text already in capitals, not as it was typed.
                QCOMPARE(codes().searches.last(), std::make_pair(QStringLiteral("SAMPALOC"), 0));
                QVERIFY(codes().SearchMode());
                QCOMPARE(r->txtOPD[5]->text(), QStringLiteral("1008 SAMPALOC, MANILA, METRO MANILA"));
                // A town found by Enter sends the focus on to the birth date; the town button
                // keeps it instead, as onlyAZipChosenHereIsSaved checks.
                QVERIFY(r->txtBirth->hasFocus());
                QTest::keyClicks(r->txtBirth, QStringLiteral("01/01/2003"));
                QTest::keyClick(r->txtBirth, Qt::Key_Return);
                QVERIFY(!r->txtOPD[6]->text().isEmpty()); // the age of the date
                // Worked out against today because the right age changes with the calendar: for 1
                // January 2003 it is 23 on any day of 2026.
                QCOMPARE(r->txtOPD[6]->text(), QString::number(dates::completedYears(QDate(2003, 1, 1), QDate::currentDate())));
                // The list positions matter for the record checked below: sex item 1 is saved as
                // F, and civil status item 2 as the text 2.
                r->cboSex->setCurrentIndex(1);
                r->cboCivilStatus->setCurrentIndex(2);
                QTest::mouseClick(r->cmdOPD[0], Qt::LeftButton);
            });
            QTest::mouseClick(list->cmdAddWalkIn, Qt::LeftButton);
            // Read as soon as the registration has closed, before the list itself is answered, so
            // the flag tells of the registration's save and not of the choice in the list.
            accepted = core::session().DialogAccepted;
            box = list->txtSearch->text();
            names = listColumn(list->grdTable, 2);
            listed = list->grdTable->TextMatrix(1, 1);
            // Down goes from the search box into the grid, and Enter there chooses the row, which
            // closes the list.
            QTest::keyClick(list->txtSearch, Qt::Key_Down);
            QTest::keyClick(list->grdTable, Qt::Key_Return);
        });
        patients::clsCashPatientSearch search;
        // A name nobody has, so the search cannot settle on a patient by itself and the list
        // opens. True comes back because a patient was chosen in the end.
        QVERIFY(search.ValidatePatient(QStringLiteral("NOBODY HERE"), true));
        QVERIFY(accepted);
        QCOMPARE(box, QStringLiteral("MAKAPAGAL"));
        QCOMPARE(names, QStringList{"MAKAPAGAL"});
        const QString number = walkInNamed(QStringLiteral("MAKAPAGAL"));
        // The same number has to turn up in four places: the record, the list's row, the search
        // result and the counter. That ties the number given out to the patient chosen.
        QCOMPARE(listed, number);
        QCOMPARE(search.HospitalNumber(), number);
        QCOMPARE(counter(), number);
        const QVariantMap row = walkIn(number);
        QCOMPARE(row.value(QStringLiteral("FirstName")).toString(), QStringLiteral("ROSARIO"));
        QCOMPARE(row.value(QStringLiteral("MiddleName")).toString(), QStringLiteral("LIM"));
        QCOMPARE(row.value(QStringLiteral("HouseStreet")).toString(), QStringLiteral("1402 ESPANA BLVD."));
        QCOMPARE(row.value(QStringLiteral("Purok")).toString(), QStringLiteral("PUROK 2"));
        QCOMPARE(row.value(QStringLiteral("ZipCode")).toString(), QStringLiteral("1008"));
        QCOMPARE(row.value(QStringLiteral("BirthDate")).toString(), QStringLiteral("2003-01-01"));
        QCOMPARE(row.value(QStringLiteral("Sex")).toString(), QStringLiteral("F"));
        QCOMPARE(row.value(QStringLiteral("CivilStatus")).toString(), QStringLiteral("2"));
        // A registration that succeeds is silent; even a confirmation would fail here.
        QCOMPARE(m_session->messages.shown.size(), 0);
    }

    // A save the server refuses keeps the screen and the entry, says why,
    // and asks again before the entry is thrown away.
    void aFailedRegistrationKeepsTheEntry()
    {
        bool stayed = false;
        QString first, message;
        ui::Icon icon = ui::Icon::None;
        // The last name stays empty, which is what the save is refused for.
        open<frmRegisterOPD>(QStringLiteral("frmRegisterOPD"), [&](frmRegisterOPD *r) {
            QTest::keyClicks(r->txtOPD[1], QStringLiteral("rosario"));
            QTest::mouseClick(r->cmdOPD[0], Qt::LeftButton);
            stayed = r->isVisible();
            first = r->txtOPD[1]->text();
            message = m_session->messages.last();
            icon = m_session->messages.shown.last().icon;
            // The accepted flag must stay off after a refused save, or the caller would take the
            // patient as registered.
            QVERIFY(!core::session().DialogAccepted);
            // The answer is laid ready before Escape, because the question is asked and answered
            // while the key is being handled.
            m_session->messages.answer(ui::Answer::Yes);
            QTest::keyClick(r->txtOPD[1], Qt::Key_Escape);
        });
        QVERIFY(stayed);
        QCOMPARE(first, QStringLiteral("ROSARIO"));
        // The screen puts its own opening in front of the reason the save gave.
        QCOMPARE(message, QStringLiteral("An Error Occurred while Saving Data! Err:The patient's last name is required."));
        QCOMPARE(icon, ui::Icon::Critical);
        QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to exit without saving?"));
        QVERIFY(walkInNamed(QString()).isEmpty());
    }

    // The zip code saved is the one chosen on this screen, whatever the box
    // shows since; none when none was chosen here, whatever the code search
    // found for another screen.
    void onlyAZipChosenHereIsSaved_data()
    {
        QTest::addColumn<bool>("chooseHere");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("zip");
        // The rows use different last names because the record of the first is still in the table
        // when the second runs, and the name is how the saved number is found. An empty zip stands
        // for no zip code saved at all.
        QTest::newRow("chosen elsewhere") << false << "MAKATANGGOL" << "";
        QTest::newRow("chosen here, box overwritten") << true << "MAKARAIG" << "1008";
    }
    void onlyAZipChosenHereIsSaved()
    {
        QFETCH(bool, chooseHere);
        QFETCH(QString, last);
        QFETCH(QString, zip);
        // Another screen's address search.
        codes().answers.enqueue(chosen({QStringLiteral("1100"), QStringLiteral("QUEZON CITY"), QStringLiteral("METRO MANILA")}));
        // Called directly, without a screen, so that the Quezon City answer is used up and the
        // shared code search is left holding a choice not made on the registration. Zip code 1100
        // must then appear in neither record.
        QVERIFY(core::session().CodeLookup->SearchListing(QString(), 0));
        if (chooseHere)
            codes().answers.enqueue(chosen(sampaloc()));
        open<frmRegisterOPD>(QStringLiteral("frmRegisterOPD"), [&](frmRegisterOPD *r) {
            QTest::keyClicks(r->txtOPD[0], last);
            if (chooseHere) {
                // The button searches with what is in the town box, still empty here, hence the
                // empty text in the check below.
                QTest::mouseClick(r->cmdTown, Qt::LeftButton);
                QCOMPARE(codes().searches.last(), std::make_pair(QString(), 0));
                QVERIFY(r->cmdTown->hasFocus());
                // Replaces the text the choice put there. The record must still get 1008, so the
                // zip code cannot be read back from the box.
                r->txtOPD[5]->selectAll();
                QTest::keyClicks(r->txtOPD[5], QStringLiteral("somewhere else"));
            }
            QTest::mouseClick(r->cmdOPD[0], Qt::LeftButton);
        });
        const QString number = walkInNamed(last);
        QVERIFY(!number.isEmpty());
        const QVariant saved = walkIn(number).value(QStringLiteral("ZipCode"));
        // Null is checked apart from the text, since a null and an empty zip code both read as
        // empty text and the comparison below could not tell them apart.
        QCOMPARE(saved.isNull(), zip.isEmpty());
        QCOMPARE(saved.toString(), zip);
    }

    // Exit, then No: the screen stays, and the pick list has been listed by
    // the last name already; Exit again closes at once.
    void exitAsksOnceAndHandsTheNameBack()
    {
        bool stayed = false, closed = false;
        QString box;
        int questions = 0;
        // The registration is opened from the list here and not by itself, because the test is
        // about what it hands back to the list.
        whenShown<patients::frmPatientList>([&](patients::frmPatientList *list) {
            whenShown<frmRegisterOPD>([&](frmRegisterOPD *r) {
                QTest::keyClicks(r->txtOPD[0], QStringLiteral("makabulos"));
                m_session->messages.answer(ui::Answer::No);
                QTest::mouseClick(r->cmdOPD[1], Qt::LeftButton);
                stayed = r->isVisible();
                // Read while the registration is still open, which shows that the name is handed
                // over at the first Exit, before the question is settled.
                box = list->txtSearch->text();
                // No answer is laid ready this time: the question has been asked once and the
                // second Exit closes without it.
                QTest::mouseClick(r->cmdOPD[1], Qt::LeftButton);
                closed = !r->isVisible();
            });
            QTest::mouseClick(list->cmdAddWalkIn, Qt::LeftButton);
            // The three patients put in by initTestCase, found although the registration saved
            // nobody: the list searches for the typed name whether or not a patient was
            // registered.
            QCOMPARE(listColumn(list->grdTable, 2), (QStringList{"MAKABULOS", "MAKABULOS", "MAKABULOS"}));
            // Leaves the list without a choice, which is why ValidatePatient returns false below.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        patients::clsCashPatientSearch search;
        QVERIFY(!search.ValidatePatient(QStringLiteral("NOBODY HERE"), true));
        // Adds one for each message with the exit question's text, so other messages do not
        // disturb the count.
        for (const ui::Message &m : m_session->messages.shown)
            questions += m.text == QLatin1String("Are you sure you want to exit without saving?");
        QVERIFY(stayed);
        QVERIFY(closed);
        QCOMPARE(box, QStringLiteral("MAKABULOS"));
        QCOMPARE(questions, 1);
        QVERIFY(!core::session().DialogAccepted);
    }

    // Enter in the town box with a text the search does not find; a birth
    // date that is no date leaves the age alone, and Enter still goes on.
    void enterInTheTownAndBirthBoxes()
    {
        open<frmRegisterOPD>(QStringLiteral("frmRegisterOPD"), [&](frmRegisterOPD *r) {
            r->txtOPD[5]->setFocus();
            // No answer is queued, so the search ends without a choice. The text and the focus
            // stay, and the user can correct the town.
            QTest::keyClicks(r->txtOPD[5], QStringLiteral("atlantis"));
            QTest::keyClick(r->txtOPD[5], Qt::Key_Return);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Invalid Zip Code!"));
            QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::None);
            QCOMPARE(r->txtOPD[5]->text(), QStringLiteral("ATLANTIS"));
            QVERIFY(r->txtOPD[5]->hasFocus());
            // An age that no birth date would produce as a number of years, so that any
            // recalculation would show.
            r->txtOPD[6]->setText(QStringLiteral("7M"));
            r->txtBirth->setFocus();
            QTest::keyClicks(r->txtBirth, QStringLiteral("sometime"));
            QTest::keyClick(r->txtBirth, Qt::Key_Return);
            QCOMPARE(r->txtOPD[6]->text(), QStringLiteral("7M"));
            QVERIFY(r->txtOPD[6]->hasFocus());
            QTest::keyClick(r->txtOPD[6], Qt::Key_Return); // swallowed
            QVERIFY(r->txtOPD[6]->hasFocus());
            m_session->messages.answer(ui::Answer::Yes);
            // Text has been typed, so Escape asks before closing and the Yes laid ready above is
            // needed to get out.
            QTest::keyClick(r, Qt::Key_Escape);
        });
    }

    // The master file's list: by last name whatever is typed, upper-cased;
    // Edit only with a patient listed.
    void masterFileListsByLastName()
    {
        open<frmWalkInUpdate>(QStringLiteral("frmWalkInUpdate"), [&](frmWalkInUpdate *s) {
            QVERIFY(s->txtSearch->hasFocus());
            QVERIFY(!s->cmbSearchBy->isEnabled());
            QVERIFY(!s->cmdSave->isEnabled());
            // Long enough to leave out the other names beginning with MAKA that earlier tests
            // registered, such as MAKAPAGAL and MAKARAIG.
            QTest::keyClicks(s->txtSearch, QStringLiteral("makab"));
            QCOMPARE(s->txtSearch->text(), QStringLiteral("MAKAB"));
            QTest::keyClick(s->txtSearch, Qt::Key_Return);
            // Within one last name the order is by first name: ANDRES, CELSO, ROSA. It is not the
            // order of the hospital numbers.
            QCOMPARE(listColumn(s->grdTable, 1), (QStringList{"W8002", "W8003", "W8001"}));
            QCOMPARE(s->grdTable->TextMatrix(0, 1), QStringLiteral("Hospital #"));
            QCOMPARE(s->grdTable->TextMatrix(0, 4), QStringLiteral("Middle Name"));
            // The first column has no width, so what the user sees begins at column 1, the
            // hospital number.
            QCOMPARE(s->grdTable->ColWidth(0), 0);
            QCOMPARE(s->grdTable->ColWidth(1), 1500);
            QVERIFY(s->cmdEdit->isEnabled());
            // A hospital number is searched as a last name.
            s->txtSearch->setText(QStringLiteral("W8001"));
            QTest::keyClick(s->txtSearch, Qt::Key_Return);
            // W8001 is on file, but nobody has it as a last name, so the list comes out empty and
            // Edit goes off again.
            QVERIFY(!s->cmdEdit->isEnabled());
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to exit?"));
    }

    // The age message when the birth date is left: the exact age, counting
    // whether this year's birthday has come, against the number the age
    // text begins with.
    void masterFileAgeMessage_data()
    {
        // Each row gives the birth date typed, the age text before, the age text expected after,
        // and whether the message appears.
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("message");
        // The dates are built from today so that the cases hold on whatever day the test is run.
        const QDate today = QDate::currentDate();
        // Forty years are complete on the birthday itself, so 39 is out of date and becomes 40.
        QTest::newRow("birthday today") << today.addYears(-40) << "39" << "40" << true;
        QTest::newRow("birthday tomorrow") << today.addYears(-40).addDays(1) << "39" << "39" << false;
        // The calendar years differ by 40 but only 39 are complete, so an age taken from the years
        // alone is put right to 39.
        QTest::newRow("birthday tomorrow, the years' difference") << today.addYears(-40).addDays(1) << "40" << "39" << true;
        // An empty age counts as 0, which differs from 39, so it is filled in and the message
        // appears.
        QTest::newRow("no age") << today.addYears(-40).addDays(1) << "" << "39" << true;
        // The text begins with 40 and the exact age is 40, so the two agree and the text is left
        // whole, its YRS included.
        QTest::newRow("birthday yesterday") << today.addYears(-40).addDays(-1) << "40 YRS" << "40 YRS" << false;
        // Born on the last day of last year, the patient has completed 0 years until this 31
        // December. The age 1 is then corrected to 0, except on that very day, when 1 is right and
        // no message comes; the expectations are worked out to cover both.
        QTest::newRow("31 December, a year before") << QDate(today.year() - 1, 12, 31) << "1" << (today == QDate(today.year(), 12, 31) ? "1" : "0")
                                                    << (today != QDate(today.year(), 12, 31));
        // An empty age counts as 0 and a baby of 20 days has completed 0 years, so they agree and
        // the box stays empty.
        QTest::newRow("a baby, no age") << today.addDays(-20) << "" << "" << false;
        // Only the leading number is compared: 3 against 0 completed years. The months are
        // therefore replaced by 0, with the message.
        QTest::newRow("a baby, months") << today.addMonths(-3) << "3M" << "0" << true;
        // A row name beginning with Tab makes the test leave the picker by Tab; the other rows use
        // Enter.
        QTest::newRow("Tab, birthday today") << today.addYears(-40) << "39" << "40" << true;
        QTest::newRow("Tab, age agrees") << today.addYears(-40).addDays(1) << "39" << "39" << false;
    }
    void masterFileAgeMessage()
    {
        QFETCH(QDate, born);
        QFETCH(QString, age);
        QFETCH(QString, after);
        QFETCH(bool, message);
        // Left by Tab for the age box, else by Enter for the sex list.
        const bool byTab = QByteArray(QTest::currentDataTag()).startsWith("Tab");
        QString shown;
        open<frmWalkInUpdate>(QStringLiteral("frmWalkInUpdate"), [&](frmWalkInUpdate *s) {
            QTest::keyClicks(s->txtSearch, QStringLiteral("makabulos"));
            QTest::keyClick(s->txtSearch, Qt::Key_Return);
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            QCOMPARE(s->ssWalkIn->currentIndex(), 1);
            // The age goes in before the date, since the comparison is made when the birth date is
            // left.
            s->txtAge->setText(age);
            typeDate(s->dtpBirthDate, born);
            QCOMPARE(s->dtpBirthDate->Value(), born);
            // Clears what came before, so that the last message below is the one from leaving the
            // date, or an empty text when there was none.
            m_session->messages.clear();
            if (byTab) {
                // From the month, not the last section: out of the picker all the same.
                QTest::keyClick(s->dtpBirthDate->editor(), Qt::Key_Home);
                QTest::keyClick(s->dtpBirthDate->editor(), Qt::Key_Tab); // to the age box
                QVERIFY(s->txtAge->hasFocus());
            } else {
                QTest::keyClick(s->dtpBirthDate->editor(), Qt::Key_Return); // on to the sex list
                QVERIFY(s->cmbSex->hasFocus());
            }
            // Copied before Escape, which adds the exit question and would become the last
            // message.
            shown = m_session->messages.last();
            QCOMPARE(s->txtAge->text(), after);
            // The screen is left without saving, so the shared patients keep their stored birth
            // dates and ages for the tests after this one.
            m_session->messages.answer(ui::Answer::Yes);
            QTest::keyClick(s, Qt::Key_Escape);
        });
        QCOMPARE(shown, message ? QStringLiteral("The patient's age will be updated to %1.").arg(after) : QString());
    }

    // Edit, correct, Save: the record is stored, the edit tab is emptied and
    // Save goes off until the next record; the list shows the change.
    void masterFileSavesTheRecord()
    {
        QStringList listed;
        bool saveAfter = true;
        open<frmWalkInUpdate>(QStringLiteral("frmWalkInUpdate"), [&](frmWalkInUpdate *s) {
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton); // before any search: nothing to load
            QVERIFY(!s->cmdSave->isEnabled());
            // Back to the search tab, where the box and the grid used next are.
            s->ssWalkIn->setCurrentIndex(0);
            QTest::keyClicks(s->txtSearch, QStringLiteral("makabulos"));
            QTest::keyClick(s->txtSearch, Qt::Key_Return);
            // The first Down moves from the search box into the grid at the first row, W8002. The
            // two after it pass W8003 and reach W8001.
            QTest::keyClick(s->txtSearch, Qt::Key_Down);
            QTest::keyClick(s->grdTable, Qt::Key_Down);
            QTest::keyClick(s->grdTable, Qt::Key_Down); // W8001
            QTest::keyClick(s->grdTable, Qt::Key_Return);
            QCOMPARE(s->txtHospNum->text(), QStringLiteral("W8001"));
            QCOMPARE(s->dtpBirthDate->Value(), QDate(1970, 6, 12));
            // The record holds the codes F and 2; the lists show the words for them.
            QCOMPARE(s->cmbSex->currentText(), QStringLiteral("FEMALE"));
            QCOMPARE(s->cmbCivil->currentText(), QStringLiteral("MARRIED"));
            // The town is looked up in the address table for comparison, so the test does not
            // depend on how the table spells it.
            QCOMPARE(s->txtAddress3->text(), town(QStringLiteral("1008")));
            QVERIFY(s->cmdSave->isEnabled());
            s->txtFirstName->selectAll();
            QTest::keyClicks(s->txtFirstName, QStringLiteral("rosalinda"));
            // Item 3, WIDOW/ER, is saved as the text 3, as the record checked at the end shows.
            s->cmbCivil->setCurrentIndex(3);
            codes().answers.enqueue(chosen({QStringLiteral("1000"), QStringLiteral("ERMITA, MANILA"), QStringLiteral("METRO MANILA")}));
            QTest::mouseClick(s->cmdZipCode, Qt::LeftButton);
            QCOMPARE(s->txtZipCode->text(), QStringLiteral("1000"));
            QCOMPARE(s->txtAddress3->text(), QStringLiteral("ERMITA, MANILA, METRO MANILA"));
            // After a zip code is chosen the focus goes straight to Save.
            QVERIFY(s->cmdSave->hasFocus());
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Patient's information has been updated."));
            QCOMPARE(s->ssWalkIn->currentIndex(), 0);
            QCOMPARE(s->txtHospNum->text(), QString());
            QCOMPARE(s->txtFirstName->text(), QString());
            // Emptying the edit tab takes the tick off the picker too, so no date is carried into
            // the next record.
            QVERIFY(s->dtpBirthDate->isEmpty());
            QCOMPARE(s->cmbCivil->currentText(), QStringLiteral("WIDOW/ER")); // the lists keep theirs
            saveAfter = s->cmdSave->isEnabled();
            // Read without another search by the test: the save itself lists the patients again.
            listed = listColumn(s->grdTable, 3);
            m_session->messages.answer(ui::Answer::Yes);
            QTest::keyClick(s, Qt::Key_Escape);
        });
        QVERIFY(!saveAfter);
        QVERIFY(listed.contains(QStringLiteral("ROSALINDA")));
        const QVariantMap row = walkIn(QStringLiteral("W8001"));
        QCOMPARE(row.value(QStringLiteral("FirstName")).toString(), QStringLiteral("ROSALINDA"));
        QCOMPARE(row.value(QStringLiteral("CivilStatus")).toString(), QStringLiteral("3"));
        QCOMPARE(row.value(QStringLiteral("ZipCode")).toString(), QStringLiteral("1000"));
        // Birth date and sex were not touched on the screen, and must come through the round trip
        // from record to boxes and back unchanged.
        QCOMPARE(row.value(QStringLiteral("BirthDate")).toString(), QStringLiteral("1970-06-12"));
        QCOMPARE(row.value(QStringLiteral("Sex")).toString(), QStringLiteral("F"));
    }

    // A sex or civil status that none of the items stands for shows as
    // unknown and is saved as it was; a patient removed meanwhile and a zip
    // code not on file are told, and the entry stays.
    void masterFileKeepsWhatItCannotShow()
    {
        QString sexShown, civilShown, gone, badZip;
        open<frmWalkInUpdate>(QStringLiteral("frmWalkInUpdate"), [&](frmWalkInUpdate *s) {
            QTest::keyClicks(s->txtSearch, QStringLiteral("makabulos"));
            QTest::keyClick(s->txtSearch, Qt::Key_Return);
            // Row 0 holds the headings, so row 2 is the second patient listed.
            s->grdTable->setRow(2); // W8003
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            QCOMPARE(s->txtHospNum->text(), QStringLiteral("W8003"));
            // No item is chosen, and the word UNKNOWN is placeholder text. Choosing some item
            // instead would put that item's code into the record at the next save.
            QCOMPARE(s->cmbSex->currentIndex(), -1);
            QCOMPARE(s->cmbCivil->currentIndex(), -1);
            sexShown = s->cmbSex->placeholderText();
            civilShown = s->cmbCivil->placeholderText();
            // A harmless change to the address, so that there is something to save while sex and
            // civil status stay without a choice.
            s->txtAddress2->selectAll();
            QTest::keyClicks(s->txtAddress2, QStringLiteral("brgy. 513"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);

            // Gone before the save.
            QCOMPARE(m_session->messages.last(), QStringLiteral("Patient's information has been updated."));
            s->grdTable->setRow(2); // W8003 again, from the list searched afresh
            QTest::mouseClick(s->cmdEdit, Qt::LeftButton);
            QCOMPARE(s->txtHospNum->text(), QStringLiteral("W8003"));
            // Giving the record another number makes it vanish for the save, as if removed on
            // another workstation. It gets its number back right after the save, because the rest
            // of the test still needs W8003.
            m_c->execute(QStringLiteral("UPDATE Patient_Data..tbCashPatient SET HospNum = 'W8903' WHERE HospNum = 'W8003'"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            m_c->execute(QStringLiteral("UPDATE Patient_Data..tbCashPatient SET HospNum = 'W8003' WHERE HospNum = 'W8903'"));
            gone = m_session->messages.last();
            QCOMPARE(s->txtHospNum->text(), QStringLiteral("W8003"));

            // Set directly, past the search, so the unknown code first meets a check at the save.
            s->txtZipCode->setText(QStringLiteral("9999"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            badZip = m_session->messages.last();
            QCOMPARE(s->ssWalkIn->currentIndex(), 1);
            QCOMPARE(s->txtZipCode->text(), QStringLiteral("9999"));
            m_session->messages.answer(ui::Answer::Yes);
            QTest::keyClick(s, Qt::Key_Escape);
        });
        QCOMPARE(sexShown, QStringLiteral("UNKNOWN"));
        QCOMPARE(civilShown, QStringLiteral("UNKNOWN"));
        // Both later saves were refused, so the record shows the first one: the new barangay is
        // in, sex and civil status are as they were, and the zip code is still 1008 and not 9999.
        const QVariantMap row = walkIn(QStringLiteral("W8003"));
        QCOMPARE(row.value(QStringLiteral("Sex")).toString(), QStringLiteral("U"));
        QCOMPARE(row.value(QStringLiteral("CivilStatus")).toString(), QString());
        QCOMPARE(row.value(QStringLiteral("Barangay")).toString(), QStringLiteral("BRGY. 513"));
        QCOMPARE(gone, QStringLiteral("Walk-in patient W8003 is no longer on file, so nothing was updated.\n"
                                      "Please search for the patient again."));
        QCOMPARE(badZip, QStringLiteral("Unable to update the walk-in patient's record: The zip code 9999 is not on file."));
        QCOMPARE(row.value(QStringLiteral("ZipCode")).toString(), QStringLiteral("1008"));
    }

    // The walk-in entry numbers the patient from the counter, stepping over
    // a number a walk-in holds already, writes it into out-patient request
    // entry's hospital-number label, and closes without asking.
    void walkInEntryNumbersThePatient()
    {
        // The number after 99 is W100, which the patient added next already holds, so the entry
        // has to step on to W101. The counter's text has a leading zero while the new numbers have
        // none.
        setCounter(QStringLiteral("W0099"), 99);
        addWalkIn(QStringLiteral("W100"), QStringLiteral("NAUNA"), QStringLiteral("PEDRO"), QVariant(), QStringLiteral("30"),
                  QStringLiteral("M"), QStringLiteral("1"));
        // Opened first and left open, because the walk-in entry writes its number into this
        // screen.
        ui::screens().showModeless(QStringLiteral("frmOutpatientRequestEntry"));
        auto *requestEntry = dynamic_cast<doubles::frmOutpatientRequestEntry *>(
            ui::ScreenRegistry::instance().existing(QStringLiteral("frmOutpatientRequestEntry")));
        // Stops the test when the screen is not open or is not the double, before its list of
        // writes is used.
        QVERIFY(requestEntry);
        codes().answers.enqueue(chosen(sampaloc()));
        const ui::ScreenResult r = open<frmAddWalkIn>(
            QStringLiteral("frmAddWalkIn"),
            [&](frmAddWalkIn *s) {
                QVERIFY(s->txtLastName->hasFocus());
                QVERIFY(!s->cmdSave->isEnabled());
                QVERIFY(s->optSex[0]->isChecked());
                QVERIFY(s->optCivil[1]->isChecked());
                // The blanks around the name show that the last name is trimmed: it is saved as
                // MABINI. The house and street further down keep their trailing blank.
                QTest::keyClicks(s->txtLastName, QStringLiteral("  mabini "));
                QVERIFY(s->cmdSave->isEnabled());
                QTest::keyClick(s->txtLastName, Qt::Key_Return);
                QVERIFY(s->txtFirstName->hasFocus());
                QTest::keyClicks(s->txtFirstName, QStringLiteral("apolinario"));
                // The position of the button decides the code saved: sex button 1 gives F, and
                // civil status button 0 gives 0.
                QTest::mouseClick(s->optSex[1], Qt::LeftButton);
                QTest::mouseClick(s->optCivil[0], Qt::LeftButton);
                typeDate(s->mskBdate, QDate(1964, 7, 23));
                QTest::keyClick(s->mskBdate->editor(), Qt::Key_Return);
                QCOMPARE(s->txtAge->text(), QString::number(dates::completedYears(QDate(1964, 7, 23), QDate::currentDate())));
                QTest::keyClicks(s->txtHouse, QStringLiteral("22 p. paredes st. "));
                s->txtZipCode->setFocus();
                QTest::keyClicks(s->txtZipCode, QStringLiteral("1008"));
                QTest::keyClick(s->txtZipCode, Qt::Key_Return);
                QCOMPARE(s->txtTown->text(), QStringLiteral("SAMPALOC, MANILA, METRO MANILA"));
                QVERIFY(s->cmdTown->hasFocus());
                QTest::keyClick(s->cmdTown, Qt::Key_Return); // Enter goes on, also on a button
                QVERIFY(s->cmdSave->hasFocus());
                // Enter on Save just moves on to the next button and does not save. The mouse
                // click below does.
                QTest::keyClick(s->cmdSave, Qt::Key_Return);
                QVERIFY(s->cmdIgnore->hasFocus());
                QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            },
            {{QStringLiteral("PatOrNum"), QStringLiteral("OR-2026-0042")}, {QStringLiteral("PatAmount"), 350.0}});
        QVERIFY(r.value(QStringLiteral("NewEntry")).toBool());
        // Comparing the whole list shows that the label got the number once and that nothing else
        // was written, although a receipt number and an amount were passed to the screen.
        QCOMPARE(requestEntry->writes, QStringList{"lblRequestEntry(4)=W101"});
        QCOMPARE(counter(), QStringLiteral("W101"));
        const QVariantMap row = walkIn(QStringLiteral("W101"));
        QCOMPARE(row.value(QStringLiteral("LastName")).toString(), QStringLiteral("MABINI"));
        QCOMPARE(row.value(QStringLiteral("HouseStreet")).toString(), QStringLiteral("22 P. PAREDES ST. "));
        QCOMPARE(row.value(QStringLiteral("Sex")).toString(), QStringLiteral("F"));
        QCOMPARE(row.value(QStringLiteral("CivilStatus")).toString(), QStringLiteral("0"));
        QCOMPARE(row.value(QStringLiteral("BirthDate")).toString(), QStringLiteral("1964-07-23"));
        QCOMPARE(row.value(QStringLiteral("ZipCode")).toString(), QStringLiteral("1008"));
        QVERIFY(m_session->messages.shown.isEmpty());
    }

    // A save that fails keeps the entries and the counter: the next save
    // offers the same number. Clear Entry keeps the zip code; Exit asks.
    void walkInEntryFailsWhole()
    {
        // The next number is W300, and the test expects it to be still free after the failed save.
        setCounter(QStringLiteral("W0299"), 299);
        QString failure, title;
        bool stayed = false, saveAfterClear = true;
        QString zipAfterClear;
        const ui::ScreenResult r = open<frmAddWalkIn>(QStringLiteral("frmAddWalkIn"), [&](frmAddWalkIn *s) {
            QTest::keyClicks(s->txtLastName, QStringLiteral("silang"));
            // Set directly, without the Enter that would look the code up, so it is the save that
            // refuses it.
            s->txtZipCode->setText(QStringLiteral("9999"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            stayed = s->isVisible();
            failure = m_session->messages.last();
            title = m_session->messages.shown.last().title;
            QCOMPARE(s->txtLastName->text(), QStringLiteral("SILANG"));
            // Checked between the two saves: a counter that had already moved would lose W300 for
            // good.
            QCOMPARE(counter(), QStringLiteral("W0299"));
            QTest::mouseClick(s->cmdIgnore, Qt::LeftButton);
            zipAfterClear = s->txtZipCode->text();
            saveAfterClear = s->cmdSave->isEnabled();
            // Clear Entry empties the name, which switches Save off again, and puts the civil
            // status back on its starting button.
            QCOMPARE(s->txtLastName->text(), QString());
            QVERIFY(s->optCivil[1]->isChecked());
            QTest::keyClicks(s->txtLastName, QStringLiteral("silang"));
            s->txtZipCode->setText(QStringLiteral("1008"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
        });
        QVERIFY(stayed);
        QCOMPARE(failure, QStringLiteral("Data Not Successfully Saved!\nThe zip code 9999 is not on file."));
        QCOMPARE(title, QStringLiteral("Warning"));
        QCOMPARE(zipAfterClear, QStringLiteral("9999"));
        QVERIFY(!saveAfterClear);
        QVERIFY(r.value(QStringLiteral("NewEntry")).toBool());
        // The second save got the number the failed one had been offered.
        QCOMPARE(walkIn(QStringLiteral("W300")).value(QStringLiteral("LastName")).toString(), QStringLiteral("SILANG"));

        // For the Exit of the second opening below; the save above closed its screen without a
        // question.
        m_session->messages.answer(ui::Answer::Yes);
        const ui::ScreenResult left = open<frmAddWalkIn>(QStringLiteral("frmAddWalkIn"), [&](frmAddWalkIn *s) {
            QTest::keyClicks(s->txtLastName, QStringLiteral("never saved"));
            QTest::mouseClick(s->cmdExit, Qt::LeftButton);
        });
        // A screen left without saving must not report a new entry to its caller.
        QVERIFY(!left.value(QStringLiteral("NewEntry")).toBool());
        QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to exit without saving?"));
        QVERIFY(walkInNamed(QStringLiteral("NEVER SAVED")).isEmpty());
    }

    // Leaving the birth date empty is refused with the focus kept there; the
    // town button may be pressed all the same.
    void walkInEntryAsksForTheBirthDate()
    {
        open<frmAddWalkIn>(QStringLiteral("frmAddWalkIn"), [&](frmAddWalkIn *s) {
            s->mskBdate->setFocus();
            // The tick box is the part of an empty picker that the user leaves from, so Tab is
            // sent there.
            QTest::keyClick(s->mskBdate->checkBox(), Qt::Key_Tab);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Enter Birth Date."));
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Warning"));
            QVERIFY(s->mskBdate->checkBox()->hasFocus());
            m_session->messages.clear();
            // The click leaves the empty birth date as well, but the town button is let through
            // without the warning. No answer is queued, so the search ends without a choice.
            QTest::mouseClick(s->cmdTown, Qt::LeftButton); // the list, without a choice
            QVERIFY(m_session->messages.shown.isEmpty());
            m_session->messages.answer(ui::Answer::Yes);
            QTest::keyClick(s, Qt::Key_Escape);
        });
    }

    // Two programs taking walk-in numbers as fast as they can never share
    // one, and both step over the numbers that walk-ins hold already.
    void twoProgramsNeverShareANumber()
    {
        setCounter(QStringLiteral("W5000"), 5000);
        // One held number by itself and two in a row: stepping over 5010 lands on 5011, which is
        // held too, so trying just the next number once would not do.
        for (int n : {5003, 5010, 5011})
            addWalkIn(QStringLiteral("W%1").arg(n), QStringLiteral("UNA"), QStringLiteral("NA"), QVariant(), QString(),
                      QStringLiteral("M"), QStringLiteral("1"));
        const int perWorker = 20;
        QString error;
        // Both workers are given the locator of this database, so they compete for the same
        // counter. What comes back is, for each worker, the numbers it printed in the order it got
        // them.
        const QMap<QString, QStringList> printed =
            runTwoWorkers(QStringLiteral("helper_walkinadder"), m_db->locator(), perWorker, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QSet<QString> numbers;
        for (auto worker = printed.cbegin(); worker != printed.cend(); ++worker) {
            int i = 0;
            for (const QString &number : worker.value()) {
                QVERIFY2(!numbers.contains(number), qPrintable(QStringLiteral("%1 given twice").arg(number)));
                numbers.insert(number);
                // The row under each number must hold the name of the very worker and turn that
                // reported it. That shows the number was stored for that patient and not just
                // printed.
                QCOMPARE(walkIn(number).value(QStringLiteral("FirstName")).toString(),
                         QStringLiteral("WORKSTATION %1 PATIENT %2").arg(worker.key()).arg(++i));
            }
        }
        QCOMPARE(numbers.size(), 2 * perWorker);
        for (int n : {5003, 5010, 5011})
            QVERIFY(!numbers.contains(QStringLiteral("W%1").arg(n)));
        // From 5000, 40 patients and the 3 numbers stepped over bring the counter to W5043. A
        // higher value would mean that numbers were skipped for nothing.
        QCOMPARE(counter(), QStringLiteral("W%1").arg(5000 + 2 * perWorker + 3));
    }

    // The bill summary: five amounts as set, two decimals, thousands
    // grouped, a negative one in parentheses; nothing to edit.
    void billSummaryAmounts_data()
    {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QStringList>("shown");
        // With no amounts the screen gets no properties at all, and still shows 0.00 in place of
        // empty boxes.
        QTest::newRow("never set") << QList<double>{} << QStringList{"0.00", "0.00", "0.00", "0.00", "0.00"};
        // The half cent 0.005 is rounded up to 0.01, and 1234567.891 drops to two decimals with
        // two group separators.
        QTest::newRow("set") << QList<double>{1234.5, 50000, 0.005, -20, 1234567.891}
                             << QStringList{"1,234.50", "50,000.00", "0.01", "(20.00)", "1,234,567.89"};
    }
    void billSummaryAmounts()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(QStringList, shown);
        // The order has to match both the amounts in the data rows and the boxes read below, since
        // the three are matched by position alone.
        const char *names[] = {"HospBill", "TotalCDF", "PaidCDF", "CDFBalance", "NetHospBill"};
        ui::ScreenProperties p;
        for (int i = 0; i < amounts.size(); ++i)
            p << std::make_pair(QString::fromLatin1(names[i]), QVariant(amounts.at(i)));
        QStringList texts;
        bool editable = true;
        open<patients::frmCdfViewing>(
            QStringLiteral("frmCdfViewing"),
            [&](patients::frmCdfViewing *s) {
                for (QLineEdit *b : {s->txtHospBill, s->txtTotalCDF, s->txtPaidCDF, s->txtCDFBalance, s->txtNetHospBill})
                    texts << b->text();
                // The test types a digit as a user would and compares the text with what was read
                // before, so it checks the effect and not a property of the box.
                QTest::keyClicks(s->txtHospBill, QStringLiteral("9"));
                editable = s->txtHospBill->text() != texts.first();
                QTest::keyClick(s, Qt::Key_Escape);
            },
            p);
        QCOMPARE(texts, shown);
        QVERIFY(!editable);
    }
};

LAB_TEST_MAIN(tst_WalkIns)
#include "tst_walkins.moc"
