// WebRequest over the real curl engine against servers on 127.0.0.1: what goes over the
// wire and what comes back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "demo-site/http_server.h"
#include "net/inet/web_request.h"
#include "platform/curl/curl_internet_library.h"
#include "support/server_answers.h"

namespace zorvane {
namespace {

using demo::HttpServer;
using demo::MakeResponse;
using demo::RecordedRequest;
using platform::CurlInternetLibrary;
using test_support::Answer;
using test_support::HostLine;
using test_support::UnusedPort;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The User-Agent line the server should see when the caller gives none.
const std::string& kAgent = test_support::kMsie9AgentLine;

// Each test gets its own library, so one test's stored cookies never reach another.
class WebRequestWireTest : public ::testing::Test {
  protected:
    CurlInternetLibrary library;
};

// The header lines must be exactly Host, the agent and the three defaults, in that order, so the
// engine may add no lines of its own. The response text is the server's full header block,
// Content-Length included.
TEST_F(WebRequestWireTest, PlainGetSendsExactlyTheHeaderText) {
    HttpServer server(Answer("hello", {"X-Test: 1"}));
    std::string url = server.BaseUrl() + "/p?q=1";
    std::string responseHeaders;
    WebRequestArgs args;
    args.responseHeaders = &responseHeaders;
    Bytes body = WebRequest(library, url, args);

    EXPECT_EQ(BytesToText(body), "hello");
    EXPECT_EQ(responseHeaders, "HTTP/1.1 200 OK\r\nX-Test: 1\r\nContent-Length: 5\r\n\r\n");
    ASSERT_EQ(server.Requests().size(), 1u);
    RecordedRequest request = server.Requests()[0];
    EXPECT_EQ(request.requestLine, "GET /p?q=1 HTTP/1.1");
    EXPECT_THAT(request.headerLines, ElementsAre(HostLine(server), kAgent, "Accept: */*",
                                                 "Referer: " + url, "Accept-Language: zh-cn"));
}

// The caller's agent goes out once under a capitalised name, the empty value goes out unchanged,
// and without completion no default lines appear.
TEST_F(WebRequestWireTest, CallerAgentAndEmptyValuesGoOutAsWritten) {
    HttpServer server(Answer(""));
    std::string headers = "user-agent: Tester\r\nX-Empty:";
    WebRequestArgs args;
    args.extraHeaders = &headers;
    args.completeHeaders = false;
    WebRequest(library, server.BaseUrl() + "/", args);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_THAT(server.Requests()[0].headerLines,
                ElementsAre(HostLine(server), "User-Agent: Tester", "X-Empty:"));
}

// The 3000-byte body is sent without an Expect line, and Content-Length comes last, after the
// caller-side headers.
TEST_F(WebRequestWireTest, PostSendsTheBodyWithoutExpect) {
    HttpServer server(Answer("posted"));
    Bytes postBytes(3000, 'b');
    WebRequestArgs args;
    args.method = 1;
    args.postBytes = &postBytes;
    Bytes body = WebRequest(library, server.BaseUrl() + "/form", args);

    EXPECT_EQ(BytesToText(body), "posted");
    ASSERT_EQ(server.Requests().size(), 1u);
    RecordedRequest request = server.Requests()[0];
    EXPECT_EQ(request.requestLine, "POST /form HTTP/1.1");
    EXPECT_EQ(request.body, std::string(3000, 'b'));
    EXPECT_THAT(
        request.headerLines,
        ElementsAre(HostLine(server), kAgent, "Accept: */*",
                    "Referer: " + server.BaseUrl() + "/form", "Accept-Language: zh-cn",
                    "Content-Type: application/x-www-form-urlencoded", "Content-Length: 3000"));
}

// PUT sends postText as its body but adds no Content-Type line.
TEST_F(WebRequestWireTest, PutSendsNoContentTypeOfItsOwn) {
    HttpServer server(Answer(""));
    WebRequestArgs args;
    args.method = 3;
    args.postText = "a=1";
    WebRequest(library, server.BaseUrl() + "/", args);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].requestLine, "PUT / HTTP/1.1");
    EXPECT_EQ(server.Requests()[0].body, "a=1");
    EXPECT_THAT(server.Requests()[0].headerLines, Not(Contains(StartsWith("Content-Type"))));
}

