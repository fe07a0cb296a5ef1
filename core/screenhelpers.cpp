/*
 * Gives the screens their common behaviour and look: keyboard helpers that act on whichever
 * control has the focus, builders for the header labels, and set-up and checks for grids. The
 * keyboard helpers take no control as argument; they look it up at each call, so they must run
 * while the entry box still has the focus. The header builders return labels owned by the parent
 * they are given. A title must have its font, text and place before it is shadowed, because the
 * copies take these once and don't follow later changes.
 */
#include "core/screenhelpers.h"

#include "platform/ui/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cmath>

namespace core {

namespace {

// The control that has the focus in the application's active screen.
QWidget *activeControl()
{
    QWidget *screen = QApplication::activeWindow();
    // With no active window the application's own focus widget is used, which may also be null, so
    // callers test the result.
    return screen ? screen->focusWidget() : QApplication::focusWidget();
}

// The combo box that a control belongs to: itself, or the combo box whose
// entry line it is.
QComboBox *comboOf(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo;
    // The entry line of an editable combo box is a direct child of it, so looking one parent up is
    // enough.
    return control ? qobject_cast<QComboBox *>(control->parentWidget()) : nullptr;
}

// A few twips, in whole pixels away from zero, so that no copy of the title
// falls on another.
int offsetPixels(int twips)
{
    const double px = double(twips) / ui::kTwipsPerPixel;
    // At 15 twips to the pixel, -10, 10 and 20 become -1, 1 and 2. Cutting off the fraction would
    // give 0, 0 and 1, leaving two copies exactly under the title.
    return int(px < 0 ? std::floor(px) : std::ceil(px));
}

} // namespace

void SelectAllText()
{
    QWidget *control = activeControl();
    // The combo box test must come first: the focus of an editable combo box can lie in its
    // QLineEdit, which would pass the cast below.
    if (!control || comboOf(control))
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setSelection(0, int(edit->text().size()));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->selectAll();
    } else if (auto *rich = qobject_cast<QTextEdit *>(control)) {
        rich->selectAll();
    }
}

void UpperCaseKey(int &KeyAscii)
{
    QWidget *control = activeControl();
    if (!control)
        return;
    const bool textEntry = qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control)
        || qobject_cast<QTextEdit *>(control) || comboOf(control);
    // Codes outside 1 to 0xFFFF don't fit one char16_t; converting them would change the key into
    // another.
    if (!textEntry || KeyAscii <= 0 || KeyAscii > 0xFFFF)
        return;
    // Maps one character to one character: 97 (a) becomes 65 (A), while a letter whose capital
    // needs two characters stays as it is.
    const QChar upper = QChar(char16_t(KeyAscii)).toUpper();
    KeyAscii = upper.unicode();
}

void MakeShadowHeader(LabelArray &lblHeader)
{
    // More than one element means the copies are already there, so a repeated call stops here.
    if (lblHeader.isEmpty() || !lblHeader.first() || lblHeader.size() > 1)
        return;
    QLabel *title = lblHeader.first();
    QWidget *parent = title->parentWidget();
    const QColor colours[] = {
        title->palette().color(QPalette::Window),
        QColor(192, 192, 192),
        title->palette().color(QPalette::ButtonText),
    };
    // Paired by index with the colours above.
    const int offsets[] = {-10, 10, 20};
    QWidget *above = title;
    for (int i = 0; i < 3; ++i) {
        // Shares the title's parent, since stackUnder works only between siblings.
        auto *copy = new QLabel(title->text(), parent);
        copy->setObjectName(QStringLiteral("lblHeader_%1").arg(i + 1));
        copy->setFont(title->font());
        copy->setAlignment(title->alignment());
        copy->setWordWrap(title->wordWrap());
        copy->setTextFormat(title->textFormat());
        // A filled background would cover the copies lying further behind.
        copy->setAutoFillBackground(false);
        copy->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = copy->palette();
        palette.setColor(QPalette::WindowText, colours[i]);
        copy->setPalette(palette);
        const int d = offsetPixels(offsets[i]);
        copy->setGeometry(title->geometry().translated(d, d));
        // A child added to a parent that is already visible stays hidden until it is shown.
        copy->show();
        // Each copy lies behind the one before it, all behind the title.
        copy->stackUnder(above);
        above = copy;
        lblHeader.append(copy);
    }
}

