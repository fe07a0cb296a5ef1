#include "charging/requestheader.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace charging {

QLabel *requestEntryTitle(QWidget *screen, const QString &text, const QRect &place)
{
    auto *header = new QLabel(text, screen);
    header->setObjectName(QStringLiteral("lblHeader_0"));
    header->setGeometry(place);
    QFont big = header->font();
    big.setPointSize(16);
    big.setBold(true);
    header->setFont(big);
    QPalette navy = header->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    header->setPalette(navy);
    return header;
}

void fillRequestCategories(QComboBox *transplant, QComboBox *dialysis)
{
    transplant->clear();
    transplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    transplant->setCurrentIndex(0);
    dialysis->clear();
    dialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    dialysis->setCurrentIndex(0);
}

void doctorCodeChanged(QLineEdit *doctorId, QLineEdit *doctorName)
{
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
