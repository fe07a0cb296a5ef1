#include "core/ClassRefNum.h"

#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/hospital/hospitalsystem.h"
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

bool ClassRefNum::HasNumeric(const QString &strValue)
{
    for (const QChar c : strValue)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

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

db::ConnectionPtr ClassRefNum::openConnection(const QString &connectionString)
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
    const Session &s = session();
    if (!s.LabConnection)
        throw db::DbError(QStringLiteral("No database connection is open."));
    db::ConnectionSettings settings = s.LabConnection->settings();
    if (!server.isEmpty() && server != QLatin1String("(local)") && server != QLatin1String(".")) {
        // A database server: the one the settings name, under the user given.
        settings.driver = QStringLiteral("QPSQL");
        settings.host = server;
        const QString database = setting(QStringLiteral("Database"));
        if (!database.isEmpty())
            settings.databaseName = database;
        settings.user = user;
    }
    // Otherwise the hospital database this workstation already works on.
    return hospital::openSecondConnection(settings, s.LabConnection->sharedProcedures());
}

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
    return session().SelectedRefNum;
}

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
