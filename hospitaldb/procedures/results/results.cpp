// The results themselves: what the result entry reads of a request, its
// saves, the verification, and the deletion of a wrong result. Every change
// is written with who made it and when, and logged in tbLabResultLog.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/formats/resultsheets_p.h"
#include "hospitaldb/procedures/registry.h"
#include "hospitaldb/procedures/results/results_p.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

namespace hospitaldb::procs::results {

namespace {

// The request line that a writer names; throws when there is none.
struct RequestState {
    // The key is what the queries bind as RequestNum; the number beside it is the trimmed text as
    // it was given, used in the error messages.
    QVariant key;
    QString number;
    // 'W' marks a request that has a result and 'R' a cancelled one; the writers below decide by
    // this value what they accept.
    QString status;
    QString resultBy;
    QVariant resultDate;
    // Empty while the result is not verified, because the query turns a Null into an empty text.
    QString verifiedBy;
    QVariant verifiedDate;
    // The remarks as they stood before the writer's own updates: Save compares the new ones with
    // them, and the log takes them as the old value.
    QString remarks;
};

// Reads the request row once, as a snapshot. The writers call it before they change anything, so
// its fields keep the earlier values even after their updates, which the log entries rely on. A
// blank number and an unknown number both throw, so a returned state belongs to an existing row.
RequestState requestNamed(db::ProcedureContext &ctx, QStringView param)
{
    RequestState s;
    s.number = ctx.text(param).trimmed();
    if (s.number.isEmpty())
        throw db::DbError(QStringLiteral("No request number was given."));
    s.key = numberKey(s.number);
    const db::Recordset rs = ctx.query(QStringLiteral("SELECT Status, COALESCE(ResultBy, ''), ResultDate, "
                                                      "COALESCE(VerifiedBy, ''), VerifiedDate, "
                                                      "COALESCE(ResultRemarks, '') FROM Laboratory..tbLabMaster "
                                                      "WHERE RequestNum = ?"),
                                       {s.key});
    if (rs.isEmpty())
        throw db::DbError(QStringLiteral("There is no request %1.").arg(s.number));
    s.status = rs.text(0);
    s.resultBy = rs.text(1);
    s.resultDate = rs.value(2);
    s.verifiedBy = rs.text(3);
    s.verifiedDate = rs.value(4);
    s.remarks = rs.text(5);
    return s;
}

// "by SANTOS, M. on 12/21/2026 09:14:05 AM": who did it, by the name under
// which he signs, and when.
QString byWhom(db::ProcedureContext &ctx, const QString &employee, const QVariant &when)
{
    // An employee without a row in tbLabMedTech, or with a blank name there, is shown by the
    // employee number itself, so the message still says who it was.
    const db::Recordset rs =
        ctx.query(QStringLiteral("SELECT MedTech FROM Laboratory..tbLabMedTech WHERE EmployeeID = ?"), {employee});
    const QString name = rs.isEmpty() || rs.text(0).trimmed().isEmpty() ? employee : rs.text(0).trimmed();
    return QStringLiteral("by %1 on %2").arg(name, dates::mdyTime(dates::readDateTime(when)));
}

// Adds one entry to the result log. The actions used here are E for a result entered, C for a
// change, V for a verification and D for a deletion. A Null line number means that the entry
// concerns the request as a whole, and then the old and new values hold its remarks, or Null for a
// verification.
void log(db::ProcedureContext &ctx, const QVariant &request, const QString &action, const QVariant &lineNo,
         const QVariant &oldResult, const QVariant &newResult, const QString &user, const QString &when)
{
    ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabResultLog (RequestNum, Action, LineNo, OldResult, "
                               "NewResult, UserID, LogDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {request, action, lineNo, oldResult, newResult, user, when});
}

// Every writer takes its user through here, so that no change is stored or logged without a name;
// a blank UserID ends the call with an error.
QString userOf(db::ProcedureContext &ctx)
{
    const QString user = ctx.text(u"UserID").trimmed();
    if (user.isEmpty())
        throw db::DbError(QStringLiteral("No user was given for the result."));
    return user;
}

// A change of an entered result: the request carries who changed it last,
// and a verification of the earlier values no longer holds.
void markChanged(db::ProcedureContext &ctx, const QVariant &request, const QString &user, const QString &when)
{
    // ResultBy and ResultDate stay as they are, so the first entry remains known beside the last
    // change. Clearing VerifiedBy also lets Lab_ResultEntry_Verify accept the request again, since
    // it refuses one that still has a verifier.
    ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET EditedBy = ?, EditedDate = ?, VerifiedBy = NULL, "
                               "VerifiedDate = NULL WHERE RequestNum = ?"),
                {user, when, request});
}

// What a line's log entry shows of its value: the result, or the texts of
// the two columns.
QString shownValue(const QString &result, const QString &columnA, const QString &columnB)
{
    // With both columns empty the result stands alone. Otherwise the parts are joined by line
    // breaks: an empty result with the columns "A" and "B" gives "A", then "B" on the next line.
    // An empty first column before a filled second one still keeps its own blank line.
    if (columnA.isEmpty() && columnB.isEmpty())
        return result;
    QString text = columnA;
    if (!columnB.isEmpty())
        text += QStringLiteral("\n") + columnB;
    return result.isEmpty() ? text : result + QStringLiteral("\n") + text;
}

// An item of a form sheet as the entry shows it: "SpecificGravity" reads
// "Specific Gravity".
QString itemLabel(const QString &item)
{
    QString label;
    // A capital that begins a word ("Gravity", "Ratio"), not one of a short
    // form ("pH", "CD4").
    for (int i = 0; i < item.size(); ++i) {
        // The first character never gets a space before it, and the size check keeps the look at
        // the next character inside the text. In "WBCCount" the second C is followed by a small
        // letter and the first is not, so it reads "WBC Count"; a capital at the very end, as in
        // "pH", stays attached.
        if (i > 0 && item.at(i).isUpper() && i + 1 < item.size() && item.at(i + 1).isLower())
            label += QLatin1Char(' ');
        label += item.at(i);
    }
    return label;
}

} // namespace

