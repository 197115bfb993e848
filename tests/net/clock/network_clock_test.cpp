/*
 * Tests the clock pieces from the bottom up. DateTimeText drops trailing zero time fields, and the
 * DateTime constructor clamps each field into range. AddHours moves across day, month and year
 * ends, and ParseHttpDate accepts three date forms or gives the earliest date. The NetworkClock
 * fixture then runs GetNetworkTime against the recording fake factory: the header date, plus eight
 * hours, shown as a label.
 */
#include "app/network_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/fake_http_request_object.h"

namespace zorvane {
namespace {

using testing::ElementsAre;

// Labels are code page 936; these spell 年 月 日 时 分 秒.
const std::string Y = "\xC4\xEA", Mo = "\xD4\xC2", D = "\xC8\xD5", H = "\xCA\xB1", Mi = "\xB7\xD6",
                  S = "\xC3\xEB";

struct LabelCase {
    DateTime time;
    std::string label;
};

class DateTimeLabel : public testing::TestWithParam<LabelCase> {};

// Only zero fields at the end are left out. A zero hour or minute before a non-zero field is still
// written, as the last two rows show.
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

// Years clamp to 100 through 9999, months to 1 through 12, and hours to 0 through 23; minutes and
// seconds clamp to 0 through 59. Days clamp to the month's length with century leap rules:
// February 1900 has 28 days, while 2000 and 2024 have 29.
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
    EXPECT_EQ(DateTime(2019, 6, 0, -1, 60, 99), DateTime(2019, 6, 1, 0, 59, 59));
    EXPECT_EQ(DateTime(2019, 6, 1, 24, -3, -1), DateTime(2019, 6, 1, 23, 0, 0));
}

// Negative hours move back across a month end too, and 2020's leap day is reached from 28
// February.
TEST(AddHours, RollsOverDayMonthAndYear) {
    EXPECT_EQ(AddHours({2019, 6, 1, 23, 30, 15}, 8), DateTime(2019, 6, 2, 7, 30, 15));
    EXPECT_EQ(AddHours({2019, 12, 31, 20, 0, 0}, 8), DateTime(2020, 1, 1, 4, 0, 0));
    EXPECT_EQ(AddHours({2020, 2, 28, 20, 0, 0}, 8), DateTime(2020, 2, 29, 4, 0, 0));
    EXPECT_EQ(AddHours({2019, 2, 28, 20, 0, 0}, 8), DateTime(2019, 3, 1, 4, 0, 0));
    EXPECT_EQ(AddHours({2019, 3, 1, 4, 0, 0}, -8), DateTime(2019, 2, 28, 20, 0, 0));
    // The range ends at 9999: the last hours of the calendar stay at its end.
    EXPECT_EQ(AddHours({9999, 12, 31, 20, 0, 0}, 8), DateTime(9999, 12, 31, 23, 59, 59));
}

struct DateCase {
    std::string text;
    DateTime expected;
};

class HttpDateForms : public testing::TestWithParam<DateCase> {};

// Three forms are accepted: day-month-year with GMT, the dashed form with a two-digit year (19
// read as 2019, 70 as 1970), and the form with the year last. Spaces at either end are allowed and
// a one-digit day passes. A one-digit hour, a missing GMT, trailing words or an unknown month all
// give kEarliest.
TEST_P(HttpDateForms, ParsesAsWrittenOrGivesTheEarliestDate) {
    EXPECT_EQ(ParseHttpDate(GetParam().text), GetParam().expected);
}

// The value ParseHttpDate gives for text it cannot read, at the lowest end of the clamped range.
const DateTime kEarliest(100, 1, 1, 0, 0, 0);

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

class NetworkClock : public testing::Test {
  protected:
    // Puts the headers and status 200 into the fake's response and formats what GetNetworkTime
    // returns. The request goes to the second argument because the first is empty.
    std::string LabelFor(const std::string& headers) {
        factory_.response.headers = headers;
        factory_.response.status = 200;
        return DateTimeText(GetNetworkTime({}, "http://127.0.0.1:1/", factory_.Factory()));
    }

