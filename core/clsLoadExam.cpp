#include "core/clsLoadExam.h"

#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

#include <memory>

namespace core {

namespace {

std::unique_ptr<clsLoadExam> g_examLoader;

// A bit or numeric flag: 0 is false, anything else true; Null false.
bool truthValue(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d != 0.0 : db::nzBool(v);
}

// A "Y"/"N" text flag that holds only when it is exactly "Y".
bool onlyWhenY(const QVariant &v) { return !v.isNull() && v.toString() == QLatin1String("Y"); }
// A "Y"/"N" text flag that holds unless it is exactly "N" (Null holds).
bool unlessN(const QVariant &v) { return v.isNull() || v.toString() != QLatin1String("N"); }

} // namespace

clsLoadExam::clsLoadExam(db::ConnectionPtr connection) : m_connection(std::move(connection)) {}

void clsLoadExam::clearPricing()
{
    for (Money &rate : m_rate)
        rate = Money();
    for (Money &fee : m_profFee)
        fee = Money();
    m_withPf = false;
    m_openQuantity = false;
    m_openProfFee = false;
    m_fixRate = false;
    m_profId1.clear();
    m_form.clear();
    m_markupPercentage = 0;
    m_maxQty = 0;
}

void clsLoadExam::LoadExam(const QString &ExamID)
{
    if (!m_connection)
        throw db::DbError(QStringLiteral("The exam record has no database connection."));
    db::Recordset rs = m_connection->call(QStringLiteral("sp_LabLoadExamEntry"), {ExamID});
    if (rs.isEmpty()) {
        rs.close();
        m_found = false;
        clearPricing();
        return;
    }
    m_found = true;
    const auto text = [&rs](const char *column) { return db::nzText(rs.value(QLatin1String(column))); };
    const auto number = [&rs](const char *column) { return db::nzNumber(rs.value(QLatin1String(column))); };
    const auto money = [&number](const char *column) { return Money::fromDouble(number(column)); };
    const auto value = [&rs](const char *column) { return rs.value(QLatin1String(column)); };

    m_examId = text("ExamID");
    m_exam = text("Exam");
    m_rate[0] = money("RateA");
    m_rate[1] = money("RateB");
    m_rate[2] = money("RateC");
    m_rate[3] = money("RateD");
    m_rate[4] = money("RateE");
    m_status = text("Status");
    m_classification = value("Classification").isNull() ? QStringLiteral("A") : text("Classification");
    m_profFee[0] = money("ProfFeeA");
    m_profFee[1] = money("ProfFeeB");
    m_profFee[2] = money("ProfFeeC");
    m_profFee[3] = money("ProfFeeD");
    m_profFee[4] = money("ProfFeeE");
    m_withPf = truthValue(value("WithPF"));
    m_openProfFee = truthValue(value("OpenProfFee"));
    m_openQuantity = truthValue(value("OpenQuantity"));
    m_fixRate = onlyWhenY(value("FixRate"));
    m_isProcedure = truthValue(value("IsProcedure"));
    m_profId1 = text("ProfID1");
    m_shortName = text("ShortName");
    m_divisionCode = text("DivisionCode");
    m_division = text("Division");
    m_procedureType = text("ProcedureType");
    m_sectionId = text("SectionID");
    m_section = text("Section");
    m_autoMarkUp = unlessN(value("AutoMarkUp"));
    m_form = text("Form");
    m_labGroup = text("LabGrp");
    m_common = unlessN(value("Common"));
    m_confidential = unlessN(value("Confidential"));
    m_medicareType = text("MedicareType");
    m_isoFormCode = text("ISOCode");
    m_holidayMarkup = truthValue(value("HolidayMarkup"));
    m_supExamId = text("SupplementalExamID");
    m_supExam = text("SupplementalExam");
    m_conversionFactor = number("ConversionFactor");
    m_cuUnit = text("cuUnit");
    m_siUnit = text("siUnit");
    m_descriptiveMaxValue = text("DescriptiveMaxValue");
    m_descriptiveMinValue = text("DescriptiveMinValue");
    m_additionalDescription = text("AdditionalDescription");
    m_maleMinValue = number("MaleMinValue");
    m_maleMaxValue = number("MaleMaxValue");
    m_femaleMinValue = number("FeMaleMinValue");
    m_femaleMaxValue = number("FeMaleMaxValue");
    m_promptData = text("PromptData");
    m_promptData2 = text("PromptData2");
    m_remarks = text("Remarks");
    m_formType = text("FormType");
    m_valueType = text("ValueType");
    m_resultName = text("ResultName");
    m_withReagent = truthValue(value("WithReagent"));
    m_markupPercentage = number("MarkupPercentage");
    m_defaultValue = text("DefaultValue");
    m_operator = text("Operator");
    m_maxQty = db::nzInteger(value("MaxQty"));
    m_detail = rs.hasField(QStringLiteral("Detail")) && truthValue(value("Detail"));
    rs.close();
}

clsLoadExam &ExamLoader()
{
    if (!g_examLoader)
        g_examLoader = std::make_unique<clsLoadExam>(session().LabConnection);
    return *g_examLoader;
}

void ReleaseExamLoader() { g_examLoader.reset(); }

} // namespace core
