#pragma once

#include "platform/ui/screen.h"

#include <array>

class QDateEdit;
class QLabel;
class QPushButton;

namespace core {

// "Daily Transactions Report": one day and a patient type. Each patient-type
// button writes the day into ReportDateFrom and ReportDateTo, its index into
// DailyReportTypeIndex and its heading into DailyReportTypeCaption, and
// closes; Exit (also Escape and the close box) writes "CANCEL" into
// ReportDateFrom and "4" into DailyReportTypeIndex. No properties.
class frmDailyReport : public ui::Screen {
    Q_OBJECT
public:
    explicit frmDailyReport(QWidget *parent = nullptr);

    // Today's date, no answer given yet.
    void Form_Load() override;

    QLabel *lblHeading;
    QDateEdit *dtpReportDate;
    // 0 in-patients, 1 out-patients, 2 cash patients, 3 all patients, 4 Exit.
    std::array<QPushButton *, 5> cmdOptions{};

    void cmdOptions_Click(int index);

public slots:
    void reject() override;

private:
    bool m_answered = false;
};

} // namespace core
