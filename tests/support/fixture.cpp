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

} // namespace testsupport
