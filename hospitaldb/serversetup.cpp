// The hospital database on a PostgreSQL server: the six databases and the
// embedded server's catalogue (master) as schemas of one server database,
// with the same migrations, recorded the same way, and the same demo.
#include "hospitaldb/hospitaldb.h"

#include "hospitaldb/migrations.h"
#include "hospitaldb/setupsteps.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/value.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

namespace hospitaldb {

namespace {

// Two programs setting up the same server database take turns.
constexpr qint64 SetupLockKey = 0x4C414230; // "LAB0"

// Builds the phrase that the error texts below put after "The database". An empty host is shown as
// localhost, so a database lab with no host reads "lab on the server localhost".
QString where(const db::ConnectionSettings &s)
{
    return QStringLiteral("%1 on the server %2").arg(s.databaseName, s.host.isEmpty() ? QStringLiteral("localhost") : s.host);
}

// The application's own UPPER() and LOWER(), which the statements and the
// name indexes use: every letter changed after composing the text, by
// Unicode's rules rather than the database's locale, as the embedded
// database's functions do.
const QStringList caseFunctions = {
    QStringLiteral("CREATE FUNCTION master.lab_upper(value text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                   "PARALLEL SAFE AS $$ SELECT pg_catalog.upper(normalize(value, NFC) COLLATE \"und-x-icu\") $$"),
    QStringLiteral("CREATE FUNCTION master.lab_lower(value text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                   "PARALLEL SAFE AS $$ SELECT pg_catalog.lower(normalize(value, NFC) COLLATE \"und-x-icu\") $$"),
};

// PostgreSQL folds unquoted names to lower case, so the lowered name is the one its catalogue
// holds and the one the unquoted statements below reach.
QString schemaOf(const QString &database) { return database.toLower(); }

// The hospital's schemas as the values of an IN list, and its marks.
QVariantList schemaValues(QString *marks)
{
    QVariantList names;
    QStringList m;
    // Values and marks grow in the same loop, so there is one mark for each value, in the same
    // order; three schemas give "?, ?, ?".
    for (const QString &schema : db::serverSchemas()) {
        names << schema;
        m << QStringLiteral("?");
    }
    *marks = m.join(QStringLiteral(", "));
    return names;
}

// Gives those of the hospital's schemas that exist, which may be none or only some. Creation goes
// on only when the list is empty, an update only when no schema is absent from it.
QStringList presentSchemas(db::Connection &c)
{
    QString marks;
    const QVariantList names = schemaValues(&marks);
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT nspname FROM pg_catalog.pg_namespace WHERE nspname IN (%1) ORDER BY nspname").arg(marks),
        names);
    QStringList found;
    for (int r = 0; r < rs.recordCount(); ++r)
        found << rs.textAt(r, 0);
    return found;
}

// The server database must keep texts as the embedded database does: UTF-8,
// compared and sorted by their letters' numbers (the prefix searches and
// every ORDER BY rely on it), with Unicode's case rules at hand.
void checkServerDatabase(db::Connection &c, const db::ConnectionSettings &settings)
{
    // The server itself is made to compare, under the database's own collation. By number 'a' (97)
    // is not below 'B' (66), so FoldsCase comes out false, and U+00E9 (233) is above 'z' (122), so
    // ByNumber comes out true. A language's rules typically put a before B and é among the e's,
    // which turns both answers round.
    const db::Recordset info = c.query(QStringLiteral(
        "SELECT pg_catalog.current_setting('server_version_num') AS Version, "
        "pg_catalog.pg_encoding_to_char(d.encoding) AS Encoding, "
        "('a' < 'B') AS FoldsCase, (U&'\\00E9' > 'z') AS ByNumber, "
        "EXISTS (SELECT 1 FROM pg_catalog.pg_collation WHERE collname = 'und-x-icu') AS Unicode "
        "FROM pg_catalog.pg_database d WHERE d.datname = pg_catalog.current_database()"));
    // Goes only with the encoding and sorting errors: PostgreSQL settles both when a database is
    // made, so an existing one cannot simply be switched over.
    const QString createIt = QStringLiteral(
        "\n\nMake it anew, empty, as the README says:\n    createdb --owner=ROLE --encoding=UTF8 --locale=C "
        "--template=template0 %1")
                                 .arg(settings.databaseName);
    if (info.isEmpty())
        throw db::DbError(QStringLiteral("The database %1 cannot be read.").arg(where(settings)));
    // server_version_num is the major version times 10000 plus the minor, so 13.4 reads 130004 and
    // 12.9 reads 120009. The case functions above call normalize(), which PostgreSQL has from
    // version 13.
    if (info.number(QStringLiteral("Version")) < 130000)
        throw db::DbError(QStringLiteral("The database %1 runs on PostgreSQL before version 13; the Laboratory "
                                         "Module needs 13 or later.")
                              .arg(where(settings)));
    if (info.text(QStringLiteral("Encoding")) != QLatin1String("UTF8"))
        throw db::DbError(QStringLiteral("The database %1 keeps its texts in %2, not in UTF-8.%3")
                              .arg(where(settings), info.text(QStringLiteral("Encoding")), createIt));
    if (db::nzBool(info.value(QStringLiteral("FoldsCase"))) || !db::nzBool(info.value(QStringLiteral("ByNumber"))))
        throw db::DbError(QStringLiteral("The database %1 sorts texts by a language's rules, not by the numbers of "
                                         "their letters (locale C): the name searches would miss patients.%2")
                              .arg(where(settings), createIt));
    // The case functions name the collation und-x-icu outright, so they cannot be made on a server
    // that lacks it.
    if (!db::nzBool(info.value(QStringLiteral("Unicode"))))
        throw db::DbError(QStringLiteral("The PostgreSQL server of %1 was built without ICU, whose case rules the "
                                         "Laboratory Module's name searches use.")
                              .arg(where(settings)));
}

// Every schema change of this build that a schema has not had, in order,
// each recorded by file name in the schema's own tbSchemaMigration.
QStringList migrate(db::Connection &c, const QString &database, bool fresh)
{
    const QString schema = schemaOf(database);
    // SET LOCAL lasts only to the end of the transaction, so the caller must have one open. It
    // makes the unqualified table names that follow, tbSchemaMigration among them, mean this
    // schema's tables.
    c.execute(QStringLiteral("SET LOCAL search_path TO %1").arg(schema));
    // A fresh schema has no record table yet, and it must exist before the first change is
    // recorded. Otherwise the table is there already and its names tell which changes to pass
    // over.
    if (fresh)
        c.execute(QStringLiteral("CREATE TABLE tbSchemaMigration (MigrationName TEXT PRIMARY KEY, AppliedDate TEXT NOT NULL)"));
    QSet<QString> done;
    if (!fresh) {
        const db::Recordset rs = c.query(QStringLiteral("SELECT MigrationName FROM tbSchemaMigration"));
        for (int r = 0; r < rs.recordCount(); ++r)
            done << rs.textAt(r, 0);
    }
    QStringList applied;
    for (const Migration &m : migrations(database)) {
        // The match is by name alone: with A and B recorded and A, B, C in the build, only C runs.
        // Renaming a change that has been applied would make it run again.
        if (done.contains(m.name))
            continue;
        for (const QString &statement : statementsOf(m)) {
            try {
                c.execute(db::dialect::schemaText(db::Dialect::PostgreSQL, statement));
            } catch (const db::DbError &e) {
                // The error leaves before the caller reaches its commit, and PostgreSQL refuses
                // further work in a transaction after a failed statement. That is why the text can
                // say that nothing was kept, including earlier changes of the same transaction.
                throw db::DbError(QStringLiteral("The change %1 of this build could not be made to the database %2 "
                                                 "(%3). Nothing of it was kept.")
                                      .arg(m.name, database, e.providerText()),
                                  e.statement());
            }
        }
        // Written in the same transaction as the change itself, so a change and its record are
        // kept or lost together.
        c.execute(QStringLiteral("INSERT INTO tbSchemaMigration (MigrationName, AppliedDate) VALUES (?, ?)"),
                  {m.name, appliedNow()});
        applied << database + QLatin1Char('/') + m.name;
    }
    // Puts every hospital schema back on the path, so that later steps of the same transaction
    // find unqualified tables in any of them. When two schemas hold the same name, the one listed
    // first wins.
    c.execute(QStringLiteral("SET LOCAL search_path TO %1").arg(db::serverSchemas().join(QStringLiteral(", "))));
    return applied;
}

// The auto-numbered keys go on after the highest number that a demo row or
// a migration wrote itself.
void catchUpNumbering(db::Connection &c)
{
    QString marks;
    const QVariantList schemas = schemaValues(&marks);
    // Looks at each column of the ordinary tables; attnum above 0 leaves out PostgreSQL's system
    // columns. pg_get_serial_sequence reads its first argument as an identifier, hence quote_ident
    // there, but takes the column name literally.
    const db::Recordset keys = c.query(
        QStringLiteral("SELECT n.nspname AS SchemaName, t.relname AS TableName, a.attname AS ColumnName, "
                       "pg_catalog.pg_get_serial_sequence(pg_catalog.quote_ident(n.nspname) || '.' || "
                       "pg_catalog.quote_ident(t.relname), a.attname) AS Counter "
                       "FROM pg_catalog.pg_class t JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace "
                       "JOIN pg_catalog.pg_attribute a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped "
                       "WHERE t.relkind = 'r' AND n.nspname IN (%1)")
            .arg(marks),
        schemas);
    for (int r = 0; r < keys.recordCount(); ++r) {
        const QString counter = keys.textAt(r, 3);
        // A column with no sequence behind it has no counter name and is passed over.
        if (counter.isEmpty())
            continue;
        const QString table = keys.textAt(r, 0) + QLatin1Char('.') + keys.textAt(r, 1);
        // The final false makes the next number exactly the one set: with a highest key of 57 the
        // counter is set to 58 and the next row gets 58. An empty table starts at 1. With true,
        // they would get 59 and 2.
        c.query(QStringLiteral("SELECT pg_catalog.setval(?, COALESCE((SELECT MAX(%1) FROM %2), 0) + 1, false)")
                    .arg(keys.textAt(r, 2), table),
                {counter});
    }
}

// Waits until no other session holds the lock. PostgreSQL releases it when the transaction ends,
// by commit or rollback, so it must be called inside an open transaction to protect the steps
// after it.
void lockSetup(db::Connection &c)
{
    c.query(QStringLiteral("SELECT pg_catalog.pg_advisory_xact_lock(?)"), {SetupLockKey});
}

} // namespace

// Everything from the schemas to the demo rows happens in one transaction. PostgreSQL can undo
// CREATE statements too, so a failure on the way leaves no half-made hospital.
SetupResult createServerHospital(const db::ConnectionSettings &settings, const SetupOptions &options)
{
    if (settings.embedded())
        throw db::DbError(QStringLiteral("The settings name no database server (Database/Driver QPSQL); the embedded "
                                         "database is made at the first start."));
    SetupResult result;
    db::ConnectionPtr c = db::Connection::open(settings, procedures());
    checkServerDatabase(*c, settings);
    db::Transaction t(*c);
    lockSetup(*c);
    // Looked up only after the lock is held: a second program waits for the first to finish, then
    // finds its schemas and stops instead of building over them.
    const QStringList present = presentSchemas(*c);
    if (!present.isEmpty())
        throw db::DbError(QStringLiteral("The database %1 already holds a hospital database (its schemas %2). Nothing "
                                         "was changed: a hospital database is never made over an existing one.")
                              .arg(where(settings), present.join(QStringLiteral(", "))));
    // The schemas come first because the case functions are made in master and each migration run
    // points its search path at its own schema.
    for (const QString &schema : db::serverSchemas())
        c->execute(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    // Made before the migrations, since the name indexes call these functions and PostgreSQL needs
    // them to exist when such an index is created.
    for (const QString &function : caseFunctions)
        c->execute(function);
    for (const QString &database : databaseFiles())
        result.appliedMigrations << migrate(*c, database, true);
    fillNewHospital(*c, options, result);
    // Comes after the rows are written, because it reads the highest number in each table.
    if (options.demo)
        catchUpNumbering(*c);
    t.commit();
    result.created = true;
    return result;
}

SetupResult updateServerHospital(const db::ConnectionSettings &settings)
{
    SetupResult result;
    db::ConnectionPtr c = db::Connection::open(settings, procedures());
    const QStringList present = presentSchemas(*c);
    if (present.isEmpty())
        throw db::DbError(QStringLiteral("The database %1 holds no hospital database yet. Make it once, from any "
                                         "workstation with these settings:\n\n    laboratory --create-database\n\n"
                                         "(--demo for the demo hospital).")
                              .arg(where(settings)));
    // Some schemas but not all is treated as damage, not as an unfinished setup: the update stops
    // here before it has written anything.
    QStringList missing;
    for (const QString &schema : db::serverSchemas())
        if (!present.contains(schema))
            missing << schema;
    if (!missing.isEmpty())
        throw db::DbError(QStringLiteral("The hospital database %1 is incomplete: the schemas %2 are missing. Nothing "
                                         "was changed; restore the database from its latest copy.")
                              .arg(where(settings), missing.join(QStringLiteral(", "))));

    // Most starts find nothing to do and take no lock.
    const auto pending = [&c] {
        // Stops at the first change without a record. The table is named with its schema because
        // no search path has been set at this point.
        for (const QString &database : databaseFiles()) {
            const db::Recordset rs =
                c->query(QStringLiteral("SELECT MigrationName FROM %1.tbSchemaMigration").arg(schemaOf(database)));
            QSet<QString> done;
            for (int r = 0; r < rs.recordCount(); ++r)
                done << rs.textAt(r, 0);
            for (const Migration &m : migrations(database))
                if (!done.contains(m.name))
                    return true;
        }
        return false;
    };
    const bool demo = demoDatabase(*c);
    if (pending()) {
        db::Transaction t(*c);
        // The answer of pending() was read without the lock and may be out of date by now.
        // migrate() reads the records again under it, so a program that had to wait finds the
        // other's changes recorded and applies none twice.
        lockSetup(*c);
        for (const QString &database : databaseFiles())
            result.appliedMigrations << migrate(*c, database, false);
        t.commit();
    }
    if (demo) {
        // A transaction of its own, so migrations committed above stay even when a demo step
        // fails. The earlier lock ended with its transaction and has to be taken again.
        db::Transaction t(*c);
        lockSetup(*c);
        applyDemo(*c, false, QString(), result);
        // With no step applied the counters are left as they are, which spares going through every
        // table.
        if (!result.appliedSteps.isEmpty())
            catchUpNumbering(*c);
        t.commit();
    }
    return result;
}

} // namespace hospitaldb
