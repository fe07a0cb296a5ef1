/*
 * Lays out a small fixed-size window of read-only amount boxes and fills them from the amounts its
 * opener has set. The constructor builds the boxes empty and centres the window; Form_Load does
 * the formatting and filling, so an amount set after it has run does not appear until it runs
 * again. No figure is worked out from another here: the balance and the net bill agree with the
 * rest only as far as the opener's amounts do.
 */
#include "patients/frmCdfViewing.h"

#include "core/money.h"
#include "platform/ui/twips.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

namespace patients {

frmCdfViewing::frmCdfViewing(QWidget *parent) : ui::Screen(parent, ui::WindowKind::ToolWindow)
{
    setWindowTitle(QStringLiteral("CDF"));
    setFixedSize(ui::twipsSize(4800, 3300));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    Label6 = new QLabel(QStringLiteral("CDF Details"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setMinimumHeight(ui::twipsToPixels(420));
    Label6->setStyleSheet(QStringLiteral("background: #000080; color: white; font: bold 11pt; padding-left: 6px;"));
    layout->addWidget(Label6);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(12, 6, 12, 6);
    const auto row = [&](int r, const QString &caption, const QString &name) {
        auto *l = new QLabel(caption, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        grid->addWidget(l, r, 0);
        grid->addWidget(box, r, 1);
        return box;
    };
    txtHospBill = row(0, QStringLiteral("Hospital Bill :"), QStringLiteral("txtHospBill"));
    txtTotalCDF = row(1, QStringLiteral("Total CDF :"), QStringLiteral("txtTotalCDF"));
    txtPaidCDF = row(2, QStringLiteral("Utilized CDF :"), QStringLiteral("txtPaidCDF"));
    txtCDFBalance = row(3, QStringLiteral("CDF Balance :"), QStringLiteral("txtCDFBalance"));
    txtNetHospBill = row(4, QStringLiteral("Net Hosp. Bill After CDF :"), QStringLiteral("txtNetHospBill"));
    layout->addLayout(grid);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    buttons->addSpacing(12);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    setCancelButton(cmdClose);

    // Half the window's own size is taken off the centre of the free screen area, so that the
    // middle of the window lands there and not its top left corner.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The sign is tested on the converted centavos, not on the double, so an amount that converts to
// zero gets no parentheses. For -20 the value is -2000 centavos; it is negated before it becomes
// text, so no minus sign appears inside the parentheses. An amount too large for Money gives an
// empty box.
QString frmCdfViewing::formatAmount(double amount)
{
    try {
        const core::Money m = core::Money::fromDouble(amount);
        return m.centavos() < 0 ? QLatin1Char('(') + (-m).toGroupedString() + QLatin1Char(')') : m.toGroupedString();
    } catch (const std::overflow_error &) {
        return {}; // no amount a bill can hold
    }
}

void frmCdfViewing::Form_Load()
{
    txtHospBill->setText(formatAmount(m_hospBill));
    txtTotalCDF->setText(formatAmount(m_totalCDF));
    txtPaidCDF->setText(formatAmount(m_paidCDF));
    txtCDFBalance->setText(formatAmount(m_cdfBalance));
    txtNetHospBill->setText(formatAmount(m_netHospBill));
}

} // namespace patients
