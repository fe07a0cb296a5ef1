#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small pieces that the master-file screens are built from.
namespace masterfiles::parts {

// Gives a control its object name and its place (pixels, in its parent).
template <class W>
W *placed(W *widget, const QString &name, int x, int y, int w, int h);

// The screen's title, centred and large: element 0 of its lblHeader array.
QLabel *title(QWidget *parent, const QString &text, int x, int y, int w, int h);

// A label of the screen at its place.
QLabel *caption(QWidget *parent, const QString &text, int x, int y, int w, int h);

// A command button, 30 pixels high; Enter presses it only while it has the
// focus.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int w);
// A check box, 22 pixels high.
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text, int x, int y, int w);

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

} // namespace masterfiles::parts

#include <QWidget>

template <class W>
W *masterfiles::parts::placed(W *widget, const QString &name, int x, int y, int w, int h)
{
    widget->setObjectName(name);
    widget->setGeometry(x, y, w, h);
    return widget;
}