    fakes::FakeHttpRequestFactory factory_;
};

// 16:00 GMT plus eight hours is midnight on 2 June, so that label ends at the day. 23:30:15 shows
// the rollover into the next day.
TEST_F(NetworkClock, ShowsTheDateHeaderPlusEightHours) {
    EXPECT_EQ(LabelFor("Server: x\r\nDate: Sat, 01 Jun 2019 03:47:42 GMT\r\n\r\n"),
              "2019" + Y + "6" + Mo + "1" + D + "11" + H + "47" + Mi + "42" + S);
    EXPECT_EQ(LabelFor("Date: Sat, 01 Jun 2019 23:30:15 GMT\r\n"),
              "2019" + Y + "6" + Mo + "2" + D + "7" + H + "30" + Mi + "15" + S);
    EXPECT_EQ(LabelFor("Date: Tue, 31 Dec 2019 20:00:00 GMT\r\n"),
              "2020" + Y + "1" + Mo + "1" + D + "4" + H);
    EXPECT_EQ(LabelFor("Date: Sat, 01 Jun 2019 16:00:00 GMT\r\n"), "2019" + Y + "6" + Mo + "2" + D);
    // The date text starts right after the colon, with or without a space there.
    EXPECT_EQ(LabelFor("Date:Sat, 01 Jun 2019 03:47:42 GMT\r\n"),
              "2019" + Y + "6" + Mo + "1" + D + "11" + H + "47" + Mi + "42" + S);
}

// A lower-case date: is not found, and neither is a Date line without CR LF. Both give year 100, 1
// January at 08:00.
TEST_F(NetworkClock, MissingOrMisspelledDateHeaderGivesTheEarliestDatePlusEightHours) {
    const std::string earliest = "100" + Y + "1" + Mo + "1" + D + "8" + H;
    EXPECT_EQ(LabelFor("date: Sat, 01 Jun 2019 03:47:42 GMT\r\n"), earliest);
    EXPECT_EQ(LabelFor(""), earliest);
    EXPECT_EQ(LabelFor("Date: Sat, 01 Jun 2019 03:47:42 GMT"), earliest);  // no CR LF after it
}

// The search for Date: first hits inside Last-Date:, whose 00:00 on 3 June becomes 08:00.
TEST_F(NetworkClock, HeaderNameEndingInDateIsFoundFirst) {
    EXPECT_EQ(LabelFor("Last-Date: Mon, 03 Jun 2019 00:00:00 GMT\r\n"
                       "Date: Sat, 01 Jun 2019 03:47:42 GMT\r\n"),
              "2019" + Y + "6" + Mo + "3" + D + "8" + H);
}

// The log fixes the whole order: timeouts, the HEAD open, the option, four headers in order and an
// empty send, then the body, headers, status and status text are read.
TEST_F(NetworkClock, MakesAHeadRequestToTheTimeSourceWithTheFourDefaultHeaders) {
    LabelFor("");
    EXPECT_THAT(*factory_.calls,
                ElementsAre("SetTimeouts(15000, 15000, 15000, 15000)",
                            "Open(HEAD, http://127.0.0.1:1/, false)", "SetOption(4, 13056)",
                            "SetRequestHeader(Accept, */*)",
                            "SetRequestHeader(Referer, http://127.0.0.1:1/)",
                            "SetRequestHeader(Accept-Language, zh-cn)",
                            "SetRequestHeader(User-Agent, Mozilla/4.0 (compatible; MSIE 9.0; "
                            "Windows NT 6.1))",
                            "Send(text: )", "ResponseBody", "GetAllResponseHeaders", "Status",
                            "StatusText"));
    // With the log cleared, index 1 is the new Open, which shows that a given first argument takes
    // the place of the default URL.
    factory_.calls->clear();
    GetNetworkTime(std::string("http://127.0.0.1:2/t"), "http://127.0.0.1:1/", factory_.Factory());
    EXPECT_EQ((*factory_.calls)[1], "Open(HEAD, http://127.0.0.1:2/t, false)");
}

}  // namespace
}  // namespace zorvane
