/*
 * Holds an exam's reference values apart from the exam object and converts them to and from grid
 * text. gridColumnsOf tells which field each column of a layout carries; fieldText then gives the
 * cell's text and setField takes it back. Both find the member through numberField or textField,
 * so a field belongs to one of these two and is treated as number or text accordingly.
 */
#include "formats/referencefields.h"

#include "core/clsLoadExam.h"

#include <cmath>

namespace formats {

// Copies all fifteen fields. Five of them, AdditionalDescription, PromptData, Remarks, PromptData2
// and DefaultValue, have no entry in Field and so cannot be reached through a grid column.
ReferenceFields ReferenceFields::fromExam(const core::clsLoadExam &exam)
{
    ReferenceFields v;
    v.DescriptiveMinValue = exam.DescriptiveMinValue();
    v.DescriptiveMaxValue = exam.DescriptiveMaxValue();
    v.AdditionalDescription = exam.AdditionalDescription();
    v.MaleMinValue = exam.MaleMinValue();
    v.MaleMaxValue = exam.MaleMaxValue();
    v.FeMaleMinValue = exam.FeMaleMinValue();
    v.FeMaleMaxValue = exam.FeMaleMaxValue();
    v.cuUnit = exam.cuUnit();
    v.siUnit = exam.siUnit();
    v.ConversionFactor = exam.ConversionFactor();
    v.PromptData = exam.PromptData();
    v.Remarks = exam.Remarks();
    v.PromptData2 = exam.PromptData2();
    v.DefaultValue = exam.DefaultValue();
    v.Operator = exam.Operator();
    return v;
}

// Headings are not unique: layout 8 has "MaxValue" twice and layout 11 "Unit" twice. A column has
// to be found by position or field, not by heading.
QList<GridColumn> gridColumnsOf(int layoutCode)
{
    switch (layoutCode) {
    case 1:
        return {{QStringLiteral("MaleMinValue"), Field::MaleMinValue, 2000},
                {QStringLiteral("MaleMaxValue"), Field::MaleMaxValue, 2000},
                {QStringLiteral("FemaleMinValue"), Field::FeMaleMinValue, 2000},
                {QStringLiteral("FemaleMaxValue"), Field::FeMaleMaxValue, 2000},
                {QStringLiteral("Unit"), Field::cuUnit}};
    case 7:
        // These two columns carry text fields, so setField accepts words here as well as numbers.
        return {{QStringLiteral("Male"), Field::DescriptiveMinValue, 3000},
                {QStringLiteral("Female"), Field::DescriptiveMaxValue, 3000},
                {QStringLiteral("Unit"), Field::cuUnit, 3000}};
    case 8:
        // "SI Unit" carries cuUnit and "C. Unit" siUnit, as the sheets that
        // print these exams read them.
        return {{QStringLiteral("MaleMinValue"), Field::MaleMinValue, 1600},
                {QStringLiteral("MaxValue"), Field::MaleMaxValue, 1600},
                {QStringLiteral("FemaleMinValue"), Field::FeMaleMinValue, 1600},
                {QStringLiteral("MaxValue"), Field::FeMaleMaxValue, 1600},
                {QStringLiteral("SI Unit"), Field::cuUnit},
                {QStringLiteral("Factor"), Field::ConversionFactor},
                {QStringLiteral("C. Unit"), Field::siUnit},
                {QStringLiteral("Operator"), Field::Operator}};
    case 10:
        return {{QStringLiteral("MaleValue"), Field::None, -1, true},
                {QStringLiteral("FeMaleValue"), Field::None, -1, true},
                {QStringLiteral("Unit"), Field::cuUnit}};
    case 11:
        return {{QStringLiteral("Conventional"), Field::DescriptiveMinValue},
                {QStringLiteral("SI"), Field::DescriptiveMaxValue},
                {QStringLiteral("Unit"), Field::cuUnit},
                {QStringLiteral("Unit"), Field::siUnit},
                {QStringLiteral("Conversion Factor"), Field::ConversionFactor},
                {QStringLiteral("Operator"), Field::Operator}};
    case 13:
        // "Result" and "Remarks" are locked and carry no field; this "Remarks" is not
        // ReferenceFields::Remarks.
        return {{QStringLiteral("Result"), Field::None, 3000, true},
                {QStringLiteral("Unit"), Field::cuUnit, 3000},
                {QStringLiteral("Remarks"), Field::None, 3000, true}};
    default: return {};
    }
}

// The cases must agree with those of gridColumnsOf, which has columns for exactly these layouts.
bool readsGridBack(int layoutCode)
{
    switch (layoutCode) {
    case 1:
    case 7:
    case 8:
    case 10:
    case 11:
    case 13: return true;
    default: return false;
    }
}

QString decimalText(double value)
{
    // Infinity and NaN have no decimal form and are written as zero.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Ten decimals are the limit: 13.5 becomes "13.5000000000" and is trimmed to "13.5", while
    // 0.00000000001 ends as "0".
    QString s = QString::number(value, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        // Stops at the point, so zeros before it survive: "100.0000000000" becomes "100." and then
        // "100".
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative number such as -0.00000000001 rounds to "-0.0000000000" and is trimmed to
    // "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

namespace {

double *numberField(ReferenceFields &v, Field field)
{
    switch (field) {
    case Field::MaleMinValue: return &v.MaleMinValue;
    case Field::MaleMaxValue: return &v.MaleMaxValue;
    case Field::FeMaleMinValue: return &v.FeMaleMinValue;
    case Field::FeMaleMaxValue: return &v.FeMaleMaxValue;
    case Field::ConversionFactor: return &v.ConversionFactor;
    default: return nullptr;
    }
}

QString *textField(ReferenceFields &v, Field field)
{
    switch (field) {
    case Field::DescriptiveMinValue: return &v.DescriptiveMinValue;
    case Field::DescriptiveMaxValue: return &v.DescriptiveMaxValue;
    case Field::cuUnit: return &v.cuUnit;
    case Field::siUnit: return &v.siUnit;
    case Field::Operator: return &v.Operator;
    default: return nullptr;
    }
}

} // namespace

QString fieldText(const ReferenceFields &values, Field field)
{
    // The cast lets reading share the two finders with setField; the pointers are only read
    // through here.
    auto &v = const_cast<ReferenceFields &>(values);
    if (const double *n = numberField(v, field))
        return decimalText(*n);
    if (const QString *t = textField(v, field))
        return *t;
    return {};
}

// Text fields take the cell as it stands, spaces included; only number fields are trimmed and
// checked.
bool setField(ReferenceFields &values, Field field, const QString &text)
{
    if (double *n = numberField(values, field)) {
        // An empty cell is 0, as a cleared number reads.
        const QString t = text.trimmed();
        if (t.isEmpty()) {
            *n = 0;
            return true;
        }
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return false;
        *n = d;
        return true;
    }
    if (QString *t = textField(values, field)) {
        *t = text;
        return true;
    }
    // A column with Field::None ends here: its text is dropped, and that does not count as an
    // error.
    return true;
}

} // namespace formats
