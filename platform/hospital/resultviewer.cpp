/*
 * Lists a patient's laboratory requests and shows the results of the one picked, with an optional
 * printout. Show_Results opens a connection, reads the requests and hands them to a modal dialog
 * together with that connection. The dialog reads results on demand: a change of the current
 * request calls showResults, while a double-click or the print button calls printSheet. Both find
 * their Request by the item's position in the tree, so the tree and m_requests must keep the same
 * order.
 */
#include "platform/hospital/resultviewer.h"

#include "platform/dates/dates.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace hospital {

namespace {

const QString Title = QStringLiteral("Laboratory Results");

// A function-local static is built on first use, so the printer can be installed even while other
// statics are being initialised. It starts empty, which printSheet tests because calling an empty
// std::function throws.
ResultSheetPrinter &sheetPrinter()
{
    static ResultSheetPrinter printer;
    return printer;
}

// A value that does not read as a valid date gives an empty string. Later code relies on that: an
// empty verifiedDate means not verified, and an empty resultDate keeps the result's author out of
// the signature line.
QString when(const QVariant &value)
{
    const QDateTime dt = dates::readDateTime(value);
    return dt.isValid() ? dates::mdyTime(dt) : QString();
}

// The blood bank sees its own requests: the crossmatches and whatever its
// section does.
bool bloodBank(const ResultViewerDialog::Request &r)
{
    return r.formType == QLatin1String("G") || r.section.contains(QLatin1String("BLOOD"), Qt::CaseInsensitive);
}

} // namespace

void setResultSheetPrinter(ResultSheetPrinter printer) { sheetPrinter() = std::move(printer); }

