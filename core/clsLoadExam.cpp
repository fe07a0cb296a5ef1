/*
 * Fills one exam record from the row of a stored procedure and keeps it for the getters until the
 * next load. LoadExam looks the columns up by name once, remembers their positions while the
 * result's column list stays the same, and reads the fields through small converters that settle
 * what Null means. When no row comes back, clearPricing wipes the fields a line is priced with.
 * One shared record is made on demand and can be let go.
 */
#include "core/clsLoadExam.h"

#include "core/session.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

#include <memory>

namespace core {

namespace {

// Empty until ExamLoader is first called, and again after ReleaseExamLoader.
std::unique_ptr<clsLoadExam> g_examLoader;

// A bit or numeric flag: 0 is false, anything else true; Null false.
bool truthValue(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text that is no number goes to db::nzBool; numbers are tested here, so 1 and -1 are both
    // true.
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
    // A null connection is reported as the same DbError that a failing call gives, so a caller
    // needs one handler for both.
    if (!m_connection)
        throw db::DbError(QStringLiteral("The exam record has no database connection."));
    // If this throws, Found and the fields stay as the previous load left them.
    db::Recordset rs = m_connection->call(QStringLiteral("sp_LabLoadExamEntry"), {ExamID});
    if (rs.isEmpty()) {
        rs.close();
        m_found = false;
        clearPricing();
        return;
    }
    m_found = true;
    // The columns by their position in the result, found once for the
    // procedure's columns: a posting loads one exam per line.
    enum Column {
        // The order must match names below entry for entry. The five rates and the five fees must
        // each stay consecutive, because the loop further down computes Column(RateAc + i) and
        // Column(ProfFeeAc + i).
        ExamIDc, Examc, RateAc, RateBc, RateCc, RateDc, RateEc, Statusc, Classificationc, ProfFeeAc, ProfFeeBc,
        ProfFeeCc, ProfFeeDc, ProfFeeEc, WithPFc, OpenProfFeec, OpenQuantityc, FixRatec, IsProcedurec, ProfID1c,
        ShortNamec, DivisionCodec, Divisionc, ProcedureTypec, SectionIDc, Sectionc, AutoMarkUpc, Formc, LabGrpc,
        Commonc, Confidentialc, MedicareTypec, ISOCodec, HolidayMarkupc, SupplementalExamIDc, SupplementalExamc,
        ConversionFactorc, cuUnitc, siUnitc, DescriptiveMaxValuec, DescriptiveMinValuec, AdditionalDescriptionc,
        MaleMinValuec, MaleMaxValuec, FeMaleMinValuec, FeMaleMaxValuec, PromptDatac, PromptData2c, Remarksc,
        FormTypec, ValueTypec, ResultNamec, WithReagentc, MarkupPercentagec, DefaultValuec, Operatorc, MaxQtyc,
        Detailc, ColumnCount
    };
    // ColumnCount fixes the size, so a name left out would still compile and leave a null pointer
    // at the end.
    static const char *const names[ColumnCount] = {
        "ExamID", "Exam", "RateA", "RateB", "RateC", "RateD", "RateE", "Status", "Classification", "ProfFeeA",
        "ProfFeeB", "ProfFeeC", "ProfFeeD", "ProfFeeE", "WithPF", "OpenProfFee", "OpenQuantity", "FixRate",
        "IsProcedure", "ProfID1", "ShortName", "DivisionCode", "Division", "ProcedureType", "SectionID", "Section",
        "AutoMarkUp", "Form", "LabGrp", "Common", "Confidential", "MedicareType", "ISOCode", "HolidayMarkup",
        "SupplementalExamID", "SupplementalExam", "ConversionFactor", "cuUnit", "siUnit", "DescriptiveMaxValue",
        "DescriptiveMinValue", "AdditionalDescription", "MaleMinValue", "MaleMaxValue", "FeMaleMinValue",
        "FeMaleMaxValue", "PromptData", "PromptData2", "Remarks", "FormType", "ValueType", "ResultName",
        "WithReagent", "MarkupPercentage", "DefaultValue", "Operator", "MaxQty", "Detail"};
    // m_columnNames starts empty, so the first load fills the positions. Later loads skip the
    // search unless the procedure returns other columns or another order.
    if (rs.fieldNames() != m_columnNames) {
        m_columnNames = rs.fieldNames();
        m_columnAt.resize(ColumnCount);
        for (int c = 0; c < ColumnCount; ++c) {
            m_columnAt[c] = rs.fieldIndex(QLatin1String(names[c]));
            // Every column but Detail must be there, as a look-up by name
            // would require.
            if (m_columnAt[c] < 0 && c != Detailc) {
                // Forgetting the names makes the next load search again instead of using a
                // half-filled table. The look-up by name that follows is made for its error, not
                // for its value.
                m_columnNames.clear();
                rs.value(QLatin1String(names[c]));
            }
        }
    }
    // The row is read in place, which is why rs is closed only after the last field.
    const QVariantList &row = rs.rows().at(rs.position());
    // A column that is not there reads as an invalid value; the loop above lets this pass for
    // Detail alone.
    const auto value = [&](Column c) { return m_columnAt[c] < 0 ? QVariant() : row.at(m_columnAt[c]); };
    const auto text = [&](Column c) { return db::nzText(value(c)); };
    const auto number = [&](Column c) { return db::nzNumber(value(c)); };
    const auto money = [&](Column c) { return Money::fromDouble(number(c)); };

    m_examId = text(ExamIDc);
    m_exam = text(Examc);
    // Rates and readers' fees of classes A to E stand side by side.
    for (int i = 0; i < 5; ++i) {
        // For i = 2 this takes RateC and ProfFeeC into index 2, where the getters of class C read
        // them.
        m_rate[i] = money(Column(RateAc + i));
        m_profFee[i] = money(Column(ProfFeeAc + i));
    }
    m_status = text(Statusc);
    // Only Null becomes class "A"; an empty text stays empty.
    m_classification = value(Classificationc).isNull() ? QStringLiteral("A") : text(Classificationc);
    m_withPf = truthValue(value(WithPFc));
    m_openProfFee = truthValue(value(OpenProfFeec));
    m_openQuantity = truthValue(value(OpenQuantityc));
    m_fixRate = onlyWhenY(value(FixRatec));
    m_isProcedure = truthValue(value(IsProcedurec));
    m_profId1 = text(ProfID1c);
    m_shortName = text(ShortNamec);
    m_divisionCode = text(DivisionCodec);
    m_division = text(Divisionc);
    m_procedureType = text(ProcedureTypec);
    m_sectionId = text(SectionIDc);
    m_section = text(Sectionc);
    // A Null sets this flag, unlike FixRate above, where a Null leaves the flag off.
    m_autoMarkUp = unlessN(value(AutoMarkUpc));
    m_form = text(Formc);
    m_labGroup = text(LabGrpc);
    m_common = unlessN(value(Commonc));
    m_confidential = unlessN(value(Confidentialc));
    m_medicareType = text(MedicareTypec);
    m_isoFormCode = text(ISOCodec);
    m_holidayMarkup = truthValue(value(HolidayMarkupc));
    m_supExamId = text(SupplementalExamIDc);
    m_supExam = text(SupplementalExamc);
    m_conversionFactor = number(ConversionFactorc);
    m_cuUnit = text(cuUnitc);
    m_siUnit = text(siUnitc);
    m_descriptiveMaxValue = text(DescriptiveMaxValuec);
    m_descriptiveMinValue = text(DescriptiveMinValuec);
    m_additionalDescription = text(AdditionalDescriptionc);
    m_maleMinValue = number(MaleMinValuec);
    m_maleMaxValue = number(MaleMaxValuec);
    m_femaleMinValue = number(FeMaleMinValuec);
    m_femaleMaxValue = number(FeMaleMaxValuec);
    m_promptData = text(PromptDatac);
    m_promptData2 = text(PromptData2c);
    m_remarks = text(Remarksc);
    m_formType = text(FormTypec);
    m_valueType = text(ValueTypec);
    m_resultName = text(ResultNamec);
    m_withReagent = truthValue(value(WithReagentc));
    m_markupPercentage = number(MarkupPercentagec);
    m_defaultValue = text(DefaultValuec);
    m_operator = text(Operatorc);
    m_maxQty = db::nzInteger(value(MaxQtyc));
    // A result without the Detail column gives false, so the flag is not carried over from the
    // exam before.
    m_detail = m_columnAt[Detailc] >= 0 && truthValue(value(Detailc));
    rs.close();
}

clsLoadExam &ExamLoader()
{
    // The connection is taken once, here. If the session changes its LabConnection later, the
    // record keeps the old one until it is released and made again.
    if (!g_examLoader)
        g_examLoader = std::make_unique<clsLoadExam>(session().LabConnection);
    return *g_examLoader;
}

// A reference got from ExamLoader earlier is dangling after this, so callers must ask for the
// record again.
void ReleaseExamLoader() { g_examLoader.reset(); }

} // namespace core
