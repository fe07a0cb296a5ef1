#pragma once

#include <QString>
#include <QStringList>

#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>

class QAbstractButton;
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

// A label of the screen at its place.
QLabel *caption(QWidget *parent, const QString &text, int x, int y, int w, int h);

// The screen's title, centred in large bold letters (element 0 of its
// header label array).
QLabel *title(QWidget *parent, const QString &text, int x, int y, int w, int h, int points);

// A command button; Enter presses only the button that has the focus.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int w, int h = 30);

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

// Keeps the focus in a box that may not be left as it stands: when the
// focus goes from it to another control of its window (but the ones that
// ask for no check, such as Close), refuse() is asked; true keeps the focus
// in the box, and the click that moved the focus does nothing. refuse()
// shows the message itself.
class LeaveCheck : public QObject {
public:
    LeaveCheck(QWidget *box, std::function<bool()> refuse, std::initializer_list<QWidget *> unchecked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged(QWidget *from, QWidget *to);

    QPointer<QWidget> m_box;
    std::function<bool()> m_refuse;
    QList<QPointer<QWidget>> m_unchecked;
    bool m_checking = false;
    bool m_leftByMouse = false;
    bool m_swallowing = false;
};

} // namespace masterfiles::parts

#include <QWidget>

template <class W>
W *masterfiles::parts::placed(W *widget, const QString &name, int x, int y, int w, int h)
{
    widget->setObjectName(name);
    widget->setGeometry(x, y, w, h);
    return widget;
}
