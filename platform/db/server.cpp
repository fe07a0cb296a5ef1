/*
 * Talks to a PostgreSQL server through libpq and presents it through the same Statement interface
 * as the embedded database. A Session owns the connection, and each ServerStatement shares it to
 * prepare, run and read one statement at a time. Commands are sent without blocking and then
 * awaited in collect(), which reads every result before the connection is used again. Values are
 * turned to text by the parameter types the server reported, and results are turned back by their
 * column types. Prepared statements that are finished with are only noted, and are dropped before
 * a later prepare or direct run.
 */
#include "platform/db/server.h"

#include "platform/dates/dates.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlite.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <libpq-fe.h>

#include <cerrno>
#include <cmath>
#include <poll.h>

namespace db::server {

namespace {

// Takes the place of libpq's default notice processor, which prints to the standard error stream.
void quiet(void *, const char *) {}

} // namespace

// The server's type numbers of what the application reads and writes.
enum : Oid {
    // Built-in types have fixed numbers, so a type can be recognised without asking the server's
    // catalogue.
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

bool isWhole(Oid t) { return t == Int2Oid || t == Int4Oid || t == Int8Oid || t == OidOid; }
bool isFraction(Oid t) { return t == NumericOid || t == Float4Oid || t == Float8Oid; }
bool isMoment(Oid t) { return t == DateOid || t == TimestampOid || t == TimestampTzOid; }

namespace {

// How long a statement may take before the screens show the hourglass.
constexpr int HourglassAfterMs = 200;

// Every result of what was sent: the first failure, else the last result.
PGresult *collect(PGconn *c)
{
    bool announced = false;
    // PQisBusy() looks only at input already taken in, so each pass waits on the socket and then
    // consumes what came. The first waits are limited to 200 ms; once the hourglass is announced
    // the timeout is -1 and the wait has no limit, so it is announced once.
    while (PQisBusy(c)) {
        pollfd p{PQsocket(c), POLLIN, 0};
        const int r = poll(&p, 1, announced ? -1 : HourglassAfterMs);
        if (r == 0) {
            // Mostly a lock another workstation holds: the screens show the
            // hourglass until the server answers.
            announced = true;
            sqlite::lockWaitChanged(true);
            continue;
        }
        // A signal that interrupts poll() is no failure of the connection; the wait simply starts
        // again.
        if (r < 0 && errno == EINTR)
            continue;
        // A broken connection leaves the loop but not the function: the hourglass must still be
        // taken back, and the results below carry the error.
        if (r < 0 || !PQconsumeInput(c))
            break;
    }
    if (announced)
        sqlite::lockWaitChanged(false);
    PGresult *last = nullptr;
    PGresult *failure = nullptr;
    // libpq accepts no new command until PQgetResult() has returned null, so reading goes on even
    // after a failure. Whatever is not kept is freed here; the caller owns the one result
    // returned.
    while (PGresult *r = PQgetResult(c)) {
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE || s == PGRES_NONFATAL_ERROR) {
            if (!failure) {
                failure = r;
                continue;
            }
        } else if (!failure) {
            PQclear(last);
            last = r;
            continue;
        }
        PQclear(r);
    }
    if (failure) {
        PQclear(last);
        return failure;
    }
    // Null when nothing came at all. PQresultStatus() reports a null result as a fatal error, so
    // callers need no test of their own.
    return last;
}

// libpq ends its connection messages with a line break, which the trimming removes; a field that
// is absent comes as null and gives empty text.
QString textOf(const char *s) { return s ? QString::fromUtf8(s).trimmed() : QString(); }

// The server's own words: the message, and its detail where it has one
// ("Key (RefNum)=(C1L) already exists.").
QString messageOf(PGconn *c, const PGresult *r)
{
    QString text;
    if (r) {
        text = textOf(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        const QString detail = textOf(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL));
        if (!detail.isEmpty())
            text += QStringLiteral(" (") + detail + QLatin1Char(')');
    }
    // Without a result, or with one that has no message, the connection's own last error is used.
    if (text.isEmpty())
        text = textOf(PQerrorMessage(c));
    if (text.isEmpty())
        text = QStringLiteral("The database server did not answer.");
    return text;
}

QString stateOf(PGconn *c, const PGresult *r)
{
    const QString state = r ? textOf(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
    if (!state.isEmpty())
        return state;
    // A failure found on this side of the line has no state from the server. A dead connection
    // gets 08006, which isConnectionLost() recognises by its first two digits.
    return PQstatus(c) == CONNECTION_BAD ? QStringLiteral("08006") : QStringLiteral("XX000");
}

} // namespace

std::shared_ptr<Session> Session::connect(const QList<QPair<QByteArray, QByteArray>> &keywords)
{
    // Two parallel arrays, each closed by a null, as PQconnectdbParams() expects. They only borrow
    // the bytes of keywords, which must therefore live until the call is made.
    QVarLengthArray<const char *, 16> keys;
    QVarLengthArray<const char *, 16> values;
    bool named = false;
    for (const auto &[key, value] : keywords) {
        if (key == "password")
            continue; // never from the application
        named = named || key == "application_name";
        keys << key.constData();
        values << value.constData();
    }
    if (!named) {
        keys << "application_name";
        values << "Laboratory Module";
    }
    // These come last because libpq keeps the last value of a repeated keyword: a caller cannot
    // change the encoding, on which every fromUtf8() and toUtf8() here depends. The timeout is in
    // seconds.
    keys << "client_encoding" << "connect_timeout" << nullptr;
    values << "UTF8" << "15" << nullptr;

    std::shared_ptr<Session> s(new Session());
    s->m_conn = PQconnectdbParams(keys.constData(), values.constData(), 0);
    if (!s->m_conn)
        throw DbError(QStringLiteral("The database server cannot be reached: out of memory."));
    if (PQstatus(s->m_conn) != CONNECTION_OK) {
        // The message belongs to the connection and is copied before close() frees it. A
        // connection that failed to open still has to be finished.
        const QString text = textOf(PQerrorMessage(s->m_conn));
        s->close();
        throw DbError(text.isEmpty() ? QStringLiteral("The database server cannot be reached.") : text);
    }
    // The server's notices ("skipping", "does not exist") are no one's business.
    PQsetNoticeProcessor(s->m_conn, quiet, nullptr);
    return s;
}

Session::~Session() { close(); }

bool Session::isOpen() const { return m_conn && PQstatus(m_conn) == CONNECTION_OK; }

void Session::close()
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    // The server forgets prepared statements when their session ends, so there is nothing left to
    // drop.
    m_stale.clear();
}

bool Session::inTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType t = PQtransactionStatus(m_conn);
    // A failed transaction still counts as open, since it has to be ended. The status is the one
    // libpq last heard from the server, so asking costs no round trip.
    return t == PQTRANS_INTRANS || t == PQTRANS_INERROR;
}

