/*
 * Runs the screen on which a laboratory user is found, edited and saved. A user reaches the edit
 * boxes from the list of users, from a code typed in full or from the name search that Enter
 * opens, and each way passes through the employee code box, whose change handler first empties the
 * other boxes. The flag m_picking keeps grid and code changes made by the program from starting
 * another pick. A filled name box enables Save, and a filled rights text is the sign of a
 * confirmed rights code, without which the save is refused.
 */
#include "core/frmAddLabUser.h"

#include "core/screenhelpers.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace {

QLabel *whiteLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: white;"));
    return l;
}

} // namespace

frmAddLabUser::frmAddLabUser(QWidget *parent) : ui::Screen(parent, ui::WindowKind::FixedNoControlBox)
{
    setWindowTitle(QStringLiteral("Add/Edit Laboratory User"));
    setStyleSheet(QStringLiteral("core--frmAddLabUser { background: rgb(34, 137, 181); }"));
    resize(640, 520);

    auto *layout = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("Add/Edit Laboratory User"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    lblTitle->setStyleSheet(QStringLiteral("background: rgb(192, 0, 0); color: rgb(255, 192, 128); padding: 6px;"));
    layout->addWidget(lblTitle);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *edit = new QGridLayout(Frame2);
    txtEmployeeCode = new QLineEdit(Frame2);
    txtEmployeeCode->setObjectName(QStringLiteral("txtEmployeeCode"));
    txtEmployeeName = new QLineEdit(Frame2);
    txtEmployeeName->setObjectName(QStringLiteral("txtEmployeeName"));
    // Name and rights text come from look-ups, so their boxes are read-only and take no focus.
    txtEmployeeName->setReadOnly(true);
    txtEmployeeName->setFocusPolicy(Qt::NoFocus);
    txtRightscode = new QLineEdit(Frame2);
    txtRightscode->setObjectName(QStringLiteral("txtRightscode"));
    txtRightscode->setMaximumWidth(60);
    txtRights = new QLineEdit(Frame2);
    txtRights->setObjectName(QStringLiteral("txtRights"));
    txtRights->setReadOnly(true);
    txtRights->setFocusPolicy(Qt::NoFocus);
    txtTimestart = new QLineEdit(Frame2);
    txtTimestart->setObjectName(QStringLiteral("txtTimestart"));
    txtTimestart->setMaxLength(5);
    txtTimestart->setMaximumWidth(70);
    txtTimeExpire = new QLineEdit(Frame2);
    txtTimeExpire->setObjectName(QStringLiteral("txtTimeExpire"));
    txtTimeExpire->setMaxLength(5);
    txtTimeExpire->setMaximumWidth(70);
    chkActive = new QCheckBox(QStringLiteral("Active"), Frame2);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    // White words only: a style sheet's colour would also paint the tick
    // white on the box's white.
    QPalette activePalette = chkActive->palette();
    activePalette.setColor(QPalette::WindowText, Qt::white);
    chkActive->setPalette(activePalette);
    cmdSave = new QPushButton(QStringLiteral("Save"), Frame2);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setEnabled(false);
    // Enter in the boxes looks something up or moves on, so no button may claim it as the dialog's
    // default.
    cmdSave->setAutoDefault(false);
    edit->addWidget(whiteLabel(QStringLiteral("Employee ID/Name:"), Frame2), 0, 0);
    edit->addWidget(txtEmployeeCode, 0, 1);
    edit->addWidget(txtEmployeeName, 0, 2, 1, 3);
    edit->addWidget(whiteLabel(QStringLiteral("Rights:"), Frame2), 1, 0);
    edit->addWidget(txtRightscode, 1, 1);
    edit->addWidget(txtRights, 1, 2, 1, 3);
    edit->addWidget(whiteLabel(QStringLiteral("Time Start:"), Frame2), 2, 0);
    edit->addWidget(txtTimestart, 2, 1);
    edit->addWidget(whiteLabel(QStringLiteral("Time Expire:"), Frame2), 2, 2);
    edit->addWidget(txtTimeExpire, 2, 3);
    edit->addWidget(chkActive, 3, 1);
    edit->addWidget(cmdSave, 3, 4);
    layout->addWidget(Frame2);

    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *list = new QVBoxLayout(Frame3);
    gridLabUsers = new ui::FlexGrid(Frame3);
    gridLabUsers->setObjectName(QStringLiteral("gridLabUsers"));
    gridLabUsers->setFixedCols(0);
    list->addWidget(gridLabUsers);
    layout->addWidget(Frame3, 1);

    Frame4 = new QFrame(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto *buttons = new QHBoxLayout(Frame4);
    buttons->addStretch();
    cmdClose = new QPushButton(QStringLiteral("Close"), Frame4);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    buttons->addWidget(cmdClose);
    layout->addWidget(Frame4);

    // The name search list drops below the employee boxes, over the rest.
    gridSearch = new ui::FlexGrid(this);
    gridSearch->setObjectName(QStringLiteral("gridSearch"));
    gridSearch->setFixedCols(0);
    gridSearch->hide();

    ui::typing(txtEmployeeCode)
        .onKeyPress([](int &KeyAscii) { UpperCaseKey(KeyAscii); })
        .onEnter([this] { txtEmployeeCode_Enter(); });
    ui::typing(txtRightscode).onEnter([this] { txtRightscode_Enter(); });
    ui::typing(txtTimestart).onEnter([this] { txtTimeExpire->setFocus(); });
    ui::typing(txtTimeExpire).onEnter([this] { cmdSave->setFocus(); });
    ui::typing(gridSearch).onEnter([this] { gridSearch_Pick(); });

    connect(txtEmployeeCode, &QLineEdit::textChanged, this, &frmAddLabUser::txtEmployeeCode_Change);
    // Save follows the name: it goes on once an employee's name is filled in and off when a new
    // code clears it.
    connect(txtEmployeeName, &QLineEdit::textChanged, this,
            [this] { cmdSave->setEnabled(!txtEmployeeName->text().trimmed().isEmpty()); });
    connect(txtRightscode, &QLineEdit::textChanged, this, &frmAddLabUser::txtRightscode_Change);
    connect(cmdSave, &QPushButton::clicked, this, &frmAddLabUser::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAddLabUser::cmdClose_Click);
    connect(gridLabUsers, &ui::FlexGrid::Click, this, &frmAddLabUser::gridLabUsers_Pick);
    connect(gridLabUsers, &ui::FlexGrid::DblClick, this, &frmAddLabUser::gridLabUsers_Pick);
    // EnterCell also comes when the program moves the current cell; without the test, such a move
    // would overwrite the edit boxes.
    connect(gridLabUsers, &ui::FlexGrid::EnterCell, this, [this] {
        if (!m_picking)
            gridLabUsers_Pick();
    });
    connect(gridSearch, &ui::FlexGrid::DblClick, this, &frmAddLabUser::gridSearch_Pick);
}

// One digit anywhere makes the text a code. "ABC" and the empty text count as names, "AB1" does
// not.
bool frmAddLabUser::IsLastName(const QString &text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return false;
    return true;
}

void frmAddLabUser::Form_Load()
{
    {
        // Unblocked, clearing the box would run txtEmployeeCode_Change, where an empty code
        // matches the first row of a list still in the grid and moves the grid there.
        const QSignalBlocker quiet(txtEmployeeCode);
        txtEmployeeCode->clear();
    }
    for (QLineEdit *box : {txtEmployeeName, txtRightscode, txtRights, txtTimestart, txtTimeExpire})
        box->clear();
    chkActive->setChecked(false);
    cmdSave->setEnabled(false);
    gridSearch->hide();
    setFramesEnabled(true);
    // Closed first, so that after a failed read listUsers finds no open result and returns.
    m_users.close();
    try {
        // The first argument selects what this one procedure reads: here "0" for the user list,
        // elsewhere "1" for employees by name, "2" for one employee by code and "4" for the text
        // of a rights code.
        m_users = session().LabConnection->call(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("0"), QString()});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("The laboratory users cannot be read: "));
    }
    listUsers();
    gridSearch->setColWidth(0, 1000);
    gridSearch->setColWidth(1, 2500);
}

