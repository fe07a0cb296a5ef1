#pragma once

#include <QString>

#include <functional>

// The three save buttons of a request-entry screen (Save/Next, Save/Exit,
// Save/Print), one flow for every screen that has them.
namespace charging {

enum class SaveButton { Next, Exit, Print };

// What the flow asks of the screen.
struct RequestSaveSteps {
    std::function<void(bool)> setSaveButtons;
    std::function<bool()> confirmStudy; // the research-study question
    std::function<bool()> validate;     // the lines' check ("Please fill-in valid Exam Codes.")
    std::function<bool()> hasLines;
    std::function<bool()> post;         // true once committed; a failure is shown by the screen
    std::function<void()> print;        // the charge slip of the posting just made
    std::function<void()> focusGrid;
    std::function<void()> clearForNext; // the grid set up again and the header cleared
    std::function<void()> close;
};

// With the buttons disabled and the hourglass shown: the study question (No
// gives the buttons back), the check of the lines, then the posting. A grid
// without a line takes no number: "There are no examinations to save."
// After a posting: Save/Print prints; Save/Next clears for the next
// patient; Save/Exit and Save/Print close. A failed posting keeps the lines
// and the buttons (Save/Exit and Save/Print still close, through the exit
// question); a failed check leaves the buttons off.
void RunRequestSave(SaveButton button, const RequestSaveSteps &steps);

// The research study's confirmation before its charges are posted; true at
// once without a study.
bool ConfirmStudyCharges(const QString &studyId, const QString &studyName);

} // namespace charging
