/*
 * Shows a charge slip's patient details and request lines and, where the settings allow tagging,
 * lets the user mark lines and enter how many to cancel. Enter in the slip box runs the lookup;
 * loading then fills the boxes and grid, adds status words and formats the columns. Tags and
 * quantities live in grid cells, and the query methods read them back from there. A text box laid
 * over the quantity cell serves as its editor. Code that moves the current cell without wanting
 * the editor to react sets m_moving around the move.
 */
#include "cancellation/requestlines.h"

#include "core/ClassRefNum.h"
#include "core/screenhelpers.h"
#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"
#include "platform/ui/validation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <cmath>
#include <limits>

namespace cancellation {

namespace {

// The widths of list columns 0 to 14 in the cancellation screens and of 0 to
// 11 in the specimen change; -1 keeps the list's default width.
const QList<int> CancelWidths = {400, 800, 600, 3500, 2000, 900, 1000, 1000, 0, 500, -1, -1, -1, 0, 1000};
const QList<int> SpecimenWidths = {400, 800, 600, 3500, 2000, 0, 1000, 0, 0, 0, 3500, 0};

// Draws the green tick that setTag puts into a tagged line, on a transparent ground so the cell's
// own colour shows through.
QPixmap tagMark()
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x00, 0x80, 0x00), 2.5);
    painter.setPen(pen);
    painter.drawLine(QPointF(2, 7.5), QPointF(5.5, 11));
    painter.drawLine(QPointF(5.5, 11), QPointF(12, 3));
    return p;
}

