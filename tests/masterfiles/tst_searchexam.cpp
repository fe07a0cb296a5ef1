/*
 * Opens the exam search dialog against a test database, works it with simulated keys and mouse
 * clicks, and checks what it writes back to the screen that asked for the search. A fresh set of
 * recording receivers is registered before each case, so the dialog's property writes land in
 * string logs instead of real screens. The mode passed at opening decides both what is searched
 * and which receiver is written. Checks on the dialog run inside the steps given to open; the logs
 * are compared after open returns.
 */
#include "masterfiles/examsearch.h"
#include "masterfiles/frmSearchExam.h"
#include "platform/ui/screenhost.h"
#include "tests/masterfiles/screenwork.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace testsupport;
using masterfiles::frmSearchExam;

namespace {

// A request-entry screen or the specimen screen, as the dialog sees it.
class SpecimenReceiver : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString GetSpecimen READ text WRITE setGetSpecimen)
    Q_PROPERTY(QString GetSpecimenID READ text WRITE setGetSpecimenID)
    Q_PROPERTY(bool Cancelled READ flag WRITE setCancelled)
public:
    // The properties need a reader as well as a writer, but the tests look only at writes, so both
    // readers return fixed values.
    QString text() const { return {}; }
    bool flag() const { return false; }
    // Setters append rather than store, so the log keeps the order of writes and shows repeated
    // ones.
    void setGetSpecimen(const QString &v) { writes << QStringLiteral("GetSpecimen=") + v; }
    void setGetSpecimenID(const QString &v) { writes << QStringLiteral("GetSpecimenID=") + v; }
    // The bool is formatted as a number, so true logs "Cancelled=1" and false logs "Cancelled=0".
    void setCancelled(bool v) { writes << QStringLiteral("Cancelled=%1").arg(v); }
    QStringList writes;
};

// The profiling entry, as the dialog sees it.
class ExamReceiver : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString GetExam READ text WRITE setGetExam)
    Q_PROPERTY(QString GetExamCode READ text WRITE setGetExamCode)
    Q_PROPERTY(bool Cancelled READ flag WRITE setCancelled)
public:
    QString text() const { return {}; }
    bool flag() const { return false; }
    void setGetExam(const QString &v) { writes << QStringLiteral("GetExam=") + v; }
    void setGetExamCode(const QString &v) { writes << QStringLiteral("GetExamCode=") + v; }
    void setCancelled(bool v) { writes << QStringLiteral("Cancelled=%1").arg(v); }
    QStringList writes;
};

// Every receiving screen, each recording what it was given.
class Receivers : public masterfiles::ExamSearchReceivers {
public:
    // Registers a raw pointer to this object, so it has to outlive any dialog that is open; the
    // destructor takes the registration back.
    Receivers()
    {
        for (const char *name : {"frmInpatientRequestEntry", "frmOutpatientRequestEntry", "frmAssessmentEntry",
                                 "frmBuildSpecimenExam"})
            specimens.insert(QString::fromLatin1(name), std::make_shared<SpecimenReceiver>());
        masterfiles::setExamSearchReceivers(this);
    }
    ~Receivers() override { masterfiles::setExamSearchReceivers(nullptr); }
    // The pointer returned stays owned by this object. A screen name that is not in the map yields
    // an empty shared_ptr, and so null.
    QObject *receiver(const QString &screen) override
    {
        if (screen == QLatin1String("frmLaboratoryProfile"))
            return &profile;
        return specimens.value(screen).get();
    }
    // "frmX: a, b" for each screen written.
    QStringList written() const
    {
        // Screens without writes are left out, so comparing with a one-entry list also proves that
        // no other screen was touched. Specimen screens come in key order, the profile last.
        QStringList out;
        for (auto it = specimens.begin(); it != specimens.end(); ++it)
            if (!it.value()->writes.isEmpty())
                out << it.key() + QStringLiteral(": ") + it.value()->writes.join(QStringLiteral(", "));
        if (!profile.writes.isEmpty())
            out << QStringLiteral("frmLaboratoryProfile: ") + profile.writes.join(QStringLiteral(", "));
        return out;
    }
    // Held by shared_ptr because QMap needs copyable values and a QObject cannot be copied.
    QMap<QString, std::shared_ptr<SpecimenReceiver>> specimens;
    ExamReceiver profile;
};

