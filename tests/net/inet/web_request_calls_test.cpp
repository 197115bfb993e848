// WebRequest against the recording fake: what is handed to the internet library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "net/inet/web_request.h"
#include "support/fake_internet_library.h"

namespace zorvane {
namespace {

using fakes::FakeInternetLibrary;
using fakes::OpenCall;
using fakes::OpenRequestCall;
using fakes::SendCall;
using ::testing::ElementsAre;

// The agent given to Open whenever the extra headers carry no User-Agent line.
constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// Fails the test unless exactly one SendRequest was made. When there was none, it returns a
// default SendCall, so later checks fail instead of reading an empty list.
SendCall OnlySend(const FakeInternetLibrary& fake) {
    auto sends = fake.CallsOf<SendCall>();
    EXPECT_EQ(sends.size(), 1u);
    return sends.empty() ? SendCall{} : sends.front();
}

TEST(WebRequestCallsTest, PlainHttpsGetWalksTheLibraryInOrder) {
    FakeInternetLibrary fake;
    fake.bodyChunks = {"hello"};
    fake.headerBlock = "HTTP/1.1 200 OK\r\n\r\n";
    Bytes body = WebRequest(fake, "https://Example.com:8443/A/b?x=1");

    EXPECT_EQ(BytesToText(body), "hello");
    // Handles are numbered in opening order and closed in reverse. The second ReadFile finds no
    // data and ends the loop, and the raw headers are read only after the body.
    EXPECT_THAT(fake.Trace(), ElementsAre("Open", "Connect 1", "OpenRequest 2", "SendRequest 3",
                                          "ReadFile 3", "ReadFile 3", "QueryRawHeaders 3",
                                          "CloseHandle 3", "CloseHandle 2", "CloseHandle 1"));
    OpenCall open = fake.CallsOf<OpenCall>().at(0);
    EXPECT_EQ(open.agent, kDefaultAgent);
    // Access type 1 goes with no proxy or bypass list; the proxy tests below get 3.
    EXPECT_EQ(open.accessType, 1);
    EXPECT_EQ(open.proxyList, std::nullopt);
    EXPECT_EQ(open.bypassList, std::nullopt);
    EXPECT_EQ(open.flags, 0u);
    auto connect = fake.CallsOf<fakes::ConnectCall>().at(0);
    EXPECT_EQ(connect.host, "example.com");
    EXPECT_EQ(connect.port, 8443);
    EXPECT_EQ(connect.user, std::nullopt);
    EXPECT_EQ(connect.password, std::nullopt);
    EXPECT_EQ(connect.service, 3);
    OpenRequestCall request = fake.CallsOf<OpenRequestCall>().at(0);
    EXPECT_EQ(request.verb, "GET");
    EXPECT_EQ(request.objectPath, "/A/b?x=1");
    EXPECT_EQ(request.version, "HTTP/1.1");
    EXPECT_EQ(request.referrer, std::nullopt);
    EXPECT_TRUE(request.acceptTypesNull);
    EXPECT_EQ(request.flags, 0x80800010u);
    SendCall send = OnlySend(fake);
    // The three default lines are joined by "\r\n" with none after the last. Referer repeats the
    // caller's URL with its original case, while the host given to Connect is lowered.
    EXPECT_EQ(send.headers,
              "Accept: */*\r\nReferer: https://Example.com:8443/A/b?x=1\r\n"
              "Accept-Language: zh-cn");
    EXPECT_EQ(send.headersLength, send.headers.size());
    EXPECT_EQ(send.body, std::nullopt);
    EXPECT_EQ(send.bodyLength, 0u);
    // The body is read 1024 bytes at a time, and the header query offers a 5000-byte buffer; the
    // results tests show what happens when the block fills it.
    EXPECT_EQ(fake.CallsOf<fakes::ReadCall>().at(0).bytesToRead, 1024u);
    EXPECT_EQ(fake.CallsOf<fakes::QueryCall>().at(0).length, 5000u);
}

struct FlagCase {
    const char* url;
    bool cookiesSupplied;
    bool noRedirect;
    std::uint32_t flags;
};

class WebRequestFlagsTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(WebRequestFlagsTest, FlagsFollowSchemeCookiesAndRedirects) {
    const FlagCase& c = GetParam();
    FakeInternetLibrary fake;
    std::string cookies;
    WebRequestArgs args;
    // Cookies count as supplied whenever the pointer is set, even to an empty string.
    args.sendCookies = c.cookiesSupplied ? &cookies : nullptr;
    args.noRedirect = c.noRedirect;
    WebRequest(fake, c.url, args);
    EXPECT_EQ(fake.CallsOf<OpenRequestCall>().at(0).flags, c.flags);
}

// http gives 0x80004010 and https gives 0x80800010, and a scheme-less URL counts as http.
// Supplying cookies adds 0x00080000 and turning off redirects adds 0x00200000, which together turn
// the https value into 0x80A80010.
INSTANTIATE_TEST_SUITE_P(Flags, WebRequestFlagsTest,
                         ::testing::Values(FlagCase{"https://h/", false, false, 0x80800010},
                                           FlagCase{"HTTPS://h/", false, false, 0x80800010},
                                           FlagCase{"http://h/", false, false, 0x80004010},
                                           FlagCase{"h/", false, false, 0x80004010},
                                           FlagCase{"http://h/", true, false, 0x80084010},
                                           FlagCase{"https://h/", true, true, 0x80A80010}));

struct BodyCase {
    int method;
    const char* verb;
    const char* body;  // null: no body pointer
    const char* headers;
};

class WebRequestBodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(WebRequestBodyTest, VerbBodyAndDefaultHeaders) {
    const BodyCase& c = GetParam();
    FakeInternetLibrary fake;
    Bytes postBytes;
    WebRequestArgs args;
    args.method = c.method;
    args.postText = "a=1";
    args.postBytes = &postBytes;
    WebRequest(fake, "http://h/p", args);

