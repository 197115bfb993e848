/*
 * Tests WebRequestObject against a fake request factory that logs each call made on the request
 * object as a string, so tests can check the exact order: timeouts, proxy, Open, options, headers,
 * Send, then four reads of the response. The fixture's Run hands the fake's factory to the
 * routine, and HeaderCalls filters the shared log down to SetRequestHeader calls. The log grows
 * across runs within one test unless it is cleared. Cases cover method numbers, timeout
 * conversion, header completion and normalisation, cookie collection and merging, proxy
 * credentials, post bodies, a supplied request object, creation failure, and the order of COM
 * initialisation and release.
 */
#include "net/object/web_request_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/com_library.h"
#include "support/fake_http_request_object.h"

namespace zorvane {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;

// No server listens on this port. The fake answers every call from its scripted response.
constexpr const char* kUrl = "http://127.0.0.1:8765/";
const std::string kAgentCall =
    "SetRequestHeader(User-Agent, Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1))";

class WebRequestObjectFake : public testing::Test {
  protected:
    // Each call appends to the same factory_.calls log, so a test that runs twice sees both runs'
    // calls.
    Bytes Run(const WebRequestObjectArgs& args = {}, const std::string& url = kUrl) {
        return WebRequestObject(factory_.Factory(), url, args);
    }

    // The calls that set headers, in order.
    std::vector<std::string> HeaderCalls() const {
        std::vector<std::string> headers;
        for (const std::string& call : *factory_.calls) {
            if (call.starts_with("SetRequestHeader(")) {
                headers.push_back(call);
            }
        }
        return headers;
    }

    const std::vector<std::string>& Calls() const { return *factory_.calls; }