struct VerbCase {
    int method;
    const char* verb;
};

class WebRequestVerbWireTest : public ::testing::TestWithParam<VerbCase> {
  protected:
    CurlInternetLibrary library;
};

// The answer to a HEAD announces a body it does not send; waiting for it would stall.
TEST_P(WebRequestVerbWireTest, EveryVerbButGetCarriesTheBody) {
    // The handler answers every verb but HEAD with five body bytes; the ten-second bound shows the
    // HEAD exchange ends on the headers alone.
    HttpServer server([](const RecordedRequest& request) {
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n") +
               (request.method == "HEAD" ? "" : "abcde");
    });
    std::string responseHeaders;
    WebRequestArgs args;
    args.method = GetParam().method;
    args.postText = "a=1";
    args.responseHeaders = &responseHeaders;
    auto started = std::chrono::steady_clock::now();
    WebRequest(library, server.BaseUrl() + "/v", args);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(responseHeaders, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].requestLine, std::string(GetParam().verb) + " /v HTTP/1.1");
    EXPECT_EQ(server.Requests()[0].body, "a=1");
}

INSTANTIATE_TEST_SUITE_P(Verbs, WebRequestVerbWireTest,
                         ::testing::Values(VerbCase{2, "HEAD"}, VerbCase{4, "OPTIONS"},
                                           VerbCase{5, "DELETE"}, VerbCase{6, "TRACE"}));

// /start answers 302 to /end, and any other target answers 200 with "final " plus the method, so
// the body shows which verb reached the end.
HttpServer::Handler RedirectingHandler() {
    return [](const RecordedRequest& request) {
        if (request.target == "/start") {
            return MakeResponse(302, "Found", {"Location: /end"}, "moved");
        }
        return MakeResponse(200, "OK", {}, "final " + request.method);
    };
}

// When redirects are followed, only the final response's headers are kept. The server sees three
// requests: /start and /end, then /start alone.
TEST_F(WebRequestWireTest, RedirectsAreFollowedUnlessTurnedOff) {
    HttpServer server(RedirectingHandler());
    std::string responseHeaders;
    WebRequestArgs args;
    args.responseHeaders = &responseHeaders;
    EXPECT_EQ(BytesToText(WebRequest(library, server.BaseUrl() + "/start", args)), "final GET");
    EXPECT_THAT(responseHeaders, StartsWith("HTTP/1.1 200 OK\r\n"));

    args.noRedirect = true;
    EXPECT_EQ(BytesToText(WebRequest(library, server.BaseUrl() + "/start", args)), "moved");
    EXPECT_THAT(responseHeaders, StartsWith("HTTP/1.1 302 Found\r\nLocation: /end\r\n"));
    EXPECT_EQ(server.Requests().size(), 3u);
}

// After a 302 the follow-up request is a GET, as the body names it.
TEST_F(WebRequestWireTest, PostRedirectedBy302BecomesAGet) {
    HttpServer server(RedirectingHandler());
    WebRequestArgs args;
    args.method = 1;
    args.postText = "a=1";
    EXPECT_EQ(BytesToText(WebRequest(library, server.BaseUrl() + "/start", args)), "final GET");
}