// Gives one "code name" string per row, such as "2 SERUM", in display order, so comparing the
// result checks the sorting as well as the content.
QStringList listed(const frmSearchExam *s)
{
    QStringList out;
    for (int i = 0; i < s->lvwExams->topLevelItemCount(); ++i)
        out << s->lvwExams->topLevelItem(i)->text(0) + QLatin1Char(' ') + s->lvwExams->topLevelItem(i)->text(1);
    return out;
}

} // namespace

// Qt Test finds the private slots by name and pairs each test with its _data slot. It runs init
// and cleanup around every data row, so no log carries over from one row to the next.
class tst_SearchExam : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LoggedInSession> m_session;
    std::unique_ptr<Receivers> m_receivers;

    // A failed check in the steps or here returns only from that function, so the calling test
    // still goes on to compare the logs.
    void open(const ui::ScreenProperties &properties, const std::function<void(frmSearchExam *)> &steps)
    {
        QVERIFY(workOn<frmSearchExam>(QStringLiteral("frmSearchExam"), steps, properties));
    }

    // An empty specimen leaves the search open: exam 804 lists specimens 4 and 2, while passing
    // "2" as well leaves only "2 SERUM".
    static ui::ScreenProperties properties(const QString &code, const QString &specimen, const QString &mode)
    {
        return {{QStringLiteral("ExamCode"), code}, {QStringLiteral("SpecimenID"), specimen}, {QStringLiteral("mode"), mode}};
    }

