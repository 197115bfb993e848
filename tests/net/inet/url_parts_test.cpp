/*
 * Tests the URL splitters. UrlHost lowers the host and can strip it to a suffix of labels or keep
 * its port. UrlPort reads the port or falls back by scheme, and UrlPath returns the rest of the
 * URL as written. Each row of the Urls suite runs all three against one address.
 */
#include "net/inet/url_parts.h"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

struct UrlCase {
    const char* url;
    const char* host;
    int port;
    const char* path;
};

class UrlPartsTest : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlPartsTest, SplitsHostPortAndPath) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(UrlHost(c.url), c.host);
    EXPECT_EQ(UrlPort(c.url), c.port);
    EXPECT_EQ(UrlPath(c.url), c.path);
}

// Without an explicit port, https in any case gives 443 and everything else gives 80. The port is
// read like atoi: an empty or non-numeric port gives 0, a leading space and a sign are accepted,
// reading stops at the first non-digit (" -12abc" gives -12), and too many digits clamp to
// 2147483647. A query with no slash before it stays in the host, and the path defaults to "/".
INSTANTIATE_TEST_SUITE_P(
    Urls, UrlPartsTest,
    testing::Values(UrlCase{"https://Example.COM:8443/A/b?x=1", "example.com", 8443, "/A/b?x=1"},
                    UrlCase{"http://www.example.com", "www.example.com", 80, "/"},
                    UrlCase{"HTTPS://www.example.com", "www.example.com", 443, "/"},
                    UrlCase{"www.example.com/list", "www.example.com", 80, "/list"},
                    UrlCase{"http://example.com?x=1", "example.com?x=1", 80, "/"},
                    UrlCase{"http://example.com:/", "example.com", 0, "/"},
                    UrlCase{"http://h:x9/", "h", 0, "/"},
                    UrlCase{"http://h: -12abc/", "h", -12, "/"},
                    UrlCase{"http://h:99999999999/", "h", 2147483647, "/"},
                    // A later "http://" in a scheme-less text supplies the host.
                    UrlCase{"go?to=http://other.org/p", "other.org", 80, "/p"},
                    UrlCase{"", "", 80, "/"},
                    // A double-byte character keeps its bytes: 丄 (81 41) is not lowered.
                    UrlCase{"http://A\x81\x41.cn/P", "a\x81\x41.cn", 80, "/P"}));

// The host is sought after the scheme, not from the first character: a host such as "tp"
// would otherwise be found inside "http" and the path would start at the scheme's "//".
TEST(UrlPathTest, FindsTheHostAfterTheScheme) {
    EXPECT_EQ(UrlPath("http://tp/x"), "/x");
    EXPECT_EQ(UrlPath("HTTPS://h/a/b"), "/a/b");
    EXPECT_EQ(UrlPath("http://ttp:81/q"), "/q");
}

TEST(UrlHostTest, KeepsPortOnRequest) {
    EXPECT_EQ(UrlHost("https://Example.COM:8443/A", false, true), "example.com:8443");
    EXPECT_EQ(UrlHost("http://www.example.com:8080/", true, true), "example.com:8080");
    EXPECT_EQ(UrlHost("http://www.example.com:8080/", true, false), "example.com");
}

// Labels are counted with no regard for numeric addresses, so an IPv4 address keeps only its last
// two numbers.
TEST(UrlHostTest, StripsSubdomainsToTheLastTwoLabels) {
    EXPECT_EQ(UrlHost("http://a.b.example.com/", true), "example.com");
    EXPECT_EQ(UrlHost("http://localhost/", true), "localhost");
    EXPECT_EQ(UrlHost("http://192.168.1.10/", true), "1.10");
}

struct SuffixCase {
    int levels;
    bool strip;
    const char* host;
};

class UrlHostSuffixTest : public testing::TestWithParam<SuffixCase> {};

// The result keeps the level count plus two labels from the end, or one fewer when strip is set:
// levels 1 gives b.example.com, or example.com with strip. A count larger than the host keeps it
// whole, and a negative count behaves like zero.
TEST_P(UrlHostSuffixTest, KeepsLabelsCountedFromTheEnd) {
    const SuffixCase& c = GetParam();
    EXPECT_EQ(UrlHost("http://a.b.example.com/x", c.strip, false, c.levels), c.host);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, UrlHostSuffixTest,
    testing::Values(SuffixCase{0, false, "example.com"}, SuffixCase{0, true, "com"},
                    SuffixCase{1, false, "b.example.com"}, SuffixCase{1, true, "example.com"},
                    SuffixCase{2, false, "a.b.example.com"}, SuffixCase{2, true, "b.example.com"},
                    SuffixCase{2147483647, true, "a.b.example.com"},
                    SuffixCase{-3, false, "example.com"}));

// With a level count given, the upper-case scheme is removed, and the port is removed too unless
// it is asked for.
TEST(UrlHostTest, SuffixModeDropsSchemesAnywhereAndThePort) {
    EXPECT_EQ(UrlHost("HTTPS://x.example.com:81/p", false, false, 0), "example.com");
    EXPECT_EQ(UrlHost("HTTPS://x.example.com:81/p", false, true, 0), "example.com:81");
}

TEST(UrlPathTest, KeepsTheUrlsCaseAndSkipsADoubleByteSlash) {
    EXPECT_EQ(UrlPath("http://EXAMPLE.com/Dir/File?Q=A#F"), "/Dir/File?Q=A#F");
    // "\xB0\x2F" is one character whose second byte looks like "/".
    EXPECT_EQ(UrlPath("http://host/\xB0\x2F"), "/\xB0\x2F");
}

TEST(UrlPathTest, HostFoundInsideTheSchemeIsNotThePathStart) {
    EXPECT_EQ(UrlPath("http://h/x"), "/x");
    EXPECT_EQ(UrlPath("HTTPS://tp:81/y"), "/y");
    EXPECT_EQ(UrlPath("https://s"), "/");
}

}  // namespace
}  // namespace zorvane
