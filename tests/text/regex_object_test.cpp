/*
 * Tests RegexObject, which runs a pattern over a subject text in the program's code page and then
 * answers by 1-based match and group numbers. Numbers out of range give empty text, and a position
 * of -2 where one is asked for. Create defaults to caseless, multiline and global matching, and
 * can turn quote marks into double quotes first. Each Create replaces the earlier result, even
 * when its pattern is rejected. Copies keep the result they were made with, and every live object,
 * however it was made, holds one component-library initialization.
 */
#include "text/regex_object.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com_library.h"
#include "text/code_pages.h"
#include "text/text_markers.h"

namespace zorvane {
namespace {

// Test texts are written in UTF-8 and turned into the program's code page.
std::string Ansi(const char* utf8) {
    return Utf8ToAnsi(utf8);
}

// Match and Sub pass a null position and false, so they check only the returned text; the position
// cases below call the methods directly.
std::string Match(const RegexObject& regex, int index) {
    return regex.MatchText(index, nullptr, false);
}

std::string Sub(const RegexObject& regex, int index, int sub) {
    return regex.SubmatchText(index, sub, nullptr, false);
}

// A default-made object has no pattern or subject. Asking for a position still writes -2 over the
// 7. ReplaceMatches gives empty text, not the replacement.
TEST(RegexObjectTest, EmptyObjectGivesNothing) {
    RegexObject regex;
    int position = 7;
    EXPECT_EQ(regex.GetPattern(), "");
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(regex.SubmatchCount(), 0);
    EXPECT_EQ(regex.MatchText(1, &position, true), "");
    // -2 is the same value a missing match or group writes in the position cases below.
    EXPECT_EQ(position, -2);
    EXPECT_EQ(regex.ReplaceMatches("x"), "");
}

// The failed Create drops every match of the earlier successful one, yet GetPattern reports the
// rejected pattern rather than the last one that compiled.
TEST(RegexObjectTest, RejectedPatternFailsAndKeepsOnlyThePattern) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(a)", "a"));
    EXPECT_FALSE(regex.Create("(a", "a"));
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(Match(regex, 1), "");
    EXPECT_EQ(Sub(regex, 1, 1), "");
    EXPECT_EQ(regex.SubmatchCount(), 0);
    EXPECT_EQ(regex.ReplaceMatches("x"), "");
    EXPECT_EQ(regex.GetPattern(), "(a");
}

// A valid pattern without a hit returns true. ReplaceMatches then hands back the subject
// unchanged, while the empty object above gives empty text.
TEST(RegexObjectTest, NoMatchIsStillASuccess) {
    RegexObject regex;
    EXPECT_TRUE(regex.Create("\\d+", "no digits here"));
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(Sub(regex, 1, 1), "");
    EXPECT_EQ(regex.ReplaceMatches("x"), "no digits here");
}

// The three bools after the subject, in order: true makes case matter, false turns off multiline
// so ^ holds only at the text start, false stops after the first hit. {} keeps a parameter at its
// default so a later one can be set.
TEST(RegexObjectTest, DefaultsAreCaselessMultilineGlobal) {
    RegexObject regex;
    // With the defaults, ^ matches after each line feed and case is ignored, so all three lines
    // count and the first match keeps the subject's capitals.
    ASSERT_TRUE(regex.Create("^tip", "TIP one\ntip two\nTip three"));
    EXPECT_EQ(regex.MatchCount(), 3);
    EXPECT_EQ(Match(regex, 1), "TIP");

    ASSERT_TRUE(regex.Create("^tip", "TIP one\ntip two", true));
    EXPECT_EQ(regex.MatchCount(), 1);
    EXPECT_EQ(Match(regex, 1), "tip");

    ASSERT_TRUE(regex.Create("^tip", "TIP one\ntip two", {}, false));
    EXPECT_EQ(regex.MatchCount(), 1);

    ASSERT_TRUE(regex.Create("tip", "TIP one\ntip two", {}, {}, false));
    EXPECT_EQ(regex.MatchCount(), 1);
    // With global off only the first hit is replaced, and the later "tip" stays.
    EXPECT_EQ(regex.ReplaceMatches("x"), "x one\ntip two");
}

// The sixth argument set true converts each #引号 mark in the pattern to a double quote before
// matching, and GetPattern then reports the converted pattern.
TEST(RegexObjectTest, QuoteMarksConvertedOnlyWhenAsked) {
    std::string pattern = Ansi("#引号(\\w+)#引号");
    RegexObject regex;
    ASSERT_TRUE(regex.Create(pattern, "say \"hi\"", {}, {}, {}, true));
    EXPECT_EQ(Sub(regex, 1, 1), "hi");
    EXPECT_EQ(regex.GetPattern(), "\"(\\w+)\"");

    // Without the flag the mark is matched literally, finds nothing in the subject, and GetPattern
    // returns the pattern exactly as passed.
    ASSERT_TRUE(regex.Create(pattern, "say \"hi\""));
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(regex.GetPattern(), pattern);
}

// The alternation yields three matches: 1-2, x and 30-40. Groups 1 and 2 belong to the first
// branch and group 3 to the second, so each match leaves some groups empty.
TEST(RegexObjectTest, SubmatchesByNumber) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(\\d+)-(\\d+)|(x)", "1-2 x 30-40"));
    ASSERT_EQ(regex.MatchCount(), 3);
    EXPECT_EQ(regex.SubmatchCount(), 3);
    EXPECT_EQ(Sub(regex, 1, 1), "1");
    EXPECT_EQ(Sub(regex, 3, 2), "40");
    EXPECT_EQ(Sub(regex, 2, 3), "x");
    EXPECT_EQ(Sub(regex, 2, 1), "");  // group took no part
    // Group 0 is not the whole match here. Group numbers outside 1..SubmatchCount and match
    // numbers outside 1..MatchCount all give empty text.
    EXPECT_EQ(Sub(regex, 1, 0), "");
    EXPECT_EQ(Sub(regex, 1, 4), "");
    EXPECT_EQ(Sub(regex, 0, 1), "");
    EXPECT_EQ(Sub(regex, 4, 1), "");
    EXPECT_EQ(Match(regex, 0), "");
    EXPECT_EQ(Match(regex, 4), "");
}

