// The histopathology request entry: each kind of request for each kind of
// patient entered, saved with its request form, found again in edit mode
// and changed; the refusals, the clearing rules, the picker's cancel and
// the failed save that keeps the entry.
#include "core/reportengine.h"
#include "histopath/clsSearchRequests.h"
#include "histopath/frmCytology.h"
#include "histopath/frmSearchRequests.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/settings/settings.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/screenhost.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/app/session.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace testsupport;
using histopath::frmCytology;

namespace {

// A patient of each type as the clerk types it, the number the request is
// stored under and what the header then shows.
struct Patient {
    int type;
    QString typed;
    QString idNum;
    QString hospNum;
    QString name;
    QString room;
};

struct Preview {
    QString file;
    QString caption;
    QStringList values;
    QString text;
    QStringList crowded;
};

// The box of the kind's panel that the tests write into and read back.
QPlainTextEdit *firstBox(frmCytology *s, int kind)
{
    return kind == 0 ? s->txtSpecimen : kind == 1 ? s->txtTissue : s->txtRenalTissue;
}
QPlainTextEdit *lastBox(frmCytology *s, int kind)
{
    return kind == 0 ? s->txtRemarks : kind == 1 ? s->txtQuestions : s->txtRenalQuestions;
}

} // namespace

Q_DECLARE_METATYPE(Patient)

