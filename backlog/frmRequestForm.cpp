/*
 * Builds a read-only window around one laboratory charge slip and drives it from loading to print
 * preview. Callers set the stay, slip and patient boxes first; Form_Load then copies the slip and
 * O.R. number into m_currentSlip and m_currentReceipt, which later reloads use. Lines travel from
 * the database through readLines and showLinesOf into grdRequests, and FormatRequestLines derives
 * the lists and the print state from them. Printing reads that grid back, writes its rows in one
 * transaction and hands a header built from the visible boxes to the nursing module. Afterwards
 * the lines are read again.
 */
#include "backlog/frmRequestForm.h"

#include "charging/printrows.h"
#include "core/screenhelpers.h"
#include "core/session.h"
#include "nursing/requestform.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>

namespace backlog {

namespace {

const QString Title = QStringLiteral("Request Form");
const QString PrintCaption = QStringLiteral("&Print Request Form");
const QString ReprintCaption = QStringLiteral("Re-Print Request Form");

// The columns of a request line, as the grid holds them (column 0 is the
// fixed, empty one).
namespace rl {
// These positions must match the column order of the recordset bound to grdRequests, because both
// formatting and saving address cells by them. A change in what the procedure returns has to be
// followed here and in RequestWidths.
constexpr int Section = 1, ExamCode = 2, RequestType = 4, SpecimenCode = 5, Dialysis = 7, Transplant = 8,
              RequestedBy = 9, Remarks = 10, RequestNum = 11, PrintStatus = 12;
}
// One width per grid column, starting at column 0. Columns given 0, such as SpecimenCode at 5 and
// RequestNum at 11, take no room on screen but still hold the values that SaveRequestFormRows
// writes.
const QList<int> RequestWidths = {500, 1500, 1000, 3000, 1000, 0, 2000, 0, 0, 0, 0, 0};

// The outcome of a read has three values rather than two because showLinesOf closes the screen on
// Refused but leaves it open on Failed.
enum class Lines { Shown, Refused, Failed };

// Read-only stops typing but not setText, so the property setters and the loading code can still
// fill the box.
QLineEdit *displayBox(QWidget *parent, const QString &name, const QRect &place)
{
    auto *box = core::Placed(new QLineEdit(parent), name, place);
    box->setReadOnly(true);
    return box;
}

// A caption and its read-only box on one line of a frame.
QLineEdit *field(QWidget *parent, const QString &caption, const QString &name, int x, int y, int captionWidth,
                 int boxWidth)
{
    using ui::twipsRect;
    // The caption sits 30 twips lower than the box to line up with its text, and the box starts
    // where the caption ends. For the name field, x 120 and caption width 1500 put the box at
    // 1620; 4500 wide, it ends at 6120, short of the next caption at 6300.
    core::CaptionLabel(parent, caption, twipsRect(x, y + 30, captionWidth, 285));
    return displayBox(parent, name, twipsRect(x + captionWidth, y, boxWidth, 315));
}

QPlainTextEdit *freeText(QWidget *parent, const QString &caption, int x, int y, int w, int h)
{
    using ui::twipsRect;
    core::CaptionLabel(parent, caption, twipsRect(x, y, w, 255));
    auto *box = new QPlainTextEdit(parent);
    box->setGeometry(twipsRect(x, y + 270, w, h));
    return box;
}

} // namespace

// Token pasting turns txtRefNum into txtRefNum_text and set_txtRefNum, the names that the
// Q_PROPERTY lines in the header refer to. The value lives only in the widget. A box added here
// needs the same entry in the header's macro list and its own Q_PROPERTY. txtCSNum is left out
// because the screen fills it itself from the current slip.
#define LAB_BOX_PROPERTY(box)                                                                                          \
    QString frmRequestForm::box##_text() const { return box->text(); }                                                 \
    void frmRequestForm::set_##box(const QString &text) { box->setText(text); }
LAB_BOX_PROPERTY(txtRefNum)
LAB_BOX_PROPERTY(txtHospNum)
LAB_BOX_PROPERTY(txtPatientName)
LAB_BOX_PROPERTY(txtAge)
LAB_BOX_PROPERTY(txtSex)
LAB_BOX_PROPERTY(txtRoomNum)
LAB_BOX_PROPERTY(txtRoomClass)
LAB_BOX_PROPERTY(txtAdmNum)
LAB_BOX_PROPERTY(txtHouse)
LAB_BOX_PROPERTY(txtBarangay)
LAB_BOX_PROPERTY(txtZipCode)
LAB_BOX_PROPERTY(txtTown)
LAB_BOX_PROPERTY(txtPhysician)
#undef LAB_BOX_PROPERTY

frmRequestForm::frmRequestForm(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(10560, 8760));

