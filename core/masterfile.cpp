/*
 * Proposes codes for master file records, saves a record under its final code in one transaction,
 * and supplies helpers for code lists and whole numbers.
 */
#include "core/masterfile.h"

#include "core/session.h"
#include "platform/db/codes.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <cmath>

namespace core {

// Only a proposal: a numbered save draws its code again, so the two can differ.
QString ProposeMasterCode(const MasterFile &file)
{
    return QString::number(db::nextCode(labConnection(), file.table, file.codeColumn));
}

// The write callback receives the final code and must work on labConnection() to be part of the
// transaction. If it throws, the commit is never reached.
MasterSaveResult SaveMasterRecord(const MasterFile &file, SaveAs how, const QString &code, const QString &loadedCode,
                                  const std::function<void(const QString &code)> &write)
{
    db::Connection &c = labConnection();
    db::Transaction t(c);
    MasterSaveResult result;
    result.code = code.trimmed();
    switch (how) {
    case SaveAs::NewNumbered:
        result.code = QString::number(db::takeNextCode(c, file.table, file.codeColumn));
        break;
    case SaveAs::NewUnderCode:
        if (db::codeTaken(c, file.table, file.codeColumn, result.code))
            return result; // rolled back: nothing was written
        break;
    case SaveAs::Edit:
        // An unchanged code is not looked up, because it would find the record being edited.
        // Spaces do not count as a change.
        if (result.code != loadedCode.trimmed() && db::codeTaken(c, file.table, file.codeColumn, result.code))
            return result;
        break;
    }
    write(result.code);
    t.commit();
    result.saved = true;
    return result;
}

// Gives 37 entries: the empty one first, then ten digits and 26 letters.
QStringList OneCharacterCodes()
{
    QStringList codes{QString()};
    for (char c = '0'; c <= '9'; ++c)
        codes << QString(QLatin1Char(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        codes << QString(QLatin1Char(c));
    return codes;
}

int WholeNumber16(const QString &text, const QString &what)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw db::DbError(QStringLiteral("Type mismatch: the %1 \"%2\" is not a number.").arg(what, t));
    const double whole = std::nearbyint(value); // the default rounding: halves to even
    // Tested after rounding: "2.5" gives 2, but "32767.5" becomes 32768 and is refused.
    if (whole < -32768 || whole > 32767)
        throw db::DbError(QStringLiteral("Overflow: the %1 %2 is outside -32768 to 32767.").arg(what, t));
    return int(whole);
}

} // namespace core
