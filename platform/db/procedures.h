#pragma once

#include "platform/db/recordset.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace db {

class Connection;

struct ProcedureDefinition;

// What a stored procedure sees while it runs: its arguments and the
// connection it was called on, inside the caller's transaction when one is
// open. A procedure that writes reads its arguments by the parameter names
// of its definition (a position read throws): a parameter added in front
// later cannot shift what it writes into the wrong column.
class ProcedureContext {
public:
    ProcedureContext(Connection &connection, const ProcedureDefinition &definition, QVariantList args);

    Connection &connection() { return m_connection; }
    const QString &name() const { return m_name; }
    // Readers only.
    const QVariantList &args() const;

    QVariant arg(int index) const;
    QVariant arg(QStringView param) const;
    QString text(int index) const;
    QString text(QStringView param) const;
    double number(int index) const;
    double number(QStringView param) const;

    Recordset query(const QString &sql, const QVariantList &binds = {});
    // A statement whose ":name" placeholders are the procedure's parameters.
    Recordset queryNamed(const QString &sql);
    int execute(const QString &sql, const QVariantList &binds = {});
    QDateTime now();

private:
    void requireReader() const;

    Connection &m_connection;
    QString m_name;
    QStringList m_params;
    QVariantList m_args;
    bool m_writes = false;
    mutable int m_nextParam = 0; // where the next look-up by name starts
};

using ProcedureBody = std::function<Recordset(ProcedureContext &)>;

// Whether a procedure changes data. A writing procedure called outside a
// transaction runs in one of its own, so that it is all or nothing.
enum class Access { Reads, Writes };

struct ProcedureDefinition {
    QString name;
    QStringList params;   // parameter names, in order
    QVariantList defaults; // per parameter; an invalid QVariant is a Null default
    QList<bool> required;  // per parameter: the caller must give it
    Access access = Access::Reads;
    ProcedureBody body;
};

// The procedures of the hospital database, found by name without letter case
// and without the database prefix that callers write in front of them
// ("laboratory..lab_appendlabmaster" is "Lab_AppendLabMaster").
class ProcedureRegistry {
public:
    // A parameter written "name=value" takes value when the caller stops
    // before it; parameters without a default must be given. A name already
    // registered (in any letter case or with any prefix) throws DbError.
    void add(const QString &name, const QStringList &params, Access access, ProcedureBody body);

    // A procedure that runs one SELECT: "?" placeholders take its arguments
    // by position, ":name" placeholders by parameter name.
    void addQuery(const QString &name, const QStringList &params, const QString &sql);

    const ProcedureDefinition *find(const QString &name) const;
    bool contains(const QString &name) const { return find(name) != nullptr; }
    QStringList names() const;

    static QString normalise(const QString &name);

private:
    QHash<QString, ProcedureDefinition> m_procs;
};

} // namespace db
