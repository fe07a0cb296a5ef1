/*
 * Changes the specimen of one line of a loaded charge slip. The grid's current row is the line
 * being worked on: a click or key press there copies its specimen into the code and name boxes,
 * and a lookup can replace them with another one. A change of the code box enables Save, which
 * asks for confirmation, sends the new code and loads the slip again. Since text set by the
 * program enables Save just as typing does, code that fills or clears the box must switch Save off
 * afterwards where no change is pending.
 */
#include "cancellation/frmChangeSpecimen.h"

#include "cancellation/requestlines.h"
#include "core/modLab.h"
#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/grids/keycodes.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"
#include "platform/ui/validation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace cancellation {

namespace {

const QString Title = QStringLiteral("Change Exam's Specimen");
constexpr int Width = 12300;

} // namespace

frmChangeSpecimen::frmChangeSpecimen(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(Width, 7500));

    lblHeader = {core::TitleLabel(this, Title, twipsRect(240, 120, 7000, 500))};
    // Created first, because the tab order, the callbacks and the signal connections below all use
    // its widgets.
    requests = new ChargeSlipRequests(this, RequestListSettings::changeSpecimen(), 720, Width, 3500);

    auto *caption = new QLabel(QStringLiteral("Search Specimen"), this);
    caption->setGeometry(twipsRect(240, 6420, 1700, 285));
    txtSpecimenId = core::Placed(new QLineEdit(this), QStringLiteral("txtSpecimenId"), twipsRect(1950, 6390, 1000, 315));
    caption->setBuddy(txtSpecimenId);
    cmdBrowse = core::Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdBrowse"),
                             twipsRect(3000, 6390, 450, 315));
    txtSpecimen = core::Placed(new QLineEdit(this), QStringLiteral("txtSpecimen"), twipsRect(3500, 6390, 3600, 315));
    txtSpecimen->setReadOnly(true);
    // The name can be clicked, for instance to copy it, but the Tab key passes it by.
    txtSpecimen->setFocusPolicy(Qt::ClickFocus);

    cmdSave = core::Placed(new QPushButton(QStringLiteral("&Save Changes in Specimen"), this), QStringLiteral("cmdSave"),
                           twipsRect(5800, 6900, 2500, 450));
    cmdCancel = core::Placed(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("cmdCancel"),
                             twipsRect(8400, 6900, 1700, 450));
    cmdExit = core::Placed(new QPushButton(QStringLiteral("E&xit Window"), this), QStringLiteral("cmdExit"),
                           twipsRect(10200, 6900, 1800, 450));
    cmdSave->setEnabled(false);

    setTabOrder(requests->txtCSNum, requests->grdRequests);
    setTabOrder(requests->grdRequests, txtSpecimenId);
    setTabOrder(txtSpecimenId, cmdBrowse);
    setTabOrder(cmdBrowse, cmdSave);
    setTabOrder(cmdSave, cmdCancel);
    setTabOrder(cmdCancel, cmdExit);

    // The order matters: clearing the code box fires textChanged, which enables Save, so Save has
    // to be disabled last.
    requests->cleared = [this] {
        txtSpecimenId->clear();
        txtSpecimen->clear();
        cmdSave->setEnabled(false);
    };
    // A freshly loaded slip has no change waiting to be saved.
    requests->loaded = [this] { cmdSave->setEnabled(false); };

    ui::typing(requests->txtCSNum).onKeyDown([this](int &k, int s) { txtCSNum_KeyDown(k, s); });
    // Enter in the code box runs the same lookup as the browse button.
    ui::typing(txtSpecimenId).selectAllOnFocus().onEnter([this] { cmdBrowse_Click(); });
    // textChanged fires for setText as well as for typing, so copying a different code from the
    // grid also enables Save.
    connect(txtSpecimenId, &QLineEdit::textChanged, this, [this] { cmdSave->setEnabled(true); });
    // Moving to these two buttons skips the check, so an empty or malformed code cannot keep the
    // user in the box.
    ui::validation(txtSpecimenId).skip(cmdCancel).skip(cmdExit);
    connect(&ui::validation(txtSpecimenId), &ui::Validation::Validate, this, &frmChangeSpecimen::txtSpecimenId_Validate);
    connect(requests->grdRequests, &ui::FlexGrid::GotFocus, this, &frmChangeSpecimen::grdRequests_GotFocus);
    connect(requests->grdRequests, &ui::FlexGrid::Click, this, &frmChangeSpecimen::grdRequests_Click);
    connect(requests->grdRequests, &ui::FlexGrid::KeyDown, this, &frmChangeSpecimen::grdRequests_KeyDown);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmChangeSpecimen::cmdBrowse_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmChangeSpecimen::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmChangeSpecimen::cmdExit_Click);
    setCancelButton(cmdExit);
    setExitQuestion(QStringLiteral("Are you sure want to exit?"));
}

void frmChangeSpecimen::Form_Load()
{
    core::MakeShadowHeader(this);
    requests->txtCSNum->clear();
    requests->ClearRequestScreen();
    requests->txtCSNum->setFocus();
}

void frmChangeSpecimen::cmdExit_Click() { close(); }

// Down moves from the slip number into the list. KeyCode is a reference and is set to 0 to report
// the key as used.
void frmChangeSpecimen::txtCSNum_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode == ui::keys::Down) {
        KeyCode = 0;
        requests->grdRequests->setFocus(Qt::TabFocusReason);
    }
}

