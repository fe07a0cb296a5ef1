// The antibiotics and the small code tables of the laboratory (ova and
// parasites, amoebae), their lists for the code browser, and the deletes
// that the browser makes.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/masterfiles/numbers.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"


namespace hospitaldb::procs::masterfiles {

namespace {



QString statusLetter(const QString &text) { return text.trimmed() == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("I"); }

// One code table as the code browser and the saves see it.
struct CodeTable {
    QString noun;        // "antibiotic"
    QString table;       // "Build_File..tbCoAntibiotic"
    QString code;        // its code column
    QString description; // its description column
    QString status;      // its status column ("A"/"I"), or an expression giving it
    QString extra;       // a column listed between description and status, or empty
};

const CodeTable Ova{QStringLiteral("ova and parasite code"), QStringLiteral("Build_File..tbCoOva"), QStringLiteral("OvaID"),
                    QStringLiteral("Ova"), QStringLiteral("Status"), QStringLiteral("Class")};
const CodeTable Antibiotics{QStringLiteral("antibiotic"), QStringLiteral("Build_File..tbCoAntibiotic"),
                            QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Status"), QString()};
const CodeTable Amoebae{QStringLiteral("amoeba code"), QStringLiteral("Build_File..tbCoAmoeba"), QStringLiteral("AmoebaID"),
                        QStringLiteral("Amoeba"), QStringLiteral("Status"), QString()};
const CodeTable Specimens{QStringLiteral("specimen"), QStringLiteral("Build_File..tbCoLabSpecimen"),
                          QStringLiteral("SpecimenID"), QStringLiteral("Specimen"),
                          QStringLiteral("CASE WHEN Active <> 0 THEN 'A' ELSE 'I' END"), QStringLiteral("Class")};
const CodeTable Sections{QStringLiteral("laboratory section"), QStringLiteral("Build_File..tbCoLabSection"),
                         QStringLiteral("LabSectionID"), QStringLiteral("LabSection"), QString(), QString()};

// The columns a list shows: code, description, the extra column, status.
QString listColumns(const CodeTable &t)
{
    QString columns = QStringLiteral("%1 AS Code, %2 AS Description").arg(t.code, t.description);
    if (!t.extra.isEmpty())
        columns += QStringLiteral(", %1").arg(t.extra);
    return columns + QStringLiteral(", %1 AS Status").arg(t.status);
}

// The list of a table in code order. Arguments: a text that the code is or
// the description begins with (empty: every row), and 1 for every row or
// anything else for the active ones only.
db::ProcedureBody listOf(const CodeTable &t)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE (%3 = ? OR (UPPER(%4) >= ? AND UPPER(%4) < ?)) "
                                       "AND (? = 1 OR %5 = 'A') ORDER BY %3")
                            .arg(listColumns(t), t.table, t.code, t.description, t.status);
    return [sql](db::ProcedureContext &ctx) {
        const QString text = ctx.text(0).trimmed();
        const auto [from, to] = db::dialect::prefixBounds(db::dialect::upperText(text));
        const int all = ctx.text(1).trimmed() == QLatin1String("1") ? 1 : 0;
        return ctx.query(sql, {numberKey(text), from, to, all});
    };
}

// What still uses a code: a table, its column holding the code, and what
// a row of it is, for the refusal ("2 exams").
struct Use {
    QString table;
    QString column;
    QString singular;
    QString plural;
    bool textColumn = false; // the column holds the code as text
};

QList<Use> usesOf(int codeType)
{
    switch (codeType) {
    case 4:
        return {{QStringLiteral("Build_File..tbCoLabExamSpecimen"), QStringLiteral("SpecimenID"), QStringLiteral("exam"),
                 QStringLiteral("exams")},
                {QStringLiteral("Build_File..tbCoLabProfile"), QStringLiteral("SpecimenID"), QStringLiteral("profile"),
                 QStringLiteral("profiles")},
                {QStringLiteral("Build_File..tbCoLabProfileDetail"), QStringLiteral("SpecimenID"),
                 QStringLiteral("profile member"), QStringLiteral("profile members")},
                {QStringLiteral("Laboratory..tbLabMaster"), QStringLiteral("SpecimenID"),
                 QStringLiteral("request or result"), QStringLiteral("requests and results")},
                {QStringLiteral("Laboratory..tbLabNurseRequest"), QStringLiteral("SpecimenID"),
                 QStringLiteral("nursing request"), QStringLiteral("nursing requests"), true}};
    case 5:
        return {{QStringLiteral("Build_File..tbCoLabExam"), QStringLiteral("SectionID"), QStringLiteral("exam"),
                 QStringLiteral("exams"), true},
                {QStringLiteral("Laboratory..tbLabStationSection"), QStringLiteral("SectionID"),
                 QStringLiteral("workstation"), QStringLiteral("workstations"), true}};
    default:
        // No table of this build refers to the ova, antibiotic and amoeba
        // codes; results that name them come with their own check.
        return {};
    }
}

const CodeTable *tableOf(int codeType)
{
    switch (codeType) {
    case 1:
        return &Ova;
    case 2:
        return &Antibiotics;
    case 3:
        return &Amoebae;
    case 4:
        return &Specimens;
    case 5:
        return &Sections;
    default:
        return nullptr;
    }
}

// Deletes one code of the browser's table, unless something still uses it.
db::Recordset deleteLabCode(db::ProcedureContext &ctx)
{
    const int codeType = ctx.text(u"CodeType").trimmed().toInt();
    const CodeTable *t = tableOf(codeType);
    if (!t)
        throw db::DbError(QStringLiteral("There is no code table of type %1.").arg(ctx.text(u"CodeType").trimmed()));
    const QString code = ctx.text(u"Code").trimmed();
    if (code.isEmpty())
        return db::Recordset();
    // Sections are coded by a character; every other table by a number.
    const QVariant key = codeType == 5 ? QVariant(code) : QVariant(numberedCode(code, QStringLiteral("code")));
    QStringList uses;
    for (const Use &use : usesOf(codeType)) {
        const QVariant value = use.textColumn ? QVariant(code) : key;
        const qint64 count =
            ctx.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(use.table, use.column), {value})
                .value(0)
                .toLongLong();
        if (count > 0)
            uses << QStringLiteral("%1 %2").arg(count).arg(count == 1 ? use.singular : use.plural);
    }
    if (!uses.isEmpty())
        throw db::DbError(QStringLiteral("The %1 %2 is still used by %3.")
                              .arg(t->noun, code, uses.join(QStringLiteral(", "))));
    ctx.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t->table, t->code), {key});
    return db::Recordset();
}

