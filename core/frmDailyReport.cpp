/*
 * Puts up a small fixed dialog that turns one date and one button press into the shared answer in
 * reportPrompt(). The constructor builds the controls, Form_Load resets them for a new use, and
 * cmdOptions_Click writes the answer and closes. A closing without a button press comes in through
 * reject(), which hands it to the Exit path. The flag m_answered tells the two cases apart, so it
 * has to be set before the dialog closes.
 */
#include "core/frmDailyReport.h"

#include "core/reportprompts.h"
#include "platform/ui/twips.h"
#include "platform/dates/dates.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace core {

using ui::twipsRect;

frmDailyReport::frmDailyReport(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(QStringLiteral("Daily Transactions Report"));
    setFixedSize(ui::twipsSize(4800, 4560));

    lblHeading = new QLabel(QStringLiteral("Report Options"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont big = lblHeading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 3);
    lblHeading->setFont(big);
    lblHeading->setAlignment(Qt::AlignCenter);
    lblHeading->setGeometry(twipsRect(150, 150, 4500, 450));

    dtpReportDate = new QDateEdit(this);
    dtpReportDate->setObjectName(QStringLiteral("dtpReportDate"));
    dtpReportDate->setCalendarPopup(true);
    dtpReportDate->setDisplayFormat(dates::workstationFormat());
    dtpReportDate->setGeometry(twipsRect(1200, 750, 2400, 390));

    const char *captions[] = {"&IN Patients", "&OUT Patients", "&CASH Patients", "&ALL Patients", "E&xit"};
    for (int i = 0; i < 5; ++i) {
        cmdOptions[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdOptions[i]->setObjectName(QStringLiteral("cmdOptions_%1").arg(i));
        cmdOptions[i]->setAutoDefault(false);
        // The lambda keeps its own copy of i. That number is also the report type written to the
        // prompt, so the order of the captions decides what a button means.
        connect(cmdOptions[i], &QPushButton::clicked, this, [this, i]() { cmdOptions_Click(i); });
    }
    setCancelButton(cmdOptions[4]);
    cmdOptions[0]->setGeometry(twipsRect(300, 1350, 2025, 900));
    cmdOptions[1]->setGeometry(twipsRect(2475, 1350, 2025, 900));
    cmdOptions[2]->setGeometry(twipsRect(300, 2400, 2025, 900));
    cmdOptions[3]->setGeometry(twipsRect(2475, 2400, 2025, 900));
    cmdOptions[4]->setGeometry(twipsRect(1650, 3600, 1500, 600));
    dtpReportDate->setDate(QDate::currentDate());
}

void frmDailyReport::Form_Load()
{
    // Without this reset, a second use would still count as answered, and the close box would
    // leave the earlier answer standing in reportPrompt().
    m_answered = false;
    dtpReportDate->setDate(QDate::currentDate());
}

void frmDailyReport::cmdOptions_Click(int index)
{
    ReportPromptResults &r = reportPrompt();
    const QString day = ReportDateText(dtpReportDate->date());
    r.ReportDateFrom = day;
    r.ReportDateTo = day;
    r.DailyReportTypeIndex = QString::number(index);
    switch (index) {
    case 0: r.DailyReportTypeCaption = QStringLiteral("IN-PATIENT TRANSACTIONS"); break;
    case 1: r.DailyReportTypeCaption = QStringLiteral("OUT-PATIENT TRANSACTIONS"); break;
    case 2: r.DailyReportTypeCaption = QStringLiteral("CASH-PATIENT TRANSACTIONS"); break;
    case 3: r.DailyReportTypeCaption = QStringLiteral("ALL-PATIENT TRANSACTIONS"); break;
    // Index 4 lands here. The cancel mark replaces the day just written to ReportDateFrom;
    // ReportDateTo keeps that day.
    default: r.ReportDateFrom = ReportCancelled; break;
    }
    m_answered = true;
    if (index == 4)
        QDialog::reject();
    else
        accept();
}

// The first call goes through cmdOptions_Click(4), which sets m_answered and then names
// QDialog::reject() explicitly, so this override is not entered again.
void frmDailyReport::reject()
{
    // Escape presses Exit; the close box does the same.
    if (!m_answered)
        cmdOptions_Click(4);
    else
        QDialog::reject();
}

} // namespace core