void frmAddLabUser::listUsers()
{
    // A closed or empty result leaves the grid as it stands.
    if (!m_users.isOpen() || m_users.isEmpty())
        return;
    // Binding the data can move the current cell; the flag keeps that from loading a user over
    // what is in the edit boxes.
    m_picking = true;
    gridLabUsers->setDataSource(m_users);
    gridLabUsers->setColWidth(1, 2000);
    // Every name and heading whole, in whatever font the workstation has.
    for (int c = 0; c < gridLabUsers->Cols(); ++c)
        FitColumn(*gridLabUsers, c, 0);
    m_picking = false;
}

// Puts a code into the box so that the change handler runs once, whether or not the text differs.
// With pick true, an exact match in the list also loads that user; gridLabUsers_Pick passes false
// because it is already doing so.
void frmAddLabUser::setCode(const QString &code, bool pick)
{
    // The old value is put back rather than false, since these calls nest: a pick sets the code,
    // and the handler raises the flag again.
    const bool before = m_picking;
    m_picking = !pick;
    if (txtEmployeeCode->text() == code)
        txtEmployeeCode_Change(); // the change rule runs even for the same text
    else
        txtEmployeeCode->setText(code);
    m_picking = before;
}

// Empties everything that belonged to the previous code, so that one employee's data does not
// stand under another's code, then moves the list to the first row whose code begins with the
// text.
void frmAddLabUser::txtEmployeeCode_Change()
{
    cmdSave->setEnabled(false);
    txtEmployeeName->clear();
    txtRightscode->clear();
    txtTimestart->clear();
    txtTimeExpire->clear();
    txtRights->clear();
    chkActive->setChecked(false);

    const QString code = txtEmployeeCode->text();
    const int rows = gridLabUsers->Rows();
    // Row 0 holds the headings, so the users start at 1.
    for (int r = 1; r < rows; ++r) {
        if (!gridLabUsers->TextMatrix(r, 0).startsWith(code, Qt::CaseInsensitive))
            continue;
        const bool was = m_picking;
        // Moving the row raises EnterCell, which would load this user on a mere prefix such as
        // "12" for "1234".
        m_picking = true;
        gridLabUsers->setRow(r);
        gridLabUsers->setCol(0);
        if (!gridLabUsers->RowIsVisible(r)) {
            // Just below the rows in view: one row on, as the arrow key
            // would; anywhere else the row becomes the top row.
            const bool nextBelow = r > gridLabUsers->TopRow() && gridLabUsers->RowIsVisible(r - 1);
            // With rows 1 to 10 in view, a match in row 11 moves the top row from 1 to 2, while a
            // match in row 40 makes 40 the top row.
            gridLabUsers->setTopRow(nextBelow ? gridLabUsers->TopRow() + 1 : r);
        }
        // Stretches the selection from column 0 over the whole row; a list with a single user goes
        // without it.
        if (rows > 2)
            gridLabUsers->setColSel(gridLabUsers->Cols() - 1);
        m_picking = was;
        // The search above ignores case, this test does not: with "AB12" listed, "ab12" moves to
        // the row and only "AB12" loads the user. A raised flag means the caller fills the boxes
        // itself.
        if (!m_picking && gridLabUsers->TextMatrix(r, 0) == code)
            gridLabUsers_Pick();
        break;
    }
}