bool Session::transactionFailed() const { return m_conn && PQtransactionStatus(m_conn) == PQTRANS_INERROR; }

// The counter only goes up, so a name waiting to be dropped is never given to a new statement of
// the same session.
QByteArray Session::newStatementName() { return "lab_" + QByteArray::number(++m_names); }

void Session::dropLater(const QByteArray &name)
{
    // Sends nothing, because a statement may be finalized while its transaction is in a failed
    // state.
    if (m_conn)
        m_stale << name;
}

void Session::dropPending()
{
    // In a failed transaction the server would refuse DEALLOCATE, so the names wait until it has
    // ended.
    if (m_stale.isEmpty() || !isOpen() || transactionFailed())
        return;
    QByteArray sql;
    // All names go in one trip: lab_3 and lab_7 become "DEALLOCATE lab_3;DEALLOCATE lab_7;".
    for (const QByteArray &name : std::as_const(m_stale))
        sql += "DEALLOCATE " + name + ';';
    m_stale.clear();
    if (PQsendQuery(m_conn, sql.constData()))
        PQclear(collect(m_conn));
}

bool isBusy(const QString &sqlState)
{
    // A lock held past lock_timeout, a deadlock, a serialization conflict.
    return sqlState == QLatin1String("55P03") || sqlState == QLatin1String("40P01")
        || sqlState == QLatin1String("40001");
}

bool isConnectionLost(const QString &sqlState)
{
    // Class 08 is the connection errors; the others are a shutdown by the administrator, a
    // shutdown after a crash, and a server that is not accepting connections yet.
    return sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01")
        || sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03");
}