// Starts at the first line whenever the list gets the focus. Row 0 holds no request, so a grid of
// one row has nothing to select.
void frmChangeSpecimen::grdRequests_GotFocus()
{
    ui::FlexGrid *g = requests->grdRequests;
    if (g->Rows() > 1)
        g->setRow(1);
}

// With no request line selected, both boxes keep what they show.
void frmChangeSpecimen::copyLineSpecimen()
{
    const int row = requests->grdRequests->Row();
    if (row < 1 || row >= requests->grdRequests->Rows())
        return;
    // Setting the same code again is no change: Save stays as it was.
    const QString code = requests->grdRequests->TextMatrix(row, rl::SpecimenCode);
    if (txtSpecimenId->text() != code)
        txtSpecimenId->setText(code);
    txtSpecimen->setText(requests->grdRequests->TextMatrix(row, rl::SpecimenName));
}

void frmChangeSpecimen::grdRequests_Click() { copyLineSpecimen(); }

void frmChangeSpecimen::grdRequests_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(KeyCode) Q_UNUSED(Shift)
    copyLineSpecimen();
}

// Checks the form of the code only: "12" passes, with or without blanks around it, while "12a" and
// "-1" do not. Whether such a specimen exists is found out by the lookup. The empty case comes
// first because it has its own message and would fail the pattern too.
void frmChangeSpecimen::txtSpecimenId_Validate(bool &Cancel)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[0-9]+\\s*$"));
    const QString code = txtSpecimenId->text().trimmed();
    if (code.isEmpty()) {
        ui::inform(QStringLiteral("Please input specimen first.  You cannot save incomplete data."),
                   QStringLiteral("Incomplete data"));
        Cancel = true;
    } else if (!number.match(code).hasMatch()) {
        ui::critical(QStringLiteral("Invalid specimed code!"), QStringLiteral("Invalid Code"));
        Cancel = true;
    }
}

// Looks up the typed code together with the exam of the current row. The result stays in a local
// variable until it is known to be good, so an error or a code not found leaves the boxes and
// core::LabCodeRecord unchanged.
void frmChangeSpecimen::cmdBrowse_Click()
{
    const int row = requests->grdRequests->Row();
    const QString exam = requests->cell(row, rl::ExamCode);
    hospital::CodeRecord found;
    try {
        found = core::SearchLabCode(5, txtSpecimenId->text(), exam);
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to search the specimens: "), QStringLiteral("Invalid Code"));
        return;
    }
    // The search reports success through this shared flag, not through its return value, so it
    // must be read before another search runs.
    if (!core::LabCodeFound) {
        ui::critical(QStringLiteral("Invalid Specimen Code!"), QStringLiteral("Invalid Code"));
        return;
    }
    core::LabCodeRecord = found;
    // Enables Save through textChanged if the code found differs from the text in the box.
    txtSpecimenId->setText(found.text(QStringLiteral("ExamSpecimenID")));
    txtSpecimen->setText(found.text(QStringLiteral("ExamSpecimen")));
}

void frmChangeSpecimen::cmdSave_Click()
{
    const int row = requests->grdRequests->Row();
    // Without a line of a loaded slip there is nothing to change.
    if (row < 1 || row >= requests->grdRequests->Rows() || requests->cell(row, rl::LineKey).isEmpty())
        return;
    // Taken from the status in the loaded list. It decides on the extra question here and, further
    // down, on the values that are sent.
    const bool withResult = requests->cell(row, rl::StatusWords) == QLatin1String("With Result");
    if (withResult
        && ui::messages().show({QStringLiteral("The exam you are trying to change already has a result.\n"
                                               "Are you sure you want to continue?"),
                                QStringLiteral("EXAM WITH RESULT"), ui::Icon::Critical, ui::Buttons::YesNo,
                                ui::Answer::No})
               != ui::Answer::Yes)
        return;
    // Both texts go into a single arg call, so a "%2" inside an exam name stays as it is; with two
    // chained calls it would be taken for the second placeholder.
    if (!ui::askYesNo(QStringLiteral("Are you sure you want to change \n%1's specimen to %2 ?")
                          .arg(requests->grdRequests->TextMatrix(row, rl::ExamName), txtSpecimen->text()),
                      QStringLiteral("Change Specimen")))
        return;
    // The values go by position: the line's key and the new code, then the exam code and slip
    // number only for a line without a result. The procedure therefore receives two values or
    // four.
    QVariantList values{requests->cell(row, rl::LineKey), txtSpecimenId->text().trimmed()};
    if (!withResult)
        values << requests->cell(row, rl::ExamCode) << requests->chargeSlip();
    try {
        ui::Hourglass wait;
        core::labConnection().call(QStringLiteral("Lab_UpdateRequestSpecimen"), values);
    } catch (const db::DbError &e) {
        // Returning before the reload keeps the new code in its box for another try.
        ui::showDbError(e, QStringLiteral("The specimen was not changed: "), QStringLiteral("Change Specimen"));
        return;
    }
    ui::inform(QStringLiteral("Specimen successfully changed!"), QStringLiteral("Saving complete"));
    // Saved before the reload, because the list's cleared callback empties both boxes; they are
    // put back afterwards to show what was saved.
    const QString code = txtSpecimenId->text(), name = txtSpecimen->text();
    requests->LoadChargeSlipRequests();
    txtSpecimenId->setText(code);
    txtSpecimen->setText(name);
    // Must come last: putting the code back can fire textChanged and enable Save again with
    // nothing left to save.
    cmdSave->setEnabled(false);
}

} // namespace cancellation
