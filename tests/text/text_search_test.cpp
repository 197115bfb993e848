/*
 * Tests byte-level search and edit helpers for double-byte code-page text. A lead byte makes the
 * next byte its second half, which is never treated as a character start; 0x80 is a lead, 0x7F is
 * not. FindText takes a 1-based start, raises one below 1 to 1, and treats the start byte as a
 * character start even inside a character. It returns a 1-based position or -1, and a lead byte
 * with no second byte ends the search. Trimming, splitting, replacing and case folding step
 * through text the same way, and folding touches only ASCII letters.
 */
#include "text/text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane {
namespace {

// start and expected are 1-based byte positions; expected is -1 for no hit.
struct FindCase {
    const char* name;
    std::string text;
    std::string needle;
    int start;
    bool ignoreCase;
    int expected;
};

class FindTextTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindTextTest, FindsCharacterAlignedOccurrence) {
    const FindCase& c = GetParam();
    EXPECT_EQ(FindText(c.text, c.needle, c.start, c.ignoreCase), c.expected);
}

// In FromStart the search from byte 3 skips the "bc" at 2 and finds the one at 5. An empty needle
// gives 1 even from start 2, but -1 in empty text. PairsAcrossCharacters misses because its two
// bytes belong to different characters. StartTakenAsCharacterStart finds the trail backslash at 2
// only because the search begins on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextTest,
    testing::Values(FindCase{"First", "abcabc", "bc", 1, false, 2},
                    FindCase{"FromStart", "abcabc", "bc", 3, false, 5},
                    FindCase{"StartBelowOne", "abc", "a", -5, false, 1},
                    FindCase{"StartPastEnd", "abc", "a", 4, false, -1},
                    FindCase{"Missing", "abc", "x", 1, false, -1},
                    FindCase{"EmptyNeedle", "abc", "", 2, false, 1},
                    FindCase{"EmptyText", "", "", 1, false, -1},
                    FindCase{"SecondByteSkipped", "\xB0\x5C\\", "\\", 1, false, 3},
                    FindCase{"SecondByteSkippedIgnoringCase", "\xB0\x5C\\", "\\", 1, true, 3},
                    FindCase{"OnlySecondByte", "\xB0\x5C", "\\", 1, false, -1},
                    FindCase{"StartTakenAsCharacterStart", "\xB0\x5C", "\\", 2, false, 2},
                    FindCase{"PairsAcrossCharacters", "a\xD6\xD0\xCE\xC4", "\xD0\xCE", 1, false,
                             -1},
                    FindCase{"DanglingLeadEndsSearch", "ab\xD6", "\xD6", 1, false, -1},
                    FindCase{"DanglingLeadEndsSearchIgnoringCase", "ab\xD6", "\xD6", 1, true, -1},
                    FindCase{"ByteEightyLeads", "\x80\x5C\\", "\\", 1, false, 3},
                    FindCase{"ByteSevenFFDoesNotLead", "\x7F\x5C", "\\", 1, false, 2},
                    FindCase{"CaseMatters", "ABC", "b", 1, false, -1},
                    FindCase{"IgnoreCaseAsciiOnly", "xABC", "abc", 1, true, 2},
                    // 0xC1/0xE1 are not letters here, so no folding between them.
                    FindCase{"IgnoreCaseLeavesHighBytes", "\xC1\xA1", "\xE1\xA1", 1, true, -1}),
    [](const testing::TestParamInfo<FindCase>& info) { return info.param.name; });

// FindLastChar looks in bytes 1..limit and returns a 1-based position. With limit 3 the "\" at 4
// is out of reach and the one at 2 is found; a trail-byte backslash and a limit of 0 both give -1.
TEST(FindLastCharTest, FindsLastAlignedCharWithinLimit) {
    EXPECT_EQ(FindLastChar("a\\b\\c", '\\', 5), 4);
    EXPECT_EQ(FindLastChar("a\\b\\c", '\\', 3), 2);
    EXPECT_EQ(FindLastChar("\xB0\x5C"
                           "a",
                           '\\', 3),
              -1);
    EXPECT_EQ(FindLastChar("a\\", '\\', 0), -1);
}

// "aaa" with "aa" replaced gives "ba": after a hit the scan resumes past it, so hits never
// overlap. An empty needle leaves the text unchanged.
TEST(ReplaceTextTest, ReplacesLeftToRightWithoutOverlap) {
    EXPECT_EQ(ReplaceText("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceText("aXa", "x", "--", true), "a--a");
    EXPECT_EQ(ReplaceText("\xB0\x5C\\", "\\", "/"), "\xB0\x5C/");
    EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
}

// Only the ASCII space and the two-byte space A1 A1 count. Tabs, CR and LF are not trimmed, and a
// text of spaces alone trims to empty.
TEST(SpacesTest, TrimAndRemoveKnowOnlyTwoSpaces) {
    const std::string wide = "\xA1\xA1";
    EXPECT_EQ(TrimSpaces(" " + wide + "a b" + wide + " "), "a b");
    EXPECT_EQ(TrimSpaces("\ta\r\n"), "\ta\r\n");
    EXPECT_EQ(TrimSpaces(wide + " "), "");
    EXPECT_EQ(RemoveSpaces(" a" + wide + "b "), "ab");
    // A1 as the second byte of a character is not the start of a space.
    EXPECT_EQ(RemoveSpaces("\xB0\xA1\xA1\xA1"), "\xB0\xA1");
}

TEST(CaseTest, FoldsOnlyAsciiLetters) {
    // The second byte of a double-byte character is never folded, even where it has the
    // value of a capital letter: 丄 is 81 41, and 81 61 is another character.
    EXPECT_EQ(ToLowerAscii("AbC\xC1Z"), "abc\xC1Z");
    EXPECT_EQ(ToLowerAscii("X\x81\x41Y\xB0"), "x\x81\x41y\xB0");
    // With ignoreCase the needle's 81 41 is not folded to 81 61, so there is no hit. In the last
    // case only the leading ASCII "b" is folded to match "B".
    EXPECT_EQ(FindText("a\x81\x61", "\x81\x41", 1, true), -1);
    EXPECT_EQ(FindText("a\x81\x41", "\x81\x41", 1, true), 2);
    EXPECT_EQ(FindText("aB\x81\x41", "b\x81\x41", 1, true), 2);
    EXPECT_FALSE(EqualsIgnoreCase("\x81\x41", "\x81\x61"));
    EXPECT_TRUE(EqualsIgnoreCase("Content-Type", "content-type"));
    // A difference in length makes the texts unequal.
    EXPECT_FALSE(EqualsIgnoreCase("abc", "abcd"));
}

// A trailing separator adds no empty last piece, but inner empty pieces stay. Empty text gives no
// pieces, an empty separator gives the whole text, and a ";" that is a lead byte's second half
// does not split.
TEST(SplitTextTest, KeepsEmptyPiecesButNoTrailingOne) {
    EXPECT_EQ(SplitText("a;;b;", ";"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitText("", ";"), std::vector<std::string>{});
    EXPECT_EQ(SplitText("ab", ""), std::vector<std::string>{"ab"});
    EXPECT_EQ(SplitText("\xB0;x;", ";"), (std::vector<std::string>{"\xB0;x"}));
}

}  // namespace
}  // namespace zorvane