QString numberedPlaceholders(const QString &sql, int *count)
{
    static const QRegularExpression isNull(QStringLiteral(R"(^\s*IS\s+(NOT\s+)?NULL\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // "a = ? AND (? IS NULL)" becomes "a = $1 AND ($2::text IS NULL)" with a count of 2. Numbers
    // follow the order in the text, so values can be passed on in the order they were bound.
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = sql.at(i);
        // Inside quotes a question mark is plain text. A doubled quote needs no case of its own:
        // the first closes the text and the second opens it again at once.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < size && sql.at(i + 1) == QLatin1Char('-')) {
            // The rest of a line comment is copied unread, so a question mark or an apostrophe in
            // it changes neither the count nor the quoting. The loop stops on the line break,
            // which is copied below.
            while (i < size && sql.at(i) != QLatin1Char('\n'))
                out += sql.at(i++);
            if (i < size)
                out += sql.at(i);
            continue;
        }
        if (c != QLatin1Char('?')) {
            out += c;
            continue;
        }
        out += QLatin1Char('$') + QString::number(++n);
        // A value only tested for Null gives the server no type to expect:
        // any value is a text for that.
        if (isNull.match(QStringView(sql).mid(i + 1)).hasMatch())
            out += QStringLiteral("::text");
    }
    if (count)
        *count = n;
    return out;
}

namespace {

// A value as the text the server reads for a parameter of type t. The
// screens send empty text for a number they were not given, and any value
// as text: for a number that is 0, for a date none.
struct Param {
    // Owns the text that the pointer array in run() refers to.
    QByteArray bytes;
    bool null = false;
    bool binary = false;
};

// A number for a whole-number parameter: the embedded database keeps a
// fraction in such a column, the server none; it is taken to the whole
// number, halves to even, as the application takes numbers to whole ones.
QByteArray wholeOf(double d)
{
    // 2.5 gives 2 and 3.5 gives 4 under the default rounding mode.
    return QByteArray::number(qint64(std::nearbyint(d)));
}

QByteArray wholeText(const QVariant &v, bool *ok)
{
    *ok = true;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QByteArray::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Below 9.0e15 a double holds every whole number exactly, so 3.0 can be written as "3".
        // Other values get 15 significant digits, which turns 0.1 + 0.2 into "0.3".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            return QByteArray::number(qint64(d));
        return QByteArray::number(d, 'g', 15);
    }
    default:
        *ok = false;
        return {};
    }
}

Param paramFor(const QVariant &v, Oid type)
{
    Param p;
    if (!v.isValid() || v.isNull()) {
        p.null = true;
        return p;
    }
    const int id = v.typeId();
    // Dates are taken before the general text conversion below, so that they are written in the
    // stored form and not in Qt's.
    if (id == QMetaType::QDateTime || id == QMetaType::QDate) {
        p.bytes = (id == QMetaType::QDate ? dates::stored(v.toDate()) : dates::stored(v.toDateTime())).toUtf8();
        return p;
    }
    if (id == QMetaType::QByteArray) {
        p.bytes = v.toByteArray();
        // Bytes travel unescaped in binary form only to a bytea parameter; for other types they
        // are sent as text.
        p.binary = type == ByteaOid;
        return p;
    }
    bool number = false;
    const QByteArray asNumber = wholeText(v, &number);
    // Any number but 0 is true. Of the texts only 1, TRUE and Y are, in any letter case and with
    // spaces around them; everything else, empty text included, is false.
    if (type == BoolOid) {
        const QString t = v.toString().trimmed().toUpper();
        const bool on = number ? asNumber != "0" : (t == QLatin1String("1") || t == QLatin1String("TRUE") || t == QLatin1String("Y"));
        p.bytes = on ? "true" : "false";
        return p;
    }
    if (number) {
        // 2.5 goes to an integer parameter as "2" and to a numeric one as "2.5".
        p.bytes = isWhole(type) && asNumber.contains('.') ? wholeOf(v.toDouble()) : asNumber;
        return p;
    }
    const QString text = v.toString();
    if (isWhole(type) || isFraction(type)) {
        const QString t = text.trimmed();
        // Despite its name the flag tells that the text is a number at all; the search for a point
        // tells whether it has a fraction. "3.7" for an integer is sent as "4", "12" as it is.
        bool fraction = false;
        const double d = t.toDouble(&fraction);
        if (t.isEmpty())
            p.bytes = "0";
        else if (isWhole(type) && fraction && t.contains(QLatin1Char('.')))
            p.bytes = wholeOf(d);
        else
            p.bytes = t.toUtf8(); // the server says what is wrong with it
        return p;
    }
    if (isMoment(type) && text.trimmed().isEmpty()) {
        p.null = true;
        return p;
    }
    p.bytes = text.toUtf8();
    return p;
}

