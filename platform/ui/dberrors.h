#pragma once

#include <QString>

#include <functional>

namespace db {
class DbError;
}

namespace ui {

// A failed database call, as the screens report it: the screen's fixed
// prefix followed by the provider's text, critical, under the title.
//
//     try {
//         rs = core::labConnection().call("Lab_GetUserRights", {station});
//     } catch (const db::DbError &e) {
//         ui::showDbError(e, "Unable to read the sections of this station: ", "Laboratory Sections");
//         return;
//     }
void showDbError(const db::DbError &error, const QString &prefix, const QString &title = {});

// Runs work; a database error it throws is shown as above and gives false.
//
//     if (!ui::tryDb("Unable to save the laboratory user: ", "Save Error", [&] { ... }))
//         return;
bool tryDb(const QString &prefix, const QString &title, const std::function<void()> &work);

} // namespace ui
