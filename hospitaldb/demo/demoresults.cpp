/*
 * Writes a result and a log entry for each laboratory line that has status 'W' but no result row,
 * and brings the request line's own fields into step. The lines are read once, then handled in
 * order of request number. Lines that already have a result are passed over, so a second run does
 * not double them.
 */
#include "hospitaldb/demo/demoresults.h"

#include "platform/dates/dates.h"
#include "platform/db/value.h"

#include <QDateTime>

namespace hospitaldb::demo {

namespace {

QString plain(double v) { return QString::number(v, 'f', 1); }

} // namespace

void addResults(db::Connection &c)
{
    const db::Recordset lines = c.query(QStringLiteral(
        "SELECT l.RequestNum, l.ExamID, e.MaleMinValue, e.MaleMaxValue, COALESCE(e.cuUnit, ''), "
        "COALESCE(l.ResultBy, 'E0104'), l.VerifiedBy, l.ORNum FROM Laboratory..tbLabMaster l "
        "JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
        "WHERE l.Status = 'W' AND NOT EXISTS (SELECT 1 FROM Laboratory..tbLabResult r WHERE r.RequestNum = l.RequestNum) "
        "ORDER BY l.RequestNum"));
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < lines.recordCount(); ++i) {
        const QVariant request = lines.valueAt(i, 0);
        const double low = db::nzNumber(lines.valueAt(i, 2));
        const double high = db::nzNumber(lines.valueAt(i, 3));
        QString value = QStringLiteral("NORMAL");
        QString flag;
        QString normal;
        // Without an upper limit above zero there is no range to measure against, and the result
        // stays the word NORMAL, with no flag or range.
        if (high > 0) {
            // The second of every three lines is raised, by position. A range of 4 to 6 gives 7.5
            // with flag H, or else the midpoint 5.0.
            const bool raised = i % 3 == 1;
            value = plain(raised ? high * 1.25 : (low + high) / 2);
            flag = raised ? QStringLiteral("H") : QString();
            normal = plain(low) + QStringLiteral(" - ") + plain(high);
        }
        const QString enteredBy = lines.textAt(i, 5);
        QString entered = dates::stored(now.addSecs(-600 * (i + 1)));
        // An unverified line gets a recent time, ten minutes further back for each line. A
        // verified one keeps its own, as a new time could fall after its verification.
        if (lines.valueAt(i, 6).isNull()) {
            c.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET ResultDate = ? WHERE RequestNum = ?"),
                      {entered, request});
        } else {
            entered = db::nzText(c.query(QStringLiteral("SELECT ResultDate FROM Laboratory..tbLabMaster "
                                                        "WHERE RequestNum = ?"),
                                         {request})
                                     .value(0));
        }
        // '1' for a line with an ORNum, otherwise empty.
        c.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET StatusBeforeResult = ? WHERE RequestNum = ?"),
                  {lines.valueAt(i, 7).isNull() ? QString() : QStringLiteral("1"), request});
        c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabResult (RequestNum, LineNo, ExamID, Result, Flag, "
                                 "NormalValues, Unit, EnteredBy, EnteredDate) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)"),
                  {request, lines.valueAt(i, 1), value, flag, normal, lines.textAt(i, 4), enteredBy, entered});
        c.execute(QStringLiteral("INSERT INTO Laboratory..tbLabResultLog (RequestNum, Action, UserID, LogDate) "
                                 "VALUES (?, 'E', ?, ?)"),
                  {request, enteredBy, entered});
    }
}

} // namespace hospitaldb::demo
