#pragma once

#include "platform/ui/screen.h"

#include <QString>

#include <array>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace core {

// "Date Entry": asks for the dates or the year of a report and leaves the
// answer in reportPrompt() (reportprompts.h). The caller arranges it
// through two properties, set by the screen host before it shows:
//   Title        the text of lblTitle (the report's name; "Report Date"
//                when not set)
//   Arrangement  which controls it shows, one of
//     "DateRange"              Start and End Date (the arrangement when not set)
//     "StartDateOnly"          the same with dtEnd disabled
//     "DateRangeWithDivision"  the same with the division list cboDiv,
//                              which nothing reads
//     "YearDivision"           the report year and the division
//     "YearOnly"               the report year alone
//     "YearSemester"           the report year and the semester
//     "DateTimeRange"          start and end date with their times
// OK writes what the arrangement shows (see cmdDate_Click); Cancel, Escape
// and the close box all write "CANCEL" into ReportDateFrom and nothing else.
// Every use starts from the initial layout, with the caller's title and
// arrangement, and from the values that loading sets; closing drops both.
class frmDateEntry : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Arrangement READ Arrangement WRITE setArrangement)
public:
    explicit frmDateEntry(QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

    QString Title() const;
    void setTitle(const QString &title);
    QString Arrangement() const { return m_arrangement; }
    void setArrangement(const QString &arrangement);

    QLabel *lblTitle;
    QGroupBox *fraNoTime;
    QDateEdit *dtStart;
    QDateEdit *dtEnd;
    QLabel *lblDiv;
    QComboBox *cboDiv;
    QGroupBox *fraWithTime;
    QDateTimeEdit *dtStartWithTime;
    QDateTimeEdit *dtEndWithTime;
    QGroupBox *fraYear;
    QDateEdit *dtYear;
    QComboBox *cboDivision;
    QComboBox *cboSemester;
    std::array<QLabel *, 6> lblEntry{};
    std::array<QPushButton *, 2> cmdDate{};

    // Index 0 is OK, 1 Cancel.
    void cmdDate_Click(int index);

public slots:
    void reject() override;

private:
    // The initial layout, then the arrangement's changes.
    void arrange();

    QString m_arrangement = QStringLiteral("DateRange");
    bool m_answered = false;
};

} // namespace core
