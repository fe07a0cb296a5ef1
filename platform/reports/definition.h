#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// A report file as the parser reads it (the format is described in
// reports/README.md). Lengths are kept in points (1/72 inch); the file
// writes them in millimetres.
namespace reports {

enum class ParameterType { Text, Number, Date };

struct ParameterDef {
    QString name;
    ParameterType type = ParameterType::Text;
    int line = 0;
};

struct TableDef {
    QString alias;
    QString location; // "Laboratory..tbLabChargeSlip", "Laboratory.dbo.tbX"
    int line = 0;
};

// The rows of a report: one statement, or one stored procedure call, or
// nothing (a form made of its parameters alone prints its detail once).
struct DataDef {
    enum Kind { None, Statement, Procedure };
    struct Argument {
        int parameter = -1; // index of a parameter, or -1 for the literal
        QVariant literal;
    };
    Kind kind = None;
    // The statement, cut where its tables go: text 0, table 0, text 1, ...
    // A "?" stands where a parameter goes.
    QStringList sqlText;
    QList<int> sqlTables; // the table (index) between text i and text i + 1
    QList<int> sqlBinds;  // the parameter of each "?", in order
    QString procedure;     // its location, like a table's
    QList<Argument> arguments;
    int line = 0;
};

enum class Special { Company, PageNumber, PageCount, PrintDate, PrintTime, RecordNumber, Title };

// Scope of a total: the whole report, the page, or one group (by index).
constexpr int ScopeReport = -1;
constexpr int ScopePage = -2;

struct AggregateDef {
    enum Function { Sum, Count, Average, Minimum, Maximum };
    Function function = Sum;
    int column = -1; // column slot; -1 for count() of rows
    int scope = ScopeReport;
};

// One piece of a text template.
struct Piece {
    enum Kind { Literal, Column, Parameter, SpecialField, Aggregate };
    Kind kind = Literal;
    QString text;  // the literal text
    int index = 0; // column slot, parameter, Special, or aggregate
    QString format;
};

struct ElementDef {
    enum Kind { Text, Line, Box, Subreport, Chart };
    Kind kind = Text;
    double x = 0, y = 0, w = 0, h = 0; // a line goes from (x, y) to (w, h)
    QList<Piece> pieces; // a text's template; a chart's value of each bar
    // A chart: one bar for each instance of this group, labelled.
    int chartGroup = -1;
    QList<Piece> chartLabel;
    int font = 0; // into ReportDef::fonts of the file
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;
    bool noDuplicates = false;
    double pen = 0.5;
    std::optional<QColor> fill;
    int subreport = -1;
    int line = 0;
};

struct SectionDef {
    enum Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };
    Kind kind = Detail;
    int group = -1;
    double height = 0;
    bool newPageBefore = false;
    bool newPageAfter = false;
    bool repeat = false; // a group header printed again at the top of each page
    QList<ElementDef> elements;
    int line = 0;
};

struct GroupDef {
    QString name;
    QList<int> columns; // column slots
    QList<Piece> label; // the group tree's text; the first column when empty
    std::optional<SectionDef> header;
    std::optional<SectionDef> footer;
    int line = 0;
};

struct ReportDef {
    QString name; // the file name, or the subreport's name
    QString title;
    bool subreport = false;

    // Page set-up (the main report's only).
    QPageSize pageSize = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(36, 36, 36, 36);

    QList<ParameterDef> parameters;
    QList<TableDef> tables;
    DataDef data;
    QStringList columns; // every column name the file uses, by slot
    QList<GroupDef> groups;
    QList<AggregateDef> aggregates;

    std::optional<SectionDef> reportHeader;
    std::optional<SectionDef> pageHeader;
    std::optional<SectionDef> detail;
    std::optional<SectionDef> reportFooter;
    std::optional<SectionDef> pageFooter;

    // The main report holds the fonts of the whole file and its subreports.
    QList<QFont> fonts;
    QList<std::shared_ptr<ReportDef>> subreports;
    bool usesPageCount = false;

    int parameterIndex(const QString &name) const;
    int subreportIndex(const QString &name) const;
    // The page's size in points as laid out (orientation applied).
    QSizeF pageSizePoints() const;
};

// Millimetres to points.
constexpr double mm(double v) { return v * 72.0 / 25.4; }

} // namespace reports
