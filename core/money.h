#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace core {

// An amount of pesos held exactly, in centavos. Prices, fees and line totals
// are kept in this form from the exam's rates to the charge, so that sums and
// quantities never pick up the errors of binary fractions. Amounts that come
// as doubles (NUMERIC columns read from SQLite, numbers typed into a grid)
// become money once, at the boundary, rounded to the centavo.
class Money {
public:
    constexpr Money() = default;

    static constexpr Money fromCentavos(qint64 centavos) { return Money(centavos); }
    // Rounded to the centavo, halves away from zero, from the amount written
    // with 15 significant digits: 1.005 gives 1.01 although the double lies
    // just below it. Throws std::overflow_error for amounts no peso count can
    // hold (and for infinities and NaN).
    static Money fromDouble(double amount);
    // "1234.5", "-12.30", "1,234.56", " 7 "; empty or unreadable text, or
    // more than two decimals, gives nothing.
    static std::optional<Money> fromText(const QString &text);

    constexpr qint64 centavos() const { return m_centavos; }
    double toDouble() const;
    // Two decimals, no grouping: "1234.50", "-0.75", "0.00".
    QString toString() const;
    // Two decimals with thousands grouped: "1,234.50".
    QString toGroupedString() const;
    // The shortest plain form: "150", "12.5", "0.25".
    QString toPlainText() const;

    // The whole number of pesos, halves to the even number: 150.50 gives
    // 150, 151.50 gives 152.
    qint64 wholePesosHalfEven() const;

    constexpr bool isZero() const { return m_centavos == 0; }

    constexpr Money operator-() const { return Money(-m_centavos); }
    constexpr Money &operator+=(Money other)
    {
        m_centavos += other.m_centavos;
        return *this;
    }
    constexpr Money &operator-=(Money other)
    {
        m_centavos -= other.m_centavos;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    // A line: the price times a whole quantity.
    friend constexpr Money operator*(Money a, qint64 quantity) { return Money(a.m_centavos * quantity); }
    friend constexpr Money operator*(qint64 quantity, Money a) { return a * quantity; }

    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    constexpr explicit Money(qint64 centavos) : m_centavos(centavos) {}
    qint64 m_centavos = 0;
};

} // namespace core
