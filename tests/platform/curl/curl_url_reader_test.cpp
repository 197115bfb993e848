/*
 * Tests ReadUrl, which fetches a URL and returns the body bytes, or empty bytes on any failure.
 * The tests check the exact HTTP/1.0 request it sends and that it ignores a proxy from the
 * environment. They also check that refused connections, unparseable URLs, other schemes and empty
 * input give nothing, and that the limits in UrlReaderLimits end silent or trickling reads and cap
 * bodies with or without a Content-Length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "demo-site/http_server.h"
#include "platform/url_reader.h"
#include "support/trickling_server.h"

namespace zorvane::platform {
namespace {

using demo::HttpServer;
using demo::MakeResponse;
using demo::RecordedRequest;

std::string AsString(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(UrlReaderTest, SendsAPlainHttp10GetAndReturnsTheBodyWhateverTheStatus) {
    HttpServer server([](const RecordedRequest&) {
        return MakeResponse(404, "Not Found", {"Content-Type: text/html"},
                            std::string("gone\0away", 9));
    });
    auto body = ReadUrl(server.BaseUrl() + "/rptlist/2?x=1");
    EXPECT_EQ(AsString(body), std::string("gone\0away", 9));

    ASSERT_EQ(server.Requests().size(), 1u);
    RecordedRequest request = server.Requests()[0];
    EXPECT_EQ(request.requestLine, "GET /rptlist/2?x=1 HTTP/1.0");
    std::vector<std::string> expected = {
        "Host: 127.0.0.1:" + std::to_string(server.Port()),
        "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)", "Accept: */*"};
    std::vector<std::string> lines = request.headerLines;
    // Header order is not fixed, so both sides are sorted; the lists must still match exactly,
    // with no extra header lines.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

TEST(UrlReaderTest, IgnoresAProxyFromTheEnvironment) {
    HttpServer server([](const RecordedRequest&) { return MakeResponse(200, "OK", {}, "direct"); });
    // The body can only be "direct" if the request went straight to the server instead of through
    // the variable's address.
    setenv("http_proxy", "http://127.0.0.1:9", 1);
    auto body = ReadUrl(server.BaseUrl() + "/");
    unsetenv("http_proxy");
    EXPECT_EQ(AsString(body), "direct");
}

TEST(UrlReaderTest, FailuresGiveEmptyBytes) {
    // The server is destroyed at the end of this scope, so its port is closed when the reads below
    // try it.
    uint16_t closedPort;
    {
        HttpServer gone([](const RecordedRequest&) { return std::string(); });
        closedPort = gone.Port();
    }
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(closedPort) + "/", std::string("not a url"),
          std::string("ftp://127.0.0.1/"), std::string()}) {
        EXPECT_TRUE(ReadUrl(url).empty()) << url;
    }
}

TEST(UrlReaderTest, ASilentServerEndsTheReadAtTheTimeLimit) {
    demo::ServerOptions options;
    options.silent = true;
    HttpServer server([](const RecordedRequest&) { return std::string(); }, options);
    UrlReaderLimits limits;
    // With the phase limit at 1 s, the read must give up while the server stays silent.
    limits.phaseTimeoutSeconds = 1;
    EXPECT_TRUE(ReadUrl(server.BaseUrl() + "/", limits).empty());
}

TEST(UrlReaderTest, AServerThatTricklesBytesIsCutOffAtTheWholeReadLimit) {
    test_support::TricklingServer server(std::chrono::milliseconds(50), std::chrono::seconds(10));
    UrlReaderLimits limits;
    // The whole-read limit of 1 s ends the read long before the server's 10 s of trickling; the 5
    // s bound leaves room for scheduling.
    limits.wholeReadSeconds = 1;
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ReadUrl(server.Url(), limits).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(UrlReaderTest, ABodyOverTheCapFailsTheRead) {
    std::string big(5000, 'x');
    HttpServer server([&](const RecordedRequest&) { return MakeResponse(200, "OK", {}, big); });
    UrlReaderLimits limits;
    // The cap includes its own size: a 5000-byte body fails at 4999 and passes at 5000.
    limits.maxBodyBytes = 4999;
    EXPECT_TRUE(ReadUrl(server.BaseUrl() + "/", limits).empty());
    limits.maxBodyBytes = 5000;
    EXPECT_EQ(ReadUrl(server.BaseUrl() + "/", limits).size(), 5000u);
}

TEST(UrlReaderTest, ABodyWithoutLengthIsCappedToo) {
    std::string big(5000, 'y');
    HttpServer server([&](const RecordedRequest&) {
        // No Content-Length: the body runs until the connection closes, so the cap has to be
        // enforced while reading, not judged from a header.
        return "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + big;
    });
    UrlReaderLimits limits;
    limits.maxBodyBytes = 1000;
    EXPECT_TRUE(ReadUrl(server.BaseUrl() + "/", limits).empty());
}

}  // namespace
}  // namespace zorvane::platform
