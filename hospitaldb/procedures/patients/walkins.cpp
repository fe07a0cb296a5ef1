// Walk-in (cash) patients: registration under a number that the server
// gives, the entry that numbers the patient itself, and the master file's
// record and its correction.
//
// What every writer checks before a row is written: a last name, the sex
// "M" or "F", a civil-status code of "0" to "5", a zip code of the address
// table, and a birth date that reads as a date no later than today. A writer
// that corrects a record also keeps a sex or civil status that is already
// stored, whatever it is, so that a value nobody chose is never replaced.
#include "hospitaldb/procedures/common.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "platform/db/value.h"

namespace hospitaldb::procs::patients {

namespace {

// One walk-in as the writers store it.
struct WalkIn {
    QString hospNum;
    QString last, first, middle;
    QString house, purok, barangay;
    QVariant zip;   // Null when none was given
    QVariant birth; // "yyyy-MM-dd", Null when none was given
    QString age, sex, civil;
};

// What is stored already of the walk-in, for the checks that keep it.
struct Stored {
    bool found = false;
    QString sex, civil;
};

Stored storedWalkIn(db::ProcedureContext &ctx, const QString &hospNum)
{
    const db::Recordset rs = ctx.query(
        QStringLiteral("SELECT Sex, CivilStatus FROM Patient_Data..tbCashPatient WHERE HospNum = ?"), {hospNum});
    if (rs.isEmpty())
        return {};
    return {true, rs.text(0), rs.text(1)};
}

QVariant birthDate(db::ProcedureContext &ctx, const QString &text, dates::Order order)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return QVariant(); // Null
    const QDate born = dates::readDate(typed, order);
    if (!born.isValid())
        throw db::DbError(QStringLiteral("The birth date \"%1\" is not a date.").arg(typed));
    if (born > ctx.now().date())
        throw db::DbError(QStringLiteral("The birth date %1 lies after today.").arg(typed));
    return dates::stored(born);
}

QVariant zipCode(db::ProcedureContext &ctx, const QString &text)
{
    const QString zip = text.trimmed();
    if (zip.isEmpty())
        return QVariant(); // Null
    if (ctx.query(QStringLiteral("SELECT ZipCode FROM Build_File..tbCoAddress WHERE ZipCode = ?"), {zip}).isEmpty())
        throw db::DbError(QStringLiteral("The zip code %1 is not on file.").arg(zip));
    return zip;
}

// The checks of every writer; stored holds what a correction keeps.
void check(const WalkIn &w, const Stored &stored = {})
{
    if (w.last.isEmpty())
        throw db::DbError(QStringLiteral("The patient's last name is required."));
    const bool keptSex = stored.found && w.sex == stored.sex;
    if (!keptSex && w.sex != QLatin1String("M") && w.sex != QLatin1String("F"))
        throw db::DbError(QStringLiteral("The sex \"%1\" is neither M (male) nor F (female).").arg(w.sex));
    static const QStringList civilCodes = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                           QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    const bool keptCivil = stored.found && w.civil == stored.civil;
    if (!keptCivil && !civilCodes.contains(w.civil))
        throw db::DbError(QStringLiteral("The civil status code \"%1\" is none of 0 (child) to 5 (divorced).").arg(w.civil));
}

void insertWalkIn(db::ProcedureContext &ctx, const WalkIn &w)
{
    check(w);
    if (storedWalkIn(ctx, w.hospNum).found)
        throw db::DbError(QStringLiteral("A walk-in patient already holds the number %1.").arg(w.hospNum));
    // A walk-in pays at the cashier: the personal account.
    ctx.execute(QStringLiteral(
                    "INSERT INTO Patient_Data..tbCashPatient (HospNum, LastName, FirstName, MiddleName, HouseStreet, "
                    "Purok, Barangay, ZipCode, BirthDate, Age, Sex, CivilStatus, AccountNum, RegisteredDate) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "(SELECT MIN(AccountNum) FROM Build_File..tbCoCompany WHERE AccountType = 'P'), ?)"),
                {w.hospNum, w.last, w.first, w.middle, w.house, w.purok, w.barangay, w.zip, w.birth, w.age, w.sex,
                 w.civil, dates::stored(ctx.now())});
}

// Corrects the walk-in's record; the rows changed (0 when it is not on file).
int updateWalkIn(db::ProcedureContext &ctx, const WalkIn &w)
{
    const Stored stored = storedWalkIn(ctx, w.hospNum);
    if (!stored.found)
        return 0;
    check(w, stored);
    return ctx.execute(QStringLiteral("UPDATE Patient_Data..tbCashPatient SET LastName = ?, FirstName = ?, "
                                      "MiddleName = ?, HouseStreet = ?, Barangay = ?, ZipCode = ?, BirthDate = ?, "
                                      "Age = ?, Sex = ?, CivilStatus = ? WHERE HospNum = ?"),
                       {w.last, w.first, w.middle, w.house, w.barangay, w.zip, w.birth, w.age, w.sex, w.civil,
                        w.hospNum});
}

QString code(db::ProcedureContext &ctx, QStringView param) { return ctx.text(param).trimmed().toUpper(); }

// The three names, without surrounding blanks.
void readNames(db::ProcedureContext &ctx, WalkIn &w)
{
    w.last = ctx.text(u"LastName").trimmed();
    w.first = ctx.text(u"FirstName").trimmed();
    w.middle = ctx.text(u"MiddleName").trimmed();
}

// The next walk-in number of the counter row: its prefix letter and its
// number plus one, stepping over every number a walk-in already holds. The
// counter row is held for update by the caller's transaction until it ends,
// and is left on the number given.
QString takeWalkInNumber(db::Connection &c)
{
    for (;;) {
        db::CounterRow counter(c, QStringLiteral("Patient_Data..tbLastWalkInNum"));
        if (!counter.found())
            throw db::DbError(QStringLiteral("The walk-in number counter has no row."));
        const QString last = db::nzText(counter.field(QStringLiteral("lastopd"))).trimmed();
        if (last.isEmpty())
            throw db::DbError(QStringLiteral("The walk-in number counter holds no number."));
        const qint64 next = db::nzInteger(counter.field(QStringLiteral("transnum"))) + 1;
        const QString number = last.left(1) + QString::number(next);
        counter.setField(QStringLiteral("lastopd"), number);
        counter.setField(QStringLiteral("transnum"), next);
        counter.update();
        if (c.query(QStringLiteral("SELECT HospNum FROM Patient_Data..tbCashPatient WHERE HospNum = ?"), {number}).isEmpty())
            return number;
    }
}

db::Recordset rowsChanged(int rows) { return db::Recordset({QStringLiteral("RowsChanged")}, {{rows}}); }

} // namespace