// Returns the stored lines of a request by line number, or an empty map when it has none. The map
// keeps its keys in ascending order, so walking it gives the lines in the order of the sheet.
// Should a line number occur twice, the row read last replaces the earlier one.
QMap<int, SavedResult> savedResults(db::ProcedureContext &ctx, const QVariant &requestNum)
{
    QMap<int, SavedResult> saved;
    // The columns after LineNo are put into SavedResult by position, so the order of this SELECT,
    // the indexes below and the order of the struct's members have to change together.
    const db::Recordset rs = ctx.query(
        QStringLiteral("SELECT LineNo, Item, Result, SIResult, Flag, NormalValues, Unit, ColumnA, ColumnB, EnteredBy, "
                       "EnteredDate, COALESCE(EditedBy, ''), EditedDate FROM Laboratory..tbLabResult "
                       "WHERE RequestNum = ? ORDER BY LineNo"),
        {requestNum});
    for (int i = 0; i < rs.recordCount(); ++i)
        saved.insert(int(db::nzNumber(rs.valueAt(i, 0))),
                     {rs.textAt(i, 1), rs.textAt(i, 2), rs.textAt(i, 3), rs.textAt(i, 4), rs.textAt(i, 5),
                      rs.textAt(i, 6), rs.textAt(i, 7), rs.textAt(i, 8), rs.textAt(i, 9), rs.valueAt(i, 10),
                      rs.textAt(i, 11), rs.valueAt(i, 12)});
    return saved;
}

