#pragma once

#include "platform/ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace patients {

// A small read-only box of a patient's hospital bill and the CDF applied to
// it. The opener sets the five amounts, then shows it; they stay until set
// again. No screen of this build opens it.
class frmCdfViewing : public ui::Screen {
    Q_OBJECT
    // Set before the box shows; reading gives the amount set.
    Q_PROPERTY(double HospBill READ HospBill WRITE setHospBill)
    Q_PROPERTY(double TotalCDF READ TotalCDF WRITE setTotalCDF)
    Q_PROPERTY(double PaidCDF READ PaidCDF WRITE setPaidCDF)
    Q_PROPERTY(double CDFBalance READ CDFBalance WRITE setCDFBalance)
    Q_PROPERTY(double NetHospBill READ NetHospBill WRITE setNetHospBill)

public:
    explicit frmCdfViewing(QWidget *parent = nullptr);

    double HospBill() const { return m_hospBill; }
    void setHospBill(double amount) { m_hospBill = amount; }
    double TotalCDF() const { return m_totalCDF; }
    void setTotalCDF(double amount) { m_totalCDF = amount; }
    double PaidCDF() const { return m_paidCDF; }
    void setPaidCDF(double amount) { m_paidCDF = amount; }
    double CDFBalance() const { return m_cdfBalance; }
    void setCDFBalance(double amount) { m_cdfBalance = amount; }
    double NetHospBill() const { return m_netHospBill; }
    void setNetHospBill(double amount) { m_netHospBill = amount; }

    // "1,234.50"; a negative amount in parentheses, "(20.00)".
    static QString formatAmount(double amount);

    void Form_Load() override;

    QLabel *Label6;
    QLineEdit *txtHospBill;
    QLineEdit *txtTotalCDF;
    QLineEdit *txtPaidCDF;
    QLineEdit *txtCDFBalance;
    QLineEdit *txtNetHospBill;
    QPushButton *cmdClose;

private:
    double m_hospBill = 0;
    double m_totalCDF = 0;
    double m_paidCDF = 0;
    double m_cdfBalance = 0;
    double m_netHospBill = 0;
};

} // namespace patients
