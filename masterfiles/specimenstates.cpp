/*
 * Works out which buttons, frames and tabs of the specimen screen are on, using a small state
 * machine that touches no widget. Each event method moves the state or records a fact, such as a
 * blank description, and controls() derives the whole answer afresh from those members, so the
 * screen has to ask for it again after an event. Several events are ignored when the state or page
 * does not fit them. browseSpecimens() and browseExams() are the ways back to browsing, and they
 * set state and page together.
 */
#include "masterfiles/specimenstates.h"

#include <QStringList>

namespace masterfiles {

QString SpecimenControls::text() const
{
    const auto on = [](bool b) { return b ? QStringLiteral("on") : QStringLiteral("off"); };
    return QStringList{QStringLiteral("edit ") + on(edit),
                       QStringLiteral("add ") + on(add),
                       QStringLiteral("save ") + on(save),
                       QStringLiteral("cancel ") + on(cancel),
                       QStringLiteral("specimen frame ") + on(specimenFrame),
                       QStringLiteral("grid ") + on(specimenGrid),
                       QStringLiteral("specimen tab ") + on(specimenTab),
                       QStringLiteral("exam tab ") + on(examTab),
                       QStringLiteral("exam frame ") + on(examFrame),
                       QStringLiteral("link frame ") + on(linkFrame),
                       QStringLiteral("delete ") + on(deleteLink)}
        .join(QStringLiteral(", "));
}

SpecimenControls SpecimenScreenStates::controls() const
{
    SpecimenControls c;
    // Delete does not depend on the state: it follows the last report on the exam's specimens,
    // even while specimens are browsed.
    c.deleteLink = m_examHasSpecimens;
    switch (m_state) {
    case State::SpecimenBrowsing:
        c.edit = m_editOn;
        c.add = true;
        break;
    case State::AddingSpecimen:
    case State::EditingSpecimen:
        // Adding needs only a description, while editing needs a change as well. Clearing the
        // description during an edit makes both differ and blank true, so Save stays off.
        c.save = m_state == State::AddingSpecimen ? !m_blank : m_differ && !m_blank;
        c.cancel = true;
        c.specimenFrame = true;
        c.specimenGrid = m_listed;
        c.examTab = false;
        break;
    case State::ExamBrowsing:
        c.add = m_addOn;
        break;
    case State::LinkingSpecimen:
        c.save = m_linkShown;
        c.cancel = true;
        c.specimenTab = false;
        c.examFrame = false;
        c.linkFrame = true;
        break;
    case State::AfterSpecimenSave:
        c.save = true;
        c.cancel = true;
        break;
    }
    return c;
}

void SpecimenScreenStates::browseSpecimens(bool editOn)
{
    m_state = State::SpecimenBrowsing;
    m_page = Page::Specimens;
    m_editOn = editOn;
}

void SpecimenScreenStates::browseExams(bool addOn)
{
    m_state = State::ExamBrowsing;
    m_page = Page::Exams;
    m_addOn = addOn;
}

void SpecimenScreenStates::opened()
{
    *this = SpecimenScreenStates();
    // The assignment above also drops the save mode, which then stays empty until Add or Edit is
    // pressed.
    browseExams(true);
}

void SpecimenScreenStates::classChosen(bool rowHasCode)
{
    if (m_page == Page::Specimens)
        browseSpecimens(rowHasCode);
}

void SpecimenScreenStates::rowSelected(bool rowHasCode)
{
    // Only the page is tested, not the state, so a row picked while adding or editing ends that
    // entry too.
    if (m_page == Page::Specimens)
        browseSpecimens(rowHasCode);
}

void SpecimenScreenStates::addPressed()
{
    if (m_page == Page::Specimens) {
        m_state = State::AddingSpecimen;
        m_saveMode = QStringLiteral("1");
        m_blank = true;
        // The grid goes off until descriptionChanged() reports a narrowed list.
        m_listed = false;
    } else {
        m_state = State::LinkingSpecimen;
        m_saveMode = QStringLiteral("0");
        m_linkShown = false;
    }
}

void SpecimenScreenStates::editPressed()
{
    if (m_page != Page::Specimens)
        return;
    m_state = State::EditingSpecimen;
    m_saveMode = QStringLiteral("2");
    m_blank = false; // the row's description, until the screen tells otherwise
    m_differ = false;
    m_listed = false;
}

void SpecimenScreenStates::descriptionChanged(bool blank, bool listed)
{
    if (m_state != State::AddingSpecimen && m_state != State::EditingSpecimen)
        return;
    m_blank = blank;
    // Once on, the list stays on for this entry: a report of true followed by one of false leaves
    // it on until Add or Edit is pressed again.
    m_listed = m_listed || listed;
}

void SpecimenScreenStates::fieldsCompared(bool differ)
{
    if (m_state == State::EditingSpecimen)
        m_differ = differ;
}

void SpecimenScreenStates::pageChanged(Page to, bool examNameShown)
{
    if (to == Page::Specimens)
        browseSpecimens(true);
    else
        browseExams(examNameShown);
}

void SpecimenScreenStates::examNameChanged(bool blank)
{
    if (m_state == State::ExamBrowsing)
        m_addOn = !blank;
}

void SpecimenScreenStates::examFound(bool hasSpecimens)
{
    m_examHasSpecimens = hasSpecimens;
    // A look-up during linking must not end the linking; in that case only the Delete flag
    // changes.
    if (m_page == Page::Exams && m_state != State::LinkingSpecimen)
        browseExams(true);
}

void SpecimenScreenStates::linkSpecimenChanged(bool shown)
{
    if (m_state == State::LinkingSpecimen)
        m_linkShown = shown;
}

void SpecimenScreenStates::examSpecimensListed(bool hasSpecimens) { m_examHasSpecimens = hasSpecimens; }

void SpecimenScreenStates::linkDeleted(bool hasSpecimens)
{
    m_examHasSpecimens = hasSpecimens;
    if (m_state == State::ExamBrowsing)
        browseExams(true);
}

void SpecimenScreenStates::saved(bool listHasRows)
{
    if (m_state == State::LinkingSpecimen) {
        m_examHasSpecimens = listHasRows;
        browseExams(true);
        return;
    }
    // AfterSpecimenSave keeps Save on, so a repeated save arrives in that state and must be
    // accepted; it can still fall back to browsing when the list is empty.
    if (m_state != State::AddingSpecimen && m_state != State::EditingSpecimen && m_state != State::AfterSpecimenSave)
        return;
    // The specimen is on the list now: saving again saves it again, under
    // its code, never as one more new specimen.
    m_saveMode = QStringLiteral("2");
    if (!listHasRows) {
        browseSpecimens(true);
        return;
    }
    m_state = State::AfterSpecimenSave;
}

void SpecimenScreenStates::cancelled()
{
    // After a specimen save the page is still Specimens, so Cancel leads back to browsing with
    // Edit on. The save mode keeps its last value.
    if (m_page == Page::Specimens)
        browseSpecimens(true);
    else
        browseExams(true);
}

QString SpecimenScreenStates::name(State state)
{
    switch (state) {
    case State::SpecimenBrowsing:
        return QStringLiteral("specimen browsing");
    case State::AddingSpecimen:
        return QStringLiteral("adding a specimen");
    case State::EditingSpecimen:
        return QStringLiteral("editing a specimen");
    case State::ExamBrowsing:
        return QStringLiteral("exam browsing");
    case State::LinkingSpecimen:
        return QStringLiteral("linking a specimen");
    case State::AfterSpecimenSave:
        return QStringLiteral("after a specimen save");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

} // namespace masterfiles
