/*
 * Rewrites SQL text and bound values so that one statement serves both SQLite and PostgreSQL, and
 * decides how a connection prepares it. Nothing here talks to a database: the functions take text
 * or values and return new ones for the caller to run. The only state that changes between calls
 * is a table of name spellings behind a mutex. addSpellings() fills it from schema text and
 * columnSpelling() reads it as its last resort, so a schema has to be added before result columns
 * are named by it.
 */
#include "platform/db/dialect.h"

#include "platform/dates/dates.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace db::dialect {

QString translate(const QString &sql) { return translate(sql, Dialect::PostgreSQL); }

QString translate(const QString &sql, Dialect d)
{
    // Captures only the first character of the table name; the rest stays in place behind the
    // replacement. "Laboratory.tbLabSlip" has no second dot and is not matched.
    static const QRegularExpression twoDots(QStringLiteral(R"((\b[A-Za-z_][A-Za-z0-9_]*)\.(?:dbo)?\.([A-Za-z_#]))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Not a function already named with its schema ("pg_catalog.upper(").
    static const QRegularExpression upper(QStringLiteral(R"((?<![.\w])upper\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The lookbehind also passes over "lab_lower(", where an underscore stands before the word, so
    // text translated once already is not renamed again.
    static const QRegularExpression lower(QStringLiteral(R"((?<![.\w])lower\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression like(QStringLiteral(R"((?<![.\w])like\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ifnull(QStringLiteral(R"((?<![.\w])ifnull\s*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    const bool server = d == Dialect::PostgreSQL;
    // Literal texts inside quotes are left alone.
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype quote = sql.indexOf(QLatin1Char('\''), i);
        const qsizetype end = quote < 0 ? sql.size() : quote;
        QString chunk = sql.mid(i, end - i);
        chunk.replace(twoDots, QStringLiteral("\\1.\\2"));
        // SQLite's own UPPER and LOWER change ASCII letters only, the
        // server's follow the database's locale.
        chunk.replace(upper, server ? QStringLiteral("master.lab_upper(") : QStringLiteral("lab_upper("));
        chunk.replace(lower, server ? QStringLiteral("master.lab_lower(") : QStringLiteral("lab_lower("));
        if (server) {
            chunk.replace(like, QStringLiteral("ILIKE"));
            chunk.replace(ifnull, QStringLiteral("COALESCE("));
        }
        out += chunk;
        if (quote < 0)
            break;
        qsizetype close = sql.indexOf(QLatin1Char('\''), quote + 1);
        // A doubled quote stands for a quote inside the literal, so the search goes on behind the
        // pair. In 'O''Brien' the quote after O is followed by another and skipped; the one after
        // n closes the literal.
        while (close >= 0 && close + 1 < sql.size() && sql.at(close + 1) == QLatin1Char('\''))
            close = sql.indexOf(QLatin1Char('\''), close + 2);
        // A literal that never closes is copied as it stands to the end.
        if (close < 0) {
            out += sql.mid(quote);
            break;
        }
        out += sql.mid(quote, close - quote + 1);
        i = close + 1;
    }
    return out;
}

// Skips leading spaces and opening brackets, so "(select 1)" gives "SELECT". A statement that
// starts with anything but a letter after them, such as a comment, gives the empty text, which
// matches no word list here.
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

// Judges each star outside quotes by what stands before it. In "SELECT COUNT(*), l.* FROM t" the
// first follows a bracket and does not count, the second follows a dot and does. In "a * b" the
// word before is A, so it is a multiplication.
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

// The order of the tests matters: schema changes and star selects are settled before the dialect
// is looked at, so neither is ever kept, on SQLite either. "BEGIN" without values is kept on
// SQLite but sent directly to the server, since it is not in the preparable list.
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

// PostgreSQL's plain BEGIN locks no rows or tables, so there a counter also needs lockForUpdate()
// or lockForNumbering() inside the transaction.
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
    // The QString itself is asked whether it is null, because in Qt 6 QVariant::isNull() does not
    // look into the value it holds.
    if (type == QMetaType::QString)
        return static_cast<const QString *>(value.constData())->isNull() ? QVariant(QStringLiteral("")) : value;
    if (d != Dialect::SQLite || value.isNull())
        return value;
    switch (type) {
    case QMetaType::QDateTime:
        return dates::stored(value.toDateTime());
    case QMetaType::QDate:
        return dates::stored(value.toDate());
    // SQLite has no boolean type; the value is bound as the number 1 or 0.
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
    // The upper bound is the prefix with its last character raised by one: "SMITH" gives "SMITI",
    // which sorts after every text beginning with "SMITH". U+FFFF cannot be raised without
    // wrapping to zero, so another one is appended instead.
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
    // Both give local time in whole seconds, but SQLite's expression yields text and the server's
    // a timestamp.
    return d == Dialect::SQLite ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')")
                                : QStringLiteral("LOCALTIMESTAMP(0)");
}

QString schemaText(Dialect d, const QString &sqliteDdl)
{
    if (d == Dialect::SQLite)
        return sqliteDdl;
    static const QList<std::pair<QRegularExpression, QString>> changes = [] {
        const auto word = [](const char *pattern) {
            return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
        };
        // Whole words only, so a column named ResultDateTime keeps its name. An INTEGER without
        // AUTOINCREMENT stays as it is.
        return QList<std::pair<QRegularExpression, QString>>{
            {word(R"(\bINTEGER\s+PRIMARY\s+KEY\s+AUTOINCREMENT\b)"), QStringLiteral("SERIAL PRIMARY KEY")},
            {word(R"(\bDATETIME\b)"), QStringLiteral("TIMESTAMP")},
            {word(R"(\bREAL\b)"), QStringLiteral("DOUBLE PRECISION")},
            {word(R"(\bBLOB\b)"), QStringLiteral("BYTEA")},
        };
    }();
    // Literal texts inside quotes are left alone.
    QString out;
    // After the split the parts with odd numbers lie inside quotes. A doubled quote keeps this
    // count right: 'it''s' gives "it" as part 1, an empty part 2 and "s" as part 3.
    const QStringList parts = sqliteDdl.split(QLatin1Char('\''));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts.at(i);
        if (i % 2 == 0)
            for (const auto &[pattern, replacement] : changes)
                part.replace(pattern, replacement);
        if (i > 0)
            out += QLatin1Char('\'');
        out += part;
    }
    return out;
}

// The brackets around days keep an expression such as "a - b" whole, since || binds tighter than
// minus in SQLite. Both arguments go through one arg() call, so a "%1" or "%2" inside the first is
// not filled in by the second.
QString addDays(Dialect d, const QString &stored, const QString &days)
{
    if (d == Dialect::SQLite)
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', NULLIF(%1, ''), (%2) || ' days')").arg(stored, days);
    return QStringLiteral("to_char(CAST(NULLIF(%1, '') AS timestamp) + (%2) * INTERVAL '1 day', "
                          "'YYYY-MM-DD HH24:MI:SS')")
        .arg(stored, days);
}

// Cutting both values to ten characters drops the time of day, so 23:50 to 00:10 of the next day
// is one day. The result is negative when the second day is the earlier one.
QString daysBetween(Dialect d, const QString &from, const QString &to)
{
    if (d == Dialect::SQLite)
        return QStringLiteral("CAST(julianday(substr(NULLIF(%2, ''), 1, 10)) - julianday(substr(NULLIF(%1, ''), 1, 10)) "
                              "AS INTEGER)")
            .arg(from, to);
    return QStringLiteral("(CAST(substr(NULLIF(%2, ''), 1, 10) AS date) - CAST(substr(NULLIF(%1, ''), 1, 10) AS date))")
        .arg(from, to);
}

QString minutesBetween(Dialect d, const QString &from, const QString &to)
{
    // Whole seconds first: a difference of julian days times 1440 falls
    // just short of whole minutes.
    if (d == Dialect::SQLite)
        return QStringLiteral("(CAST(round((julianday(NULLIF(%2, '')) - julianday(NULLIF(%1, ''))) * 86400) AS INTEGER) "
                              "/ 60)")
            .arg(from, to);
    // Integer division drops the remainder in both databases: 359 seconds give 5 minutes, -359
    // give -5.
    return QStringLiteral("(CAST(EXTRACT(EPOCH FROM CAST(NULLIF(%2, '') AS timestamp) - CAST(NULLIF(%1, '') AS timestamp)) "
                          "AS BIGINT) / 60)")
        .arg(from, to);
}

// The empty text for SQLite means that there is no statement to run. On the server this lock mode
// conflicts with itself, so two transactions numbering the same table wait for each other.
QString lockForNumbering(Dialect d, const QString &table)
{
    if (d == Dialect::SQLite)
        return {};
    return QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(translate(table, d));
}

namespace {

// Guards g_spellings; hold it for every read and write of the table.
QMutex g_spellingLock;
QHash<QString, QString> g_spellings; // folded: as the schema writes it

const QRegularExpression &identifier()
{
    static const QRegularExpression re(QStringLiteral(R"([A-Za-z_][A-Za-z0-9_]*)"));
    return re;
}

// The statement with its quoted texts and names and whatever stands in
// brackets blanked out: the result columns' own aliases are what is left.
QString outsideBrackets(const QString &sql)
{
    // Starts as blanks of the same length and copies only what lies outside, so words on either
    // side of a bracket never run together. "CAST(x AS text) AS Total" keeps AS Total but not AS
    // text.
    QString out(sql.size(), QLatin1Char(' '));
    QChar quote;
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = std::max(0, depth - 1);
        } else if (depth == 0) {
            out[i] = c;
        }
    }
    return out;
}

} // namespace

void addSpellings(const QString &schemaText)
{
    const QMutexLocker lock(&g_spellingLock);
    for (auto it = identifier().globalMatch(schemaText); it.hasNext();) {
        const QString word = it.next().captured();
        const QString folded = word.toLower();
        // The first spelling added wins, so the order in which schemas are added matters. Words
        // already in small letters are not stored, because the lookup falls back to the folded
        // name anyway.
        if (folded != word && !g_spellings.contains(folded))
            g_spellings.insert(folded, word);
    }
}

QString columnSpelling(const QString &folded, const QString &sql)
{
    // The server folds unquoted names, so a capital letter left in the name shows that it was
    // quoted.
    if (folded != folded.toLower())
        return folded; // quoted in the statement: as written there
    // A column named with AS is spelled as its alias, as SQLite names it,
    // also where the statement spells its source otherwise
    // ("l.ResultDate AS Resultdate"). Aliases inside brackets (a cast's
    // type, a subquery's columns) do not name the result's columns.
    static const QRegularExpression alias(QStringLiteral(R"(\bAS\s+([A-Za-z_][A-Za-z0-9_]*))"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = alias.globalMatch(outsideBrackets(sql)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedView(1).compare(folded, Qt::CaseInsensitive) == 0)
            return m.captured(1);
    }
    // Outside quoted texts and names.
    bool inQuote = false;
    qsizetype start = 0;
    // Runs one step past the end, so that the text after the last quote is searched too. For
    // "refnum", "SELECT r.RefNum FROM t" gives "RefNum".
    for (qsizetype i = 0; i <= sql.size(); ++i) {
        const bool boundary = i == sql.size() || sql.at(i) == QLatin1Char('\'') || sql.at(i) == QLatin1Char('"');
        if (!boundary)
            continue;
        if (!inQuote) {
            const QStringView part = QStringView(sql).mid(start, i - start);
            for (auto it = identifier().globalMatch(part); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (m.capturedView().compare(folded, Qt::CaseInsensitive) == 0)
                    return m.captured();
            }
        }
        inQuote = !inQuote;
        start = i + 1;
    }
    const QMutexLocker lock(&g_spellingLock);
    // A name found nowhere is returned folded, as it came.
    return g_spellings.value(folded, folded);
}

} // namespace db::dialect
