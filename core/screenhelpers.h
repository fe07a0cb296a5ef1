#pragma once

#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/gridcells.h"

#include <QList>
#include <QString>

class QLabel;
class QRect;
class QWidget;

namespace core {

// Helpers of the screens themselves: selection and upper-casing of the
// active entry box, the embossed title, the set-up of a list grid from two
// short patterns, and the duplicate-line test of the exam grid.

// Selects the whole text of the active screen's active control when it is a
// text box; any other control is left alone.
void SelectAllText();

// Turns a key typed into a text box or combo box of the active screen into
// its upper-case character; keys for any other control stay as they are.
// A screen hooks it to a box's key presses with ui::typing (typing.h).
void UpperCaseKey(int &KeyAscii);

// A screen's title label array: element 0 is the title.
using LabelArray = QList<QLabel *>;

// Adds elements 1 to 3 of the title array as copies of element 0, behind it
// and offset up-left in the window colour, down-right in light grey and
// further down-right in the button-text colour: an embossed title. Once per
// screen; a second call changes nothing.
void MakeShadowHeader(LabelArray &lblHeader);
template <class Screen>
void MakeShadowHeader(Screen *screen)
{
    MakeShadowHeader(screen->lblHeader);
}

// The parts of an entry screen's header. A caption beside a field; a value
// shown in a sunken box (named, for the screen's label array); the screen's
// title in large navy letters (lblHeader_0, to be shadowed); the greeting of
// the day in bold italics; the patient's package in bold red. Each is placed
// in its rectangle (pixels).
QLabel *CaptionLabel(QWidget *parent, const QString &text, const QRect &place);
QLabel *ValueBox(QWidget *parent, const QString &name, const QRect &place);
QLabel *TitleLabel(QWidget *parent, const QString &text, const QRect &place);
QLabel *GreetingLabel(QWidget *parent, const QRect &place);
QLabel *PackageLabel(QWidget *parent, const QRect &place);
// A control given its object name and place.
template <class W>
W *Placed(W *widget, const QString &name, const QRect &place)
{
    widget->setObjectName(name);
    widget->setGeometry(place);
    return widget;
}

// Sets the grid to cols columns and heads columns 1 to cols - 1 with the
// pieces of the pattern, each ended by "?" ("OVA ID?OVA?CLASS?Status?").
// A last piece without its "?" is not written.
void SetGridHeaders(ui::FlexGrid &grid, int cols, const QString &headers);

// Aligns columns 0, 1, 2 ... in turn: "<" left, ">" right, "^" centre, each
// vertically centred; other characters use no column, and characters past
// the last column are ignored.
void SetGridAlignment(ui::FlexGrid &grid, const QString &alignment);

// Widens a list grid's column, when it is narrower, to the width in which its
// widest text shows whole, its heading included; never below minimumTwips.
// Returns the width set, in twips.
int FitColumn(ui::FlexGrid &grid, int col, int minimumTwips);

// True when a data row of the exam grid other than row holds text in the
// code column (1), exactly; the grid's current row is row afterwards.
bool IsDuplicateGridEntry(int row, const QString &text, ui::GridCells &grid);
template <class Screen>
bool IsDuplicateGridEntry(int row, const QString &text, Screen *screen)
{
    return IsDuplicateGridEntry(row, text, *screen->grdInput);
}

} // namespace core
