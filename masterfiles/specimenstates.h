#pragma once

#include <QString>

namespace masterfiles {

// What the specimen screen's buttons, frames and page tabs allow, as one
// value: the screen shows exactly this.
struct SpecimenControls {
    bool edit = false;
    bool add = false; // the class list with it
    bool save = false;
    bool cancel = false; // Esc presses Cancel while it is on, Close otherwise
    bool specimenFrame = false; // the specimen's fields
    bool specimenGrid = true;
    bool specimenTab = true;
    bool examTab = true;
    bool examFrame = true; // the exam code and its look-up
    bool linkFrame = false; // the specimen to link
    bool deleteLink = false;

    // "edit on, add on, save off, ..." in the order above.
    QString text() const;
    bool operator==(const SpecimenControls &) const = default;
};

// The states of the specimen screen and the events that move it between
// them, without a widget: the screen reports each event with what it found
// (a row with a code, a list with rows, a name shown) and shows controls().
//
// | state               | Edit          | Add, class   | Save                  | Cancel | other tab |
// |---------------------|---------------|--------------|-----------------------|--------|-----------|
// | specimen browsing   | see below     | on           | off                   | off    | enabled   |
// | adding a specimen   | off           | off          | description not blank | on     | disabled  |
// | editing a specimen  | off           | off          | a field changed       | on     | disabled  |
// | exam browsing       | off           | see below    | off                   | off    | enabled   |
// | linking a specimen  | off           | off          | a specimen shown      | on     | disabled  |
// | after specimen save | off           | off          | the class has rows    | on     | enabled   |
//
// Specimen browsing has Edit on after Cancel and a page change, and after a
// class choice or a row selection only when the row has a code. Exam
// browsing has Add on after opening, an exam found, Cancel, a save or a
// delete, and only while an exam name shows after the exam code was typed
// over or the page changed.
class SpecimenScreenStates {
public:
    enum class State { SpecimenBrowsing, AddingSpecimen, EditingSpecimen, ExamBrowsing, LinkingSpecimen, AfterSpecimenSave };
    enum class Page { Specimens = 0, Exams = 1 };

    State state() const { return m_state; }
    Page page() const { return m_page; }
    SpecimenControls controls() const;
    // "0" link a specimen to the exam, "1" new specimen, "2" edit specimen.
    QString saveMode() const { return m_saveMode; }
    // True from Edit until a save, Cancel or another state.
    bool editing() const { return m_state == State::EditingSpecimen; }

    // Every showing: the exam page, browsing.
    void opened();
    // The specimen page's list read again for the class chosen; rowHasCode:
    // the current row has a code.
    void classChosen(bool rowHasCode);
    void rowSelected(bool rowHasCode);
    // Add on the page shown: a new specimen, or a specimen to link.
    void addPressed();
    // Edit on the specimen page (on the exam page it does nothing).
    void editPressed();
    // While adding or editing: the description is blank or not, and the
    // typed description narrowed the list to rows (the list is on again).
    void descriptionChanged(bool blank, bool listed);
    // While editing: the fields differ from what Edit found.
    void fieldsCompared(bool differ);
    // The page shown now; examNameShown: an exam's name shows on the exam page.
    void pageChanged(Page to, bool examNameShown);
    // The exam page.
    void examNameChanged(bool blank);
    void examFound(bool hasSpecimens);
    // The exam's list shown again, without a look-up.
    void examSpecimensListed(bool hasSpecimens);
    void linkSpecimenChanged(bool shown);
    void linkDeleted(bool hasSpecimens);
    // A save that went through: on the specimen page, listHasRows tells
    // whether the class list has rows; on the exam page, whether the exam
    // has specimens. A failed save changes nothing.
    void saved(bool listHasRows);
    // Cancel on the page shown.
    void cancelled();

    static QString name(State state);

private:
    void browseSpecimens(bool editOn);
    void browseExams(bool addOn);

    State m_state = State::ExamBrowsing;
    Page m_page = Page::Exams;
    QString m_saveMode;
    bool m_editOn = false;        // specimen browsing
    bool m_addOn = true;          // exam browsing
    bool m_blank = true;          // adding, editing: the description
    bool m_differ = false;        // editing
    bool m_listed = false;        // adding, editing: the list narrowed by the description
    bool m_linkShown = false;     // linking
    bool m_examHasSpecimens = false;
};

} // namespace masterfiles