void frmAddLabUser::gridLabUsers_Pick()
{
    const int r = gridLabUsers->Row();
    if (r < 1 || gridLabUsers->TextMatrix(r, 0).trimmed().isEmpty())
        return;
    // The cells are taken by position, so the order of the columns that the procedure returns
    // matters here: code, name, rights code, active, start and expiry.
    const QString code = gridLabUsers->TextMatrix(r, 0);
    const QString name = gridLabUsers->TextMatrix(r, 1);
    const QString rights = gridLabUsers->TextMatrix(r, 2);
    const QString active = gridLabUsers->TextMatrix(r, 3);
    const QString start = gridLabUsers->TextMatrix(r, 4);
    const QString expire = gridLabUsers->TextMatrix(r, 5);
    // This must come before the boxes are filled, because the change handler empties them. Passing
    // false keeps the handler from calling back into this method.
    setCode(code, false);
    txtEmployeeName->setText(name);
    // Goes before the two times, since the change handler of this box empties them for code "1".
    txtRightscode->setText(rights);
    txtTimestart->setText(start);
    txtTimeExpire->setText(expire);
    // The text "true" in any letter case means active; anything else, "1" included, does not.
    chkActive->setChecked(active.toUpper() == QLatin1String("TRUE"));
    // Comes last because setting the rights code cleared txtRights. If the code is not found, the
    // box stays empty and the save is refused.
    lookUpRights();
}

