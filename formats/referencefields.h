#pragma once

#include <QList>
#include <QString>

namespace core {
class clsLoadExam;
}

// An exam's reference fields (its normal values, units, conversion and
// cut-off) as the format assignment holds them, and the columns of each
// entry-grid layout on which they are edited.
namespace formats {

// Values 4 to 18 of the assignment's save, in that order.
struct ReferenceFields {
    QString DescriptiveMinValue;
    QString DescriptiveMaxValue;
    QString AdditionalDescription;
    double MaleMinValue = 0;
    double MaleMaxValue = 0;
    double FeMaleMinValue = 0;
    double FeMaleMaxValue = 0;
    QString cuUnit;
    QString siUnit;
    double ConversionFactor = 0;
    QString PromptData;
    QString Remarks;
    QString PromptData2;
    QString DefaultValue;
    QString Operator;

    // The fields of the exam record as loaded.
    static ReferenceFields fromExam(const core::clsLoadExam &exam);
};

// Which reference field a grid column carries; None for a column that
// carries no field (its cell starts empty and nothing is read back from it).
enum class Field {
    None,
    DescriptiveMinValue,
    DescriptiveMaxValue,
    MaleMinValue,
    MaleMaxValue,
    FeMaleMinValue,
    FeMaleMaxValue,
    cuUnit,
    siUnit,
    ConversionFactor,
    Operator,
};

struct GridColumn {
    QString heading;
    Field field = Field::None;
    int widthTwips = -1; // -1: the width the grid has
    bool locked = false;
};

// The columns of an entry-grid layout, left to right: layouts 1, 7, 8, 10,
// 11 and 13. Layout 9 has none of its own (the grid keeps what it held),
// and so has any layout that is no grid.
QList<GridColumn> gridColumnsOf(int layoutCode);

// True for the grid layouts whose columns are read back at a save; layout
// 10 gives back only its unit, layout 9 nothing.
bool readsGridBack(int layoutCode);

// A field as the grid shows it: numbers as plain decimal text ("0", "13.5",
// "0.0555").
QString fieldText(const ReferenceFields &values, Field field);

// Puts a cell's text into the field. A number field takes a number; a text
// that is no number leaves the field as it was and gives false.
bool setField(ReferenceFields &values, Field field, const QString &text);

// A number as the grid and the save send it: plain decimal text, no
// exponent, no trailing zeros ("0", "1.32", "0.0259").
QString decimalText(double value);

} // namespace formats
