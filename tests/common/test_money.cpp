/*
 * Tests Money, an amount held as a 64-bit count of ten-thousandths (raw 105000 is 10.50), under
 * the Brazilian C locale set by the test main. The tests cover parsing wire text, cents rounding
 * under three rules, conversion from double, the limits of the range, and the dotted and Brazilian
 * written forms.
 */
#include "common/Money.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

TEST(Money, RunsUnderBrazilianLocale)
{
    // Without this guard, a locale that failed to load would let the other tests pass without
    // showing that they ignore the locale.
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(current, "pt_BR.UTF-8") << "scripts/setup generates the locale";
}

TEST(Money, ParsesAndWritesWireAmountsExactly)
{
    struct Case {
        const char* text;
        std::int64_t raw;
        const char* written;
    };
    // A comma also works as the decimal point, and surrounding spaces are dropped. A fifth decimal
    // rounds to four: 0.12345 is 1234.5 ten-thousandths, and the tie goes to even, giving 1234.
    const Case cases[] = {
        {"10.50", 105000, "10.50"},
        {"1234.5", 12345000, "1234.50"},
        {"0.01", 100, "0.01"},
        {"100000000.00", 1000000000000, "100000000.00"},
        {"10,50", 105000, "10.50"},
        {"-3.2", -32000, "-3.20"},
        {"  7 ", 70000, "7.00"},
        {".5", 5000, "0.50"},
        {"0.12345", 1234, "0.12"},  // fifth decimal: tie goes to even (4)
        {"0.12355", 1236, "0.12"},  // ... and here to 6
        {"0.123451", 1235, "0.12"}, // above the tie
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Money::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->raw(), c.raw);
        EXPECT_EQ(parsed->toString(2), QString::fromLatin1(c.written));
    }
}

TEST(Money, RejectsMalformedText)
{
    // An inner space, an exponent, a second point and a lone sign all fail, as does blank text.
    for (const char* text : {"", "   ", "-", "1.2.3", "1e5", "abc", "12a", "1 000", "+"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Money::parse(QString::fromLatin1(text)).has_value());
    }
}

TEST(Money, RoundsToCentsWithTheChosenRule)
{
    struct Case {
        std::int64_t raw;
        std::int64_t halfEven, halfAway, towardZero;
    };
    // Raw 1234550 is 12345.50 cents. HalfEven and HalfAwayFromZero both give 12346, and TowardZero
    // drops the half.
    const Case cases[] = {
        {1234540, 12345, 12345, 12345}, // 123,454
        {1234550, 12346, 12346, 12345}, // 123,455 -> even neighbour is 12346
        {1234450, 12344, 12345, 12344}, // 123,445 -> even neighbour is 12344
        {50, 0, 1, 0},                  // 0,005
        {-1234550, -12346, -12346, -12345},
        {-50, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const Money m = Money::fromRaw(c.raw);
        EXPECT_EQ(m.toCents(Rounding::HalfEven), c.halfEven);
        EXPECT_EQ(m.toCents(Rounding::HalfAwayFromZero), c.halfAway);
        EXPECT_EQ(m.toCents(Rounding::TowardZero), c.towardZero);
    }
}

TEST(Money, ConvertsFromDoubleToTheNearestTenThousandth)
{
    EXPECT_EQ(Money::fromDouble(10.5)->raw(), 105000);
    // 0.1 + 0.2 is slightly above 0.3 as a double, but it rounds to the nearest ten-thousandth as
    // 3000. -1.23456 is -12345.6, which gives -12346.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2)->raw(), 3000);
    EXPECT_EQ(Money::fromDouble(-1.23456)->raw(), -12346);
    EXPECT_EQ(Money::parse(u"123.45")->toString(4), QStringLiteral("123.4500"));
    // Raw -5 is -0.0005, which rounds to zero and is written without a minus sign.
    EXPECT_EQ(Money::fromRaw(-5).toString(0), QStringLiteral("0"));
}

TEST(Money, RefusesAmountsBeyondItsRange)
{
    // 922337203685477.5807 is the largest amount; building anything past it
    // in the 64-bit integer would be undefined.
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(Money::parse(u"922337203685477.5807")->raw(), largest);
    EXPECT_EQ(Money::parse(u"-922337203685477.5807")->raw(), -largest);
    // ".58075" is refused too: 5807.5 ten-thousandths ties, and half-even takes it to 5808, one
    // past the largest.
    for (const char* text : {"922337203685477.5808", "922337203685477.58075", "922337203685478",
                             "-922337203685479", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Money::parse(QString::fromLatin1(text)).has_value());
    }

    // 9e14 is 9×10^18 ten-thousandths, still below the int64 maximum of about 9.22×10^18.
    EXPECT_EQ(Money::fromDouble(9e14)->raw(), 9000000000000000000);
    EXPECT_EQ(Money::fromDouble(-9e14)->raw(), -9000000000000000000);
    for (double value : {922337203685477.6, -922337203685477.6, 1e300, -1e19,
                         std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(Money::fromDouble(value).has_value());
    }
}

TEST(Money, WritesTheBrazilianFormWhateverTheLocale)
{
    // Dots group thousands and a comma marks the decimals, whatever the C locale says.
    EXPECT_EQ(Money::parse(u"1234567.89")->toBrazilianString(), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(Money::parse(u"123.45")->toBrazilianString(), QStringLiteral("123,45"));
    EXPECT_EQ(Money::parse(u"-1234.5")->toBrazilianString(), QStringLiteral("-1.234,50"));
    EXPECT_EQ(Money::parse(u"-0.5")->toBrazilianString(), QStringLiteral("-0,50"));
    // Raw 50 is 0,005. The default rule writes 0,00, and HalfAwayFromZero rounds it up to 0,01.
    EXPECT_EQ(Money::fromRaw(50).toBrazilianString(), QStringLiteral("0,00"));
    EXPECT_EQ(Money::fromRaw(50).toBrazilianString(Rounding::HalfAwayFromZero), QStringLiteral("0,01"));
}
