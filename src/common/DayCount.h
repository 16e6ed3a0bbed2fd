#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// A date as a day count: whole days since 30/12/1899, the time of day as the
// fraction. 0 means "no date", never that day itself.
using TDateTime = double;

namespace DayCount {

// Julian day number of 30/12/1899, serial 0.
inline constexpr qint64 JulianDayOfZero = 2415019;

// Whole-day serial of a date; an invalid date gives 0.
TDateTime fromDate(QDate date);
// Serial of a wall-clock date and time; the time zone of the value is ignored.
TDateTime fromDateTime(const QDateTime& dateTime);
TDateTime encode(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                 int msec = 0);

// Date part of a serial (the serial's whole days); 0 gives 30/12/1899.
QDate toDate(TDateTime value);
// Time part of a serial, rounded to the millisecond.
QTime toTime(TDateTime value);
// Wall-clock date and time of a serial, returned as a Qt::UTC value so that
// no local-time rule (e.g. a DST gap at midnight) can shift it.
QDateTime toDateTime(TDateTime value);

// Today, or now, on the local wall clock.
TDateTime today();
TDateTime now();

} // namespace DayCount
