// Day numbers, time values and the packed TIME form.
#include "platform/DateTime.h"

#include <QDateTime>

namespace ven {

namespace {
using namespace std::chrono;
// sys_days of 1 January 1801 minus the day number it has.
const sys_days kDayZero = sys_days(year(1801) / January / 1) - days(kFirstDay);
} // namespace

// Counts days from kDayZero without checking the range, so 1 January 1801 gives kFirstDay (4) and
// 31 December 1800 gives 3.
int32_t dayNumberUnchecked(year_month_day date)
{
    return static_cast<int32_t>((sys_days(date) - kDayZero).count());
}

year_month_day calendarDateUnchecked(int32_t day)
{
    return year_month_day(kDayZero + days(day));
}

int32_t dayNumber(year_month_day date)
{
    // Dates that do not exist, such as 31 February, are turned away before any counting.
    if (!date.ok())
        return kNoDate;
    int32_t day = dayNumberUnchecked(date);
    // The count is only range-checked here, so years before 1801 or after 9999 given as a chrono
    // date become kNoDate.
    return isValidDay(day) ? day : kNoDate;
}

int32_t dayNumber(int y, int m, int d)
{
    // The parts are checked as ints before the casts below, so a negative month or day cannot wrap
    // into a large unsigned value.
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1801 || y > 9999)
        return kNoDate;
    return dayNumber(year(y) / month(unsigned(m)) / unsigned(d));
}

int32_t dayNumber(const QDate& date)
{
    return date.isValid() ? dayNumber(date.year(), date.month(), date.day()) : kNoDate;
}

int32_t dayNumber(const QDateTime& moment)
{
    return dayNumber(moment.date());
}

std::optional<year_month_day> calendarDate(int32_t day)
{
    if (!isValidDay(day))
        return std::nullopt;
    return calendarDateUnchecked(day);
}

int weekday(int32_t day)
{
    // Day numbers are aligned so that day % 7 is the weekday: day 4, 1 January 1801, is a
    // Thursday.
    return isValidDay(day) ? day % 7 : -1;
}

int32_t timeValue(int hours, int minutes, int seconds, int hundredths)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59
        || hundredths < 0 || hundredths > 99)
        return kNoTime;
    // The +1 keeps midnight apart from kNoTime: 12:34:56.78 gives ((12*60+34)*60+56)*100+78+1 =
    // 4529679, and 23:59:59.99 gives 8640000, kLastTime.
    return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths + 1;
}

int32_t timeValue(const QTime& time)
{
    // Milliseconds are cut down to hundredths, not rounded, so 00:00:00.005 gives 0+1, midnight.
    return time.isValid() ? time.msecsSinceStartOfDay() / 10 + 1 : kNoTime;
}

int32_t timeValue(const QDateTime& moment)
{
    return timeValue(moment.time());
}

std::optional<TimeParts> timeParts(int32_t time)
{
    if (!isValidTime(time))
        return std::nullopt;
    // The +1 comes off first, then 360000 hundredths an hour and 6000 a minute: 4529679 gives 12,
    // 34, 56, 78.
    int32_t h = time - 1;
    return TimeParts{h / 360000, (h / 6000) % 60, (h / 100) % 60, h % 100};
}

uint32_t packTime(int32_t time)
{
    auto t = timeParts(time);
    if (!t)
        return 0;
    // Each part fits its byte (at most 99, 59, 59 and 23), so no part spills into the next.
    const uint32_t packed = uint32_t(t->hundredths) | (uint32_t(t->seconds) << 8) | (uint32_t(t->minutes) << 16)
                          | (uint32_t(t->hours) << 24);
    // Four zero bytes mean no time: midnight packs as its first hundredth,
    // so that a time of 00.00 stays a time.
    return packed == 0 ? 1u : packed;
}

int32_t unpackTime(uint32_t packed)
{
    if (packed == 0)
        return kNoTime;
    int cc = packed & 0xff, ss = (packed >> 8) & 0xff, mm = (packed >> 16) & 0xff, hh = (packed >> 24) & 0xff;
    // timeValue checks each byte, so a minutes byte of 60 or more reads as kNoTime.
    return timeValue(hh, mm, ss, cc);
}

} // namespace ven