ResultViewerDialog::ResultViewerDialog(QString heading, QList<Request> requests,
                                       std::shared_ptr<db::Connection> connection, QWidget *parent)
    : QDialog(parent), m_requests(std::move(requests)), m_connection(std::move(connection))
{
    setObjectName(QStringLiteral("ResultViewerDialog"));
    setWindowTitle(Title);
    resize(900, 600);

    lblPatient = new QLabel(heading, this);
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    lblPatient->setGeometry(10, 8, 880, 24);
    QFont f = lblPatient->font();
    f.setBold(true);
    f.setPointSize(11);
    lblPatient->setFont(f);

    lvwRequests = new QTreeWidget(this);
    lvwRequests->setObjectName(QStringLiteral("lvwRequests"));
    lvwRequests->setGeometry(10, 36, 880, 220);
    lvwRequests->setRootIsDecorated(false);
    lvwRequests->setAllColumnsShowFocus(true);
    lvwRequests->setHeaderLabels({QStringLiteral("Lab. #"), QStringLiteral("Date Requested"), QStringLiteral("C.S. #"),
                                  QStringLiteral("Examination"), QStringLiteral("Section"), QStringLiteral("Status")});
    for (int c : {0, 2, 4})
        lvwRequests->setColumnWidth(c, 90);
    lvwRequests->setColumnWidth(1, 170);
    lvwRequests->setColumnWidth(3, 260);
    // Items are added in list order and sorting stays off, so item n stands for m_requests.at(n).
    // Sorting the tree would make showResults and printSheet pick the wrong request.
    for (const Request &r : m_requests) {
        auto *item = new QTreeWidgetItem(lvwRequests, {r.requestNum, r.requested, r.chargeSlip, r.exam, r.section, r.state});
        if (r.stat)
            for (int c = 0; c < item->columnCount(); ++c)
                item->setForeground(c, QColor(192, 0, 0));
    }

    grdResults = new QTableWidget(0, 5, this);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    grdResults->setGeometry(10, 264, 880, 230);
    grdResults->setHorizontalHeaderLabels({QStringLiteral("Examination"), QStringLiteral("Result"), QStringLiteral(""),
                                           QStringLiteral("Normal Values"), QStringLiteral("Unit")});
    grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResults->verticalHeader()->hide();
    grdResults->setColumnWidth(0, 280);
    grdResults->setColumnWidth(1, 200);
    grdResults->setColumnWidth(2, 30);
    grdResults->setColumnWidth(3, 220);
    grdResults->horizontalHeader()->setStretchLastSection(true);

    lblSigned = new QLabel(this);
    lblSigned->setObjectName(QStringLiteral("lblSigned"));
    lblSigned->setGeometry(10, 500, 880, 22);
    lblRemarks = new QLabel(this);
    lblRemarks->setObjectName(QStringLiteral("lblRemarks"));
    lblRemarks->setGeometry(10, 524, 880, 22);

    cmdPrint = new QPushButton(QStringLiteral("&Print Result"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setGeometry(650, 556, 116, 32);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(774, 556, 116, 32);

    // Connected before the first item is made current below, so that this selection already loads
    // its results. The grid and labels that showResults writes to must exist by then.
    connect(lvwRequests, &QTreeWidget::currentItemChanged, this, [this] { showResults(); });
    connect(lvwRequests, &QTreeWidget::itemDoubleClicked, this, [this] { printSheet(); });
    connect(cmdPrint, &QPushButton::clicked, this, &ResultViewerDialog::printSheet);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    if (lvwRequests->topLevelItemCount() > 0)
        lvwRequests->setCurrentItem(lvwRequests->topLevelItem(0));
    lvwRequests->setFocus();
}

void ResultViewerDialog::showResults()
{
    // Cleared first, so that an early return or a failed read leaves blanks and not the previous
    // request's results.
    grdResults->setRowCount(0);
    lblSigned->clear();
    lblRemarks->clear();
    const int row = lvwRequests->indexOfTopLevelItem(lvwRequests->currentItem());
    if (row < 0)
        return;
    const Request &r = m_requests.at(row);
    // With both dates the line reads "Result by A, date; Verified by B, date". With a result date
    // alone it ends in "not yet verified", and with neither it stays empty.
    QStringList signedBy;
    if (!r.resultDate.isEmpty())
        signedBy << QStringLiteral("Result by %1, %2").arg(r.resultBy, r.resultDate);
    if (!r.verifiedDate.isEmpty())
        signedBy << QStringLiteral("Verified by %1, %2").arg(r.verifiedBy, r.verifiedDate);
    else if (!r.resultDate.isEmpty())
        signedBy << QStringLiteral("not yet verified");
    lblSigned->setText(signedBy.join(QStringLiteral("; ")));
    if (!r.remarks.isEmpty())
        lblRemarks->setText(QStringLiteral("Remarks: ") + r.remarks);
    // Without a result no query is made; the signature and remarks set above remain over an empty
    // grid.
    if (!r.withResult)
        return;
    db::Recordset rs;
    if (!ui::tryDb(QStringLiteral("Unable to read the results: "), Title, [&] {
            rs = m_connection->call(QStringLiteral("Lab_ResultViewer_GetResults"), {r.requestNum});
        }))
        return;
    grdResults->setRowCount(rs.recordCount());
    // Columns are read by position, so the procedure's column order matters: 1 examination, 2
    // value, 3 mark, 4 normal values, 5 unit, 6 SI value, 7 and 8 the text pair.
    for (int i = 0; i < rs.recordCount(); ++i) {
        QString value = rs.valueAt(i, 2).toString();
        // The two text columns of a format read as one result.
        const QString a = rs.valueAt(i, 7).toString().trimmed(), b = rs.valueAt(i, 8).toString().trimmed();
        // The text pair stands in only when the value is empty. "Few" and "Yellow" give "Few /
        // Yellow"; if one is blank, the other appears without a slash.
        if (value.isEmpty()) {
            QStringList parts;
            for (const QString &part : {a, b})
                if (!part.isEmpty())
                    parts << part;
            value = parts.join(QStringLiteral(" / "));
        }
        // A value of 100 with an SI value of 5.6 is shown as "100  (SI 5.6)".
        const QString si = rs.valueAt(i, 6).toString();
        const QStringList texts{rs.valueAt(i, 1).toString(), si.isEmpty() ? value : value + QStringLiteral("  (SI ") + si + QLatin1Char(')'),
                                rs.valueAt(i, 3).toString(), rs.valueAt(i, 4).toString(), rs.valueAt(i, 5).toString()};
        for (int c = 0; c < texts.size(); ++c) {
            auto *cell = new QTableWidgetItem(texts.at(c));
            // Any text in the mark column turns both the result and the mark red.
            if (!texts.at(2).isEmpty() && (c == 1 || c == 2))
                cell->setForeground(QColor(192, 0, 0));
            grdResults->setItem(i, c, cell);
        }
    }
}

void ResultViewerDialog::printSheet()
{
    const int row = lvwRequests->indexOfTopLevelItem(lvwRequests->currentItem());
    if (row < 0) {
        ui::warn(QStringLiteral("Please choose a request first."), Title);
        return;
    }
    const Request &r = m_requests.at(row);
    if (!r.withResult) {
        ui::inform(QStringLiteral("This request has no result yet."), Title);
        return;
    }
    if (!sheetPrinter()) {
        ui::inform(QStringLiteral("No printout available for this result."), QStringLiteral("No Print-Out"));
        return;
    }
    sheetPrinter()(r.formType, r.valueType, r.requestNum);
}

} // namespace hospital

namespace labresultinquiry {

// Uses the numbers and view mode given through the setters beforehand, then blocks until the
// dialog is closed. A database error or an empty list ends with a message and no dialog.
void labresultviewer::Show_Results()
{
    using hospital::ResultViewerDialog;
    QList<ResultViewerDialog::Request> requests;
    QString heading;
    // Declared outside the try block because the dialog goes on using the connection. The
    // hourglass ends with the block, before a message or the dialog appears.
    std::shared_ptr<db::Connection> c;
    try {
        ui::Hourglass wait;
        c = hospital::openComponentConnection(*m_config);
        const db::Recordset rs =
            c->call(QStringLiteral("Lab_ResultViewer_GetRequests"), {m_idNumber.trimmed(), m_csNumber.trimmed()});
        for (int i = 0; i < rs.recordCount(); ++i) {
            const auto v = [&](const char *name) { return rs.valueAt(i, rs.fieldNames().indexOf(QLatin1String(name))); };
            ResultViewerDialog::Request r;
            r.requestNum = v("RequestNum").toString();
            r.chargeSlip = v("RefNum").toString();
            r.requested = hospital::when(v("RequestDate"));
            r.exam = v("LabExam").toString();
            r.section = v("Section").toString();
            r.stat = v("Stat").toString() == QLatin1String("Y");
            // Both are needed: a row with status W but no result date still counts as pending, and
            // its results are neither read nor printed.
            r.withResult = v("Status").toString() == QLatin1String("W") && !v("ResultDate").isNull();
            r.resultBy = v("ResultBy").toString();
            r.resultDate = hospital::when(v("ResultDate"));
            r.verifiedBy = v("VerifiedBy").toString();
            r.verifiedDate = hospital::when(v("VerifiedDate"));
            r.remarks = v("ResultRemarks").toString();
            r.formType = v("FormType").toString();
            r.valueType = v("ValueType").toString();
            r.state = !r.withResult ? QStringLiteral("PENDING")
                      : r.verifiedDate.isEmpty() ? QStringLiteral("WITH RESULT")
                                                 : QStringLiteral("VERIFIED");
            // Tested after the Request is filled, since bloodBank reads its section and form type.
            // Skipped rows do not supply the heading either.
            if (m_viewMode.trimmed() == QLatin1String("2") && !hospital::bloodBank(r))
                continue;
            // Taken from the first request kept. One arg call fills the three places together, so
            // a "%2" inside a name is not mistaken for a placeholder.
            if (heading.isEmpty())
                heading = QStringLiteral("%1   Hosp. # %2   Adm. # %3")
                              .arg(v("PatientName").toString(), v("HospNum").toString(), m_idNumber.trimmed());
            requests << r;
        }
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the results: "), hospital::Title);
        return;
    }
    if (requests.isEmpty()) {
        ui::inform(QStringLiteral("The patient has no laboratory requests to show."), hospital::Title);
        return;
    }
    ResultViewerDialog dialog(heading, requests, c, QApplication::activeWindow());
    dialog.exec();
}

} // namespace labresultinquiry