// A value read back as the embedded database gives it: whole numbers (an
// exact number without a fraction among them) as qint64, other numbers as
// double, dates and times in their stored text, a Null as a null text.
QVariant valueOf(const PGresult *r, int row, int column, Oid type)
{
    // A valid variant of text type that is null, not an invalid one: isNull() is true for it and
    // toString() gives empty text.
    if (PQgetisnull(r, row, column))
        return QVariant(QMetaType::fromType<QString>());
    // The text belongs to the result. fromRawData() does not copy it, so those views are converted
    // before this function returns.
    const char *raw = PQgetvalue(r, row, column);
    const int length = PQgetlength(r, row, column);
    switch (type) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return QByteArray::fromRawData(raw, length).toLongLong();
    case BoolOid:
        return qint64(raw[0] == 't' ? 1 : 0);
    case Float4Oid:
    case Float8Oid:
        return QByteArray::fromRawData(raw, length).toDouble();
    case NumericOid: {
        const QByteArray t = QByteArray::fromRawData(raw, length);
        const qsizetype dot = t.indexOf('.');
        // "12.00" and "12" come back as the whole number 12, "12.50" as 12.5. A whole value too
        // large for qint64 falls through to double.
        bool whole = true;
        for (qsizetype i = dot + 1; dot >= 0 && i < t.size(); ++i)
            whole = whole && t.at(i) == '0';
        if (whole) {
            bool ok = false;
            const qint64 i = t.left(dot < 0 ? t.size() : dot).toLongLong(&ok);
            if (ok)
                return i;
        }
        return t.toDouble();
    }
    case TimestampOid: {
        const QString t = QString::fromUtf8(raw, length);
        // Date and time down to the second take 19 characters; fractions of a second are cut off,
        // not rounded.
        return t.size() > 19 ? t.left(19) : t;
    }
    case TimestampTzOid: {
        QString t = QString::fromUtf8(raw, length);
        // Brings the server's text into the ISO form Qt parses: a T between date and time, and an
        // offset such as "+02" written as "+02:00". The moment is then given in the workstation's
        // local time.
        t.replace(QLatin1Char(' '), QLatin1Char('T'));
        static const QRegularExpression hoursOnly(QStringLiteral(R"([+-]\d\d$)"));
        if (hoursOnly.match(t).hasMatch())
            t += QStringLiteral(":00");
        const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        return dt.isValid() ? dates::stored(dt.toLocalTime()) : t;
    }
    case ByteaOid: {
        size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(raw), &size);
        // Copied because PQunescapeBytea() returns memory of its own, which must go back through
        // PQfreemem().
        const QByteArray b(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return b;
    }
    default:
        return QString::fromUtf8(raw, length);
    }
}

// One statement on a shared session. The usual course is prepare(), then run() and next() until it
// returns false, repeated with new values as often as needed; runDirect() sends a text without
// parameters in one step. After a false return from a run, errorText() and sqlState() tell why.
class ServerStatement : public Statement {
public:
    ServerStatement(std::shared_ptr<Session> session, bool kept) : m_session(std::move(session)), m_kept(kept) {}
    ~ServerStatement() override { finalize(); }
    // A copy would free the same result and drop the same server statement twice.
    ServerStatement(const ServerStatement &) = delete;
    ServerStatement &operator=(const ServerStatement &) = delete;