// A number of a cell or a box, rounded; fallback when it holds none.
int wholeNumber(const QString &text, int fallback)
{
    bool ok = false;
    // The whole text must be a number: "12a" gives the fallback, not 12.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return fallback;
    // Halves go to the even neighbour in the default rounding mode (2.5 gives 2, 3.5 gives 4). The
    // clamp has to come before the cast, because converting a double beyond int's range is
    // undefined.
    return int(std::clamp(std::nearbyint(v), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Limits instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and pass a
// "not more than" check.
qint16 asQuantity(int value)
{
    return qint16(std::clamp(value, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
}

} // namespace

RequestListSettings RequestListSettings::cancellation()
{
    // The values are matched to the settings by position. The empty code among the taggable ones
    // admits unpaid lines; a paid line (code 1) cannot be tagged with these settings.
    return {QStringLiteral("3"), 15, true, {QStringLiteral("X"), QStringLiteral("P"), QString()}, true, true};
}

RequestListSettings RequestListSettings::cashRefund()
{
    // Differs from cancellation() in the transaction code given to the lookup and in making paid
    // lines (code 1) taggable.
    return {QStringLiteral("9"), 15, true,
            {QStringLiteral("X"), QStringLiteral("P"), QStringLiteral("1"), QString()}, true, true};
}

RequestListSettings RequestListSettings::changeSpecimen()
{
    // Without tagging, the frame, the Select All box and the quantity editor are not created, and
    // the empty list makes CanTagRequest false for every line.
    return {QStringLiteral("3"), 12, false, {}, false, false};
}

// An empty code is a status of its own, "Unpaid", while an unknown code gives no word at all, so
// the caller can leave the cell alone. P counts as unknown unless pfWord is set.
std::optional<QString> statusWord(const QString &code, bool pfWord)
{
    if (code == QLatin1String("W"))
        return QStringLiteral("With Result");
    if (code == QLatin1String("R"))
        return QStringLiteral("Cancelled");
    if (code == QLatin1String("1"))
        return QStringLiteral("Paid");
    if (code == QLatin1String("X"))
        return QStringLiteral("Pending");
    if (code == QLatin1String("P") && pfWord)
        return QStringLiteral("PF");
    if (code.isEmpty())
        return QStringLiteral("Unpaid");
    return std::nullopt;
}

// Builds the widgets as children of the screen, which also owns this object. The positions are in
// twips. fraRequests, chkSelectAll and txtEntry are created only with tagging, which is why shared
// methods test them for null.
ChargeSlipRequests::ChargeSlipRequests(QWidget *screen, const RequestListSettings &settings, int top, int width,
                                       int listHeight)
    : QObject(screen), m_screen(screen), m_settings(settings)
{
    using ui::twipsRect;
    imgList = tagMark();

    lblLabel8 = core::Placed(new QLabel(screen), QStringLiteral("lblLabel_8"), twipsRect(width - 3300, 150, 3180, 420));
    lblLabel8->setAutoFillBackground(true);
    QPalette band = lblLabel8->palette();
    band.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    band.setColor(QPalette::WindowText, Qt::white);
    lblLabel8->setPalette(band);
    QFont bold = lblLabel8->font();
    bold.setBold(true);
    lblLabel8->setFont(bold);
    lblLabel8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblLabel8->setContentsMargins(0, 0, ui::twipsToPixels(120), 0);

    fraPatient = core::Placed(new QGroupBox(QStringLiteral("&Patient Info"), screen), QStringLiteral("fraPatient"),
                              twipsRect(120, top, width - 240, 2040));
    // Makes a captioned, read-only box. Click focus keeps it out of the Tab order, yet its text
    // can still be selected and copied.
    const auto box = [this](const QString &name, const QString &caption, int x, int y, int captionWidth, int w) {
        auto *label = new QLabel(caption, fraPatient);
        label->setGeometry(twipsRect(x, y + 30, captionWidth, 285));
        auto *edit = core::Placed(new QLineEdit(fraPatient), name, twipsRect(x + captionWidth, y, w, 315));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        label->setBuddy(edit);
        return edit;
    };
    const int c2 = 5900, c3 = width - 3300;
    txtCSNum = box(QStringLiteral("txtCSNum"), QStringLiteral("Chargeslip # : "), 150, 300, 1400, 1700);
    // Undoes the read-only defaults of box(): the slip number is the one patient box the user
    // types in.
    txtCSNum->setReadOnly(false);
    txtCSNum->setFocusPolicy(Qt::StrongFocus);
    QFont csFont = txtCSNum->font();
    csFont.setBold(true);
    txtCSNum->setFont(csFont);
    txtCSNum->setMaxLength(20);
    txtRequestDate = box(QStringLiteral("txtRequestDate"), QStringLiteral("Request Date :"), c2, 300, 1400, 2700);
    txtPatientName = box(QStringLiteral("txtPatientName"), QStringLiteral("Patient Name :"), 150, 700, 1400, 4200);
    txtHospNum = box(QStringLiteral("txtHospNum"), QStringLiteral("Hospital # :"), c2, 700, 1400, 1500);
    txtORNum = box(QStringLiteral("txtORNum"), QStringLiteral("OR # :"), c3, 700, 1150, 1600);
    txtAdmNum = box(QStringLiteral("txtAdmNum"), QStringLiteral("Admission # :"), 150, 1100, 1400, 1600);
    txtAge = box(QStringLiteral("txtAge"), QStringLiteral("Age :"), 3250, 1100, 550, 700);
    txtSex = box(QStringLiteral("txtSex"), QStringLiteral("Sex :"), 4600, 1100, 550, 600);
    txtCStatus = box(QStringLiteral("txtCStatus"), QStringLiteral("Civil Status :"), c2, 1100, 1400, 1500);
    txtAccountNum = box(QStringLiteral("txtAccountNum"), QStringLiteral("Account # :"), c3, 1100, 1150, 1600);
    txtDoctor = box(QStringLiteral("txtDoctor"), QStringLiteral("Doctor :"), 150, 1500, 1400, 4200);
    txtRoom = box(QStringLiteral("txtRoom"), QStringLiteral("Room :"), c2, 1500, 1400, 1500);
    chkService = core::Placed(new QCheckBox(QStringLiteral("Forward Result to OP-SERVICE"), fraPatient),
                              QStringLiteral("chkService"), twipsRect(c3, 1500, 3150, 315));
    chkService->setEnabled(false);

    const int listTop = top + 2100;
    QWidget *listParent = screen;
    int gx = 120, gy = listTop;
    // Inside the frame the grid's position counts from the frame's corner, not the screen's, hence
    // the separate gx and gy.
    if (m_settings.tagging) {
        fraRequests = core::Placed(new QGroupBox(QStringLiteral("&List of Requests"), screen), QStringLiteral("fraRequests"),
                                   twipsRect(120, listTop, width - 240, listHeight));
        // Disabling the frame disables the grid in it too, until a slip with lines has been
        // loaded.
        fraRequests->setEnabled(false);
        listParent = fraRequests;
        gx = 120;
        gy = 300;
    }
    grdRequests = core::Placed(new ui::FlexGrid(listParent), QStringLiteral("grdRequests"),
                               twipsRect(gx, gy, width - 240 - (m_settings.tagging ? 240 : 0),
                                         listHeight - (m_settings.tagging ? 420 : 0)));
    grdRequests->setFixedCols(1);

    ui::typing(txtCSNum).upperCase().selectAllOnFocus().onKeyPress([this](int &k) { txtCSNum_KeyPress(k); });
    // textChanged also fires when code sets the text, so a number filled in from the lookup clears
    // the old details just as typing does.
    connect(txtCSNum, &QLineEdit::textChanged, this, &ChargeSlipRequests::txtCSNum_Change);

    if (m_settings.tagging) {
        chkSelectAll = core::Placed(new QCheckBox(QStringLiteral("&Select All"), screen), QStringLiteral("chkSelectAll"),
                                    twipsRect(240, listTop + listHeight + 90, 1500, 315));
        chkSelectAll->setEnabled(false);
        // The editor needs the same parent as the grid, because openEditor places it by the grid's
        // own geometry. It gets its real size there.
        txtEntry = core::Placed(new QLineEdit(listParent), QStringLiteral("txtEntry"), QRect());
        txtEntry->setFrame(false);
        txtEntry->setAlignment(Qt::AlignCenter);
        txtEntry->setMaxLength(5);
        QFont f = txtEntry->font();
        f.setBold(true);
        txtEntry->setFont(f);
        QPalette olive = txtEntry->palette();
        olive.setColor(QPalette::Base, QColor(0x80, 0x80, 0x00));
        olive.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
        txtEntry->setPalette(olive);
        txtEntry->hide();

        // clicked does not fire on setChecked, so code that changes the box must call
        // chkSelectAll_Click itself, as toggleTag does.
        connect(chkSelectAll, &QCheckBox::clicked, this, &ChargeSlipRequests::chkSelectAll_Click);
        connect(grdRequests, &ui::FlexGrid::Click, this, &ChargeSlipRequests::grdRequests_Click);
        connect(grdRequests, &ui::FlexGrid::KeyPress, this, &ChargeSlipRequests::grdRequests_KeyPress);
        connect(grdRequests, &ui::FlexGrid::EnterCell, this, &ChargeSlipRequests::grdRequests_EnterCell);
        connect(grdRequests, &ui::FlexGrid::LeaveCell, this, &ChargeSlipRequests::grdRequests_LeaveCell);
        connect(grdRequests, &ui::FlexGrid::Scroll, this, &ChargeSlipRequests::grdRequests_Scroll);
        connect(grdRequests, &ui::FlexGrid::Validate, this, &ChargeSlipRequests::grdRequests_Validate);
        // textEdited fires for the user's edits only; after setText or clear the cell must be
        // updated by hand.
        connect(txtEntry, &QLineEdit::textEdited, this, &ChargeSlipRequests::txtEntry_Change);
        ui::typing(txtEntry).onKeyPress([this](int &k) { txtEntry_KeyPress(k); });
        connect(&ui::validation(txtEntry), &ui::Validation::Validate, this, &ChargeSlipRequests::txtEntry_Validate);
    }
}

QString ChargeSlipRequests::chargeSlip() const { return txtCSNum->text().trimmed(); }

// Row 0 holds the headings, so a cleared grid with its single row has no lines. The column test
// covers a grid not yet filled with data.
bool ChargeSlipRequests::hasRows() const { return grdRequests->Rows() > 1 && grdRequests->Cols() > rl::StatusCode; }

// The heading row and rows or columns past the end give an empty text, so callers may pass a
// current row without checking it first.
QString ChargeSlipRequests::cell(int row, int col) const
{
    if (row < 1 || row >= grdRequests->Rows() || col >= grdRequests->Cols())
        return {};
    return grdRequests->TextMatrix(row, col).trimmed();
}

// The "Y" in the Tagged column is what counts; the tick is only its picture. Both are written
// together in setTag.
bool ChargeSlipRequests::isTagged(int row) const
{
    return m_settings.tagging && cell(row, rl::Tagged) == QLatin1String("Y");
}

// Asks only while the action button is enabled, which enableAction ties to there being a tagged
// line. With no button set, or a disabled one, closing is allowed without a question.
bool ChargeSlipRequests::mayClose() const
{
    return !(m_action && m_action->isEnabled())
        || ui::askYesNo(QStringLiteral("Tagged Items Found.\nAre you sure want to close Request Cancellation?"),
                        QStringLiteral("Message"));
}

void ChargeSlipRequests::ClearRequestScreen()
{
    // txtCSNum is missing from this list on purpose of order: this method runs on each change of
    // that box, and clearing it here would wipe the number being typed.
    for (QLineEdit *b : {txtPatientName, txtHospNum, txtAdmNum, txtAge, txtSex, txtRequestDate, txtDoctor, txtRoom,
                         txtORNum, txtAccountNum, txtCStatus})
        b->clear();
    lblLabel8->clear();
    chkService->setChecked(false);
    grdRequests->Clear();
    grdRequests->setRows(1);
    if (m_settings.tagging) {
        txtEntry->hide();
        chkSelectAll->setChecked(false);
        chkSelectAll->setEnabled(false);
        if (m_action)
            m_action->setEnabled(false);
    }
    if (cleared)
        cleared();
}

// Details loaded for one number must not stay on show beneath another.
void ChargeSlipRequests::txtCSNum_Change() { ClearRequestScreen(); }

// A lookup result of "1" loads the number as typed, "0" reports no record, and other text is taken
// as the number to load. A result equal to what was typed loads nothing.
void ChargeSlipRequests::txtCSNum_KeyPress(int &KeyAscii)
{
    if (KeyAscii != ui::keys::Enter)
        return;
    KeyAscii = 0;
    const QString typed = txtCSNum->text();
    const QString found = core::RefNumLookup().ShowForm(m_settings.transactionCode, typed, QString());
    if (found == QLatin1String("1")) {
        LoadChargeSlipRequests();
    } else if (found == QLatin1String("0")) {
        ui::messages().show({QStringLiteral("No Record Found!"), QString(), ui::Icon::None, ui::Buttons::Ok});
        txtCSNum->setFocus();
    } else if (found != typed) {
        // Must come before the load: changing the text clears the screen, which would otherwise
        // empty the boxes just filled.
        txtCSNum->setText(found);
        LoadChargeSlipRequests();
    }
    // Loading moves the focus to the grid; with this setting it returns to the slip box
    // afterwards.
    if (m_settings.focusBackToBox)
        txtCSNum->setFocus();
}

// Reads the slip's details first and its lines only if the slip exists. Returns false after a
// database error or an unknown slip, each with a message, but true for a slip that has details and
// no lines.
bool ChargeSlipRequests::LoadChargeSlipRequests()
{
    const QString slip = chargeSlip();
    db::Recordset info, lines;
    try {
        // Local to the try block, so it is destroyed before the error message in the catch is
        // shown.
        ui::Hourglass wait;
        info = core::labConnection().call(QStringLiteral("Lab_Cancel_GetRequestInfo"), {slip});
        if (!info.isEmpty())
            lines = core::labConnection().call(QStringLiteral("Lab_Cancel_GetRequests"), {slip});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the charge slip: "), QStringLiteral("Message"));
        return false;
    }
    if (info.isEmpty()) {
        ui::inform(QStringLiteral("Chargeslip Number does not exists!"), QStringLiteral("Message"));
        core::SelectAllText();
        if (chkSelectAll)
            chkSelectAll->setEnabled(false);
        return false;
    }
    const auto field = [&info](const char *name) { return db::nzText(info.value(QString::fromLatin1(name))); };
    txtAge->setText(field("Age"));
    txtAdmNum->setText(field("IdNum"));
    txtPatientName->setText(field("PatientName"));
    txtHospNum->setText(field("HospNum"));
    txtSex->setText(field("Sex"));
    txtRequestDate->setText(field("TransDate"));
    lblLabel8->setText(field("PatientType"));
    txtDoctor->setText(field("Doctor"));
    txtRoom->setText(field("Room"));
    txtORNum->setText(field("ORNum"));
    txtAccountNum->setText(field("AccountNum"));
    txtCStatus->setText(field("CivilStatus"));
    chkService->setChecked(db::nzBool(info.value(QStringLiteral("OpService"))));
    // Scrolls a long name back to its beginning, since setText leaves the cursor at the end.
    for (QLineEdit *b : {txtPatientName, txtDoctor})
        b->setCursorPosition(0);

    if (!lines.isEmpty()) {
        grdRequests->setDataSource(lines);
        // Needs the status codes that the data source has just put into the grid, so it cannot run
        // earlier.
        ShowRequestStatusWords();
        FormatRequestList();
        if (fraRequests)
            fraRequests->setEnabled(true);
        if (grdRequests->isVisible())
            grdRequests->setFocus(Qt::OtherFocusReason);
    }
    // Enabled even when the slip has no lines; chkSelectAll_Click checks for that itself.
    if (chkSelectAll)
        chkSelectAll->setEnabled(true);
    // The callback runs last, so it finds the boxes and the grid already filled.
    if (loaded)
        loaded();
    return true;
}

// Fixes the column count whatever the query returned, then applies the widths. The loop stops at
// the shorter of column count and width list, so a longer count leaves the remaining columns at
// their default.
void ChargeSlipRequests::FormatRequestList()
{
    ui::FlexGrid *g = grdRequests;
    g->setCols(m_settings.columns);
    const QList<int> &widths = m_settings.tagging ? CancelWidths : SpecimenWidths;
    for (int c = 0; c < m_settings.columns && c < widths.size(); ++c)
        if (widths.at(c) >= 0)
            g->setColWidth(c, widths.at(c));
    if (m_settings.tagging) {
        g->setTextMatrix(0, rl::Qty, QStringLiteral("Qty"));
        g->setTextMatrix(0, rl::Tagged, QStringLiteral("Tag"));
        g->setTextMatrix(0, rl::CancelQty, QStringLiteral("Cancel Qty"));
    }
    g->setColAlignment(rl::ExamName, 1); // left, centred vertically
}

// A code without a word leaves the text that came with the data.
void ChargeSlipRequests::ShowRequestStatusWords()
{
    for (int r = 1; r < grdRequests->Rows(); ++r)
        if (const auto word = statusWord(cell(r, rl::StatusCode), m_settings.pfWord))
            grdRequests->setTextMatrix(r, rl::StatusWords, *word);
}

// Compares the raw status code, not the word shown. An empty code is taggable only because the
// settings list an empty text.
bool ChargeSlipRequests::CanTagRequest(int row) const
{
    return m_settings.tagging && row >= 1 && row < grdRequests->Rows()
        && m_settings.taggable.contains(cell(row, rl::StatusCode));
}

bool ChargeSlipRequests::HasTaggedRequests() const
{
    for (int r = 1; r < grdRequests->Rows(); ++r)
        if (isTagged(r))
            return true;
    return false;
}

qint16 ChargeSlipRequests::EnteredCancelQuantity() const
{
    // The editor takes five digits: what lies beyond a quantity's range
    // counts as more than any line holds.
    return txtEntry ? asQuantity(wholeNumber(txtEntry->text(), 0)) : 0;
}

// A blank or unreadable quantity counts as 1, so such a line can be tagged but gets no quantity
// editor.
int ChargeSlipRequests::lineQuantityOf(int row) const { return asQuantity(wholeNumber(cell(row, rl::Qty), 1)); }

qint16 ChargeSlipRequests::LineQuantity() const { return asQuantity(lineQuantityOf(grdRequests->Row())); }

// Keeps the entry within the line: with a quantity of 3, an entry of 5 gives 3 and one of -1 gives
// 0. An empty cell also gives 0, which is usual for a tagged line of one, as no editor opens for
// it.
int ChargeSlipRequests::cancelQuantity(int row) const
{
    return std::clamp(wholeNumber(cell(row, rl::CancelQty), 0), 0, lineQuantityOf(row));
}

// The picture can be set only on the current cell, so the grid is moved there and back with
// m_moving set. Untagging leaves the Cancel Qty cell as it is; tagging the line again brings the
// old entry back into the editor.
void ChargeSlipRequests::setTag(int row, bool on)
{
    ui::FlexGrid *g = grdRequests;
    const int row0 = g->Row(), col0 = g->Col();
    m_moving = true;
    g->setRow(row);
    g->setCol(rl::Tag);
    g->setCellPicture(on ? imgList : QPixmap());
    g->setCellPictureAlignment(4); // centred
    g->setRow(row0);
    g->setCol(col0);
    m_moving = false;
    g->setTextMatrix(row, rl::Tagged, on ? QStringLiteral("Y") : QString());
}

void ChargeSlipRequests::enableAction()
{
    if (m_action)
        m_action->setEnabled(HasTaggedRequests());
}

// Moving to column 1 without m_moving fires the cell events, and on a tagged line of several that
// opens the editor.
void ChargeSlipRequests::selectWholeLine()
{
    ui::FlexGrid *g = grdRequests;
    g->setCol(1);
    // EnterCell may already have moved the current cell on to Cancel Qty; extending the selection
    // from there would be wrong for a whole line.
    if (g->Col() == 1)
        g->setColSel(g->Cols() - 1);
}

// Lets a screen step through the lines without cell events; a row outside the lines is ignored.
void ChargeSlipRequests::highlightLine(int row)
{
    if (row < 1 || row >= grdRequests->Rows())
        return;
    // The screen's own walk over the lines opens no editor.
    closeEditor();
    m_moving = true;
    grdRequests->setRow(row);
    selectWholeLine();
    m_moving = false;
}

void ChargeSlipRequests::toggleTag()
{
    if (!hasRows())
        return;
    // Toggling a line while Select All is on first removes the tags from the taggable lines. With
    // three lines tagged that way, a click on the second leaves just the second tagged.
    if (chkSelectAll->isChecked()) {
        chkSelectAll->setChecked(false);
        chkSelectAll_Click();
    }
    const int row = grdRequests->Row();
    if (!isTagged(row)) {
        if (CanTagRequest(row)) {
            setTag(row, true);
            // A single item leaves no quantity to choose.
            if (lineQuantityOf(row) <= 1)
                closeEditor();
        }
    } else {
        setTag(row, false);
        closeEditor();
    }
    selectWholeLine();
    // The current cell may have been in column 1 already: a freshly tagged
    // line of several gets its editor all the same.
    if (isTagged(row) && lineQuantityOf(row) > 1 && !txtEntry->isVisible())
        openEditor();
    enableAction();
}

void ChargeSlipRequests::grdRequests_Click() { toggleTag(); }

void ChargeSlipRequests::grdRequests_KeyPress(int &KeyAscii)
{
    // Enter in the list is no press of the screen's first button.
    if (KeyAscii == ui::keys::Enter)
        KeyAscii = 0;
    if (KeyAscii != ui::keys::Space)
        return;
    KeyAscii = 0;
    toggleTag();
}

// Tags or untags the taggable lines to match the box and skips the others. Only the current line
// gets an editor; grdRequests_Validate asks for quantities still empty on the rest.
void ChargeSlipRequests::chkSelectAll_Click()
{
    if (!hasRows()) {
        enableAction();
        return;
    }
    const bool on = chkSelectAll->isChecked();
    for (int r = 1; r < grdRequests->Rows(); ++r)
        if (CanTagRequest(r))
            setTag(r, on);
    if (!on)
        closeEditor();
    selectWholeLine();
    enableAction();
}

// Opens only for a tagged line of more than one; for another line it closes the editor, so event
// handlers can call it without testing the line.
void ChargeSlipRequests::openEditor()
{
    ui::FlexGrid *g = grdRequests;
    const int row = g->Row();
    if (!isTagged(row) || lineQuantityOf(row) <= 1) {
        closeEditor();
        return;
    }
    // setCol and ShowCell can raise cell and scroll events, whose handlers would call this method
    // again.
    m_moving = true;
    if (g->Col() != rl::CancelQty)
        g->setCol(rl::CancelQty);
    if (!g->ColIsVisible(rl::CancelQty) || !g->RowIsVisible(row))
        g->ShowCell(row, rl::CancelQty);
    m_moving = false;
    // Cell positions count from the grid's corner in twips, so they are converted to pixels and
    // added to the grid's place in the shared parent.
    const QPoint at = g->geometry().topLeft();
    txtEntry->setGeometry(at.x() + ui::twipsToPixels(g->CellLeft()), at.y() + ui::twipsToPixels(g->CellTop()),
                          ui::twipsToPixels(g->CellWidth()), ui::twipsToPixels(g->CellHeight()));
    // Takes up an earlier entry; setText raises no textEdited, so nothing is written back to the
    // cell.
    txtEntry->setText(g->TextMatrix(row, rl::CancelQty));
    txtEntry->show();
    txtEntry->raise();
    txtEntry->selectAll();
    txtEntry->setFocus(Qt::OtherFocusReason);
}

// Hiding loses nothing, since txtEntry_Change has copied each edit into the cell.
void ChargeSlipRequests::closeEditor()
{
    if (txtEntry)
        txtEntry->hide();
}

void ChargeSlipRequests::grdRequests_EnterCell()
{
    if (m_moving || !hasRows())
        return;
    openEditor();
}

void ChargeSlipRequests::grdRequests_LeaveCell()
{
    if (!m_moving)
        closeEditor();
}

// The editor is a separate widget and does not scroll with the grid: it is placed anew while its
// cell is visible and hidden otherwise.
void ChargeSlipRequests::grdRequests_Scroll()
{
    ui::FlexGrid *g = grdRequests;
    if (m_moving || !hasRows())
        return;
    if (g->RowIsVisible(g->Row()) && g->ColIsVisible(rl::CancelQty) && g->Cols() > rl::CancelQty)
        openEditor();
    else
        closeEditor();
}

// Never sets Cancel, so leaving is not refused; instead the first tagged line of several without a
// quantity becomes current and its editor opens. Further incomplete lines wait for the next
// attempt.
void ChargeSlipRequests::grdRequests_Validate(bool &Cancel)
{
    Q_UNUSED(Cancel)
    // The editor opening over a cell is no leaving of the list.
    if (!hasRows() || QApplication::focusWidget() == txtEntry)
        return;
    for (int r = 1; r < grdRequests->Rows(); ++r) {
        if (isTagged(r) && lineQuantityOf(r) > 1 && cell(r, rl::CancelQty).isEmpty()) {
            ui::inform(QStringLiteral("Pls. enter quantity to be cancelled."), QStringLiteral("Incomplete Data"));
            grdRequests->setRow(r);
            // Called directly as well, because setRow changes nothing when that line is already
            // current.
            openEditor();
            return;
        }
    }
}

// Writes each edit straight to the cell, before any range check; the limit is tested on Enter and
// when the editor is left.
void ChargeSlipRequests::txtEntry_Change()
{
    const int row = grdRequests->Row();
    if (row >= 1 && row < grdRequests->Rows())
        grdRequests->setTextMatrix(row, rl::CancelQty, txtEntry->text());
}

// With a line quantity of 3, Enter on 5 is refused and empties the entry, while Enter on 3 closes
// the editor and returns to the grid. Other keys than digits and Backspace are dropped.
void ChargeSlipRequests::txtEntry_KeyPress(int &KeyAscii)
{
    if (KeyAscii == ui::keys::Enter) {
        KeyAscii = 0;
        if (EnteredCancelQuantity() > LineQuantity()) {
            ui::critical(QStringLiteral("Quantity should be less than or equal to Original Quantity!"),
                         QStringLiteral("Invalid Entry"));
            txtEntry->clear();
            // clear() raises no textEdited, so without this call the refused number would stay in
            // the cell.
            txtEntry_Change();
        } else {
            closeEditor();
            grdRequests->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (KeyAscii == ui::keys::Backspace || (KeyAscii >= '0' && KeyAscii <= '9'))
        return;
    KeyAscii = 0;
}

void ChargeSlipRequests::txtEntry_Validate(bool &Cancel)
{
    // Enter hides the editor before moving the focus, and by then the entry has passed its check.
    if (!txtEntry->isVisible())
        return;
    if (EnteredCancelQuantity() > LineQuantity()) {
        ui::critical(QStringLiteral("Cannot accept quantity greater than original quantity"),
                     QStringLiteral("Invalid Entry"));
        // The number stays in the editor to be corrected, unlike on Enter, which clears it.
        Cancel = true;
    }
}

} // namespace cancellation
