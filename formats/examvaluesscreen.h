#pragma once

#include "core/masterfile.h"
#include "core/screenhelpers.h"
#include "platform/ui/screen.h"

#include <QList>
#include <QRect>
#include <QVariantList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace formats {

// A screen that keeps records of one exam at a time (its normal values by
// reagent and by age, its interpretations): the exam line finds an exam and
// lists its records; a row of the list loads into the entry; Add and Edit
// open the entry, Save stores it and lists the exam's records again.
//
// - The exam line: the exam's code and name, and the record's code.
// - A change of the exam code empties the list and the entry, forgets the
//   exam and the record's code, and leaves the entry: a record is never
//   saved under another exam. Add waits for an exam to be found.
// - Add shows the next code and reserves nothing; the save takes the code
//   inside its transaction (core::SaveMasterRecord), so an Add only adds. A
//   row loaded into the entry (a click, the first row of a new list) is
//   the record a Save replaces, also after Add.
// - A new record starts active, as the screen opens.
// - A failed save says why ("ERROR" and the database's text) and keeps the
//   entry open with what was typed.
//
// Each screen gives its profile and its entry (the boxes, how a row fills
// them, the values of the save).
class ExamValuesScreen : public ui::Screen {
    Q_OBJECT
public:
    // What sets one screen of the pattern apart from the others.
    struct Profile {
        QString caption;
        QString title;
        bool shadowedTitle = true;
        core::MasterFile file;      // the table and its code column
        QString searchProcedure;    // the exam's records, by the exam code
        QString saveProcedure;      // adds or replaces a record, its code first
        QString savedMessage;       // "Normal Value successfully saved!"
        QList<int> listWidths;      // twips per list column; -1 the grid's own
        QStringList listHeadings;   // set before any rows show; empty: none
        int statusColumn = 0;       // the list column of the active flag
        int width = 800;            // the window, in pixels
        int listHeight = 220;
        int entryHeight = 120;      // the entry's place below the list
        bool startsBrowsing = true; // false: nothing usable until an exam is found
        bool listOffInEntry = false;   // the list frame is disabled while entering
        bool entryOffInBrowse = false; // the entry closes when the screen browses
        bool entryOpenAtStart = false; // the entry can be typed into on opening
        bool lookUpBrowses = false;    // Enter in the exam code: browse once an exam is named
        bool layOutListAgain = false;  // the exam code's change lays the list out afresh
        bool focusListAfterSave = true;
    };

    // Every showing starts afresh: no exam, an empty list, "Active" ticked.
    void Form_Load() override;

    // The pattern's steps, as every screen of it names them.
    virtual void LayoutGrids();
    virtual void ClearEntry() = 0;
    void AssignNewCode();
    void SetEntryMode(bool editing, bool browsing);
    void LookUpExam(const QString &code);
    bool SaveEntry();

    void txtExamID_Change();
    void txtExamID_Enter();
    void grdFormats_Click();
    void cmdEdit_Click();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    // The exam whose records the list shows (empty: none found since the
    // exam code last changed), and the record a Save replaces (empty: a new
    // record, or none loaded).
    QString LoadedExam() const { return m_examCode; }
    QString LoadedCode() const { return m_loadedCode; }
    bool Adding() const { return m_adding; }
    bool Entering() const { return m_entering; }
    int ListedRecords() const { return m_listRows; }

    core::LabelArray lblHeader;
    QLineEdit *txtExamID;
    QLineEdit *txtExam;
    QLineEdit *txtCode;
    QGroupBox *fraFormats;
    ui::FlexGrid *grdFormats;
    QCheckBox *chkStatus;
    QPushButton *cmdEdit;
    QPushButton *cmdAdd;
    QPushButton *cmdSave;
    QPushButton *cmdExit;

protected:
    ExamValuesScreen(Profile profile, QWidget *parent);

    const Profile &profile() const { return m_profile; }
    // Where the screen's entry goes, between the list and the buttons.
    QRect entryArea() const;
    // The place of the first button right of Add and Save (Cancel's).
    QRect spareButtonPlace() const;

    // The screen's entry.
    virtual void openEntry(bool open) = 0;
    // The focus into the entry, when it shows.
    virtual void focusEntry() = 0;
    // Fills the entry from the list's row; the code and "Active" are the
    // pattern's.
    virtual void loadRow(int row) = 0;
    // Before a row loads (a screen that closes its entry first).
    virtual void rowLoading() {}
    // The save's arguments, in order; the first, the code, is set by the
    // save.
    virtual QVariantList saveValues() const = 0;
    // False (having said why) to keep the entry open unsaved.
    virtual bool readyToSave() { return true; }

    // Empties the list: it shows no records.
    void emptyList();
    // The buttons as the state and the list have them.
    void applyButtons();
    // The list's records of the exam found, read again; the first loads.
    void LoadList();
    void LoadCurrentRow();

private:
    const Profile m_profile;
    QString m_examCode;
    QString m_loadedCode;
    QString m_proposedCode; // what Add showed
    bool m_adding = false;
    bool m_entering = false;
    bool m_browsing = false;
    int m_listRows = 0;
};

} // namespace formats