class tst_Cytology : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    db::ConnectionPtr m_c;
    std::unique_ptr<LoggedInSession> m_session;
    QTemporaryDir m_out;
    QString m_admission;
    ui::WidgetScreenHost m_real;

    void open(bool editMode, std::function<void(frmCytology *)> work)
    {
        whenShown<frmCytology>(work);
        ui::screens().showModal(QStringLiteral("frmCytology"), {{QStringLiteral("EditMode"), editMode}});
    }
    // Chooses the kind and the patient type with the keyboard, types the
    // patient and presses Enter.
    static void choose(frmCytology *s, int kind, const Patient &p)
    {
        s->cboFormType->setFocus();
        s->cboFormType->setCurrentIndex(kind);
        s->cboPatientType->setCurrentIndex(p.type);
        QTest::keyClick(s->cboPatientType, Qt::Key_Return);
        QCOMPARE(s->focusWidget(), s->txtIdNum);
        s->txtIdNum->selectAll(); // as entering the box does
        QTest::keyClicks(s->txtIdNum, p.typed);
        QTest::keyClick(s->txtIdNum, Qt::Key_Return);
    }
    // Writes the text into a box as the user does: a click into it, typing.
    static void typeInto(QPlainTextEdit *box, const QString &text)
    {
        QWidget *page = box;
        while (page && !qobject_cast<QTabWidget *>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
            page = page->parentWidget();
        if (page)
            if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget()))
                tabs->setCurrentWidget(page);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    qint64 count(const QString &table)
    {
        return m_c->query(QStringLiteral("SELECT COUNT(*) FROM Laboratory..%1").arg(table)).number(0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(reportfixture::keepPrintsOffPrinters());
        m_db = std::make_unique<TestDatabase>(true);
        m_c = m_db->open();
        m_admission = m_c->query(QStringLiteral("SELECT p.IdNum FROM Patient_Data..tbPatient p WHERE p.DcrDate IS NULL "
                                                "AND p.AttendingDoctor IS NOT NULL ORDER BY p.IdNum LIMIT 1"))
                          .text(0);
        QVERIFY(!m_admission.isEmpty());
        // A visit billed today: its account is closed.
        m_c->execute(QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                                    "ERVisit, CurrentVisit, AttendingDoctor, PatientType, EmployeeID) "
                                    "VALUES ('O2900099', '100902', ?, ?, ?, 0, 1, '1011', 'P', 'E0103')"),
                     {dates::stored(QDateTime::currentDateTime().addSecs(-7200)),
                      dates::stored(QDateTime::currentDateTime().addSecs(-3600)),
                      dates::stored(QDateTime::currentDateTime().addSecs(-3600))});
    }
    void cleanupTestCase() { m_c.reset(); }
    void init()
    {
        m_session = std::make_unique<LoggedInSession>(m_c, QStringLiteral("AJ"));
        m_session->useRealScreens();
        hospital::AdmissionRecord open;
        open.IDNumber = m_admission;
        open.OkeyLab = true;
        m_session->components.patientSearch->admissions.insert(m_admission, open);
        hospital::AdmissionRecord closed = open;
        closed.IDNumber = QStringLiteral("999001");
        closed.BillingDate = QDateTime::currentDateTime();
        m_session->components.patientSearch->admissions.insert(QStringLiteral("999001"), closed);
        hospital::AdmissionRecord cash = open;
        cash.IDNumber = QStringLiteral("999002");
        cash.OkeyLab = false;
        m_session->components.patientSearch->admissions.insert(QStringLiteral("999002"), cash);

        const auto app = settings::laboratoryApplication();
        settings::setValue(app, QStringLiteral("Reports"), QStringLiteral("Folder"),
                           QDir(reportfixture::sourceDir()).filePath(QStringLiteral("reports")));
        settings::setValue(app, QStringLiteral("Printing"), QStringLiteral("OutputFolder"), m_out.path());
    }
    void cleanup() { m_session.reset(); }

    void openingState()
    {
        bool cytologyShown = false, walkIn = false, saveOff = false, surgicalOff = false, controlOff = false;
        m_session->messages.answer(ui::Answer::Yes);
        open(false, [&](frmCytology *s) {
            cytologyShown = s->fraCytology->isVisible() && !s->fraSurgical->isVisible() && !s->fraRenalBiopsy->isVisible();
            walkIn = s->cboPatientType->currentText() == QLatin1String("Walk In Patients");
            saveOff = !s->cmdSave->isEnabled();
            controlOff = !s->txtControlNum->isEnabled();
            s->cboFormType->setCurrentIndex(1);
            surgicalOff = s->fraSurgical->isVisible() && !s->fraSurgical->isEnabled();
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        QVERIFY(cytologyShown);
        QVERIFY(walkIn);
        QVERIFY(saveOff);
        QVERIFY(surgicalOff);
        QVERIFY(controlOff);
        QCOMPARE(m_session->messages.last(), QStringLiteral("Are you sure you want to exit without saving?"));
        QCOMPARE(m_session->messages.shown.last().icon, ui::Icon::Critical);
        QCOMPARE(m_session->messages.shown.last().title, QStringLiteral("Exit without saving"));
    }

    // Each kind for each type of patient: entered, saved under a new
    // control number with its request form, found again in edit mode by
    // that number, changed and saved again under it.
    void eachKindForEachPatient_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Patient>("patient");
        const QList<QPair<const char *, Patient>> patients = {
            {"walk-in", {0, QStringLiteral("w1001"), QStringLiteral("W1001"), QStringLiteral("W1001"), QString(),
                         QStringLiteral("OPD")}},
            {"OPD", {1, QStringLiteral("o2900001"), QStringLiteral("O2900001"), QStringLiteral("100901"),
                     QStringLiteral("DELA PAZ, MA. LOURDES GUEVARRA"), QString()}},
            {"confined", {2, QString(), QString(), QString(), QString(), QString()}},
            {"regular", {3, QStringLiteral("100902"), QStringLiteral("T100902C"), QStringLiteral("100902"),
                         QStringLiteral("VILLANUEVA, CARMELITA OCAMPO"), QString()}},
        };
        const char *kinds[] = {"cytology", "surgical", "renal"};
        for (int kind = 0; kind < 3; ++kind)
            for (const auto &[name, p] : patients)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kinds[kind]), QLatin1String(name))))
                    << kind << p;
    }
    void eachKindForEachPatient()
    {
        QFETCH(int, kind);
        QFETCH(Patient, patient);
        if (patient.type == 2) {
            patient.typed = m_admission;
            patient.idNum = m_admission;
            patient.hospNum = m_c->query(QStringLiteral("SELECT HospNum FROM Patient_Data..tbPatient WHERE IdNum = ?"),
                                         {m_admission})
                                  .text(0);
        }
        const QString tables[] = {QStringLiteral("tbLabCytologyRequest"), QStringLiteral("tbLabSurgicalRequest"),
                                  QStringLiteral("tbLabRenalRequest")};
        const QString keys[] = {QStringLiteral("ControlNum"), QStringLiteral("ControlNum"), QStringLiteral("RenalNum")};
        const QString firstColumn[] = {QStringLiteral("Specimen"), QStringLiteral("SourceOfTissue"),
                                       QStringLiteral("RenalTissue")};
        const QString lastColumn[] = {QStringLiteral("Remarks"), QStringLiteral("Questions"),
                                      QStringLiteral("RenalQuestions")};
        const qint64 before = count(tables[kind]);

        Preview preview;
        m_session->screens.emplace();
        m_session->screens->respond(QStringLiteral("frmReportViewer"), [&](const ScreenRequest &request) {
            const reports::Report *r = core::CurrentReport();
            preview.file = r->name();
            preview.caption = request.property(QStringLiteral("Caption")).toString();
            for (int i = 0; i < r->parameterCount(); ++i)
                preview.values << r->parameterValue(i).toString();
            const QString pdf = QDir(m_out.path()).filePath(QStringLiteral("form.pdf"));
            reports::writePdf(*r, pdf);
            preview.text = reportfixture::squeezed(reportfixture::pdfText(pdf));
            preview.crowded = reportfixture::crowdedTexts(*reports::layoutDocument(*r));
            return ui::ScreenResult{true, {}};
        });
        // The real screens, the viewer answered as above.
        for (const QString &name : {QStringLiteral("frmCytology"), QStringLiteral("frmSearchRequests")})
            m_session->screens->respond(name, [this](const ScreenRequest &request) {
                return m_real.showModal(request.name, request.properties);
            });

        QString shownName, shownRoom, controlNumber;
        whenModal([&](QWidget *w) {
            auto *s = qobject_cast<frmCytology *>(w);
            choose(s, kind, patient);
            QCOMPARE(s->txtIdNum->text(), patient.idNum);
            QCOMPARE(s->txtHospNum->text(), patient.hospNum);
            shownName = s->txtName->text();
            shownRoom = s->txtRoom->text();
            QVERIFY(s->cmdSave->isEnabled());
            typeInto(firstBox(s, kind), QStringLiteral("LEFT BREAST MASS, 2 CM"));
            typeInto(lastBox(s, kind), QStringLiteral("  O'BRIEN's question?  "));
            if (kind == 0) {
                QTest::mouseClick(s->PreCytology, Qt::LeftButton);
                QVERIFY(s->dtpPreCytology->isEnabled());
                s->dtpPreCytology->setDate(QDate(2025, 11, 14));
            }
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
        });
        ui::screens().showModal(QStringLiteral("frmCytology"), {{QStringLiteral("EditMode"), false}});

        QCOMPARE(count(tables[kind]), before + 1);
        const db::Recordset row = m_c->query(
            QStringLiteral("SELECT * FROM Laboratory..%1 ORDER BY RequestDate DESC, %2 DESC LIMIT 1").arg(tables[kind], keys[kind]));
        controlNumber = row.text(keys[kind]);
        QCOMPARE(controlNumber.left(1), QStringList({"C", "S", "R"}).at(kind));
        QCOMPARE(row.text(QStringLiteral("IdNum")), patient.idNum);
        QCOMPARE(row.text(QStringLiteral("HospNum")), patient.hospNum);
        QCOMPARE(row.text(firstColumn[kind]), QStringLiteral("LEFT BREAST MASS, 2 CM"));
        QCOMPARE(row.text(lastColumn[kind]), QStringLiteral("  O'BRIEN's question?  ")); // as typed
        if (kind == 2) // no transplant date chosen: none stored
            QVERIFY(row.value(QStringLiteral("DateOfTransplant")).isNull());
        if (kind == 0) {
            QCOMPARE(row.number(QStringLiteral("PrevCytology")), 1.0);
            QCOMPARE(row.text(QStringLiteral("PrevCDate")), QStringLiteral("2025-11-14"));
        }

        // The form of the kind, its number and what a reader sees on it.
        const QString files[] = {QStringLiteral("LabRequestForm_Cytology.rpt"), QStringLiteral("LabRequestForm_Surgical.rpt"),
                                 QStringLiteral("LabRequestForm_Renal.rpt")};
        const QString headings[] = {QStringLiteral("CYTOLOGY EXAMINATION REQUEST"),
                                    QStringLiteral("SURGICAL PATHOLOGY CONSULTATION REQUEST"),
                                    QStringLiteral("REQUEST FOR RENAL BIOPSY CONSULTATION")};
        QCOMPARE(preview.file.toLower(), files[kind].toLower());
        QCOMPARE(preview.caption, QStringLiteral("Cytology Request Form"));
        QCOMPARE(preview.values.size(), 6);
        QCOMPARE(preview.values.at(5), controlNumber);
        QCOMPARE(preview.values.at(0), m_session->user->EmployeeName());
        QVERIFY2(preview.text.contains(headings[kind]), qPrintable(preview.text));
        QVERIFY(preview.text.contains(controlNumber));
        QVERIFY(preview.text.contains(QStringLiteral("LEFT BREAST MASS, 2 CM")));
        QVERIFY(preview.text.contains(QStringLiteral("O'BRIEN's question?")));
        QVERIFY2(preview.text.contains(shownName.simplified()), qPrintable(shownName));
        if (!preview.values.at(4).isEmpty())
            QVERIFY(preview.text.contains(preview.values.at(4))); // the physician
        QVERIFY2(preview.crowded.isEmpty(), qPrintable(preview.crowded.join(QLatin1Char('\n'))));

        // Edit mode: the patient, Enter in the control number, the picker's
        // choice, a change, Save: the same request under the same number.
        bool loaded = false;
        whenModal([&](QWidget *w) {
            auto *s = qobject_cast<frmCytology *>(w);
            QVERIFY(s->txtControlNum->isEnabled());
            choose(s, kind, patient);
            QVERIFY(s->focusWidget() == s->txtControlNum);
            whenModal([&](QWidget *picker) {
                auto *p = qobject_cast<histopath::frmSearchRequests *>(picker);
                QTest::keyClicks(p->txtSearch, controlNumber);
                QTest::keyClick(p->txtSearch, Qt::Key_Return);
                QTest::keyClick(p->grdTable, Qt::Key_Return);
            });
            QTest::keyClick(s->txtControlNum, Qt::Key_Return);
            QCOMPARE(s->txtControlNum->text(), controlNumber);
            QCOMPARE(s->txtIdNum->text(), patient.idNum);
            QCOMPARE(s->txtHospNum->text(), patient.hospNum);
            loaded = firstBox(s, kind)->toPlainText() == QLatin1String("LEFT BREAST MASS, 2 CM")
                && lastBox(s, kind)->toPlainText() == QLatin1String("  O'BRIEN's question?  ");
            if (kind == 0)
                loaded = loaded && s->PreCytology->isChecked() && s->dtpPreCytology->date() == QDate(2025, 11, 14);
            QVERIFY(s->focusWidget() == s->cmdClose);
            typeInto(firstBox(s, kind), QStringLiteral("RIGHT BREAST MASS"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
        });
        ui::screens().showModal(QStringLiteral("frmCytology"), {{QStringLiteral("EditMode"), true}});
        QVERIFY(loaded);
        QCOMPARE(count(tables[kind]), before + 1);
        const db::Recordset again = m_c->query(
            QStringLiteral("SELECT * FROM Laboratory..%1 WHERE %2 = ?").arg(tables[kind], keys[kind]), {controlNumber});
        QCOMPARE(again.text(firstColumn[kind]), QStringLiteral("RIGHT BREAST MASS"));
        QCOMPARE(again.text(QStringLiteral("IdNum")), patient.idNum);
        QCOMPARE(preview.values.at(5), controlNumber);
        QCOMPARE(m_session->messages.shown.size(), 0);
    }

    // A visit billed today and a closed or cash-basis admission are not
    // taken: the first says so, the others say nothing.
    void refusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("OPD billed today") << 1 << "O2900099" << "Closed Bill";
        QTest::newRow("confined, account closed") << 2 << "999001" << "";
        QTest::newRow("confined, not cleared for laboratory charges") << 2 << "999002" << "";
    }
    void refusals()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QString idNum, hospNum;
        bool saveOn = true;
        open(false, [&](frmCytology *s) {
            choose(s, 0, {type, typed, {}, {}, {}, {}});
            idNum = s->txtIdNum->text();
            hospNum = s->txtHospNum->text();
            saveOn = s->cmdSave->isEnabled();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        QCOMPARE(idNum, typed);
        QCOMPARE(hospNum, QString());
        QVERIFY(!saveOn);
        const QStringList titles = [&] {
            QStringList t;
            for (const ui::Message &m : m_session->messages.shown)
                t << m.title;
            return t;
        }();
        if (message.isEmpty()) {
            QCOMPARE(titles, QStringList{QStringLiteral("Exit without saving")});
        } else {
            QCOMPARE(titles.first(), message);
            QCOMPARE(m_session->messages.shown.first().text,
                     QStringLiteral("Cannot post charges because the patient's account has already been closed. \r\n"
                                    "Please contact BILLING DEPARTMENT for further instructions."));
            QCOMPARE(m_session->messages.shown.first().icon, ui::Icon::Exclamation);
        }
    }

    // A visit billed on another day is taken.
    void visitBilledEarlierIsTaken()
    {
        QString hospNum;
        open(false, [&](frmCytology *s) {
            choose(s, 0, {1, QStringLiteral("O2900002"), {}, {}, {}, {}});
            hospNum = s->txtHospNum->text();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        QCOMPARE(hospNum, QStringLiteral("100902"));
    }

    // Typing into the patient number empties the header and the three
    // panels; the surgical and renal dates stay. Switching the kind keeps
    // what was typed; another patient type empties the patient number.
    void clearingRules()
    {
        QString afterKindSwitch, afterTyping, headerAfterTyping, afterPatientType, remarksAfter;
        bool previousAfter = true, surgicalReachable = true;
        QDate preDateAfter;
        QDateTime operationBefore, operationAfter;
        QDate renalBefore, renalAfter;
        open(false, [&](frmCytology *s) {
            choose(s, 0, {0, QStringLiteral("W1001"), {}, {}, {}, {}});
            typeInto(s->txtSpecimen, QStringLiteral("SPUTUM"));
            typeInto(s->txtRemarks, QStringLiteral("SECOND SAMPLE"));
            QTest::mouseClick(s->PreCytology, Qt::LeftButton);
            s->dtpPreCytology->setDate(QDate(2025, 1, 2));
            s->cboFormType->setCurrentIndex(1);
            typeInto(s->txtTissue, QStringLiteral("GALLBLADDER"));
            s->dtpDateOfOperation->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
            operationBefore = s->dtpDateOfOperation->dateTime();
            s->cboFormType->setCurrentIndex(2);
            typeInto(s->txtRenalTissue, QStringLiteral("KIDNEY"));
            s->dtpRenalDateOfOperation->setDate(QDate(2026, 11, 30));
            renalBefore = s->dtpRenalDateOfOperation->date();
            s->cboFormType->setCurrentIndex(0);
            afterKindSwitch = s->txtSpecimen->toPlainText();

            s->txtIdNum->setFocus();
            QTest::keyClick(s->txtIdNum, Qt::Key_End);
            QTest::keyClicks(s->txtIdNum, QStringLiteral("1"));
            afterTyping = s->txtSpecimen->toPlainText() + s->txtTissue->toPlainText() + s->txtRenalTissue->toPlainText();
            headerAfterTyping = s->txtHospNum->text() + s->txtName->text() + s->txtRoom->text();
            remarksAfter = s->txtRemarks->toPlainText();
            previousAfter = s->PreCytology->isChecked();
            preDateAfter = s->dtpPreCytology->date();
            operationAfter = s->dtpDateOfOperation->dateTime();
            renalAfter = s->dtpRenalDateOfOperation->date();
            s->cboFormType->setCurrentIndex(1);
            surgicalReachable = s->fraSurgical->isEnabled();

            s->cboPatientType->setCurrentIndex(3);
            afterPatientType = s->txtIdNum->text();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        QCOMPARE(afterKindSwitch, QStringLiteral("SPUTUM"));
        QCOMPARE(afterTyping, QString());
        QCOMPARE(headerAfterTyping, QString());
        QCOMPARE(remarksAfter, QString());
        QVERIFY(!previousAfter);
        QCOMPARE(preDateAfter, QDate::currentDate());
        QCOMPARE(operationAfter, operationBefore);
        QCOMPARE(renalAfter, renalBefore);
        QVERIFY(!surgicalReachable);
        QCOMPARE(afterPatientType, QString());
    }

    // Typed text: the patient and control numbers in capitals, an
    // apostrophe kept as typed.
    void typing()
    {
        QString idNum, control, specimen;
        open(true, [&](frmCytology *s) {
            s->txtIdNum->setFocus();
            QTest::keyClicks(s->txtIdNum, QStringLiteral("o29x"));
            idNum = s->txtIdNum->text();
            QTest::keyClicks(s->txtControlNum, QStringLiteral("c12"));
            control = s->txtControlNum->text();
            QTest::keyClicks(s->txtSpecimen, QStringLiteral("d'souza's"));
            specimen = s->txtSpecimen->toPlainText();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        QCOMPARE(idNum, QStringLiteral("O29X"));
        QCOMPARE(control, QStringLiteral("C12"));
        QCOMPARE(specimen, QStringLiteral("d'souza's"));
    }

    // Edit mode with no saved request of the kind: "No items found", then
    // the exit question, whose No keeps the screen open. The picker left
    // without a choice loads nothing.
    void editModeWithoutAChoice()
    {
        QStringList texts;
        bool stayed = false;
        QString specimenAfterCancel, controlAfterCancel;
        m_session->messages.answer(ui::Answer::Ok);
        m_session->messages.answer(ui::Answer::No);
        open(true, [&](frmCytology *s) {
            choose(s, 2, {3, QStringLiteral("100903"), {}, {}, {}, {}}); // no renal request
            QTest::keyClick(s->txtControlNum, Qt::Key_Return);
            stayed = s->isVisible();
            texts = m_session->messages.texts();

            // The demo patient 100901's surgical request, the picker closed.
            s->cboPatientType->setCurrentIndex(3);
            choose(s, 1, {3, QStringLiteral("100901"), {}, {}, {}, {}});
            typeInto(s->txtTissue, QStringLiteral("TYPED"));
            whenModal([](QWidget *picker) { QTest::keyClick(picker, Qt::Key_Escape); });
            QTest::keyClick(s->txtControlNum, Qt::Key_Return);
            specimenAfterCancel = s->txtTissue->toPlainText();
            controlAfterCancel = s->txtControlNum->text();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        QVERIFY(stayed);
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0), QStringLiteral("There are no existing Request For Renal Biopsy Consultation yet. \r\n"
                                             "Click go to Data Entry Menu then Click '*Histopath Request Form Entry*' "
                                             "button to generate new request."));
        QCOMPARE(m_session->messages.shown.at(0).title, QStringLiteral("No items found"));
        QCOMPARE(texts.at(1), QStringLiteral("Are you sure you want to exit without saving?"));
        QCOMPARE(specimenAfterCancel, QStringLiteral("TYPED"));
        QCOMPARE(controlAfterCancel, QString());
    }

    // A request chosen in the picker that is gone when it is read: the
    // kind's "not found" message, nothing loaded.
    void chosenRequestNotFound_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("cytology") << 0 << "C9999990" << "Cytology Request Form not found!";
        QTest::newRow("surgical") << 1 << "S9999990" << "Surgical Request Form not found!";
        QTest::newRow("renal") << 2 << "R9999990" << "Renal Biopsy Request Form not found!";
    }
    void chosenRequestNotFound()
    {
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QString, message);
        m_session->screens.emplace();
        m_session->screens->respond(QStringLiteral("frmCytology"), [this](const ScreenRequest &request) {
            return m_real.showModal(request.name, request.properties);
        });
        m_session->screens->respond(QStringLiteral("frmSearchRequests"), [number](const ScreenRequest &) {
            histopath::SelectedControlNumber = number;
            return ui::ScreenResult{true, {}};
        });
        QString control;
        whenShown<frmCytology>([&](frmCytology *s) {
            choose(s, kind, {0, QStringLiteral("W1001"), {}, {}, {}, {}}); // the demo walk-in has a renal request
            if (kind != 2)
                m_c->execute(QStringLiteral("INSERT INTO Laboratory..%1 (ControlNum, IdNum, RequestDate) VALUES "
                                            "(?, 'W1001', '2026-12-01 08:00:00')")
                                 .arg(kind == 0 ? QStringLiteral("tbLabCytologyRequest") : QStringLiteral("tbLabSurgicalRequest")),
                             {QStringLiteral("%1000001").arg(kind == 0 ? 'X' : 'Y')});
            QTest::keyClick(s->txtControlNum, Qt::Key_Return);
            control = s->txtControlNum->text();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        ui::screens().showModal(QStringLiteral("frmCytology"), {{QStringLiteral("EditMode"), true}});
        QCOMPARE(m_session->messages.shown.first().text, message);
        QCOMPARE(m_session->messages.shown.first().title, QStringLiteral("File Not Found"));
        QCOMPARE(m_session->messages.shown.first().icon, ui::Icon::Exclamation);
        QCOMPARE(control, QString());
    }

    // A renal request takes its number in the save's transaction: a failed
    // save is told once and issues no number.
    void failedRenalSaveIssuesNoNumber()
    {
        const QString last = QStringLiteral("SELECT LastNumber FROM Laboratory..tbLabHistopathNumber WHERE Kind = '2'");
        const qint64 before = m_c->query(last).number(0);
        FailingInsert failing(*m_c, QStringLiteral("Laboratory..tbLabRenalRequest"), QStringLiteral("RenalTissue"),
                              QStringLiteral("KIDNEY, RIGHT"), QStringLiteral("disk full"));
        bool stayed = false;
        QString control, tissue;
        open(false, [&](frmCytology *s) {
            choose(s, 2, {0, QStringLiteral("W1001"), {}, {}, {}, {}});
            typeInto(s->txtRenalTissue, QStringLiteral("KIDNEY, RIGHT"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            stayed = s->isVisible();
            control = s->txtControlNum->text();
            tissue = s->txtRenalTissue->toPlainText();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        failing.remove();
        QVERIFY(stayed);
        QCOMPARE(control, QString());
        QCOMPARE(tissue, QStringLiteral("KIDNEY, RIGHT"));
        QCOMPARE(m_c->query(last).number(0), before);
        QCOMPARE(m_session->messages.shown.size(), 2); // the error, then the exit question
        QVERIFY(m_session->messages.shown.first().text.startsWith(QStringLiteral("Error: ")));
    }

    // A tab of the renal panel puts the focus into its first box; Enter on
    // "Previous Cytology" moves on as Tab; the tick enables its date.
    void keyboard()
    {
        QWidget *afterTab = nullptr, *afterEnter = nullptr;
        bool dateOff = false, dateOn = false;
        open(false, [&](frmCytology *s) {
            choose(s, 2, {0, QStringLiteral("W1001"), {}, {}, {}, {}});
            s->sstbRenal->setCurrentIndex(3);
            afterTab = s->focusWidget();
            s->cboFormType->setCurrentIndex(0);
            dateOff = !s->dtpPreCytology->isEnabled();
            s->PreCytology->setFocus();
            QTest::keyClick(s->PreCytology, Qt::Key_Space);
            dateOn = s->dtpPreCytology->isEnabled();
            QTest::keyClick(s->PreCytology, Qt::Key_Return);
            afterEnter = s->focusWidget();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        auto *screen = qobject_cast<frmCytology *>(ui::ScreenRegistry::instance().existing(QStringLiteral("frmCytology")));
        QVERIFY(screen);
        QCOMPARE(afterTab, screen->txtUrinalysisResult);
        QVERIFY(dateOff);
        QVERIFY(dateOn);
        QVERIFY(afterEnter == screen->dtpPreCytology || screen->dtpPreCytology->isAncestorOf(afterEnter));
    }

    // A save that fails keeps the screen and what was typed; a new
    // request's number is rolled back with it. A control number typed in
    // edit mode that is another patient's request is refused.
    void failedSaveKeepsTheEntry()
    {
        const qint64 lastBefore = m_c->query(QStringLiteral("SELECT LastNumber FROM Laboratory..tbLabHistopathNumber "
                                                            "WHERE Kind = '1'"))
                                      .number(0);
        FailingInsert failing(*m_c, QStringLiteral("Laboratory..tbLabSurgicalRequest"), QStringLiteral("SourceOfTissue"),
                              QStringLiteral("APPENDIX"), QStringLiteral("disk full"));
        bool stayed = false;
        QString tissue, control;
        open(false, [&](frmCytology *s) {
            choose(s, 1, {0, QStringLiteral("W1001"), {}, {}, {}, {}});
            typeInto(s->txtTissue, QStringLiteral("APPENDIX"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            stayed = s->isVisible();
            tissue = s->txtTissue->toPlainText();
            control = s->txtControlNum->text();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        failing.remove();
        QVERIFY(stayed);
        QCOMPARE(tissue, QStringLiteral("APPENDIX"));
        QCOMPARE(control, QString());
        QVERIFY2(m_session->messages.shown.first().text.startsWith(QStringLiteral("Error: ")), qPrintable(m_session->messages.shown.first().text));
        QVERIFY(m_session->messages.shown.first().text.contains(QStringLiteral("disk full")));
        QCOMPARE(m_session->messages.shown.first().icon, ui::Icon::None);
        QCOMPARE(m_c->query(QStringLiteral("SELECT LastNumber FROM Laboratory..tbLabHistopathNumber WHERE Kind = '1'"))
                     .number(0),
                 lastBefore);
        QVERIFY(!m_session->screens || !m_session->screens->names().contains(QStringLiteral("frmReportViewer")));

        // The demo walk-in's renal request number typed for another patient.
        m_session->messages.clear();
        const qint64 renalRows = count(QStringLiteral("tbLabRenalRequest"));
        QString refusal;
        open(true, [&](frmCytology *s) {
            choose(s, 2, {3, QStringLiteral("100901"), {}, {}, {}, {}});
            QTest::keyClicks(s->txtControlNum, QStringLiteral("R0000001"));
            typeInto(s->txtRenalTissue, QStringLiteral("NOT W1001'S"));
            QTest::mouseClick(s->cmdSave, Qt::LeftButton);
            refusal = m_session->messages.last();
            stayed = s->isVisible();
            m_session->messages.answer(ui::Answer::Yes);
            QTest::mouseClick(s->cmdClose, Qt::LeftButton);
        });
        QVERIFY(stayed);
        QCOMPARE(refusal, QStringLiteral("Error: Control number R0000001 is the renal biopsy request of another patient."));
        QCOMPARE(count(QStringLiteral("tbLabRenalRequest")), renalRows);
        QCOMPARE(m_c->query(QStringLiteral("SELECT IdNum, RenalTissue FROM Laboratory..tbLabRenalRequest WHERE RenalNum = "
                                           "'R0000001'"))
                     .text(1),
                 QStringLiteral("KIDNEY, LEFT, LOWER POLE"));
    }
};

LAB_TEST_MAIN(tst_Cytology)
#include "tst_cytology.moc"
