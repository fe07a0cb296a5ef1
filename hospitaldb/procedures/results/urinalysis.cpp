// The urinalyses of a patient in a table: one row per resulted urinalysis,
// one column per item of the urinalysis sheet; and the urinalysis logbook's
// rows with their values.
#include "hospitaldb/procedures/formats/resultsheets_p.h"
#include "hospitaldb/procedures/registry.h"
#include "hospitaldb/procedures/results/results_p.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"

#include <QHash>

namespace hospitaldb::procs::results {

namespace {

const QString kSheet = QStringLiteral("URINALYSIS");

// The items of the urinalysis sheet that hold a value (its remarks left out).
QStringList urinalysisItems()
{
    QStringList items = formats::formSheetItems(kSheet);
    items.removeAll(QStringLiteral("ResultRemarks"));
    return items;
}

// The item values of each request, by request number.
QHash<qint64, QHash<QString, QString>> itemValues(db::ProcedureContext &ctx, const QList<qint64> &requests)
{
    QHash<qint64, QHash<QString, QString>> out;
    for (qint64 request : requests) {
        const db::Recordset rs = ctx.query(
            QStringLiteral("SELECT Item, Result FROM Laboratory..tbLabResult WHERE RequestNum = ? AND Item <> ''"),
            {request});
        for (int i = 0; i < rs.recordCount(); ++i)
            out[request][rs.valueAt(i, 0).toString()] = rs.valueAt(i, 1).toString();
    }
    return out;
}

} // namespace

void registerUrinalysisReaders(db::ProcedureRegistry &r)
{
    // Values: a table name (kept for the callers; the results are always
    // read from the result lines), the patient's number, "H" when that is
    // a hospital number (else an admission or visit number), the most
    // recent urinalyses to show, and two values the table does not use.
    // Columns: RequestNum, ResultDate, then one per urinalysis item.
    r.add(QStringLiteral("Lab_Report_Tabular_Urinalysis"),
          {QStringLiteral("TableName=''"), QStringLiteral("PatientNum"), QStringLiteral("NumberKind='H'"),
           QStringLiteral("MaxRows='10'"), QStringLiteral("Option=''"), QStringLiteral("Unit=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const bool byHospNum = ctx.text(2).trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
              const int maxRows = std::max(1, ctx.text(3).trimmed().toInt());
              const db::Recordset lines = ctx.query(
                  QStringLiteral("SELECT DISTINCT l.RequestNum, l.ResultDate FROM Laboratory..tbLabMaster l "
                                 "JOIN Laboratory..tbLabResult r ON r.RequestNum = l.RequestNum AND r.Item = 'Color' "
                                 "WHERE %1 = ? AND l.Status = 'W' ORDER BY l.ResultDate DESC, l.RequestNum DESC")
                      .arg(byHospNum ? QStringLiteral("l.HospNum") : QStringLiteral("l.IdNum")),
                  {ctx.text(1).trimmed()});
              QList<qint64> requests;
              for (int i = 0; i < lines.recordCount() && i < maxRows; ++i)
                  requests << lines.valueAt(i, 0).toLongLong();
              const auto values = itemValues(ctx, requests);
              const QStringList items = urinalysisItems();
              QStringList columns{QStringLiteral("RequestNum"), QStringLiteral("ResultDate")};
              columns << items;
              QList<QVariantList> rows;
              for (int i = 0; i < requests.size(); ++i) {
                  QVariantList row{requests.at(i),
                                   dates::mdyTime(dates::readDateTime(lines.valueAt(i, 1)))};
                  for (const QString &item : items)
                      row << values.value(requests.at(i)).value(item);
                  rows << row;
              }
              return db::Recordset(columns, rows);
          });

    // The urinalysis logbook: the urinalysis lines of the logbook of the days
    // (Lab_Report_Logbook's columns), each followed by its values: one
    // column per urinalysis item, and Result, the value of a urinalysis
    // entered as a plain line.
    r.add(QStringLiteral("Lab_Report_Logbook_Urinalysis"), {QStringLiteral("DateFrom"), QStringLiteral("DateTo")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const db::Recordset lines = ctx.connection().call(
                  QStringLiteral("Lab_Report_Logbook"), {ctx.arg(0), ctx.arg(1), QString(), QStringLiteral("U")});
              const int requestColumn = int(lines.fieldNames().indexOf(QStringLiteral("RequestNum")));
              QList<qint64> requests;
              for (int i = 0; i < lines.recordCount(); ++i)
                  requests << lines.valueAt(i, requestColumn).toLongLong();
              const auto values = itemValues(ctx, requests);
              const QStringList items = urinalysisItems();
              QStringList columns = lines.fieldNames();
              columns << items << QStringLiteral("Result");
              QList<QVariantList> rows;
              for (int i = 0; i < lines.recordCount(); ++i) {
                  QVariantList row;
                  for (int c = 0; c < lines.fieldNames().size(); ++c)
                      row << lines.valueAt(i, c);
                  for (const QString &item : items)
                      row << values.value(requests.at(i)).value(item);
                  const db::Recordset plain = ctx.query(
                      QStringLiteral("SELECT Result FROM Laboratory..tbLabResult WHERE RequestNum = ? AND Item = '' "
                                     "ORDER BY LineNo"),
                      {requests.at(i)});
                  row << (plain.isEmpty() ? QString() : plain.valueAt(0, 0).toString());
                  rows << row;
              }
              return db::Recordset(columns, rows);
          });
}

} // namespace hospitaldb::procs::results