QLabel *CaptionLabel(QWidget *parent, const QString &text, const QRect &place)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(place);
    return l;
}

QLabel *ValueBox(QWidget *parent, const QString &name, const QRect &place)
{
    auto *l = Placed(new QLabel(parent), name, place);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAutoFillBackground(true);
    l->setBackgroundRole(QPalette::Base);
    l->setIndent(3);
    return l;
}

QLabel *TitleLabel(QWidget *parent, const QString &text, const QRect &place)
{
    // The name takes index 0 because MakeShadowHeader names its copies from 1; the caller still
    // has to put this label into the array.
    auto *l = Placed(new QLabel(text, parent), QStringLiteral("lblHeader_0"), place);
    QFont big = l->font();
    big.setPointSize(16);
    big.setBold(true);
    l->setFont(big);
    QPalette navy = l->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    l->setPalette(navy);
    return l;
}

QLabel *GreetingLabel(QWidget *parent, const QRect &place)
{
    auto *l = Placed(new QLabel(parent), QStringLiteral("lblToday"), place);
    QFont italic = l->font();
    italic.setItalic(true);
    italic.setBold(true);
    l->setFont(italic);
    return l;
}

QLabel *PackageLabel(QWidget *parent, const QRect &place)
{
    auto *l = Placed(new QLabel(parent), QStringLiteral("lblPackage"), place);
    QPalette red = l->palette();
    red.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    l->setPalette(red);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

void SetGridHeaders(ui::FlexGrid &grid, int cols, const QString &headers)
{
    grid.setCols(cols);
    qsizetype start = 0;
    bool ended = false;
    for (int col = 1; col < cols; ++col) {
        grid.setCol(col);
        // The loop goes on after the pattern runs out, so the current column still ends at cols -
        // 1. With 4 columns, "A?B?C" heads columns 1 and 2 and leaves the heading of column 3 as
        // it was.
        if (ended)
            continue;
        const qsizetype mark = headers.indexOf(QLatin1Char('?'), start);
        if (mark < 0) {
            ended = true;
            continue;
        }
        grid.setTextMatrix(0, col, headers.mid(start, mark - start));
        start = mark + 1;
    }
}

void SetGridAlignment(ui::FlexGrid &grid, const QString &alignment)
{
    int col = 0;
    for (const QChar c : alignment) {
        int value = -1;
        if (c == QLatin1Char('<'))
            value = 1; // left, centred vertically
        else if (c == QLatin1Char('>'))
            value = 7; // right, centred vertically
        else if (c == QLatin1Char('^'))
            value = 4; // centred both ways
        // Skipped before col moves on, so "<x>" aligns column 0 left and column 1 right.
        if (value < 0)
            continue;
        if (col > grid.Cols() - 1)
            break;
        grid.setColAlignment(col, value);
        ++col;
    }
}

int FitColumn(ui::FlexGrid &grid, int col, int minimumTwips)
{
    // A cell's text stands 2 pixels in from each side of its lines.
    constexpr int cellMargins = 8;
    const QFontMetrics metrics = grid.fontMetrics();
    // A hidden header needs no room, so the cells alone decide the width then.
    int pixels = grid.horizontalHeader()->isHidden() ? 0 : grid.horizontalHeader()->sectionSizeHint(col);
    for (int r = 0; r < grid.Rows(); ++r)
        pixels = qMax(pixels, metrics.horizontalAdvance(grid.TextMatrix(r, col)) + cellMargins);
    // Taking the present width into the maximum means that a column is never narrowed, even when
    // its longest text has gone.
    const int twips = qMax(qMax(minimumTwips, grid.ColWidth(col)), ui::pixelsToTwips(pixels));
    grid.setColWidth(col, twips);
    return twips;
}

bool IsDuplicateGridEntry(int row, const QString &text, ui::GridCells &grid)
{
    bool duplicate = false;
    for (int r = 1; r < grid.Rows(); ++r) {
        // The row being entered would otherwise match itself.
        if (r == row)
            continue;
        // Case and blanks count, and an empty text matches any other row whose code is still
        // empty.
        if (grid.Get_CellText(r, 1) == text) {
            duplicate = true;
            break;
        }
    }
    // Reached on both outcomes, which is why the loop breaks instead of returning.
    grid.setRow(row);
    return duplicate;
}

} // namespace core
