/*
 * Launches two processes of one helper executable side by side and gathers their standard output
 * into a map keyed by worker name, giving up at the first failure.
 */
#include "tests/support/workers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <array>

namespace testsupport {

QMap<QString, QStringList> runTwoWorkers(const QString &program, const QString &locator, int count, QString &error)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
    if (!QFileInfo::exists(path)) {
        error = path + QStringLiteral(" is missing");
        return {};
    }
    const std::array<QString, 2> names = {QStringLiteral("A"), QStringLiteral("B")};
    std::array<QProcess, 2> workers;
    // Both start before either is waited for; waiting inside this loop would run them one after
    // the other.
    for (size_t i = 0; i < workers.size(); ++i)
        workers[i].start(path, {locator, names[i], QString::number(count)});
    QMap<QString, QStringList> printed;
    for (size_t i = 0; i < workers.size(); ++i) {
        QProcess &w = workers[i];
        // Also false when the program could not start. Returning early destroys the QProcess
        // objects, which kills a worker still running.
        if (!w.waitForFinished(120000)) {
            error = QStringLiteral("worker %1 did not finish").arg(names[i]);
            return {};
        }
        if (w.exitStatus() != QProcess::NormalExit || w.exitCode() != 0) {
            error = QStringLiteral("worker %1 failed: %2").arg(names[i], QString::fromLocal8Bit(w.readAllStandardError()));
            return {};
        }
        // Indexing creates the entry, so a silent worker still appears, with an empty list.
        QStringList &lines = printed[names[i]];
        for (const QByteArray &line : w.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                lines << QString::fromLocal8Bit(line.trimmed());
    }
    return printed;
}

} // namespace testsupport