    core::TitleLabel(this, QStringLiteral("Laboratory Request Form"), twipsRect(120, 60, 10320, 500));

    auto *info = core::Placed(new QGroupBox(QStringLiteral("Patient's Info"), this), QStringLiteral("fraInfo"),
                              twipsRect(120, 600, 10320, 1860));
    txtPatientName = field(info, QStringLiteral("Name :"), QStringLiteral("txtPatientName"), 120, 300, 1500, 4500);
    txtAdmNum = field(info, QStringLiteral("Admission # :"), QStringLiteral("txtAdmNum"), 6300, 300, 1500, 2400);
    txtHospNum = field(info, QStringLiteral("Hospital     # :"), QStringLiteral("txtHospNum"), 120, 690, 1500, 1800);
    txtAge = field(info, QStringLiteral("Age :"), QStringLiteral("txtAge"), 3500, 690, 600, 900);
    txtSex = field(info, QStringLiteral("Sex :"), QStringLiteral("txtSex"), 5100, 690, 500, 600);
    txtRoomNum = field(info, QStringLiteral("Room Num. :"), QStringLiteral("txtRoomNum"), 6300, 690, 1500, 2400);
    txtRoomClass =
        field(info, QStringLiteral("Classification :"), QStringLiteral("txtRoomClass"), 120, 1080, 1500, 1800);
    txtCSNum = field(info, QStringLiteral("Charge Slip # :"), QStringLiteral("txtCSNum"), 3500, 1080, 1300, 1400);
    txtRefNum = field(info, QStringLiteral("O.R. Number  :"), QStringLiteral("txtRefNum"), 6300, 1080, 1500, 2400);
    txtPhysician = field(info, QStringLiteral("Requesting Physician:"), QStringLiteral("txtPhysician"), 120, 1470,
                         1900, 8100);

    auto *address = core::Placed(new QGroupBox(this), QStringLiteral("fraAddress"), twipsRect(120, 2520, 10320, 1080));
    core::CaptionLabel(address, QStringLiteral("St./House No."), twipsRect(120, 150, 3000, 255));
    txtHouse = displayBox(address, QStringLiteral("txtHouse"), twipsRect(120, 420, 3000, 315));
    core::CaptionLabel(address, QStringLiteral("Barangay"), twipsRect(3240, 150, 2700, 255));
    txtBarangay = displayBox(address, QStringLiteral("txtBarangay"), twipsRect(3240, 420, 2700, 315));
    core::CaptionLabel(address, QStringLiteral("Town/Province"), twipsRect(6060, 150, 3000, 255));
    txtTown = displayBox(address, QStringLiteral("txtTown"), twipsRect(6060, 420, 2500, 315));
    cmdTown = core::Placed(new QPushButton(QStringLiteral("..."), address), QStringLiteral("cmdTown"),
                           twipsRect(8580, 420, 360, 315));
    // The town is shown for information only, so its browse button stays off.
    cmdTown->setEnabled(false);
    txtZipCode = displayBox(address, QStringLiteral("txtZipCode"), twipsRect(9060, 420, 1140, 315));

    tabMain = core::Placed(new QTabWidget(this), QStringLiteral("tabMain"), twipsRect(120, 3720, 10320, 4320));

