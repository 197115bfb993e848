// WebRequest against the recording fake: what the caller gets back, and early failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "net/inet/web_request.h"
#include "support/fake_internet_library.h"

namespace zorvane {
namespace {

using fakes::FakeInternetLibrary;
using ::testing::ElementsAre;

// Caller variables with recognisable contents, to see what a call changed.
struct CallerVariables {
    // Starting values that a call's changes can be told apart from.
    std::string sendCookies = "a=1; b=2";
    std::string receivedCookies = "old received";
    std::string extraHeaders = "x-a: 1";
    std::string responseHeaders = "old headers";
    Bytes postBytes;

    // Method 1 is POST, so postText becomes the body and postBytes is filled once the exchange
    // gets that far.
    WebRequestArgs Args(int method = 1) {
        WebRequestArgs args;
        args.method = method;
        args.postText = "p=1";
        args.sendCookies = &sendCookies;
        args.receivedCookies = &receivedCookies;
        args.extraHeaders = &extraHeaders;
        args.responseHeaders = &responseHeaders;
        args.postBytes = &postBytes;
        return args;
    }
};

struct EarlyFailureCase {
    const char* name;
    // Sets one of the fake's failure switches before the call; name becomes the test-name suffix.
    void (*script)(FakeInternetLibrary&);
    std::vector<std::string> trace;
};

class WebRequestEarlyFailureTest : public ::testing::TestWithParam<EarlyFailureCase> {};

// A failure at Open, Connect or OpenRequest closes only the handles opened so far, in reverse. It
// returns before any caller variable is written, so even the response headers keep their old text
// instead of turning into spaces.
TEST_P(WebRequestEarlyFailureTest, ClosesWhatWasOpenedAndTouchesNothing) {
    FakeInternetLibrary fake;
    GetParam().script(fake);
    fake.bodyChunks = {"never read"};
    fake.headerBlock = "HTTP/1.1 200 OK\r\nSet-Cookie: z=9\r\n\r\n";
    CallerVariables vars;
    Bytes body = WebRequest(fake, "http://h/", vars.Args());

    EXPECT_TRUE(body.empty());
    EXPECT_EQ(fake.Trace(), GetParam().trace);
    EXPECT_EQ(vars.sendCookies, "a=1; b=2");
    EXPECT_EQ(vars.receivedCookies, "old received");
    EXPECT_EQ(vars.extraHeaders, "x-a: 1");
    EXPECT_EQ(vars.responseHeaders, "old headers");
    EXPECT_TRUE(vars.postBytes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WebRequestEarlyFailureTest,
    ::testing::Values(
        EarlyFailureCase{"Open", [](FakeInternetLibrary& f) { f.failOpen = true; }, {"Open"}},
        EarlyFailureCase{"Connect",
                         [](FakeInternetLibrary& f) { f.failConnect = true; },
                         {"Open", "Connect 1", "CloseHandle 1"}},
        EarlyFailureCase{"OpenRequest",
                         [](FakeInternetLibrary& f) { f.failOpenRequest = true; },
                         {"Open", "Connect 1", "OpenRequest 2", "CloseHandle 2", "CloseHandle 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The embedded zero survives the join, and four reads happen: one per chunk, and a last one that
// returns nothing.
TEST(WebRequestResultsTest, BodyChunksAreJoinedInOrder) {
    FakeInternetLibrary fake;
    fake.bodyChunks = {std::string(1024, 'a'), std::string("\0b", 2), std::string(1024, 'c')};
    Bytes body = WebRequest(fake, "http://h/");
    ASSERT_EQ(body.size(), 2050u);
    EXPECT_EQ(body[1024], 0);
    EXPECT_EQ(body[1025], 'b');
    EXPECT_EQ(body.back(), 'c');
    EXPECT_EQ(fake.CallsOf<fakes::ReadCall>().size(), 4u);
}

// With merging, the received variable ends with the merged list: b=5 replaces b=2 and a=deleted
// removes a. The Cookie line in the rewritten extra headers still shows the list as it was before
// the merge.
TEST(WebRequestResultsTest, HeadersCookiesAndMergeAfterAnExchange) {
    FakeInternetLibrary fake;
    fake.bodyChunks = {"ok"};
    fake.headerBlock =
        "HTTP/1.1 200 OK\r\nSet-Cookie: b=5; path=/\r\nSet-Cookie: a=deleted\r\n\r\n";
    CallerVariables vars;
    Bytes body = WebRequest(fake, "http://h/", vars.Args());

    EXPECT_EQ(BytesToText(body), "ok");
    EXPECT_EQ(vars.responseHeaders, *fake.headerBlock);
    EXPECT_EQ(vars.receivedCookies, "b=5");
    EXPECT_EQ(vars.sendCookies, "b=5");
    EXPECT_EQ(BytesToText(vars.postBytes), "p=1");
    EXPECT_EQ(vars.extraHeaders,
              "X-A: 1\r\nAccept: */*\r\nReferer: http://h/\r\nAccept-Language: zh-cn\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nCookie: a=1; b=2");
}

// Unmerged, the deletion mark stays in the received list and the sent list is left untouched.
TEST(WebRequestResultsTest, WithoutMergingReceivedCookiesAreTheCollectedOnes) {
    FakeInternetLibrary fake;
    fake.headerBlock = "HTTP/1.1 200 OK\r\nSet-Cookie: b=5\r\nSet-Cookie: a=deleted\r\n\r\n";
    CallerVariables vars;
    WebRequestArgs args = vars.Args();
    args.mergeCookies = false;
    WebRequest(fake, "http://h/", args);
    EXPECT_EQ(vars.receivedCookies, "b=5; a=deleted");
    EXPECT_EQ(vars.sendCookies, "a=1; b=2");
}

// An empty sent list still runs the merge, so the spaces go and the exact repeat is dropped.
TEST(WebRequestResultsTest, EmptySuppliedCookiesStillMerge) {
    FakeInternetLibrary fake;
    fake.headerBlock = "HTTP/1.1 200 OK\r\nSet-Cookie: x = 1\r\nSet-Cookie: x = 1\r\n\r\n";
    std::string sendCookies;
    std::string receivedCookies;
    WebRequestArgs args;
    args.sendCookies = &sendCookies;
    args.receivedCookies = &receivedCookies;
    WebRequest(fake, "http://h/", args);
    EXPECT_EQ(receivedCookies, "x=1");
    EXPECT_EQ(sendCookies, "x=1");
}

// With no header block the received list is empty, so the merge only cleans the sent list: the
// second a and the deleted c go, and received gets the same "a=1". With no sent list, received is
// simply emptied.
TEST(WebRequestResultsTest, FailedExchangeLeavesSpacesAndCleanedSentCookies) {
    FakeInternetLibrary fake;  // no body, no header block
    CallerVariables vars;
    vars.sendCookies = "a=1; a=2; c=deleted";
    Bytes body = WebRequest(fake, "http://h/", vars.Args(0));
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(vars.responseHeaders, std::string(5000, ' '));
    EXPECT_EQ(vars.receivedCookies, "a=1");
    EXPECT_EQ(vars.sendCookies, "a=1");
    EXPECT_TRUE(vars.postBytes.empty());

    FakeInternetLibrary fake2;
    std::string receivedCookies = "old";
    WebRequestArgs args;
    args.receivedCookies = &receivedCookies;
    WebRequest(fake2, "http://unreachable/", args);
    EXPECT_EQ(receivedCookies, "");
}

// A 4999-byte block fits the 5000-byte buffer together with its terminating zero and is used. At
// 5000 bytes it does not fit, so the headers become spaces and no cookies are read, though the
// body still arrives.
TEST(WebRequestResultsTest, HeaderBlockMustLeaveRoomForItsZero) {
    std::string head = "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nX: ";
    for (size_t size : {4999u, 5000u}) {
        FakeInternetLibrary fake;
        fake.headerBlock = head + std::string(size - head.size() - 4, 'v') + "\r\n\r\n";
        fake.bodyChunks = {"body"};
        std::string responseHeaders;
        std::string receivedCookies;
        WebRequestArgs args;
        args.responseHeaders = &responseHeaders;
        args.receivedCookies = &receivedCookies;
        Bytes body = WebRequest(fake, "http://h/", args);
        EXPECT_EQ(BytesToText(body), "body");
        if (size == 4999) {
            EXPECT_EQ(responseHeaders, *fake.headerBlock);
            EXPECT_EQ(receivedCookies, "a=1");
        } else {
            EXPECT_EQ(responseHeaders, std::string(5000, ' '));
            EXPECT_EQ(receivedCookies, "");
        }
    }
}

}  // namespace
}  // namespace zorvane
