// The histopathology requests: control numbers, the saves and retrievals of
// the three kinds, a patient's saved requests and the rows of the printed
// request forms.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

#include <QRegularExpression>

namespace hospitaldb::procs::histopath {

namespace {

// One kind of request: its code, the letter its control numbers begin with,
// its table and key column, and the words a message names it by.
struct Kind {
    // The code callers send. kindOf compares it after trimming, and searchRequests and
    // printRequest compare it again to choose the kind's own columns.
    QString code;
    // Goes in front of the digits when a number is generated, and checkRequestKey demands the same
    // capital letter when the number comes back with a save.
    QChar letter;
    // Table and column names are written into the SQL text, because a bound parameter can stand
    // for a value but not for a name. They must therefore stay constants of this code and not come
    // from a caller.
    QString table;
    QString key;
    // The column of the request's room, which differs between the tables: RoomID for two of them,
    // Room for the renal one.
    QString room;
    // Kept in the singular and without an article, since the messages supply both: "is not the
    // control number of a %2", or "%1s" for the plural.
    QString words;
};

const Kind Cytology{QStringLiteral("0"), QLatin1Char('C'), QStringLiteral("Laboratory..tbLabCytologyRequest"),
                    QStringLiteral("ControlNum"), QStringLiteral("RoomID"), QStringLiteral("cytology request")};
const Kind Surgical{QStringLiteral("1"), QLatin1Char('S'), QStringLiteral("Laboratory..tbLabSurgicalRequest"),
                    QStringLiteral("ControlNum"), QStringLiteral("RoomID"), QStringLiteral("surgical pathology request")};
const Kind Renal{QStringLiteral("2"), QLatin1Char('R'), QStringLiteral("Laboratory..tbLabRenalRequest"),
                 QStringLiteral("RenalNum"), QStringLiteral("Room"), QStringLiteral("renal biopsy request")};

// Returns a pointer to one of the three constants above, so the caller neither owns it nor has to
// copy it. An empty or unknown code gives null.
const Kind *kindOf(const QString &code)
{
    const QString c = code.trimmed();
    for (const Kind *k : {&Cytology, &Surgical, &Renal})
        if (k->code == c)
            return k;
    return nullptr;
}

// The form of kindOf for the procedures themselves: an unknown code ends the call with a message,
// so the reference returned is a real kind and needs no further check.
const Kind &requireKind(const QString &code)
{
    const Kind *k = kindOf(code);
    if (!k)
        throw db::DbError(QStringLiteral("\"%1\" is not a kind of histopathology request.").arg(code.trimmed()));
    return *k;
}

// A new control number of the kind: the kind's letter and seven digits.
db::Recordset generateControlNumber(db::ProcedureContext &ctx)
{
    const Kind &kind = requireKind(ctx.text(u"Kind"));
    // The counter is raised before it is read, so the select below returns the new value and not
    // the one already given out. When the kind has no row the update changes nothing, and the
    // empty select is what reveals it.
    ctx.execute(QStringLiteral("UPDATE Laboratory..tbLabHistopathNumber SET LastNumber = LastNumber + 1 WHERE Kind = ?"),
                {kind.code});
    const db::Recordset last =
        ctx.query(QStringLiteral("SELECT LastNumber FROM Laboratory..tbLabHistopathNumber WHERE Kind = ?"), {kind.code});
    if (last.isEmpty())
        throw db::DbError(QStringLiteral("The control numbers of the %1s are not set up.").arg(kind.words));
    // The digits are padded with zeros to at least seven: a counter of 42 gives C0000042 for a
    // cytology. Seven is a minimum width, so 12345678 gives C12345678 uncut, which checkRequestKey
    // still accepts because it allows nine digits.
    const QString number = kind.letter + QStringLiteral("%1").arg(db::nzInteger(last.value(0)), 7, 10, QLatin1Char('0'));
    return db::Recordset({QStringLiteral("CNumber")}, {{number}});
}

// The patient and control number of a save, checked: the number must have
// been issued for this kind, and a request stored under it must be this
// patient's. Returns true when the request is stored already.
bool checkRequestKey(db::ProcedureContext &ctx, const Kind &kind, const QString &idNum, const QString &number)
{
    // Both texts are expected trimmed, and the patient number in capitals, as storeRequest
    // prepares them; a value of blanks alone has become empty by now and is refused here.
    if (idNum.isEmpty())
        throw db::DbError(QStringLiteral("The request has no patient."));
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("The request has no control number."));
    // One capital letter and one to nine digits, with nothing before or after. Nine digits fit
    // easily in the 64-bit integer they are converted to below.
    static const QRegularExpression form(QStringLiteral("^([A-Z])([0-9]{1,9})$"));
    const QRegularExpressionMatch m = form.match(number);
    // The captured letter ties the number to its kind, so S0000012 sent with a cytology save is
    // refused even if that surgical number exists.
    if (!m.hasMatch() || m.captured(1) != kind.letter)
        throw db::DbError(QStringLiteral("%1 is not the control number of a %2.").arg(number, kind.words));
    const db::Recordset last =
        ctx.query(QStringLiteral("SELECT LastNumber FROM Laboratory..tbLabHistopathNumber WHERE Kind = ?"), {kind.code});
    const qint64 n = m.captured(2).toLongLong();
    // The counter holds the last number given out, so with LastNumber 42 the numbers 1 to 42 count
    // as issued while 0 and 43 are refused. A kind without a counter row has issued nothing.
    if (last.isEmpty() || n < 1 || n > db::nzInteger(last.value(0)))
        throw db::DbError(QStringLiteral("Control number %1 has not been issued.").arg(number));
    // Looks for a request already saved under the number. The result decides between insert and
    // update in storeRequest, and the owner is compared first so that an update cannot overwrite
    // another patient's request.
    const db::Recordset stored =
        ctx.query(QStringLiteral("SELECT IdNum FROM %1 WHERE %2 = ?").arg(kind.table, kind.key), {number});
    if (stored.isEmpty())
        return false;
    // The stored number gets the same trimming and capitals as the one passed in, so a difference
    // in blanks or case does not make it look like another patient.
    if (stored.text(0).trimmed().toUpper() != idNum)
        throw db::DbError(QStringLiteral("Control number %1 is the %2 of another patient.").arg(number, kind.words));
    return true;
}

// A date argument in the fixed stored form; Null when empty. A text that is
// no date is refused, naming the field.
QVariant storedDate(const QVariant &value, const QString &what, bool withTime)
{
    // Tested before any parsing, so that a date left blank is stored as Null and does not end in
    // the refusal below.
    if (db::nzText(value).trimmed().isEmpty())
        return QVariant();
    if (withTime) {
        const QDateTime dt = dates::readDateTime(value);
        if (dt.isValid())
            return dates::stored(dt);
    } else {
        const QDate d = dates::readDate(value);
        if (d.isValid())
            return dates::stored(d);
    }
    // Both branches fall through to here when the text could not be read, so a bad date stops the
    // save and is not silently dropped.
    throw db::DbError(QStringLiteral("The %1 \"%2\" is not a date.").arg(what, db::nzText(value).trimmed()));
}

// Adds the request, or replaces the one stored under its number; the date
// it was first requested stays.
void storeRequest(db::ProcedureContext &ctx, const Kind &kind, const QStringList &columns, QVariantList values)
{
    // Patient numbers are kept in capitals, as the screens show them.
    const QString idNum = db::nzText(values.at(0)).trimmed().toUpper();
    // Positions 0, 1 and 2 of columns and values must be the patient number, the hospital number
    // and the control number, in that order. The steps below rely on these positions and not on
    // the column names.
    const QString number = db::nzText(values.at(2)).trimmed();
    values[0] = idNum;
    values[1] = db::nzText(values.at(1)).trimmed();
    values[2] = number;
    // True means the number is stored for this same patient, so the row is updated; false means it
    // is free and a row is inserted. Any other case has thrown before a write is made.
    if (checkRequestKey(ctx, kind, idNum, number)) {
        QStringList sets;
        // The control number is left out of the SET list because it is the key the row is found
        // by. RequestDate is not among the columns at all, which is how the first date survives an
        // update.
        for (int i = 0; i < columns.size(); ++i)
            if (i != 2)
                sets << columns.at(i) + QStringLiteral(" = ?");
        // The binds must follow the question marks: the key value is taken out of its place and
        // put at the end for the WHERE. For a cytology, 11 values become 10 for the SET list and
        // one for the key.
        QVariantList binds = values;
        binds.removeAt(2);
        binds << number;
        ctx.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(kind.table, sets.join(QStringLiteral(", ")), kind.key),
                    binds);
        return;
    }
    QStringList marks;
    // The loop runs once more than there are columns, because RequestDate is added to the INSERT.
    // A cytology has 11 columns, so 12 marks are made for its 11 values and the date.
    for (int i = 0; i <= columns.size(); ++i)
        marks << QStringLiteral("?");
    // Must be appended last, since the statement names RequestDate after the other columns.
    values << dates::stored(ctx.now());
    ctx.execute(QStringLiteral("INSERT INTO %1 (%2, RequestDate) VALUES (%3)")
                    .arg(kind.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
}

// Columns and values are two lists paired by position, so a field added to one must be added at
// the same place in the other. The names can differ: the parameter ClinicalHistory goes to the
// column ClincalHistory.
db::Recordset saveCytology(db::ProcedureContext &ctx)
{
    // Accepts 1, -1 and "true" in any case as yes; anything else, an empty text included, is
    // stored as 0.
    const QString flag = ctx.text(u"PrevCytology").trimmed();
    const bool previous = flag == QLatin1String("1") || flag == QLatin1String("-1")
        || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    storeRequest(ctx, Cytology,
                 {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("ControlNum"), QStringLiteral("RoomID"),
                  QStringLiteral("Specimen"), QStringLiteral("ClincalHistory"), QStringLiteral("XrayFindings"),
                  QStringLiteral("ClinicalImpression"), QStringLiteral("Remarks"), QStringLiteral("PrevCytology"),
                  QStringLiteral("PrevCDate")},
                 {ctx.text(u"IdNum"), ctx.text(u"HospNum"), ctx.text(u"ControlNum"), ctx.text(u"RoomID"),
                  ctx.text(u"Specimen"), ctx.text(u"ClinicalHistory"), ctx.text(u"XrayFindings"),
                  ctx.text(u"ClinicalImpression"), ctx.text(u"Remarks"), previous ? 1 : 0,
                  storedDate(ctx.arg(u"PrevCDate"), QStringLiteral("date of the previous cytology"), false)});
    return db::Recordset();
}

// Works like saveCytology, with the time of day kept in the operation date. The date is read while
// the arguments are built, so a bad one is refused before storeRequest runs any statement.
db::Recordset saveSurgical(db::ProcedureContext &ctx)
{
    storeRequest(ctx, Surgical,
                 {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("ControlNum"), QStringLiteral("RoomID"),
                  QStringLiteral("SourceOfTissue"), QStringLiteral("TypeOfOperation"), QStringLiteral("FindingsOfOperation"),
                  QStringLiteral("PreviousOperation"), QStringLiteral("PreviousRadiation"), QStringLiteral("MenstrualHistory"),
                  QStringLiteral("PertinentClinicalData"), QStringLiteral("ClinicalDiagnosis"), QStringLiteral("Questions"),
                  QStringLiteral("OperationDate")},
                 {ctx.text(u"IdNum"), ctx.text(u"HospNum"), ctx.text(u"ControlNum"), ctx.text(u"RoomID"),
                  ctx.text(u"SourceOfTissue"), ctx.text(u"TypeOfOperation"), ctx.text(u"FindingsOfOperation"),
                  ctx.text(u"PreviousOperation"), ctx.text(u"PreviousRadiation"), ctx.text(u"MenstrualHistory"),
                  ctx.text(u"PertinentClinicalData"), ctx.text(u"ClinicalDiagnosis"), ctx.text(u"Questions"),
                  storedDate(ctx.arg(u"OperationDate"), QStringLiteral("date of operation"), true)});
    return db::Recordset();
}

// The renal request's parameters in the order the callers send them; the
// column of each is its name, but for RoomID, stored as Room.
const QStringList RenalParams = {
    QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("RenalNum"), QStringLiteral("RoomID"),
    QStringLiteral("DonorAge"), QStringLiteral("DonorRelationship"), QStringLiteral("CYALevel"),
    QStringLiteral("ReasonForBiopsy"), QStringLiteral("RenalQuestions"), QStringLiteral("DateOfOperation"),
    QStringLiteral("DateOfTransplant"), QStringLiteral("RenalOperationFindings"), QStringLiteral("RenalOperationType"),
    QStringLiteral("RenalPreOperation"), QStringLiteral("RenalTissue"), QStringLiteral("ClinicalHistory"),
    QStringLiteral("ClinicalImpression"), QStringLiteral("Hypertensive"), QStringLiteral("HypertensiveDuration"),
    QStringLiteral("Diabetic"), QStringLiteral("DiabeticDuration"), QStringLiteral("OtherPastIllnesses"),
    QStringLiteral("UrinalysisResult"), QStringLiteral("SerumCrea"), QStringLiteral("UrineProtein"),
    QStringLiteral("AsoTiter"), QStringLiteral("ANA"), QStringLiteral("HepBsAg"), QStringLiteral("HCV"),
    QStringLiteral("OtherLabs"), QStringLiteral("PresentMedications"), QStringLiteral("PreviousBiopsies"),
    QStringLiteral("DonorName")};

// Builds both lists from RenalParams in one pass, which keeps them in step. A name added there is
// also registered, saved, retrieved and printed, so the table needs a column of that name; the
// first three entries must keep their places for storeRequest.
db::Recordset saveRenal(db::ProcedureContext &ctx)
{
    QStringList columns;
    QVariantList values;
    for (const QString &p : RenalParams) {
        columns << (p == QLatin1String("RoomID") ? QStringLiteral("Room") : p);
        // The two dates are converted to the stored form; a further date parameter would need its
        // own branch here, or it would be saved as the text received.
        if (p == QLatin1String("DateOfOperation"))
            values << storedDate(ctx.arg(p), QStringLiteral("date of operation"), false);
        else if (p == QLatin1String("DateOfTransplant"))
            values << storedDate(ctx.arg(p), QStringLiteral("date of transplant"), false);
        else
            values << ctx.text(p);
    }
    storeRequest(ctx, Renal, columns, values);
    return db::Recordset();
}

// The renal select list, used by both the retrieval and the printed form. With the alias "r" it
// begins "r.IdNum AS IdNum, r.HospNum AS HospNum", and the room comes back as Room, not RoomID.
QString renalColumns(const QString &alias)
{
    QStringList out;
    for (const QString &p : RenalParams)
        out << (p == QLatin1String("RoomID") ? alias + QStringLiteral(".Room AS Room") : alias + QLatin1Char('.') + p
                                                                                                 + QStringLiteral(" AS ") + p);
    return out.join(QStringLiteral(", "));
}

// A patient's saved requests of one kind, the newest first: the control
// number, when it was requested, and (hidden in the list) what was sent and
// the room.
db::Recordset searchRequests(db::ProcedureContext &ctx)
{
    const Kind &kind = requireKind(ctx.text(0));
    // Each table keeps what was sent in a column of its own; the query gives it the common name
    // Specimen, so the list has the same four columns for every kind.
    const QString what = kind.code == Cytology.code ? QStringLiteral("Specimen")
        : kind.code == Surgical.code                ? QStringLiteral("SourceOfTissue")
                                                    : QStringLiteral("RenalTissue");
    // The patient number is put in capitals to match the form storeRequest saves. Requests of the
    // same date are ordered by control number, highest first.
    db::Recordset rs = ctx.query(QStringLiteral("SELECT %1 AS \"Control #\", RequestDate AS \"Date Requested\", "
                                                "%2 AS \"Specimen\", %3 AS \"Room\" FROM %4 "
                                                "WHERE IdNum = ? ORDER BY RequestDate DESC, %1 DESC")
                                     .arg(kind.key, what, kind.room, kind.table),
                                 {ctx.text(1).trimmed().toUpper()});
    QList<QVariantList> rows = rs.rows();
    // The date becomes display text only after the query has sorted the rows, so the order follows
    // the stored date and not the month-first text.
    for (QVariantList &row : rows)
        row[1] = dates::mdyTime(db::toDateTime(row.at(1)));
    return db::Recordset(rs.fieldNames(), rows);
}

// What a request form prints besides the request itself: the patient by
// the hospital number stored with it (the patient master, else the walk-in
// file), the nursing station of its room, and the kind of patient its
// number shows.
db::Recordset printRequest(db::ProcedureContext &ctx)
{
    const Kind &kind = requireKind(ctx.text(0));
    // The columns of the request itself; ControlNum, IdNum, HospNum and Room get the same names
    // for every kind. For a cytology the previous date is left Null unless the flag is set, even
    // if a date was stored.
    const QString columns = kind.code == Cytology.code
        ? QStringLiteral("r.ControlNum AS ControlNum, r.IdNum AS IdNum, r.HospNum AS HospNum, r.RoomID AS Room, "
                         "r.Specimen, r.ClincalHistory, r.XrayFindings, r.ClinicalImpression, r.Remarks, "
                         "CASE WHEN r.PrevCytology <> 0 THEN 'Yes' ELSE 'No' END AS PreviousCytology, "
                         "CASE WHEN r.PrevCytology <> 0 THEN r.PrevCDate END AS PreviousCytologyDate")
        : kind.code == Surgical.code
        ? QStringLiteral("r.ControlNum AS ControlNum, r.IdNum AS IdNum, r.HospNum AS HospNum, r.RoomID AS Room, "
                         "r.SourceOfTissue, r.TypeOfOperation, r.FindingsOfOperation, r.PreviousOperation, "
                         "r.PreviousRadiation, r.MenstrualHistory, r.PertinentClinicalData, r.ClinicalDiagnosis, "
                         "r.Questions, r.OperationDate")
        : QStringLiteral("r.RenalNum AS ControlNum, ") + renalColumns(QStringLiteral("r"));
    // The walk-in file is joined only where the master has no row, so the two never mix: a patient
    // in the master whose sex is blank is not completed from the walk-in file. The left joins keep
    // the request when its patient or room is not found. Age and PatientType are empty places that
    // the loop below fills.
    db::Recordset rs = ctx.query(
        QStringLiteral("SELECT %1, r.RequestDate AS RequestDate, "
                       "COALESCE(%2, %3) AS PatientName, COALESCE(m.Sex, c.Sex) AS Sex, "
                       "COALESCE(m.BirthDate, c.BirthDate) AS BirthDate, c.Age AS WalkInAge, "
                       "k.StationID AS Ward, '' AS Age, '' AS PatientType "
                       "FROM %4 r LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = r.HospNum "
                       "LEFT JOIN Patient_Data..tbCashPatient c ON m.HospNum IS NULL AND c.HospNum = r.HospNum "
                       "LEFT JOIN Build_File..tbCoRoom k ON k.RoomID = r.%5 "
                       "WHERE r.%6 = ?")
            .arg(columns, patientNameSql(QStringLiteral("m")), patientNameSql(QStringLiteral("c")), kind.table, kind.room,
                 kind.key),
        {ctx.text(1).trimmed()});
    QList<QVariantList> rows = rs.rows();
    // Looked up by name because the position depends on the kind: Age is at index 17 for a
    // cytology and at 20 for a surgical request.
    const int age = rs.fieldIndex(QStringLiteral("Age"));
    const int type = rs.fieldIndex(QStringLiteral("PatientType"));
    static const QRegularExpression admission(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression regular(QStringLiteral("^T.+C$"));
    for (QVariantList &row : rows) {
        // The age is reckoned to the day of printing, not to the day of the request. Where it
        // cannot be worked out from a birth date, the age written in the walk-in file is used.
        const QVariant years = ageText(db::toDate(row.at(rs.fieldIndex(QStringLiteral("BirthDate")))), ctx.now().date());
        row[age] = years.isNull() ? row.at(rs.fieldIndex(QStringLiteral("WalkInAge"))) : years;
        const QString idNum = db::nzText(row.at(rs.fieldIndex(QStringLiteral("IdNum"))));
        const QString hospNum = db::nzText(row.at(rs.fieldIndex(QStringLiteral("HospNum"))));
        // The order of the tests matters, as the first match wins: an all-digit number is an
        // In-Patient even when it equals the hospital number. So 123456 gives In-Patient, T1005C
        // Regular Patient, W77 with hospital number w77 Walk-In, and 123456B Out-Patient.
        row[type] = admission.match(idNum).hasMatch() ? QStringLiteral("In-Patient")
            : regular.match(idNum).hasMatch()         ? QStringLiteral("Regular Patient")
            : idNum.compare(hospNum, Qt::CaseInsensitive) == 0 ? QStringLiteral("Walk-In")
                                                               : QStringLiteral("Out-Patient");
    }
    return db::Recordset(rs.fieldNames(), rows);
}

} // namespace

// Binds the procedure names to the functions above. A new request goes through them in order: a
// number is generated, the save checks that it was issued and stores the request, and the
// retrievals, the search and the print read it back.
void registerRequests(db::ProcedureRegistry &r)
{
    // Registered as writing although it returns a row, because each call moves the counter. A
    // number that is generated and never saved is not given back.
    r.add(QStringLiteral("Lab_RequestForm_GenerateControlNumber"), {QStringLiteral("Kind")}, db::Access::Writes,
          generateControlNumber);

    // The names listed must match those saveCytology asks for, since it reads its arguments by
    // name.
    r.add(QStringLiteral("Lab_RequestForm_Cytology_SaveRequest"),
          {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("ControlNum"), QStringLiteral("RoomID"),
           QStringLiteral("Specimen"), QStringLiteral("ClinicalHistory"), QStringLiteral("XrayFindings"),
           QStringLiteral("ClinicalImpression"), QStringLiteral("Remarks"), QStringLiteral("PrevCytology"),
           QStringLiteral("PrevCDate")},
          db::Access::Writes, saveCytology);
    // The history comes back under the column's name, ClincalHistory, and not under the
    // parameter's name used by the save.
    r.addQuery(QStringLiteral("Lab_RequestForm_Cytology_RetrieveRequest"), {QStringLiteral("ControlNum")},
               QStringLiteral("SELECT IdNum, Specimen, ClincalHistory, XrayFindings, ClinicalImpression, Remarks, "
                              "RequestDate, PrevCytology, PrevCDate FROM Laboratory..tbLabCytologyRequest "
                              "WHERE ControlNum = ?"));

    r.add(QStringLiteral("Lab_RequestForm_Surgical_SaveRequest"),
          {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("ControlNum"), QStringLiteral("RoomID"),
           QStringLiteral("SourceOfTissue"), QStringLiteral("TypeOfOperation"), QStringLiteral("FindingsOfOperation"),
           QStringLiteral("PreviousOperation"), QStringLiteral("PreviousRadiation"), QStringLiteral("MenstrualHistory"),
           QStringLiteral("PertinentClinicalData"), QStringLiteral("ClinicalDiagnosis"), QStringLiteral("Questions"),
           QStringLiteral("OperationDate")},
          db::Access::Writes, saveSurgical);
    // RequestDate is returned here though the save takes no such parameter; storeRequest sets it
    // when the request is first inserted.
    r.addQuery(QStringLiteral("Lab_RequestForm_Surgical_RetrieveRequest"), {QStringLiteral("ControlNum")},
               QStringLiteral("SELECT IdNum, SourceOfTissue, TypeOfOperation, FindingsOfOperation, PreviousOperation, "
                              "PreviousRadiation, MenstrualHistory, PertinentClinicalData, ClinicalDiagnosis, Questions, "
                              "RequestDate, OperationDate FROM Laboratory..tbLabSurgicalRequest WHERE ControlNum = ?"));

    // Registers the same list that saveRenal walks through, so the parameters accepted and the
    // columns written cannot drift apart.
    r.add(QStringLiteral("Lab_RequestForm_Renal_SaveRequest"), RenalParams, db::Access::Writes, saveRenal);
    // The number as the caller passes it: a blank around it finds nothing.
    r.addQuery(QStringLiteral("Lab_RequestForm_Renal_RetrieveRequest"), {QStringLiteral("RenalNum")},
               QStringLiteral("SELECT %1 FROM Laboratory..tbLabRenalRequest r WHERE r.RenalNum = ?")
                   .arg(renalColumns(QStringLiteral("r"))));

    // This procedure and the next read their arguments by position, so the kind must stay first
    // and the number second; the parameter names can differ, as FormType and Kind do.
    r.add(QStringLiteral("Lab_HistopathDLL_SearchRequests"), {QStringLiteral("FormType"), QStringLiteral("IdNum")},
          db::Access::Reads, searchRequests);
    r.add(QStringLiteral("Lab_RequestForm_PrintRequest"), {QStringLiteral("Kind"), QStringLiteral("ControlNum")},
          db::Access::Reads, printRequest);
}

} // namespace hospitaldb::procs::histopath