private slots:
    // One database serves all the tests; only the session and the receivers are rebuilt for each.
    void initTestCase() { m_db = std::make_unique<TestDatabase>(true); }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(*m_db, QStringLiteral("AJ"));
        m_session->useRealScreens();
        m_receivers = std::make_unique<Receivers>();
    }
    void cleanup()
    {
        // Torn down in the reverse of the order in init, so the receivers unregister while the
        // session still exists.
        m_receivers.reset();
        m_session.reset();
    }

    void eachModeWritesIntoItsScreen_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("examCode");
        QTest::addColumn<QString>("specimen");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("choice"); // how the second row, or the only one, is chosen
        QTest::addColumn<QString>("written");

        // Rows are sorted by name, not by code, so PLASMA (4) comes before SERUM (2) and the
        // second row is the one chosen.
        QTest::newRow("1: an in-patient request's specimen")
            << "1" << "804" << "" << QStringList{"4 PLASMA (LITHIUM HEPARIN)", "2 SERUM"} << "select"
            << "frmInpatientRequestEntry: GetSpecimen=SERUM, GetSpecimenID=2, Cancelled=0";
        QTest::newRow("2: an out-patient request's, narrowed to one specimen")
            << "2" << "804" << "2" << QStringList{"2 SERUM"} << "double-click"
            << "frmOutpatientRequestEntry: GetSpecimen=SERUM, GetSpecimenID=2, Cancelled=0";
        QTest::newRow("3: an assessment's")
            << "3" << "101" << "" << QStringList{"5 CAPILLARY BLOOD", "1 WHOLE BLOOD (EDTA)"} << "key"
            << "frmAssessmentEntry: GetSpecimen=WHOLE BLOOD (EDTA), GetSpecimenID=1, Cancelled=0";
        // Here ExamCode carries part of a specimen's name, and the lower-case text matches an
        // upper-case entry.
        QTest::newRow("4: a specimen to link, by its name")
            << "4" << "arterial" << "" << QStringList{"6 ARTERIAL BLOOD"} << "enter"
            << "frmBuildSpecimenExam: GetSpecimen=ARTERIAL BLOOD, GetSpecimenID=6, Cancelled=0";
        QTest::newRow("0: an exam by its name")
            << "0" << "lipid" << "4" << QStringList{"901 LIPID PROFILE"} << "select"
            << "frmLaboratoryProfile: GetExam=LIPID PROFILE, GetExamCode=901, Cancelled=0";
        // The same property finds an exam by its code here and by its name in the row above.
        QTest::newRow("empty: an exam by its code")
            << "" << "205" << "" << QStringList{"205 CREATININE"} << "key"
            << "frmLaboratoryProfile: GetExam=CREATININE, GetExamCode=205, Cancelled=0";
        QTest::newRow("any other mode searches exams")
            << "9" << "PROTHROMBIN" << "" << QStringList{"107 PROTHROMBIN TIME (PT)"} << "double-click"
            << "frmLaboratoryProfile: GetExam=PROTHROMBIN TIME (PT), GetExamCode=107, Cancelled=0";
    }
    void eachModeWritesIntoItsScreen()
    {
        QFETCH(QString, mode);
        QFETCH(QString, examCode);
        QFETCH(QString, specimen);
        QFETCH(QStringList, list);
        QFETCH(QString, choice);
        QFETCH(QString, written);
        open(properties(examCode, specimen, mode), [&](frmSearchExam *s) {
            // The list is already filled from the opening properties, before anything is typed.
            QCOMPARE(listed(s), list);
            QVERIFY(s->lvwExams->isEnabled());
            // With the focus on the list from the start, a user can choose by keyboard straight
            // away.
            QVERIFY(s->lvwExams->hasFocus());
            // The last row is index 1 in a two-row list and index 0 in a single one. The
            // comparison above has already returned if the rows differ, so the item exists.
            QTreeWidgetItem *item = s->lvwExams->topLevelItem(list.size() - 1);
            s->lvwExams->setCurrentItem(item);
            if (choice == QLatin1String("select"))
                QTest::mouseClick(s->cmdSelect, Qt::LeftButton);
            else if (choice == QLatin1String("double-click")) {
                // A double click is a press, a release and a second press.
                const QPoint at = s->lvwExams->visualItemRect(item).center();
                // visualItemRect gives viewport coordinates, so the events go to the viewport and
                // not to the tree widget itself.
                QTest::mousePress(s->lvwExams->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(s->lvwExams->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(s->lvwExams->viewport(), Qt::LeftButton, {}, at);
            }
            else if (choice == QLatin1String("key"))
                QTest::keyClick(s->lvwExams, Qt::Key_X); // any character chooses
            else
                QTest::keyClick(s->lvwExams, Qt::Key_Return);
            QVERIFY(!s->isVisible());
        });
        QCOMPARE(m_receivers->written(), QStringList{written});
    }

    // Each way out must write Cancelled=1 alone, with no name or code, to the screen that the mode
    // picks.
    void leavingWithoutAChoiceIsCancel_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("written");
        QTest::newRow("Cancel") << "2" << "cancel" << "frmOutpatientRequestEntry: Cancelled=1";
        QTest::newRow("Esc") << "0" << "esc" << "frmLaboratoryProfile: Cancelled=1";
        QTest::newRow("the close box") << "4" << "close box" << "frmBuildSpecimenExam: Cancelled=1";
        QTest::newRow("the close box, exams") << "0" << "close box" << "frmLaboratoryProfile: Cancelled=1";
    }
    void leavingWithoutAChoiceIsCancel()
    {
        QFETCH(QString, mode);
        QFETCH(QString, how);
        QFETCH(QString, written);
        open(properties(QStringLiteral("804"), QString(), mode), [&](frmSearchExam *s) {
            if (how == QLatin1String("cancel"))
                QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
            else if (how == QLatin1String("esc"))
                QTest::keyClick(s->lvwExams, Qt::Key_Escape);
            else
                clickCloseBox(s);
            QVERIFY(!s->isVisible());
        });
        QCOMPARE(m_receivers->written(), QStringList{written});
    }

    void aSearchThatFindsNothingClearsTheList()
    {
        open(properties(QString(), QString(), QStringLiteral("0")), [&](frmSearchExam *s) {
            // An empty first search lists every exam.
            QVERIFY(s->lvwExams->topLevelItemCount() > 80);
            // The Down check further on needs the search box to hold the focus, which starts on
            // the list.
            s->txtSearchCriteria->setFocus();
            QTest::keyClicks(s->txtSearchCriteria, QStringLiteral("zzq"));
            QCOMPARE(s->txtSearchCriteria->text(), QStringLiteral("ZZQ"));
            QVERIFY(s->lvwExams->topLevelItemCount() > 80); // typing alone does not search
            // Return in the search box runs the search, whereas in the list it chooses the current
            // row.
            QTest::keyClick(s->txtSearchCriteria, Qt::Key_Return);
            QCOMPARE(s->lvwExams->topLevelItemCount(), 0);
            QVERIFY(!s->lvwExams->isEnabled());
            QVERIFY(!s->cmdSelect->isEnabled());
            QTest::keyClick(s->txtSearchCriteria, Qt::Key_Down); // nothing to go down to
            QVERIFY(s->txtSearchCriteria->hasFocus());

            // Without clearing, the new text would be added to the old and the search would be for
            // ZZQDENGUE.
            s->txtSearchCriteria->clear();
            QTest::keyClicks(s->txtSearchCriteria, QStringLiteral("dengue"));
            QTest::keyClick(s->txtSearchCriteria, Qt::Key_Return);
            QCOMPARE(listed(s), (QStringList{"407 DENGUE IGG/IGM", "406 DENGUE NS1 ANTIGEN", "906 DENGUE PANEL"}));
            QVERIFY(s->cmdSelect->isEnabled());
            s->txtSearchCriteria->setFocus();
            QTest::keyClick(s->txtSearchCriteria, Qt::Key_Down);
            QVERIFY(s->lvwExams->hasFocus());
            // Entering the list leaves its first row, 407, current, so one more Down reaches 406,
            // the exam expected below.
            QTest::keyClick(s->lvwExams, Qt::Key_Down);
            QTest::mouseClick(s->cmdSelect, Qt::LeftButton);
        });
        // The log holds only the final choice, so neither the failed search nor the repeated one
        // wrote anything.
        QCOMPARE(m_receivers->written(),
                 QStringList{"frmLaboratoryProfile: GetExam=DENGUE NS1 ANTIGEN, GetExamCode=406, Cancelled=0"});
    }

    // Shows the dialog twice with the same receivers, so both outcomes gather in one log entry:
    // the cancel first, then the choice.
    void everyShowingStartsAfresh()
    {
        open(properties(QStringLiteral("zzq"), QString(), QStringLiteral("0")), [&](frmSearchExam *s) {
            QCOMPARE(s->lvwExams->topLevelItemCount(), 0);
            QVERIFY(!s->lvwExams->isEnabled());
            QVERIFY(!s->cmdSelect->isEnabled());
            // Leaves typed text and three found rows behind before cancelling, so the second
            // showing would reveal anything carried over.
            QTest::keyClicks(s->txtSearchCriteria, QStringLiteral("dengue"));
            QTest::keyClick(s->txtSearchCriteria, Qt::Key_Return);
            QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
        });
        open(properties(QStringLiteral("901"), QString(), QStringLiteral("0")), [&](frmSearchExam *s) {
            // ExamCode drives the first search without appearing in the search box, which is empty
            // even though 901 was passed and DENGUE was typed before.
            QCOMPARE(s->txtSearchCriteria->text(), QString());
            QCOMPARE(listed(s), QStringList{"901 LIPID PROFILE"});
            QVERIFY(s->cmdSelect->isEnabled());
            // No row is selected first, so this also shows that the only row is already current on
            // opening.
            QTest::keyClick(s->lvwExams, Qt::Key_Return);
        });
        QCOMPARE(m_receivers->written(),
                 QStringList{"frmLaboratoryProfile: Cancelled=1, GetExam=LIPID PROFILE, GetExamCode=901, Cancelled=0"});
    }
};

// The moc output is included below because classes with Q_OBJECT are declared in this source file
// and not in a header.
LAB_TEST_MAIN(tst_SearchExam)
#include "tst_searchexam.moc"
