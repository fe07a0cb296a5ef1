/*
 * Builds and fills the request header that several screens share: a title band with the priority
 * label, and a frame of fourteen captions with their values. A screen calls build once, which
 * creates the widgets and stores their pointers, and may then call fill for one request after
 * another. No label pointer is checked for null, so fill must not come before build. The widgets
 * are children of the screen passed in, and the struct itself deletes nothing.
 */
#include "results/requestheader.h"

#include "results/clsGetPXRequestInfo.h"

#include "core/screenparts.h"
#include "platform/dates/dates.h"

#include <QFont>
#include <QFrame>
#include <QLabel>

namespace results {

const QColor RequestHeaderView::Navy(0, 0, 128);
const QColor RequestHeaderView::StatBand(255, 192, 192);

namespace {

// A child widget does not paint its own background by default, so without autoFillBackground the
// palette colour would not show.
void fillColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// WindowText is the palette role a QLabel draws its text with.
void textColour(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

// An invalid date gives an empty text. A time of exactly 00:00 counts as no time, so a request
// made at midnight shows the date alone, while one at 14:30 shows both.
QString generalDate(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    if (when.time() == QTime(0, 0))
        return dates::workstation(when.date());
    return dates::workstationDateTime(when);
}

void RequestHeaderView::build(QWidget *screen, int width, int frameTop)
{
    using core::parts::placed;
    Shape1 = placed(new QFrame(screen), QStringLiteral("Shape1"), 0, 0, width, 56);
    fillColour(Shape1, Navy);
    // The heading leaves the right end of the band to lblStat: at a width of 1000 it runs from x
    // 20 to 780, and lblStat from 800 to 980.
    QLabel *heading = core::parts::title(screen, QStringLiteral("Section Heading"), 20, 8, width - 240, 40, 18);
    heading->setObjectName(QStringLiteral("lblHeader_0"));
    textColour(heading, Qt::white);
    lblHeader = {heading};
    lblStat = placed(new QLabel(screen), QStringLiteral("lblStat"), width - 200, 14, 180, 28);
    lblStat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont statFont = lblStat->font();
    statFont.setBold(true);
    statFont.setPointSize(14);
    lblStat->setFont(statFont);
    textColour(lblStat, Qt::white);

    fraPatientDemo = placed(new QFrame(screen), QStringLiteral("fraPatientDemo"), 0, frameTop, width, 200);
    fillColour(fraPatientDemo, Navy);
    // Captions and values in two columns of seven.
    const QStringList left = {QStringLiteral("Name"),  QStringLiteral("Hosp. #"), QStringLiteral("Adm.#"),
                              QStringLiteral("Doctor"), QStringLiteral("Exam"),   QStringLiteral("Room #"),
                              QStringLiteral("Age")};
    const QStringList right = {QStringLiteral("C.S. #"), QStringLiteral("Request Date"), QStringLiteral("Station"),
                               QStringLiteral("Sex"),    QStringLiteral("Lab #"),        QStringLiteral("Transplant"),
                               QStringLiteral("Dialysis")};
    // Addresses of the members, so that the loop can store each new label in its own field. The
    // order is the left captions followed by the right ones and must match names too: entry 11 is
    // lblRequestNum, beside right.at(4), "Lab #". An entry out of place would show a value under
    // the wrong caption.
    QList<QLabel **> values = {&lblPatientName, &lblHospNum, &lblAdmNum, &lblDoctor,  &lblExamName,
                               &lblRoom,        &lblAge,     &lblCSNum,  &lblTransDate, &lblStation,
                               &lblSex,         &lblRequestNum, &lblTransplant, &lblDialysis};
    const QStringList names = {QStringLiteral("lblPatientName"), QStringLiteral("lblHospNum"),
                               QStringLiteral("lblAdmNum"),      QStringLiteral("lblDoctor"),
                               QStringLiteral("lblExamName"),    QStringLiteral("lblRoom"),
                               QStringLiteral("lblAge"),         QStringLiteral("lblCSNum"),
                               QStringLiteral("lblTransDate"),   QStringLiteral("lblStation"),
                               QStringLiteral("lblSex"),         QStringLiteral("lblRequestNum"),
                               QStringLiteral("lblTransplant"),  QStringLiteral("lblDialysis")};
    const int half = width / 2;
    for (int i = 0; i < 14; ++i) {
        const bool first = i < 7;
        const int x = first ? 20 : half + 20;
        // For i = 9 and a width of 1000, the label is in the right column, row 2: x is 520, y is
        // 12 + 2 * 26 = 64, and its value starts at x 640. The last row starts at 168 and ends at
        // 190, inside the frame's height of 200.
        const int y = 12 + (i % 7) * 26;
        QLabel *c = core::parts::caption(fraPatientDemo, first ? left.at(i) : right.at(i - 7), x, y, 110, 22);
        textColour(c, QColor(192, 192, 192));
        QLabel *v = placed(new QLabel(fraPatientDemo), names.at(i), x + 120, y, half - 150, 22);
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        textColour(v, Qt::yellow);
        *values[i] = v;
    }
}

// Case does not matter but spaces do: "stat" gets the light red band, "STAT " with a trailing
// space stays navy.
void RequestHeaderView::paintBand(const QString &stat)
{
    // A request that is not STAT shows the band navy again.
    fillColour(Shape1, stat.toUpper() == QLatin1String("STAT") ? StatBand : Navy);
}

void RequestHeaderView::fill(const clsGetPXRequestInfo &h, const QString &requestNum, bool sectionHeading)
{
    lblPatientName->setText(h.PatientName());
    lblHospNum->setText(h.HospNum());
    lblAdmNum->setText(h.IdNum());
    lblDoctor->setText(h.Physician());
    lblExamName->setText(h.ExamName());
    lblRoom->setText(h.RoomID());
    lblAge->setText(h.Age());
    lblCSNum->setText(h.CSNum());
    lblTransDate->setText(generalDate(h.RequestDate()));
    lblStation->setText(h.StationID());
    lblSex->setText(h.Sex());
    // Taken from the caller and not from the header object. frmResultEntry reads this label back
    // as the number to hand over.
    lblRequestNum->setText(requestNum);
    lblTransplant->setText(h.Transplant());
    lblDialysis->setText(h.Dialysis());
    // Without sectionHeading the text the screen put in the heading stays, as the verification
    // screen needs.
    if (sectionHeading)
        for (QLabel *l : lblHeader) // the heading and its shadow
            l->setText(h.LabSection());
    lblStat->setText(h.Stat());
    // Runs on every fill, because the same view may show an ordinary request right after a STAT
    // one.
    paintBand(lblStat->text());
}

} // namespace results
