#include "hospitaldb/procedures/common.h"

#include <QLocale>

namespace hospitaldb::procs {

QDate clientDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const char *const formats[] = {"MM/dd/yyyy", "M/d/yyyy", "MM/dd/yy", "M/d/yy", "yyyy-MM-dd",
                                          "yyyy/MM/dd", "MM/dd/yyyy hh:mm:ss AP", "yyyy-MM-dd HH:mm:ss"};
    for (const char *f : formats) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            if (QString::fromLatin1(f).endsWith(QLatin1String("yy")) && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    const QDate local = QLocale().toDate(t, QLocale::ShortFormat);
    if (local.isValid())
        return local.year() < 1950 ? local.addYears(100) : local;
    return {};
}

QString dayStart(const QDate &day) { return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }
QString dayEnd(const QDate &day) { return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"); }

QString patientNameSql(const QString &m)
{
    return QStringLiteral("TRIM(%1.LastName || ', ' || %1.FirstName || ' ' || %1.MiddleName)").arg(m);
}

} // namespace hospitaldb::procs
