/*
 * Every test works on charges that init inserts for one open admission and that cleanup deletes
 * again. The screens are modal, so a test first queues what is to be done on a screen and then
 * shows it; the show call comes back once that work has closed the screen, and open wraps this
 * sequence. Keys go to the widget that has the focus, so the order of type and press calls has to
 * follow the cursor as the grid moves it. What was posted is then read from the database through
 * credits and compared as text. The price arithmetic and the database's own checks are also called
 * directly, without keys.
 */
#include "cancellation/frmListCharges.h"
#include "cancellation/frmRefund.h"
#include "charging/printrows.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/reports/render.h"
#include "platform/ui/grids/ctlgrid.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace testsupport;
using cancellation::frmListCharges;
using cancellation::frmRefund;

namespace {

// init and cleanup delete by these two numbers. A test that charges under another slip has to
// remove its rows itself.
const QString Slip1 = QStringLiteral("C900001L");
const QString Slip2 = QStringLiteral("C900002L");

// Keys go where the keyboard is, once the window has it back.
void type(const QString &text)
{
    // When a modal window has just closed, the focus comes back only as events are handled, so
    // this waits in the event loop instead of reading the focus once. A failed check leaves this
    // helper only; the caller goes on with its next step.
    QTRY_VERIFY(QApplication::focusWidget());
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClicks(w, text);
}

void press(Qt::Key key)
{
    QTRY_VERIFY(QApplication::focusWidget());
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, key);
}

} // namespace

