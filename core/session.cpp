/*
 * Holds the one Session of the process and the functions that fill it, hand it out and wind it
 * down. Database work here goes through labConnection(), which throws when LabConnection is unset,
 * so the connection must be stored before readHospitalIdentity() is called.
 */
#include "core/session.h"

#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QThread>

namespace core {

namespace {
Session g_session;
}

Session &session() { return g_session; }

// The Session object stays the same, so references from session() remain valid, but the pointers
// in it are dropped, RunningCopy included.
void resetSession() { g_session = Session(); }

void prepareLabConnection(db::Connection &connection)
{
    connection.setDefaultDatabase(QStringLiteral("LABORATORY"));
    connection.setCommandTimeout(120);
    connection.setCursorLocation(3);
}

void readHospitalIdentity()
{
    Session &s = g_session;
    db::Recordset rs = labConnection().query(QStringLiteral("SELECT * FROM Patient_Data..tbHospitalInfo"));
    if (!rs.isEmpty()) {
        rs.moveFirst();
        s.HospitalCompany = rs.text(QStringLiteral("Company"));
        s.HospitalAddress = rs.text(QStringLiteral("address1"));
        s.HospitalTitle = rs.text(QStringLiteral("Title"));
        s.HospitalTin = rs.text(QStringLiteral("TinNo"));
        s.MtsServerName = rs.text(QStringLiteral("mtsservername"));
    }
    rs.close();
}

db::Connection &labConnection()
{
    const db::ConnectionPtr &c = g_session.LabConnection;
    if (!c)
        throw db::DbError(QStringLiteral("There is no connection to the laboratory database."));
    return *c;
}

void EndApplication()
{
    // This gives up the session's share only; an object lives on while another shared_ptr holds
    // it. LabConnection is kept, so events handled below can still use it.
    g_session.CurrentUser.reset();
    g_session.CodeLookup.reset();
    g_session.PatientMasterSearch.reset();
    QCoreApplication::processEvents();
    // Without a running loop there is nothing to leave, and a request to
    // leave would end the next loop at once (a screen's exec) instead.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

bool isLaboratoryStation(const QString &station)
{
    return station == QLatin1String("3") || station == QLatin1String("ALL");
}

} // namespace core
