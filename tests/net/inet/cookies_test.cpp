/*
 * Tests the cookie helpers that turn a raw response header block into a cookie list and fold it
 * into the list a caller sends. CollectReceivedCookies reads Set-Cookie lines. MergeCookies
 * rewrites the sent list in place, strips spaces from the received text it is given, and returns
 * the result. The remaining helpers name entries, look them up, join unique parts and split text
 * into single- or double-byte characters. Merge rows are parameterised as sent, received and
 * expected text.
 */
#include "net/inet/cookies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zorvane {
namespace {

using testing::ElementsAre;

// Only lines starting with exactly "Set-Cookie: " count, so the lower-case line and the one
// without a space are skipped. Each line keeps its text up to the first ';' with outer spaces
// trimmed, so "e = 5 ;x" gives "e = 5", and the empty line gives an empty entry between two "; "
// joins.
TEST(CollectReceivedCookiesTest, TakesTheFirstPairOfExactSetCookieLines) {
    std::string block =
        "HTTP/1.1 200 OK\r\n"
        "Set-Cookie: a=1\r\n"
        "set-cookie: b=2\r\n"
        "Set-Cookie:c=3\r\n"
        "Set-Cookie: d=4; path=/; HttpOnly\r\n"
        "Set-Cookie: \r\n"
        "Set-Cookie: e = 5 ;x\r\n"
        "\r\n";
    EXPECT_EQ(CollectReceivedCookies(block), "a=1; d=4; ; e = 5");
}

// Five thousand spaces is the form a caller's header text takes after a failed exchange, and it
// must yield no cookies.
TEST(CollectReceivedCookiesTest, EmptyOrCookieFreeBlocksGiveNothing) {
    EXPECT_EQ(CollectReceivedCookies(""), "");
    EXPECT_EQ(CollectReceivedCookies(std::string(5000, ' ')), "");
    EXPECT_EQ(CollectReceivedCookies("HTTP/1.1 200 OK\r\nA: b\r\n\r\n"), "");
}

struct MergeCase {
    const char* sent;
    const char* received;
    const char* merged;
};

class MergeCookiesTest : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeCookiesTest, MergesIntoSentAndReturnsIt) {
    const MergeCase& c = GetParam();
    std::string sent = c.sent;
    std::string received = c.received;
    EXPECT_EQ(MergeCookies(sent, received), c.merged);
    EXPECT_EQ(sent, c.merged);
}

// Received entries come first, with exact repeats dropped ("x=1; x=1" but not "x=1; x=2"). Sent
// entries follow unless their name was received, and only the first of a repeated sent name stays
// ("b=2;a=1;b=3" gives "b=2; a=1"). An entry without '=' is named by its whole text, so "flag"
// yields to "flag=1". The empty entry in "a=1;;b=2" is dropped once "=e" brings the empty name.
// Spaces go everywhere: "a=hello world" becomes "a=helloworld".
INSTANTIATE_TEST_SUITE_P(
    Lists, MergeCookiesTest,
    testing::Values(MergeCase{"a=1; b=2; c=3; a=9", "b=5; c=deleted; d=4", "b=5; d=4; a=1"},
                    MergeCase{"a=hello world", "", "a=helloworld"},
                    MergeCase{"sid=1", "sid=deleted", ""},
                    MergeCase{"", "sid=DELETED", "sid=DELETED"}, MergeCase{"c=3", "c=deleted", ""},
                    MergeCase{"", "x=1; x=1", "x=1"}, MergeCase{"", "x=1; x=2", "x=1; x=2"},
                    MergeCase{"a=1;;b=2", "", "a=1; ; b=2"},
                    MergeCase{"a=1;;b=2", "=e", "=e; a=1; b=2"},
                    MergeCase{"b=2;a=1;b=3", "", "b=2; a=1"}, MergeCase{"flag", "flag=1", "flag=1"},
                    MergeCase{"", "", ""}));

// A deletion mark is any entry whose last eight bytes are "=deleted", sent or received, and
// nothing else.
INSTANTIATE_TEST_SUITE_P(
    DeletionMarks, MergeCookiesTest,
    testing::Values(MergeCase{"a=1", "a=x=deleted", ""}, MergeCase{"k=1", "=deleted", "k=1"},
                    MergeCase{"old=deleted; k=1", "", "k=1"},
                    MergeCase{"", "a=undeleted; deleted; b=deleted2; c=Deleted; d=deleted=1",
                              "a=undeleted; deleted; b=deleted2; c=Deleted; d=deleted=1"}));

// The received text is rewritten in place as well, losing ordinary and full-width spaces alike.
TEST(MergeCookiesTest, LeavesReceivedWithoutSpaces) {
    std::string sent = "a=1";
    std::string received = "b = 2 \xA1\xA1";
    MergeCookies(sent, received);
    EXPECT_EQ(received, "b=2");
    EXPECT_EQ(sent, "b=2; a=1");
}

TEST(CookieHelpersTest, NamesAndLookups) {
    EXPECT_EQ(CookieName(" a =1=2"), "a");
    EXPECT_EQ(CookieName("flag "), "flag");
    EXPECT_TRUE(HasCookieName({"x=1", "a=2"}, "a"));
    EXPECT_FALSE(HasCookieName({"x=1", "ab=2"}, "a"));
    EXPECT_EQ(IndexOfText({"a", "b", "b"}, "b"), 2);
    EXPECT_EQ(IndexOfText({"a"}, "c"), -1);
}

// With true the text is split on the separator; with false it is split into characters, so the
// two-byte pair counts once. Either way, the first of each repeat keeps its place.
TEST(CookieHelpersTest, UniqueJoinBySeparatorAndByCharacter) {
    EXPECT_EQ(UniqueJoin("a; b; a; c; b", "; ", true), "a; b; c");
    EXPECT_EQ(UniqueJoin("", "; ", true), "");
    EXPECT_EQ(UniqueJoin("abca\xC4\xE3\xC4\xE3", ",", false), "a,b,c,\xC4\xE3");
}

// "\r\n" stays one piece and a two-byte character stays whole. A lone "\r" and a final "\x81" with
// nothing after it stand alone, and "\x80" is not joined to the byte that follows it.
TEST(CookieHelpersTest, SplitCharactersPairsDoubleBytesAndCrLf) {
    EXPECT_THAT(SplitCharacters("a\r\nb\xC4\xE3\r\x81"),
                ElementsAre("a", "\r\n", "b", "\xC4\xE3", "\r", "\x81"));
    EXPECT_THAT(SplitCharacters("\x80z"), ElementsAre("\x80", "z"));
}

}  // namespace
}  // namespace zorvane