void registerWalkIns(db::ProcedureRegistry &r)
{
    // Registration: the server numbers the patient. Answers the number given.
    r.add(QStringLiteral("LAB_AddNewCashPatient"),
          {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
           QStringLiteral("HouseStreet"), QStringLiteral("Purok"), QStringLiteral("ZipCode"), QStringLiteral("BirthDate"),
           QStringLiteral("Age"), QStringLiteral("Sex"), QStringLiteral("CivilStatus")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              WalkIn w;
              readNames(ctx, w);
              w.house = ctx.text(u"HouseStreet").trimmed();
              w.purok = ctx.text(u"Purok").trimmed();
              w.zip = zipCode(ctx, ctx.text(u"ZipCode"));
              w.birth = birthDate(ctx, ctx.text(u"BirthDate"), dates::Order::MonthFirst);
              w.age = ctx.text(u"Age").trimmed();
              w.sex = code(ctx, u"Sex");
              w.civil = code(ctx, u"CivilStatus");
              check(w);
              w.hospNum = takeWalkInNumber(ctx.connection());
              insertWalkIn(ctx, w);
              return db::Recordset({QStringLiteral("HospNum")}, {{w.hospNum}});
          });

    // The last walk-in number given.
    r.addQuery(QStringLiteral("LAB_Get_LastOPDNum"), {},
               QStringLiteral("SELECT lastopd FROM Patient_Data..tbLastWalkInNum"));

    // The entry that numbers the walk-in itself: mode "0" adds the patient
    // under the number, "1" corrects the walk-in who holds it already. The
    // birth date is in the workstation's short form.
    r.add(QStringLiteral("sp_LabAddcashpatient"),
          {QStringLiteral("Mode"), QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
           QStringLiteral("MiddleName"), QStringLiteral("HouseStreet"), QStringLiteral("Barangay"),
           QStringLiteral("ZipCode"), QStringLiteral("Sex"), QStringLiteral("BirthDate"), QStringLiteral("CivilStatus"),
           QStringLiteral("Age")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              WalkIn w;
              w.hospNum = code(ctx, u"HospNum");
              if (w.hospNum.isEmpty())
                  throw db::DbError(QStringLiteral("The walk-in number is missing."));
              readNames(ctx, w);
              w.house = ctx.text(u"HouseStreet");
              w.barangay = ctx.text(u"Barangay");
              w.zip = zipCode(ctx, ctx.text(u"ZipCode"));
              w.sex = code(ctx, u"Sex");
              w.birth = birthDate(ctx, ctx.text(u"BirthDate"), dates::Order::Workstation);
              w.civil = code(ctx, u"CivilStatus");
              w.age = ctx.text(u"Age");
              if (ctx.text(u"Mode").trimmed() == QLatin1String("1")) {
                  if (updateWalkIn(ctx, w) == 0)
                      throw db::DbError(QStringLiteral("No walk-in patient holds the number %1.").arg(w.hospNum));
              } else {
                  insertWalkIn(ctx, w);
              }
              return db::Recordset();
          });

    // The master file's record: house and street, barangay, and the town
    // and province of the zip code.
    r.addQuery(QStringLiteral("spGlobal_LoadWalkIn"), {QStringLiteral("HospNum")},
               QStringLiteral("SELECT c.HospNum AS HospNum, c.LastName AS LastName, c.FirstName AS FirstName, "
                              "c.MiddleName AS MiddleName, c.BirthDate AS BirthDate, c.Age AS Age, c.Sex AS Sex, "
                              "c.CivilStatus AS CivilStatusID, c.HouseStreet AS address1, c.Barangay AS Address2, "
                              "CASE WHEN z.ZipCode IS NULL THEN '' ELSE z.Town || ', ' || z.Province END AS Address3, "
                              "COALESCE(c.ZipCode, '') AS ZipCode "
                              "FROM Patient_Data..tbCashPatient c "
                              "LEFT JOIN Build_File..tbCoAddress z ON z.ZipCode = c.ZipCode "
                              "WHERE c.HospNum = UPPER(TRIM(:HospNum))"));

    // The master file's correction; answers the rows it changed, 0 when the
    // walk-in is not on file.
    r.add(QStringLiteral("spGlobal_UpdateWalkIn"),
          {QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
           QStringLiteral("MiddleName"), QStringLiteral("BirthDate"), QStringLiteral("Age"), QStringLiteral("Sex"),
           QStringLiteral("CivilStatus"), QStringLiteral("Address1"), QStringLiteral("Address2"),
           QStringLiteral("ZipCode")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              WalkIn w;
              w.hospNum = code(ctx, u"HospNum");
              readNames(ctx, w);
              w.birth = birthDate(ctx, ctx.text(u"BirthDate"), dates::Order::MonthFirst);
              w.age = ctx.text(u"Age").trimmed();
              w.sex = ctx.text(u"Sex").trimmed();
              w.civil = ctx.text(u"CivilStatus").trimmed();
              w.house = ctx.text(u"Address1").trimmed();
              w.barangay = ctx.text(u"Address2").trimmed();
              w.zip = zipCode(ctx, ctx.text(u"ZipCode"));
              return rowsChanged(w.hospNum.isEmpty() ? 0 : updateWalkIn(ctx, w));
          });
}

} // namespace hospitaldb::procs::patients