    bool prepare(const QString &text) override
    {
        finalize();
        if (!open())
            return false;
        // Has to come before the prepare: a simple query, which this sends, discards the server's
        // unnamed statement.
        m_session->dropPending();
        m_text = text;
        int n = 0;
        const QByteArray sql = numberedPlaceholders(text, &n).toUtf8();
        // A kept statement gets a name and can live beside others. One that is not kept uses the
        // unnamed statement, which the next unnamed prepare on the session replaces.
        const QByteArray name = m_kept ? m_session->newStatementName() : QByteArray();
        // Type 0 leaves it to the server to work out the type of a parameter.
        QList<Oid> types(n, 0);
        PGconn *c = m_session->handle();
        // A value the server cannot type ("could not determine data type of
        // parameter $2") is taken as text. Inside a transaction a refused
        // statement ends it, so there is no second try.
        for (int attempt = 0;; ++attempt) {
            if (!PQsendPrepare(c, name.constData(), sql.constData(), n, types.constData()))
                return failed(nullptr);
            PGresult *r = collect(c);
            if (PQresultStatus(r) == PGRES_COMMAND_OK) {
                PQclear(r);
                break;
            }
            // Each refusal names one parameter, so at most n retries are needed. A complaint about
            // one that already has a type cannot be helped by another try and is reported.
            const int untyped = attempt < n && !m_session->inTransaction() ? untypedParameter(r) : -1;
            if (untyped < 0 || types.at(untyped) != 0)
                return failed(r);
            PQclear(r);
            types[untyped] = TextOid;
        }
        m_name = name;
        // From here the statement exists on the server, so finalize() must drop it even if
        // describing it fails.
        m_prepared = true;
        if (!PQsendDescribePrepared(c, m_name.constData()))
            return failed(nullptr);
        PGresult *d = collect(c);
        if (PQresultStatus(d) != PGRES_COMMAND_OK)
            return failed(d);
        // The types the server settled on decide in run() how each value is written.
        m_paramTypes.resize(PQnparams(d));
        for (int i = 0; i < m_paramTypes.size(); ++i)
            m_paramTypes[i] = PQparamtype(d, i);
        readColumns(d);
        PQclear(d);
        return true;
    }

    bool runDirect(const QString &text) override
    {
        clearResult();
        m_error.clear();
        m_state.clear();
        if (!open())
            return false;
        m_session->dropPending();
        m_text = text;
        PGconn *c = m_session->handle();
        if (!PQsendQuery(c, text.toUtf8().constData()))
            return failed(nullptr);
        PGresult *r = collect(c);
        if (!accept(r))
            return false;
        // The server ends a transaction that had failed with a rollback
        // when told to commit: that is no save.
        if (dialect::firstWord(text) == QLatin1String("COMMIT")
            && qstrcmp(PQcmdStatus(m_result), "ROLLBACK") == 0) {
            // libpq reported success for this command, so the failure has to be made here. The
            // transaction itself is over by now.
            clearResult();
            m_error = QStringLiteral("A statement of this save had failed, so nothing of it was saved.");
            m_state = QStringLiteral("25P02");
            return false;
        }
        if (m_columns.isEmpty())
            readColumns(m_result);
        return true;
    }

    int parameterCount() const override { return m_prepared ? int(m_paramTypes.size()) : -1; }

    bool run(QVariantList values) override
    {
        clearResult();
        m_error.clear();
        m_state.clear();
        if (!m_prepared) {
            m_error = QStringLiteral("No query");
            m_state = QStringLiteral("26000");
            return false;
        }
        if (!open())
            return false;
        const int n = int(values.size());
        // params owns the bytes and pointers leads into them, so params must not change until the
        // send. A null pointer is how libpq is told of a Null, and the lengths count only for
        // binary values.
        QVarLengthArray<Param, 32> params(n);
        QVarLengthArray<const char *, 32> pointers(n);
        QVarLengthArray<int, 32> lengths(n);
        QVarLengthArray<int, 32> formats(n);
        for (int i = 0; i < n; ++i) {
            // A value beyond the described parameters has type 0 and goes as plain text; the
            // server then refuses the wrong number of values.
            params[i] = paramFor(values.at(i), i < m_paramTypes.size() ? m_paramTypes.at(i) : 0);
            pointers[i] = params[i].null ? nullptr : params[i].bytes.constData();
            lengths[i] = int(params[i].bytes.size());
            formats[i] = params[i].binary ? 1 : 0;
        }
        PGconn *c = m_session->handle();
        if (!PQsendQueryPrepared(c, m_name.constData(), n, pointers.constData(), lengths.constData(),
                                 formats.constData(), 0))
            return failed(nullptr);
        return accept(collect(c));
    }