// The second and third hits of the first Create do not survive the second; replacement works on
// the new subject "b" only.
TEST(RegexObjectTest, SecondCreateForgetsTheFirst) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(a)", "aaa"));
    ASSERT_TRUE(regex.Create("(b)", "b"));
    EXPECT_EQ(regex.MatchCount(), 1);
    EXPECT_EQ(Sub(regex, 1, 1), "b");
    EXPECT_EQ(Match(regex, 2), "");
    EXPECT_EQ(regex.ReplaceMatches("c"), "c");
}

// Pattern and subject hold double-byte characters. Match and group text come back as code-page
// bytes, and $1 in the replacement inserts group 1.
TEST(RegexObjectTest, ChineseTextComesBackInCodePage936) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create(Ansi("价格：(\\d+)元"), Ansi("特价 价格：100元 免费")));
    EXPECT_EQ(Match(regex, 1), Ansi("价格：100元"));
    EXPECT_EQ(Sub(regex, 1, 1), "100");
    EXPECT_EQ(regex.ReplaceMatches("[$1]"), Ansi("特价 [100] 免费"));
}

// One position query. submatchIndex picks MatchText for 0 and SubmatchText otherwise. position is
// the expected 0-based byte index, or -2 when nothing is found.
struct PositionCase {
    const char* name;
    std::string pattern;
    std::string subject;
    int matchIndex;
    int submatchIndex;  // 0 for the whole match
    std::string text;
    int position;
};

class RegexPositionTest : public testing::TestWithParam<PositionCase> {};

// position starts at 99, so a query that never writes it fails the check. In AsciiSecondMatch the
// second "ab" begins at byte 6.
TEST_P(RegexPositionTest, SearchesFromTheUnitIndexAsABytePosition) {
    const PositionCase& c = GetParam();
    RegexObject regex;
    ASSERT_TRUE(regex.Create(c.pattern, c.subject));
    int position = 99;
    std::string text = c.submatchIndex == 0
                           ? regex.MatchText(c.matchIndex, &position, true)
                           : regex.SubmatchText(c.matchIndex, c.submatchIndex, &position, true);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(position, c.position);
}

// EarlierCopyFound, in numbers: match 2 is at unit 7, but the subject's first eight bytes are four
// double-byte characters. The search therefore starts inside them and reaches match 1's "b1" at
// byte 9 before match 2's at byte 11. MissingMatch and MissingSubmatch show that an absent number
// also writes -2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexPositionTest,
    testing::Values(PositionCase{"AsciiSecondMatch", "ab", "ab cd ab", 2, 0, "ab", 6},
                    PositionCase{"AtStart", "ab", "ab", 1, 0, "ab", 0},
                    // Case is ignored in the search as in the match: "b" is found again at "B".
                    PositionCase{"CaselessSearch", "b", "Bb", 2, 0, "b", 0},
                    // "中文" is two units but four bytes; the search starts early and still lands.
                    PositionCase{"ChineseBefore", "ab", Ansi("中文xab"), 1, 0, "ab", 5},
                    PositionCase{"SubmatchFromMatchIndex", "x(ab)", Ansi("中文xab"), 1, 1, "ab", 5},
                    // Starting early can find an earlier copy of the text.
                    PositionCase{"EarlierCopyFound", "b\\d", Ansi("中文中文xb1b1"), 2, 0, "b1", 9},
                    // Unit index 4 is the second byte of "中"; stepping from there pairs "\xC4"
                    // with "a" and the text is not found.
                    PositionCase{"StartMidCharacterMisses", "ab", Ansi("ab中文ab"), 2, 0, "ab", -2},
                    PositionCase{"MissingMatch", "ab", "ab", 2, 0, "", -2},
                    PositionCase{"MissingSubmatch", "(a)", "a", 1, 2, "", -2}),
    [](const testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

// With a null pointer the flag has nothing to write to, and the text is still returned.
TEST(RegexObjectTest, NullPositionIsIgnored) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(a)", "a"));
    EXPECT_EQ(regex.MatchText(1, nullptr, true), "a");
    EXPECT_EQ(regex.SubmatchText(1, 1, nullptr, true), "a");
}

