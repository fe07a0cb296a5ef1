/*
 * Accepts a package code typed or searched for on a screen, then turns it into priced exam lines.
 * The lookup yields the code that the explosion takes; the explosion reads the package's
 * components from the laboratory database and hands each one to the caller's search, which
 * supplies the name and the rates. Both steps report a refusal to the user themselves and return
 * an empty optional, so a caller just stops.
 */
#include "charging/packageexplosion.h"

#include "charging/examlinerules.h"
#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/hospital/components.h"
#include "platform/ui/messages.h"

namespace charging {

std::optional<PackageCode> lookUpPackage(const QString &text)
{
    // An empty LabExam is the sign that the search found or chose nothing; the code field is not
    // read before this test.
    const hospital::CodeRecord found = core::SearchLabCode(1, text, QStringLiteral("B"));
    if (found.text(QStringLiteral("LabExam")).isEmpty()) {
        ui::messages().show({QStringLiteral("Invalid Package Code!"), QStringLiteral("Invalid Code"), ui::Icon::None,
                             ui::Buttons::Ok, ui::Answer::Ok});
        return std::nullopt;
    }
    const QString code = found.text(QStringLiteral("LabExamID"));
    // The loader is shared, so it stays on this exam after the call. LoadExam has to run before
    // Form, which describes the exam last loaded.
    core::clsLoadExam &exam = core::ExamLoader();
    exam.LoadExam(code);
    if (exam.Form() != QLatin1String("K")) {
        ui::inform(QStringLiteral("You can only choose for Packaged exams."), QStringLiteral("Package Entry"));
        return std::nullopt;
    }
    return PackageCode{code, found.text(QStringLiteral("LabExam"))};
}

std::optional<ExplodedPackage> explodePackage(const QString &packageCode, const QString &rateClass,
                                              const ComponentSearch &search)
{
    db::Connection &c = core::labConnection();
    const QString code = packageCode.trimmed();
    // Exam codes are the numbers of the exam master: another text names none.
    bool numeric = false;
    // A code such as "12A" fails the conversion, and the short-circuit below then skips the query,
    // so a non-number is never bound as the key.
    const qint64 key = code.toLongLong(&numeric);
    if (!numeric
        || c.query(QStringLiteral("SELECT * FROM Build_File..tbCoLabProfile WHERE ExamId = ?"), {key}).isEmpty()) {
        ui::inform(QStringLiteral("Profile does not exists!"), QStringLiteral("Message"));
        return std::nullopt;
    }
    const db::Recordset components = c.call(QStringLiteral("laboratory..LAB_Get_ExamProfiles"), {code});
    if (components.isEmpty()) {
        ui::inform(QStringLiteral("There are no exams included in the package!"), QStringLiteral("Message"));
        return std::nullopt;
    }
    const int examCol = components.fieldIndex(QStringLiteral("ExamID"));
    const int specimenIdCol = components.fieldIndex(QStringLiteral("SpecimenID"));
    const int specimenCol = components.fieldIndex(QStringLiteral("Specimen"));
    ExplodedPackage out;
    // Amounts of 150 and 200 give a gross of 350: the total is built only from the component
    // rates. Returning from inside the loop drops the lines gathered so far.
    for (int i = 0; i < components.recordCount(); ++i) {
        const QString examId = components.textAt(i, examCol).trimmed();
        const std::optional<FoundComponent> found = search(examId);
        if (!found) {
            ui::warn(QStringLiteral("The exam %1 of the package is not in the laboratory exam list.\n"
                                    "The package cannot be charged; please check its components.")
                         .arg(examId),
                     QStringLiteral("Package Entry"));
            return std::nullopt;
        }
        PackageLine line;
        line.examCode = found->code;
        line.examName = found->name;
        line.specimenId = components.textAt(i, specimenIdCol);
        line.specimen = components.textAt(i, specimenCol);
        line.amount = lines::rateOfClass(found->rates, rateClass.trimmed(), QStringLiteral("ABCDEFG"));
        out.gross += line.amount;
        out.lines.append(line);
    }
    return out;
}

} // namespace charging