    fakes::FakeHttpRequestFactory factory_;
};

TEST_F(WebRequestObjectFake, ClockRequestMakesTheWholeCallSequence) {
    factory_.response = {TextToBytes("ignored"), "Date: x\r\n\r\n", 200, "OK"};
    std::string responseHeaders;
    WebRequestObjectArgs args;
    args.method = 2;
    args.responseHeaders = &responseHeaders;
    Bytes body = Run(args);

    // With no timeout given, each phase gets 15 s, that is 15000 ms. The certificate option
    // follows Open. The four default headers come in the order Accept, Referer (the URL itself),
    // Accept-Language, User-Agent. The response is read in the order body, headers, status, status
    // text.
    EXPECT_THAT(Calls(),
                ElementsAre("SetTimeouts(15000, 15000, 15000, 15000)",
                            "Open(HEAD, http://127.0.0.1:8765/, false)", "SetOption(4, 13056)",
                            "SetRequestHeader(Accept, */*)",
                            "SetRequestHeader(Referer, http://127.0.0.1:8765/)",
                            "SetRequestHeader(Accept-Language, zh-cn)", kAgentCall, "Send(text: )",
                            "ResponseBody", "GetAllResponseHeaders", "Status", "StatusText"));
    // Even for HEAD the body the object returns is passed on unchanged.
    EXPECT_EQ(BytesToText(body), "ignored");
    EXPECT_EQ(responseHeaders, "Date: x\r\n\r\n");
}

TEST_F(WebRequestObjectFake, OutArgumentsReceiveTheResponse) {
    factory_.response = {TextToBytes("page"), "Server: t\r\n", 404, "Not Found"};
    std::string extraHeaders, responseHeaders, receivedCookies = "old";
    int statusCode = -1;
    WebRequestObjectArgs args;
    args.extraHeaders = &extraHeaders;
    args.responseHeaders = &responseHeaders;
    args.receivedCookies = &receivedCookies;
    args.statusCode = &statusCode;

    EXPECT_EQ(BytesToText(Run(args)), "page");
    EXPECT_EQ(statusCode, 404);
    EXPECT_EQ(responseHeaders, "Server: t\r\n");
    // No Set-Cookie line in the response, so the "old" received cookies become empty.
    EXPECT_EQ(receivedCookies, "");
    // Completed and normalised: the empty line the completion starts with is gone.
    EXPECT_EQ(extraHeaders,
              "Accept: */*\r\nReferer: http://127.0.0.1:8765/\r\nAccept-Language: zh-cn\r\n"
              "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
}

// Sets every option at once to fix where each call falls. SetProxy comes before Open, and
// SetOption(6, 0) from noRedirect comes before the certificate option. Proxy-Authorization leads
// the headers, the "Cookie:" label is cut from the cookie text leaving " s=1", the caller's "x-a"
// is normalised to "X-A", the defaults follow, and Content-Type comes last because the method is
// POST. postBytes is sent in place of postText, and "dTpw" is the Base64 of "u:p".
TEST_F(WebRequestObjectFake, EveryOptionTakesItsPlaceInTheCallSequence) {
    std::string sendCookies = "Cookie: s=1", extraHeaders = "x-a: 1";
    WebRequestObjectArgs args;
    args.method = 1;
    args.postText = "ignored";
    args.sendCookies = &sendCookies;
    args.extraHeaders = &extraHeaders;
    args.noRedirect = true;
    args.postBytes = Bytes{'B'};
    args.proxy = "127.0.0.1:8888";
    args.timeoutSeconds = 2;
    args.proxyUser = "u";
    args.proxyPassword = "p";
    Run(args);

    EXPECT_THAT(
        Calls(),
        ElementsAre(
            "SetTimeouts(2000, 2000, 2000, 2000)", "SetProxy(2, 127.0.0.1:8888)",
            "Open(POST, http://127.0.0.1:8765/, false)", "SetOption(6, 0)", "SetOption(4, 13056)",
            "SetRequestHeader(Proxy-Authorization, Basic dTpw)", "SetRequestHeader(Cookie,  s=1)",
            "SetRequestHeader(X-A, 1)", "SetRequestHeader(Accept, */*)",
            "SetRequestHeader(Referer, http://127.0.0.1:8765/)",
            "SetRequestHeader(Accept-Language, zh-cn)", kAgentCall,
            "SetRequestHeader(Content-Type, application/x-www-form-urlencoded)", "Send(bytes: B)",
            "ResponseBody", "GetAllResponseHeaders", "Status", "StatusText"));
}

// verb is the name Open must receive. contentType says whether the form Content-Type header is
// expected.
struct MethodCase {
    int method;
    std::string verb;
    bool contentType;
};

class WebRequestObjectMethod : public WebRequestObjectFake,
                               public testing::WithParamInterface<MethodCase> {};

TEST_P(WebRequestObjectMethod, OutOfRangeMeansGetAndOnlyPostGetsContentType) {
    WebRequestObjectArgs args;
    args.method = GetParam().method;
    Run(args);
    EXPECT_THAT(Calls(), Contains("Open(" + GetParam().verb + ", " + kUrl + ", false)"));
    auto contentType =
        Contains("SetRequestHeader(Content-Type, application/x-www-form-urlencoded)");
    if (GetParam().contentType) {
        EXPECT_THAT(HeaderCalls(), contentType);
    } else {
        EXPECT_THAT(HeaderCalls(), Not(contentType));
    }
}

// Numbers outside the known set, 8 and -1 here, fall back to GET like 0. Only 1, POST, adds
// Content-Type.
INSTANTIATE_TEST_SUITE_P(Verbs, WebRequestObjectMethod,
                         testing::Values(MethodCase{8, "GET", false}, MethodCase{-1, "GET", false},
                                         MethodCase{0, "GET", false}, MethodCase{1, "POST", true},
                                         MethodCase{3, "PUT", false},
                                         MethodCase{7, "CONNECT", false}));

// An empty timeoutSeconds leaves the field at its default. An empty call means SetTimeouts must
// not be called at all, so Open comes first.
struct TimeoutCase {
    std::optional<int> timeoutSeconds;
    std::optional<std::string> call;
};

// Keeps the test names readable: the case's timeout, or "omitted".
void PrintTo(const TimeoutCase& c, std::ostream* out) {
    *out << (c.timeoutSeconds ? std::to_string(*c.timeoutSeconds) : "omitted");
}

class WebRequestObjectTimeout : public WebRequestObjectFake,
                                public testing::WithParamInterface<TimeoutCase> {};

TEST_P(WebRequestObjectTimeout, SetsTheSameLimitForAllFourPhases) {
    WebRequestObjectArgs args;
    if (GetParam().timeoutSeconds) {
        args.timeoutSeconds = *GetParam().timeoutSeconds;
    }
    Run(args);
    if (GetParam().call) {
        EXPECT_EQ(Calls().front(), *GetParam().call);
    } else {
        EXPECT_EQ(Calls().front(), std::string("Open(GET, ") + kUrl + ", false)");
    }
}

const std::string k15s = "SetTimeouts(15000, 15000, 15000, 15000)";
// INT_MAX seconds times 1000 does not fit in an int, so each phase is clamped to INT_MAX
// milliseconds.
const std::string kMaxMs = "SetTimeouts(" + std::to_string(INT_MAX) + ", " +
                           std::to_string(INT_MAX) + ", " + std::to_string(INT_MAX) + ", " +
                           std::to_string(INT_MAX) + ")";

INSTANTIATE_TEST_SUITE_P(
    Limits, WebRequestObjectTimeout,
    testing::Values(TimeoutCase{std::nullopt, k15s}, TimeoutCase{0, k15s}, TimeoutCase{-5, k15s},
                    TimeoutCase{1, "SetTimeouts(1000, 1000, 1000, 1000)"},
                    TimeoutCase{-1, std::nullopt},
                    // Beyond what milliseconds fit in: saturates instead of overflowing.
                    TimeoutCase{INT_MAX, kMaxMs}));

TEST_F(WebRequestObjectFake, DefaultLinesAreSearchedAnywhereIgnoringCase) {
    std::string extraHeaders = "X-Accept: 1\r\nreferer: r\r\nx-user-agent: u";
    WebRequestObjectArgs args;
    args.extraHeaders = &extraHeaders;
    Run(args);
    // Each default is left out when its name appears anywhere in the text, in any case. So
    // "X-Accept" rules out Accept and "x-user-agent" rules out User-Agent, leaving only
    // Accept-Language to add. The caller's names are also capitalised.
    EXPECT_THAT(HeaderCalls(),
                ElementsAre("SetRequestHeader(X-Accept, 1)", "SetRequestHeader(Referer, r)",
                            "SetRequestHeader(X-User-Agent, u)",
                            "SetRequestHeader(Accept-Language, zh-cn)"));
}

TEST_F(WebRequestObjectFake, EachDefaultCheckSeesTheLinesAddedBeforeIt) {
    // The Referer line added first carries the URL, which holds the next search text.
    const std::string url = "http://127.0.0.1:8765/?accept-language:x";
    Run({}, url);
    EXPECT_THAT(HeaderCalls(), ElementsAre("SetRequestHeader(Accept, */*)",
                                           "SetRequestHeader(Referer, " + url + ")", kAgentCall));
}

TEST_F(WebRequestObjectFake, CompletionWithoutNormalisingKeepsTheLeadingEmptyLine) {
    std::string extraHeaders;
    WebRequestObjectArgs args;
    args.extraHeaders = &extraHeaders;
    args.normalizeHeaderNames = false;
    Run(args);
    // Without normalising, the completed text keeps the CRLF the completion starts with, and it is
    // written back that way.
    EXPECT_TRUE(extraHeaders.starts_with("\r\nAccept: */*\r\n"));
    // The empty piece is skipped; the four lines follow one by one.
    EXPECT_EQ(HeaderCalls().size(), 4u);
}

TEST_F(WebRequestObjectFake, OnlyLowerCaseKeepAliveConnectionLineIsSkipped) {
    // Only the exact lower-case "Connection: keep-alive" line is dropped. "Keep-Alive" passes
    // because the check is case-sensitive.
    std::string extraHeaders = "Connection: keep-alive\r\nConnection: Keep-Alive\r\nX: 1";
    WebRequestObjectArgs args;
    args.extraHeaders = &extraHeaders;
    args.completeHeaders = false;
    Run(args);
    EXPECT_THAT(HeaderCalls(),
                ElementsAre("SetRequestHeader(Connection, Keep-Alive)", "SetRequestHeader(X, 1)"));
}

TEST_F(WebRequestObjectFake, SingleLineIsSentAsOneHeaderWithoutTheKeepAliveCheck) {
    // With no CRLF the text is one header, and the keep-alive line is sent as it stands.
    std::string extraHeaders = "Connection: keep-alive";
    WebRequestObjectArgs args;
    args.extraHeaders = &extraHeaders;
    args.completeHeaders = false;
    Run(args);
    EXPECT_THAT(HeaderCalls(), ElementsAre("SetRequestHeader(Connection, keep-alive)"));
}

TEST_F(WebRequestObjectFake, EmptyHeadersMakeOneRefusedCallAndTheRequestGoesOn) {
    WebRequestObjectArgs args;
    args.completeHeaders = false;
    args.normalizeHeaderNames = false;
    Run(args);
    // Empty header text still leads to one SetRequestHeader with an empty name and value. Its
    // refusal does not stop Send.
    EXPECT_THAT(HeaderCalls(), ElementsAre("SetRequestHeader(, )"));
    EXPECT_THAT(Calls(), Contains("Send(text: )"));
}

TEST_F(WebRequestObjectFake, CookieLabelIsRemovedButTheRestIsNotTrimmed) {
    std::string sendCookies = "cookie: a=1";
    WebRequestObjectArgs args;
    args.sendCookies = &sendCookies;
    args.mergeCookies = false;
    args.completeHeaders = false;
    args.normalizeHeaderNames = false;
    std::string extraHeaders = "X: 1";
    args.extraHeaders = &extraHeaders;
    Run(args);
    // The "cookie:" label is removed without regard to case. The leading space stays, and the cut
    // text is written back to the caller.
    EXPECT_EQ(sendCookies, " a=1");
    EXPECT_THAT(HeaderCalls(),
                ElementsAre("SetRequestHeader(Cookie,  a=1)", "SetRequestHeader(X, 1)"));
}

TEST_F(WebRequestObjectFake, SuppliedEmptyCookiesStillSetTheHeader) {
    std::string sendCookies;
    WebRequestObjectArgs args;
    args.sendCookies = &sendCookies;
    Run(args);
    // An empty supplied cookie string still sends a Cookie header with an empty value.
    EXPECT_THAT(HeaderCalls(), Contains("SetRequestHeader(Cookie, )"));
}

TEST_F(WebRequestObjectFake, CollectsSetCookieLinesAndMergesIntoSuppliedCookies) {
    // Only lines that start exactly with "Set-Cookie: " are collected. The lower-case line and
    // "Set-Cookie:d=4", which has no space, are skipped, and anything from ";" on is dropped.
    factory_.response.headers =
        "Set-Cookie: a=1; path=/\r\nSet-Cookie: b=2\r\nset-cookie: c=3\r\n"
        "Set-Cookie:d=4\r\n\r\n";
    std::string received;
    WebRequestObjectArgs args;
    args.receivedCookies = &received;
    Run(args);
    // With no cookies supplied there is nothing to merge, so received holds only a and b.
    EXPECT_EQ(received, "a=1; b=2");

    std::string sent = "b=5; c=3";
    args.sendCookies = &sent;
    Run(args);
    // The response's cookies come first, with b=2 over b=5. The sent c=3 is appended, and both
    // strings get the merged result.
    EXPECT_EQ(received, "a=1; b=2; c=3");
    EXPECT_EQ(sent, "a=1; b=2; c=3");

    sent = "b=5; c=3";
    args.mergeCookies = false;
    Run(args);
    // With mergeCookies off, received holds only the response's cookies and sent is left as it
    // was.
    EXPECT_EQ(received, "a=1; b=2");
    EXPECT_EQ(sent, "b=5; c=3");
}

TEST_F(WebRequestObjectFake, ProxyCredentialsGoInABasicHeaderBeforeCookies) {
    std::string cookies = "s=1";
    WebRequestObjectArgs args;
    args.proxy = "127.0.0.1:8888";
    args.proxyUser = "user";
    args.proxyPassword = "pass";
    args.sendCookies = &cookies;
    Run(args);
    // Calls()[0] is SetTimeouts, so the proxy sits between it and Open. The auth mode is left at
    // its default here, and credentials are still sent.
    EXPECT_EQ(Calls()[1], "SetProxy(2, 127.0.0.1:8888)");
    EXPECT_EQ(Calls()[2], std::string("Open(GET, ") + kUrl + ", false)");
    EXPECT_THAT(HeaderCalls()[0], "SetRequestHeader(Proxy-Authorization, Basic dXNlcjpwYXNz)");
    EXPECT_THAT(HeaderCalls()[1], "SetRequestHeader(Cookie, s=1)");
}

// Credentials go only with a proxy, a user and auth mode 1; every other mode sends none.
TEST_F(WebRequestObjectFake, ProxyCredentialsOnlyWithProxyUserAndAuthModeOne) {
    struct Case {
        std::string proxy, user;
        int mode;
        bool setProxy;
        bool credentials;
    };
    for (const Case& c :
         {Case{"p:1", "user", 1, true, true}, Case{"p:1", "", 1, true, false},
          Case{"p:1", "user", 0, true, false}, Case{"p:1", "user", 2, true, false},
          Case{"p:1", "user", -1, true, false}, Case{"p:1", "user", INT_MIN, true, false},
          Case{"", "user", 1, false, false}}) {
        // Clearing the log keeps Calls()[1] pointing at this run's calls.
        factory_.calls->clear();
        WebRequestObjectArgs args;
        args.proxy = c.proxy;
        args.proxyUser = c.user;
        args.proxyAuthMode = c.mode;
        Run(args);
        // Without a proxy, Calls()[1] is Open, so the comparison is false.
        EXPECT_EQ(Calls()[1] == "SetProxy(2, p:1)", c.setProxy) << c.proxy << "/" << c.user;
        bool sent = false;
        for (const std::string& call : HeaderCalls()) {
            sent = sent || call.starts_with("SetRequestHeader(Proxy-Authorization");
        }
        EXPECT_EQ(sent, c.credentials) << c.proxy << "/" << c.user << "/" << c.mode;
    }
}

TEST_F(WebRequestObjectFake, PostBytesWinOverPostText) {
    WebRequestObjectArgs args;
    args.method = 1;
    args.postText = "a=1";
    args.postBytes = Bytes{'Z'};
    // Any non-empty postBytes is sent as bytes, and postText is ignored.
    Run(args);
    EXPECT_THAT(Calls(), Contains("Send(bytes: Z)"));
    EXPECT_THAT(Calls(), Not(Contains("Send(text: a=1)")));

    // Once postBytes is empty, postText is sent. The log still holds the first run's calls, so
    // only the new text send is checked.
    args.postBytes.clear();
    Run(args);
    EXPECT_THAT(Calls(), Contains("Send(text: a=1)"));
}

TEST_F(WebRequestObjectFake, NoRedirectTurnsRedirectsOffBeforeTheCertificateOption) {
    WebRequestObjectArgs args;
    args.noRedirect = true;
    Run(args);
    // Calls()[0] and [1] are SetTimeouts and Open.
    EXPECT_EQ(Calls()[2], "SetOption(6, 0)");
    EXPECT_EQ(Calls()[3], "SetOption(4, 13056)");
}

TEST_F(WebRequestObjectFake, SuppliedRequestObjectIsUsedAndKeepsItsState) {
    fakes::FakeHttpRequestFactory own;
    own.response = {TextToBytes("body"), "H: 1\r\n", 201, "Created"};
    platform::HttpRequestRef object = own.Create();
    WebRequestObjectArgs args;
    args.requestObject = object;
    // -1 skips SetTimeouts, which is why the own object's log begins with Open.
    args.timeoutSeconds = -1;

    EXPECT_EQ(BytesToText(WebRequestObject(factory_.Factory(), kUrl, args)), "body");
    args.requestObject.reset();
    // No object is made from the routine's factory when one is supplied.
    EXPECT_EQ(factory_.creations, 0);
    // After the args' copy is reset, only the test holds the object, so the routine kept no
    // reference.
    EXPECT_EQ(object.use_count(), 1);
    EXPECT_EQ(*own.comCountAtRelease, -1);  // still alive in the caller
    // The object still answers with its scripted status after the routine returns.
    EXPECT_EQ(object->Status(), 201);
    EXPECT_EQ(own.calls->front(), std::string("Open(GET, ") + kUrl + ", false)");
}

TEST_F(WebRequestObjectFake, CreationFailureTouchesNoOutArgument) {
    factory_.failCreation = true;
    std::string sendCookies = "a=1", received = "r", extraHeaders = "x", responseHeaders = "h";
    int statusCode = 7;
    WebRequestObjectArgs args;
    args.sendCookies = &sendCookies;
    args.receivedCookies = &received;
    args.extraHeaders = &extraHeaders;
    args.responseHeaders = &responseHeaders;
    args.statusCode = &statusCode;
    // Reads the COM initialisation count, which the routine must raise during creation and restore
    // before it returns.
    int before = platform::ComInitializationCount();

    EXPECT_TRUE(Run(args).empty());
    EXPECT_EQ(platform::ComInitializationCount(), before);
    // Creation was attempted while the routine's own initialisation was active.
    EXPECT_EQ(factory_.comCountAtCreation, before + 1);
    // Every out argument keeps its earlier value when no object could be made.
    EXPECT_EQ(sendCookies, "a=1");
    EXPECT_EQ(received, "r");
    EXPECT_EQ(extraHeaders, "x");
    EXPECT_EQ(responseHeaders, "h");
    EXPECT_EQ(statusCode, 7);
}

TEST_F(WebRequestObjectFake, ObjectIsReleasedBeforeTheLibraryIsUninitialised) {
    int before = platform::ComInitializationCount();
    Run();
    EXPECT_EQ(factory_.comCountAtCreation, before + 1);
    // The object is released while COM is still initialised, and only afterwards does the count
    // drop back to its starting value.
    EXPECT_EQ(*factory_.comCountAtRelease, before + 1);
    EXPECT_EQ(platform::ComInitializationCount(), before);
}

TEST_F(WebRequestObjectFake, FailedExchangeEmptiesTheOutArguments) {
    std::string responseHeaders = "old", received = "old";
    int statusCode = 7;
    WebRequestObjectArgs args;
    args.responseHeaders = &responseHeaders;
    args.receivedCookies = &received;
    args.statusCode = &statusCode;
    EXPECT_TRUE(Run(args).empty());  // the fake's scripted response is empty
    // An empty response resets every out argument: headers and cookies to empty and the status to
    // 0.
    EXPECT_EQ(responseHeaders, "");
    EXPECT_EQ(received, "");
    EXPECT_EQ(statusCode, 0);
}

}  // namespace
}  // namespace zorvane
