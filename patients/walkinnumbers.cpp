/*
 * Numbers walk-in patients from a counter row and saves them. SaveWalkInEntry opens the
 * transaction, GetNextWalkInNumber moves the counter on inside it, and the stored procedure writes
 * the patient before the commit, so an exception on the way undoes both.
 */
#include "patients/walkinnumbers.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

namespace patients {

namespace {

// The value of the digits a text begins with, blanks before them skipped;
// 0 when it begins with none.
qint64 leadingDigits(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    // isDigit also accepts the digits of other scripts; the limit of 128 keeps the run to 0 to 9.
    while (n < t.size() && t.at(n).isDigit() && t.at(n).unicode() < 128)
        ++n;
    if (n == 0)
        return 0;
    bool ok = false;
    const qint64 value = t.left(n).toLongLong(&ok);
    // The run holds digits only, so the conversion fails just when the value exceeds 64 bits.
    if (!ok)
        throw db::DbError(QStringLiteral("The walk-in number counter holds a number too large: %1.").arg(t));
    return value;
}

} // namespace

QString GetNextWalkInNumber(db::Connection &c)
{
    for (;;) {
        // Each round reads the row again and so continues from the number the last round wrote:
        // when "W100" is taken, the next round offers "W101".
        db::CounterRow counter(c, QStringLiteral("Patient_Data..tbLastWalkInNum"));
        if (!counter.found())
            throw db::DbError(QStringLiteral("The walk-in number counter has no row."));
        const QString last = db::nzText(counter.field(QStringLiteral("lastopd")));
        if (last.trimmed().isEmpty())
            throw db::DbError(QStringLiteral("The walk-in number counter holds no number."));
        const QString prefix = last.left(1).trimmed();
        // A prefix without digits counts as 0, so "W" is followed by "W1".
        const qint64 number = leadingDigits(last.mid(1)) + 1;
        const QString candidate = prefix + QString::number(number);
        counter.setField(QStringLiteral("lastopd"), candidate);
        counter.setField(QStringLiteral("transnum"), number);
        // Written before the check below, because the next round depends on it.
        counter.update();
        const db::Recordset taken = c.query(
            QStringLiteral("SELECT COUNT(*) AS recCount FROM Patient_Data..tbCashPatient WHERE Hospnum = ?"), {candidate});
        if (taken.number(QStringLiteral("recCount")) == 0)
            return candidate;
    }
}

QString SaveWalkInEntry(db::Connection &c, const NewWalkIn &w)
{
    db::Transaction t(c);
    const QString number = GetNextWalkInNumber(c);
    const bool exists = !c.query(QStringLiteral("SELECT HospNum FROM Patient_Data..tbCashPatient WHERE hospnum = ?"),
                                 {number.trimmed()})
                             .isEmpty();
    c.call(QStringLiteral("sp_LabAddcashpatient"),
           {exists ? QStringLiteral("1") : QStringLiteral("0"), number, w.lastName.trimmed(), w.firstName.trimmed(),
            w.middleName.trimmed(), w.house, w.barangay, w.zipCode, w.sex, w.birthDate, w.civilStatus, w.age});
    t.commit();
    return number;
}

} // namespace patients
