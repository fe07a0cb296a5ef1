/*
 * Shows laboratory assessments in a grid that can be narrowed by patient name, sorted, and used to
 * reprint a slip or cancel an entry. Loading and searching both go through showRows, which runs a
 * stored procedure and replaces the grid's rows only when something came back. Printing and
 * cancelling take their values from the grid's selected row by fixed column positions. A reprint
 * first writes the slip's lines as print rows under a key, commits them, and then gives the same
 * key to the report.
 */
#include "backlog/frmListAssessment.h"

#include "charging/printrows.h"
#include "core/modLab.h"
#include "core/reportengine.h"
#include "core/screenhelpers.h"
#include "core/session.h"
#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/grids/flexgrid.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace backlog {

namespace {

const QString Title = QStringLiteral("List of Assessment Entries");
// Widths by column position. showRows stops at the shorter of this list and the grid's column
// count, so a result with fewer columns does no harm.
const QList<int> Widths = {3500, 1000, 2500, 1500, 1200, 2000};

// The columns of an assessment row that the hidden buttons read.
namespace ac {
// Zero-based positions in the rows of both list procedures. If either result changes its column
// order, printing and cancelling read the wrong cell without any error.
constexpr int Name = 0, Second = 1, Number = 3, Payment = 5;
}

void plain(const QString &text) { ui::messages().show({text, QStringLiteral("Message"), ui::Icon::None}); }

} // namespace