    auto *list = new QWidget;
    grdExams = core::Placed(new ui::FlexGrid(list), QStringLiteral("grdExams"), twipsRect(120, 120, 7500, 3600));
    auto *when = core::Placed(new QGroupBox(QStringLiteral("&Date/Time"), list), QStringLiteral("fraDateTime"),
                              twipsRect(7740, 60, 2340, 3660));
    const QStringList stamps = {QStringLiteral("Collection :"), QStringLiteral("Received :"),
                                QStringLiteral("Requested :")};
    for (int i = 0; i < stamps.size(); ++i) {
        // Each stamp takes 1100 twips: the third caption, at i = 2, lies at 2500 and its editors
        // at 2770, which ends at 3085 inside the frame's 3660.
        const int y = 300 + i * 1100;
        core::CaptionLabel(when, stamps.at(i), twipsRect(120, y, 2000, 255));
        auto *day = new QDateEdit(QDate::currentDate(), when);
        day->setGeometry(twipsRect(120, y + 270, 1300, 315));
        auto *time = new QTimeEdit(QTime::currentTime(), when);
        time->setGeometry(twipsRect(1440, y + 270, 800, 315));
    }
    tabMain->addTab(list, QStringLiteral("&List of Patient's Requests"));

    auto *details = new QWidget;
    core::CaptionLabel(details, QStringLiteral("Transplant :"), twipsRect(120, 180, 1100, 255));
    cboTransplant = core::Placed(new QComboBox(details), QStringLiteral("cboTransplant"), twipsRect(1240, 150, 2200, 315));
    core::CaptionLabel(details, QStringLiteral("Dialysis :"), twipsRect(3800, 180, 1000, 255));
    cboDialysis = core::Placed(new QComboBox(details), QStringLiteral("cboDialysis"), twipsRect(4820, 150, 2200, 315));
    // Both lists are display only: FormatRequestLines picks their items from the slip's first
    // line, and PrintLabRequestForm prints the picked texts.
    cboTransplant->setEnabled(false);
    cboDialysis->setEnabled(false);
    auto *requested = core::Placed(new QGroupBox(QStringLiteral("Exams Requested"), details),
                                   QStringLiteral("fraRequests"), twipsRect(120, 600, 9960, 3180));
    grdRequests = core::Placed(new ui::FlexGrid(requested), QStringLiteral("grdRequests"), twipsRect(120, 300, 9720, 2760));
    tabMain->addTab(details, QStringLiteral("&Request Details"));

    auto *cytology = new QWidget;
    freeText(cytology, QStringLiteral("Specimen"), 120, 120, 4800, 500);
    freeText(cytology, QStringLiteral("Brief Clinical History"), 5100, 120, 4800, 500);
    freeText(cytology, QStringLiteral("X-Ray Findings"), 120, 1100, 4800, 500);
    freeText(cytology, QStringLiteral("Clinical Impression"), 5100, 1100, 4800, 500);
    freeText(cytology, QStringLiteral("Remarks"), 120, 2080, 9780, 900);
    tabMain->addTab(cytology, QStringLiteral("Re&quests for Cytology Exam"));

    auto *pathology = new QWidget;
    const QStringList topics = {QStringLiteral("Source of Tissue"),
                                QStringLiteral("Type of Operation"),
                                QStringLiteral("Findings of Operation"),
                                QStringLiteral("Previous Operations"),
                                QStringLiteral("Previous Radiation Therapy and Dates"),
                                QStringLiteral("Menstrual History"),
                                QStringLiteral("Pertinent Clinical Data"),
                                QStringLiteral("Clinical Diagnosis"),
                                QStringLiteral("Question for the Pathological Examination")};
    // Nine topics fall into three columns and three rows. Topic 5, for example, has column 5 % 3 =
    // 2 and row 5 / 3 = 1, so it is placed at x 6720, y 1260.
    for (int i = 0; i < topics.size(); ++i)
        freeText(pathology, topics.at(i), 120 + (i % 3) * 3300, 60 + (i / 3) * 1200, 3180, 600);
    tabMain->addTab(pathology, QStringLiteral("A&natomic and Clinical Pathology"));

    cmdPrint = core::Placed(new QPushButton(PrintCaption, this), QStringLiteral("cmdPrint"),
                            twipsRect(6600, 8160, 2200, 450));
    cmdPrint->setAutoFillBackground(true);
    cmdClose = core::Placed(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdClose"),
                            twipsRect(8940, 8160, 1500, 450));

