/*
 * Finds and loads a report definition and holds the changeable state around it: table locations,
 * parameter values, subreports and results worth keeping. open locates and reads the file, then
 * hands its text to fromText, which parses it and builds the Report. The definition stays shared
 * and constant; setters work on the Report's own copies. Subreports are Reports too, owned by
 * their parent and pointing back to it. Laid-out pages are kept at the topmost report alone, so
 * the setters end in changed(), which drops them, and the next document() call lays the report out
 * anew.
 */
#include "platform/reports/report.h"

#include "platform/reports/format.h"
#include "platform/reports/parser.h"
#include "platform/reports/render.h"
#include "platform/reports/reporterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace reports {

// A path with a folder part is tried as given, then in that folder ignoring case, then in the
// fallback folder. The result is empty when nothing matches or when the path is blank or ends in a
// slash.
QString findReportFile(const QString &path, const QString &folder)
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty())
        return {};
    const QFileInfo exact(p);
    // A name alone ("\AuditReport.rpt" of the callers) belongs to the folder
    // of the report files, not to the root of the file system.
    const bool nameOnly = p.lastIndexOf(QLatin1Char('/')) <= 0;
    if (!nameOnly && exact.isFile())
        return exact.absoluteFilePath();
    const QString name = exact.fileName();
    if (name.isEmpty())
        return {};
    // The name as spelled is tried before the scan, so it wins where two files differ only in
    // case. An empty dir is turned away first because QDir would take it as the current directory.
    const auto lookIn = [&name](const QString &dir) -> QString {
        if (dir.isEmpty())
            return {};
        const QDir d(dir);
        if (d.exists(name) && QFileInfo(d.filePath(name)).isFile())
            return QFileInfo(d.filePath(name)).absoluteFilePath();
        const QStringList entries = d.entryList(QDir::Files | QDir::Hidden);
        for (const QString &e : entries)
            if (e.compare(name, Qt::CaseInsensitive) == 0)
                return QFileInfo(d.filePath(e)).absoluteFilePath();
        return {};
    };
    if (!nameOnly) {
        const QString inItsFolder = lookIn(exact.path());
        if (!inItsFolder.isEmpty())
            return inItsFolder;
    }
    // A path made from the program's own folder, as the screens were
    // written, still finds the file among the report files.
    return lookIn(folder);
}

namespace {
// Counts top-level reports only; subreports live and die with their parent.
int g_open = 0;
}

int Report::openCount() { return g_open; }

Report::Report(std::shared_ptr<const ReportDef> def, const Report *parent) : m_def(std::move(def)), m_parent(parent)
{
    if (!m_parent)
        ++g_open;
    for (const TableDef &t : m_def->tables)
        m_locations << t.location;
    m_procedure = m_def->data.procedure;
    // m_values and m_hasValue run parallel to the definition's parameters, so one index fits the
    // three.
    for (int i = 0; i < m_def->parameters.size(); ++i) {
        m_values << QVariant();
        m_hasValue << false;
    }
    // Each child keeps a raw pointer to this object, which must therefore stay at its address
    // while the children live.
    for (const auto &sub : m_def->subreports)
        m_subreports.push_back(std::unique_ptr<Report>(new Report(sub, this)));
}

Report::~Report()
{
    if (!m_parent)
        --g_open;
}

std::unique_ptr<Report> Report::open(const QString &path, const QString &folder)
{
    const QString found = findReportFile(path, folder);
    if (found.isEmpty()) {
        QString p = path;
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Names the folders searched, each once: a bare file name lists only the fallback folder.
        QStringList where;
        if (p.lastIndexOf(QLatin1Char('/')) > 0)
            where << QDir::toNativeSeparators(QFileInfo(p).path());
        if (!folder.isEmpty() && !where.contains(QDir::toNativeSeparators(folder)))
            where << QDir::toNativeSeparators(folder);
        throw ReportError(QStringLiteral("the report file was not found in %1").arg(where.join(QStringLiteral(" or "))));
    }
    QFile f(found);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("the report file could not be read: %1").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    // readAll has no way to report a failure, so the error state tells a broken read from a short
    // file.
    if (f.error() != QFileDevice::NoError)
        throw ReportError(QStringLiteral("the report file could not be read: %1").arg(f.errorString()));
    auto r = fromText(QString::fromUtf8(bytes), QFileInfo(found).fileName());
    r->m_path = found;
    return r;
}

std::unique_ptr<Report> Report::fromText(const QString &text, const QString &name)
{
    std::shared_ptr<const ReportDef> def = parseReport(text, name);
    return std::unique_ptr<Report>(new Report(std::move(def), nullptr));
}

// Answers only for the same arguments as the last kept call, otherwise null. The pointer holds
// until the next keepCall or changed().
const db::Recordset *Report::keptCall(const QVariantList &arguments) const
{
    return m_keptCall && m_keptCall->first == arguments ? &m_keptCall->second : nullptr;
}

void Report::keepCall(const QVariantList &arguments, const db::Recordset &rows) const { m_keptCall.emplace(arguments, rows); }

