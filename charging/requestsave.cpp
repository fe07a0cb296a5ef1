/*
 * Runs a save from button press to closing or clearing, calling back into the screen for each
 * step. The steps depend on their order: the study question, the check, the test for lines, the
 * posting, and only then printing and leaving.
 */
#include "charging/requestsave.h"

#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

namespace charging {

void RunRequestSave(SaveButton button, const RequestSaveSteps &steps)
{
    // Disabled before anything else, so a second click cannot start another posting while a step
    // shows a message.
    steps.setSaveButtons(false);
    bool validated = false;
    bool saved = false;
    {
        ui::Hourglass wait;
        if (!steps.confirmStudy()) {
            steps.setSaveButtons(true);
            return;
        }
        validated = steps.validate();
        if (validated && !steps.hasLines()) {
            // Nothing to post: no number is taken, nothing is printed.
            ui::inform(QStringLiteral("There are no examinations to save."), QStringLiteral("Message"));
            steps.setSaveButtons(true);
            steps.focusGrid();
            return;
        }
        if (validated)
            saved = steps.post();
        else
            steps.focusGrid();
    }
    if (saved && button == SaveButton::Print)
        steps.print();
    if (validated && !saved) {
        // The lines stay for another try; nothing was posted.
        steps.setSaveButtons(true);
        if (button == SaveButton::Next)
            return;
    }
    // A failed check also arrives here: Save/Next then does nothing more, while Save/Exit and
    // Save/Print go on to close.
    switch (button) {
    case SaveButton::Next:
        if (saved)
            steps.clearForNext();
        break;
    case SaveButton::Exit:
    case SaveButton::Print: steps.close(); break;
    }
}

bool ConfirmStudyCharges(const QString &studyId, const QString &studyName)
{
    // A study code of blanks counts as no study. Otherwise only Yes returns true.
    if (studyId.trimmed().isEmpty())
        return true;
    return ui::messages().show({QStringLiteral("The following charges are under %1.  \nPlease double check the entries "
                                               "and make sure all entries are under this study.\nClick `Yes` to Confirm "
                                               "and `No` to Cancel.")
                                    .arg(studyName),
                                QStringLiteral("Laboratory Research Study Entry"), ui::Icon::Information,
                                ui::Buttons::YesNo, ui::Answer::No})
        == ui::Answer::Yes;
}

} // namespace charging
