#include "core/frmInPatientCensus.h"

#include "core/reportengine.h"
#include "core/screenhelpers.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

#include <QCloseEvent>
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

Qt::WindowFlags fixedDialog()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint;
}

bool askToExit() { return ui::askYesNo(QStringLiteral("Are you sure you want to exit?"), QStringLiteral("Message")); }

// The separator of the workstation's short dates; "/" when its short date
// has none of the usual ones.
QString dateSeparator()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format)
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'))
            return QString(c);
    return QStringLiteral("/");
}

} // namespace

frmInPatientCensus::frmInPatientCensus(QWidget *parent) : QDialog(parent, fixedDialog())
{
    setObjectName(QStringLiteral("frmInPatientCensus"));
    setWindowTitle(QStringLiteral("In-Patient Census"));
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
    setFixedSize(sizeHint().expandedTo(QSize(300, 150)));
}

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
    const bool byStation = optByStation->isChecked();
    const QString procedure = byStation ? QStringLiteral("Patient_Data..sp_adm_censusbystation")
                                        : QStringLiteral("Patient_Data..sp_adm_censusallpatient");
    const QString file = byStation ? QStringLiteral("\\CensusByStation_Wyn.RPT") : QStringLiteral("\\CensusAllPatient_Wyn.RPT");
    // The workstation's day, whatever the server's clock says.
    const QString date = censusDate(QDate::currentDate());
    try {
        ui::Hourglass wait;
        session().LabConnection->call(procedure, {date, QString()});
    } catch (const db::DbError &e) {
        ui::critical(QStringLiteral("The census cannot be prepared: ") + e.providerText(), QStringLiteral("In-Patient Census"));
        return;
    }
    PrepareReport(ReportPath(file), QStringLiteral("Patient_Data"), {date});
    ShowReport(true, QStringLiteral("Census By Station"), false);
    close();
}

void frmInPatientCensus::closeEvent(QCloseEvent *event)
{
    if (askToExit())
        event->accept();
    else
        event->ignore();
}

void frmInPatientCensus::reject() { close(); }

frmVerification::frmVerification(QWidget *parent) : QDialog(parent, fixedDialog())
{
    setObjectName(QStringLiteral("frmVerification"));
    setWindowTitle(QStringLiteral("Cost Center Number Verification"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter Document No."), this));
    txtDocNumber = new QLineEdit(this);
    txtDocNumber->setObjectName(QStringLiteral("txtDocNumber"));
    UpperCaseTyping(txtDocNumber);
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

void frmVerification::cmdView_Click(int index)
{
    if (index != 0) {
        close();
        return;
    }
    const QString document = txtDocNumber->text();
    bool known = false;
    {
        ui::Hourglass wait;
        try {
            db::Recordset rs = session().LabConnection->call(QStringLiteral("Laboratory..LAB_GET_COSTCENTERNUMBER"), {document});
            known = !rs.isEmpty();
            rs.close();
        } catch (const db::DbError &e) {
            ui::critical(QStringLiteral("The document cannot be checked: ") + e.providerText(), QStringLiteral("Cost Center Slip"));
            return;
        }
    }
    if (!known) {
        ui::critical(QStringLiteral("Invalid LAB Document!"), QStringLiteral("Cost Center Slip"));
        return;
    }
    const Session &s = session();
    PrepareReport(ReportPath(QStringLiteral("\\CostCenterNumber.RPT")), QStringLiteral("Laboratory"),
                  {document, s.HospitalTitle, s.HospitalAddress});
    ShowReport(false, QStringLiteral("Cost Center Nuber"), false);
}

void frmVerification::closeEvent(QCloseEvent *event)
{
    if (askToExit())
        event->accept();
    else
        event->ignore();
}

void frmVerification::reject() { close(); }

} // namespace core
