/*
 * Runs a format code through the laboratory code search and, on a match, keeps the record in
 * core::LabCodeRecord and copies four of its fields into the caller's boxes, whose pointers must
 * not be null.
 */
#include "formats/formatboxes.h"

#include "core/modLab.h"

#include <QLineEdit>

namespace formats {

bool LookUpFormatInto(const QString &code, const FormatBoxes &boxes)
{
    const hospital::CodeRecord format = core::SearchLabCode(7, code, QString());
    if (!core::LabCodeFound)
        return false;
    core::LabCodeRecord = format;
    boxes.formCode->setText(format.text(QStringLiteral("FormCode")));
    boxes.description->setText(format.text(QStringLiteral("Description")));
    boxes.formType->setText(format.text(QStringLiteral("FormType")));
    boxes.valueType->setText(format.text(QStringLiteral("ValueType")));
    return true;
}

} // namespace formats
