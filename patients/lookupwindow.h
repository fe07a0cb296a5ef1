#pragma once

#include <QString>
#include <QVariant>

// The patient lookup window (frmDisplayOutPatient) as the screens that open
// it see it: the procedure that prepares it and the interface through which
// it writes the chosen row into its opener.
//
// An opener prepares the window, sets its list and its target, puts the
// starting text into its search box and shows it modally, all through the
// screen host:
//
//     patients::SetupDisplayWindow(1, 0, 4, 2, 0, 1,
//                                  "  FullName       |  BillingDate  |  AdmDate |  Admission#  ",
//                                  "Up,Down,PgUp & PgDown Keys to Scroll", "3500,1000,1000,1000", "600,,,",
//                                  "Registered OPD List");
//     ui::screens().showModal("frmDisplayOutPatient", {{"mode", 4},
//                                                      {"PrintMode", false},
//                                                      {"txtSearchStr", txtRequestEntry->text()}});
//     if (core::session().DialogAccepted)
//         ...; // the entry box and labels hold the chosen visit already
//
// The properties are applied in the order given; setting txtSearchStr runs
// the first search (an opener that sets it twice, " " and then a number,
// runs two). While the window closes after a choice it reads the full record
// of the chosen row and writes it into its target, a screen found by name
// that implements LookupOpener:
//
// | mode | list (procedure, typed text)     | target                                           |
// |------|----------------------------------|--------------------------------------------------|
// | 4    | sp_Search_SubRegisteredOPD       | frmRePrinting when PrintMode, else frmProcPosted |
// | 1    | sp_Search_SubRegisteredOPD       | as mode 4 while DisplayerForLedger, else         |
// |      |                                  | frmOutpatientRequestEntry                        |
// | 3    | sp_Search_CashPatient            | frmOutpatientRequestEntry                        |
// | 0    | LAB_Get_CommunicationEntries     | frmOutpatientRequestEntry (and its exam grid)    |
//
// DialogAccepted (core::session()) is True when the opener got the chosen
// row; False when the window was left without a choice and when nothing
// could be written (the row chosen is gone, the target is not open, the
// database failed: the user is told).
namespace patients {

// Prepares the lookup window before it is shown, loading it afresh when it
// is not loaded (DisplayerSearchEnabled True, DialogAccepted False,
// AutoSearch ticked, an empty search box and list). Arguments 1 and 2 are
// not used. cols, rows, fixedCols and fixedRows shape the grid, header is
// its format string, helpText goes beside the help icon, widths and heights
// are comma-separated twips from column or row 0 (an empty field leaves its
// column or row as it is, text that is no number counts as 0), caption is
// the window's caption and title.
void SetupDisplayWindow(int listKind, int unused, long cols, long rows, long fixedCols, long fixedRows,
                        const QString &header, const QString &helpText, const QString &widths, const QString &heights,
                        const QString &caption);

// What a screen that opens the lookup window gives it to write the chosen
// row into. The screen implements it beside its ui::Screen base; the window
// finds the application-wide instance by the screen's class name. Index is
// the place in the screen's control arrays txtRequestEntry and
// lblRequestEntry (a screen with a single entry box takes index 0 for it).
class LookupOpener {
public:
    virtual ~LookupOpener() = default;

    // The text of entry box txtRequestEntry(index).
    virtual void setLookupEntryText(int index, const QString &text) = 0;
    // The caption of display label lblRequestEntry(index).
    virtual void setLookupLabel(int index, const QString &caption) = 0;

    // Out-patient request entry only; the others need not implement them.
    // All the text of entry box txtRequestEntry(index) selected.
    virtual void selectLookupEntryText(int index) { Q_UNUSED(index) }
    virtual void setLookupEntryEnabled(int index, bool enabled) { Q_UNUSED(index) Q_UNUSED(enabled) }
    // Once the visit or walk-in is filled in and its box disabled: the
    // doctor's box opens, as after the screen's own visit search.
    virtual void enableLookupDoctorEntry() {}
    // A cell of the exam grid grdInput (its Set_CellText): a text, or a
    // number that the grid writes as text.
    virtual void setLookupExamCell(int row, int col, const QVariant &value)
    {
        Q_UNUSED(row) Q_UNUSED(col) Q_UNUSED(value)
    }
};

} // namespace patients
