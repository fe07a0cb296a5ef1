#pragma once

#include "core/masterfile.h"
#include "core/screenhelpers.h"
#include "formats/referencefields.h"
#include "platform/ui/screen.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace prjGridEntry {
class GridEntry;
}

namespace ui {
class FlexGrid;
}

namespace formats {

// The laboratory's result form formats, and the format with its reference
// fields that each exam uses. The second tab, shown on opening, finds an
// exam, shows its format, lets the user choose another, edits the exam's
// normal values in the layout of the format, and saves format and values
// onto the exam. The first tab lists, adds and edits the formats; it opens
// disabled and F10 switches it on and off.
class frmBuildLabForms : public ui::Screen {
    Q_OBJECT
public:
    explicit frmBuildLabForms(QWidget *parent = nullptr);

    static const core::MasterFile Formats;

    // Every showing lists the formats afresh, shows the first in the closed
    // entry, and starts the assignment empty.
    void Form_Load() override;

    // The formats tab.
    void FillFormatCombos();
    void LoadFormatList(bool byText, const QString &text);
    void NextFormatCode();
    void EnableFormatEntry(bool enabled);
    void grdFormats_Select();
    void txtFormat_KeyPress(int &KeyAscii);
    void cmdAddFormat_Click();
    void cmdEditFormat_Click();
    void cmdSaveFormat_Click();
    void cmdCancelFormat_Click();

    // The assignment tab.
    void ShowEntryAreas(bool twoColumns, bool grid, bool cutOff);
    void ShowEntryLayout(const QString &formCode);
    void FillEntryLayout();
    // Copies back what the layout in use lets the user edit; false (with a
    // message, nothing copied) when a number column holds no number.
    bool ReadEntryValues();
    void LookUpFormat();
    void ClearAssignment();
    void txtExamID_Enter();
    void txtExamID_Change();
    void cmdSave_Click();
    void cmdCancel_Click();
    void ShowSampleFormat();
    void cmdExit_Click();

    // F10: the formats tab on or off.
    void ToggleFormatsTab();

    // What the assignment holds for the exam loaded: its code (empty while
    // none is loaded), its reference fields, and the layout in use.
    QString LoadedExam() const { return m_examCode; }
    const ReferenceFields &HeldValues() const { return m_values; }
    int LayoutCode() const { return m_layoutCode; }
    // The formats tab adds a new format (as opposed to editing one).
    bool AddingFormat() const { return m_adding; }

    core::LabelArray lblHeader;
    QTabWidget *tabFormats;
    QPushButton *cmdExit;

    // Formats.
    ui::FlexGrid *grdFormats;
    QGroupBox *fraFormat;
    QLineEdit *txtFormatID;
    QCheckBox *chkActive;
    QLineEdit *txtFormat;
    std::array<QComboBox *, 2> cboForm{}; // 0 form type, 1 value type
    QPushButton *cmdAddFormat;
    QPushButton *cmdSaveFormat;
    QPushButton *cmdEditFormat;
    QPushButton *cmdCancelFormat;

    // Assignment.
    QLineEdit *txtExamID;
    QLineEdit *txtExam;
    QLineEdit *txtFormCode;
    QLineEdit *txtDescription;
    QLineEdit *txtFormType;
    QLineEdit *txtValuetype;
    prjGridEntry::GridEntry *grdEntry;
    QGroupBox *fraSpecificFormat;
    QTextEdit *rtfEntryA;
    QTextEdit *rtfEntryB;
    QGroupBox *fraWithCutOff;
    QLineEdit *txtPatientValue;
    QLineEdit *txtCutOffValue;
    QPushButton *cmdShowFormat;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;

private:
    void fillEntryFromRow(int row);
    void selectFormatRow(const QString &code);
    void descriptionFocusLeft(QWidget *now);
    void clearHeldValues();
    QWidget *buildFormatsTab();
    QWidget *buildAssignmentTab();

    // Formats.
    bool m_adding = false;
    QString m_loadedCode; // the format the entry shows (Edit saves under it)

    // Assignment.
    QString m_examCode;
    ReferenceFields m_values;
    int m_layoutCode = 0;
};

} // namespace formats
