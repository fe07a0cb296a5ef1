#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace core {

// A patient's discount on an item, from the discount procedures that the
// radiology department keeps and the patient's social-service
// classification. Every query runs on the session's connection of the moment;
// the connection given is kept only.
class clsComputeDiscount {
public:
    void setConnection(db::ConnectionPtr connection) { m_connection = std::move(connection); }
    void setHospNum(const QString &v) { m_hospNum = v; }
    void setIdNum(const QString &v) { m_idNum = v; }
    void setRevenueID(const QString &v) { m_revenueId = v; }

    QString DiscountType() const { return m_discountType; }
    QString MSSClassification() const { return m_mss; }

    double NetAmount(const QString &strItemId);
    double DiscountAmount(const QString &strItemId);
    double ItemPrice(const QString &strItemId);

    void getDiscountType();
    void getMSSClassification();
    QString DiscountName();

    static QString discountName(const QString &type);

private:
    db::Recordset discount(const QString &item);

    db::ConnectionPtr m_connection;
    QString m_hospNum;
    QString m_idNum;
    QString m_revenueId;
    QString m_discountType;
    QString m_mss;
    double m_netAmount = 0;
    double m_discountAmount = 0;
};

// The time passed since a start, as text: 1 the seconds within the minute,
// 2 the whole minutes, 3 the whole hours, 4 hours, minutes and seconds.
class ElapseTimer {
public:
    static QString Elapsed(const QDateTime &tmrStartTime, int timeDisPlay);
    // The same against a given "now", for tests.
    static QString Elapsed(const QDateTime &tmrStartTime, int timeDisPlay, const QDateTime &now);
};

} // namespace core