frmListAssessment::frmListAssessment(QWidget *parent) : ui::Screen(parent, ui::WindowKind::ToolWindow)
{
    using ui::twipsRect;
    setWindowTitle(Title);
    setFixedSize(ui::twipsSize(12000, 7000));

    Label1 = core::CaptionLabel(this, QStringLiteral("PATIENT NAME :"), twipsRect(240, 270, 1600, 285));
    Label1->setObjectName(QStringLiteral("Label1"));
    txtAssesNo = core::Placed(new QLineEdit(this), QStringLiteral("txtAssesNo"), twipsRect(1900, 240, 4200, 315));
    cmdSearch = core::Placed(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdSearch"),
                             twipsRect(6160, 240, 420, 315));
    mfgrdPatient = core::Placed(new ui::FlexGrid(this), QStringLiteral("mfgrdPatient"), twipsRect(240, 720, 11520, 5300));
    // With no fixed columns, column 0 is the first data column, which is what the positions in ac
    // count on.
    mfgrdPatient->setFixedCols(0);
    Label2 = core::CaptionLabel(this, QStringLiteral("Double click on the column you want to be sorted."),
                                twipsRect(240, 6240, 5000, 285));
    Label2->setObjectName(QStringLiteral("Label2"));
    cmdPrint = core::Placed(new QPushButton(QStringLiteral("Re-&Print Assessment"), this), QStringLiteral("cmdPrint"),
                            twipsRect(5700, 6150, 2200, 450));
    cmdRevoke = core::Placed(new QPushButton(QStringLiteral("&Cancel Request(s)"), this), QStringLiteral("cmdRevoke"),
                             twipsRect(8000, 6150, 2000, 450));
    cmdPrint->hide();
    cmdRevoke->hide();
    cmdCancel = core::Placed(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdCancel"),
                             twipsRect(10260, 6150, 1500, 450));

    ui::typing(txtAssesNo).upperCase().onEnter([this] { cmdSearch_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, &frmListAssessment::cmdSearch_Click);
    connect(mfgrdPatient, &ui::FlexGrid::DblClick, this, &frmListAssessment::mfgrdPatient_DblClick);
    connect(cmdPrint, &QPushButton::clicked, this, &frmListAssessment::cmdPrint_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmListAssessment::cmdRevoke_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmListAssessment::cmdCancel_Click);
    setCancelButton(cmdCancel);
}

void frmListAssessment::Form_Load()
{
    move(x(), ui::twipsToPixels(900));
    txtAssesNo->clear();
    // Emptied first, because showRows leaves the grid alone when nothing is found or the call
    // fails; rows from an earlier load would otherwise stay.
    mfgrdPatient->setDataSource(db::Recordset());
    showRows(QStringLiteral("Laboratory..lab_get_assessment"), {});
}

// Returns true only when the grid received new rows. A database error is shown here, so callers
// need not report it; an empty result returns false without a message.
bool frmListAssessment::showRows(const QString &procedure, const QVariantList &args)
{
    db::Recordset rows;
    try {
        ui::Hourglass wait;
        rows = core::labConnection().call(procedure, args);
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the assessments: "), Title);
        return false;
    }
    // Nothing found: the list stays as it was.
    if (rows.isEmpty())
        return false;
    mfgrdPatient->setRedraw(false);
    mfgrdPatient->setDataSource(rows);
    // The widths follow the data source, since the column count checked here comes from the new
    // rows.
    for (int c = 0; c < Widths.size() && c < mfgrdPatient->Cols(); ++c)
        mfgrdPatient->setColWidth(c, Widths.at(c));
    mfgrdPatient->setRedraw(true);
    return true;
}

void frmListAssessment::cmdSearch_Click()
{
    // The box's text is passed as it stands, even when empty, and a search without a match keeps
    // the present list.
    showRows(QStringLiteral("laboratory..lab_get_assessmentbyname"), {txtAssesNo->text()});
}

void frmListAssessment::mfgrdPatient_DblClick()
{
    // Only the heading sorts. With one fixed row, a double click on row 0 goes on to the sort, and
    // one on row 1 or below ends here.
    if (mfgrdPatient->MouseRow() >= mfgrdPatient->FixedRows())
        return;
    DoColumnSort(qint16(mfgrdPatient->Col()));
}

void frmListAssessment::DoColumnSort(qint16 column)
{
    // Callers may pass any number: a column outside the grid, or a grid with nothing below its
    // headings, is left as it is.
    if (column < 0 || column >= mfgrdPatient->Cols() || mfgrdPatient->Rows() <= mfgrdPatient->FixedRows())
        return;
    mfgrdPatient->setRedraw(false);
    // The sort acts on the current column, so the column must be set before it.
    mfgrdPatient->setCol(column);
    mfgrdPatient->setSort(1); // generic ascending
    mfgrdPatient->setRedraw(true);
}

void frmListAssessment::cmdPrint_Click()
{
    const int row = mfgrdPatient->Row();
    // Without a selected data row there is no assessment number to print.
    if (row < mfgrdPatient->FixedRows() || row >= mfgrdPatient->Rows())
        return;
    const QString number = mfgrdPatient->TextMatrix(row, ac::Number);
    const QString name = mfgrdPatient->TextMatrix(row, ac::Name);
    const QString key = charging::printRowsKey();
    QDateTime serverDate;
    QString package;
    try {
        ui::Hourglass wait;
        db::Connection &c = core::labConnection();
        serverDate = c.serverNow(); // the server's clock, not the workstation's
        db::Transaction transaction(c);
        // Rows left under this key are removed in the same transaction that writes the new ones,
        // so old lines do not mix into this slip.
        charging::ClearChargeSlipRows(c, key);
        const db::Recordset lines = c.call(QStringLiteral("Lab_GetAssessment_Reprint"), {number});
        // Values are looked up by column name. The package is overwritten on each pass, so the
        // last line's package is the one printed, and it stays empty when there are no lines.
        for (int i = 0; i < lines.recordCount(); ++i) {
            const auto field = [&](const char *f) { return lines.valueAt(i, lines.fieldIndex(QString::fromLatin1(f))); };
            charging::SaveChargeSlipRow(c,
                                        {db::nzText(field("Code")), db::nzText(field("Exam")), db::nzNumber(field("Quantity")),
                                         core::Money::fromDouble(db::nzNumber(field("Amount"))), QString()},
                                        key);
            package = db::nzText(field("Package"));
        }
        // Committed before the report is prepared; an error before this point shows a message and
        // prints nothing.
        transaction.commit();
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to write the assessment slip, nothing was printed: "), Title);
        return;
    }
    QString medTech;
    // A failure here is reported but does not stop the print; the name is then empty.
    ui::tryDb(QStringLiteral("Unable to read the medical technologist's name: "), Title,
              [&] { medTech = core::GetMedTechName(); });
    const core::Session &s = core::session();
    // The report takes its values by position, so the empty strings hold places and must stay.
    core::PrepareReport(core::ReportPath(QStringLiteral("\\AssessSlip.RPT")), QStringLiteral("Laboratory"),
                        {name, QString(), QString(), number, QString(), QString(), QString(), QString(), medTech,
                         serverDate.date(), s.HospitalTitle, s.HospitalAddress, QStringLiteral("Duplicate Copy"),
                         dates::time12(serverDate.time()), package, key, s.HospitalTin});
    core::ShowReport(false, QStringLiteral("Reprinting AssessmentSlip"), false);
}

void frmListAssessment::cmdRevoke_Click()
{
    const int row = mfgrdPatient->Row();
    if (row < mfgrdPatient->FixedRows() || row >= mfgrdPatient->Rows())
        return;
    if (!ui::askYesNo(QStringLiteral("Are you sure you want to CANCEL request/s?"), QStringLiteral("REQUEST CANCELLATION")))
        return;
    const QString payment = mfgrdPatient->TextMatrix(row, ac::Payment);
    // The payment cell decides: one beginning with "OR", such as "OR123", counts as paid, while
    // "REVOKED" must match the whole cell. Both tests respect case and end before the database is
    // touched.
    if (payment.left(2) == QLatin1String("OR")) {
        plain(QStringLiteral("Entry is already Paid."));
        return;
    }
    if (payment == QLatin1String("REVOKED")) {
        plain(QStringLiteral("Entry is already Revoked."));
        return;
    }
    if (!ui::tryDb(QStringLiteral("Unable to cancel the assessment: "), Title, [&] {
            core::labConnection().call(QStringLiteral("laboratory..Lab_CancelAssessment"),
                                       {mfgrdPatient->TextMatrix(row, ac::Number), mfgrdPatient->TextMatrix(row, ac::Second)});
        }))
        return;
    plain(QStringLiteral("Data is Successfully Revoked."));
    // The list still holds the payment text read before the cancellation; closing the window drops
    // it.
    close();
}

void frmListAssessment::cmdCancel_Click() { close(); }

} // namespace backlog
