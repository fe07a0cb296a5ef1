/*
 * Keeps the program's stored procedures as bodies found by name, and hands a running body its
 * arguments and its way to the database. Registering splits each parameter text into a name, a
 * default and a required flag, three lists that stay in step by index. Registering and finding
 * both go through normalise(), so they agree on the key. A one-statement query is registered as an
 * ordinary reading body that calls the context's own query methods.
 */
#include "platform/db/procedures.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

namespace db {

ProcedureContext::ProcedureContext(Connection &connection, const ProcedureDefinition &definition, QVariantList args)
    : m_connection(connection), m_name(definition.name), m_params(definition.params), m_args(std::move(args)),
      m_writes(definition.access == Access::Writes)
{
}

void ProcedureContext::requireReader() const
{
    // Guards the whole argument list and the look-up by position. Look-up by name and queryNamed()
    // do not call it, so both stay open to a writing body.
    if (m_writes)
        throw DbError(QStringLiteral("Procedure %1 writes: it reads its arguments by name.").arg(m_name));
}

const QVariantList &ProcedureContext::args() const
{
    requireReader();
    return m_args;
}

QVariant ProcedureContext::arg(int index) const
{
    requireReader();
    // An index outside the arguments gives an invalid value, not an error.
    return index >= 0 && index < m_args.size() ? m_args.at(index) : QVariant();
}

QVariant ProcedureContext::arg(QStringView param) const
{
    // Bodies name the parameters as declared and mostly in their order: the
    // search starts after the last one found and compares exactly first.
    const int n = int(m_params.size());
    // With three parameters and m_nextParam at 2 the first loop tries 2, 0, 1. After the last
    // parameter was found m_nextParam equals n and the modulo wraps it to 0; with no parameters
    // the loop body never runs, so nothing is divided by zero.
    int found = -1;
    for (int k = 0; k < n && found < 0; ++k) {
        const int i = (m_nextParam + k) % n;
        if (m_params.at(i) == param)
            found = i;
    }
    // Reached only when no spelling matched exactly. It starts at the front, so of two names that
    // differ only in case the first declared wins.
    for (int i = 0; i < n && found < 0; ++i)
        if (m_params.at(i).compare(param, Qt::CaseInsensitive) == 0)
            found = i;
    if (found < 0)
        throw DbError(QStringLiteral("Procedure %1 has no parameter %2.").arg(m_name, param.toString()));
    m_nextParam = found + 1;
    // A declared parameter the caller gave no argument for is an invalid value; only an undeclared
    // name throws.
    return found < m_args.size() ? m_args.at(found) : QVariant();
}

QString ProcedureContext::text(int index) const { return nzText(arg(index)); }
QString ProcedureContext::text(QStringView param) const { return nzText(arg(param)); }
double ProcedureContext::number(int index) const { return nzNumber(arg(index)); }
double ProcedureContext::number(QStringView param) const { return nzNumber(arg(param)); }

Recordset ProcedureContext::query(const QString &sql, const QVariantList &binds)
{
    return m_connection.read(sql, binds);
}

Recordset ProcedureContext::queryNamed(const QString &sql)
{
    // Parameters without an argument are bound too, as invalid values, so that a placeholder for
    // one still finds its name.
    QVariantMap named;
    for (int i = 0; i < m_params.size(); ++i)
        named.insert(m_params.at(i), i < m_args.size() ? m_args.at(i) : QVariant());
    return m_connection.query(sql, named);
}

int ProcedureContext::execute(const QString &sql, const QVariantList &binds)
{
    return m_connection.execute(sql, binds);
}

QDateTime ProcedureContext::now() { return m_connection.serverNow(); }

QString ProcedureRegistry::normalise(const QString &name)
{
    // The prefix goes before the brackets: "lab..[Get_Item]" is first cut to "[Get_Item]" and ends
    // as "get_item".
    QString n = name.trimmed();
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        n = n.mid(dot + 1);
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    return n.toLower();
}

void ProcedureRegistry::add(const QString &name, const QStringList &params, Access access, ProcedureBody body)
{
    ProcedureDefinition def;
    def.name = name;
    def.access = access;
    def.body = std::move(body);
    bool sawDefault = false;
    for (const QString &p : params) {
        // The split is at the first "=": "kind='A'" gives the name kind and the text A,
        // "kind=null" an invalid value, "kind=" an empty text.
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        if (eq < 0) {
            Q_ASSERT_X(!sawDefault, "ProcedureRegistry::add", "required parameter after a default");
            def.params << p.trimmed();
            def.defaults << QVariant();
            def.required << true;
        } else {
            sawDefault = true;
            def.params << p.left(eq).trimmed();
            QString v = p.mid(eq + 1).trimmed();
            if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
                v = v.mid(1, v.size() - 2);
            def.defaults << (v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 ? QVariant() : QVariant(v));
            def.required << false;
        }
    }
    // A second body under one name would quietly replace the first: the
    // program refuses to start instead, in every build.
    const QString key = normalise(name);
    if (const auto it = m_procs.constFind(key); it != m_procs.constEnd())
        throw DbError(QStringLiteral("Procedure %1 is registered twice.").arg(it->name));
    m_procs.insert(key, std::move(def));
}

void ProcedureRegistry::addQuery(const QString &name, const QStringList &params, const QString &sql)
{
    // "?" placeholders take the arguments by position, ":name" ones by the
    // parameter names.
    const bool positional = sql.contains(QLatin1Char('?'));
    // The body holds copies of sql and positional because it runs after this call has returned.
    // Access::Reads is what lets it call args().
    add(name, params, Access::Reads, [sql, positional](ProcedureContext &ctx) {
        if (positional)
            return ctx.query(sql, ctx.args());
        return ctx.queryNamed(sql);
    });
}

const ProcedureDefinition *ProcedureRegistry::find(const QString &name) const
{
    // The pointer leads into the hash, so it must not be kept across a later add(), which may move
    // the entries.
    const auto it = m_procs.constFind(normalise(name));
    return it == m_procs.constEnd() ? nullptr : &it.value();
}

QStringList ProcedureRegistry::names() const
{
    QStringList out;
    for (const auto &d : m_procs)
        out << d.name;
    out.sort(Qt::CaseInsensitive);
    return out;
}

} // namespace db
