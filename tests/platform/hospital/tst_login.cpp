/*
 * Checks logging in and asking for a right's password against a test database that initTestCase
 * builds once, together with the configuration the dialogs use. Some tests call checkLogin and
 * checkRightCode straight on an open connection. The others go through ShowMain: they first
 * register with whenModal what is to be done in the dialog, then call ShowMain, and read the
 * resulting state after it returns. All slots share the database, so the test that changes the
 * ADMIN account puts it back at its end.
 */
#include "hospitaldb/hospitaldb.h"
#include "platform/hospital/hospitalsystem.h"
#include "platform/hospital/logindialog.h"
#include "platform/hospital/passwords.h"
#include "platform/hospital/userstore.h"
#include "tests/support/fixture.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

// Qt Test calls the private slots in the order they are declared, and runs a slot with a matching
// _data slot once per row of that table. The methods above the slots are plain helpers and are not
// run as tests.
class tst_Login : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Const and shared: the user and prompt objects are all given this same configuration, so it
    // has to be filled before the first of them is made.
    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;

    // Gives a user object that has not logged in yet. The department code is set here because the
    // login that ShowMain performs is for that department; the tests later read the same "3" back
    // from station().
    std::unique_ptr<TALVOR_USER::clsCurrentUser> newUser()
    {
        auto u = std::make_unique<TALVOR_USER::clsCurrentUser>(m_config);
        u->setPasswordDeptCode(QStringLiteral("3"));
        return u;
    }

    // Fills in the dialog and presses OK. click() runs the connected handlers before it returns,
    // so the caller can look at the dialog's reaction straight afterwards. A failed QVERIFY leaves
    // this helper only, not the test that called it.
    static void typeLogin(QWidget *w, const QString &user, const QString &password)
    {
        auto *dialog = qobject_cast<hospital::LoginDialog *>(w);
        QVERIFY(dialog);
        dialog->txtUserID->setText(user);
        dialog->txtPassword->setText(password);
        dialog->cmdOK->click();
    }