    connect(grdExams, &ui::FlexGrid::DblClick, this, &frmRequestForm::grdExams_DblClick);
    connect(cmdPrint, &QPushButton::clicked, this, &frmRequestForm::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmRequestForm::cmdClose_Click);
    setCancelButton(cmdClose);
}

// State is reset before anything is read, since the same object may be loaded again. The list of
// slips is optional, so an error there is reported and loading goes on, whereas the lines of the
// named slip are required.
void frmRequestForm::Form_Load()
{
    // Each opening is for the slip its caller named, with the caller's O.R.
    // number.
    m_currentSlip = m_csNumber.trimmed();
    // This has to be taken before the lines are loaded, because LoadRequestFormLines writes
    // m_currentReceipt back into the same box.
    m_currentReceipt = txtRefNum->text();
    cmdPrint->setText(PrintCaption);
    setDuplicateMark(false);
    txtCSNum->clear();
    // Empty recordsets drop the rows of an earlier opening, so a failed or empty read cannot leave
    // another stay's slips on view.
    grdExams->setDataSource(db::Recordset());
    grdRequests->setDataSource(db::Recordset());
    // Tab numbers follow the addTab order in the constructor: 2 is cytology and 3 is pathology.
    // Reordering the tabs means changing these and the index 1 used in showLinesOf.
    tabMain->setTabEnabled(2, false);
    tabMain->setTabEnabled(3, false);
    tabMain->setCurrentIndex(0);

    SetupRequestFormLists();
    try {
        ui::Hourglass wait;
        // This call passes an empty slip and fills the list of slips; readLines calls the same
        // procedure with a slip to get its lines.
        const db::Recordset slips = core::labConnection().call(QStringLiteral("Lab_Get_RequestFormInfo"),
                                                               {m_idNumber, QString(), QStringLiteral("0")});
        if (!slips.isEmpty())
            grdExams->setDataSource(slips);
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the charge slips of this patient: "), Title);
    }
    grdExams->setColWidth(0, 500);
    grdExams->setColWidth(1, 3000);
    grdExams->setColWidth(2, 4000);
    // A slip that cannot be read leaves nothing to print here.
    if (!LoadRequestFormLines() && isLoaded())
        Unload();
}

// The event is consumed here and does not reach the base class. The loaded and visible test keeps
// a closed or hidden screen from querying the database, and from showing messages about a slip
// nobody is looking at.
bool frmRequestForm::event(QEvent *event)
{
    // Back from a window it opened (the report viewer): the lines again.
    if (event->type() == ui::screenReturnEvent()) {
        if (isLoaded() && isVisible())
            LoadRequestFormLines();
        return true;
    }
    return ui::Screen::event(event);
}

// Item order matters, because FormatRequestLines uses the stored number directly as the index: 2
// in the dialysis column selects Post-Dialysis. Clearing first keeps a second load from doubling
// the items.
void frmRequestForm::SetupRequestFormLists()
{
    cboDialysis->clear();
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    cboDialysis->setCurrentIndex(0);
    cboTransplant->clear();
    cboTransplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    cboTransplant->setCurrentIndex(0);
}

namespace {

// The grid is touched only when there are rows to show, so after a failure or a refusal it still
// holds what it held before. Both cases tell the user here, and callers need no message of their
// own.
Lines readLines(ui::FlexGrid *grid, const QString &idNumber, const QString &slip)
{
    // Declared outside the try block so that the Hourglass is already destroyed when the result is
    // examined and a message may open. On an error, unwinding destroys it before the handler runs
    // as well.
    db::Recordset lines;
    try {
        ui::Hourglass wait;
        lines = core::labConnection().call(QStringLiteral("Lab_Get_RequestFormInfo"),
                                           {idNumber, slip, QStringLiteral("1")});
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the requests of this charge slip: "), Title);
        return Lines::Failed;
    }
    if (lines.isEmpty()) {
        ui::inform(QStringLiteral("Sorry, but you cannot print requests with result."),
                   QStringLiteral("Request with Result cannot be printed"));
        return Lines::Refused;
    }
    grid->setDataSource(lines);
    return Lines::Shown;
}

} // namespace

