/*
 * Sets up the category lists and the doctor's boxes that request-entry screens share; it keeps no
 * state and works only on the widgets passed in.
 */
#include "charging/requestheader.h"

#include <QComboBox>
#include <QLineEdit>

namespace charging {

void fillRequestCategories(QComboBox *transplant, QComboBox *dialysis)
{
    // Clearing first keeps a second call from doubling the entries.
    transplant->clear();
    transplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    transplant->setCurrentIndex(0);
    dialysis->clear();
    dialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    dialysis->setCurrentIndex(0);
}

void doctorCodeChanged(QLineEdit *doctorId, QLineEdit *doctorName)
{
    // The comparison is exact, so an empty code also shuts the name box; the name already in it
    // stays.
    if (doctorId->text() != QLatin1String("0")) {
        doctorName->setEnabled(false);
        return;
    }
    doctorName->clear();
    doctorName->setEnabled(true);
    if (doctorName->isVisible())
        doctorName->setFocus(Qt::OtherFocusReason);
}

} // namespace charging
