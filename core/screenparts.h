#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// Small pieces that the master-file screens are built from.
namespace core::parts {

// Gives a control its object name and its place (pixels, in its parent).
template <class W>
W *placed(W *widget, const QString &name, int x, int y, int w, int h);

// A label of the screen at its place.
QLabel *caption(QWidget *parent, const QString &text, int x, int y, int w, int h);

// The screen's title at its place, centred, bold, in Arial of the size:
// element 0 of the title array that MakeShadowHeader shadows.
QLabel *title(QWidget *parent, const QString &text, int x, int y, int w, int h, int pointSize);

// A text box; a read-only one is locked: it shows, takes no typing.
QLineEdit *textBox(QWidget *parent, const QString &name, int x, int y, int w, int h, int maxLength = 0);
void lock(QLineEdit *box, bool locked);

// A combo box whose text can be typed, with its entries; typing adds none.
QComboBox *comboBox(QWidget *parent, const QString &name, int x, int y, int w, int h);
// Empties the list and its text, then gives it the entries; the text stays
// empty.
void refill(QComboBox *box, const QStringList &entries);

// Every option of a group deselected, which an exclusive group does not
// allow by a click.
void deselect(std::initializer_list<QAbstractButton *> options);

// A command button of the usual height that Enter on another control does
// not press.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int w);
// A check box of the usual height.
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text, int x, int y, int w);

// The box of a master-file save that failed: "ERROR" followed directly by
// the database's text, OK only, no icon and no title of its own.
void saveErrorBox(const QString &description);

// A list cell's truth value: "True", "-1", "1" and any other non-zero number
// are true; "False" and 0 false; any other text neither.
std::optional<bool> truth(const QString &text);

} // namespace core::parts

#include <QWidget>

template <class W>
W *core::parts::placed(W *widget, const QString &name, int x, int y, int w, int h)
{
    widget->setObjectName(name);
    widget->setGeometry(x, y, w, h);
    return widget;
}