// Shared by the reload of the current slip and by the double-click. It does not change
// m_currentSlip or m_currentReceipt, so each caller decides what becomes current, and only after a
// true result.
bool frmRequestForm::showLinesOf(const QString &slip)
{
    switch (readLines(grdRequests, m_idNumber, slip)) {
    case Lines::Shown:
        FormatRequestLines();
        tabMain->setCurrentIndex(1);
        return true;
    case Lines::Refused:
        // After this the screen is unloaded although the method still returns, which is why
        // Form_Load and cmdPrint_Click check isLoaded before going on.
        Unload();
        return false;
    case Lines::Failed:
        return false;
    }
    return false;
}

// Reads m_currentSlip again, not the caller's m_csNumber, so a slip chosen by double-click
// survives a print or a return from the viewer. On false the boxes and the print button stay as
// they were.
bool frmRequestForm::LoadRequestFormLines()
{
    if (!showLinesOf(m_currentSlip))
        return false;
    // The slip and its own receipt go together, whichever slip is current.
    txtCSNum->setText(m_currentSlip);
    txtRefNum->setText(m_currentReceipt);
    // SaveRequestFormRows switches the button off, and a successful reload is what switches it on
    // again.
    cmdPrint->setEnabled(true);
    return true;
}

// The lists and the print state are taken from the first data row alone and stand for the whole
// slip. showLinesOf calls this only after binding at least one line.
void frmRequestForm::FormatRequestLines()
{
    // The second bound guards against a recordset with fewer columns than there are widths.
    for (int c = 0; c < RequestWidths.size() && c < grdRequests->Cols(); ++c)
        grdRequests->setColWidth(c, RequestWidths.at(c));
    const int first = grdRequests->FixedRows();
    // An index out of range leaves the list on its first item.
    const int dialysis = grdRequests->TextMatrix(first, rl::Dialysis).trimmed().toInt();
    // toInt gives 0 for blank or non-numeric text, which is also the first item. A transplant
    // value of 2 is out of range for two items and likewise falls back to 0.
    const int transplant = grdRequests->TextMatrix(first, rl::Transplant).trimmed().toInt();
    cboDialysis->setCurrentIndex(dialysis >= 0 && dialysis < cboDialysis->count() ? dialysis : 0);
    cboTransplant->setCurrentIndex(transplant >= 0 && transplant < cboTransplant->count() ? transplant : 0);
    // Y offers a reprint without asking. D sets the duplicate mark as well, and that mark makes
    // cmdPrint_Click ask for confirmation.
    const QString status = grdRequests->TextMatrix(first, rl::PrintStatus).trimmed();
    if (status == QLatin1String("Y")) {
        cmdPrint->setText(ReprintCaption);
        setDuplicateMark(false);
    } else if (status == QLatin1String("D")) {
        cmdPrint->setText(ReprintCaption);
        setDuplicateMark(true);
    } else {
        setDuplicateMark(false);
    }
}

// Flag and colour change together here, so the yellow button and the confirmation question cannot
// disagree. An empty style sheet gives the button back its normal look.
void frmRequestForm::setDuplicateMark(bool on)
{
    m_duplicate = on;
    cmdPrint->setStyleSheet(on ? QStringLiteral("QPushButton { background-color: rgb(255, 255, 192); }") : QString());
}

void frmRequestForm::grdExams_DblClick()
{
    // Rows below FixedRows are headings, and a double-click there or outside the data is ignored.
    const int row = grdExams->Row();
    if (row < grdExams->FixedRows() || row >= grdExams->Rows())
        return;
    const QString slip = grdExams->TextMatrix(row, 1).trimmed();
    const QString receipt = grdExams->TextMatrix(row, 2);
    if (slip.isEmpty())
        return;
    // The current slip is replaced only after its lines are in the grid. If the read fails, the
    // old slip, its lines and its O.R. number all remain together.
    if (!showLinesOf(slip))
        return;
    // The slip double-clicked is the screen's slip from now on, with its
    // own receipt, so no print pairs one slip with another's O.R. number.
    m_currentSlip = slip;
    m_currentReceipt = receipt;
    // PrintLabRequestForm takes the slip and O.R. number from these boxes, not from the members,
    // so they have to change along with the grid.
    txtCSNum->setText(slip);
    txtRefNum->setText(receipt);
}

