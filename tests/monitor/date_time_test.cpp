/*
 * Tests DateTime's field clamping, its text label, AddHours and ParseHttpDate. The constructor is
 * expected to clamp each field into range: years 100 to 9999, and days to the month's length under
 * the leap-year rules. AddHours rolls across day, month and year boundaries and stops at either
 * end of the range. ParseHttpDate accepts three HTTP date forms, clamps after parsing, and gives
 * the earliest date for any other text.
 */
#include "monitor/date_time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace zorvane {
namespace {

// Labels are code page 936; these spell 年 月 日 时 分 秒.
const std::string Y = "\xC4\xEA", Mo = "\xD4\xC2", D = "\xC8\xD5", H = "\xCA\xB1", Mi = "\xB7\xD6",
                  S = "\xC3\xEB";

// The expected label is built from the code page 936 unit strings declared above.
struct LabelCase {
    DateTime time;
    std::string label;
};

class DateTimeLabel : public testing::TestWithParam<LabelCase> {};

// Only trailing zero fields are dropped: for {2019, 6, 2, 0, 5, 0} the seconds go, but hour 0
// stays because a nonzero minute follows, giving 2019年6月2日0时5分.
TEST_P(DateTimeLabel, LeavesOutTrailingZeroTimeFields) {
    EXPECT_EQ(DateTimeText(GetParam().time), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeLabel,
    testing::Values(
        LabelCase{{2019, 6, 1, 11, 47, 42},
                  "2019" + Y + "6" + Mo + "1" + D + "11" + H + "47" + Mi + "42" + S},
        LabelCase{{2019, 6, 1, 11, 47, 0}, "2019" + Y + "6" + Mo + "1" + D + "11" + H + "47" + Mi},
        LabelCase{{2019, 6, 1, 11, 0, 0}, "2019" + Y + "6" + Mo + "1" + D + "11" + H},
        LabelCase{{2019, 6, 2, 0, 0, 0}, "2019" + Y + "6" + Mo + "2" + D},
        LabelCase{{2019, 6, 2, 0, 5, 0}, "2019" + Y + "6" + Mo + "2" + D + "0" + H + "5" + Mi},
        LabelCase{{2019, 6, 2, 0, 0, 7},
                  "2019" + Y + "6" + Mo + "2" + D + "0" + H + "0" + Mi + "7" + S}));

// The leap rules: 1900 is divisible by 100 but not 400, so February has 28 days; 2000 is divisible
// by 400 and 2024 by 4, so both have 29.
TEST(DateTime, ClampsEveryField) {
    EXPECT_EQ(DateTime(0, 6, 1, 0, 0, 0), DateTime(100, 6, 1, 0, 0, 0));
    EXPECT_EQ(DateTime(10000, 6, 1, 0, 0, 0).Year(), 9999);
    EXPECT_EQ(DateTime(2019, 13, 1, 0, 0, 0).Month(), 12);
    EXPECT_EQ(DateTime(2019, 0, 1, 0, 0, 0).Month(), 1);
    EXPECT_EQ(DateTime(2019, 4, 31, 0, 0, 0).Day(), 30);
    EXPECT_EQ(DateTime(2019, 2, 29, 0, 0, 0).Day(), 28);
    EXPECT_EQ(DateTime(1900, 2, 29, 0, 0, 0).Day(), 28);
    EXPECT_EQ(DateTime(2000, 2, 29, 0, 0, 0).Day(), 29);
    EXPECT_EQ(DateTime(2024, 2, 30, 0, 0, 0).Day(), 29);
    // Each time field is clamped on its own, with no carry: day 0 becomes 1, hour -1 becomes 0,
    // and minute 60 and second 99 become 59.
    EXPECT_EQ(DateTime(2019, 6, 0, -1, 60, 99), DateTime(2019, 6, 1, 0, 59, 59));
    EXPECT_EQ(DateTime(2019, 6, 1, 24, -3, -1), DateTime(2019, 6, 1, 23, 0, 0));
}

// For example, 23:30:15 plus 8 hours is 31:30:15, which carries into the next day as 07:30:15.
TEST(AddHours, RollsOverDayMonthAndYear) {
    EXPECT_EQ(AddHours({2019, 6, 1, 23, 30, 15}, 8), DateTime(2019, 6, 2, 7, 30, 15));
    EXPECT_EQ(AddHours({2019, 12, 31, 20, 0, 0}, 8), DateTime(2020, 1, 1, 4, 0, 0));
    EXPECT_EQ(AddHours({2020, 2, 28, 20, 0, 0}, 8), DateTime(2020, 2, 29, 4, 0, 0));
    EXPECT_EQ(AddHours({2019, 2, 28, 20, 0, 0}, 8), DateTime(2019, 3, 1, 4, 0, 0));
    EXPECT_EQ(AddHours({2019, 3, 1, 4, 0, 0}, -8), DateTime(2019, 2, 28, 20, 0, 0));
    // The range ends at 9999: the last hours of the calendar stay at its end.
    EXPECT_EQ(AddHours({9999, 12, 31, 20, 0, 0}, 8), DateTime(9999, 12, 31, 23, 59, 59));
}

// Offsets of hundreds of thousands of years once ran past the calendar's year type and wrapped:
// going back two billion hours gave the latest date, going forward the earliest.
TEST(AddHours, HugeOffsetsStopAtTheNearerEndOfTheRange) {
    // The two ends of the clamped range.
    const DateTime earliest(100, 1, 1, 0, 0, 0);
    const DateTime latest(9999, 12, 31, 23, 59, 59);
    // Even 90,000,000 hours is about 10,270 years, longer than the whole 9,900-year range, so each
    // offset saturates from either starting point.
    for (int hours : {90'000'000, 800'000'000, 2'000'000'000, INT_MAX}) {
        EXPECT_EQ(AddHours({9999, 12, 1, 0, 0, 59}, hours), latest) << hours;
        EXPECT_EQ(AddHours({100, 1, 2, 0, 0, 0}, hours), latest) << hours;
        EXPECT_EQ(AddHours({9999, 12, 1, 0, 0, 59}, -hours), earliest) << -hours;
        EXPECT_EQ(AddHours({100, 1, 2, 0, 0, 0}, -hours), earliest) << -hours;
    }
    // INT_MIN is tested outside the loop because negating it there would overflow an int.
    EXPECT_EQ(AddHours({2019, 6, 1, 0, 0, 0}, INT_MIN), earliest);
}

struct DateCase {
    std::string text;
    DateTime expected;
};

class HttpDateForms : public testing::TestWithParam<DateCase> {};

// Parsing does not add the 8-hour offset, so the expected values are the times as written.
TEST_P(HttpDateForms, ParsesAsWrittenOrGivesTheEarliestDate) {
    EXPECT_EQ(ParseHttpDate(GetParam().text), GetParam().expected);
}

// The fallback value for text that is not an HTTP date.
const DateTime kEarliest(100, 1, 1, 0, 0, 0);

// The cases cover RFC 1123 ("Sat, 01 Jun 2019"), RFC 850 ("Saturday, 01-Jun-19", where 70 reads as
// 1970 and 19 as 2019) and asctime ("Sat Jun  1 ... 2019"), with surrounding spaces allowed. A
// one-digit day is accepted but a one-digit hour is not. A missing "GMT", trailing words or an
// unknown month also give the earliest date.
INSTANTIATE_TEST_SUITE_P(
    Table, HttpDateForms,
    testing::Values(DateCase{" Sat, 01 Jun 2019 03:47:42 GMT", {2019, 6, 1, 3, 47, 42}},
                    DateCase{"Sat, 1 Jun 2019 03:47:42 GMT ", {2019, 6, 1, 3, 47, 42}},
                    DateCase{" Saturday, 01-Jun-19 03:47:42 GMT", {2019, 6, 1, 3, 47, 42}},
                    DateCase{"Thursday, 01-Jan-70 00:00:01 GMT", {1970, 1, 1, 0, 0, 1}},
                    DateCase{" Sat Jun  1 03:47:42 2019", {2019, 6, 1, 3, 47, 42}},
                    DateCase{"Sat Jun 15 03:47:42 2019", {2019, 6, 15, 3, 47, 42}},
                    // Fields out of range are clamped after the parse.
                    DateCase{" Sat, 01 Jun 0000 03:47:42 GMT", {100, 6, 1, 3, 47, 42}},
                    DateCase{" Tue, 31 Apr 2019 10:00:00 GMT", {2019, 4, 30, 10, 0, 0}},
                    DateCase{" Fri, 29 Feb 2019 10:00:00 GMT", {2019, 2, 28, 10, 0, 0}},
                    DateCase{"", kEarliest}, DateCase{"yesterday", kEarliest},
                    DateCase{" Sat, 01 Jun 2019 03:47:42", kEarliest},
                    DateCase{" Sat, 01 Jun 2019 03:47:42 GMT trailing", kEarliest},
                    DateCase{" Sat, 01 Foo 2019 03:47:42 GMT", kEarliest},
                    DateCase{" Sat, 01 Jun 2019 3:47:42 GMT", kEarliest}));

}  // namespace
}  // namespace zorvane
