/*
 * Drives WebRequestObject end to end through the curl request object, against demo HttpServer
 * instances on loopback that record every request they receive and reply with a scripted answer.
 * Each test checks what reaches the server (request line, header lines, body) and what comes back
 * through the out pointers in WebRequestObjectArgs: body, status, response headers and cookies.
 * Other cases cover HEAD with a large announced body, redirects, a proxy with credentials, servers
 * that stay silent or are gone, and a self-signed TLS certificate.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "demo-site/http_server.h"
#include "net/object/web_request_object.h"
#include "platform/curl/curl_http_request_object.h"
#include "support/server_answers.h"

// The request routine over the real request object, against servers on 127.0.0.1.
namespace zorvane {
namespace {

using demo::HttpServer;
using demo::MakeResponse;
using demo::RecordedRequest;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

using test_support::Answer;
using test_support::HostLine;
// References to shared test_support lines, so expected header lists name them the same way the
// answers do.
const std::string& kAgentLine = test_support::kMsie9AgentLine;
const std::string& kDateLine = test_support::kFixedDateLine;

TEST(WebRequestObjectHttp, ResponseHeadersHoldTheHeaderLinesWithoutTheStatusLine) {
    HttpServer server(Answer(404, "Not Found", {kDateLine, "X-A: 1"}, "missing"));
    std::string headers;
    int status = 0;
    WebRequestObjectArgs args;
    args.responseHeaders = &headers;
    args.statusCode = &status;
    Bytes body = WebRequestObject(server.BaseUrl() + "/x", args);

    EXPECT_EQ(BytesToText(body), "missing");
    EXPECT_EQ(status, 404);
    // The status line is dropped, every header line ends in CRLF, and the block closes with a
    // blank line. Content-Length: 7 is there although the script does not list it, and it matches
    // the seven bytes of "missing".
    EXPECT_EQ(headers, kDateLine + "\r\nX-A: 1\r\nContent-Length: 7\r\n\r\n");
}

TEST(WebRequestObjectHttp, HeadDoesNotWaitForTheAnnouncedBody) {
    HttpServer server(Answer(200, "OK", {"Content-Length: 2097152"}));
    int status = 0;
    WebRequestObjectArgs args;
    // Method 2 is HEAD. With a 10 s limit, finishing within 3 s shows the call did not wait for
    // the 2 MiB the answer announces.
    args.method = 2;
    args.statusCode = &status;
    args.timeoutSeconds = 10;
    auto start = std::chrono::steady_clock::now();
    WebRequestObject(server.BaseUrl() + "/", args);
    EXPECT_EQ(status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(WebRequestObjectHttp, CookiesAreSentCollectedAndMerged) {
    HttpServer server(
        Answer(200, "OK", {"Set-Cookie: a=1; path=/", "Set-Cookie: b=2", "set-cookie: c=9"}));
    std::string sent = "b=5; c=3", received;
    WebRequestObjectArgs args;
    args.sendCookies = &sent;
    args.receivedCookies = &received;
    WebRequestObject(server.BaseUrl() + "/", args);

    // The response's a and b come first, with b=2 replacing b=5. The unmatched c=3 from the sent
    // cookies follows, and the path attribute is dropped.
    EXPECT_EQ(received, "a=1; b=2; c=3");
    EXPECT_EQ(sent, "a=1; b=2; c=3");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The Cookie header carries the caller's text as it was before the merge.
    EXPECT_THAT(server.Requests()[0].headerLines, testing::Contains("Cookie: b=5; c=3"));
}

TEST(WebRequestObjectHttp, PostSendsTheBodyWithoutHeadersOfTheEnginesOwn) {
    HttpServer server(Answer(200, "OK", {}, "done"));
    std::string url = server.BaseUrl() + "/form";
    // 2 << 20 is 2,097,152 bytes, the Content-Length expected below.
    std::string big(size_t{2} << 20, 'x');  // big enough for an engine to ask to continue first
    WebRequestObjectArgs args;
    args.method = 1;
    args.postText = big;
    EXPECT_EQ(BytesToText(WebRequestObject(url, args)), "done");

    ASSERT_EQ(server.Requests().size(), 1u);
    const RecordedRequest request = server.Requests()[0];
    EXPECT_EQ(request.requestLine, "POST /form HTTP/1.1");
    EXPECT_EQ(request.body, big);
    // UnorderedElementsAre fails on any extra line, such as an Expect header, so only these seven
    // lines may be sent.
    EXPECT_THAT(request.headerLines,
                UnorderedElementsAre(HostLine(server), "Accept: */*", "Referer: " + url,
                                     "Accept-Language: zh-cn", kAgentLine,
                                     "Content-Type: application/x-www-form-urlencoded",
                                     "Content-Length: 2097152"));
}