// The first request has an empty list, so it carries no Cookie line. The cookie's attributes are
// dropped, leaving "sid=abc"; the second request sends it, and that response's own Set-Cookie
// merges in front of it.
TEST_F(WebRequestWireTest, CookiesTravelThroughTheCallersText) {
    HttpServer server([](const RecordedRequest& request) {
        if (request.target == "/login") {
            return MakeResponse(200, "OK", {"Set-Cookie: sid=abc; Path=/; HttpOnly"}, "in");
        }
        return MakeResponse(200, "OK", {"Set-Cookie: seen=1"}, "page");
    });
    std::string cookies;
    std::string received;
    WebRequestArgs args;
    args.sendCookies = &cookies;
    args.receivedCookies = &received;
    WebRequest(library, server.BaseUrl() + "/login", args);
    EXPECT_EQ(cookies, "sid=abc");
    WebRequest(library, server.BaseUrl() + "/page", args);
    EXPECT_EQ(cookies, "seen=1; sid=abc");
    EXPECT_EQ(received, "seen=1; sid=abc");

    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_THAT(server.Requests()[0].headerLines, Not(Contains(StartsWith("Cookie"))));
    EXPECT_THAT(server.Requests()[1].headerLines, Contains("Cookie: sid=abc"));
}

// With no cookie arguments, the library's own store remembers store=1 and sends it on /b. Once a
// sent list is supplied, even an empty one, stored cookies stay off the request. A second library
// starts with a store of its own.
TEST_F(WebRequestWireTest, WithoutCookieArgumentsTheSharedStoreKeepsThem) {
    HttpServer server(Answer("x", {"Set-Cookie: store=1; Path=/"}));
    WebRequest(library, server.BaseUrl() + "/a");
    WebRequest(library, server.BaseUrl() + "/b");
    std::string suppliedCookies;
    WebRequestArgs args;
    args.sendCookies = &suppliedCookies;
    WebRequest(library, server.BaseUrl() + "/c", args);

    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_THAT(server.Requests()[1].headerLines, Contains("Cookie: store=1"));
    EXPECT_THAT(server.Requests()[2].headerLines, Not(Contains(StartsWith("Cookie"))));
    CurlInternetLibrary otherLibrary;
    WebRequest(otherLibrary, server.BaseUrl() + "/d");
    ASSERT_EQ(server.Requests().size(), 4u);
    EXPECT_THAT(server.Requests()[3].headerLines, Not(Contains(StartsWith("Cookie"))));
}

// The 5000-byte header pushes the block past the buffer, so the headers turn into spaces and the
// received cookies into empty text, while all 70000 body bytes still arrive.
TEST_F(WebRequestWireTest, OversizedHeaderBlockIsDroppedButTheBodyArrives) {
    std::string bigBody(70'000, 'z');
    HttpServer server(Answer(bigBody, {"Set-Cookie: a=1", "X-Big: " + std::string(5000, 'v')}));
    std::string responseHeaders = "unchanged?";
    std::string received = "unchanged?";
    WebRequestArgs args;
    args.responseHeaders = &responseHeaders;
    args.receivedCookies = &received;
    Bytes body = WebRequest(library, server.BaseUrl() + "/", args);
    EXPECT_EQ(BytesToText(body), bigBody);
    EXPECT_EQ(responseHeaders, std::string(5000, ' '));
    EXPECT_EQ(received, "");
}

// A refused connection gives an empty body and empty received cookies, and fills the headers with
// 5000 spaces.
TEST_F(WebRequestWireTest, UnreachablePortGivesEmptyBytesAndSpaces) {
    std::string responseHeaders;
    std::string received = "old";
    WebRequestArgs args;
    args.responseHeaders = &responseHeaders;
    args.receivedCookies = &received;
    Bytes body =
        WebRequest(library, "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", args);
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(responseHeaders, std::string(5000, ' '));
    EXPECT_EQ(received, "");
}

// The target port has no server, so only the proxy can answer. The proxy receives the full URL in
// the request line and a Host line naming the target.
TEST_F(WebRequestWireTest, ProxyReceivesTheRequestInAbsoluteForm) {
    HttpServer proxy(Answer("via proxy"));
    std::string target = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/x?y=1";
    WebRequestArgs args;
    args.proxy = "127.0.0.1:" + std::to_string(proxy.Port());
    EXPECT_EQ(BytesToText(WebRequest(library, target, args)), "via proxy");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0].requestLine, "GET " + target + " HTTP/1.1");
    EXPECT_THAT(proxy.Requests()[0].headerLines,
                ElementsAre(StartsWith("Host: 127.0.0.1:"), kAgent, "Accept: */*",
                            "Referer: " + target, "Accept-Language: zh-cn"));
}