    EXPECT_EQ(fake.CallsOf<OpenRequestCall>().at(0).verb, c.verb);
    SendCall send = OnlySend(fake);
    EXPECT_EQ(send.body, c.body ? std::optional<std::string>(c.body) : std::nullopt);
    EXPECT_EQ(send.headers, c.headers);
    EXPECT_EQ(BytesToText(postBytes), c.body ? c.body : "");
}

constexpr const char* kThreeDefaults =
    "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn";

// Only POST (1) adds a Content-Type line. PUT and CONNECT carry the body without it, while GET and
// any out-of-range method, such as 9 or -1, pass no body pointer. postBytes ends up holding
// exactly what was sent.
INSTANTIATE_TEST_SUITE_P(
    Verbs, WebRequestBodyTest,
    ::testing::Values(BodyCase{1, "POST", "a=1",
                               "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\n"
                               "Content-Type: application/x-www-form-urlencoded"},
                      BodyCase{3, "PUT", "a=1", kThreeDefaults},
                      BodyCase{0, "GET", nullptr, kThreeDefaults},
                      BodyCase{9, "GET", nullptr, kThreeDefaults},
                      BodyCase{-1, "GET", nullptr, kThreeDefaults},
                      BodyCase{7, "CONNECT", "a=1", kThreeDefaults}));

// Non-empty postBytes are sent instead of postText and come back unchanged, control byte included.
TEST(WebRequestCallsTest, PostBytesWinOverPostText) {
    FakeInternetLibrary fake;
    Bytes postBytes = TextToBytes("raw\x01");
    WebRequestArgs args;
    args.method = 1;
    args.postText = "a=1";
    args.postBytes = &postBytes;
    WebRequest(fake, "http://h/", args);
    EXPECT_EQ(OnlySend(fake).body, "raw\x01");
    EXPECT_EQ(BytesToText(postBytes), "raw\x01");
}

// With neither text nor bytes, even a POST passes a null body of length zero.
TEST(WebRequestCallsTest, PostWithoutAnyBodySendsANullPointer) {
    FakeInternetLibrary fake;
    WebRequestArgs args;
    args.method = 1;
    WebRequest(fake, "http://h/", args);
    EXPECT_EQ(OnlySend(fake).body, std::nullopt);
    EXPECT_EQ(OnlySend(fake).bodyLength, 0u);
}

struct CookieLineCase {
    const char* sendCookies;
    const char* headers;
};

class WebRequestCookieLineTest : public ::testing::TestWithParam<CookieLineCase> {};

// Without completion or extra headers the normalised text is empty, so the cookie line follows a
// bare "\r\n". A leading "Cookie: " is matched case-sensitively: the exact prefix is not doubled,
// but "cookie: a=1" gets a second prefix. An empty list adds no line at all.
TEST_P(WebRequestCookieLineTest, CookieLineIsAddedAfterNormalising) {
    FakeInternetLibrary fake;
    std::string cookies = GetParam().sendCookies;
    WebRequestArgs args;
    args.sendCookies = &cookies;
    args.completeHeaders = false;
    WebRequest(fake, "http://h/", args);
    EXPECT_EQ(OnlySend(fake).headers, GetParam().headers);
}

INSTANTIATE_TEST_SUITE_P(Forms, WebRequestCookieLineTest,
                         ::testing::Values(CookieLineCase{"a=1", "\r\nCookie: a=1"},
                                           CookieLineCase{"Cookie: a=1", "\r\nCookie: a=1"},
                                           CookieLineCase{"cookie: a=1", "\r\nCookie: cookie: a=1"},
                                           CookieLineCase{"", ""}));

// The Cookie line is appended after names are normalised, so its "x-a" stays lower-case while the
// header's name becomes "X-A". The caller's extra-header text is replaced by the full text that
// was sent.
TEST(WebRequestCallsTest, CookieLineFollowsTheCompletedHeadersUncapitalised) {
    FakeInternetLibrary fake;
    std::string cookies = "Cookie: x-a=1";
    std::string headers = "x-a: b";
    WebRequestArgs args;
    args.sendCookies = &cookies;
    args.extraHeaders = &headers;
    WebRequest(fake, "http://h/", args);
    std::string expected =
        "X-A: b\r\nAccept: */*\r\nReferer: http://h/\r\nAccept-Language: zh-cn\r\n"
        "Cookie: x-a=1";
    EXPECT_EQ(OnlySend(fake).headers, expected);
    EXPECT_EQ(headers, expected);
}

// Normalising drops the empty line left by the caller's trailing "\r\n".
TEST(WebRequestCallsTest, NormalisingAloneDropsEmptyLines) {
    FakeInternetLibrary fake;
    std::string headers = "accept: x\r\n";
    WebRequestArgs args;
    args.extraHeaders = &headers;
    args.completeHeaders = false;
    WebRequest(fake, "http://h/", args);
    EXPECT_EQ(OnlySend(fake).headers, "Accept: x");
}

// No Accept line is added because the caller's text already has one. The join's "\r\n" follows the
// caller's own trailing one, which leaves an empty line in the sent text.
TEST(WebRequestCallsTest, HeadersGoOutAsGivenWithoutNormalising) {
    FakeInternetLibrary fake;
    std::string headers = "accept: x\r\n";
    WebRequestArgs args;
    args.extraHeaders = &headers;
    args.normalizeHeaderNames = false;
    WebRequest(fake, "http://h/", args);
    EXPECT_EQ(OnlySend(fake).headers,
              "accept: x\r\n\r\nReferer: http://h/\r\nAccept-Language: zh-cn");
}

struct AgentCase {
    const char* extraHeaders;
    const char* agent;
    const char* sentFirstLine;
};

class WebRequestAgentTest : public ::testing::TestWithParam<AgentCase> {};

// The User-Agent value is trimmed and used as the agent whatever the case of its name, yet the
// line itself is still sent, capitalised, wherever it stood.
TEST_P(WebRequestAgentTest, AgentComesFromExtraHeaders) {
    FakeInternetLibrary fake;
    std::string headers = GetParam().extraHeaders;
    WebRequestArgs args;
    args.extraHeaders = &headers;
    WebRequest(fake, "http://h/", args);
    EXPECT_EQ(fake.CallsOf<OpenCall>().at(0).agent, GetParam().agent);
    EXPECT_TRUE(OnlySend(fake).headers.starts_with(GetParam().sentFirstLine));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, WebRequestAgentTest,
    ::testing::Values(AgentCase{"User-Agent: Foo", "Foo", "User-Agent: Foo\r\n"},
                      AgentCase{"user-agent: X", "X", "User-Agent: X\r\n"},
                      AgentCase{"Accept: a\r\nUser-Agent:  Bar \r\nX: y", "Bar", "Accept: a\r\n"},
                      AgentCase{"Accept: a", kDefaultAgent, "Accept: a\r\n"}));

struct ProxyCase {
    const char* url;
    const char* proxyList;
};

class WebRequestProxyTest : public ::testing::TestWithParam<ProxyCase> {};

// A proxy switches Open to access type 3 with an empty bypass list. For http the proxy list reads
// "http=" plus the proxy; for https it is the proxy alone.
TEST_P(WebRequestProxyTest, ProxyListDependsOnTheScheme) {
    FakeInternetLibrary fake;
    WebRequestArgs args;
    args.proxy = "127.0.0.1:8888";
    WebRequest(fake, GetParam().url, args);
    OpenCall open = fake.CallsOf<OpenCall>().at(0);
    EXPECT_EQ(open.accessType, 3);
    EXPECT_EQ(open.proxyList, GetParam().proxyList);
    EXPECT_EQ(open.bypassList, "");
    EXPECT_EQ(open.flags, 0u);
}

INSTANTIATE_TEST_SUITE_P(Schemes, WebRequestProxyTest,
                         ::testing::Values(ProxyCase{"http://h/", "http=127.0.0.1:8888"},
                                           ProxyCase{"https://h/", "127.0.0.1:8888"}));

}  // namespace
}  // namespace zorvane
