/*
 * Tests the header helpers: HeaderValue reads the value from one line, CapitalizeFirst and
 * NormalizeHeaderNames fix the case of names, and MethodVerb with ClampMethodIndex map a method
 * number to its verb.
 */
#include "net/inet/headers.h"

#include <gtest/gtest.h>

#include "net/inet/method_index.h"

namespace zorvane {
namespace {

// Only the first colon splits the line, so "h:80" keeps its port, and the value is trimmed of
// ordinary and full-width spaces alike.
TEST(HeaderValueTest, TrimmedTextAfterTheFirstColon) {
    EXPECT_EQ(HeaderValue("user-agent:  X \xA1\xA1"), "X");
    EXPECT_EQ(HeaderValue("Host: h:80"), "h:80");
    EXPECT_EQ(HeaderValue("no colon"), "");
    EXPECT_EQ(HeaderValue(""), "");
}

TEST(CapitalizeFirstTest, OnlyALeadingAsciiLetter) {
    EXPECT_EQ(CapitalizeFirst("accept"), "Accept");
    EXPECT_EQ(CapitalizeFirst("Accept"), "Accept");
    EXPECT_EQ(CapitalizeFirst("\xC4\xE3"), "\xC4\xE3");
    EXPECT_EQ(CapitalizeFirst("1a"), "1a");
    EXPECT_EQ(CapitalizeFirst(""), "");
}

struct NormalizeCase {
    const char* text;
    const char* normalized;
};

class NormalizeHeaderNamesTest : public testing::TestWithParam<NormalizeCase> {};

// Each hyphen-separated word of a name gets its first letter raised and nothing lowered, so
// "ACCEPT" stays as it is. Lines that are empty or lack a colon are dropped, and the rest are
// rejoined with "\r\n", with none after the last.
TEST_P(NormalizeHeaderNamesTest, CapitalisesNamesAndDropsLinesWithoutColon) {
    EXPECT_EQ(NormalizeHeaderNames(GetParam().text), GetParam().normalized);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NormalizeHeaderNamesTest,
    testing::Values(NormalizeCase{"ACCEPT: x", "ACCEPT: x"},
                    NormalizeCase{"content-type: text/a-b", "Content-Type: text/a-b"},
                    NormalizeCase{"x-requested-with: q\r\n", "X-Requested-With: q"},
                    NormalizeCase{"accept: x\r\n", "Accept: x"},
                    NormalizeCase{"\r\nno colon\r\na:b\r\n\r\nc-:d", "A:b\r\nC-:d"},
                    NormalizeCase{"x--y: 1", "X--Y: 1"}, NormalizeCase{"", ""},
                    NormalizeCase{"\r\n", ""}));

// Indexes 0 to 7 name the eight verbs in order; anything else, including both int limits, falls
// back to GET at index 0.
TEST(MethodIndexTest, OutOfRangeSelectsGet) {
    const char* verbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(MethodVerb(i), verbs[i]);
        EXPECT_EQ(ClampMethodIndex(i), i);
    }
    for (int i : {-1, 8, 9, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(MethodVerb(i), "GET");
        EXPECT_EQ(ClampMethodIndex(i), 0);
    }
}

}  // namespace
}  // namespace zorvane