// Saving and previewing happen inside SaveRequestFormRows; this method only decides whether to ask
// first. Answering No skips the print but still refreshes the lines.
void frmRequestForm::cmdPrint_Click()
{
    if (m_duplicate) {
        const ui::Answer answer = ui::messages().show(
            {QStringLiteral("A duplicate copy of this request form has already been printed.\n"
                            "Are you sure you would like to produce another copy?"),
             QStringLiteral("Request With Duplicate Copy"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes});
        if (answer == ui::Answer::Yes)
            SaveRequestFormRows();
    } else {
        SaveRequestFormRows();
    }
    // The reload picks up the print status as the database now has it, so the caption and the
    // duplicate mark follow the copy just made. It is skipped if the screen was unloaded
    // meanwhile.
    if (isLoaded())
        LoadRequestFormLines();
}

// Writes each data row of grdRequests under the session's key, then opens the preview. The preview
// is reached only after the commit, so an error while writing reports itself and shows no form.
void frmRequestForm::SaveRequestFormRows()
{
    // Switched off first so that a second click cannot start another writing while this one is
    // running.
    cmdPrint->setEnabled(false);
    const int first = grdRequests->FixedRows();
    // With one fixed row and four rows in all, first is 1 and last is 3, giving three lines. A
    // grid with headings only gives last below first, and nothing is written.
    const int last = grdRequests->Rows() - 1;
    if (last < first)
        return;
    const QString key = charging::printRowsKey();
    const QString requestType = grdRequests->TextMatrix(first, rl::RequestType).trimmed().toUpper();
    try {
        ui::Hourglass wait;
        db::Connection &c = core::labConnection();
        // All of the rows or none: a failed writing leaves nothing for the
        // next print to show.
        db::Transaction transaction(c);
        // Rows left under this key by an earlier print must go first, or they would appear among
        // the new ones. Being inside the transaction, the removal is undone too if a later row
        // fails.
        c.call(QStringLiteral("Lab_CleanUp_tbLabRequestForm"), {key});
        for (int r = first; r <= last; ++r) {
            const auto col = [&](int column) { return grdRequests->TextMatrix(r, column); };
            // The arguments are positional, so their order has to stay that of the procedure's
            // parameters. The key goes in fourth place and ties each row to the cleanup call
            // above.
            c.call(QStringLiteral("Lab_SaveRequestForm"),
                   {QStringLiteral("LB"), col(rl::ExamCode), col(rl::SpecimenCode), key, col(rl::Section),
                    col(rl::RequestedBy), col(rl::RequestType), col(rl::Remarks), col(rl::RequestNum), QString(),
                    QString(), QString()});
        }
        // Leaving the block by an exception skips this line, so a partial set of rows is not
        // committed.
        transaction.commit();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to write the request form, nothing was printed: "), Title);
        return;
    }
    // The form gets one request type and one section for the whole slip: the type from the first
    // row, trimmed and in upper case, the section from the last row as it stands in the grid.
    PrintLabRequestForm(requestType, grdRequests->TextMatrix(last, rl::Section));
}

// The header is copied from what the screen shows, so the boxes and lists must already belong to
// the slip whose rows were written. The O.R. number and slip were set together by
// LoadRequestFormLines or grdExams_DblClick.
void frmRequestForm::PrintLabRequestForm(const QString &requestType, const QString &section)
{
    nursing::RequestFormHeader h;
    h.hospNum = txtHospNum->text();
    h.idNum = txtAdmNum->text();
    h.name = txtPatientName->text();
    h.age = txtAge->text();
    h.sex = txtSex->text();
    h.room = txtRoomNum->text();
    h.classification = txtRoomClass->text();
    h.chargeSlip = txtCSNum->text();
    h.orNumber = txtRefNum->text();
    h.transplant = cboTransplant->currentText();
    h.dialysis = cboDialysis->currentText();
    h.physician = txtPhysician->text();
    nursing::PrintLabRequestForm(h, requestType, section, nursing::FormOutput::Viewer);
}

void frmRequestForm::cmdClose_Click() { close(); }

} // namespace backlog