// Confirms the rights code by fetching its text; nothing else fills txtRights. False means either
// an unknown code, which gives no message here, or a failed read, which has already been reported.
bool frmAddLabUser::lookUpRights()
{
    try {
        db::Recordset rs = session().LabConnection->call(QStringLiteral("Lab_GetLabUsers"),
                                                         {QStringLiteral("4"), txtRightscode->text()});
        if (rs.isEmpty())
            return false;
        txtRights->setText(rs.text(QStringLiteral("Rights")));
        return true;
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("The rights code cannot be read: "));
        return false;
    }
}

void frmAddLabUser::setFramesEnabled(bool enabled)
{
    // The search list is a child of the screen and not of a frame, so it stays usable while all
    // three are off.
    Frame2->setEnabled(enabled);
    Frame3->setEnabled(enabled);
    Frame4->setEnabled(enabled);
}

// Text without a digit opens the name search; other text is read as one employee's code. A code
// without a row leaves the boxes as they are and the focus where it is.
void frmAddLabUser::txtEmployeeCode_Enter()
{
    const QString text = txtEmployeeCode->text();
    if (IsLastName(text)) {
        gridSearch->setGeometry(ui::twipsRect(2670, 840, 6000, 3000));
        // Holds the user to the search list until gridSearch_Pick or cmdClose_Click turns the
        // frames on again. The Close button sits in Frame4 and is off too, so leaving without a
        // pick goes through reject.
        setFramesEnabled(false);
        gridSearch->show();
        gridSearch->raise();
        try {
            db::Recordset rs = session().LabConnection->call(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("1"), text});
            if (!rs.isEmpty()) {
                gridSearch->setDataSource(rs);
                gridSearch->setColWidth(0, 1000);
                gridSearch->setColWidth(1, 2500);
                FitColumn(*gridSearch, 1, 2500);
                // The first employee below the headings is made current, so that Enter can pick at
                // once.
                gridSearch->setRow(1);
            }
        } catch (const db::DbError &e) {
            ui::showDbError(e, QStringLiteral("The employees cannot be searched: "));
        }
        gridSearch->setFocus();
        return;
    }
    gridSearch->hide();
    try {
        db::Recordset rs = session().LabConnection->call(QStringLiteral("Lab_GetLabUsers"), {QStringLiteral("2"), text});
        if (rs.isEmpty())
            return;
        const QString id = rs.text(QStringLiteral("EmployeeID"));
        const QString name = rs.text(QStringLiteral("EmployeeName"));
        // Must precede the name, because the change handler clears it and turns Save off; setting
        // the name turns Save on again. For an employee already in the list this also loads
        // rights, hours and the active mark, while a new one gets only code and name.
        setCode(id, true);
        txtEmployeeName->setText(name);
        txtRightscode->setFocus();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("The employee cannot be read: "));
    }
}

void frmAddLabUser::gridSearch_Pick()
{
    const int r = gridSearch->Row();
    if (r < 1)
        return;
    const QString code = gridSearch->TextMatrix(r, 0);
    // The frames go on first, because a disabled box cannot take the focus given at the end.
    setFramesEnabled(true);
    gridSearch->hide();
    setCode(code, true);
    // Reads the employee from the server by the code just set, which supplies the name even when
    // the employee is not in the user list yet.
    txtEmployeeCode_Enter();
    txtRightscode->setFocus();
}

