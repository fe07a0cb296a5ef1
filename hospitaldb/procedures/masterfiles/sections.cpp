// The laboratory sections.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

namespace hospitaldb::procs::masterfiles {

// The list hands out Active as it is stored, not as the words True and False that the specimen
// list gives.
void registerSections(db::ProcedureRegistry &r)
{
    // Every section: code, name, head, active flag, in that order.
    r.addQuery(QStringLiteral("Lab_BF_SearchLabSection"), {},
               QStringLiteral("SELECT LabSectionID AS Code, LabSection AS Section, SectionHead AS \"Section Head\", "
                              "Active FROM Build_File..tbCoLabSection ORDER BY LabSectionID"));

    // Adds the section when its code is new, replaces it otherwise.
    r.add(QStringLiteral("Lab_BF_SaveLabSection"),
          {QStringLiteral("SectionID"), QStringLiteral("Section"), QStringLiteral("SectionHead"),
           QStringLiteral("Active"), QStringLiteral("UserID")},
          db::Access::Writes, [](db::ProcedureContext &ctx) {
              // The code is settled before anything is written, because it is the key that decides
              // which row is saved.
              const QString code = oneCharacterCode(ctx, u"SectionID", QStringLiteral("section code"), false);
              // Columns and values pair up by position, with the key LabSectionID last in both
              // lists, so a new column needs its value at the same place. Active becomes 1 only
              // for the text "1" after trimming: " 1 " gives 1, while "true" or an empty text
              // gives 0.
              replaceRecord(ctx, QStringLiteral("Build_File..tbCoLabSection"),
                            {QStringLiteral("LabSection"), QStringLiteral("SectionHead"), QStringLiteral("Active"),
                             QStringLiteral("EmployeeID"), QStringLiteral("UpdatedDate"), QStringLiteral("LabSectionID")},
                            {ctx.text(u"Section"), ctx.text(u"SectionHead"),
                             ctx.text(u"Active").trimmed() == QLatin1String("1") ? 1 : 0, ctx.text(u"UserID"),
                             dates::stored(ctx.now()), code});
              return db::Recordset();
          });
}

} // namespace hospitaldb::procs::masterfiles
