#include "core/session.h"

namespace core {

namespace {
Session g_session;
}

Session &session() { return g_session; }

void resetSession() { g_session = Session(); }

void prepareLabConnection(db::Connection &connection)
{
    connection.setDefaultDatabase(QStringLiteral("LABORATORY"));
    connection.setCommandTimeout(120);
    connection.setCursorLocation(3);
}

bool isLaboratoryStation(const QString &station)
{
    return station == QLatin1String("3") || station == QLatin1String("ALL");
}

} // namespace core
