#pragma once

#include <QString>
#include <QVariant>

namespace settings {

// The per-user settings store. Values are kept per application and section,
// as the hospital system's other modules keep theirs; the names are those the
// modules share (for instance application "TALVOR Current User", section
// "Connection").
QVariant value(const QString &application, const QString &section, const QString &key,
               const QVariant &fallback = {});
void setValue(const QString &application, const QString &section, const QString &key, const QVariant &value);
void remove(const QString &application, const QString &section, const QString &key);

// The laboratory module's own settings live under this application name.
QString laboratoryApplication();

// Tests keep their settings away from the user's with this.
void useFolder(const QString &folder);

// The folder of the embedded databases: the "Database/Folder" setting, or the
// user's data folder.
QString databaseFolder();
// Where printouts go when the workstation has no printer.
QString outputFolder();

} // namespace settings
