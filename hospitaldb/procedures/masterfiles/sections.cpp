// The laboratory sections.
#include "hospitaldb/procedures/registry.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <QRegularExpression>

namespace hospitaldb::procs::masterfiles {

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
              static const QRegularExpression oneCode(QStringLiteral("^[0-9A-Z]$"));
              const QString code = ctx.text(u"SectionID").trimmed();
              if (!oneCode.match(code).hasMatch())
                  throw db::DbError(QStringLiteral("The section code \"%1\" is not a digit or a capital letter.").arg(code));
              const QVariantList values{ctx.text(u"Section"), ctx.text(u"SectionHead"),
                                        ctx.text(u"Active").trimmed() == QLatin1String("1") ? 1 : 0,
                                        ctx.text(u"UserID"), dates::stored(ctx.now()), code};
              const int changed = ctx.execute(
                  QStringLiteral("UPDATE Build_File..tbCoLabSection SET LabSection = ?, SectionHead = ?, Active = ?, "
                                 "EmployeeID = ?, UpdatedDate = ? WHERE LabSectionID = ?"),
                  values);
              if (changed == 0)
                  ctx.execute(QStringLiteral("INSERT INTO Build_File..tbCoLabSection (LabSection, SectionHead, Active, "
                                             "EmployeeID, UpdatedDate, LabSectionID) VALUES (?, ?, ?, ?, ?, ?)"),
                              values);
              return db::Recordset();
          });
}

} // namespace hospitaldb::procs::masterfiles
