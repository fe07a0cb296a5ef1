#pragma once

#include <QString>

class QObject;

namespace masterfiles {

// How the exam search dialog (frmSearchExam) hands the row the user chose to
// the screen that opened it.
//
// The opener sets the dialog's ExamCode (the text of the first search),
// SpecimenID (modes "1" to "4") and mode, in that order, and shows it
// modally. The dialog searches Lab_SearchLabExam (text, specimen, kind) and
// writes into the opener's public properties: on Select the chosen row's
// description, then its code, then Cancelled = false; on Cancel, Esc or the
// close box Cancelled = true alone. When the dialog has closed the opener
// reads its own properties.
//
//   mode   lists (kind)                            writes into                 description   code
//   "1"    the exam's specimens ("1")               frmInpatientRequestEntry    GetSpecimen   GetSpecimenID
//   "2"    the exam's specimens ("1")               frmOutpatientRequestEntry   GetSpecimen   GetSpecimenID
//   "3"    the exam's specimens ("1")               frmAssessmentEntry          GetSpecimen   GetSpecimenID
//   "4"    specimens by code or name ("2")          frmBuildSpecimenExam        GetSpecimen   GetSpecimenID
//   other  exams by code or name ("0")              frmLaboratoryProfile        GetExam       GetExamCode
//
// In modes "1" to "3" ExamCode is the exam's code and SpecimenID, when not
// empty, narrows its specimens to the one of that code or those whose name
// begins with it; mode "4" searches the specimens with ExamCode's text.
// Only active specimens are listed. A receiving screen declares its two
// texts (QString) and Cancelled (bool) as writable Q_PROPERTYs.
struct ExamSearchTarget {
    QString screen;              // the receiving screen's registered name
    QString descriptionProperty; // "GetSpecimen" or "GetExam"
    QString codeProperty;        // "GetSpecimenID" or "GetExamCode"
    QString kind;                // the third argument of Lab_SearchLabExam
    bool sendsSpecimen = false;  // the second argument is SpecimenID (else empty)
};

ExamSearchTarget examSearchTarget(const QString &mode);

// Where the receiving screens are found. The default gives the
// application-wide instance of the registered screen, nullptr while it has
// not been made (nobody is waiting for the choice then); a test installs its
// own doubles.
class ExamSearchReceivers {
public:
    virtual ~ExamSearchReceivers() = default;
    virtual QObject *receiver(const QString &screen) = 0;
};

ExamSearchReceivers &examSearchReceivers();
// Installs receivers (not owned); nullptr puts the default back.
void setExamSearchReceivers(ExamSearchReceivers *receivers);

} // namespace masterfiles
