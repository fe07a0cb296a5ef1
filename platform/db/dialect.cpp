#include "platform/db/dialect.h"

#include "platform/dates/dates.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace db::dialect {

QString translate(const QString &sql) { return translate(sql, Dialect::PostgreSQL); }

QString translate(const QString &sql, Dialect d)
{
    static const QRegularExpression twoDots(QStringLiteral(R"((\b[A-Za-z_][A-Za-z0-9_]*)\.(?:dbo)?\.([A-Za-z_#]))"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression upper(QStringLiteral(R"(\bupper\s*\()"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lower(QStringLiteral(R"(\blower\s*\()"), QRegularExpression::CaseInsensitiveOption);
    // Literal texts inside quotes are left alone.
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype quote = sql.indexOf(QLatin1Char('\''), i);
        const qsizetype end = quote < 0 ? sql.size() : quote;
        QString chunk = sql.mid(i, end - i);
        chunk.replace(twoDots, QStringLiteral("\\1.\\2"));
        if (d == Dialect::SQLite) {
            // SQLite's own UPPER and LOWER change ASCII letters only.
            chunk.replace(upper, QStringLiteral("lab_upper("));
            chunk.replace(lower, QStringLiteral("lab_lower("));
        }
        out += chunk;
        if (quote < 0)
            break;
        qsizetype close = sql.indexOf(QLatin1Char('\''), quote + 1);
        while (close >= 0 && close + 1 < sql.size() && sql.at(close + 1) == QLatin1Char('\''))
            close = sql.indexOf(QLatin1Char('\''), close + 2);
        if (close < 0) {
            out += sql.mid(quote);
            break;
        }
        out += sql.mid(quote, close - quote + 1);
        i = close + 1;
    }
    return out;
}

namespace {

// The statement's first word, upper-cased.
QString firstWord(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('(')))
        ++i;
    qsizetype j = i;
    while (j < sql.size() && sql.at(j).isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

} // namespace

bool columnsFollowSchema(const QString &sql)
{
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char('*'))
            continue;
        qsizetype j = i;
        while (j > 0 && sql.at(j - 1).isSpace())
            --j;
        if (j == 0)
            continue;
        const QChar before = sql.at(j - 1);
        if (before == QLatin1Char(',') || before == QLatin1Char('.'))
            return true;
        qsizetype k = j;
        while (k > 0 && sql.at(k - 1).isLetterOrNumber())
            --k;
        const QString word = sql.mid(k, j - k).toUpper();
        if (word == QLatin1String("SELECT") || word == QLatin1String("DISTINCT") || word == QLatin1String("ALL")
            || word == QLatin1String("RETURNING"))
            return true;
    }
    return false;
}

bool changesSchema(const QString &sql)
{
    static const QStringList words = {QStringLiteral("CREATE"), QStringLiteral("DROP"), QStringLiteral("ALTER"),
                                      QStringLiteral("ATTACH"), QStringLiteral("DETACH")};
    return words.contains(firstWord(sql));
}

Preparing preparing(Dialect d, const QString &sql, bool hasArgs)
{
    if (changesSchema(sql))
        return hasArgs ? Preparing::Once : Preparing::Direct;
    if (columnsFollowSchema(sql))
        return Preparing::Once;
    if (d == Dialect::SQLite)
        return Preparing::Keep;
    // The server prepares only these; anything else goes as it stands.
    static const QStringList preparable = {QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                                           QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                           QStringLiteral("WITH"),   QStringLiteral("VALUES")};
    if (preparable.contains(firstWord(sql)))
        return Preparing::Keep;
    return hasArgs ? Preparing::Once : Preparing::Direct;
}

QString beginWrite(Dialect d)
{
    return d == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString lockForUpdate(Dialect d)
{
    return d == Dialect::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

QVariant bindValue(Dialect d, const QVariant &value)
{
    // Text is text: an empty QString that happens to be null is still the
    // empty text the screen meant, not a database Null. A Null is bound
    // with an invalid QVariant.
    const int type = value.typeId();
    if (type == QMetaType::QString)
        return static_cast<const QString *>(value.constData())->isNull() ? QVariant(QStringLiteral("")) : value;
    if (d != Dialect::SQLite || value.isNull())
        return value;
    switch (type) {
    case QMetaType::QDateTime:
        return dates::stored(value.toDateTime());
    case QMetaType::QDate:
        return dates::stored(value.toDate());
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QString upperText(const QString &text) { return text.normalized(QString::NormalizationForm_C).toUpper(); }

std::pair<QString, QString> prefixBounds(const QString &prefix)
{
    if (prefix.isEmpty())
        return {prefix, QString(QChar(0xFFFF))};
    QString past = prefix;
    const QChar last = past.at(past.size() - 1);
    if (last.unicode() == 0xFFFF)
        past.append(QChar(0xFFFF));
    else
        past[past.size() - 1] = QChar(char16_t(last.unicode() + 1));
    return {prefix, past};
}

QString now(Dialect d)
{
    return d == Dialect::SQLite ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')")
                                : QStringLiteral("LOCALTIMESTAMP(0)");
}

QString schemaText(Dialect d, const QString &sqliteDdl)
{
    if (d == Dialect::SQLite)
        return sqliteDdl;
    QString t = sqliteDdl;
    t.replace(QRegularExpression(QStringLiteral(R"(\bINTEGER\s+PRIMARY\s+KEY\s+AUTOINCREMENT\b)"),
                                 QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("SERIAL PRIMARY KEY"));
    t.replace(QRegularExpression(QStringLiteral(R"(\bDATETIME\b)"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("TIMESTAMP"));
    return t;
}

} // namespace db::dialect
