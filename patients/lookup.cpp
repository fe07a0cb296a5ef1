/*
 * Decides which single database row a typed text stands for and reads its fields as text. findOne
 * accepts a lone exact match, otherwise asks the pick list and reads the chosen number again.
 */
#include "patients/lookup_p.h"

#include "platform/dates/dates.h"
#include "platform/db/dialect.h"
#include "platform/db/value.h"
#include "platform/ui/messages.h"

namespace patients::detail {

namespace {

// Ignores case and surrounding blanks, so " a12 " matches "A12".
bool sameNumber(const QString &a, const QString &b)
{
    return db::dialect::upperText(a.trimmed()) == db::dialect::upperText(b.trimmed());
}

} // namespace

std::optional<db::Recordset> findOne(const LookupSteps &steps, const QString &typed)
{
    db::Recordset rs = steps.first(typed);
    // A text that is only the beginning of one number is not taken for it.
    if (rs.recordCount() == 1 && sameNumber(rs.text(steps.numberColumn), typed))
        return rs;
    rs.close();
    // No pick function means the caller wants no list, so the search ends without a message.
    if (!steps.pick)
        return std::nullopt;
    const QString chosen = steps.pick(typed);
    if (chosen.isEmpty())
        return std::nullopt;
    rs = steps.reread(chosen);
    // The second read must return the chosen number itself; an empty result or another number
    // counts as gone.
    if (rs.isEmpty() || !sameNumber(rs.text(steps.numberColumn), chosen)) {
        rs.close();
        ui::warn(steps.goneText.arg(chosen.trimmed()), QStringLiteral("Message"));
        return std::nullopt;
    }
    return rs;
}

void readTexts(const db::Recordset &rs, std::initializer_list<std::pair<QString *, const char *>> fields)
{
    for (const auto &[member, column] : fields)
        *member = rs.text(QString::fromLatin1(column));
}

QString dateField(const db::Recordset &rs, const QString &column)
{
    return dates::mdy(db::toDateTime(rs.value(column)).date());
}

QString hourMinuteField(const db::Recordset &rs, const QString &column)
{
    const QDateTime t = db::toDateTime(rs.value(column));
    return t.isValid() ? dates::hourMinute12(t.time()) : QString();
}

} // namespace patients::detail
