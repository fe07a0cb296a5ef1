#pragma once

#include "platform/db/connection.h"

#include <QMap>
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

// The number of rows of every table of every database of the connection
// ("Patient_Data.tbMaster"), but the record of the schema changes: what
// "every row is still there" is checked against.
QMap<QString, qint64> rowCounts(db::Connection &connection);

// The texts of one column of every row of a result, in order.
QStringList columnTexts(const db::Recordset &rs, int col);

} // namespace testsupport
