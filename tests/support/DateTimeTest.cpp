/*
 * Checks the serial date-time arithmetic. Whole days are counted from 30 December 1899 as day 0
 * and the time is a fraction of a day; dates and times that do not exist give empty optionals, and
 * values decode back into a civil date and a time of day.
 */
#include "DateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTimeTest, KnownSerialDays)
{
    EXPECT_EQ(TryEncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(TryEncodeDate(1899, 12, 31), 1.0);
    // 1900-01-01 is day 2, after 30 and 31 December. 1900 counts as a common year, as the
    // rejection of 1900-02-29 below confirms.
    EXPECT_EQ(TryEncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(TryEncodeDate(1970, 1, 1), 25569.0);
    EXPECT_EQ(TryEncodeDate(2000, 2, 29), 36585.0);
    EXPECT_EQ(TryEncodeDate(1899, 12, 29), -1.0);
}

TEST(DateTimeTest, RejectsDatesThatDoNotExist)
{
    EXPECT_FALSE(TryEncodeDate(2001, 2, 29));
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29));
    EXPECT_FALSE(TryEncodeDate(2000, 13, 1));
    EXPECT_FALSE(TryEncodeDate(2000, 0, 1));
    EXPECT_FALSE(TryEncodeDate(2000, 4, 31));
    // Year 0 is rejected, while year 1 encodes, as the round trip below shows.
    EXPECT_FALSE(TryEncodeDate(0, 1, 1));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0));
    EXPECT_FALSE(TryEncodeTime(12, 60, 0));
    EXPECT_FALSE(TryEncodeTime(12, 0, -1));
}

TEST(DateTimeTest, DatesAndTimesRoundTrip)
{
    for (const TCivilDate date : {TCivilDate{1980, 1, 1}, TCivilDate{2107, 12, 31}, TCivilDate{1899, 12, 30},
                                  TCivilDate{2024, 2, 29}, TCivilDate{1, 1, 1}, TCivilDate{9999, 12, 31}})
        EXPECT_EQ(DecodeDate(*TryEncodeDate(date.year, date.month, date.day)), date) << date.year;

    for (const TTimeOfDay time : {TTimeOfDay{0, 0, 0, 0}, TTimeOfDay{23, 59, 59, 999}, TTimeOfDay{12, 34, 56, 789}}) {
        const TDateTime value = *TryEncodeDate(2020, 6, 15) + *TryEncodeTime(time.hour, time.minute, time.second, time.millisecond);
        EXPECT_EQ(DecodeTime(value), time);
        EXPECT_EQ(DecodeDate(value), (TCivilDate{2020, 6, 15}));
    }
}

TEST(DateTimeTest, NegativeValuesKeepTheirTimeOfDayPositive)
{
    // -1.25 reads as day -1 at 06:00. The whole part is cut toward zero, and the fraction's size,
    // 0.25 of 24 hours, gives the time; flooring would have given day -2 at 18:00 instead.
    EXPECT_EQ(DecodeDate(-1.25), (TCivilDate{1899, 12, 29}));
    EXPECT_EQ(DecodeTime(-1.25), (TTimeOfDay{6, 0, 0, 0}));
    EXPECT_EQ(DatePart(-1.25), -1);
    EXPECT_EQ(DatePart(2.75), 2);
}

TEST(DateTimeTest, TimeRoundingToMidnightMovesToTheNextDay)
{
    // 0.9999999999 of a day falls about 8.6 microseconds before midnight. That rounds up to the
    // next whole millisecond, so decoding moves on to the next day and here into the next year.
    const TDateTime almostMidnight = *TryEncodeDate(2020, 12, 31) + 0.9999999999;
    EXPECT_EQ(DecodeDate(almostMidnight), (TCivilDate{2021, 1, 1}));
    EXPECT_EQ(DecodeTime(almostMidnight), (TTimeOfDay{0, 0, 0, 0}));
}

} // namespace
