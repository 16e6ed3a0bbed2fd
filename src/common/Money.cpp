#include "common/Money.h"

#include <cmath>
#include <limits>

std::int64_t roundedDivide(std::int64_t value, std::int64_t divisor, Rounding rounding)
{
    std::int64_t quotient = value / divisor; // truncates toward zero
    const std::int64_t remainder = value % divisor;
    if (remainder == 0 || rounding == Rounding::TowardZero)
        return quotient;
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    const std::int64_t step = value < 0 ? -1 : 1;
    if (twice > divisor)
        return quotient + step;
    if (twice == divisor) {
        if (rounding == Rounding::HalfAwayFromZero || quotient % 2 != 0)
            return quotient + step;
    }
    return quotient;
}

std::optional<Money> Money::fromDouble(double value)
{
    // 2^63 is exact as a double; the range is kept symmetric so that every
    // amount can be negated. NaN fails either test.
    constexpr double limit = 9223372036854775808.0;
    const double raw = std::nearbyint(value * Scale);
    if (!(raw > -limit && raw < limit))
        return std::nullopt;
    return Money(static_cast<std::int64_t>(raw));
}

std::optional<Money> Money::parse(QStringView text, Rounding rounding)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    std::int64_t units = 0;
    std::int64_t fraction = 0; // up to 18 decimal digits kept
    std::int64_t fractionScale = 1;
    bool anyDigit = false;
    bool inFraction = false;
    constexpr std::int64_t maxRaw = std::numeric_limits<std::int64_t>::max();
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' || c == u',') {
            if (inFraction)
                return std::nullopt;
            inFraction = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        anyDigit = true;
        const int digit = c.unicode() - u'0';
        if (!inFraction) {
            if (units > (maxRaw / Scale - digit) / 10)
                return std::nullopt;
            units = units * 10 + digit;
        } else if (fractionScale < 1'000'000'000'000'000'000LL / 10) {
            fraction = fraction * 10 + digit;
            fractionScale *= 10;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // The rules are symmetric, so rounding the magnitude is exact.
    const std::int64_t fractionRaw = fractionScale <= Scale
        ? fraction * (Scale / fractionScale)
        : roundedDivide(fraction, fractionScale / Scale, rounding);
    if (units > (maxRaw - fractionRaw) / Scale)
        return std::nullopt;
    const std::int64_t raw = units * Scale + fractionRaw;
    return Money(negative ? -raw : raw);
}

std::int64_t Money::toCents(Rounding rounding) const
{
    return roundedDivide(m_raw, Scale / 100, rounding);
}

QString Money::toString(int decimals, Rounding rounding) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    std::int64_t unit = 1;
    for (int d = 0; d < decimals; ++d)
        unit *= 10;
    const std::int64_t scaled = roundedDivide(m_raw, Scale / unit, rounding);
    const std::uint64_t magnitude = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled)
                                               : static_cast<std::uint64_t>(scaled);
    QString result = QString::number(magnitude / static_cast<std::uint64_t>(unit));
    if (decimals > 0) {
        result += u'.';
        result += QString::number(magnitude % static_cast<std::uint64_t>(unit))
                      .rightJustified(decimals, u'0');
    }
    if (scaled < 0)
        result.prepend(u'-');
    return result;
}

QString Money::toBrazilianString(Rounding rounding) const
{
    const QString text = toString(2, rounding);
    const bool negative = text.startsWith(u'-');
    const qsizetype point = text.indexOf(u'.');
    const QStringView units = QStringView(text).sliced(negative ? 1 : 0, point - (negative ? 1 : 0));
    QString result = negative ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (i > 0 && (units.size() - i) % 3 == 0)
            result += u'.';
        result += units[i];
    }
    result += u',';
    result += QStringView(text).sliced(point + 1);
    return result;
}
