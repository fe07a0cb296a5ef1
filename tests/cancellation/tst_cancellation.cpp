/*
 * Drives the charge slip screens for cancellation, refund and specimen change through key strokes
 * and mouse clicks, then compares what they wrote to the laboratory, billing and nurse log tables.
 * A test posts a slip of its own with postSlip, hands its work to open(), which runs it while the
 * modal screen is up, and reads the tables back through chargeRows or standing. Answers to
 * questions and handlers for a report viewer have to be queued before the click that needs them,
 * because that click does not return until the dialog is gone. One database serves the whole run
 * while the session is new for each test, so changes to the shared patient have to be undone.
 */
#include "cancellation/frmCancellation.h"
#include "cancellation/frmCashCancellationRequest.h"
#include "cancellation/frmChangeSpecimen.h"
#include "cancellation/requestlines.h"
#include "charging/chargeposting.h"
#include "charging/printrows.h"
#include "core/modLab.h"
#include "core/reportengine.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/dates/dates.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/reports/render.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace testsupport;
using cancellation::ChargeSlipRequests;
using cancellation::frmCancellation;
using cancellation::frmCashCancellationRequest;
using cancellation::frmChangeSpecimen;
namespace rl = cancellation::rl;

namespace {

// The amount is the total for the whole quantity, not a unit price: "585.00" with quantity 3 means
// 195.00 apiece, which is what the partial cancellations below count on.
charging::RequestLine line(const char *code, const char *amount, double quantity = 1, const char *reader = "")
{
    charging::RequestLine l;
    l.examCode = QString::fromLatin1(code);
    l.description = QStringLiteral("EXAM ") + l.examCode;
    // The result is dereferenced without a check, so amounts passed in must be text that
    // Money::fromText can read.
    l.amount = *core::Money::fromText(QString::fromLatin1(amount));
    l.quantity = quantity;
    l.specimenId = QStringLiteral("2");
    l.readerId = QString::fromLatin1(reader);
    // The fee is set on lines without a reader too. In the expected billing rows just the FBS
    // line, which names reader 1011, brings an MD charge of 150.
    l.readerFee = *core::Money::fromText(QStringLiteral("150.00"));
    return l;
}

// The IdNum given here is written out again in the SQL of several tests, which put discharge
// notices, packages and billing dates on this patient. Change it here and those statements no
// longer touch the patient the slip belongs to.
charging::RequestHeader outpatient()
{
    charging::RequestHeader h;
    h.hospNum = QStringLiteral("100901");
    h.idNum = QStringLiteral("O2900001");
    h.doctorId = QStringLiteral("1011");
    h.doctorName = QStringLiteral("DR. MARIA LOURDES SANTIAGO");
    h.employeeCode = QStringLiteral("E0103");
    return h;
}

// Goes by way of a real PDF, so the checks see what would be on paper and not just the values
// handed to the report. The file name is fixed: a second call with the same folder writes to the
// same path, so the text is read at once.
QString pdfTextOf(const reports::Report &report, const QString &folder)
{
    const QString pdf = QDir(folder).filePath(QStringLiteral("slip.pdf"));
    reports::writePdf(report, pdf);
    return reportfixture::squeezed(reportfixture::pdfText(pdf));
}

} // namespace