// Registers the readers of the result entry and the procedures that change a result. A result is
// stored by Lab_ResultEntry_Save first and then Lab_ResultEntry_SaveLine for each line; the line
// procedure refuses a request that does not have the status 'W', which the first call sets.
void registerResultWriters(db::ProcedureRegistry &r)
{
    // The result state of a request line and the format its exam's results
    // are entered in: RequestNum, Status, FormCode (0 without a format),
    // ResultDate, ResultBy, ResultByName, EditedDate, EditedBy, VerifiedDate,
    // VerifiedBy, VerifiedByName, ResultRemarks. No row for an unknown number.
    r.add(QStringLiteral("Lab_ResultEntry_GetState"), {QStringLiteral("RequestNum")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              // Where several formats fit the exam's form type and value type, MIN takes the
              // lowest code, so the answer stays one row. An exam with a Null in either type
              // matches no format and gets 0.
              return ctx.query(
                  QStringLiteral(
                      "SELECT l.RequestNum, l.Status, "
                      "COALESCE((SELECT MIN(f.FormCode) FROM Laboratory..tbLab_BuildFormFormats f "
                      "          WHERE f.FormType = e.FormType AND f.ValueType = e.ValueType), 0) AS FormCode, "
                      "l.ResultDate, COALESCE(l.ResultBy, '') AS ResultBy, "
                      "COALESCE(rb.MedTech, l.ResultBy, '') AS ResultByName, l.EditedDate, "
                      "COALESCE(l.EditedBy, '') AS EditedBy, l.VerifiedDate, COALESCE(l.VerifiedBy, '') AS VerifiedBy, "
                      "COALESCE(vb.MedTech, l.VerifiedBy, '') AS VerifiedByName, "
                      "COALESCE(l.ResultRemarks, '') AS ResultRemarks "
                      "FROM Laboratory..tbLabMaster l JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                      "LEFT JOIN Laboratory..tbLabMedTech rb ON rb.EmployeeID = l.ResultBy "
                      "LEFT JOIN Laboratory..tbLabMedTech vb ON vb.EmployeeID = l.VerifiedBy "
                      "WHERE l.RequestNum = ?"),
                  {numberKey(ctx.text(0).trimmed())});
          });

    // The result lines of a request line: the items of the form sheet named
    // (the urinalysis' color, pH ...), else the members of a requested
    // profile in their order, else the requested exam itself; numbered from
    // 1, each with its exam's reference fields (none for an item) and what
    // was saved for it.
    r.add(QStringLiteral("Lab_ResultEntry_GetLines"), {QStringLiteral("RequestNum"), QStringLiteral("Sheet=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const QVariant request = numberKey(ctx.text(0).trimmed());
              // A filled list makes the lines come from the form sheet; an empty one leaves the
              // choice to the exam itself.
              const QStringList items = formats::formSheetItems(ctx.text(1));
              // Fifteen columns, shared by the profile query and the single exam query. The rows
              // built by hand for a form sheet follow the same order, and so do the names of the
              // returned recordset.
              const QString columns = QStringLiteral(
                  "x.LabExamID, x.LabExam, COALESCE(x.cuUnit, ''), COALESCE(x.siUnit, ''), x.ConversionFactor, "
                  "x.MaleMinValue, x.MaleMaxValue, x.FeMaleMinValue, x.FeMaleMaxValue, "
                  "COALESCE(x.DescriptiveMinValue, ''), COALESCE(x.DescriptiveMaxValue, ''), "
                  "COALESCE(x.PromptData, ''), COALESCE(x.PromptData2, ''), COALESCE(x.DefaultValue, ''), "
                  "COALESCE(x.Operator, '')");
              // Gives rows just for a requested profile. The order by Counter matters beyond
              // display: line numbers come from the row position and saved results are found by
              // line number, so a reordered profile would show earlier results beside other exams.
              db::Recordset exams = ctx.query(
                  QStringLiteral("SELECT %1 FROM Laboratory..tbLabMaster l "
                                 "JOIN Build_File..tbCoLabProfileDetail d ON d.ProfileID = l.ExamID "
                                 "JOIN Build_File..tbCoLabExam x ON x.LabExamID = d.ExamID "
                                 "WHERE l.RequestNum = ? ORDER BY d.Counter")
                      .arg(columns),
                  {request});
              // The items of a sheet replace the members of a profile. The first query's field
              // names are kept for them, which are there even when it returned no rows.
              if (!items.isEmpty()) {
                  const db::Recordset exam = ctx.query(
                      QStringLiteral("SELECT l.ExamID FROM Laboratory..tbLabMaster l WHERE l.RequestNum = ?"), {request});
                  QList<QVariantList> rows;
                  // Each item carries the ExamID of the request itself, since items are not exams
                  // of their own. The zeros and empty texts fill the reference columns, so that
                  // each row is as wide as a queried one. An unknown request yields no rows.
                  if (!exam.isEmpty())
                      for (const QString &item : std::as_const(items))
                          rows << QVariantList{exam.value(0), itemLabel(item), QString(), QString(), 0, 0, 0, 0, 0,
                                               QString(), QString(), QString(), QString(), QString(), QString()};
                  exams = db::Recordset(QStringList(exams.fieldNames()), rows);
              }
              if (exams.isEmpty())
                  exams = ctx.query(QStringLiteral("SELECT %1 FROM Laboratory..tbLabMaster l "
                                                   "JOIN Build_File..tbCoLabExam x ON x.LabExamID = l.ExamID "
                                                   "WHERE l.RequestNum = ?")
                                        .arg(columns),
                                    {request});
              const QMap<int, SavedResult> saved = savedResults(ctx, request);
              QList<QVariantList> rows;
              for (int i = 0; i < exams.recordCount(); ++i) {
                  QVariantList row{i + 1};
                  for (int c = 0; c < exams.fieldCount(); ++c)
                      row << exams.valueAt(i, c);
                  const auto s = saved.find(i + 1);
                  // A line without a saved result gets the empty values of a new SavedResult. The
                  // Saved column, 0 or 1, tells such a line from one that was saved blank.
                  const SavedResult v = s == saved.end() ? SavedResult() : *s;
                  // Item carries the name as the sheet spells it, without the spaces that
                  // itemLabel adds for display. For a line that is not from a sheet, value(i) lies
                  // outside the list and returns an empty text.
                  row << v.result << v.siResult << v.flag << v.normalValues << v.columnA << v.columnB << v.enteredBy
                      << v.enteredDate << v.editedBy << v.editedDate << (s == saved.end() ? 0 : 1)
                      << items.value(i);
                  rows << row;
              }
              // The names match the rows by position: the line number, the fifteen exam columns,
              // then twelve for the saved values, the Saved mark and the item, 28 in all.
              return db::Recordset(
                  {QStringLiteral("LineNo"), QStringLiteral("ExamID"), QStringLiteral("Exam"), QStringLiteral("cuUnit"),
                   QStringLiteral("siUnit"), QStringLiteral("ConversionFactor"), QStringLiteral("MaleMinValue"),
                   QStringLiteral("MaleMaxValue"), QStringLiteral("FeMaleMinValue"), QStringLiteral("FeMaleMaxValue"),
                   QStringLiteral("DescriptiveMinValue"), QStringLiteral("DescriptiveMaxValue"),
                   QStringLiteral("PromptData"), QStringLiteral("PromptData2"), QStringLiteral("DefaultValue"),
                   QStringLiteral("Operator"), QStringLiteral("Result"), QStringLiteral("SIResult"),
                   QStringLiteral("Flag"), QStringLiteral("NormalValues"), QStringLiteral("ColumnA"),
                   QStringLiteral("ColumnB"), QStringLiteral("EnteredBy"), QStringLiteral("EnteredDate"),
                   QStringLiteral("EditedBy"), QStringLiteral("EditedDate"), QStringLiteral("Saved"),
                   QStringLiteral("Item")},
                  rows);
          });

    // The next request line of the same batch that waits for its result:
    // the same charge document and patient, an exam of the same section.
    // No row when none is left.
    r.add(QStringLiteral("Lab_ResultEntry_NextInBatch"), {QStringLiteral("RequestNum")}, db::Access::Reads,
          [](db::ProcedureContext &ctx) {
              // Here l is the current request and n a candidate. The lowest waiting number is
              // taken, not the next one above the current: with 101 and 103 still waiting, a call
              // for 102 returns 101. A Null RefNum or IdNum equals nothing, so such a request has
              // no batch.
              return ctx.query(
                  QStringLiteral("SELECT n.RequestNum FROM Laboratory..tbLabMaster l "
                                 "JOIN Build_File..tbCoLabExam le ON le.LabExamID = l.ExamID "
                                 "JOIN Laboratory..tbLabMaster n ON n.RefNum = l.RefNum AND n.IdNum = l.IdNum "
                                 "JOIN Build_File..tbCoLabExam ne ON ne.LabExamID = n.ExamID "
                                 "WHERE l.RequestNum = ? AND n.RequestNum <> l.RequestNum "
                                 "AND ne.SectionID = le.SectionID AND n.ResultDate IS NULL "
                                 "AND n.Status NOT IN ('W', 'R', 'P') ORDER BY n.RequestNum LIMIT 1"),
                  {numberKey(ctx.text(0).trimmed())});
          });

    // The request's part of a save, called before its lines in the same
    // transaction. EditMode "0": a new result, refused when the line has one
    // already or is cancelled; "1": a change of the entered result.
    r.add(QStringLiteral("Lab_ResultEntry_Save"),
          {QStringLiteral("RequestNum"), QStringLiteral("EditMode"), QStringLiteral("Remarks"),
           QStringLiteral("UserID")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const RequestState s = requestNamed(ctx, u"RequestNum");
              const QString user = userOf(ctx);
              // Taken once, so that the request row and its log entry carry the same moment.
              const QString when = dates::stored(ctx.now());
              const QString remarks = ctx.text(u"Remarks").trimmed();
              // Just "1" means a change; any other text is handled as a new result.
              const bool editing = ctx.text(u"EditMode").trimmed() == QLatin1String("1");
              // Comes before the split by mode, so a cancelled request is refused for a new result
              // and for a change alike.
              if (s.status == QLatin1String("R"))
                  throw db::DbError(QStringLiteral("Request %1 is cancelled: it takes no result.").arg(s.number));
              if (!editing) {
                  // Without this a second entry would overwrite who entered the first, and
                  // StatusBeforeResult would become 'W', so that a later deletion could no longer
                  // return the request to its earlier status.
                  if (s.status == QLatin1String("W"))
                      throw db::DbError(QStringLiteral("Request %1 already has a result, entered %2. Change it "
                                                       "through Result Editing.")
                                            .arg(s.number, byWhom(ctx, s.resultBy, s.resultDate)));
                  // The right-hand Status is the value before this update, so StatusBeforeResult
                  // keeps what Lab_DeleteWrongResult puts back later.
                  ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET StatusBeforeResult = Status, "
                                             "Status = 'W', ResultDate = ?, ResultBy = ?, ResultRemarks = ?, "
                                             "EditedBy = NULL, EditedDate = NULL, VerifiedBy = NULL, "
                                             "VerifiedDate = NULL WHERE RequestNum = ?"),
                              {when, user, remarks, s.key});
                  // One entry stands for the whole new result, with the remarks as its new value;
                  // the lines that SaveLine then inserts in this mode get no entries of their own.
                  log(ctx, s.key, QStringLiteral("E"), QVariant(), QVariant(), remarks, user, when);
                  return db::Recordset();
              }
              if (s.status != QLatin1String("W"))
                  throw db::DbError(QStringLiteral("Request %1 has no result to change.").arg(s.number));
              // Unchanged remarks write nothing, so opening a verified result and saving it as it
              // was does not cancel its verification. Changes in the lines are handled by
              // SaveLine.
              if (remarks != s.remarks) {
                  ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET ResultRemarks = ? WHERE RequestNum = ?"),
                              {remarks, s.key});
                  markChanged(ctx, s.key, user, when);
                  log(ctx, s.key, QStringLiteral("C"), QVariant(), s.remarks, remarks, user, when);
              }
              return db::Recordset();
          });

    // One result line of a save. A new line keeps who entered it and when;
    // a changed value keeps those too and adds who changed it and when.
    r.add(QStringLiteral("Lab_ResultEntry_SaveLine"),
          {QStringLiteral("RequestNum"), QStringLiteral("LineNo"), QStringLiteral("ExamID"), QStringLiteral("Result"),
           QStringLiteral("SIResult"), QStringLiteral("Flag"), QStringLiteral("NormalValues"), QStringLiteral("Unit"),
           QStringLiteral("ColumnA"), QStringLiteral("ColumnB"), QStringLiteral("UserID"),
           QStringLiteral("EditMode='0'"), QStringLiteral("Item=''")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const RequestState s = requestNamed(ctx, u"RequestNum");
              const bool editing = ctx.text(u"EditMode").trimmed() == QLatin1String("1");
              // Holds in both modes: for a new result Save has already set 'W' by the time the
              // lines arrive, so lines cannot be stored for a request whose first part was not
              // saved.
              if (s.status != QLatin1String("W"))
                  throw db::DbError(QStringLiteral("Request %1 has no result to save lines for.").arg(s.number));
              const QString user = userOf(ctx);
              const QString when = dates::stored(ctx.now());
              const int lineNo = int(ctx.number(u"LineNo"));
              const QString result = ctx.text(u"Result").trimmed();
              const QString siResult = ctx.text(u"SIResult").trimmed();
              // The two column texts are kept as typed, with their leading and trailing spaces,
              // unlike the result and the SI result, which are trimmed.
              const QString columnA = ctx.text(u"ColumnA");
              const QString columnB = ctx.text(u"ColumnB");
              // Flag, normal values and unit, in the order in which both the INSERT and the UPDATE
              // below list these columns; the list is spliced into their arguments by position.
              const QVariantList judged{ctx.text(u"Flag").trimmed(), ctx.text(u"NormalValues"), ctx.text(u"Unit")};
              const QMap<int, SavedResult> saved = savedResults(ctx, s.key);
              const auto old = saved.find(lineNo);
              // Whether the line is inserted or updated depends on what is stored, not on
              // EditMode; the mode matters just for how an inserted line is logged.
              if (old == saved.end()) {
                  ctx.execute(QStringLiteral("INSERT INTO Laboratory..tbLabResult (RequestNum, LineNo, ExamID, Item, "
                                             "Result, SIResult, Flag, NormalValues, Unit, ColumnA, ColumnB, EnteredBy, "
                                             "EnteredDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              QVariantList{s.key, lineNo, numberKey(ctx.text(u"ExamID").trimmed()),
                                           ctx.text(u"Item").trimmed(), result, siResult}
                                  + judged + QVariantList{columnA, columnB, user, when});
                  // A line added to an entered result is a change of it.
                  if (editing && !shownValue(result, columnA, columnB).isEmpty()) {
                      // Reached just for a line with something to show. A blank line added while
                      // editing is stored, but neither cancels the verification nor appears in the
                      // log.
                      markChanged(ctx, s.key, user, when);
                      log(ctx, s.key, QStringLiteral("C"), lineNo, QString(), shownValue(result, columnA, columnB), user,
                          when);
                  }
                  return db::Recordset();
              }
              // An edit may send the whole sheet again, and lines that did not change have to
              // leave the editor, the verification and the log alone. Flag, normal values and unit
              // are not compared, so a difference in those alone is not written.
              if (old->result == result && old->siResult == siResult && old->columnA == columnA
                  && old->columnB == columnB)
                  return db::Recordset();
              // ExamID, Item, EnteredBy and EnteredDate are not among the columns set, so the line
              // keeps its identity and its first entry.
              ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabResult SET Result = ?, SIResult = ?, Flag = ?, "
                                         "NormalValues = ?, Unit = ?, ColumnA = ?, ColumnB = ?, EditedBy = ?, "
                                         "EditedDate = ? WHERE RequestNum = ? AND LineNo = ?"),
                          QVariantList{result, siResult} + judged + QVariantList{columnA, columnB, user, when, s.key, lineNo});
              markChanged(ctx, s.key, user, when);
              // The old values come from the map read before the UPDATE, which still holds them.
              log(ctx, s.key, QStringLiteral("C"), lineNo, shownValue(old->result, old->columnA, old->columnB),
                  shownValue(result, columnA, columnB), user, when);
              return db::Recordset();
          });

    // The verification of an entered result: who verified it and when.
    r.add(QStringLiteral("Lab_ResultEntry_Verify"), {QStringLiteral("RequestNum"), QStringLiteral("UserID")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const RequestState s = requestNamed(ctx, u"RequestNum");
              const QString user = userOf(ctx);
              // Stops cancelled requests as well as waiting ones, since neither has the status
              // 'W'.
              if (s.status != QLatin1String("W"))
                  throw db::DbError(QStringLiteral("Request %1 has no result to verify.").arg(s.number));
              // A second verification would replace the name and time of the first. After a change
              // markChanged has emptied the field, so the changed result passes here and can be
              // verified anew.
              if (!s.verifiedBy.isEmpty())
                  throw db::DbError(QStringLiteral("The result of request %1 was verified already, %2.")
                                        .arg(s.number, byWhom(ctx, s.verifiedBy, s.verifiedDate)));
              const QString when = dates::stored(ctx.now());
              ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET VerifiedBy = ?, VerifiedDate = ? "
                                         "WHERE RequestNum = ?"),
                          {user, when, s.key});
              log(ctx, s.key, QStringLiteral("V"), QVariant(), QVariant(), QVariant(), user, when);
              return db::Recordset();
          });

    // Removes a wrongly entered result, so that the request takes a new one:
    // its lines go (each logged with its value, who deleted it and when) and
    // the request line returns to the status it had before its result.
    r.add(QStringLiteral("Lab_DeleteWrongResult"), {QStringLiteral("RequestNum"), QStringLiteral("UserID=''")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              const RequestState s = requestNamed(ctx, u"RequestNum");
              if (s.status != QLatin1String("W"))
                  throw db::DbError(QStringLiteral("Request %1 has no result to delete.").arg(s.number));
              const QString user = userOf(ctx);
              const QString when = dates::stored(ctx.now());
              // Read before the DELETE, because the log entries below need the values that it
              // removes.
              const QMap<int, SavedResult> saved = savedResults(ctx, s.key);
              // The request's own entry comes first, with its remarks as the old value; the
              // entries of the lines follow in ascending line number, all with the same user and
              // time.
              log(ctx, s.key, QStringLiteral("D"), QVariant(), s.remarks, QVariant(), user, when);
              for (auto line = saved.cbegin(); line != saved.cend(); ++line)
                  log(ctx, s.key, QStringLiteral("D"), line.key(),
                      shownValue(line->result, line->columnA, line->columnB), QVariant(), user, when);
              ctx.execute(QStringLiteral("DELETE FROM Laboratory..tbLabResult WHERE RequestNum = ?"), {s.key});
              // Undoes what Save wrote. A request that had an empty status before its result went
              // to 'W' and now returns to empty, so Save accepts a new result for it. The empty
              // ResultDate also lets Lab_ResultEntry_NextInBatch offer it again, unless the
              // restored status is one that it leaves out. A Null StatusBeforeResult becomes an
              // empty status.
              ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET Status = COALESCE(StatusBeforeResult, ''), "
                                         "StatusBeforeResult = NULL, ResultDate = NULL, ResultBy = NULL, "
                                         "ResultRemarks = NULL, EditedBy = NULL, EditedDate = NULL, VerifiedBy = NULL, "
                                         "VerifiedDate = NULL WHERE RequestNum = ?"),
                          {s.key});
              return db::Recordset();
          });
}

} // namespace hospitaldb::procs::results
