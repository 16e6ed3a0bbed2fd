/*
 * Tests DayCount's serial day numbers, where 30 December 1899 is day 0 and the time of day is the
 * fraction. Each case is checked in both directions. The tests also cover an invalid date, serials
 * before that epoch, and conversion under a process time zone whose midnight was skipped.
 */
#include "common/DayCount.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(DayCount, SerialsOfKnownDates)
{
    struct Case {
        int y, m, d;
        double serial;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},     {1900, 1, 1, 2},
        {1997, 10, 7, 35710},  {2025, 2, 22, 45710},  {2000, 7, 3, 36710},
        {1899, 12, 29, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_DOUBLE_EQ(DayCount::fromDate(QDate(c.y, c.m, c.d)), c.serial);
        EXPECT_EQ(DayCount::toDate(c.serial), QDate(c.y, c.m, c.d));
    }
    // A default QDate is invalid, and it converts to 0, the same serial as the epoch itself.
    EXPECT_DOUBLE_EQ(DayCount::fromDate(QDate()), 0);
}

TEST(DayCount, TimeIsTheFraction)
{
    const TDateTime t = DayCount::encode(2025, 2, 22, 18, 0, 0);
    // 18:00 is three quarters of a day, so the serial is 45710 + 0.75.
    EXPECT_DOUBLE_EQ(t, 45710.75);
    EXPECT_EQ(DayCount::toDateTime(t), QDateTime(QDate(2025, 2, 22), QTime(18, 0), Qt::UTC));
    EXPECT_EQ(DayCount::toTime(DayCount::encode(2025, 2, 22, 23, 59, 59)), QTime(23, 59, 59));
    // Before the epoch the fraction counts forward from the day's start.
    EXPECT_DOUBLE_EQ(DayCount::encode(1899, 12, 29, 6, 0, 0), -1.25);
    // The integer part -1 picks 29 December, and the 0.25 adds six hours; -1.25 is not read as 28
    // December plus 0.75.
    EXPECT_EQ(DayCount::toDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
}

TEST(DayCount, MidnightThatDidNotExistLocallyStillConverts)
{
    // 04/11/2018 had no 00:00 in Brasília (DST began); the naive conversion
    // must not care about the process time zone.
    setenv("TZ", "America/Sao_Paulo", 1);
    // tzset makes the C library reread TZ, so local-time conversions in this process really follow
    // São Paulo.
    tzset();
    const TDateTime serial = DayCount::fromDate(QDate(2018, 11, 4));
    EXPECT_EQ(DayCount::toDateTime(serial).date(), QDate(2018, 11, 4));
    EXPECT_EQ(DayCount::toDateTime(serial).time(), QTime(0, 0));
    unsetenv("TZ");
    // Rereading after unsetenv keeps the later tests in this program from running in São Paulo
    // time.
    tzset();
}