    bool next(QVariantList &row) override
    {
        // The whole result is already in memory, so stepping through it needs no open connection.
        // A command without rows has m_rows at 0 and ends here at once.
        if (!m_result || m_row >= m_rows)
            return false;
        const int n = PQnfields(m_result);
        row.resize(n);
        for (int i = 0; i < n; ++i)
            row[i] = valueOf(m_result, m_row, i, PQftype(m_result, i));
        ++m_row;
        return true;
    }

    const QStringList &columns() override { return m_columns; }
    int rowsAffected() const override { return m_changes; }
    QString errorText() const override { return m_error; }
    int errorCode() const override { return 0; }
    QString sqlState() const override { return m_state; }

    // The prepared statement stays, so run() can follow directly.
    void reset() override { clearResult(); }

    void finalize() override
    {
        clearResult();
        // The unnamed statement needs no dropping. Clearing m_prepared below makes a second call
        // harmless, as when the destructor follows an explicit finalize().
        if (m_prepared && !m_name.isEmpty())
            m_session->dropLater(m_name);
        m_prepared = false;
        m_name.clear();
        m_paramTypes.clear();
        m_columns.clear();
    }

private:
    bool open()
    {
        if (m_session->isOpen())
            return true;
        m_error = QStringLiteral("The connection to the database server is closed.");
        // A state of class 08, so isConnectionLost() treats it like a connection that broke during
        // a statement.
        m_state = QStringLiteral("08003");
        return false;
    }

    void readColumns(const PGresult *r)
    {
        // m_text must already hold the statement, since the spelling of each name is worked out
        // from it.
        m_columns.clear();
        const int n = PQnfields(r);
        for (int i = 0; i < n; ++i)
            m_columns << dialect::columnSpelling(QString::fromUtf8(PQfname(r, i)), m_text);
    }

    // The number of the parameter the server could not type, -1 for any
    // other refusal.
    static int untypedParameter(const PGresult *r)
    {
        // 42P18 is the state for a type that cannot be determined. Only the "$2" is taken from the
        // message, giving index 1, so the language of the wording does not matter.
        if (textOf(PQresultErrorField(r, PG_DIAG_SQLSTATE)) != QLatin1String("42P18"))
            return -1;
        static const QRegularExpression number(QStringLiteral(R"(\$(\d+))"));
        const QRegularExpressionMatch m = number.match(textOf(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)));
        return m.hasMatch() ? m.captured(1).toInt() - 1 : -1;
    }

    bool accept(PGresult *r)
    {
        // Takes over r: it is either kept in m_result or freed by failed(). The caller must have
        // cleared the previous result first, since m_result is simply overwritten.
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            return failed(r);
        m_result = r;
        m_rows = s == PGRES_TUPLES_OK ? PQntuples(r) : 0;
        m_row = 0;
        // Commands that count no rows give an empty text here, which becomes 0.
        m_changes = QByteArray(PQcmdTuples(r)).toInt();
        return true;
    }

    bool failed(PGresult *r)
    {
        PGconn *c = m_session->handle();
        // Message and state are read before r is freed, as their text lies inside it. r is null
        // when the command could not even be sent.
        m_error = messageOf(c, r);
        m_state = stateOf(c, r);
        PQclear(r);
        clearResult();
        return false;
    }

    void clearResult()
    {
        PQclear(m_result);
        m_result = nullptr;
        m_rows = 0;
        m_row = 0;
        m_changes = 0;
    }

    // Shared so that the session outlives the statement, whose destructor still hands it a name to
    // drop.
    std::shared_ptr<Session> m_session;
    bool m_kept;
    bool m_prepared = false;
    QByteArray m_name;
    QString m_text;
    QList<Oid> m_paramTypes;
    QStringList m_columns;
    PGresult *m_result = nullptr;
    int m_rows = 0;
    int m_row = 0;
    int m_changes = 0;
    QString m_error;
    QString m_state;
};

} // namespace

} // namespace db::server

namespace db {

std::unique_ptr<Statement> serverStatement(std::shared_ptr<server::Session> session, bool kept)
{
    // The class is local to this file, so this is how the rest of the program obtains one.
    return std::make_unique<server::ServerStatement>(std::move(session), kept);
}

} // namespace db
