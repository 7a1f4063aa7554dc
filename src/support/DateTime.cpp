/*
 * Converts between calendar dates, times of day and the TDateTime day count. Encoding first checks
 * each field, then turns the date into days since 1970 with a March-based civil-day calculation
 * and shifts the result by DaysBeforeUnixEpoch. The time becomes milliseconds divided by the
 * length of a day. Decoding rounds the fraction to whole milliseconds first, so DecodeDate and
 * DecodeTime agree when that rounding reaches midnight.
 */
#include "DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

constexpr double MillisecondsPerDay = 86400000.0;
// Days from 1899-12-30 to 1970-01-01.
constexpr long DaysBeforeUnixEpoch = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long DaysFromCivil(long y, unsigned m, unsigned d)
{
    // January and February count as months 13 and 14 of the previous year, so a leap day falls at
    // the end of its year; 2000-02-29 is worked in year 1999.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, so each era is a
    // whole 400-year block.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // This is the day of the March-based year, 0 for 1 March: (153·0 + 2)/5 + 1 − 1 = 0.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The final constant moves the origin so that 1970-01-01 comes out as 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

TCivilDate CivilFromDays(long z)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Months 1 and 2 belong to the next calendar year, which undoes the shift made in
    // DaysFromCivil.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1..12, because it indexes the table unchecked.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Milliseconds since midnight of a value, rounded; a negative value keeps its time of day as a
// positive fraction (-1.25 is 29 December 1899, 06:00).
long long MillisecondOfDay(TDateTime value)
{
    const double fraction = std::fabs(value - std::trunc(value));
    return std::llround(fraction * MillisecondsPerDay);
}

} // namespace

std::optional<TDateTime> TryEncodeDate(int year, int month, int day)
{
    // The month is checked before DaysInMonth indexes its table, and the || stops at the first
    // failing test.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    // For example, 1970-01-01 gives 0 + 25569 = 25569.
    return static_cast<TDateTime>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))
                                  + DaysBeforeUnixEpoch);
}

std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0
        || millisecond > 999)
        return std::nullopt;
    // For example, 12:00:00.000 gives 43200000 / 86400000 = 0.5.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / MillisecondsPerDay;
}

int DatePart(TDateTime value)
{
    return static_cast<int>(std::trunc(value));
}

TCivilDate DecodeDate(TDateTime value)
{
    // A time that rounds up to midnight belongs to the next calendar day.
    long days = DatePart(value);
    // For example, 1.9999999999 rounds to 86400000 ms, so day 1 (31 December 1899) becomes day 2,
    // which is 1 January 1900.
    if (MillisecondOfDay(value) >= static_cast<long long>(MillisecondsPerDay))
        ++days;
    return CivilFromDays(days - DaysBeforeUnixEpoch);
}

TTimeOfDay DecodeTime(TDateTime value)
{
    // The modulo turns a rounded 86400000 into 0, which matches DecodeDate's move to the next day.
    long long ms = MillisecondOfDay(value) % static_cast<long long>(MillisecondsPerDay);
    TTimeOfDay time;
    time.millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    time.second = static_cast<int>(ms % 60);
    ms /= 60;
    time.minute = static_cast<int>(ms % 60);
    time.hour = static_cast<int>(ms / 60);
    return time;
}

TDateTime Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon counts from 0.
    return *TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
