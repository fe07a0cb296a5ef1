#pragma once

#include <QString>

class QLineEdit;

namespace formats {

// The boxes in which a screen shows a result form format: its code, its
// description and its pair.
struct FormatBoxes {
    QLineEdit *formCode;
    QLineEdit *description;
    QLineEdit *formType;
    QLineEdit *valueType;
};

// Looks the format code up through the laboratory code search; when a
// format is found the boxes show it and true is returned, otherwise they
// keep what they showed.
bool LookUpFormatInto(const QString &code, const FormatBoxes &boxes);

} // namespace formats