// Adds the antibiotic when its code is new, replaces it otherwise.
db::Recordset saveAntibiotic(db::ProcedureContext &ctx)
{
    const qint64 code = numberedCode(ctx.text(u"Code"), QStringLiteral("code"));
    const QString description = ctx.text(u"Description");
    if (description.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("The antibiotic has no description."));
    replaceRecord(ctx, Antibiotics.table,
                  {QStringLiteral("Description"), QStringLiteral("Status"), QStringLiteral("EmployeeID"),
                   QStringLiteral("UpdatedDate"), QStringLiteral("Code")},
                  {description, statusLetter(ctx.text(u"Status")), ctx.text(u"UserID"), dates::stored(ctx.now()), code});
    return db::Recordset();
}

// Adds or replaces a code of one of the three tables: kind "2" ova and
// parasites (with their class), "1" antibiotics, "0" amoebae.
db::Recordset addLabCode(db::ProcedureContext &ctx)
{
    const QString kind = ctx.text(u"Kind").trimmed();
    const CodeTable *t = kind == QLatin1String("2")   ? &Ova
                         : kind == QLatin1String("1") ? &Antibiotics
                         : kind == QLatin1String("0") ? &Amoebae
                                                      : nullptr;
    if (!t)
        throw db::DbError(QStringLiteral("\"%1\" is no kind of laboratory code.").arg(kind));
    const qint64 code = numberedCode(ctx.text(u"Code"), QStringLiteral("code"));
    const QString description = ctx.text(u"Description");
    if (description.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("The %1 has no description.").arg(t->noun));
    QStringList columns{t->description, QStringLiteral("Status"), QStringLiteral("UpdatedDate")};
    QVariantList values{description, statusLetter(ctx.text(u"Status")), dates::stored(ctx.now())};
    if (t == &Ova) {
        columns << QStringLiteral("Class");
        values << ctx.text(u"Classification");
    }
    replaceRecord(ctx, t->table, columns << t->code, values << code);
    return db::Recordset();
}

} // namespace

void registerCodeTables(db::ProcedureRegistry &r)
{
    // Every antibiotic: code, description, status letter.
    r.addQuery(QStringLiteral("Lab_BF_SearchAntibiotic"), {},
               QStringLiteral("SELECT %1 FROM Build_File..tbCoAntibiotic ORDER BY Code").arg(listColumns(Antibiotics)));
    // The antibiotics already listed under the description, in any case and
    // whatever blanks stand around it.
    r.addQuery(QStringLiteral("Lab_BF_CheckAntibiotic"), {QStringLiteral("Description")},
               QStringLiteral("SELECT Code FROM Build_File..tbCoAntibiotic "
                              "WHERE UPPER(TRIM(Description)) = UPPER(TRIM(:Description))"));
    r.add(QStringLiteral("Lab_BF_SaveAntibiotic"),
          {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Status"), QStringLiteral("UserID=''")},
          db::Access::Writes, saveAntibiotic);
    r.add(QStringLiteral("LAB_AddLABCodes"),
          {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Classification"),
           QStringLiteral("Status"), QStringLiteral("Kind")},
          db::Access::Writes, addLabCode);

    const QStringList listParams{QStringLiteral("SearchText=''"), QStringLiteral("All='1'")};
    r.add(QStringLiteral("global_SearchOVA"), listParams, db::Access::Reads, listOf(Ova));
    r.add(QStringLiteral("global_SearchAntibiotics"), listParams, db::Access::Reads, listOf(Antibiotics));
    r.add(QStringLiteral("global_SearchAmoeba"), listParams, db::Access::Reads, listOf(Amoebae));
    r.add(QStringLiteral("global_SearchSpecimen"), listParams, db::Access::Reads, listOf(Specimens));

    r.add(QStringLiteral("Lab_BF_DeleteLabCode"), {QStringLiteral("CodeType"), QStringLiteral("Code")},
          db::Access::Writes, deleteLabCode);
}

} // namespace hospitaldb::procs::masterfiles
