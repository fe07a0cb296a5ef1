#pragma once

#include "hospitaldb/procedures/common.h"
#include "platform/db/dberror.h"

#include <QString>

// The codes of the numbered master files, as their procedures read them.
namespace hospitaldb::procs::masterfiles {

// Digits only, as a numbered code is.
inline bool isWholeNumber(const QString &text) { return !numberKey(text).isNull(); }

// The code given as the number it is stored as; a text that is no code is
// refused, naming what it should be ("The specimen code \"2A\" is not a
// number.").
inline qint64 numberedCode(const QString &text, const QString &what)
{
    const QString code = text.trimmed();
    if (!isWholeNumber(code))
        throw db::DbError(QStringLiteral("The %1 \"%2\" is not a number.").arg(what, code));
    return code.toLongLong();
}

} // namespace hospitaldb::procs::masterfiles
