// What hostile header lines leave behind in the two request routines and the clock.
#include <gtest/gtest.h>

#include "demo-site/hostile_scripts.h"
#include "demo-site/scripted_server.h"
#include "hostile/hostile_pages.h"
#include "monitor/date_time.h"
#include "monitor/network_time.h"
#include "net/inet/web_request.h"
#include "platform/curl/curl_http_request_object.h"
#include "platform/curl/curl_internet_library.h"

namespace zorvane::test_support {
namespace {

namespace hostile = demo::hostile;
using demo::ScriptedServer;

// Whatever a server writes after "Date:", the clock shows a time inside its ranges; text that
// is no HTTP date reads as the earliest one, 100-01-01 00:00:00, plus the 8 hours.
TEST(ClockHostileTest, GarbageDatesGiveTheEarliestTime) {
    const std::vector<std::string> dateLines = {
        "Date: \xff\xfe garbage \x01",          "Date: Sat, 99 Foo 99999 99:99:99 GMT",
        "Date: " + std::string(64 << 10, '9'),  "Date:",
        "Date: Sat, 01 Jun -2019 03:47:42 GMT",
    };
    for (const std::string& line : dateLines) {
        ScriptedServer server(hostile::SendBytes(hostile::Share(hostile::OkAnswer("", {line}))));
        DateTime time =
            GetNetworkTime(server.BaseUrl() + "/", "",
                           platform::CurlHttpRequestFactory(platform::ConnectionReuse::kFresh));
        EXPECT_EQ(time, DateTime(100, 1, 1, 8, 0, 0)) << line.substr(0, 60);
        EXPECT_FALSE(DateTimeText(time).empty());
    }
}

// The library keeps cookies for the program's whole run: thousands set at once must neither
// break the answer that sets them nor the requests after it.
TEST(CookieFloodTest, LaterRequestsStillWork) {
    const std::string page = ListAndDetailPage({"one"}, "article");
    ScriptedServer server(
        hostile::SendBytes(hostile::Share(hostile::OkAnswer(page, CookieFlood(3000)))));
    platform::CurlInternetLibrary library;
    std::string headers;
    WebRequestArgs args;
    args.responseHeaders = &headers;
    std::string received;
    args.receivedCookies = &received;
    EXPECT_EQ(BytesToText(WebRequest(library, server.BaseUrl() + "/", args)), page);
    EXPECT_EQ(headers, std::string(5000, ' '));  // the block is far longer than 4999 bytes
    EXPECT_EQ(received, "");
    EXPECT_EQ(BytesToText(WebRequest(library, server.BaseUrl() + "/again")), page);
    EXPECT_EQ(server.RequestCount(), 2);
}

}  // namespace
}  // namespace zorvane::test_support