// The credit memo of an admission's charges with its charges picker: the
// lines as the clerk enters them, their checks, the posting in one
// transaction and the form; driven with the keys, read back from the charges.
class tst_CreditMemo : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Built on m_db and declared after it, so it is destroyed first. init makes a new one for each
    // test, and theRightsRefusal replaces it halfway.
    std::unique_ptr<LoggedInSession> m_session;
    QTemporaryDir m_out;
    // Set by init from the admission it finds, and used by the helpers below as the patient of the
    // test.
    QString m_idNum, m_hospNum;

    // The connection belongs to the current session. Fetch it anew for each use, since a reference
    // kept across m_session.reset() would dangle.
    db::Connection &db() { return *m_session->connection; }

    // amount is for the whole line, not for one piece: quantity 3 with amount 150 means 50 each.
    // CreditOf is left out of the insert, which keeps these rows out of credits().
    void charge(const QString &slip, const char *revenue, const char *item, double quantity, double amount)
    {
        db().execute(QStringLiteral("INSERT INTO Billing..tbBillingCharge (HospNum, IdNum, TransDate, RevenueID, ItemID, "
                                    "Quantity, RefNum, Amount, UserID, PatientClass) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'E0103', 'I')"),
                     {m_hospNum, m_idNum, QStringLiteral("2026-12-20 09:30:00"), QString::fromLatin1(revenue),
                      QString::fromLatin1(item), quantity, slip, amount});
    }
    QStringList credits()
    {
        // The join keeps only rows whose CreditOf names an existing charge, so plain charges drop
        // out. Each row comes back as one text with its columns parted by blanks, such as
        // "C900001L 201 -2 -100" and the user, in the order of ChargeID. The filter is the
        // admission, not the slip, so a credit on another slip of the same patient would be listed
        // too.
        return rowTexts(db(), QStringLiteral("SELECT b.RefNum, b.ItemID, b.Quantity, b.Amount, b.UserID FROM "
                                             "Billing..tbBillingCharge b JOIN Billing..tbBillingCharge c "
                                             "ON c.ChargeID = b.CreditOf WHERE b.IdNum = ? ORDER BY b.ChargeID"),
                        {m_idNum});
    }

    template <class S>
    void open(const QString &name, const std::function<void(S *)> &work, const ui::ScreenProperties &props = {})
    {
        // Stays false when the modal window is of another class or never becomes active, and the
        // check after showModal then fails. It does not tell whether the checks inside work
        // passed, because a failing QVERIFY there merely returns from work.
        bool worked = false;
        whenModal([&](QWidget *w) {
            auto *s = qobject_cast<S *>(w);
            QVERIFY(s);
            // QApplication::focusWidget() is null while no window of the program is active, so the
            // keys of work have to wait for this.
            QTRY_VERIFY(QApplication::activeWindow() == s);
            work(s);
            worked = true;
            // work may have closed the screen itself. Otherwise it is unloaded here, so that the
            // showModal call below can return.
            if (s->isVisible())
                s->Unload();
        }, 20000);
        QVERIFY(ui::screens().showModal(name, props).opened);
        QVERIFY(worked);
    }
    void showPatient(frmRefund *s)
    {
        // Typed in lower case, so the lookup has to find the admission whatever the case. Success
        // is seen by the frame of the lines becoming enabled; if it stays disabled, the messages
        // shown so far are printed as the reason.
        QTest::keyClicks(s->txtAdmNum, m_idNum.toLower());
        QTest::keyClick(s->txtAdmNum, Qt::Key_Return);
        QTRY_VERIFY2(s->frame3->isEnabled(), qPrintable(m_session->messages.texts().join(QLatin1Char('|'))));
    }
    // A line by its slip and code, the quantity to credit confirmed.
    void enterLine(frmRefund *s, const QString &slip, const char *code, const char *quantity = nullptr)
    {
        // The cursor must already stand in the slip column of an empty line. Return after the slip
        // leads to the code, Return after a found code leads to the quantity, and the last Return
        // confirms the line and goes to the next one, so calls can follow each other directly.
        QCOMPARE(s->grdInput->Col(), int(frmRefund::CS));
        type(slip);
        press(Qt::Key_Return);
        type(QString::fromLatin1(code));
        press(Qt::Key_Return);
        QCOMPARE(s->grdInput->Col(), int(frmRefund::Qty));
        // Without a quantity the 1 that the screen has filled in is confirmed as it stands.
        if (quantity)
            type(QString::fromLatin1(quantity));
        press(Qt::Key_Return);
    }
    // Row 1 is the first line. The columns read by number in the tests are 1 slip, 2 code, 4
    // revenue, 5 charged quantity, 6 charged amount, 7 quantity to credit, 8 credit and 9 unit
    // price.
    QString cell(frmRefund *s, int row, int col) { return s->grdInput->Get_CellText(row, col); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_out.isValid());
        // Made once and shared by all the tests, so a change outside the two slips has to be
        // undone by the test that makes it.
        m_db = std::make_unique<TestDatabase>();
    }
    void init()
    {
        // The rights given here let the money screens open; theRightsRefusal logs in with others.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        reportfixture::printIntoFolder(m_out.path());
        // The admission must have no billing date, because a closed account takes no credit. The
        // ordering makes the choice the same on every run over the same data.
        const db::Recordset stay = db().query(QStringLiteral(
            "SELECT IdNum, HospNum FROM Patient_Data..tbPatient WHERE BillingDate IS NULL AND DcrDate IS NULL "
            "ORDER BY IdNum LIMIT 1"));
        QVERIFY(!stay.isEmpty());
        m_idNum = stay.textAt(0, 0);
        m_hospNum = stay.textAt(0, 1);
        // A run that broke off may have left rows behind, and they would upset the row counts and
        // the quantities left to credit. Credits carry the slip number of their charge, so they go
        // as well.
        db().execute(QStringLiteral("DELETE FROM Billing..tbBillingCharge WHERE RefNum IN (?, ?)"), {Slip1, Slip2});
        // The first slip has three lines and the second has one. Code 204 is on both, for 75.5 and
        // for 235, so only slip and code together tell which charge is meant.
        charge(Slip1, "LB", "201", 3, 150);
        charge(Slip1, "LB", "204", 1, 75.5);
        charge(Slip1, "MD", "1011", 1, 150);
        charge(Slip2, "LB", "204", 1, 235);
    }
    void cleanup()
    {
        // The delete needs the session's connection, so it comes before the reset.
        db().execute(QStringLiteral("DELETE FROM Billing..tbBillingCharge WHERE RefNum IN (?, ?)"), {Slip1, Slip2});
        m_session.reset();
    }

    void unitPriceAndCredit_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("charged");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<double>("price"); // -1: none
        QTest::addColumn<double>("credit");
        QTest::newRow("one of three") << 150.0 << 3 << 1 << true << 50.0 << 50.0;
        QTest::newRow("two of three") << 150.0 << 3 << 2 << true << 50.0 << 100.0;
        // 100 / 3 is rounded to 33.33 before it is multiplied, so crediting all three gives 99.99
        // and not 100.
        QTest::newRow("all of three, to the cent") << 100.0 << 3 << 3 << true << 33.33 << 99.99;
        // LineAmount does not check the quantity: 4 times 50 still gives 200. Refusing the 4 is
        // left to IsQuantityAllowed.
        QTest::newRow("above the charged") << 150.0 << 3 << 4 << false << 50.0 << 200.0;
        QTest::newRow("none") << 150.0 << 3 << 0 << false << 50.0 << 0.0;
        // Nothing can be divided by a charged quantity of 0, so there is no unit price, and the
        // credit in this row is not compared.
        QTest::newRow("charged quantity 0") << 150.0 << 0 << 1 << false << -1.0 << 0.0;
    }
    void unitPriceAndCredit()
    {
        QFETCH(double, amount);
        QFETCH(int, charged);
        QFETCH(int, quantity);
        QFETCH(bool, allowed);
        QFETCH(double, price);
        QFETCH(double, credit);
        QCOMPARE(frmRefund::IsQuantityAllowed(qint16(charged), qint16(quantity)), allowed);
        const std::optional<double> unit = frmRefund::UnitPrice(amount, qint16(charged));
        QCOMPARE(unit.has_value(), price >= 0);
        if (unit) {
            // QCOMPARE compares doubles with a small relative tolerance, so the binary error of a
            // value such as 33.33 does not matter.
            QCOMPARE(*unit, price);
            QCOMPARE(frmRefund::LineAmount(*unit, qint16(quantity)), credit);
        }
        QCOMPARE(frmRefund::QuantityOf(QStringLiteral("2.5")), qint16(2));
        // 99999 is beyond the 32767 a qint16 can hold and gives 0 instead of a wrapped number.
        // Text that is no number gives 0 too, and a quantity of 0 is refused, as the row "none"
        // shows.
        QCOMPARE(frmRefund::QuantityOf(QStringLiteral("99999")), qint16(0));
        QCOMPARE(frmRefund::QuantityOf(QStringLiteral("x")), qint16(0));
    }

    // Without a right of the cancellation item neither money screen opens.
    void theRightsRefusal_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("credit memo") << "frmRefund";
        QTest::newRow("refund request") << "frmCashCancellationRequest";
    }
    void theRightsRefusal()
    {
        QFETCH(QString, screen);
        // The session from init is given up before the one with other rights is made. cleanup
        // later works through the new one.
        m_session.reset();
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("BG"));
        m_session->useRealScreens();
        bool shown = false;
        // Should the screen open after all, this notes it and hides it, so the test fails instead
        // of hanging in the modal loop.
        whenModal([&](QWidget *w) {
            shown = true;
            w->hide();
        }, 300);
        ui::screens().showModal(screen);
        // Longer than the 300 given to whenModal, so that a late window is still noticed while
        // shown, captured by reference, exists.
        QTest::qWait(400);
        QVERIFY(!shown);
        QVERIFY(m_session->messages.last().contains(QStringLiteral("(A, E, D or J)")));
    }

    // Both modes, a close box, Esc and a second showing: every showing
    // starts with empty outputs, and leaving without a pick is a cancel.
    void thePickerPerMode()
    {
        // With SearchID 1 the picker lists the slips of the admission and the items of the current
        // slip; with 2, further down, it lists the items of the one slip given in RefNum.
        const auto slipMode = ui::ScreenProperties{{QStringLiteral("IdNum"), m_idNum},
                                                   {QStringLiteral("SectionID"), QString()},
                                                   {QStringLiteral("SearchID"), QStringLiteral("1")},
                                                   {QStringLiteral("PatientName"), QStringLiteral("DELA CRUZ, JUAN")}};
        QVariantMap out;
        // Shows the picker, lets work act on it and keeps its output values in out. Each call
        // overwrites out, so the checks have to follow their own call.
        const auto result = [&](const ui::ScreenProperties &props, const std::function<void(frmListCharges *)> &work) {
            whenShown<frmListCharges>(work);
            out = ui::screens().showModal(QStringLiteral("frmListCharges"), props).values;
        };
        result(slipMode, [&](frmListCharges *p) {
            QVERIFY(p->Frame1[1]->isVisible());
            QStringList slips;
            for (int r = 1; r < p->grdCSList->Rows(); ++r)
                slips << p->grdCSList->TextMatrix(r, 0);
            QVERIFY(slips.contains(Slip1) && slips.contains(Slip2));
            // Row 0 of the grid is the heading, so entry 0 of the list is grid row 1.
            const int row2 = int(slips.indexOf(Slip2)) + 1;
            p->grdCSList->setFocus();
            // Moved with the Down key, because the item grid has to follow the current slip when
            // the clerk uses the keyboard.
            while (p->grdCSList->Row() < row2)
                QTest::keyClick(p->grdCSList, Qt::Key_Down);
            QCOMPARE(p->grdDetails->Rows(), 2); // the one item of the second slip
            QCOMPARE(p->grdDetails->TextMatrix(1, 5).toDouble(), 235.0);
            QCOMPARE(p->lblPatientName->text(), QStringLiteral("DELA CRUZ, JUAN"));
            QVERIFY(!p->lblPreparedBy->text().isEmpty());
            QTest::keyClick(p->grdCSList, Qt::Key_Return);
        });
        QCOMPARE(out.value(QStringLiteral("Cancel")).toBool(), false);
        QCOMPARE(out.value(QStringLiteral("CSNumber")).toString(), Slip2);
        // Return on the slip list picks the slip alone; code, quantity and amount stay at their
        // empty values.
        QCOMPARE(out.value(QStringLiteral("Code")).toString(), QString());
        QCOMPARE(out.value(QStringLiteral("Quantity")).toInt(), 0);
        QCOMPARE(out.value(QStringLiteral("Amount")).toDouble(), 0.0);

        // Item mode: the reader's fee of the first slip.
        result({{QStringLiteral("SearchID"), QStringLiteral("2")}, {QStringLiteral("RefNum"), Slip1}},
               [&](frmListCharges *p) {
                   QVERIFY(!p->Frame1[1]->isVisible());
                   // The heading and the three charges of the first slip.
                   QCOMPARE(p->grdDetails->Rows(), 4);
                   // Starting from the last row and going up finds the code whatever order the
                   // items are listed in.
                   QTest::keyClick(p->grdDetails, Qt::Key_End, Qt::ControlModifier);
                   while (p->grdDetails->TextMatrix(p->grdDetails->Row(), 2) != QLatin1String("1011"))
                       QTest::keyClick(p->grdDetails, Qt::Key_Up);
                   QTest::keyClick(p->grdDetails, Qt::Key_Return);
               });
        QCOMPARE(out.value(QStringLiteral("Cancel")).toBool(), false);
        QCOMPARE(out.value(QStringLiteral("CSNumber")).toString(), Slip1);
        QCOMPARE(out.value(QStringLiteral("Code")).toString(), QStringLiteral("1011"));
        QCOMPARE(out.value(QStringLiteral("RevenueID")).toString(), QStringLiteral("MD"));
        QCOMPARE(out.value(QStringLiteral("Amount")).toDouble(), 150.0);
        QCOMPARE(out.value(QStringLiteral("Quantity")).toInt(), 1);

        // The close box and Esc cancel, and nothing of the last pick is left.
        result(slipMode, [](frmListCharges *p) { clickCloseBox(p); });
        QCOMPARE(out.value(QStringLiteral("Cancel")).toBool(), true);
        // The pick before this one returned the first slip and MD, so empty values here show that
        // the outputs were reset.
        QCOMPARE(out.value(QStringLiteral("CSNumber")).toString(), QString());
        QCOMPARE(out.value(QStringLiteral("RevenueID")).toString(), QString());
        result(slipMode, [](frmListCharges *p) { QTest::keyClick(p->grdCSList, Qt::Key_Escape); });
        QCOMPARE(out.value(QStringLiteral("Cancel")).toBool(), true);
        result(slipMode, [](frmListCharges *p) { QTest::mouseClick(p->cmdClose, Qt::LeftButton); });
        QCOMPARE(out.value(QStringLiteral("Cancel")).toBool(), true);
    }

    // A found code, a refused and a corrected quantity, a line picked from
    // the patient's charges; the totals; the save, read back from the charges.
    void aCreditMemoSavedAndReadBack()
    {
        open<frmRefund>(QStringLiteral("frmRefund"), [&](frmRefund *s) {
            // No line can be entered before a patient is shown.
            QVERIFY(!s->frame3->isEnabled());
            showPatient(s);
            QVERIFY(!s->lblPatientName->text().isEmpty());
            QVERIFY(s->cmdSave->isEnabled());
            type(Slip1);
            press(Qt::Key_Return); // a slip of the patient: no picker
            type(QStringLiteral("201"));
            press(Qt::Key_Return);
            // The charge of 3 for 150 gives a unit price of 50; the quantity to credit starts at
            // 1, so the credit is 50. The cells are compared as text, and the unit price is the
            // one with two decimals.
            QCOMPARE((QStringList{cell(s, 1, 5), cell(s, 1, 6), cell(s, 1, 7), cell(s, 1, 8), cell(s, 1, 9)}),
                     (QStringList{QStringLiteral("3"), QStringLiteral("150"), QStringLiteral("1"), QStringLiteral("50"),
                                  QStringLiteral("50.00")}));
            QCOMPARE(cell(s, 1, 4), QStringLiteral("LB"));
            // One more than the 3 charged. The refusal keeps the cursor in the same cell, so the 2
            // typed next takes the place of the 4.
            type(QStringLiteral("4"));
            press(Qt::Key_Return);
            QCOMPARE(m_session->messages.last(),
                     QStringLiteral("Quantity should not be greater than or less than the quantity issued."));
            QCOMPARE(s->grdInput->Row(), 1);
            QCOMPARE(s->grdInput->Col(), int(frmRefund::Qty));
            type(QStringLiteral("2"));
            press(Qt::Key_Return);
            // 2 times 50. The accepted quantity also moves the cursor to a new line.
            QCOMPARE(cell(s, 1, 8), QStringLiteral("100"));
            QCOMPARE(s->grdInput->Row(), 2);

            // A slip that is not the patient's opens the picker on his slips.
            whenShown<frmListCharges>([&](frmListCharges *p) {
                // This work is queued before the slip is typed, because the Return after it opens
                // the picker and does not come back until the picker is closed. The admission was
                // handed over by the credit memo screen.
                QCOMPARE(p->IdNum(), m_idNum);
                int row = 1;
                while (p->grdCSList->TextMatrix(row, 0) != Slip1)
                    ++row;
                p->grdCSList->setRow(row);
                // The handler is called directly so that the item grid shows this slip before an
                // item is looked for in it.
                p->grdCSList_Click();
                p->grdDetails->setFocus();
                while (p->grdDetails->TextMatrix(p->grdDetails->Row(), 2) != QLatin1String("204"))
                    QTest::keyClick(p->grdDetails, Qt::Key_Down);
                QTest::keyClick(p->grdDetails, Qt::Key_Return);
            });
            type(QStringLiteral("C123456L"));
            press(Qt::Key_Return);
            // The picked slip replaces the C123456L that was typed, and the code, quantity and
            // credit are filled in with it.
            QCOMPARE(cell(s, 2, 1), Slip1);
            QCOMPARE(cell(s, 2, 2), QStringLiteral("204"));
            QCOMPARE(cell(s, 2, 8), QStringLiteral("75.5"));
            press(Qt::Key_Return);
            // 225.5 is the sum of the charged amounts, 150 + 75.5; 175.5 on the next label is the
            // sum of the credits, 100 + 75.5.
            QCOMPARE(s->lblCreditMemo->text(), QStringLiteral("P 225.5"));
            QCOMPARE(s->lblTotalCharges->text(), QStringLiteral("P175.5"));

            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Data successfully revoked!"));
            // Saving empties the screen down to the heading and one blank line and disables the
            // save, so the same lines cannot be posted twice.
            QVERIFY(!s->cmdSave->isEnabled());
            QVERIFY(!s->frame3->isEnabled());
            QCOMPARE(s->grdInput->Rows(), 2);
        });
        const QString user = m_session->user->EmployeeCode();
        // A credit is stored with quantity and amount negated and under the user who is logged in,
        // not under the E0103 of the charge.
        QCOMPARE(credits(), (QStringList{QStringLiteral("%1 201 -2 -100 %2").arg(Slip1, user),
                                         QStringLiteral("%1 204 -1 -75.5 %2").arg(Slip1, user)}));
    }

    // The same slip and code twice, by a found code and after an edit.
    void aDuplicatePairIsRefused()
    {
        open<frmRefund>(QStringLiteral("frmRefund"), [&](frmRefund *s) {
            showPatient(s);
            enterLine(s, Slip1, "201");
            QCOMPARE(s->grdInput->Row(), 2);
            type(Slip1);
            press(Qt::Key_Return);
            type(QStringLiteral("201"));
            press(Qt::Key_Return);
            // The pair is refused as soon as the code is entered, before any quantity, although 2
            // of the 3 charged are not yet on the list. Both cells are emptied and the cursor goes
            // back to the slip column.
            QCOMPARE(m_session->messages.last(), QStringLiteral("Item already on the list!"));
            QCOMPARE(cell(s, 2, 1), QString());
            QCOMPARE(cell(s, 2, 2), QString());
            QCOMPARE(s->grdInput->Row(), 2);
            QCOMPARE(s->grdInput->Col(), int(frmRefund::CS));
        });
        QVERIFY(credits().isEmpty());
    }

    // The save is one transaction: a line refused by the database half-way
    // leaves no credit at all, and the lines stay on the screen.
    void aSaveFailingHalfwayLeavesNothing()
    {
        open<frmRefund>(QStringLiteral("frmRefund"), [&](frmRefund *s) {
            showPatient(s);
            // The order matters: 201 has to be posted before 204 fails, or there would be nothing
            // to roll back.
            enterLine(s, Slip1, "201");
            enterLine(s, Slip1, "204");
            // Makes the insert of item 204 fail with this text. It has to be alive when the save
            // is clicked.
            FailingInsert failing(db(), QStringLiteral("Billing..tbBillingCharge"), QStringLiteral("ItemID"),
                                  QStringLiteral("204"), QStringLiteral("disk full"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QVERIFY2(m_session->messages.last().contains(QStringLiteral("disk full")),
                     qPrintable(m_session->messages.last()));
            // The lines and the save button are still there, so the clerk can try again without
            // typing anything anew.
            QCOMPARE(cell(s, 2, 2), QStringLiteral("204"));
            QVERIFY(s->cmdSave->isEnabled());
        });
        QVERIFY(credits().isEmpty());
    }

    // Print Credit Memo: the session's print rows and the sixteen values;
    // nothing is posted, the lines stay.
    void theCreditMemoForm()
    {
        // Filled in two steps: the report's values at positions 0 to 15 while the viewer is open,
        // then seven labels of the screen at 16 to 22.
        QStringList values;
        QString text, caption;
        QStringList rows;
        open<frmRefund>(QStringLiteral("frmRefund"), [&](frmRefund *s) {
            showPatient(s);
            enterLine(s, Slip1, "201", "2");
            whenModal([&](QWidget *viewer) {
                // Read while the viewer is open. Without a report nothing is added, and the size
                // check at the end fails.
                const reports::Report *report = core::CurrentReport();
                if (report) {
                    for (int i = 0; i < report->parameterCount(); ++i)
                        values << report->parameterValue(i).toString();
                    // The page is written as a PDF and its text read back, so what is printed is
                    // tested and not only the values handed to the report.
                    const QString pdf = QDir(m_out.path()).filePath(QStringLiteral("memo.pdf"));
                    reports::writePdf(*report, pdf);
                    text = reportfixture::squeezed(reportfixture::pdfText(pdf));
                }
                caption = viewer->windowTitle();
                viewer->close();
            });
            QTest::mouseClick(s->cmdPrintCreditMemo, Qt::LeftButton);
            rows = rowTexts(db(), QStringLiteral("SELECT RefNum, ItemID, RevenueID, Quantity, Amount FROM "
                                                 "Laboratory..tbLabCreditMemo WHERE userId = ? ORDER BY LineID"),
                            {charging::printRowsKey()});
            QCOMPARE(cell(s, 1, 2), QStringLiteral("201"));
            // The labels are read inside the work, since the screen is closed by the time the
            // comparisons run.
            values << s->lblPatientName->text() << s->lblCompany->text() << s->lblHospNum->text() << s->lblRoom->text()
                   << s->lblDoctor->text() << s->lblAge->text() << s->lblSex->text();
        });
        QVERIFY2(caption == QStringLiteral("Credit Memo Form"), qPrintable(m_session->messages.texts().join(QLatin1Char('|'))));
        // Print rows hold quantity and amount as positive numbers, 2 and 100, unlike the negative
        // ones of a posted credit.
        QCOMPARE(rows, QStringList{QStringLiteral("%1 201 LB 2 100").arg(Slip1)});
        QVERIFY(credits().isEmpty());
        const core::Session &s = core::session();
        // Checked before the comparisons below, which pick the values by position.
        QCOMPARE(values.size(), 16 + 7);
        // Position 7 is compared with itself, because only its beginning is known; the next check
        // looks at that.
        QCOMPARE(values.mid(0, 8),
                 (QStringList{m_session->user->EmployeeName(), QString(), s.HospitalAddress, QString(), QString(),
                              m_session->user->EmployeeCode(), s.HospitalTin, values.at(7)}));
        QVERIFY(values.at(7).startsWith(m_session->user->EmployeeCode() + QLatin1Char('@')));
        QCOMPARE(values.mid(8, 7), values.mid(16, 7)); // the patient as the screen showed him
        QCOMPARE(values.at(15), m_idNum);
        QVERIFY2(text.contains(QStringLiteral("CREDIT MEMO")) && text.contains(Slip1) && text.contains(QStringLiteral("100.00")),
                 qPrintable(text));
    }

    // The database refuses what would credit more than is left, or a
    // closed account, whoever calls it.
    void theCreditItselfIsChecked()
    {
        const auto credit = [&](const char *item, int quantity, double amount) {
            // The slip is passed in lower case, so the procedure has to match it to the stored one
            // regardless of case.
            db().call(QStringLiteral("Lab_Cancel_CreditMemo"),
                      {m_idNum, Slip1.toLower(), QString::fromLatin1(item), QStringLiteral("E0103"), quantity, amount, 3});
        };
        // Of the 3 charged for 150, this leaves 1 for 50. A second credit of 2 is therefore
        // refused, and the credit of 1 for 50 uses up the rest.
        credit("201", 2, 100);
        QVERIFY_THROWS_EXCEPTION(db::DbError, credit("201", 2, 100));
        credit("201", 1, 50);
        // There is no charge with code 999 on the slip, and for 204 the quantity fits but 80 is
        // more than the 75.5 charged.
        QVERIFY_THROWS_EXCEPTION(db::DbError, credit("999", 1, 10));
        QVERIFY_THROWS_EXCEPTION(db::DbError, credit("204", 1, 80));
        // 1 means that the slip belongs to the admission, again in either case; the same slip with
        // another admission gives 0.
        QCOMPARE(db().call(QStringLiteral("Laboratory.dbo.fn_LabCheckRefNum"), {Slip1.toLower(), m_idNum})
                     .number(QStringLiteral("IsValid")),
                 1.0);
        QCOMPARE(db().call(QStringLiteral("Laboratory.dbo.fn_LabCheckRefNum"), {Slip1, QStringLiteral("X1")})
                     .number(QStringLiteral("IsValid")),
                 0.0);
        // A billing date closes the account. The credit tried next matches an untouched charge
        // exactly, so the closed account alone can be the reason for its refusal.
        db().execute(QStringLiteral("UPDATE Patient_Data..tbPatient SET BillingDate = '2026-12-21' WHERE IdNum = ?"),
                     {m_idNum});
        QVERIFY_THROWS_EXCEPTION(db::DbError, credit("204", 1, 75.5));
        // The screen offers no save for a closed account, and says why.
        open<frmRefund>(QStringLiteral("frmRefund"), [&](frmRefund *s) {
            showPatient(s);
            QCOMPARE(m_session->messages.last(),
                     QStringLiteral("The account of this patient is closed: no credit memo can be posted to it."));
            QVERIFY(!s->cmdSave->isEnabled());
            QVERIFY(!s->cmdPrint->isEnabled());
            // Printing the form posts nothing, so it stays possible on a closed account.
            QVERIFY(s->cmdPrintCreditMemo->isEnabled());
        });
        // The database is shared by the tests, and init takes only admissions without a billing
        // date, so the account is opened again.
        db().execute(QStringLiteral("UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IdNum = ?"), {m_idNum});
        // Only the two accepted credits of 201 are there; the refused calls left no row.
        QCOMPARE(credits().size(), 2);
    }
};

// The moc include after this is needed because the class with Q_OBJECT is defined in a source file
// and not in a header.
LAB_TEST_MAIN(tst_CreditMemo)
#include "tst_creditmemo.moc"
