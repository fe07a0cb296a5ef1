/*
 * Maps the dialog's mode to the screen, properties and search kind that its choice goes to, and
 * finds that screen through one replaceable pointer. The caller works with names alone and needs
 * no screen class.
 */
#include "masterfiles/examsearch.h"

#include "platform/ui/screenhost.h"

#include <QWidget>

namespace masterfiles {

namespace {

class RegisteredScreens : public ExamSearchReceivers {
public:
    QObject *receiver(const QString &screen) override { return ui::ScreenRegistry::instance().existing(screen); }
};

// Null while the default finder is in use. The pointer is not owned, so put nullptr back before an
// installed object is destroyed.
ExamSearchReceivers *installed = nullptr;

} // namespace

ExamSearchTarget examSearchTarget(const QString &mode)
{
    const QString specimen = QStringLiteral("GetSpecimen");
    const QString specimenCode = QStringLiteral("GetSpecimenID");
    if (mode == QLatin1String("1"))
        return {QStringLiteral("frmInpatientRequestEntry"), specimen, specimenCode, QStringLiteral("1"), true};
    if (mode == QLatin1String("2"))
        return {QStringLiteral("frmOutpatientRequestEntry"), specimen, specimenCode, QStringLiteral("1"), true};
    if (mode == QLatin1String("3"))
        return {QStringLiteral("frmAssessmentEntry"), specimen, specimenCode, QStringLiteral("1"), true};
    if (mode == QLatin1String("4"))
        return {QStringLiteral("frmBuildSpecimenExam"), specimen, specimenCode, QStringLiteral("2"), true};
    // Unknown modes land here too: an empty text or "5" gives the exam search.
    return {QStringLiteral("frmLaboratoryProfile"), QStringLiteral("GetExam"), QStringLiteral("GetExamCode"),
            QStringLiteral("0"), false};
}

ExamSearchReceivers &examSearchReceivers()
{
    static RegisteredScreens registered;
    return installed ? *installed : registered;
}

void setExamSearchReceivers(ExamSearchReceivers *receivers) { installed = receivers; }

} // namespace masterfiles
