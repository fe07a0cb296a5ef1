#include "tests/support/fixture.h"

#include "hospitaldb/hospitaldb.h"

namespace testsupport {

TestDatabase::TestDatabase(bool demo)
{
    hospitaldb::SetupOptions options;
    options.demo = demo;
    options.demoPassword = TestPassword;
    hospitaldb::setupEmbedded(m_dir.path(), options);
}

db::ConnectionSettings TestDatabase::settings() const { return hospitaldb::embeddedSettings(m_dir.path()); }

db::ConnectionPtr TestDatabase::open() const
{
    return db::Connection::open(settings(), hospitaldb::procedures());
}

QMap<QString, qint64> rowCounts(db::Connection &connection)
{
    QMap<QString, qint64> out;
    QStringList databases = db::hospitalDatabases();
    databases << QStringLiteral("main");
    for (const QString &database : databases) {
        const db::Recordset tables = connection.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                                                     "'table' AND name NOT LIKE 'sqlite%' AND name <> "
                                                                     "'tbSchemaMigration'")
                                                          .arg(database));
        for (int r = 0; r < tables.recordCount(); ++r) {
            const QString table = database + QLatin1Char('.') + tables.textAt(r, 0);
            out.insert(table, qint64(connection.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).number(0)));
        }
    }
    return out;
}

QStringList columnTexts(const db::Recordset &rs, int col)
{
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.textAt(r, col);
    return out;
}

} // namespace testsupport
