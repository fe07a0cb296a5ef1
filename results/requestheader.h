#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace results {

class clsGetPXRequestInfo;

// The band and the frame of a request's header, as the hand-off and the
// verification show it: the title band (section heading, priority on the
// band Shape1) and the navy frame of captions and value labels.
struct RequestHeaderView {
    static const QColor Navy;     // the band as designed
    static const QColor StatBand; // the band of a STAT request

    // Builds the band across the top of screen (width wide) and the frame
    // below it, at frameTop.
    void build(QWidget *screen, int width, int frameTop);

    // Fills the value labels from the header; "Lab #" shows requestNum as
    // given, the band's heading the section when sectionHeading says so.
    // The band is light red for a STAT request and navy otherwise.
    void fill(const clsGetPXRequestInfo &header, const QString &requestNum, bool sectionHeading = true);
    void paintBand(const QString &stat);

    QFrame *Shape1 = nullptr;
    QList<QLabel *> lblHeader; // element 0 the section heading
    QLabel *lblStat = nullptr;
    QFrame *fraPatientDemo = nullptr;
    QLabel *lblPatientName = nullptr;
    QLabel *lblHospNum = nullptr;
    QLabel *lblAdmNum = nullptr;
    QLabel *lblDoctor = nullptr;
    QLabel *lblExamName = nullptr;
    QLabel *lblRoom = nullptr;
    QLabel *lblAge = nullptr;
    QLabel *lblCSNum = nullptr;
    QLabel *lblTransDate = nullptr;
    QLabel *lblStation = nullptr;
    QLabel *lblSex = nullptr;
    QLabel *lblRequestNum = nullptr;
    QLabel *lblTransplant = nullptr;
    QLabel *lblDialysis = nullptr;
};

// The request date as the workstation writes a general date: the short
// date, then the time unless it is midnight.
QString generalDate(const QDateTime &when);

} // namespace results