// The charge slip's request lines, the cancellation of its lines (whole,
// part, refused, failed) and its duplicate, the refund of a cash slip's lines
// with its two printouts, and the change of a specimen:
// driven with the keys and the mouse, read back from the charge tables.
class tst_Cancellation : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Built from *m_db and declared after it, so on destruction the session goes before the
    // database it is connected to.
    std::unique_ptr<LoggedInSession> m_session;
    QTemporaryDir m_out;

    // Usable between init and cleanup, while m_session is set.
    db::Connection &db() { return *m_session->connection; }

    // FBS three times with its reader, a single CBC, and the lipid profile.
    QString postSlip()
    {
        // Three request lines make four billing charges, since the reader's fee is a row of its
        // own: 585 + 150 + 235 + 1105 = 2075. The profile 901 is one billing row but several rows
        // in tbLabMaster.
        return charging::postRequestLines(db(), outpatient(),
                                          {line("201", "585.00", 3, "1011"), line("204", "235.00"), line("901", "1105.00")})
            .number;
    }
    // Every row of the slip that carries a quantity and an amount, as the
    // program reads them.
    QStringList chargeRows(const QString &slip)
    {
        // The letters M, B and N tell a failed comparison which table differs. Cancelled rows are
        // included and Status is among the columns, so equal lists before and after mean that no
        // row was split, marked or repriced. The ORDER BY on each table's own key keeps the order
        // the same between calls.
        QStringList out;
        out << rowTexts(db(), QStringLiteral("SELECT 'M', ExamID, Quantity, Amount, Status FROM Laboratory..tbLabMaster "
                                             "WHERE RefNum = ? ORDER BY RequestNum"),
                        {slip});
        out << rowTexts(db(), QStringLiteral("SELECT 'B', RevenueID, ItemID, Quantity, Amount, Status FROM "
                                             "Billing..tbBillingCharge WHERE RefNum = ? ORDER BY ChargeID"),
                        {slip});
        out << rowTexts(db(), QStringLiteral("SELECT 'N', ItemID, Quantity, Amount, Status FROM Station..tbNurseLogBook "
                                             "WHERE RefNum = ? ORDER BY LogID"),
                        {slip});
        return out;
    }
    // Rows still in force, meaning those whose Status is not 'R'. Sorting by the first column lets
    // callers take first() as the FBS row. Table and column names are pasted into the SQL text and
    // only the slip is bound, so pass literals for them.
    QStringList standing(const QString &table, const QString &columns, const QString &slip)
    {
        return rowTexts(db(), QStringLiteral("SELECT %1 FROM %2 WHERE RefNum = ? AND Status <> 'R' ORDER BY 1")
                                  .arg(columns, table),
                        {slip});
    }

    // Opens the screen as the main window does and works it while it shows.
    template <class S>
    void open(const QString &name, const std::function<void(S *)> &work)
    {
        // Becomes true once work has returned. It stays false if the dialog was of another class
        // or did not become active, and the last check of open() then reports a screen that was
        // shown but not worked.
        bool worked = false;
        whenModal([&](QWidget *w) {
            auto *s = qobject_cast<S *>(w);
            QVERIFY(s);
            // Key presses and the later focus checks need an active window, and activation may
            // come a few events after the dialog shows, hence the wait.
            QTRY_VERIFY(QApplication::activeWindow() == s);
            work(s);
            worked = true;
            // A failed check inside work returns from that lambda alone, so control still gets
            // here and the screen is closed; otherwise showModal would go on waiting. The Yes is
            // for the question a screen may ask on closing, such as the one about tagged items.
            if (s->isVisible()) {
                m_session->messages.answer(ui::Answer::Yes);
                s->Unload();
            }
        }, 20000);
        // Returns when the screen has closed, which is why the handler above is set up first.
        QVERIFY(ui::screens().showModal(name).opened);
        QVERIFY(worked);
    }
    static void load(ChargeSlipRequests *r, const QString &slip)
    {
        // Typed in lower case on purpose: the screen has to find the slip however its letters are
        // typed. Return then starts the reading.
        QTest::keyClicks(r->txtCSNum, slip.toLower());
        QTest::keyClick(r->txtCSNum, Qt::Key_Return);
    }
    static void clickLine(ChargeSlipRequests *r, int row, int col = 3)
    {
        // Grid rows count the header as row 0 but the model does not, so grid row 1 is model row
        // 0. The cell's rectangle is in viewport coordinates, so the click goes to the viewport
        // and not to the grid itself.
        ui::FlexGrid *g = r->grdRequests;
        const QRect cell = g->visualRect(g->model()->index(row - 1, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static int rowOf(ChargeSlipRequests *r, const QString &exam)
    {
        // Starts at 1 to pass over the header and gives the first row whose code matches exactly,
        // or -1 if the exam is not listed. Rows are looked up again after a reload, since the grid
        // is filled anew.
        for (int row = 1; row < r->grdRequests->Rows(); ++row)
            if (r->grdRequests->TextMatrix(row, rl::ExamCode) == exam)
                return row;
        return -1;
    }

    // The next report the screen shows: its values, its text and the
    // viewer's caption.
    struct Shown {
        // Values and text stay empty when no report was current as the viewer opened, so a
        // comparison with expected values then fails.
        QStringList values;
        QString text, caption;
    };
    // Call it before the click that opens the viewer. The handler runs inside that click and
    // closes the viewer, without which the click would not return. It writes to shown by
    // reference, so that object must outlive the click; atShowing is copied and runs while the
    // viewer is still open, to catch the state at that moment.
    void captureReport(Shown &shown, const std::function<void()> &atShowing = {})
    {
        whenModal([this, &shown, atShowing](QWidget *viewer) {
            if (const reports::Report *report = core::CurrentReport()) {
                for (int i = 0; i < report->parameterCount(); ++i)
                    shown.values << report->parameterValue(i).toString();
                shown.text = pdfTextOf(*report, m_out.path());
            }
            shown.caption = viewer->windowTitle();
            if (atShowing)
                atShowing();
            viewer->close();
        });
    }
    // Ordered by LineID, so comparisons check the order in which the refund wrote its rows as well
    // as their content. Rows belong to the session's print key and not to a slip, so rows from an
    // earlier print show up here too.
    QStringList refundRows()
    {
        return rowTexts(db(), QStringLiteral("SELECT ItemID, RevenueID, Quantity, Amount FROM Laboratory..tbLabCreditMemo "
                                             "WHERE userId = ? ORDER BY LineID"),
                        {charging::printRowsKey()});
    }

private slots:
    void initTestCase()
    {
        // Comes before anything else so that no test can reach a real printer.
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        // Made once for the whole run. Rows written by one test are still there for the next, so
        // tests look at their own slip number or undo what they changed.
        m_db = std::make_unique<TestDatabase>();
    }
    void init()
    {
        // A new session per test means messages, queued answers and session values such as the
        // department code do not carry over from the test before.
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AEJ"));
        m_session->useRealScreens();
        reportfixture::printIntoFolder(m_out.path());
    }
    // Lets go of the session after each test, pass or fail, while the database stays open for the
    // next one.
    void cleanup() { m_session.reset(); }

    // Two things vary with the code: the word shown and whether the line may be tagged. A paid
    // line ("1") may be tagged for a refund but not for a cancellation, and "P" has a word only
    // where the screen's settings supply one. An unknown code such as "Q" gets no word and no tag.
    void statusWords_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cancelWord");
        QTest::addColumn<QString>("specimenWord"); // "-": as the procedure returned
        QTest::addColumn<bool>("cancelTags");
        QTest::addColumn<bool>("refundTags");
        QTest::newRow("W") << "W" << "With Result" << "With Result" << false << false;
        QTest::newRow("R") << "R" << "Cancelled" << "Cancelled" << false << false;
        QTest::newRow("1") << "1" << "Paid" << "Paid" << false << true;
        QTest::newRow("X") << "X" << "Pending" << "Pending" << true << true;
        QTest::newRow("P") << "P" << "PF" << "-" << true << true;
        QTest::newRow("empty") << "" << "Unpaid" << "Unpaid" << true << true;
        QTest::newRow("other") << "Q" << "-" << "-" << false << false;
    }
    void statusWords()
    {
        QFETCH(QString, code);
        QFETCH(QString, cancelWord);
        QFETCH(QString, specimenWord);
        QFETCH(bool, cancelTags);
        QFETCH(bool, refundTags);
        // A missing word becomes "-", so that it cannot be taken for a word that is merely empty.
        const auto word = [](const std::optional<QString> &w) { return w.value_or(QStringLiteral("-")); };
        const auto cancel = cancellation::RequestListSettings::cancellation();
        const auto specimen = cancellation::RequestListSettings::changeSpecimen();
        QCOMPARE(word(cancellation::statusWord(code, cancel.pfWord)), cancelWord);
        QCOMPARE(word(cancellation::statusWord(code, specimen.pfWord)), specimenWord);
        QCOMPARE(cancel.taggable.contains(code), cancelTags);
        QCOMPARE(cancellation::RequestListSettings::cashRefund().taggable.contains(code), refundTags);
        // Changing a specimen works on the one clicked line, so its settings switch tagging off
        // and list no taggable status.
        QVERIFY(specimen.taggable.isEmpty() && !specimen.tagging);
    }

    // The first value of every cancellation call.
    void cashFlag_data()
    {
        // The match is exact, letter case included: "cash patient" gives N although "Cash Patient"
        // gives Y. An empty type falls to N as well, the same as the in-patient and out-patient
        // rows.
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<QString>("flag");
        QTest::newRow("cash") << "Cash Patient" << "Y";
        QTest::newRow("in-patient on cash") << "In Patient - Cash" << "Y";
        QTest::newRow("in-patient") << "In Patient" << "N";
        QTest::newRow("out-patient") << "Out Patient" << "N";
        QTest::newRow("other case") << "cash patient" << "N";
        QTest::newRow("none") << "" << "N";
    }
    void cashFlag()
    {
        QFETCH(QString, patientType);
        QFETCH(QString, flag);
        QCOMPARE(frmCancellation::cashFlag(patientType), flag);
    }

    // A part of a line, then the rest: every row that carries the quantity
    // and the amount follows, and the ledger's standing charges with it.
    void partThenRestOfALine()
    {
        // Calls the stored procedure directly, without a screen, to pin down what the screens
        // build on.
        const QString slip = postSlip();
        const QString fbs = db().query(QStringLiteral("SELECT RequestNum FROM Laboratory..tbLabMaster WHERE RefNum = ? "
                                                      "AND ExamID = 201"),
                                       {slip})
                                .text(0);
        // Quantity 0 stands for whatever is left of the line. In the returned row, column 0 is 1
        // on success; when a line is refused because of its status, column 1 holds that status.
        const auto cancel = [&](int quantity) {
            return db().call(QStringLiteral("Lab_Cancel_Requests"),
                             {QStringLiteral("N"), fbs, slip, QStringLiteral("E0102"), QStringLiteral("201"), quantity});
        };
        // One of three goes: 585 / 3 = 195, so the standing row drops to 2 at 390.
        QCOMPARE(cancel(1).number(0), 1.0);
        QCOMPARE(standing(QStringLiteral("Laboratory..tbLabMaster"), QStringLiteral("ExamID, Quantity, Amount"), slip)
                     .first(),
                 QStringLiteral("201 2 390"));
        // The cancelled part becomes a row of its own with Status 'R', carrying 1 at 195 and the
        // employee who cancelled. Quantity and amount over both rows still add up to 3 and 585.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT Quantity, Amount, CancelledBy FROM Laboratory..tbLabMaster "
                                               "WHERE RefNum = ? AND Status = 'R'"),
                          {slip}),
                 QStringList{QStringLiteral("1 195 E0102")});
        // The reader's fee stays whole at 150 while some of the exam remains; it is not split with
        // the quantity. ItemID sorts as text, which is why 1011 comes ahead of 201.
        QCOMPARE(standing(QStringLiteral("Billing..tbBillingCharge"), QStringLiteral("ItemID, RevenueID, Quantity, Amount"),
                          slip),
                 (QStringList{QStringLiteral("1011 MD 1 150"), QStringLiteral("201 LB 2 390"),
                              QStringLiteral("204 LB 1 235"), QStringLiteral("901 LB 1 1105")}));
        QCOMPARE(standing(QStringLiteral("Station..tbNurseLogBook"), QStringLiteral("ItemID, Quantity, Amount"), slip)
                     .first(),
                 QStringLiteral("201 2 390"));
        // More than remains is refused whole; the rest goes with its reader.
        QVERIFY_THROWS_EXCEPTION(db::DbError, cancel(3));
        QCOMPARE(cancel(0).number(0), 1.0);
        QCOMPARE(standing(QStringLiteral("Billing..tbBillingCharge"), QStringLiteral("ItemID, RevenueID, Quantity, Amount"),
                          slip),
                 (QStringList{QStringLiteral("204 LB 1 235"), QStringLiteral("901 LB 1 1105")}));
        // The profile is missing here although it is still charged: it has no nurse log row.
        QCOMPARE(standing(QStringLiteral("Station..tbNurseLogBook"), QStringLiteral("ItemID"), slip),
                 (QStringList{QStringLiteral("204")}));
        // A second cancellation of a cancelled line changes nothing.
        const QStringList before = chargeRows(slip);
        // A line already cancelled is reported through its status, not through an exception as
        // with too large a quantity.
        QCOMPARE(cancel(0).text(1), QStringLiteral("R"));
        QCOMPARE(chargeRows(slip), before);
    }

    // One member line of a profile cancels the profile it was charged as;
    // a member with a result keeps the whole profile.
    void aProfileIsCancelledAsOne()
    {
        const QString slip = postSlip();
        const db::Recordset members = db().query(
            QStringLiteral("SELECT RequestNum FROM Laboratory..tbLabMaster WHERE RefNum = ? AND ProfileID = 901 "
                           "ORDER BY RequestNum"),
            {slip});
        // The test marks the last member and cancels through the first; with a single member the
        // two would be the same row and the test would prove nothing about the others.
        QVERIFY(members.recordCount() > 1);
        // Passes one member's request number together with the profile's code, and leaves the
        // quantity out.
        const auto cancel = [&](int row) {
            return db().call(QStringLiteral("Lab_Cancel_Requests"),
                             {QStringLiteral("N"), members.textAt(row, 0), slip, QStringLiteral("E0102"),
                              QStringLiteral("901")});
        };
        // The result sits on the last member while the call names the first, so the refusal can
        // come only from a look at the other members of the profile.
        db().execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET Status = 'W' WHERE RequestNum = ?"),
                     {members.valueAt(members.recordCount() - 1, 0)});
        const QStringList before = chargeRows(slip);
        QCOMPARE(cancel(0).text(1), QStringLiteral("W"));
        QCOMPARE(chargeRows(slip), before);

        // Takes the result away again, so the same call that was just refused now goes through.
        db().execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET Status = '' WHERE RequestNum = ?"),
                     {members.valueAt(members.recordCount() - 1, 0)});
        QCOMPARE(cancel(0).number(0), 1.0);
        // Members are counted in the laboratory table, where each has its own row; billing is
        // checked separately because there the profile is the single item 901.
        QCOMPARE(rowTexts(db(), QStringLiteral("SELECT COUNT(*) FROM Laboratory..tbLabMaster WHERE RefNum = ? "
                                               "AND ProfileID = 901 AND Status <> 'R'"),
                          {slip}),
                 QStringList{QStringLiteral("0")});
        QVERIFY(!standing(QStringLiteral("Billing..tbBillingCharge"), QStringLiteral("ItemID"), slip)
                     .contains(QStringLiteral("901")));
    }

    // The refusals in their order, each with its message; after the first
    // two the tags stay, after the billing date the slip is read again.
    void theRefusalsInTheirOrder()
    {
        const QString slip = postSlip();
        const QStringList before = chargeRows(slip);
        // What the refusals need goes again whatever the test's outcome.
        const auto restore = qScopeGuard([this] {
            // A failed check leaves the test function early, and the guard runs then too. Later
            // tests post their slips for this same patient, so a notice, package or billing date
            // left behind would have their cancellations refused.
            db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice WHERE IdNum = 'O2900001'"));
            db().execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET PackageID = '', BillingDate = NULL "
                                        "WHERE IdNum = 'O2900001'"));
        });
        // The same code as the notice inserted next carries, so the notice is one for the
        // session's own department.
        core::session().DepartmentCode = QStringLiteral("LB");
        db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, DepartmentCode, NoticeDate, "
                                    "ClearDate) VALUES ('O2900001', 'LB', '2026-12-20', '2026-12-21')"));
        // The notice and the package are both in place before the first click, so the message that
        // appears shows which check comes first.
        db().execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET PackageID = '9001' WHERE IdNum = 'O2900001'"));
        open<frmCancellation>(QStringLiteral("frmCancellation"), [&](frmCancellation *s) {
            load(s->requests, slip);
            QCOMPARE(s->requests->lblLabel8->text(), QStringLiteral("Out Patient"));
            QCOMPARE(s->requests->txtAdmNum->text(), QStringLiteral("O2900001"));
            QVERIFY(!s->cmdCancel->isEnabled());
            clickLine(s->requests, rowOf(s->requests, QStringLiteral("204")));
            QVERIFY(s->cmdCancel->isEnabled());

            // Closed and under a package: the closed bill alone.
            m_session->messages.clear();
            // The obstacles are removed one at a time between clicks: the closed account gives way
            // to the package, and that to the billing date. The first comparison takes the full
            // list of messages, so a second message from the same click would fail it.
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(m_session->messages.texts(),
                     QStringList{QStringLiteral("Cannot cancel charges because the patient's account has already been "
                                                "closed. \nPlease contact BILLING DEPARTMENT for further instructions.")});
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Closed Bill"));
            db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice WHERE IdNum = 'O2900001'"));
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Sorry, but you cannot cancel requests under pre-paid package."));
            // The tag and the button survive the refusal, so the next click can follow without
            // choosing the line again.
            QVERIFY(s->cmdCancel->isEnabled());
            QVERIFY(s->requests->HasTaggedRequests());
            db().execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET PackageID = '' WHERE IdNum = 'O2900001'"));

            // Billed: nothing cancelled, the slip read again without tags.
            db().execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET BillingDate = '2026-12-22' "
                                        "WHERE IdNum = 'O2900001'"));
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Patient's Account has been closed. Please coordinate with BILLING!"));
            // Reading the slip again drops the tags, and with them the button goes back to
            // disabled.
            QVERIFY(!s->requests->HasTaggedRequests());
            QVERIFY(!s->cmdCancel->isEnabled());
            db().execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET BillingDate = NULL WHERE IdNum = 'O2900001'"));
        });
        // Three refusals on, the rows in the three tables are the same as before the screen was
        // opened.
        QCOMPARE(chargeRows(slip), before);
    }

    // Nothing tagged: the screen says so, though the button is never
    // enabled without a tag.
    void nothingTaggedIsRefused()
    {
        const QString slip = postSlip();
        open<frmCancellation>(QStringLiteral("frmCancellation"), [&](frmCancellation *s) {
            load(s->requests, slip);
            // Called directly because a mouse click on a disabled button would not reach the
            // handler.
            s->cmdCancel_Click();
            QCOMPARE(m_session->messages.last(), QStringLiteral("You have to tag some requests first."));
        });
    }

    // The clerk tags the thrice-requested FBS, types 1 in its editor, tags
    // the CBC and cancels: one FBS and the CBC go, two FBS stay charged.
    void aWholeAndAPartialCancellation()
    {
        const QString slip = postSlip();
        open<frmCancellation>(QStringLiteral("frmCancellation"), [&](frmCancellation *s) {
            ChargeSlipRequests *r = s->requests;
            load(r, slip);
            const int fbs = rowOf(r, QStringLiteral("201"));
            QCOMPARE(r->grdRequests->TextMatrix(fbs, rl::StatusWords), QStringLiteral("Unpaid"));
            QCOMPARE(r->grdRequests->TextMatrix(0, rl::CancelQty), QStringLiteral("Cancel Qty"));
            clickLine(r, fbs);
            // Clicking a line of more than one tags it and opens the quantity editor; the wait is
            // for its focus, since the keys go to it next.
            QTRY_VERIFY(r->txtEntry->isVisible() && r->txtEntry->hasFocus());
            QTest::keyClicks(r->txtEntry, QStringLiteral("x5"));
            QCOMPARE(r->txtEntry->text(), QStringLiteral("5")); // letters are dropped
            // 5 is more than the 3 requested, so Return is refused and the grid cell stays empty.
            QTest::keyClick(r->txtEntry, Qt::Key_Return);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Quantity should be less than or equal to Original Quantity!"));
            QCOMPARE(r->grdRequests->TextMatrix(fbs, rl::CancelQty), QString());
            // Typed with no clearing first. Had the refused 5 stayed in the box as ordinary text,
            // this would read 51 and be refused as well.
            QTest::keyClicks(r->txtEntry, QStringLiteral("1"));
            QTest::keyClick(r->txtEntry, Qt::Key_Return);
            QVERIFY(!r->txtEntry->isVisible());
            QCOMPARE(r->grdRequests->TextMatrix(fbs, rl::CancelQty), QStringLiteral("1"));
            clickLine(r, rowOf(r, QStringLiteral("204")));
            QVERIFY(!r->txtEntry->isVisible()); // a line of one opens no editor
            m_session->messages.clear();
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Request/s successfully revoked."));
            // The cancelled line is still listed after the slip is read again, now with its new
            // status. The FBS row keeps its place, so the index found earlier still holds, and its
            // quantity is 3 - 1 = 2.
            QCOMPARE(r->grdRequests->TextMatrix(rowOf(r, QStringLiteral("204")), rl::StatusWords),
                     QStringLiteral("Cancelled"));
            QCOMPARE(r->grdRequests->TextMatrix(fbs, rl::Qty), QStringLiteral("2"));
            QVERIFY(!s->cmdCancel->isEnabled());
        });
        // CBC is gone from billing, FBS stands at 2 for 390, and the reader's fee remains because
        // part of the exam does.
        QCOMPARE(standing(QStringLiteral("Billing..tbBillingCharge"), QStringLiteral("ItemID, RevenueID, Quantity, Amount"),
                          slip),
                 (QStringList{QStringLiteral("1011 MD 1 150"), QStringLiteral("201 LB 2 390"),
                              QStringLiteral("901 LB 1 1105")}));
        QCOMPARE(standing(QStringLiteral("Station..tbNurseLogBook"), QStringLiteral("ItemID, Quantity, Amount"), slip),
                 (QStringList{QStringLiteral("201 2 390")}));
    }

    // A line with a result among the tagged is passed over and named; the
    // others are cancelled.
    void aLineWithResultIsPassedOverAndNamed()
    {
        const QString slip = postSlip();
        open<frmCancellation>(QStringLiteral("frmCancellation"), [&](frmCancellation *s) {
            ChargeSlipRequests *r = s->requests;
            load(r, slip);
            const int cbc = rowOf(r, QStringLiteral("204"));
            clickLine(r, cbc);
            // The result comes in after the slip was read.
            db().execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET Status = 'W' WHERE RefNum = ? AND ExamID = 204"),
                         {slip});
            // The grid still shows the status it read earlier, so the line stays tagged and the
            // button enabled; the result is noticed only when the cancellation itself runs.
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            // CBC is the sole tagged line here, so nothing at all is cancelled and the message
            // opens by saying so before it names the exam.
            QVERIFY(m_session->messages.last().startsWith(QStringLiteral("No request was cancelled.")));
            QVERIFY(m_session->messages.last().contains(r->grdRequests->TextMatrix(cbc, rl::ExamName)));
            QCOMPARE(r->grdRequests->TextMatrix(cbc, rl::StatusWords), QStringLiteral("With Result"));
        });
    }

    // A cancellation that fails on its second line leaves every line as it
    // was, and the tags for another try.
    void aFailureHalfwayLeavesEveryLine()
    {
        const QString slip = postSlip();
        const QStringList before = chargeRows(slip);
        open<frmCancellation>(QStringLiteral("frmCancellation"), [&](frmCancellation *s) {
            ChargeSlipRequests *r = s->requests;
            load(r, slip);
            clickLine(r, rowOf(r, QStringLiteral("204")));
            clickLine(r, rowOf(r, QStringLiteral("201")));
            QTRY_VERIFY(r->txtEntry->isVisible());
            // Two of three makes this a partial cancellation, which inserts a billing row with
            // Status 'R'. That insert is the one FailingInsert below makes fail.
            QTest::keyClicks(r->txtEntry, QStringLiteral("2"));
            QTest::keyClick(r->txtEntry, Qt::Key_Return);
            // The part of the FBS charge that a partial cancellation writes fails.
            FailingInsert failing(db(), QStringLiteral("Billing..tbBillingCharge"), QStringLiteral("Status"),
                                  QStringLiteral("R"), QStringLiteral("disk full"));
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QVERIFY(m_session->messages.last().contains(QStringLiteral("disk full")));
            // The CBC could have been cancelled without trouble; that it is still tagged, and
            // unchanged in the tables below, shows both lines share one transaction.
            QVERIFY(r->isTagged(rowOf(r, QStringLiteral("204"))));
            QVERIFY(s->cmdCancel->isEnabled());
            // The failure is lifted before the screen closes. The answer queued next is used by
            // open(), which unloads the screen with its tags still set.
            failing.remove();
            m_session->messages.answer(ui::Answer::Yes); // closing with tags
        });
        QCOMPARE(chargeRows(slip), before);
    }

    // Select All tags what may be tagged; a click then leaves one line
    // tagged; closing with a tag asks, and No keeps the screen.
    void selectAllAndTheCloseQuestion()
    {
        const QString slip = postSlip();
        // Status '1' is a paid line, which the cancellation may not tag; the refund test sets the
        // same status and expects the opposite.
        db().execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET Status = '1' WHERE RefNum = ? AND ExamID = 204"),
                     {slip});
        open<frmCancellation>(QStringLiteral("frmCancellation"), [&](frmCancellation *s) {
            ChargeSlipRequests *r = s->requests;
            load(r, slip);
            QTest::mouseClick(r->chkSelectAll, Qt::LeftButton);
            QVERIFY(!r->isTagged(rowOf(r, QStringLiteral("204")))); // paid: not here
            int tagged = 0;
            for (int row = 1; row < r->grdRequests->Rows(); ++row)
                tagged += r->isTagged(row) ? 1 : 0;
            // Two rows are left out of the count: the header, which Rows() includes, and the paid
            // line. With 4 rows, for example, 2 would be tagged.
            QCOMPARE(tagged, r->grdRequests->Rows() - 2);
            // After Select All a click selects instead of adding: the clicked line keeps its tag
            // and the rest lose theirs. Lines clicked one after another without Select All add up,
            // as the other tests show.
            clickLine(r, rowOf(r, QStringLiteral("201")));
            QVERIFY(!r->chkSelectAll->isChecked());
            for (int row = 1; row < r->grdRequests->Rows(); ++row)
                QCOMPARE(r->isTagged(row), row == rowOf(r, QStringLiteral("201")));
            // Queued ahead of Escape, which asks the question at once. No has to leave the screen
            // open for the edits that follow.
            m_session->messages.answer(ui::Answer::No);
            QTest::keyClick(s, Qt::Key_Escape);
            QVERIFY(s->isVisible());
            QCOMPARE(m_session->messages.last(),
                     QStringLiteral("Tagged Items Found.\nAre you sure want to close Request Cancellation?"));
            // Any edit of the number clears the screen.
            QTest::keyClick(r->txtCSNum, Qt::Key_End);
            // Removing one character is enough: the lines go, leaving just the header row, and the
            // button goes with the tags.
            QTest::keyClick(r->txtCSNum, Qt::Key_Backspace);
            QCOMPARE(r->grdRequests->Rows(), 1);
            QVERIFY(!s->cmdCancel->isEnabled());
        });
    }

    // The duplicate shows what is still charged; a slip without charges is
    // refused.
    void theDuplicateChargeSlip()
    {
        const QString slip = postSlip();
        // Cancels all of the slip's charges but the CBC, so a correct duplicate has 235 on it and
        // no 585.
        db().execute(QStringLiteral("UPDATE Billing..tbBillingCharge SET Status = 'R' WHERE RefNum = ? AND ItemID <> '204'"),
                     {slip});
        QString text, caption;
        QStringList values;
        open<frmCancellation>(QStringLiteral("frmCancellation"), [&](frmCancellation *s) {
            load(s->requests, slip);
            // Waits for the viewer of the first click alone. The second click must end in a
            // message without opening one.
            whenModal([&](QWidget *viewer) {
                const reports::Report *report = core::CurrentReport();
                if (report) {
                    for (int i = 0; i < report->parameterCount(); ++i)
                        values << report->parameterValue(i).toString();
                    text = pdfTextOf(*report, m_out.path());
                }
                caption = viewer->windowTitle();
                viewer->close();
            });
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            // The slip stays loaded while its last charge is cancelled behind the screen, so the
            // refusal has to come from the table and not from what is displayed.
            db().execute(QStringLiteral("UPDATE Billing..tbBillingCharge SET Status = 'R' WHERE RefNum = ?"), {slip});
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Sorry, but you cannot print cancelled requests."));
        });
        // The first value is left out of the comparison; the three after it are checked in order.
        QCOMPARE(values.mid(1), (QStringList{QStringLiteral("Duplicate Copy"), QStringLiteral("O2900001"), slip}));
        QVERIFY2(text.contains(QStringLiteral("Duplicate Copy")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("235")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("585")), qPrintable(text));
    }

    // Select All on a slip with a paid line tags it too; the refund goes in
    // one transaction (the profile once, the reader's fee with its exam),
    // says so, shows the refund form and reads the slip again.
    void aRefundAndItsForm()
    {
        const QString slip = postSlip();
        db().execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET Status = '1' WHERE RefNum = ? AND ExamID = 204"),
                     {slip});
        // An earlier print of this session goes with the refund.
        db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabCreditMemo (userId, RefNum, ItemID, Description, "
                                    "RevenueID, Amount, Quantity) VALUES (?, 'C1L', '999', 'EARLIER', 'LB', 1, 1)"),
                     {charging::printRowsKey()});
        // These live outside the screen's lambda because the form is filled during the click and
        // checked after the screen has closed.
        Shown form;
        QString patient, account;
        QStringList messagesAtForm;
        open<frmCashCancellationRequest>(QStringLiteral("frmCashCancellationRequest"), [&](frmCashCancellationRequest *s) {
            ChargeSlipRequests *r = s->requests;
            QCOMPARE(s->windowTitle(), QStringLiteral("Request For Refund"));
            // Printing is available from the start, unlike the refund, which waits for a tag.
            QVERIFY(!s->cmdCancel->isEnabled() && s->cmdPrint->isEnabled());
            load(r, slip);
            // Name and account are read off the screen before the refund, to be compared later
            // with the values the form received.
            patient = r->txtPatientName->text();
            account = r->txtAccountNum->text();
            QVERIFY(!patient.isEmpty());
            QTest::mouseClick(r->chkSelectAll, Qt::LeftButton);
            QVERIFY(r->isTagged(rowOf(r, QStringLiteral("204"))));
            QVERIFY(s->cmdCancel->isEnabled());
            // Keeps the messages as they stand when the form appears. Comparing them afterwards
            // shows that the success message came before the form, not after it.
            captureReport(form, [&] { messagesAtForm = m_session->messages.texts(); });
            m_session->messages.clear();
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(m_session->messages.texts(), QStringList{QStringLiteral("Request/s successfully revoked.")});
            // Covers each line, the paid CBC among them.
            for (int row = 1; row < r->grdRequests->Rows(); ++row)
                QCOMPARE(r->grdRequests->TextMatrix(row, rl::StatusWords), QStringLiteral("Cancelled"));
            QVERIFY(!r->HasTaggedRequests());
            QVERIFY(!s->cmdCancel->isEnabled());
        });
        QCOMPARE(messagesAtForm, QStringList{QStringLiteral("Request/s successfully revoked.")});
        QCOMPARE(form.caption, QStringLiteral("Refund Form"));
        QCOMPARE(form.values, (QStringList{patient, core::session().CurrentUser->EmployeeName(), account,
                                           charging::printRowsKey(), QStringLiteral("CASHIER"),
                                           QStringLiteral("LABORATORY RECEPTION AREA")}));
        // The reader's fee follows directly after its exam and the profile is a single row. Item
        // 999 from the earlier print is gone, so the refund cleared the rows under its key before
        // writing its own.
        QCOMPARE(refundRows(), (QStringList{QStringLiteral("201 LB 3 585"), QStringLiteral("1011 MD 1 150"),
                                            QStringLiteral("204 LB 1 235"), QStringLiteral("901 LB 1 1105")}));
        QVERIFY2(form.text.contains(patient) && form.text.contains(QStringLiteral("CASHIER")), qPrintable(form.text));
        // 585 + 150 + 235 + 1105 = 2,075.00. The earlier row's amount of 1 would make it 2,076.00.
        QVERIFY2(form.text.contains(QStringLiteral("2,075.00")), qPrintable(form.text));
        QVERIFY2(!form.text.contains(QStringLiteral("EARLIER")), qPrintable(form.text));
        // None of the three tables may keep a row of the slip that is still in force.
        for (const auto &[table, columns] : {std::pair{"Laboratory..tbLabMaster", "ExamID"},
                                             std::pair{"Billing..tbBillingCharge", "ItemID"},
                                             std::pair{"Station..tbNurseLogBook", "ItemID"}})
            QCOMPARE(standing(QString::fromLatin1(table), QString::fromLatin1(columns), slip), QStringList());
    }

    // A refund that fails on its last line leaves every line, the earlier
    // print rows and the tags as they were, and says so plainly.
    void aRefundFailingHalfwayLeavesEverything()
    {
        const QString slip = postSlip();
        db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabCreditMemo (userId, RefNum, ItemID, Description, "
                                    "RevenueID, Amount, Quantity) VALUES (?, 'C1L', '999', 'EARLIER', 'LB', 1, 1)"),
                     {charging::printRowsKey()});
        const QStringList before = chargeRows(slip);
        open<frmCashCancellationRequest>(QStringLiteral("frmCashCancellationRequest"), [&](frmCashCancellationRequest *s) {
            ChargeSlipRequests *r = s->requests;
            load(r, slip);
            QTest::mouseClick(r->chkSelectAll, Qt::LeftButton);
            // The refund writes its rows in the order 201, 1011, 204, 901, so failing on 901 means
            // three rows are already written and must be taken back.
            FailingInsert failing(db(), QStringLiteral("Laboratory..tbLabCreditMemo"), QStringLiteral("ItemID"),
                                  QStringLiteral("901"), QStringLiteral("disk full"));
            m_session->messages.clear();
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(m_session->messages.shown.size(), 1);
            const ui::Message shown = m_session->messages.shown.first();
            QVERIFY2(shown.text.startsWith(QStringLiteral("Error: The tagged requests were not refunded")),
                     qPrintable(shown.text));
            // The refund keeps the database's own wording out of its message, while the
            // cancellation screen shows it; the two tests differ here on purpose, so do not align
            // them.
            QVERIFY(!shown.text.contains(QStringLiteral("disk full")));
            QCOMPARE(shown.icon, ui::Icon::None);
            QVERIFY(shown.title.isEmpty());
            QVERIFY(r->isTagged(rowOf(r, QStringLiteral("204"))));
            QVERIFY(s->cmdCancel->isEnabled());
            failing.remove();
            m_session->messages.answer(ui::Answer::Yes); // closing with tags
        });
        QCOMPARE(chargeRows(slip), before);
        // The earlier row is back, so its clearing belongs to the same transaction as the refund
        // and is undone with it.
        QCOMPARE(refundRows(), QStringList{QStringLiteral("999 LB 1 1")});
    }

    // The refund refuses what the cancellation refuses; nothing tagged is
    // refused first.
    void theRefundRefusals()
    {
        const QString slip = postSlip();
        const QStringList before = chargeRows(slip);
        // No package is set in this test, so the guard has just the notice and the billing date to
        // take back.
        const auto restore = qScopeGuard([this] {
            db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice WHERE IdNum = 'O2900001'"));
            db().execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET BillingDate = NULL WHERE IdNum = 'O2900001'"));
        });
        core::session().DepartmentCode = QStringLiteral("LB");
        open<frmCashCancellationRequest>(QStringLiteral("frmCashCancellationRequest"), [&](frmCashCancellationRequest *s) {
            ChargeSlipRequests *r = s->requests;
            load(r, slip);
            // Runs the handler with no tag set, which the disabled button would not allow by
            // mouse. This comes before the notice exists, so no other refusal can be the cause.
            s->cmdCancel_Click();
            QCOMPARE(m_session->messages.last(), QStringLiteral("You have to tag some requests first."));
            clickLine(r, rowOf(r, QStringLiteral("204")));

            db().execute(QStringLiteral("INSERT INTO Laboratory..tbLabDischargeNotice (IdNum, DepartmentCode, NoticeDate, "
                                        "ClearDate) VALUES ('O2900001', 'LB', '2026-12-20', '2026-12-21')"));
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Closed Bill"));
            // A closed bill leaves the tag in place, so the next click can try the same line
            // against the billing date.
            QVERIFY(r->isTagged(rowOf(r, QStringLiteral("204"))) && s->cmdCancel->isEnabled());
            db().execute(QStringLiteral("DELETE FROM Laboratory..tbLabDischargeNotice WHERE IdNum = 'O2900001'"));

            db().execute(QStringLiteral("UPDATE Patient_Data..tbOutPatient SET BillingDate = '2026-12-22' "
                                        "WHERE IdNum = 'O2900001'"));
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Patient's Account has been closed. Please coordinate with BILLING!"));
            QVERIFY(!r->HasTaggedRequests());
            QVERIFY(!s->cmdCancel->isEnabled());
        });
        QCOMPARE(chargeRows(slip), before);
    }

    // The refund's duplicate: the 21 values from the slip's last charge and
    // the header, the print rows under the session's key; an empty number
    // clears the rows and is refused.
    void theRefundsDuplicateChargeSlip()
    {
        const QString slip = postSlip();
        // Marks the slip as OP service, which must show in two places: the screen's check box and
        // the last of the report's values.
        db().execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET OpService = 1 WHERE RefNum = ?"), {slip});
        // Cancels the FBS charge but not its reader's fee, item 1011, so the fee is still expected
        // among the printed rows.
        db().execute(QStringLiteral("UPDATE Billing..tbBillingCharge SET Status = 'R' WHERE RefNum = ? AND ItemID = '201'"),
                     {slip});
        // The slip's latest charge by ChargeID, whether cancelled or not, since the query does not
        // look at Status. Its date and time are compared with values 9 and 15.
        const QDateTime last = db::toDateTime(
            db().query(QStringLiteral("SELECT TransDate FROM Billing..tbBillingCharge WHERE RefNum = ? ORDER BY ChargeID "
                                      "DESC LIMIT 1"),
                       {slip})
                .value(0));
        const QString key = charging::printRowsKey();
        const auto printRows = [&] {
            return rowTexts(db(), QStringLiteral("SELECT Code, Quantity, Amount FROM Laboratory..tbLabChargeSlip "
                                                 "WHERE UserId = ? ORDER BY LineID"),
                            {key});
        };
        Shown duplicate;
        QStringList header;
        open<frmCashCancellationRequest>(QStringLiteral("frmCashCancellationRequest"), [&](frmCashCancellationRequest *s) {
            ChargeSlipRequests *r = s->requests;
            load(r, slip);
            QVERIFY(r->chkService->isChecked());
            // Taken while the slip is loaded, because emptying the number further down clears the
            // screen.
            header = {r->txtPatientName->text(), r->txtAccountNum->text(), r->txtAge->text(), r->txtSex->text(),
                      r->txtCStatus->text()};
            captureReport(duplicate);
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            QCOMPARE(duplicate.caption, QStringLiteral("List of Laboratory Exams"));
            // The rows are still in the table after the viewer has closed, which gives the second
            // half of the test something to clear.
            QCOMPARE(printRows(), (QStringList{QStringLiteral("1011 1 150"), QStringLiteral("204 1 235"),
                                               QStringLiteral("901 1 1105")}));

            // With the number emptied, Print is refused but still removes the rows of the print
            // before, so they cannot turn up in a later one.
            r->txtCSNum->setFocus();
            QTest::keyClick(r->txtCSNum, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(r->txtCSNum, Qt::Key_Delete);
            QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Sorry, but you cannot print cancelled requests."));
            QCOMPARE(printRows(), QStringList());
        });
        // Checked first because the lines below index up to v[20]; a failed comparison leaves the
        // function before they run.
        QCOMPARE(duplicate.values.size(), 21);
        const QStringList &v = duplicate.values;
        QCOMPARE((QStringList{v[0], v[1], v[6], v[13], v[14]}), header);
        QCOMPARE((QStringList{v[2], v[3], v[7], v[12]}),
                 (QStringList{QStringLiteral("100901"), slip, QStringLiteral("O2900001"), QStringLiteral("Duplicate Copy")}));
        QCOMPARE(v[9], dates::mdy(last.date()));
        QCOMPARE(v[15], dates::time12(last.time()));
        QCOMPARE(v[5], QStringLiteral("DR. MARIA LOURDES SANTIAGO"));
        QCOMPARE((QStringList{v[16], v[17], v[18], v[20]}),
                 (QStringList{QString(), QString(), key, QStringLiteral("OP-SERVICE")}));
        QVERIFY2(duplicate.text.contains(QStringLiteral("Duplicate Copy")), qPrintable(duplicate.text));
        // The profile's amount proves that standing charges are printed, and the missing 585 that
        // the cancelled FBS is not.
        QVERIFY2(duplicate.text.contains(QStringLiteral("1,105.00")) && !duplicate.text.contains(QStringLiteral("585")),
                 qPrintable(duplicate.text));
    }

    // A line without a result: one question and the four values; one with a
    // result: the warning first, then the two values, its result kept.
    void aSpecimenChangeWithAndWithoutResult()
    {
        const QString slip = postSlip();
        db().execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET Status = 'W' WHERE RefNum = ? AND ExamID = 204"),
                     {slip});
        const auto specimen = [&](const char *exam) {
            // ExamID is bound as a number here, hence the conversion from the text code.
            return db().query(QStringLiteral("SELECT SpecimenID FROM Laboratory..tbLabMaster WHERE RefNum = ? AND ExamID = ?"),
                              {slip, QString::fromLatin1(exam).toLongLong()})
                .text(0);
        };
        const auto chooses = [&](const char *code, const char *name) {
            // Queues the record that the next click on Browse gets from the search, so it must
            // come before that click. The two field names are part of what is handed over along
            // with the values.
            m_session->components.labExamSearch->records.enqueue(hospital::CodeRecord(
                {{QStringLiteral("ExamSpecimenID"), QString::fromLatin1(code)},
                 {QStringLiteral("ExamSpecimen"), QString::fromLatin1(name)}}));
        };
        open<frmChangeSpecimen>(QStringLiteral("frmChangeSpecimen"), [&](frmChangeSpecimen *s) {
            ChargeSlipRequests *r = s->requests;
            load(r, slip);
            QCOMPARE(r->grdRequests->Cols(), 12);
            QVERIFY(!s->cmdSave->isEnabled());
            clickLine(r, rowOf(r, QStringLiteral("201")));
            // The box takes its first value from the clicked line: 2 is the specimen line() gave
            // the request.
            QCOMPARE(s->txtSpecimenId->text(), QStringLiteral("2"));
            chooses("1", "WHOLE BLOOD");
            QTest::mouseClick(s->cmdBrowse, Qt::LeftButton);
            QCOMPARE(s->txtSpecimen->text(), QStringLiteral("WHOLE BLOOD"));
            m_session->messages.clear();
            // A line without a result asks one question, so one Yes is enough; the message of
            // success needs no answer.
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.texts(),
                     (QStringList{QStringLiteral("Are you sure you want to change \n%1's specimen to WHOLE BLOOD ?")
                                      .arg(r->grdRequests->TextMatrix(rowOf(r, QStringLiteral("201")), rl::ExamName)),
                                  QStringLiteral("Specimen successfully changed!")}));
            QCOMPARE(specimen("201"), QStringLiteral("1"));

            // With a result: No to the warning sends nothing.
            clickLine(r, rowOf(r, QStringLiteral("204")));
            chooses("4", "PLASMA");
            QTest::mouseClick(s->cmdBrowse, Qt::LeftButton);
            m_session->messages.clear();
            m_session->messages.answer(ui::Answer::No);
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            // One message means the No ended it there: neither the second question nor a success
            // message followed.
            QCOMPARE(m_session->messages.shown.size(), 1);
            QCOMPARE(m_session->messages.shown.first().title, QStringLiteral("EXAM WITH RESULT"));
            QCOMPARE(specimen("204"), QStringLiteral("2"));
            // Two answers, one for the warning about the result and one for the question itself.
            // PLASMA is still in the box from the earlier Browse, so Save can simply be clicked
            // again.
            m_session->messages.answer(ui::Answer::Yes);
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Specimen successfully changed!"));
            QCOMPARE(specimen("204"), QStringLiteral("4"));

            // A code with a letter is refused on leaving the box.
            s->txtSpecimenId->setFocus();
            // The text is set while the box has the focus. The click on Save then takes the focus
            // away, which sets off the check, and the stored specimen must still be 4 afterwards.
            s->txtSpecimenId->setText(QStringLiteral("4A"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            QCOMPARE(m_session->messages.last(), QStringLiteral("Invalid specimed code!"));
            QCOMPARE(specimen("204"), QStringLiteral("4"));
            m_session->messages.answer(ui::Answer::Yes); // the exit question
        });
        // Changing the specimen must leave the status at W, or the exam would no longer count as
        // one with a result.
        QCOMPARE(db().query(QStringLiteral("SELECT Status FROM Laboratory..tbLabMaster WHERE RefNum = ? AND ExamID = 204"),
                            {slip})
                     .text(0),
                 QStringLiteral("W"));
    }
};

// The test class with its Q_OBJECT is declared in a .cpp file, so the code moc generates for it
// has to be included after the class, as the next line does; without it the class would lack its
// meta-object and the program would not link.
LAB_TEST_MAIN(tst_Cancellation)
#include "tst_cancellation.moc"
