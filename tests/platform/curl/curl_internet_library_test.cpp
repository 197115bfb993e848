// The curl engine's handle rules and redirect policy, below WebRequest.
#include "platform/curl/curl_internet_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "demo-site/http_server.h"
#include "net/inet/web_request.h"
#include "support/server_answers.h"

namespace zorvane {
namespace {

using demo::HttpServer;
using demo::MakeResponse;
using demo::RecordedRequest;
using platform::CurlInternetLibrary;
using platform::InternetHandle;
using test_support::Answer;
using ::testing::Contains;
using ::testing::Not;
using ::testing::StartsWith;

// Each call opens and at once closes a handle, reporting only whether Open gave a nonzero handle.
// Accepted proxy lists may have scheme prefixes and several entries split by spaces or semicolons.
// Lists are refused when null, empty, holding user info, lacking a port or with a port above
// 65535. The access types 0 and 2 are refused as well.
TEST(CurlInternetLibraryTest, OpenAcceptsOnlyDirectOrAUsableProxyList) {
    CurlInternetLibrary library;
    auto open = [&](int type, const char* list) {
        InternetHandle handle = library.Open("a", type, list, "", 0);
        library.CloseHandle(handle);
        return handle != 0;
    };
    EXPECT_TRUE(open(1, nullptr));
    EXPECT_TRUE(open(3, "127.0.0.1:8888"));
    EXPECT_TRUE(open(3, "http=127.0.0.1:8888"));
    EXPECT_TRUE(open(3, "http=a:1 https=b:2;c:3"));
    EXPECT_FALSE(open(3, nullptr));
    EXPECT_FALSE(open(3, ""));
    EXPECT_FALSE(open(3, "user@host:1"));
    EXPECT_FALSE(open(3, "host"));
    EXPECT_FALSE(open(3, "host:70000"));
    EXPECT_FALSE(open(0, nullptr));
    EXPECT_FALSE(open(2, nullptr));
}

TEST(CurlInternetLibraryTest, ConnectRejectsHostsThatCannotBeNames) {
    CurlInternetLibrary library;
    InternetHandle session = library.Open("a", 1, nullptr, nullptr, 0);
    // Host names with query, space, slash or at signs, an empty name, a bracketed address literal
    // and a name with a port attached each make Connect return 0.
    for (const char* host : {"example.com?x=1", "", "a b", "a/b", "a@b", "[::1]", "h:80"}) {
        EXPECT_EQ(library.Connect(session, host, 80, nullptr, nullptr, 3, 0, 0), 0u) << host;
    }
    // Ports below 0 or above 65535 are refused.
    EXPECT_EQ(library.Connect(session, "h", -1, nullptr, nullptr, 3, 0, 0), 0u);
    EXPECT_EQ(library.Connect(session, "h", 65536, nullptr, nullptr, 3, 0, 0), 0u);
    // Changing the argument after the two nulls from 3 to 1 makes Connect fail too.
    EXPECT_EQ(library.Connect(session, "h", 80, nullptr, nullptr, 1, 0, 0), 0u);
    // A handle value the library never issued is refused.
    EXPECT_EQ(library.Connect(999, "h", 80, nullptr, nullptr, 3, 0, 0), 0u);
    InternetHandle connection = library.Connect(session, "h", 80, nullptr, nullptr, 3, 0, 0);
    EXPECT_NE(connection, 0u);
    // OpenRequest needs a connection handle: a session handle gives 0, as does a verb containing a
    // space.
    EXPECT_EQ(library.OpenRequest(session, "GET", "/", "HTTP/1.1", nullptr, nullptr, 0, 0), 0u);
    EXPECT_EQ(library.OpenRequest(connection, "G T", "/", "HTTP/1.1", nullptr, nullptr, 0, 0), 0u);
    EXPECT_TRUE(library.CloseHandle(connection));
    // Closing the same handle a second time fails, so a closed handle is gone for good.
    EXPECT_FALSE(library.CloseHandle(connection));
    EXPECT_TRUE(library.CloseHandle(session));
}

TEST(CurlInternetLibraryTest, HeaderQueryNeedsRoomForTheZeroAndReadsComeInChunks) {
    HttpServer server(Answer(std::string(2500, 'b')));
    CurlInternetLibrary library;
    InternetHandle session = library.Open("a", 1, nullptr, nullptr, 0);
    InternetHandle connection =
        library.Connect(session, "127.0.0.1", server.Port(), nullptr, nullptr, 3, 0, 0);
    InternetHandle request =
        library.OpenRequest(connection, "GET", "/", "HTTP/1.1", nullptr, nullptr, 0, 0);
    // count starts nonzero so the test can see that a read before SendRequest fails and also
    // resets the count to 0.
    std::size_t count = 7;
    char buffer[1024];
    EXPECT_FALSE(library.ReadFile(request, buffer, sizeof buffer, &count));
    EXPECT_EQ(count, 0u);
    ASSERT_TRUE(library.SendRequest(request, "", 0, nullptr, 0));

    std::string block = "HTTP/1.1 200 OK\r\nContent-Length: 2500\r\n\r\n";
    std::string out(100, '#');
    std::size_t length = block.size();
    // A length equal to the block leaves no room for the terminating zero. The call fails, reports
    // the size it needs (one more) and leaves the buffer untouched. Retrying with that length
    // succeeds and reports the length without the zero.
    EXPECT_FALSE(library.QueryRawHeaders(request, out.data(), &length));
    EXPECT_EQ(length, block.size() + 1);
    EXPECT_EQ(out, std::string(100, '#'));
    EXPECT_TRUE(library.QueryRawHeaders(request, out.data(), &length));
    EXPECT_EQ(length, block.size());
    EXPECT_EQ(std::string(out.c_str()), block);

    std::vector<std::size_t> counts;
    do {
        library.ReadFile(request, buffer, sizeof buffer, &count);
        counts.push_back(count);
    } while (count > 0);
    // 2500 bytes in 1024-byte reads give 1024, 1024 and 452, then a zero count marks the end of
    // the body.
    EXPECT_EQ(counts, (std::vector<std::size_t>{1024, 1024, 452, 0}));
    library.CloseHandle(request);
    library.CloseHandle(connection);
    library.CloseHandle(session);
}

TEST(CurlInternetLibraryTest, EnvironmentProxiesAreIgnored) {
    HttpServer proxy(Answer("proxy"));
    HttpServer site(Answer("site"));
    std::string proxyUrl = proxy.BaseUrl();
    // The variables are set before the library is built and cleared after the request, so any
    // environment proxy would be in place for the whole exchange.
    setenv("http_proxy", proxyUrl.c_str(), 1);
    setenv("HTTP_PROXY", proxyUrl.c_str(), 1);
    setenv("all_proxy", proxyUrl.c_str(), 1);
    CurlInternetLibrary library;
    Bytes body = WebRequest(library, site.BaseUrl() + "/");
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    unsetenv("all_proxy");
    EXPECT_EQ(BytesToText(body), "site");
    EXPECT_TRUE(proxy.Requests().empty());
}

// The server redirects to itself forever.
TEST(CurlInternetLibraryTest, RedirectChainsStopAfterTenHops) {
    HttpServer loop([](const RecordedRequest&) {
        return MakeResponse(302, "Found", {"Location: /again"}, "still moving");
    });
    CurlInternetLibrary library;
    EXPECT_EQ(BytesToText(WebRequest(library, loop.BaseUrl() + "/")), "still moving");
    // 11 requests are the first one plus ten followed redirects; the eleventh 302's body is then
    // returned as the answer rather than an error.
    EXPECT_EQ(loop.Requests().size(), 11u);
}

TEST(CurlInternetLibraryTest, OneTimeLimitCoversTheWholeRedirectChain) {
    HttpServer slowLoop([](const RecordedRequest&) {
        // Each hop waits 400 ms, so the 1500 ms limit runs out during the fourth request (1500 /
        // 400 = 3.75), well below the ten-hop cap.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return MakeResponse(302, "Found", {"Location: /again"}, "still moving");
    });
    platform::CurlLimits limits;
    limits.exchangeTimeout = std::chrono::milliseconds(1500);
    CurlInternetLibrary library(limits);
    auto started = std::chrono::steady_clock::now();
    WebRequest(library, slowLoop.BaseUrl() + "/");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // Fewer than 6 requests leaves slack over the four that fit, while showing the limit was not
    // restarted for each hop.
    EXPECT_LT(slowLoop.Requests().size(), 6u);
}

TEST(CurlInternetLibraryTest, CallerCookiesStayWithTheSiteTheyWereWrittenFor) {
    HttpServer other(Answer("other"));
    HttpServer first([&](const RecordedRequest&) {
        return MakeResponse(302, "Found", {"Location: " + other.BaseUrl() + "/"}, "");
    });
    CurlInternetLibrary library;
    std::string cookies = "sid=secret";
    WebRequestArgs args;
    args.sendCookies = &cookies;
    // The caller's cookie string goes with the first request only.
    EXPECT_EQ(BytesToText(WebRequest(library, first.BaseUrl() + "/", args)), "other");
    ASSERT_EQ(first.Requests().size(), 1u);
    ASSERT_EQ(other.Requests().size(), 1u);
    EXPECT_THAT(first.Requests()[0].headerLines, Contains("Cookie: sid=secret"));
    EXPECT_THAT(other.Requests()[0].headerLines, Not(Contains(StartsWith("Cookie"))));
    // The hop to the other site still carries the other request headers; only the cookie is
    // dropped.
    EXPECT_THAT(other.Requests()[0].headerLines, Contains("Accept-Language: zh-cn"));
}

}  // namespace
}  // namespace zorvane