private slots:
    void initTestCase()
    {
        // The database must exist first, because the connection settings copied into the
        // configuration below are read from it.
        m_db = std::make_unique<TestDatabase>(true);
        hospital::HospitalSystemConfig c;
        c.connection = m_db->settings();
        c.procedures = hospitaldb::procedures();
        m_config = std::make_shared<const hospital::HospitalSystemConfig>(c);
    }

    void checkLogin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        // The same text is expected for a wrong password and for an unknown user ID, so the reply
        // does not tell which of the two was wrong.
        const QString refused = QStringLiteral("Invalid user ID or password.");
        QTest::newRow("laboratory user") << "MSANTOS" << TestPassword << "3" << true << "";
        // Blanks around the user ID and its case are ignored, while the row with the upper-cased
        // password shows that case counts there.
        QTest::newRow("user ID in any case") << " msantos " << TestPassword << "3" << true << "";
        QTest::newRow("wrong password") << "MSANTOS" << "guess" << "3" << false << refused;
        QTest::newRow("password in other case") << "MSANTOS" << TestPassword.toUpper() << "3" << false << refused;
        QTest::newRow("unknown user") << "NOBODY" << TestPassword << "3" << false << refused;
        QTest::newRow("inactive user") << "ECASTILLO" << TestPassword << "3" << false
                                       << "This user account is inactive. Please see the system administrator.";
        // The password is right here, but the user may not enter department 3, so the refusal has
        // its own text.
        QTest::newRow("no access to the laboratory")
            << "TAQUINO" << TestPassword << "3" << false
            << "You have no access to this module. Please see the system administrator.";
        QTest::newRow("empty user ID") << "" << TestPassword << "3" << false << "Please type your user ID.";
    }
    void checkLogin()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, dept);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        auto c = m_db->open();
        const hospital::LoginOutcome out = hospital::checkLogin(*c, user, password, dept);
        QCOMPARE(out.accepted, accepted);
        QCOMPARE(out.message, message);
        // Both accepted rows log in as MSANTOS, which is why fixed values can be compared here. An
        // accepted row for another user would need columns for its account.
        if (accepted) {
            QCOMPARE(out.account.employeeCode, QStringLiteral("E0102"));
            QCOMPARE(out.account.station, QStringLiteral("3"));
            QCOMPARE(out.account.initial, QStringLiteral("MCS"));
        }
    }

    void rightsOfEachLetter_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<bool>("held");
        // JREYES holds A, E, F and J.
        const char *letters = "ABCDEFGJS";
        // Makes one row per letter, with the expected value taken from the list of held letters:
        // "E" is in "AEFJ" and gives true, "B" is not and gives false.
        for (const char *p = letters; *p; ++p) {
            const QString l = QString(QLatin1Char(*p));
            QTest::newRow(qPrintable(l)) << l << QStringLiteral("AEFJ").contains(l);
        }
        QTest::newRow("lower case letter") << "f" << true;
        // Written out by hand, as are the two letters below: "AEFJ".contains() is true for an
        // empty text and for "AE", yet Have_Rights has to answer false for both.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("two letters") << "AE" << false;
    }
    void rightsOfEachLetter()
    {
        QFETCH(QString, letter);
        QFETCH(bool, held);
        ScriptedMessages messages;
        auto user = newUser();
        // Registered before ShowMain, since the dialog is answered while that call is still
        // running.
        whenModal([](QWidget *w) { typeLogin(w, QStringLiteral("JREYES"), TestPassword); });
        user->ShowMain();
        QVERIFY(user->Connected());
        QCOMPARE(user->Have_Rights(letter), held);
    }

    void refusedLoginKeepsTheDialogOpen()
    {
        ScriptedMessages messages;
        auto user = newUser();
        bool stillOpenAfterRefusal = false;
        // Two attempts in one dialog: the first is refused and must leave the window visible with
        // the password box emptied, the second logs in and lets ShowMain return. The locals are
        // captured by reference and checked after that.
        whenModal([&](QWidget *w) {
            typeLogin(w, QStringLiteral("MSANTOS"), QStringLiteral("wrong"));
            stillOpenAfterRefusal = w->isVisible();
            auto *d = qobject_cast<hospital::LoginDialog *>(w);
            QVERIFY(d->txtPassword->text().isEmpty());
            typeLogin(w, QStringLiteral("MSANTOS"), TestPassword);
        });
        user->ShowMain();
        QVERIFY(stillOpenAfterRefusal);
        // Comparing the whole list also shows that the successful second attempt gave no message.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Invalid user ID or password.")});
        QCOMPARE(messages.shown.first().title, QStringLiteral("Security Check"));
        QVERIFY(user->Connected());
        QVERIFY(user->SQLConnection());
        // Repeated calls hand out the same connection rather than opening another.
        QVERIFY(user->SQLConnection() == user->SQLConnection());
        QCOMPARE(user->EmployeeCode(), QStringLiteral("E0102"));
        QCOMPARE(user->station(), QStringLiteral("3"));
        QVERIFY(user->serverpassword().isEmpty());
        // The connection works and reads the hospital's own tables.
        QCOMPARE(user->SQLConnection()->query(QStringLiteral("SELECT Company FROM Patient_Data..tbHospitalInfo")).recordCount(), 1);
    }

    void cancelledLoginIsNotConnected()
    {
        ScriptedMessages messages;
        auto user = newUser();
        whenModal([](QWidget *w) { qobject_cast<hospital::LoginDialog *>(w)->cmdCancel->click(); });
        user->ShowMain();
        QVERIFY(!user->Connected());
        QVERIFY(!user->SQLConnection());
        // A right asked for before a login is refused, whatever the letter would mean for a real
        // user.
        QVERIFY(!user->Have_Rights(QStringLiteral("A")));
        QVERIFY(messages.shown.isEmpty());
    }

    void inactiveUserCannotLogIn()
    {
        ScriptedMessages messages;
        auto user = newUser();
        whenModal([](QWidget *w) {
            typeLogin(w, QStringLiteral("ECASTILLO"), TestPassword);
            // A refused login leaves the dialog open, so it has to be cancelled for ShowMain to
            // come back.
            qobject_cast<hospital::LoginDialog *>(w)->cmdCancel->click();
        });
        user->ShowMain();
        QVERIFY(!user->Connected());
        QCOMPARE(messages.last(), QStringLiteral("This user account is inactive. Please see the system administrator."));
    }

    // checkRightCode is given no user ID: the password passes if it belongs to an active holder of
    // the right. ADMIN therefore needs a password that differs from the shared one, or the test
    // could not tell whose password was accepted.
    void passwordPromptChecksTheHoldersOfTheRight()
    {
        auto c = m_db->open();
        // Only ADMIN holds 00/6; give him a password of his own.
        c->execute(QStringLiteral("UPDATE Build_File..tbCoUserLogin SET PasswordHash = ? WHERE UserID = 'ADMIN'"),
                   {hospital::hashPassword(QStringLiteral("admin-only"))});
        QVERIFY(hospital::checkRightCode(*c, QStringLiteral("admin-only"), QStringLiteral("00"), QStringLiteral("6")));
        // The shared password is valid for other users, but none of them holds 00/6.
        QVERIFY(!hospital::checkRightCode(*c, TestPassword, QStringLiteral("00"), QStringLiteral("6")));
        // Build files, 3/3: MSANTOS and GVILLANUEVA hold it with the shared password.
        QVERIFY(hospital::checkRightCode(*c, TestPassword, QStringLiteral("3"), QStringLiteral("3")));
        QVERIFY(hospital::checkRightCode(*c, QStringLiteral("admin-only"), QStringLiteral("00"), QStringLiteral("1")));
        // A holder who is no longer active does not pass.
        c->execute(QStringLiteral("UPDATE Build_File..tbCoUserLogin SET Active = 0 WHERE UserID = 'ADMIN'"));
        QVERIFY(!hospital::checkRightCode(*c, QStringLiteral("admin-only"), QStringLiteral("00"), QStringLiteral("6")));
        // Puts back both the active flag and the shared password, because later slots work on the
        // same database.
        c->execute(QStringLiteral("UPDATE Build_File..tbCoUserLogin SET Active = 1, PasswordHash = ? WHERE UserID = 'ADMIN'"),
                   {hospital::hashPassword(TestPassword)});
    }

    void promptDialogValid_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valid");
        QTest::newRow("holder's password") << "3" << "3" << TestPassword << true;
        QTest::newRow("wrong password") << "3" << "3" << "nope" << false;
        // The password itself is a good one; the prompt must still refuse it, as there is no
        // holder to compare it with.
        QTest::newRow("right nobody holds") << "3" << "9" << TestPassword << false;
    }
    void promptDialogValid()
    {
        QFETCH(QString, dept);
        QFETCH(QString, right);
        QFETCH(QString, password);
        QFETCH(bool, valid);
        ScriptedMessages messages;
        LabUser::clsMain prompt(m_config);
        prompt.setPasswordDeptCode(dept);
        prompt.setPasswordRightCode(right);
        prompt.setPasswordtitle(QStringLiteral("Build File Access Check"));
        QString title;
        whenModal([&](QWidget *w) {
            title = w->windowTitle();
            auto *d = qobject_cast<hospital::PasswordDialog *>(w);
            // With a right password the first click closes the dialog and the loop ends after one
            // pass. With a wrong one it goes on to MaxAttempts, and the test expects one message
            // per attempt.
            for (int i = 0; i < hospital::PasswordDialog::MaxAttempts && d->isVisible(); ++i) {
                d->txtPassword->setText(password);
                d->cmdOK->click();
            }
        });
        prompt.ShowMain();
        QCOMPARE(title, QStringLiteral("Build File Access Check"));
        QCOMPARE(prompt.Valid(), valid);
        if (!valid)
            QCOMPARE(messages.shown.size(), hospital::PasswordDialog::MaxAttempts);
        // The prompt keeps what it was given until it is set again.
        QCOMPARE(prompt.PasswordDeptCode(), dept);
    }

    void passwordsAreStoredAsArgon2idHashes()
    {
        auto c = m_db->open();
        const db::Recordset rs = c->query(QStringLiteral("SELECT PasswordHash FROM Build_File..tbCoUserLogin"));
        // Without this an empty table would pass, since the loop below would then check nothing.
        QVERIFY(rs.recordCount() > 5);
        for (int i = 0; i < rs.recordCount(); ++i) {
            // The hash text starts with the name of its algorithm, so the prefix shows how the
            // password was stored.
            QVERIFY(rs.textAt(i, 0).startsWith(QStringLiteral("$argon2id$")));
            QVERIFY(!rs.textAt(i, 0).contains(TestPassword));
        }
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included here, after the class
// definition.
LAB_TEST_MAIN(tst_Login)
#include "tst_login.moc"
