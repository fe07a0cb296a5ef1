#pragma once

#include "platform/db/connection.h"
#include "platform/reports/definition.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace reports {

struct Document;

// One opened report file, or one subreport inside it, with what a caller
// gives it before it is rendered: the company name, where its tables are,
// its parameter values and the connection it reads through. Rendering is in
// render.h; the report itself holds no database cursor.
class Report {
public:
    // Opens the report file at path. The file's name is looked up without
    // letter case in its folder, and a name alone (with or without a leading
    // "\" or "/") in folder. Throws ReportError.
    static std::unique_ptr<Report> open(const QString &path, const QString &folder = {});
    // A report from its text (tests, benchmarks). Throws ReportError.
    static std::unique_ptr<Report> fromText(const QString &text, const QString &name);

    ~Report();
    Report(const Report &) = delete;
    // How many reports (not subreports) are open in the program.
    static int openCount();
    Report &operator=(const Report &) = delete;

    // Where the file was found; empty for a subreport or a report from text.
    QString filePath() const { return m_path; }
    // The file's name, or the subreport's name.
    QString name() const { return m_def->name; }
    QString title() const { return m_def->title; }
    const ReportDef &definition() const { return *m_def; }
    bool isSubreport() const { return m_parent != nullptr; }
    const Report *parent() const { return m_parent; }

    // The report-level text that the fields show as {@Company}.
    QString companyName() const { return m_company; }
    void setCompanyName(const QString &name) { m_company = name; }

    // The tables in the file's order, with their current locations.
    int tableCount() const { return int(m_locations.size()); }
    QString tableName(int table) const;
    QString tableLocation(int table) const;
    // Throws ReportError for a text that is no table location.
    void setTableLocation(int table, const QString &location);
    // Points every table to the database: the part of each location before
    // its first point becomes the database's name, the rest stays
    // ("Laboratory.dbo.tbX" to "Build_File.dbo.tbX"). Procedure calls are
    // pointed the same way. Throws ReportError for a name that is no
    // database name.
    void pointTablesTo(const QString &database);
    QString procedureLocation() const { return m_procedure; }

    // Parameter fields in the file's order. A value is matched by position
    // only: setParameterValues gives value i to field i, leaves the fields
    // beyond the list without a value and ignores values beyond the fields.
    // A value that its field does not take (no number for a number, no date
    // for a date) throws ReportError and changes nothing.
    int parameterCount() const { return int(m_values.size()); }
    QString parameterName(int field) const;
    ParameterType parameterType(int field) const;
    void setParameterValue(int field, const QVariant &value);
    void clearParameterValue(int field);
    bool hasParameterValue(int field) const;
    QVariant parameterValue(int field) const; // null when it has none
    void setParameterValues(const QVariantList &values);

    // The subreports the file holds, by name without letter case; nullptr
    // when it holds none of that name. A subreport lives as long as its
    // report.
    QStringList subreportNames() const;
    Report *openSubreport(const QString &name);
    const Report *subreport(int index) const;

    // The connection the data is read through; a subreport reads through
    // its report's.
    void setConnection(db::ConnectionPtr connection)
    {
        m_connection = std::move(connection);
        m_keptCall.reset();
    }
    db::ConnectionPtr connection() const;

    // The laid-out pages for a preview, made on first use and kept until
    // the report changes. Throws ReportError.
    std::shared_ptr<const Document> document() const;
    void discardDocument() const;

    // The result of the data's procedure call for these arguments, kept
    // from the last reading: a report that counts its pages reads its rows
    // twice, and a procedure's result is whole in memory anyway. Nullptr
    // when the last call had other arguments, or the report changed since.
    const db::Recordset *keptCall(const QVariantList &arguments) const;
    void keepCall(const QVariantList &arguments, const db::Recordset &rows) const;

private:
    Report(std::shared_ptr<const ReportDef> def, const Report *parent);
    void changed() const;

    std::shared_ptr<const ReportDef> m_def;
    const Report *m_parent = nullptr;
    QString m_path;
    QString m_company;
    QStringList m_locations;
    QString m_procedure;
    QVariantList m_values;
    QList<bool> m_hasValue;
    std::vector<std::unique_ptr<Report>> m_subreports;
    db::ConnectionPtr m_connection;
    mutable std::shared_ptr<const Document> m_document;
    mutable std::optional<std::pair<QVariantList, db::Recordset>> m_keptCall;
};

// The file a path names: the path itself, else its name without letter case
// in its folder, else its name in folder (the report files' own folder).
// Empty when there is none.
QString findReportFile(const QString &path, const QString &folder);

} // namespace reports