// Drops this report's own kept rows, then climbs to the root, since a change in a subreport also
// outdates the pages of the whole.
void Report::changed() const
{
    m_keptCall.reset();
    const Report *r = this;
    while (r->m_parent)
        r = r->m_parent;
    r->m_document.reset();
}

QString Report::tableName(int table) const { return m_def->tables.value(table).alias; }

QString Report::tableLocation(int table) const { return m_locations.value(table); }

void Report::setTableLocation(int table, const QString &location)
{
    if (table < 0 || table >= m_locations.size())
        return;
    if (!isTableLocation(location))
        throw ReportError(QStringLiteral("\"%1\" is no table location").arg(location));
    m_locations[table] = location;
    changed();
}

namespace {
// Swaps what stands before the first point: "Sales..Orders" with "Archive" gives
// "Archive..Orders". A name without a point stays as it is.
QString repoint(const QString &location, const QString &database)
{
    const qsizetype dot = location.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return location;
    return database + location.mid(dot);
}
} // namespace

// The name is checked before the first change, so a rejected one leaves the locations untouched.
// Subreports keep their own locations and are not repointed here.
void Report::pointTablesTo(const QString &database)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!name.match(database).hasMatch())
        throw ReportError(QStringLiteral("\"%1\" is no database name").arg(database));
    for (QString &l : m_locations)
        l = repoint(l, database);
    m_procedure = repoint(m_procedure, database);
    changed();
}

QString Report::parameterName(int field) const { return m_def->parameters.value(field).name; }

ParameterType Report::parameterType(int field) const { return m_def->parameters.value(field).type; }

namespace {
QVariant convert(const ParameterDef &p, const QVariant &value, int field)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (p.type) {
    case ParameterType::Text: return value;
    case ParameterType::Number: {
        bool ok = false;
        double d = value.toDouble(&ok);
        if (!ok || value.typeId() == QMetaType::QString) {
            QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            t.remove(QLatin1Char(','));
            d = QLocale::c().toDouble(t, &ok);
        }
        if (!ok)
            throw ReportError(QStringLiteral("the value \"%1\" does not fit its parameter field %2 (%3), which takes a number")
                                  .arg(value.toString()).arg(field + 1).arg(p.name));
        return d;
    }
    case ParameterType::Date: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        const QDateTime dt = readDateTime(value);
        if (!dt.isValid())
            throw ReportError(QStringLiteral("the value \"%1\" does not fit its parameter field %2 (%3), which takes a date")
                                  .arg(value.toString()).arg(field + 1).arg(p.name));
        // The time of day is dropped.
        return dt.date();
    }
    }
    return value;
}
} // namespace

// convert may throw, which leaves the old value in place. A null value still counts as given,
// unlike a cleared one.
void Report::setParameterValue(int field, const QVariant &value)
{
    if (field < 0 || field >= m_values.size())
        return;
    m_values[field] = convert(m_def->parameters.at(field), value, field);
    m_hasValue[field] = true;
    changed();
}

void Report::clearParameterValue(int field)
{
    if (field < 0 || field >= m_values.size())
        return;
    m_values[field] = QVariant();
    m_hasValue[field] = false;
    changed();
}

bool Report::hasParameterValue(int field) const { return m_hasValue.value(field, false); }

QVariant Report::parameterValue(int field) const { return m_values.value(field); }

void Report::setParameterValues(const QVariantList &values)
{
    // Every value is checked before any is kept.
    QVariantList converted;
    for (int i = 0; i < m_values.size() && i < values.size(); ++i)
        converted << convert(m_def->parameters.at(i), values.at(i), i);
    // Fields beyond the list are reset to not given, and surplus values are ignored: two values
    // for three fields clear the third.
    for (int i = 0; i < m_values.size(); ++i) {
        const bool given = i < converted.size();
        m_values[i] = given ? converted.at(i) : QVariant();
        m_hasValue[i] = given;
    }
    changed();
}

QStringList Report::subreportNames() const
{
    QStringList out;
    for (const auto &s : m_subreports)
        out << s->name();
    return out;
}

// The result is null for an unknown name; otherwise the parent keeps ownership. The lookup relies
// on m_subreports having the order of the definition's list.
Report *Report::openSubreport(const QString &name)
{
    const int i = m_def->subreportIndex(name);
    return i < 0 ? nullptr : m_subreports.at(size_t(i)).get();
}

const Report *Report::subreport(int index) const
{
    return index >= 0 && size_t(index) < m_subreports.size() ? m_subreports.at(size_t(index)).get() : nullptr;
}

// The nearest report up the chain with its own connection supplies it; null if none has one.
db::ConnectionPtr Report::connection() const
{
    if (m_connection || !m_parent)
        return m_connection;
    return m_parent->connection();
}

// A subreport returns its root's document. If the layout throws, nothing is stored and the next
// call tries again. A caller's shared pointer outlives a later changed().
std::shared_ptr<const Document> Report::document() const
{
    const Report *root = this;
    while (root->m_parent)
        root = root->m_parent;
    if (!root->m_document)
        root->m_document = layoutDocument(*root);
    return root->m_document;
}

void Report::discardDocument() const { changed(); }

} // namespace reports
