/*
 * Converts between Qt dates and times and the double day-count serial. The whole part of a serial
 * is the Julian day minus the Julian day of 30/12/1899, and the fraction is the time of day. Every
 * conversion works on the wall clock: a time zone is ignored on the way in, and results come back
 * as Qt::UTC values.
 */
#include "common/DayCount.h"

#include <cmath>

namespace DayCount {

TDateTime fromDate(QDate date)
{
    // An invalid date maps to 0, the same serial that means "no date".
    if (!date.isValid())
        return 0;
    return static_cast<TDateTime>(date.toJulianDay() - JulianDayOfZero);
}

static double timeFraction(QTime time)
{
    if (!time.isValid())
        return 0;
    // Example: 06:00 is 21,600,000 ms, which gives 0.25.
    return time.msecsSinceStartOfDay() / 86'400'000.0;
}

TDateTime fromDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const TDateTime days = fromDate(dateTime.date());
    const double fraction = timeFraction(dateTime.time());
    // Before 30/12/1899 the time stays a positive fraction, subtracted from
    // the (negative) day, so the whole part is still the day: -1.25 is
    // 29/12/1899 06:00.
    return days < 0 ? days - fraction : days + fraction;
}

TDateTime encode(int year, int month, int day, int hour, int minute, int second, int msec)
{
    // Built as UTC, so no local-time rule can move the wall clock before it is converted.
    return fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC));
}

QDate toDate(TDateTime value)
{
    // trunc rounds toward zero, matching how negative serials are built: -1.25 truncates to -1,
    // which is 29/12/1899.
    const auto days = static_cast<qint64>(std::trunc(value));
    return QDate::fromJulianDay(days + JulianDayOfZero);
}

QTime toTime(TDateTime value)
{
    // fabs undoes the subtraction used for days before zero, so -1.25 gives a fraction of 0.25,
    // which is 06:00.
    double fraction = std::fabs(value - std::trunc(value));
    auto msecs = static_cast<int>(std::llround(fraction * 86'400'000.0));
    // A fraction just below 1 can round to a full day, which is not a valid QTime. It is held at
    // 23:59:59.999 instead of moving to the next day.
    if (msecs >= 86'400'000)
        msecs = 86'400'000 - 1;
    return QTime::fromMSecsSinceStartOfDay(msecs);
}

QDateTime toDateTime(TDateTime value)
{
    return QDateTime(toDate(value), toTime(value), Qt::UTC);
}

TDateTime today()
{
    return fromDate(QDate::currentDate());
}

TDateTime now()
{
    const QDateTime local = QDateTime::currentDateTime();
    // The local date and time are relabelled as UTC without being converted, so fromDateTime sees
    // the wall clock.
    return fromDateTime(QDateTime(local.date(), local.time(), Qt::UTC));
}

} // namespace DayCount
