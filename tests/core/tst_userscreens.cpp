/*
 * Tests the laboratory user screen and the search for a charge slip or visit against the test
 * database. openUsers() gives a test the user screen without blocking; the test then fills boxes,
 * sends keys or calls the handlers, and reads back the boxes, the messages and the tables. Modal
 * screens do block their caller, so their tests first register a callback with whenModal(), work
 * the screen inside it and compare the collected values afterwards. The session is new for each
 * test, but the database and its connection are shared, so added rows and renamed tables are put
 * back.
 */
#include "core/ClassRefNum.h"
#include "core/frmAddLabUser.h"
#include "core/frmRefNumSearch.h"
#include "core/session.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace testsupport;

class tst_UserScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;

    // Opens the screen directly instead of through the screen host, so Form_Load() is called by
    // hand before it is shown. The window is destroyed with the returned pointer.
    std::unique_ptr<core::frmAddLabUser> openUsers()
    {
        auto w = std::make_unique<core::frmAddLabUser>();
        w->Form_Load();
        w->show();
        // The screen the user works in is the active one.
        QApplication::setActiveWindow(w.get());
        // Keyboard focus needs an active window, so this waits for it. The result is not checked:
        // tests that only call handlers can do without.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(w.get());
        return w;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
    }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("A"), QStringLiteral("ALL"));
        // The modal tests cast the windows they get to the real screen classes and press their
        // buttons, which scripted screens would not allow.
        m_session->useRealScreens();
    }
    void cleanup() { m_session.reset(); }
    void cleanupTestCase() { m_c.reset(); }

    void isLastName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("name");
        // In these cases a single digit anywhere makes the text a code. The others count as names,
        // the blank and the empty text included.
        QTest::newRow("letters") << "SANTOS" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("code") << "E0102" << false;
        QTest::newRow("digit inside") << "SAN7OS" << false;
        QTest::newRow("name with blank") << "DELA CRUZ" << true;
    }
    void isLastName()
    {
        QFETCH(QString, text);
        QFETCH(bool, name);
        QCOMPARE(core::frmAddLabUser::IsLastName(text), name);
    }

    void everyShowingStartsWithEmptyBoxes()
    {
        QWidget *first = nullptr;
        QString loaded;
        // showModal() returns only when the screen is closed, so the work has to be registered
        // before it. What the callback finds is copied to locals and compared once the screen is
        // gone.
        whenModal([&](QWidget *w) {
            auto *users = qobject_cast<core::frmAddLabUser *>(w);
            first = w;
            QTest::keyClicks(users->txtEmployeeCode, QStringLiteral("E0107"));
            loaded = users->txtEmployeeName->text();
            users->txtEmployeeCode->setText(QStringLiteral("S"));
            // By now boxes have been filled and a name search opened, two states that the second
            // showing must not inherit.
            users->txtEmployeeCode_Enter(); // the name search list stays open
            QTest::keyClick(users, Qt::Key_Escape); // leaves the list
            // Close leaves an open search list before it closes the screen, so with the list gone
            // one click is enough.
            QTest::mouseClick(users->cmdClose, Qt::LeftButton);
        });
        QVERIFY(ui::screens().showModal(QStringLiteral("frmAddLabUser")).opened);
        QCOMPARE(loaded, QStringLiteral("MENDOZA, ROBERTO CRUZ"));
        QStringList boxes;
        bool searchShown = true;
        bool listed = false;
        whenModal([&](QWidget *w) {
            auto *users = qobject_cast<core::frmAddLabUser *>(w);
            // The host shows the same object again instead of a new one, so old contents would
            // still be there unless the screen clears them.
            QCOMPARE(w, first);
            for (QLineEdit *box : {users->txtEmployeeCode, users->txtEmployeeName, users->txtRightscode,
                                   users->txtRights, users->txtTimestart, users->txtTimeExpire})
                boxes << box->text();
            searchShown = users->gridSearch->isVisible() || !users->Frame2->isEnabled();
            listed = users->gridLabUsers->Rows() > 1 && !users->cmdSave->isEnabled() && !users->chkActive->isChecked();
            users->cmdClose_Click();
        });
        QVERIFY(ui::screens().showModal(QStringLiteral("frmAddLabUser")).opened);
        QCOMPARE(boxes, QStringList(6, QString()));
        QVERIFY(!searchShown);
        QVERIFY(listed);
    }

    void typedLettersAreUpperCase()
    {
        auto w = openUsers();
        w->txtEmployeeCode->setFocus();
        QTest::keyClicks(w->txtEmployeeCode, QStringLiteral("e01"));
        QCOMPARE(w->txtEmployeeCode->text(), QStringLiteral("E01"));
    }

    void typingAFullCodeLoadsTheUser()
    {
        auto w = openUsers();
        QTest::keyClicks(w->txtEmployeeCode, QStringLiteral("E010"));
        // A prefix moves the list without loading anybody.
        QVERIFY(w->gridLabUsers->TextMatrix(w->gridLabUsers->Row(), 0).startsWith(QStringLiteral("E010")));
        QVERIFY(w->txtEmployeeName->text().isEmpty());
        QTest::keyClicks(w->txtEmployeeCode, QStringLiteral("7"));
        QCOMPARE(w->txtEmployeeName->text(), QStringLiteral("MENDOZA, ROBERTO CRUZ"));
        QCOMPARE(w->txtRightscode->text(), QStringLiteral("2"));
        QCOMPARE(w->txtTimestart->text(), QStringLiteral("06:00"));
        QCOMPARE(w->txtRights->text(), QStringLiteral("FULL ACCESS DURING DUTY HOURS"));
        QVERIFY(w->chkActive->isChecked());
        QVERIFY(w->cmdSave->isEnabled());
    }

    void lettersSearchNamesAndDigitsLookACodeUp()
    {
        auto w = openUsers();
        // Without a digit the text counts as a name, so Enter opens the search list. While it is
        // open, Frame2 is disabled and takes no input behind it.
        w->txtEmployeeCode->setText(QStringLiteral("AQUINO"));
        w->txtEmployeeCode_Enter();
        QVERIFY(w->gridSearch->isVisible());
        QVERIFY(!w->Frame2->isEnabled());
        QCOMPARE(w->gridSearch->TextMatrix(1, 0), QStringLiteral("E0201"));
        QTest::keyClick(w->gridSearch, Qt::Key_Return);
        QVERIFY(!w->gridSearch->isVisible());
        QVERIFY(w->Frame2->isEnabled());
        QCOMPARE(w->txtEmployeeCode->text(), QStringLiteral("E0201"));
        QCOMPARE(w->txtEmployeeName->text(), QStringLiteral("AQUINO, TERESA LIM"));

        // With digits in it, the text is looked up as a code and no list opens. It was set without
        // keys, yet the box ends up in capitals, so this path raises the letters as well.
        w->txtEmployeeCode->setText(QStringLiteral("e0103"));
        w->txtEmployeeCode_Enter();
        QVERIFY(!w->gridSearch->isVisible());
        QCOMPARE(w->txtEmployeeCode->text(), QStringLiteral("E0103"));
        QCOMPARE(w->txtEmployeeName->text(), QStringLiteral("REYES, JOSEPH AQUINO"));
    }

    void rightsCodeRules_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expire");
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral("Sorry, Unable to save. Incomplete or Error in data.");
        const QString saved = QStringLiteral("Record has been successfully saved. Press OK to continue.");
        QTest::newRow("code 2 needs both times") << "2" << "08:00" << "" << refused;
        QTest::newRow("code 2 with its window") << "2" << "08:00" << "17:00" << saved;
        QTest::newRow("code 3 saves whatever the times hold") << "3" << "" << "" << saved;
    }
    void rightsCodeRules()
    {
        QFETCH(QString, code);
        QFETCH(QString, start);
        QFETCH(QString, expire);
        QFETCH(QString, message);
        ScriptedMessages &messages = m_session->messages;
        auto w = openUsers();
        w->txtEmployeeCode->setText(QStringLiteral("E0201"));
        // The steps follow the order of the entry: the employee first, then the rights code, whose
        // Enter fills in its text, and the times last, so that no earlier step can overwrite them.
        w->txtEmployeeCode_Enter();
        w->txtRightscode->setText(code);
        w->txtRightscode_Enter();
        QVERIFY(!w->txtRights->text().isEmpty());
        QCOMPARE(w->txtTimestart->isEnabled(), true);
        w->txtTimestart->setText(start);
        w->txtTimeExpire->setText(expire);
        w->cmdSave_Click();
        QCOMPARE(messages.last(), message);
        // Only cases that expect a save look at the table. The column is read as a double, hence
        // the conversion of the expected code.
        if (message.startsWith(QLatin1String("Record")))
            QCOMPARE(m_c->query(QStringLiteral("SELECT RightsCode FROM Laboratory..tbLabUser WHERE EmployeeID = 'E0201'")).number(0),
                     double(code.toInt()));
    }

    void changingTheCodeAsksForItAgain()
    {
        ScriptedMessages &messages = m_session->messages;
        auto w = openUsers();
        w->txtEmployeeCode->setText(QStringLiteral("E0102"));
        QCOMPARE(w->txtRightscode->text(), QStringLiteral("1"));
        QVERIFY(!w->txtTimestart->isEnabled()); // code 1 has no window
        // The text in txtRights belongs to the old code, so changing the code clears it. Saving is
        // then refused because Enter has not yet looked the new code up, even though 3 is a valid
        // one.
        w->txtRightscode->setText(QStringLiteral("3"));
        QVERIFY(w->txtRights->text().isEmpty());
        w->cmdSave_Click();
        QCOMPARE(messages.last(), QStringLiteral("Sorry, Unable to save. Incomplete or Error in data."));
    }

    void nonNumericRightsCodeIsSaidPlainly()
    {
        ScriptedMessages &messages = m_session->messages;
        auto w = openUsers();
        w->txtEmployeeCode->setText(QStringLiteral("E0102"));
        w->txtRightscode->setText(QStringLiteral("A"));
        w->txtRightscode_Enter();
        QCOMPARE(messages.last(), QStringLiteral("The rights code must be a number."));
        QVERIFY(w->txtRights->text().isEmpty());
    }

    void aSaveThatWritesNothingIsNotReportedAsSaved()
    {
        ScriptedMessages &messages = m_session->messages;
        auto w = openUsers();
        w->txtEmployeeCode->setText(QStringLiteral("E0201"));
        w->txtEmployeeCode_Enter();
        w->txtRightscode->setText(QStringLiteral("5"));
        w->txtRightscode_Enter();
        // The screen has accepted code 5, so what goes wrong next can only come from the save
        // itself.
        QVERIFY(!w->txtRights->text().isEmpty());
        // The rights code goes away at the server before the save.
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLabRights WHERE RightsCode = 5"));
        w->cmdSave_Click();
        // Put back before the checks: a failing one returns at once, and the shared table would
        // lack code 5 from then on.
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabRights (RightsCode, Rights, TimeWindow) "
                                    "VALUES (5, 'INQUIRY ONLY', 0)"));
        QVERIFY(!messages.texts().contains(QStringLiteral("Record has been successfully saved. Press OK to continue.")));
        QCOMPARE(messages.shown.last().title, QStringLiteral("Save Error"));
    }

    void unknownEmployeeCannotBeSaved()
    {
        auto w = openUsers();
        w->txtEmployeeCode->setText(QStringLiteral("X9999"));
        w->txtEmployeeCode_Enter();
        QVERIFY(w->txtEmployeeName->text().isEmpty());
        QVERIFY(!w->cmdSave->isEnabled());
    }

    void closeFirstLeavesTheSearchList()
    {
        auto w = openUsers();
        w->txtEmployeeCode->setText(QStringLiteral("S"));
        w->txtEmployeeCode_Enter();
        QVERIFY(w->gridSearch->isVisible());
        w->cmdClose_Click();
        QVERIFY(!w->gridSearch->isVisible());
        QVERIFY(w->isVisible());
        w->cmdClose_Click();
        QVERIFY(!w->isVisible());
    }

    void enterOnTheFocusedSaveSaves()
    {
        ScriptedMessages messages;
        auto w = openUsers();
        w->txtEmployeeCode->setFocus();
        // The keys go to whatever has the focus, as from a real keyboard, so each step also proves
        // that the one before moved the focus. Rights code 1 has no time window, so Return goes
        // from its box straight to Save.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("E0301"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtRightscode);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->cmdSave);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Record has been successfully saved. Press OK to continue.")});
        QCOMPARE(m_c->query(QStringLiteral("SELECT RightsCode FROM Laboratory..tbLabUser WHERE EmployeeID = 'E0301'")).number(0),
                 1.0);
        QVERIFY(w->isVisible()); // Close, the cancel button, was not pressed
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLabUser WHERE EmployeeID = 'E0301'"));
    }

    void usersListScrollsToTheTypedCode()
    {
        // Sixty more users, listed after the others by their names, in the
        // order of their codes.
        {
            db::Transaction t(*m_c);
            for (int i = 1; i <= 60; ++i) {
                // Padding to two digits makes text order equal number order: i = 7 gives Z907 and
                // P07, which sorts before P10. Thus the list, ordered by name, has the added codes
                // in order as well.
                const QString code = QStringLiteral("Z9%1").arg(i, 2, 10, QLatin1Char('0'));
                m_c->execute(QStringLiteral("INSERT INTO Build_File..tbCoEmployee (EmployeeID, LastName, FirstName) "
                                            "VALUES (?, 'ZZTEST', ?)"),
                             {code, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))});
                m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabUser (EmployeeID, RightsCode) VALUES (?, 3)"),
                             {code});
            }
            t.commit();
        }
        ScriptedMessages messages;
        auto w = openUsers();
        ui::FlexGrid &list = *w->gridLabUsers;
        QCOMPARE(list.TopRow(), 1);
        int below = 1;
        while (list.RowIsVisible(below))
            ++below;
        const QString next = list.TextMatrix(below, 0);
        QVERIFY(next.startsWith(QStringLiteral("Z9")));
        // Both rows at the edge of the view must be added ones. Then typing the code key by key
        // cannot overshoot: Z9 finds the first added row, still in view, and a longer prefix never
        // finds a row past the wanted one.
        QVERIFY(list.RowIsVisible(below - 1) && list.TextMatrix(below - 1, 0).startsWith(QStringLiteral("Z9")));

        // The row just below the rows in view: one row on.
        w->txtEmployeeCode->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), next);
        QCOMPARE(list.Row(), below);
        QCOMPARE(list.TopRow(), 2);
        QVERIFY(list.RowIsVisible(below));

        // Further down: the row becomes the top row ("Z94" finds Z940).
        w->txtEmployeeCode->clear();
        // The emptied box takes the list back to the top, so the next jump starts from row 1
        // again.
        QCOMPARE(list.TopRow(), 1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Z94"));
        const int far = list.Row();
        QCOMPARE(list.TextMatrix(far, 0), QStringLiteral("Z940"));
        QCOMPARE(list.TopRow(), far);

        // The screen goes before its rows are deleted, and the rows go in the reverse order of
        // their creation, users before employees.
        w.reset();
        m_c->execute(QStringLiteral("DELETE FROM Laboratory..tbLabUser WHERE EmployeeID LIKE 'Z9%'"));
        m_c->execute(QStringLiteral("DELETE FROM Build_File..tbCoEmployee WHERE EmployeeID LIKE 'Z9%'"));
    }

    void namesHeadingsAndTheTickShowWhole()
    {
        ScriptedMessages messages;
        auto w = openUsers();
        const ui::FlexGrid &list = *w->gridLabUsers;
        const QFontMetrics metrics = list.fontMetrics();
        for (int c = 0; c < list.Cols(); ++c) {
            const int width = list.columnWidth(c);
            // Two widths must fit: sectionSizeHint() is what the heading needs, and the loop below
            // measures each cell's text with 4 pixels to spare.
            QVERIFY2(width >= list.horizontalHeader()->sectionSizeHint(c), qPrintable(list.TextMatrix(0, c)));
            for (int r = 1; r < list.Rows(); ++r)
                QVERIFY2(width >= metrics.horizontalAdvance(list.TextMatrix(r, c)) + 4, qPrintable(list.TextMatrix(r, c)));
        }
        // The tick stands out of its box: checked and unchecked differ.
        const auto look = [&](bool checked) {
            w->chkActive->setChecked(checked);
            return w->chkActive->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage off = look(false);
        const QImage on = look(true);
        int changed = 0;
        // A pixel counts when the tick darkens it by more than 80 grey levels: from 255 it must
        // fall below 175. Slight differences in shading therefore do not pass for a tick.
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x)
                if (qGray(on.pixel(x, y)) + 80 < qGray(off.pixel(x, y)))
                    ++changed; // darker where the tick is
        QVERIFY2(changed >= 6, qPrintable(QString::number(changed)));
    }

    void chargeSlipSearch_data()
    {
        QTest::addColumn<QString>("transaction");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("answer"); // "slip": the first slip listed
        QTest::addColumn<QString>("message");
        // The placeholders are replaced at run time from the first slip in the database. A number
        // answers 1 or 0, while a name answers the chosen slip, or the typed text itself when
        // nothing is found or chosen.
        QTest::newRow("number found") << "3" << "<slip>" << "1" << "";
        QTest::newRow("number not found") << "3" << "C1L" << "0" << "";
        QTest::newRow("name not found") << "0" << "ZZZ" << "ZZZ" << "No Record Found!";
        QTest::newRow("name, chosen") << "0" << "<name>" << "slip" << "";
        QTest::newRow("name, cancelled") << "3" << "<name>" << "<name>" << "";
    }
    void chargeSlipSearch()
    {
        QFETCH(QString, transaction);
        QFETCH(QString, value);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        ScriptedMessages &messages = m_session->messages;
        const db::Recordset slip = m_c->query(QStringLiteral(
            "SELECT l.RefNum, m.LastName FROM Laboratory..tbLabMaster l JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
            "ORDER BY l.RequestNum LIMIT 1"));
        value.replace(QStringLiteral("<slip>"), slip.text(0));
        // Four letters in lower case show that the search takes the beginning of a name in either
        // case: SANTOS would be searched as sant.
        value.replace(QStringLiteral("<name>"), slip.text(1).left(4).toLower());
        answer.replace(QStringLiteral("<name>"), value);
        QString listedFirst;
        bool shown = false;
        whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<core::frmRefNumSearch *>(w);
            if (!dialog)
                return;
            shown = true;
            QVERIFY(dialog->lblStatus->text().endsWith(QStringLiteral(" Records Found")));
            listedFirst = dialog->grdRefNum->TextMatrix(1, 0);
            // Text changed in the box after the search must not reach the answer: Select answers
            // the row of the list, and Esc the value passed in.
            dialog->txtName->setText(QStringLiteral("SOMETHING ELSE"));
            if (answer == QLatin1String("slip"))
                dialog->cmdSelect->click();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        }, 2000);
        const QString result = core::RefNumLookup().ShowForm(transaction, value, QString());
        if (answer == QLatin1String("slip")) {
            QVERIFY(shown);
            QCOMPARE(result, listedFirst);
            QVERIFY(result.startsWith(QLatin1Char('C')));
        } else {
            QCOMPARE(result, answer);
        }
        QCOMPARE(messages.last(), message);
        if (!message.isEmpty())
            QCOMPARE(messages.shown.last().title, QStringLiteral("CS # Search"));
    }

    // A surname of more visits than a page: the list reads on as the user
    // goes down it, from the name box or in the list, to the last visit,
    // which Select answers.
    void everyVisitOfALongListIsReached_data()
    {
        QTest::addColumn<bool>("inList");
        QTest::newRow("arrows in the name box") << false;
        QTest::newRow("page down in the list") << true;
    }
    void everyVisitOfALongListIsReached()
    {
        QFETCH(bool, inList);
        constexpr int kVisits = 70;
        for (int i = 0; i < kVisits; ++i) {
            // Visit i gets patient number 196000 + i, first name P and i in two digits, and visit
            // number O296 and i in four: the last, i = 69, is patient 196069, P69, visit O2960069.
            m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                                        "RegisteredDate) VALUES (?, 'PAGINA', ?, 'CRUZ', 'M', '2020-01-01 08:00:00')"),
                         {QString::number(196000 + i), QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))});
            m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate) "
                                        "VALUES (?, ?, '2026-03-02 09:00:00')"),
                         {QStringLiteral("O296%1").arg(i, 4, 10, QLatin1Char('0')), QString::number(196000 + i)});
        }
        // The guard cleans up on every way out, including the early return of a failing check.
        // Both tables are cleared by the prefix 196, which the patient numbers above share.
        const auto removed = qScopeGuard([this] {
            m_c->execute(QStringLiteral("DELETE FROM Patient_Data..tbOutPatient WHERE HospNum LIKE '196%'"));
            m_c->execute(QStringLiteral("DELETE FROM Patient_Data..tbMaster WHERE HospNum LIKE '196%'"));
        });
        QString firstStatus;
        QString lastStatus;
        QString lastName;
        int rows = 0;
        whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<core::frmRefNumSearch *>(w);
            if (!dialog)
                return;
            firstStatus = dialog->lblStatus->text();
            ui::FlexGrid *grid = dialog->grdRefNum;
            // Rows() is read anew each time, because the list grows as the selection goes down.
            // The next page must be there by the time the selection reaches the last loaded row,
            // or the loop would end short of the 70 visits. The limit of 140 keys stops it if the
            // keys no longer move the selection.
            for (int key = 0; key < 2 * kVisits && grid->Row() < grid->Rows() - 1; ++key) {
                if (inList)
                    QTest::keyClick(grid, Qt::Key_PageDown);
                else
                    QTest::keyClick(dialog->txtName, Qt::Key_Down);
            }
            rows = grid->Rows() - 1;
            lastStatus = dialog->lblStatus->text();
            lastName = dialog->txtName->text();
            QTest::mouseClick(dialog->cmdSelect, Qt::LeftButton);
        }, 2000);
        const QString result = core::RefNumLookup().ShowForm(QStringLiteral("6"), QStringLiteral("pagina"), QString());
        // The plus sign marks a count that is not final; after the last page it gives way to the
        // exact number.
        QCOMPARE(firstStatus, QStringLiteral("50+ Records Found"));
        QCOMPARE(rows, kVisits);
        QCOMPARE(lastStatus, QStringLiteral("70 Records Found"));
        QCOMPARE(result, QStringLiteral("O2960069"));
        QCOMPARE(lastName, QStringLiteral("PAGINA, P69 CRUZ"));
    }

    void failedSearchAnswersNoEarlierChoice()
    {
        ScriptedMessages &messages = m_session->messages;
        // The session field still holds this slip number; a failed search must answer the text
        // passed in instead.
        core::session().SelectedRefNum = QStringLiteral("C12345L"); // an earlier answer
        // Renaming the table through a second connection makes the search itself fail at the
        // database. The name is restored before the first check, since a failing check would leave
        // the table renamed for other tests.
        auto other = m_db->open();
        other->execute(QStringLiteral("ALTER TABLE Laboratory..tbLabMaster RENAME TO tbLabMasterAway"));
        const QString result = core::RefNumLookup().ShowForm(QStringLiteral("3"), QStringLiteral("SANTOS"), QString());
        other->execute(QStringLiteral("ALTER TABLE Laboratory..tbLabMasterAway RENAME TO tbLabMaster"));
        QCOMPARE(result, QStringLiteral("SANTOS"));
        QVERIFY(messages.last().startsWith(QStringLiteral("The charge slips cannot be searched")));
    }
};

LAB_TEST_MAIN(tst_UserScreens)
#include "tst_userscreens.moc"