// The page holds four entries. The upper-case one matches because case is ignored, and the one
// whose badge holds "yesterday", neither a time nor a date, is left out, which gives three
// matches.
TEST(RegexObjectTest, ListPatternOnAListPage) {
    const char* page =
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>线报</title></head>\r\n"
        "<body><div class=\"list-group\">\r\n"
        "<a href=\"/rpt/1024\" class=\"list-group-item\"><span class=\"badge badge-info\">"
        "12:30:05</span>免费领取会员</a>\r\n"
        "<a href=\"/rpt/1023\" class=\"list-group-item\"><span class=\"badge badge-light\">"
        "2024-05-01</span>"
        "特价 ก 5元</a> <small>\">x</small>\r\n"
        "<A HREF=\"/rpt/1022\" CLASS=\"list-group-item\"><SPAN CLASS=\"BADGE NEW\">"
        "09:01:02</SPAN>"
        "Upper case tags</A>\r\n"
        "<a href=\"/rpt/1021\" class=\"list-group-item\"><span class=\"badge b\">"
        "yesterday</span>"
        "no time</a>\r\n"
        "</div></body></html>\r\n";
    // On the 1023 line a later "\"> stands in the small tag. The greedy badge.+ backs off from it
    // because the time-or-date group must follow, and (.+) then runs to the end of each line.
    const char* pattern =
        "<a href=\"/rpt/(\\d+)\" class=\"list-group-item\"><span class=\"badge.+\">"
        "(\\d+:\\d+:\\d+|\\d+-\\d+-\\d+)</span>(.+)";
    ASSERT_EQ(std::string(pattern).size(), 103u);

    RegexObject regex;
    ASSERT_TRUE(regex.Create(pattern, Utf8ToAnsi(page)));
    ASSERT_EQ(regex.MatchCount(), 3);
    EXPECT_EQ(regex.SubmatchCount(), 3);
    EXPECT_EQ(Sub(regex, 1, 1), "1024");
    EXPECT_EQ(Sub(regex, 1, 2), "12:30:05");
    // The third group runs to the line feed, so it keeps the carriage return.
    EXPECT_EQ(Sub(regex, 1, 3), Ansi("免费领取会员</a>\r"));
    EXPECT_EQ(TextLeftOf(Sub(regex, 1, 3), "</a>"), Ansi("免费领取会员"));
    EXPECT_EQ(Sub(regex, 2, 1), "1023");
    EXPECT_EQ(Sub(regex, 2, 2), "2024-05-01");
    // ก has no byte in the code page and comes back as "?", while the Chinese text survives the
    // conversion.
    EXPECT_EQ(TextLeftOf(Sub(regex, 2, 3), "</a>"), Ansi("特价 ? 5元"));
    EXPECT_EQ(Sub(regex, 3, 1), "1022");
    // The upper-case </A> is found only with the fourth argument of TextLeftOf set true.
    EXPECT_EQ(TextLeftOf(Sub(regex, 3, 3), "</a>", {}, true), "Upper case tags");
}

// The copy made after the first Create keeps that result's matches, pattern and subject when the
// original is re-created. Assigning again makes it pick up the original's new result.
TEST(RegexObjectTest, CopiesShareMatchesAndKeepTheirOwnSubject) {
    RegexObject original;
    ASSERT_TRUE(original.Create("(\\d)", "a1b2"));
    RegexObject copy = original;
    ASSERT_TRUE(original.Create("(x)", "x"));
    EXPECT_EQ(copy.MatchCount(), 2);
    EXPECT_EQ(Sub(copy, 2, 1), "2");
    EXPECT_EQ(copy.ReplaceMatches("#"), "a#b#");
    EXPECT_EQ(copy.GetPattern(), "(\\d)");
    EXPECT_EQ(original.MatchCount(), 1);

    copy = original;
    EXPECT_EQ(Sub(copy, 1, 1), "x");
}

// Each RegexObject holds one initialization while it lives, whether default-made, copied, assigned
// into or moved into, so four objects add four. A failed Create does not change the count, and
// leaving each scope gives back exactly what it took.
TEST(RegexObjectTest, ComponentLibraryStaysBalanced) {
    const int before = platform::ComInitializationCount();
    {
        RegexObject first;
        EXPECT_EQ(platform::ComInitializationCount(), before + 1);
        ASSERT_TRUE(first.Create("a", "a"));
        EXPECT_FALSE(first.Create("(", "a"));
        {
            RegexObject copy(first);
            RegexObject assigned;
            assigned = copy;
            RegexObject moved(std::move(assigned));
            EXPECT_EQ(platform::ComInitializationCount(), before + 4);
        }
        EXPECT_EQ(platform::ComInitializationCount(), before + 1);
    }
    EXPECT_EQ(platform::ComInitializationCount(), before);
}

}  // namespace
}  // namespace zorvane
