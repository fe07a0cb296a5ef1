/*
 * Holds two small screens that check or prepare data on the laboratory connection and then preview
 * a report. The census screen runs a stored procedure for today's date and shows the matching
 * report file, then closes. The verification screen looks up a document number and previews its
 * slip if the number is found, staying open afterwards. In both, a database error is shown to the
 * user and ends the action before a report is prepared.
 */
#include "core/frmInPatientCensus.h"

#include "core/reportengine.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/typing.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace core {

namespace {

// The separator of the workstation's short dates; "/" when its short date
// has none of the usual ones.
QString dateSeparator()
{
    // The first of the three signs found in the locale's short format wins: "M/d/yy" gives "/",
    // "dd.MM.yyyy" gives ".".
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format)
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'))
            return QString(c);
    return QStringLiteral("/");
}

} // namespace

frmInPatientCensus::frmInPatientCensus(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("In-Patient Census"));
    setExitQuestion();
    auto *layout = new QVBoxLayout(this);
    auto *report = new QGroupBox(QStringLiteral("Report"), this);
    auto *options = new QVBoxLayout(report);
    optByStation = new QRadioButton(QStringLiteral("Census By Station"), report);
    optByStation->setObjectName(QStringLiteral("optByStation"));
    optByName = new QRadioButton(QStringLiteral("Census By Name"), report);
    optByName->setObjectName(QStringLiteral("optByName"));
    optByStation->setChecked(true);
    options->addWidget(optByStation);
    options->addWidget(optByName);
    layout->addWidget(report);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *captions[] = {"&Ok", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdDate[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdDate[i]->setObjectName(QStringLiteral("cmdDate_%1").arg(i));
        connect(cmdDate[i], &QPushButton::clicked, this, [this, i] { cmdDate_Click(i); });
        buttons->addWidget(cmdDate[i]);
    }
    cmdDate[0]->setDefault(true);
    layout->addLayout(buttons);
    // Measured after the layout is complete, because the size hint comes from the widgets in it;
    // 300 by 150 is the lower limit.
    setFixedSize(sizeHint().expandedTo(QSize(300, 150)));
}

void frmInPatientCensus::Form_Load() { optByStation->setChecked(true); }

// The order year, month, day is fixed and month and day have two digits; just the separator
// follows the workstation. 5 March 2024 gives "2024-03-05" where the short date uses "-".
QString frmInPatientCensus::censusDate(const QDate &day)
{
    const QString sep = dateSeparator();
    return day.toString(QStringLiteral("yyyy")) + sep + day.toString(QStringLiteral("MM")) + sep
        + day.toString(QStringLiteral("dd"));
}

void frmInPatientCensus::cmdDate_Click(int index)
{
    if (index != 0) {
        close();
        return;
    }
    // Read once and used for both the procedure and the report file, so the prepared data and the
    // form that prints it cannot differ.
    const bool byStation = optByStation->isChecked();
    const QString procedure = byStation ? QStringLiteral("Patient_Data..sp_adm_censusbystation")
                                        : QStringLiteral("Patient_Data..sp_adm_censusallpatient");
    const QString file = byStation ? QStringLiteral("\\CensusByStation_Wyn.RPT") : QStringLiteral("\\CensusAllPatient_Wyn.RPT");
    // The workstation's day, whatever the server's clock says.
    const QString date = censusDate(QDate::currentDate());
    try {
        // Declared inside the try block, so it is gone before the handler puts up its message.
        ui::Hourglass wait;
        // Run for its effect on the server; the returned rows are not used. On an error the screen
        // stays open and no report is prepared.
        session().LabConnection->call(procedure, {date, QString()});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("The census cannot be prepared: "), QStringLiteral("In-Patient Census"));
        return;
    }
    // The report gets the very text the procedure got. Asking for the date a second time could
    // give another day around midnight.
    PrepareReport(ReportPath(file), QStringLiteral("Patient_Data"), {date});
    ShowReport(true, QStringLiteral("Census By Station"), false);
    close();
}

frmVerification::frmVerification(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("Cost Center Number Verification"));
    setExitQuestion();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter Document No."), this));
    txtDocNumber = new QLineEdit(this);
    txtDocNumber->setObjectName(QStringLiteral("txtDocNumber"));
    // Turns typed letters into capitals, so the number is looked up in that form.
    ui::typing(txtDocNumber).upperCase();
    layout->addWidget(txtDocNumber);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *captions[] = {"&View", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdView[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdView[i]->setObjectName(QStringLiteral("cmdView_%1").arg(i));
        connect(cmdView[i], &QPushButton::clicked, this, [this, i] { cmdView_Click(i); });
        buttons->addWidget(cmdView[i]);
    }
    cmdView[0]->setDefault(true);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(320, 120)));
}

void frmVerification::Form_Load() { txtDocNumber->clear(); }

void frmVerification::cmdView_Click(int index)
{
    if (index != 0) {
        close();
        return;
    }
    const QString document = txtDocNumber->text();
    // The block below ends the wait object before the later message or preview; known carries the
    // result out of it.
    bool known = false;
    {
        ui::Hourglass wait;
        try {
            db::Recordset rs = session().LabConnection->call(QStringLiteral("Laboratory..LAB_GET_COSTCENTERNUMBER"), {document});
            // One row is enough: a document counts as known when the procedure returns anything,
            // and the row's contents are not looked at.
            known = !rs.isEmpty();
            rs.close();
        } catch (const db::DbError &e) {
            ui::showDbError(e, QStringLiteral("The document cannot be checked: "), QStringLiteral("Cost Center Slip"));
            return;
        }
    }
    // The screen is left open with the number still in the box, so it can be corrected and tried
    // again.
    if (!known) {
        ui::critical(QStringLiteral("Invalid LAB Document!"), QStringLiteral("Cost Center Slip"));
        return;
    }
    const Session &s = session();
    // The values go by position: the document number first, then the hospital's title and address.
    PrepareReport(ReportPath(QStringLiteral("\\CostCenterNumber.RPT")), QStringLiteral("Laboratory"),
                  {document, s.HospitalTitle, s.HospitalAddress});
    ShowReport(false, QStringLiteral("Cost Center Nuber"), false);
}

} // namespace core