// With a one-second stall timeout the silent server is abandoned well within ten seconds, and the
// 1000-byte cap cuts a 5000-byte body to exactly that size.
TEST(WebRequestLimitsTest, SilentServerAndHugeBodyAreCutOff) {
    platform::CurlLimits limits;
    limits.stallTimeout = std::chrono::seconds(1);
    limits.maxBodyBytes = 1000;
    CurlInternetLibrary library(limits);

    demo::ServerOptions silent;
    silent.silent = true;
    HttpServer quiet(Answer(""), silent);
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(WebRequest(library, quiet.BaseUrl() + "/").empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

    HttpServer loud(Answer(std::string(5000, 'x')));
    EXPECT_EQ(WebRequest(library, loud.BaseUrl() + "/").size(), 1000u);
}

class WebRequestHttpsTest : public ::testing::Test {
  protected:
    // One certificate serves the whole suite. Trust is granted inside each test and withdrawn in
    // TearDown, so it cannot carry over into later tests.
    static void SetUpTestSuite() { certificate_ = demo::MakeSelfSignedCertificate(); }
    void TearDown() override { CurlInternetLibrary::SetExtraTrustedCertificateForTests(""); }

    // Server options that present the suite's certificate and key.
    demo::ServerOptions TlsOptions() const {
        demo::ServerOptions options;
        options.certificatePem = certificate_.certificatePem;
        options.privateKeyPem = certificate_.privateKeyPem;
        return options;
    }

    static demo::TestCertificate certificate_;
    CurlInternetLibrary library;
};

demo::TestCertificate WebRequestHttpsTest::certificate_;

TEST_F(WebRequestHttpsTest, TrustedTestCertificateServesTheBody) {
    HttpServer server(Answer("secret"), TlsOptions());
    CurlInternetLibrary::SetExtraTrustedCertificateForTests(certificate_.certificatePem);
    EXPECT_EQ(BytesToText(WebRequest(library, server.BaseUrl() + "/s")), "secret");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].requestLine, "GET /s HTTP/1.1");
}

// Without the extra trust the handshake fails, so the server never records a request, and the
// caller gets the failure form: no body and 5000 spaces.
TEST_F(WebRequestHttpsTest, UntrustedCertificateFailsTheExchange) {
    HttpServer server(Answer("secret"), TlsOptions());
    std::string responseHeaders;
    WebRequestArgs args;
    args.responseHeaders = &responseHeaders;
    EXPECT_TRUE(WebRequest(library, server.BaseUrl() + "/s", args).empty());
    EXPECT_EQ(responseHeaders, std::string(5000, ' '));
    EXPECT_TRUE(server.Requests().empty());
}

// A redirect from http to https is followed, but one from https to http is not: the 302's own body
// "kept" comes back and the plain server is never contacted.
TEST_F(WebRequestHttpsTest, RedirectsMayRiseToHttpsButNeverFallToHttp) {
    CurlInternetLibrary::SetExtraTrustedCertificateForTests(certificate_.certificatePem);
    HttpServer plain(Answer("plain"));
    HttpServer secure(
        [&](const RecordedRequest& request) {
            if (request.target == "/down") {
                return MakeResponse(302, "Found", {"Location: " + plain.BaseUrl() + "/"}, "kept");
            }
            return MakeResponse(200, "OK", {}, "secure");
        },
        TlsOptions());
    HttpServer up([&](const RecordedRequest&) {
        return MakeResponse(301, "Moved", {"Location: " + secure.BaseUrl() + "/top"}, "");
    });

    EXPECT_EQ(BytesToText(WebRequest(library, up.BaseUrl() + "/")), "secure");
    EXPECT_EQ(BytesToText(WebRequest(library, secure.BaseUrl() + "/down")), "kept");
    EXPECT_TRUE(plain.Requests().empty());
}

}  // namespace
}  // namespace zorvane
