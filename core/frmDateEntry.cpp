/*
 * Asks for a date range, a date-time range or a year, and leaves the answer as text in
 * reportPrompt(). Three group boxes lie on the same spot, and arrange() shows the one that
 * m_arrangement asks for. Form_Load fills in the starting values and arranges, cmdDate_Click reads
 * whichever box is not hidden, and reject() records a cancel when no button has answered.
 * Form_Unload puts the title and arrangement back, so the caller has to set both again for the
 * next use.
 */
#include "core/frmDateEntry.h"

#include "core/reportprompts.h"
#include "platform/dates/dates.h"
#include "platform/ui/conventions.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace core {

using ui::twipsRect;

namespace {

// Used by the constructor and again by Form_Unload, so a title set by one caller does not reach
// the next.
const QString InitialTitle = QStringLiteral("Report Date");

// Fills both cboDiv and cboDivision, which keeps the two lists alike.
QStringList divisions() { return {QStringLiteral("ACP"), QStringLiteral("HTM"), QStringLiteral("IMM")}; }
} // namespace

frmDateEntry::frmDateEntry(QWidget *parent) : ui::Screen(parent, ui::WindowKind::ToolWindow)
{
    setWindowTitle(QStringLiteral("Date Entry"));
    // Stays where it is shown.
    setFixedSize(ui::twipsSize(4530, 3330));
    ui::keepInPlace(this);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgHeading"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    picture->setGeometry(twipsRect(150, 120, 480, 480));
    lblTitle = new QLabel(InitialTitle, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 2);
    lblTitle->setFont(big);
    lblTitle->setWordWrap(true);
    lblTitle->setGeometry(twipsRect(750, 120, 3630, 600));

    // The three frames share this rectangle, so two of them shown together would cover each other;
    // arrange() leaves one visible.
    const QRect frame = twipsRect(150, 780, 4230, 1620);

    fraNoTime = new QGroupBox(this);
    fraNoTime->setObjectName(QStringLiteral("fraNoTime"));
    fraNoTime->setGeometry(frame);
    lblEntry[0] = new QLabel(QStringLiteral("Start Date"), fraNoTime);
    lblEntry[0]->setGeometry(twipsRect(150, 240, 1200, 360));
    dtStart = new QDateEdit(fraNoTime);
    dtStart->setObjectName(QStringLiteral("dtStart"));
    dtStart->setCalendarPopup(true);
    dtStart->setDisplayFormat(dates::workstationFormat());
    dtStart->setGeometry(twipsRect(1470, 240, 2550, 360));
    lblEntry[1] = new QLabel(QStringLiteral("End Date"), fraNoTime);
    lblEntry[1]->setGeometry(twipsRect(150, 690, 1200, 360));
    dtEnd = new QDateEdit(fraNoTime);
    dtEnd->setObjectName(QStringLiteral("dtEnd"));
    dtEnd->setCalendarPopup(true);
    dtEnd->setDisplayFormat(dates::workstationFormat());
    dtEnd->setGeometry(twipsRect(1470, 690, 2550, 360));
    lblDiv = new QLabel(QStringLiteral("Division Code"), fraNoTime);
    lblDiv->setObjectName(QStringLiteral("lblDiv"));
    lblDiv->setGeometry(twipsRect(150, 1140, 1200, 360));
    lblDiv->hide();
    cboDiv = new QComboBox(fraNoTime);
    cboDiv->setObjectName(QStringLiteral("cboDiv"));
    cboDiv->addItems(divisions());
    cboDiv->setGeometry(twipsRect(1470, 1140, 1500, 360));
    cboDiv->hide();

    fraWithTime = new QGroupBox(this);
    fraWithTime->setObjectName(QStringLiteral("fraWithTime"));
    fraWithTime->setGeometry(frame);
    lblEntry[2] = new QLabel(QStringLiteral("Start Date"), fraWithTime);
    lblEntry[2]->setGeometry(twipsRect(150, 240, 1200, 360));
    dtStartWithTime = new QDateTimeEdit(fraWithTime);
    dtStartWithTime->setObjectName(QStringLiteral("dtStartWithTime"));
    // With AP in the format, hh runs on the twelve-hour clock: 14:05 is shown as 02:05 PM.
    dtStartWithTime->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    dtStartWithTime->setGeometry(twipsRect(1470, 240, 2550, 360));
    lblEntry[3] = new QLabel(QStringLiteral("End Date"), fraWithTime);
    lblEntry[3]->setGeometry(twipsRect(150, 690, 1200, 360));
    dtEndWithTime = new QDateTimeEdit(fraWithTime);
    dtEndWithTime->setObjectName(QStringLiteral("dtEndWithTime"));
    dtEndWithTime->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    dtEndWithTime->setGeometry(twipsRect(1470, 690, 2550, 360));
    fraWithTime->hide();

    fraYear = new QGroupBox(this);
    fraYear->setObjectName(QStringLiteral("fraYear"));
    fraYear->setGeometry(frame);
    lblEntry[4] = new QLabel(QStringLiteral("Report Year"), fraYear);
    lblEntry[4]->setGeometry(twipsRect(150, 240, 1200, 360));
    dtYear = new QDateEdit(fraYear);
    dtYear->setObjectName(QStringLiteral("dtYear"));
    // The control still holds a full date behind the four digits; cmdDate_Click takes just the
    // year from it.
    dtYear->setDisplayFormat(QStringLiteral("yyyy"));
    dtYear->setGeometry(twipsRect(1470, 240, 1500, 360));
    lblEntry[5] = new QLabel(QStringLiteral("Division Code"), fraYear);
    lblEntry[5]->setGeometry(twipsRect(150, 690, 1200, 360));
    cboDivision = new QComboBox(fraYear);
    cboDivision->setObjectName(QStringLiteral("cboDivision"));
    cboDivision->addItems(divisions());
    cboDivision->setGeometry(twipsRect(1470, 690, 1500, 360));
    cboSemester = new QComboBox(fraYear);
    cboSemester->setObjectName(QStringLiteral("cboSemester"));
    cboSemester->addItems({QStringLiteral("1st Semester"), QStringLiteral("2nd Semester")});
    cboSemester->setGeometry(twipsRect(1470, 1140, 1800, 360));
    cboSemester->hide();
    fraYear->hide();
    // This has to come after the three frames are built, since it goes through all six label
    // pointers.
    for (int i = 0; i < 6; ++i) {
        lblEntry[i]->setObjectName(QStringLiteral("lblEntry_%1").arg(i));
        lblEntry[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    lblDiv->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    cmdDate[0] = new QPushButton(QStringLiteral("&Ok"), this);
    cmdDate[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    for (int i = 0; i < 2; ++i) {
        cmdDate[i]->setObjectName(QStringLiteral("cmdDate_%1").arg(i));
        cmdDate[i]->setAutoDefault(false);
        connect(cmdDate[i], &QPushButton::clicked, this, [this, i]() { cmdDate_Click(i); });
    }
    // Enter answers as OK. Auto-default is off for both buttons, so moving the focus to Cancel
    // does not make it the default.
    cmdDate[0]->setDefault(true);
    cmdDate[0]->setGeometry(twipsRect(1830, 2610, 1200, 450));
    cmdDate[1]->setGeometry(twipsRect(3180, 2610, 1200, 450));
}

void frmDateEntry::Form_Load()
{
    m_answered = false;
    // What loading sets.
    const QDate today = QDate::currentDate();
    dtStart->setDate(today);
    dtEnd->setDate(today);
    // Both ends start at the beginning of today, so the range is empty in length until the user
    // changes one of them.
    dtStartWithTime->setDateTime(today.startOfDay());
    dtEndWithTime->setDateTime(today.startOfDay());
    dtYear->setDate(today);
    cboDiv->setCurrentIndex(0);
    cboDivision->setCurrentIndex(0);
    // No semester is chosen at first. The answer is the list index plus one, so an untouched list
    // gives "0", the first semester "1" and the second "2".
    cboSemester->setCurrentIndex(-1);
    // The caller's arrangement may have been set before loading, so the layout is worked out again
    // here and not reset to the date range.
    arrange();
}

void frmDateEntry::Form_Unload(bool &)
{
    // The field is set directly, without setArrangement(), so the controls stay as they are until
    // the next arrange().
    m_arrangement = QStringLiteral("DateRange");
    lblTitle->setText(InitialTitle);
}

QString frmDateEntry::Title() const { return lblTitle->text(); }

void frmDateEntry::setTitle(const QString &title) { lblTitle->setText(title); }

namespace {
// Held in lower case because setArrangement() lowers the text before it searches. A new
// arrangement needs an entry here and a branch in arrange().
const QStringList Arrangements = {QStringLiteral("daterange"),     QStringLiteral("startdateonly"),
                                  QStringLiteral("daterangewithdivision"), QStringLiteral("yeardivision"),
                                  QStringLiteral("yearonly"),      QStringLiteral("yearsemester"),
                                  QStringLiteral("datetimerange")};
} // namespace

// Case and outer blanks do not matter: " YearOnly " is found as "yearonly". Empty text is accepted
// and means the date range. An unknown name is logged and leaves the present arrangement in force.
// The text is stored as the caller wrote it, so arrange() has to trim and lower it again.
void frmDateEntry::setArrangement(const QString &arrangement)
{
    const QString a = arrangement.trimmed().toLower();
    if (!a.isEmpty() && !Arrangements.contains(a)) {
        qWarning("frmDateEntry: no arrangement %s", qPrintable(arrangement));
        return;
    }
    m_arrangement = arrangement;
    arrange();
}

// First undoes what any branch below can change, then applies one branch. Without that first part,
// controls moved or hidden for an earlier arrangement would stay so. A branch that touches another
// control needs its reset added at the top.
void frmDateEntry::arrange()
{
    // The initial layout.
    fraNoTime->show();
    fraWithTime->hide();
    fraYear->hide();
    dtEnd->setEnabled(true);
    lblDiv->hide();
    cboDiv->hide();
    lblEntry[4]->move(lblEntry[4]->x(), ui::twipsToPixels(240));
    dtYear->move(dtYear->x(), ui::twipsToPixels(240));
    lblEntry[5]->setText(QStringLiteral("Division Code"));
    lblEntry[5]->show();
    cboDivision->show();
    cboSemester->move(ui::twipsPoint(1470, 1140));
    cboSemester->hide();

    const QString a = m_arrangement.trimmed().toLower();
    const auto yearAndDivision = [this]() {
        fraYear->show();
        fraNoTime->hide();
    };
    if (a.isEmpty() || a == QLatin1String("daterange")) {
        // The initial layout.
    } else if (a == QLatin1String("startdateonly")) {
        // The date is greyed but not cleared: OK still writes it to ReportDateTo, with the value
        // that loading gave it.
        dtEnd->setEnabled(false);
    } else if (a == QLatin1String("daterangewithdivision")) {
        lblDiv->show();
        cboDiv->show();
    } else if (a == QLatin1String("yeardivision")) {
        yearAndDivision();
    } else if (a == QLatin1String("yearonly")) {
        yearAndDivision();
        cboDivision->hide();
        lblEntry[5]->hide();
        // With the division row gone, the year and its label move down from 240 to 540 twips,
        // towards the middle of the frame.
        dtYear->move(dtYear->x(), ui::twipsToPixels(540));
        lblEntry[4]->move(lblEntry[4]->x(), ui::twipsToPixels(540));
    } else if (a == QLatin1String("yearsemester")) {
        yearAndDivision();
        lblEntry[5]->setText(QStringLiteral("Semester"));
        cboDivision->hide();
        // The semester list takes over the division's row at 690 twips, beside the label that now
        // reads "Semester".
        cboSemester->move(ui::twipsPoint(1470, 690));
        cboSemester->show();
    } else if (a == QLatin1String("datetimerange")) {
        fraWithTime->show();
        fraNoTime->hide();
    }
}

void frmDateEntry::cmdDate_Click(int index)
{
    ReportPromptResults &r = reportPrompt();
    if (index == 1) {
        // Just this field changes on a cancel. The qualified reject() below skips the override of
        // this class, which has nothing left to record.
        r.ReportDateFrom = ReportCancelled;
        m_answered = true;
        ui::Screen::reject();
        return;
    }
    // The frames are tried in this order, each by its own visible setting.
    if (!fraWithTime->isHidden()) {
        r.ReportDateFrom = ReportDateTimeText(dtStartWithTime->dateTime());
        r.ReportDateTo = ReportDateTimeText(dtEndWithTime->dateTime());
        // isHidden() looks at the control's own setting and not at its parent's. For
        // "DateTimeRange" arrange() leaves cboDivision shown inside the hidden fraYear, so the
        // test holds and its current division is written too.
        if (!cboDivision->isHidden())
            r.ReportDivision = cboDivision->currentText();
    } else if (!fraNoTime->isHidden()) {
        // Of these two, dtEnd counts even when it is disabled, and cboDiv is not read.
        r.ReportDateFrom = ReportDateText(dtStart->date());
        r.ReportDateTo = ReportDateText(dtEnd->date());
    } else if (!fraYear->isHidden()) {
        r.ReportYear = QString::number(dtYear->date().year());
        // Written for each of the year arrangements, also where the division list is hidden; it
        // then carries the first division, as loading set it.
        r.ReportDivision = cboDivision->currentText();
        if (!cboSemester->isHidden())
            r.ReportSemester = QString::number(cboSemester->currentIndex() + 1);
        // Removes a "CANCEL" left by an earlier use, which a caller would otherwise take for the
        // answer to this one.
        r.ReportDateFrom.clear();
    }
    m_answered = true;
    accept();
}

void frmDateEntry::reject()
{
    // Escape and the close box are ways out too: the caller must not print
    // for the answer of an earlier use.
    if (!m_answered)
        reportPrompt().ReportDateFrom = ReportCancelled;
    // From here on the use counts as answered, so a further reject() before the next Form_Load
    // would not write the mark again.
    m_answered = true;
    ui::Screen::reject();
}

} // namespace core
