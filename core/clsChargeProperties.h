#pragma once

#include <QString>

namespace core {

// The details of one item charged on a charge slip: how many, the
// examination's name, the amount and the kind of charge line ("LB" the exam,
// "MD" a reader's fee). A look-up that finds nothing keeps what the last
// successful one found.
class clsChargeProperties {
public:
    // Throws db::DbError when the database call fails.
    bool GetDetailsProp(const QString &CSNum, const QString &ItemID);

    qint16 Quantity() const { return m_quantity; }
    QString ExamName() const { return m_examName; }
    double Amount() const { return m_amount; }
    QString RevenueID() const { return m_revenueId; }

private:
    qint16 m_quantity = 0;
    QString m_examName;
    double m_amount = 0;
    QString m_revenueId;
};

} // namespace core
