#include "common/Money.h"

#include "common/Digitos.h"

#include <cmath>
#include <iterator>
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

namespace {

// The digits of a scaled amount, `decimals` of them after `point`, the units
// grouped by threes with `group` unless it is 0. Written into a buffer from
// the end: both forms come out of reports and JSON by the hundred thousand.
QString formatScaled(std::int64_t scaled, std::uint64_t unit, int decimals, char16_t point,
                     char16_t group)
{
    const std::uint64_t magnitude = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled)
                                               : static_cast<std::uint64_t>(scaled);
    // 20 digits, 6 separators, 4 decimals, the point and the sign.
    char16_t buffer[40];
    char16_t* const end = buffer + std::size(buffer);
    char16_t* p = end;
    if (decimals > 0) {
        p = DigitosAntes(p, magnitude % unit, decimals);
        *--p = point;
    }
    std::uint64_t units = magnitude / unit;
    int written = 0;
    do {
        if (group != 0 && written > 0 && written % 3 == 0)
            *--p = group;
        *--p = static_cast<char16_t>(u'0' + units % 10);
        units /= 10;
        ++written;
    } while (units > 0);
    if (scaled < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

} // namespace

QString Money::toString(int decimals, Rounding rounding) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    std::int64_t unit = 1;
    for (int d = 0; d < decimals; ++d)
        unit *= 10;
    return formatScaled(roundedDivide(m_raw, Scale / unit, rounding),
                        static_cast<std::uint64_t>(unit), decimals, u'.', 0);
}

QString Money::toBrazilianString(Rounding rounding) const
{
    return formatScaled(roundedDivide(m_raw, Scale / 100, rounding), 100, 2, u',', u'.');
}