void frmAddLabUser::txtRightscode_Change()
{
    const QString code = txtRightscode->text();
    // Code "2" is the one with working hours: it opens the time boxes, and cmdSave_Click demands
    // both. Code "1" shuts and empties them. Other text, an empty box included, leaves them as
    // they were.
    if (code == QLatin1String("2")) {
        txtTimestart->setEnabled(true);
        txtTimeExpire->setEnabled(true);
    } else if (code == QLatin1String("1")) {
        txtTimestart->setEnabled(false);
        txtTimeExpire->setEnabled(false);
        txtTimestart->clear();
        txtTimeExpire->clear();
    }
    txtRights->clear(); // the code must be confirmed again
}

void frmAddLabUser::txtRightscode_Enter()
{
    bool number = false;
    // Only the success of the conversion counts here; the value itself is not used.
    txtRightscode->text().trimmed().toInt(&number);
    if (!number) {
        // The server keeps the codes as numbers: say so rather than fail.
        ui::warn(QStringLiteral("The rights code must be a number."), QStringLiteral("Invalid Entry"));
        return;
    }
    if (!lookUpRights())
        return;
    // Code "1" has shut the time boxes, so the focus skips them and goes to Save.
    if (txtTimestart->isEnabled())
        txtTimestart->setFocus();
    else
        cmdSave->setFocus();
}

void frmAddLabUser::cmdSave_Click()
{
    const QString rights = txtRightscode->text();
    // Each change of the rights code empties txtRights, so a code not confirmed since is refused
    // here. Code "2" with a start but no expiry is refused as well, while code "1" passes with
    // both times empty.
    if (txtRights->text().trimmed().isEmpty()
        || (rights == QLatin1String("2")
            && (txtTimestart->text().trimmed().isEmpty() || txtTimeExpire->text().trimmed().isEmpty()))) {
        ui::messages().show({QStringLiteral("Sorry, Unable to save. Incomplete or Error in data."), QString(),
                             ui::Icon::None, ui::Buttons::Ok, ui::Answer::Ok});
        return;
    }
    int changed = 0;
    try {
        // Lives only as long as the try block, so it is gone before any message appears.
        ui::Hourglass wait;
        db::Recordset r = session().LabConnection->call(
            QStringLiteral("Lab_LabUserSave"),
            {txtEmployeeCode->text(), rights.trimmed().toInt(), chkActive->isChecked() ? 1 : 0, txtTimestart->text(),
             txtTimeExpire->text()});
        // An answer without a row counts as nothing written.
        changed = r.isEmpty() ? 0 : int(r.number(QStringLiteral("RowsAffected")));
        m_users.requery();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to save the laboratory user: "), QStringLiteral("Save Error"));
        return;
    }
    // The list is shown afresh whether or not a row was written, and the edit boxes keep their
    // contents because listUsers holds picks back.
    listUsers();
    if (changed == 0) {
        // Nothing was written: say so instead of reporting a save.
        ui::critical(QStringLiteral("Unable to save the laboratory user: the employee or the rights code is not known."),
                     QStringLiteral("Save Error"));
        return;
    }
    ui::messages().show({QStringLiteral("Record has been successfully saved. Press OK to continue."), QString(),
                         ui::Icon::None, ui::Buttons::Ok, ui::Answer::Ok});
}

// With the search list open this ends only the search and returns to the code box; a second call
// then closes the screen.
void frmAddLabUser::cmdClose_Click()
{
    if (gridSearch->isVisible()) {
        // Enabled before the focus is set, since the code box lies in Frame2.
        setFramesEnabled(true);
        gridSearch->hide();
        txtEmployeeCode->setFocus();
        return;
    }
    accept();
}

// Sends a dismissal of the dialog the way of the Close button, so that it too ends an open search
// first. The screen therefore closes with accept even from here.
void frmAddLabUser::reject() { cmdClose_Click(); }

} // namespace core
