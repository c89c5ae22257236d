#pragma once
// An amount of money or points: a 64-bit whole number of hundredths, as the
// shop database stores it. Sums and differences are exact; only a division
// (a percentage, a whole 元 or point) rounds, and always by Money::divide.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromHundredths(qint64 hundredths) { return Money(hundredths); }
    static constexpr Money whole(qint64 units) { return Money(units * 100); }

    constexpr qint64 hundredths() const { return m_hundredths; }
    constexpr bool isZero() const { return m_hundredths == 0; }

    // A box's or a settings file's text: blanks around it, an optional sign,
    // digits with at most one "." ("12.5", "-.5", "3.", "0.62"); no grouping,
    // no exponent. Digits past the hundredths are rounded by the shop's rule
    // ("0.625" is 0.62). Nothing for any other text or an amount too large.
    static std::optional<Money> parse(const QString &text);
    // The value of a panel box: the number its text begins with
    // (NumberText::leadingDecimal), 0 when it begins with none; places past
    // the hundredths are rounded by the shop's rule.
    static Money leading(const QString &text);

    // The amount as a box, a receipt, a report and the settings files show it:
    // no grouping, no trailing zeros, no point for a whole amount
    // ("2", "0.62", "3.3", "-12.5").
    QString text() const;

    // The amount in whole 元 (or points), by the shop's rule.
    qint64 roundedToWhole() const { return divide(m_hundredths, 100); }

    // The shop's one rounding rule, for every amount it credits, charges or
    // shows: num / den to the nearest whole number, an exact half to the even
    // neighbour (2.5 is 2, 3.5 is 4, -2.5 is -2). den must be above 0.
    static qint64 divide(qint64 num, qint64 den);

    // A value read from a money column: whole hundredths. Null reads 0; a
    // number with a fraction (a REAL column not yet upgraded, an expression)
    // is taken as hundredths rounded by the shop's rule, never truncated.
    static Money fromColumn(const QVariant &v);
    // The value a money column stores, for a bound parameter.
    QVariant toColumn() const { return QVariant(m_hundredths); }

    constexpr Money operator-() const { return Money(-m_hundredths); }
    constexpr Money operator+(Money o) const { return Money(m_hundredths + o.m_hundredths); }
    constexpr Money operator-(Money o) const { return Money(m_hundredths - o.m_hundredths); }
    constexpr Money operator*(qint64 n) const { return Money(m_hundredths * n); }
    Money &operator+=(Money o) { m_hundredths += o.m_hundredths; return *this; }
    Money &operator-=(Money o) { m_hundredths -= o.m_hundredths; return *this; }
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    explicit constexpr Money(qint64 hundredths) : m_hundredths(hundredths) {}
    qint64 m_hundredths = 0;
};

Q_DECLARE_METATYPE(Money)
