/*
 * Drives GetNetworkTime against a fake request factory and formats its result with DateTimeText.
 * Each call checks both how the Date header is read and the exact sequence of calls made on the
 * request object. The fixture fills in a canned response before each call, and the factory logs
 * every call as text in its calls list.
 */
#include "monitor/network_time.h"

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

class NetworkClock : public testing::Test {
  protected:
    // Stores the headers with status 200 in the fake's response and returns the label for the time
    // GetNetworkTime makes of them. The empty first argument sends the request to the second
    // argument, as the call log in the last test shows.
    std::string LabelFor(const std::string& headers) {
        factory_.response.headers = headers;
        factory_.response.status = 200;
        return DateTimeText(GetNetworkTime({}, "http://127.0.0.1:1/", factory_.Factory()));
    }

    fakes::FakeHttpRequestFactory factory_;
};

// Each label is the GMT time plus eight hours. 03:47:42 gives 11:47:42, and 23:30:15 rolls over to
// 07:30:15 on 2 June. 20:00 on 31 December moves into 2020 at 04:00, and 16:00 lands on midnight,
// so that label stops at the day.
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

// The header name must match with case and be followed by CR LF. When either fails, the earliest
// date, 1 January of year 100, still gets eight hours, which gives the 8-hour label.
TEST_F(NetworkClock, MissingOrMisspelledDateHeaderGivesTheEarliestDatePlusEightHours) {
    const std::string earliest = "100" + Y + "1" + Mo + "1" + D + "8" + H;
    EXPECT_EQ(LabelFor("date: Sat, 01 Jun 2019 03:47:42 GMT\r\n"), earliest);
    EXPECT_EQ(LabelFor(""), earliest);
    EXPECT_EQ(LabelFor("Date: Sat, 01 Jun 2019 03:47:42 GMT"), earliest);  // no CR LF after it
}

// Last-Date: contains Date: and comes first, so its Monday midnight is the one used, and it
// becomes 08:00.
TEST_F(NetworkClock, HeaderNameEndingInDateIsFoundFirst) {
    EXPECT_EQ(LabelFor("Last-Date: Mon, 03 Jun 2019 00:00:00 GMT\r\n"
                       "Date: Sat, 01 Jun 2019 03:47:42 GMT\r\n"),
              "2019" + Y + "6" + Mo + "3" + D + "8" + H);
}

// The logged list fixes the order: timeouts, the open, the option and the four headers come first,
// then an empty send, then reads of the body, headers, status and status text.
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
    // Clears the log so that index 1 below is the Open of the second request, which shows that a
    // non-empty first argument replaces the default URL.
    factory_.calls->clear();
    GetNetworkTime(std::string("http://127.0.0.1:2/t"), "http://127.0.0.1:1/", factory_.Factory());
    EXPECT_EQ((*factory_.calls)[1], "Open(HEAD, http://127.0.0.1:2/t, false)");
}

}  // namespace
}  // namespace zorvane
