/*
 * Reads and writes settings in ini files, one for each application, with the section and key
 * joined as "section/key". Every call opens its own QSettings through store(), so nothing is
 * cached here and a change of folder counts from the next call. The two folder functions read
 * their setting first and fall back to a standard place.
 */
#include "platform/settings/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace settings {

namespace {
QString g_folder;

// With a folder set by useFolder the file is the application's name plus ".ini" in it; otherwise
// it is the user's own file under the organization's name.
std::unique_ptr<QSettings> store(const QString &application)
{
    if (!g_folder.isEmpty())
        return std::make_unique<QSettings>(QDir(g_folder).filePath(application + QStringLiteral(".ini")),
                                           QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HospitalSystem"),
                                       application);
}
} // namespace

QString laboratoryApplication() { return QStringLiteral("Laboratory"); }

// An empty folder leads back to the user's own store.
void useFolder(const QString &folder) { g_folder = folder; }

QVariant value(const QString &application, const QString &section, const QString &key, const QVariant &fallback)
{
    return store(application)->value(section + QLatin1Char('/') + key, fallback);
}

void setValue(const QString &application, const QString &section, const QString &key, const QVariant &v)
{
    auto s = store(application);
    s->setValue(section + QLatin1Char('/') + key, v);
    // Writes the change to the file before returning.
    s->sync();
}

void remove(const QString &application, const QString &section, const QString &key)
{
    auto s = store(application);
    s->remove(section + QLatin1Char('/') + key);
    s->sync();
}

// A setting of blanks alone counts as unset. The path is only put together here; the folder is not
// created.
QString databaseFolder()
{
    const QString set = value(laboratoryApplication(), QStringLiteral("Database"), QStringLiteral("Folder")).toString();
    if (!set.trimmed().isEmpty())
        return set;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("databases"));
}

QString outputFolder()
{
    const QString set = value(laboratoryApplication(), QStringLiteral("Printing"), QStringLiteral("OutputFolder")).toString();
    if (!set.trimmed().isEmpty())
        return set;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Some systems report no documents folder; the home folder then takes its place.
    if (docs.isEmpty())
        docs = QDir::homePath();
    return QDir(docs).filePath(QStringLiteral("Laboratory printouts"));
}

} // namespace settings
