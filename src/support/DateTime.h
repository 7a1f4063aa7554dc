#pragma once

// The date-time value the catalogue and the XML date-time attributes share: days since
// 30 December 1899, with the time of day as the fraction (so 1.5 is 31 December 1899, noon).

#include <optional>

using TDateTime = double;

struct TCivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const TCivilDate &, const TCivilDate &) = default;
};

struct TTimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    friend bool operator==(const TTimeOfDay &, const TTimeOfDay &) = default;
};

// Whole days for a calendar date; none for a date that does not exist (month 13, 30 February, year 0).
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
// The fraction of a day for a time; none outside 00:00:00.000 .. 23:59:59.999.
std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond = 0);

TCivilDate DecodeDate(TDateTime value);
// Rounded to the nearest millisecond.
TTimeOfDay DecodeTime(TDateTime value);

// The whole-day part, cut toward zero.
int DatePart(TDateTime value);
// Today's date at midnight, local time.
TDateTime Today();
