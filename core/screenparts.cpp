/*
 * Builds the labels, boxes and buttons of a screen at fixed pixel places, and changes a few of
 * them afterwards. Most makers pass a new widget through placed() for its object name and
 * geometry; caption() sets the geometry alone, so its labels carry no name. Widgets are
 * constructed with their parent, which deletes them, so callers must not.
 */
#include "core/screenparts.h"

#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace core::parts {

QLabel *caption(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

QLabel *title(QWidget *parent, const QString &text, int x, int y, int w, int h, int pointSize)
{
    auto *label = placed(new QLabel(text, parent), QStringLiteral("lblHeader_0"), x, y, w, h);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont(QStringLiteral("Arial"), pointSize, QFont::Bold));
    return label;
}

QLineEdit *textBox(QWidget *parent, const QString &name, int x, int y, int w, int h, int maxLength)
{
    auto *box = placed(new QLineEdit(parent), name, x, y, w, h);
    // The default 0 keeps Qt's own limit; passing it on would let nothing be typed.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

void lock(QLineEdit *box, bool locked)
{
    box->setReadOnly(locked);
    // A locked box looks as a label does: the window's colour behind it.
    box->setStyleSheet(locked ? QStringLiteral("QLineEdit { background: palette(window); }") : QString());
}

QComboBox *comboBox(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *box = placed(new QComboBox(parent), name, x, y, w, h);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void refill(QComboBox *box, const QStringList &entries)
{
    box->clear();
    box->addItems(entries);
    // addItems() makes the first entry of an emptied box current, so the choice is taken back
    // after the entries are in.
    box->setCurrentIndex(-1);
    box->clearEditText();
}

void deselect(std::initializer_list<QAbstractButton *> options)
{
    for (QAbstractButton *option : options) {
        QButtonGroup *group = option->group();
        // Qt ignores setChecked(false) on the checked button of an exclusive group, so exclusivity
        // is lifted for each button and then put back as found. A button without a QButtonGroup
        // goes by its own autoExclusive flag.
        const bool exclusive = group ? group->exclusive() : option->autoExclusive();
        if (group)
            group->setExclusive(false);
        else
            option->setAutoExclusive(false);
        option->setChecked(false);
        if (group)
            group->setExclusive(exclusive);
        else
            option->setAutoExclusive(exclusive);
    }
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int w)
{
    QPushButton *b = placed(new QPushButton(text, parent), name, x, y, w, 30);
    b->setAutoDefault(false);
    return b;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text, int x, int y, int w)
{
    return placed(new QCheckBox(text, parent), name, x, y, w, 22);
}

void saveErrorBox(const QString &description)
{
    ui::messages().show({QStringLiteral("ERROR") + description, QString(), ui::Icon::None, ui::Buttons::Ok,
                         ui::Answer::Ok});
}

std::optional<bool> truth(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Only text that is neither word is read as a number: "-1" gives true, "0.0" gives false,
    // while "" and "Yes" fail the conversion and give no value.
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (ok)
        return n != 0;
    return std::nullopt;
}

} // namespace core::parts