TEST(WebRequestObjectHttp, SendsOnlyTheCallersHeadersEmptyValuesIncluded) {
    HttpServer server(Answer(200, "OK", {}));
    std::string cookies, extraHeaders = "X-Empty:\r\nX-One: 1";
    WebRequestObjectArgs args;
    args.sendCookies = &cookies;
    args.extraHeaders = &extraHeaders;
    args.completeHeaders = false;
    WebRequestObject(server.BaseUrl() + "/", args);

    ASSERT_EQ(server.Requests().size(), 1u);
    // With completion off, only Host and the caller's lines are sent, in order. The empty cookie
    // string still gives a bare "Cookie:" line, and X-Empty keeps its empty value.
    EXPECT_THAT(server.Requests()[0].headerLines,
                ElementsAre(HostLine(server), "Cookie:", "X-Empty:", "X-One: 1"));
}

TEST(WebRequestObjectHttp, ProxyGetsTheRequestWithItsCredentials) {
    HttpServer proxy(Answer(200, "OK", {}, "via proxy"));
    WebRequestObjectArgs args;
    args.proxy = "127.0.0.1:" + std::to_string(proxy.Port());
    args.proxyUser = "user";
    args.proxyPassword = "pass";
    // Port 9 on loopback is never contacted. The proxy receives the full URL in the request line,
    // as proxies require.
    std::string url = "http://127.0.0.1:9/page";  // only the proxy is ever contacted
    EXPECT_EQ(BytesToText(WebRequestObject(url, args)), "via proxy");

    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0].requestLine, "GET " + url + " HTTP/1.1");
    EXPECT_THAT(proxy.Requests()[0].headerLines,
                testing::Contains("Proxy-Authorization: Basic dXNlcjpwYXNz"));
}

TEST(WebRequestObjectHttp, RedirectsAreFollowedUnlessTurnedOff) {
    HttpServer server([](const RecordedRequest& r) {
        if (r.target == "/old") {
            return MakeResponse(302, "Found", {"Location: /new", "X-Hop: 1"}, "");
        }
        return MakeResponse(200, "OK", {"X-Final: 1"}, "new page");
    });
    std::string headers;
    int status = 0;
    WebRequestObjectArgs args;
    args.responseHeaders = &headers;
    args.statusCode = &status;
    EXPECT_EQ(BytesToText(WebRequestObject(server.BaseUrl() + "/old", args)), "new page");
    EXPECT_EQ(status, 200);
    // The headers hold only the final answer's lines, so nothing of the 302, such as X-Hop, is
    // kept.
    EXPECT_EQ(headers, "X-Final: 1\r\nContent-Length: 8\r\n\r\n");  // the final answer's only

    args.noRedirect = true;
    WebRequestObject(server.BaseUrl() + "/old", args);
    // With noRedirect the 302 itself is the result.
    EXPECT_EQ(status, 302);
}

TEST(WebRequestObjectHttp, SilentServerEndsInEmptyResultsWithinTheLimit) {
    demo::ServerOptions options;
    options.silent = true;
    HttpServer server(Answer(200, "OK", {}), options);
    std::string headers = "old";
    int status = 7;
    WebRequestObjectArgs args;
    args.responseHeaders = &headers;
    args.statusCode = &status;
    // One second for each of the four phases, so 4 s bounds the whole call. The "old" headers and
    // the status of 7 must be replaced by empty results.
    args.timeoutSeconds = 1;
    auto start = std::chrono::steady_clock::now();
    Bytes body = WebRequestObject(server.BaseUrl() + "/", args);

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(headers, "");
    EXPECT_EQ(status, 0);
}

TEST(WebRequestObjectHttp, UnreachableServerGivesEmptyResults) {
    int port;
    {
        // The server is destroyed at the end of this block, so nothing listens on the port it had.
        HttpServer gone(Answer(200, "OK", {}));
        port = gone.Port();
    }
    int status = 7;
    WebRequestObjectArgs args;
    args.statusCode = &status;
    EXPECT_TRUE(WebRequestObject("http://127.0.0.1:" + std::to_string(port) + "/", args).empty());
    EXPECT_EQ(status, 0);
}

TEST(WebRequestObjectHttp, SelfSignedCertificateIsAcceptedBecauseTheObjectIsToldSo) {
    demo::TestCertificate cert = demo::MakeSelfSignedCertificate();
    HttpServer server(Answer(200, "OK", {}, "secure"),
                      demo::ServerOptions{.certificatePem = cert.certificatePem,
                                          .privateKeyPem = cert.privateKeyPem});
    std::string url = server.BaseUrl() + "/";
    // The routine's defaults accept the self-signed certificate.
    EXPECT_EQ(BytesToText(WebRequestObject(url)), "secure");

    // Without the option the same request is refused.
    platform::HttpRequestRef plain = platform::CreateCurlHttpRequestObject();
    plain->Open("GET", url, false);
    EXPECT_FALSE(plain->Send(std::string()));
    EXPECT_EQ(plain->Status(), 0);
    EXPECT_TRUE(plain->ResponseBody().empty());
}

}  // namespace
}  // namespace zorvane
