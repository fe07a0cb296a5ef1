/*
 * Supports the charge-slip number search: it builds a connection string from the stored settings,
 * decides whether that string leads to the application's own database or to another server, and
 * opens the search form. ConnStr makes the string, openConnection passes it to ownServer and
 * either shares the session's connection or opens a new one, and ConnTest turns the outcome into
 * true or false. The form's answer travels through the session. The settings are read afresh on
 * each use.
 */
#include "core/ClassRefNum.h"

#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/settings/settings.h"
#include "platform/ui/screenhost.h"

namespace core {

namespace {

const QString application = QStringLiteral("TALVOR Current User");
const QString section = QStringLiteral("Connection");

QString setting(const QString &key) { return settings::value(application, section, key).toString(); }

} // namespace

ClassRefNum &RefNumLookup()
{
    static ClassRefNum lookup;
    return lookup;
}

// Looks for the ASCII digits 0 to 9 only; one is enough, so "Cruz 2" counts as a number.
bool ClassRefNum::HasNumeric(const QString &strValue)
{
    for (const QChar c : strValue)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

// Transactions "5" and "6" have kinds of their own, "7" and "8"; any other text falls to "4".
QString ClassRefNum::numberSearchKind(const QString &transaction)
{
    if (transaction == QLatin1String("5"))
        return QStringLiteral("7");
    if (transaction == QLatin1String("6"))
        return QStringLiteral("8");
    return QStringLiteral("4");
}

QString ClassRefNum::ConnStr(qint32 regType, const QString &regSQLdb) const
{
    switch (regType) {
    case 1:
        return setting(QStringLiteral("User"));
    case 2:
        return {}; // never stored
    case 3:
        return setting(QStringLiteral("Server"));
    case 4: {
        const QString user = setting(QStringLiteral("User"));
        QString s = QStringLiteral("Provider=SQLOLEDB.8");
        // A stored user is named in the string; without one the string asks for integrated
        // security instead.
        if (!user.isEmpty())
            s += QStringLiteral(";User ID=") + user;
        else
            s += QStringLiteral(";Integrated Security=SSPI");
        s += QStringLiteral(";Persist Security Info=False;Initial Catalog=") + regSQLdb;
        s += QStringLiteral(";Data Source=") + setting(QStringLiteral("Server"));
        return s;
    }
    default:
        return {};
    }
}

// Takes only the server and the user from the string. The catalog named in it is ignored, and the
// database comes from the settings. Keys match in any letter case, and the last of a repeated key
// wins.
std::optional<db::ConnectionSettings> ClassRefNum::ownServer(const QString &connectionString,
                                                             const db::ConnectionSettings &application)
{
    QString server;
    QString user;
    for (const QString &part : connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("data source"))
            server = value;
        else if (key == QLatin1String("user id"))
            user = value;
    }
    // These spellings mean the local machine, which the application's connection already serves.
    if (server.isEmpty() || server == QLatin1String("(local)") || server == QLatin1String("."))
        return std::nullopt;
    // "host,port" as the settings of the hospital's programs write it, or
    // "host:port".
    db::ConnectionSettings own = application;
    own.driver = QStringLiteral("QPSQL");
    own.dataFolder.clear();
    own.port = 0;
    // "labhost,5433" gives host "labhost" and port 5433. Plain "labhost" finds no separator (-1)
    // and takes the application's port, or 0 when the application is embedded. Text after the
    // separator that is no number leaves the whole value as the host.
    const qsizetype colon = std::max(server.lastIndexOf(QLatin1Char(',')), server.lastIndexOf(QLatin1Char(':')));
    bool numbered = false;
    const int port = colon > 0 ? server.mid(colon + 1).trimmed().toInt(&numbered) : 0;
    own.host = numbered ? server.left(colon).trimmed() : server;
    own.port = numbered ? port : (application.embedded() ? 0 : application.port);
    const QString database = setting(QStringLiteral("Database"));
    // An empty Database setting falls back to the application's database name, except for an
    // embedded application, whose name is not carried over to a server.
    own.databaseName = database.isEmpty() && !application.embedded() ? application.databaseName : database;
    own.user = user;
    // Compared only once all parts are filled in, so a server named outright that is the
    // application's own still shares its connection.
    if (own.sameDatabase(application))
        return std::nullopt;
    return own;
}

db::ConnectionPtr ClassRefNum::openConnection(const QString &connectionString)
{
    const Session &s = session();
    // Needed even for another server, because the session's connection supplies the base settings
    // and the shared procedures.
    if (!s.LabConnection)
        throw db::DbError(QStringLiteral("No database connection is open."));
    const std::optional<db::ConnectionSettings> own = ownServer(connectionString, s.LabConnection->settings());
    // The hospital database this workstation works on: its own connection.
    if (!own)
        return s.LabConnection;
    // Another server: under the role the settings name, with what libpq
    // finds for it on this workstation. Nothing typed at the login goes
    // there.
    return db::Connection::open(*own, s.LabConnection->sharedProcedures());
}

// When the string leads to the application's own database, this tests the session's connection and
// opens nothing new.
bool ClassRefNum::ConnTest(const QString &connectionString) const
{
    try {
        db::ConnectionPtr c = openConnection(connectionString);
        const bool open = c && c->isOpen();
        return open;
    } catch (const db::DbError &) {
        return false;
    }
}

QString ClassRefNum::ShowForm(const QString &sTrans, const QString &sSearchVal, const QString &sLabSection)
{
    ui::screens().showModal(QStringLiteral("frmRefNumSearch"), {{QStringLiteral("mTrans"), sTrans},
                                                               {QStringLiteral("mSearchVal"), sSearchVal},
                                                               {QStringLiteral("mSectionid"), sLabSection}});
    // The modal form leaves its answer in the session, so this is read only after the form has
    // closed.
    return session().SelectedRefNum;
}

// The numbers differ from those of ConnStr: 1 is the server here but the user there.
QString clsGetSettings::GetServerSettings(qint32 strSettings) const
{
    switch (strSettings) {
    case 1:
        return setting(QStringLiteral("Server"));
    case 2:
        return {}; // never stored
    case 3:
        return setting(QStringLiteral("User"));
    case 4:
        return setting(QStringLiteral("Database"));
    default:
        return {};
    }
}

} // namespace core
