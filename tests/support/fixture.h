#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// The password of every login in a test database.
inline const QString TestPassword = QStringLiteral("lab-test-pass");

// A fresh hospital database made from the project's own schema, in a folder
// of its own that goes away with the fixture.
class TestDatabase {
public:
    explicit TestDatabase(bool demo = true);
    QString folder() const { return m_dir.path(); }
    db::ConnectionPtr open() const;
    db::ConnectionSettings settings() const;

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
