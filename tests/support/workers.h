#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

// Runs two copies of a helper program that stands beside the test program,
// at once, each given the test database (TestDatabase::locator()), its name
// ("A" or "B") and count, and answers the non-empty lines that each printed, by name. On a program
// that is missing, does not finish within two minutes or fails, answers
// nothing and says why in error.
QMap<QString, QStringList> runTwoWorkers(const QString &program, const QString &locator, int count, QString &error);

} // namespace testsupport
