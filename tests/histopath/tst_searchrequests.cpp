// The request picker: its list, the search box that moves through it and
// keeps the row in view, and what a choice or a closing hands back.
#include "histopath/clsSearchRequests.h"
#include "histopath/frmSearchRequests.h"
#include "platform/db/connection.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using histopath::frmSearchRequests;

namespace {

// Row r of the list (newest first) holds the code: a letter for each four
// rows, then the row's number: A001 to A004, B005, ..., J040.
QString codeOfRow(int row) { return QChar(QLatin1Char('A').unicode() + (row - 1) / 4) + QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0')); }

} // namespace

class tst_SearchRequests : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;

    QString pick(const QString &idNum, std::function<void(frmSearchRequests *)> work)
    {
        whenShown<frmSearchRequests>(work);
        ui::screens().showModal(QStringLiteral("frmSearchRequests"),
                                {{QStringLiteral("FormType"), QStringLiteral("0")}, {QStringLiteral("IdNum"), idNum}});
        return histopath::SelectedControlNumber;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(false);
        m_c = m_db->open();
        const QDateTime newest(QDate(2026, 12, 20), QTime(12, 0));
        for (int row = 1; row <= 40; ++row)
            m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabCytologyRequest (ControlNum, IdNum, HospNum, "
                                        "Specimen, RequestDate) VALUES (?, 'O2900001', '100901', 'SMEAR', ?)"),
                         {codeOfRow(row), newest.addSecs(-60 * row).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
        m_c->execute(QStringLiteral("INSERT INTO Laboratory..tbLabCytologyRequest (ControlNum, IdNum, HospNum, "
                                    "RequestDate) VALUES ('C0000777', 'W1001', 'W1001', '2026-12-20 08:00:00')"));
    }
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AJ"));
        m_session->useRealScreens();
    }
    void cleanup() { m_session.reset(); }

    // Typing moves to the first control number that begins with the text,
    // in either case, and brings it into view; text that none begins with
    // leaves the row where it was.
    void typingFindsTheRow_data()
    {
        QTest::addColumn<QStringList>("typed"); // one keyClicks each, in turn
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a letter in lower case") << QStringList{"b"} << 5 << "B";
        QTest::newRow("further down, scrolled into view") << QStringList{"j04"} << 40 << "J04";
        QTest::newRow("nothing begins so") << QStringList{"d", "x"} << 13 << "DX";
        QTest::newRow("back up, the row above comes into view") << QStringList{"j", "\b", "a"} << 1 << "A";
        QTest::newRow("text deleted: the first row") << QStringList{"h0", "\b\b"} << 1 << "";
    }
    void typingFindsTheRow()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, row);
        QFETCH(QString, shown);
        int current = -1, colSel = -1;
        bool visible = false;
        QString text;
        pick(QStringLiteral("O2900001"), [&](frmSearchRequests *s) {
            QCOMPARE(s->grdTable->Rows(), 41);
            QCOMPARE(s->grdTable->TextMatrix(1, 0), QStringLiteral("A001"));
            for (const QString &keys : typed) {
                if (keys.startsWith(QLatin1Char('\b'))) {
                    for (int i = 0; i < keys.size(); ++i)
                        QTest::keyClick(s->txtSearch, Qt::Key_Backspace);
                } else {
                    QTest::keyClicks(s->txtSearch, keys);
                }
            }
            text = s->txtSearch->text();
            current = s->grdTable->Row();
            visible = s->grdTable->RowIsVisible(current);
            colSel = s->grdTable->ColSel();
            QTest::keyClick(s->txtSearch, Qt::Key_Escape);
        });
        QCOMPARE(text, shown);
        QCOMPARE(current, row);
        QVERIFY(visible);
        QCOMPARE(colSel, 3); // the whole row, the list holding more than one request
    }

    // Select, Enter in the list and a double click hand back the current
    // row's number; without typing, the first request's.
    void choosing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Select") << "select";
        QTest::newRow("Enter in the list") << "enter";
        QTest::newRow("double click") << "double";
        QTest::newRow("Down from the box, then Enter") << "down";
    }
    void choosing()
    {
        QFETCH(QString, how);
        bool inList = true;
        const QString chosen = pick(QStringLiteral(" O2900001 "), [&](frmSearchRequests *s) {
            if (how == QLatin1String("select")) {
                QTest::mouseClick(s->cmdSelect, Qt::LeftButton);
                return;
            }
            QTest::keyClicks(s->txtSearch, QStringLiteral("c"));
            if (how == QLatin1String("enter")) {
                QTest::keyClick(s->txtSearch, Qt::Key_Return); // to the list
                inList = s->focusWidget() == s->grdTable;
                QTest::keyClick(s->grdTable, Qt::Key_Return);
            } else if (how == QLatin1String("down")) {
                QTest::keyClick(s->txtSearch, Qt::Key_Down);
                inList = s->focusWidget() == s->grdTable;
                QTest::keyClick(s->grdTable, Qt::Key_Return);
            } else {
                QWidget *cells = s->grdTable->viewport();
                const QRect r = s->grdTable->visualRect(s->grdTable->model()->index(s->grdTable->Row() - 1, 0));
                QTest::mouseDClick(cells, Qt::LeftButton, {}, r.center());
            }
        });
        QVERIFY(inList);
        QCOMPARE(chosen, how == QLatin1String("select") ? QStringLiteral("A001") : QStringLiteral("C009"));
    }

    // A closing without a choice hands back nothing, also after an earlier
    // choice: never a request chosen before, perhaps another patient's.
    void closingIsACancel()
    {
        QCOMPARE(pick(QStringLiteral("O2900001"), [](frmSearchRequests *s) { QTest::mouseClick(s->cmdSelect, Qt::LeftButton); }),
                 QStringLiteral("A001"));
        QCOMPARE(pick(QStringLiteral("W1001"), [](frmSearchRequests *s) { QTest::keyClick(s->txtSearch, Qt::Key_Escape); }),
                 QString());
        QCOMPARE(pick(QStringLiteral("W1001"), [](frmSearchRequests *s) { QTest::mouseClick(s->cmdClose, Qt::LeftButton); }),
                 QString());
    }

    // One request: found by the search, its row alone is selected.
    void singleRequest()
    {
        int colSel = -1, row = -1;
        const QString chosen = pick(QStringLiteral("W1001"), [&](frmSearchRequests *s) {
            QCOMPARE(s->grdTable->Rows(), 2);
            QTest::keyClicks(s->txtSearch, QStringLiteral("c0"));
            colSel = s->grdTable->ColSel();
            row = s->grdTable->Row();
            QTest::mouseClick(s->cmdSelect, Qt::LeftButton);
        });
        QCOMPARE(row, 1);
        QCOMPARE(colSel, 0);
        QCOMPARE(chosen, QStringLiteral("C0000777"));
    }
};

LAB_TEST_MAIN(tst_SearchRequests)
#include "tst_searchrequests.moc"
