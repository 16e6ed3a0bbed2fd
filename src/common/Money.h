#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

enum class Rounding {
    HalfEven,         // ties go to the even neighbour (banker's rounding)
    HalfAwayFromZero, // ties go away from zero
    TowardZero,       // truncation
};

// Integer division of value by divisor (> 0) with an explicit rounding rule.
std::int64_t roundedDivide(std::int64_t value, std::int64_t divisor, Rounding rounding);

// Fixed-point money: the value times 10000 in a signed 64-bit integer.
// Conversions to and from text never consult the locale.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t raw) { return Money(raw); }
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents * 100); }
    static constexpr Money fromUnits(std::int64_t units) { return Money(units * Scale); }
    // Nearest representable value, ties to even; nullopt for a value beyond
    // the range (about 922 trillion either way) or not a number.
    static std::optional<Money> fromDouble(double value);

    // Exact parse of "[-+]digits[(.|,)digits]"; more than four decimals are
    // rounded with the given rule. Empty, blank or malformed text, or an
    // amount beyond the range, gives nullopt.
    static std::optional<Money> parse(QStringView text, Rounding rounding = Rounding::HalfEven);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }

    // Whole cents (value x 100) with the given rounding.
    std::int64_t toCents(Rounding rounding = Rounding::HalfEven) const;

    // Decimal text with '.' and the given number of decimals (0..4), e.g. "10.50".
    QString toString(int decimals = 2, Rounding rounding = Rounding::HalfEven) const;
    // Two decimals in the Brazilian form, "1.234,56", whatever the locale.
    QString toBrazilianString(Rounding rounding = Rounding::HalfEven) const;

    constexpr Money operator-() const { return Money(-m_raw); }
    constexpr Money operator+(Money other) const { return Money(m_raw + other.m_raw); }
    constexpr Money operator-(Money other) const { return Money(m_raw - other.m_raw); }
    constexpr Money& operator+=(Money other) { m_raw += other.m_raw; return *this; }
    constexpr Money& operator-=(Money other) { m_raw -= other.m_raw; return *this; }
    constexpr Money operator*(std::int64_t factor) const { return Money(m_raw * factor); }

    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return m_raw == 0; }

private:
    constexpr explicit Money(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};
