/*
 * Tests the marker cutters on code-page 936 text. TextBetween returns what lies between a left and
 * a right marker, TextLeftOf what lies before a marker, and ConvertQuoteMarks turns each #引号 mark
 * into a double quote, inside markers too. Markers are matched only where a character starts,
 * never on the second byte of a double-byte character, and case is folded only when asked. A
 * missing marker gives empty text, not the whole input. A given start is a 1-based byte position,
 * and 0 means the first byte just as an absent start does.
 */
#include "text/text_markers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zorvane {
namespace {

// Code page 936 bytes used below.
constexpr const char* kQuoteMark = "#\xD2\xFD\xBA\xC5";  // "#引号"
constexpr const char* kZhongWen = "\xD6\xD0\xCE\xC4";    // "中文"
// A search that stepped byte by byte would find this backslash; the cutters must not.
constexpr const char* kBackslashTrail = "\xB0\x5C";      // one character, second byte "\"

struct BetweenCase {
    const char* name;
    std::string text;
    std::string left;
    std::string right;
    // Empty means the default start; a value is a 1-based byte position.
    std::optional<int> start;
    bool ignoreCase;
    std::string expected;
};

class TextBetweenTest : public testing::TestWithParam<BetweenCase> {};

TEST_P(TextBetweenTest, CutsBetweenMarkers) {
    const BetweenCase& c = GetParam();
    EXPECT_EQ(TextBetween(c.text, c.left, c.right, c.start, c.ignoreCase), c.expected);
}

// Traces in 1-based bytes. In RightSoughtOnlyAfterLeft the "]" at byte 2 precedes the "[" at byte
// 4, so the right marker is sought from byte 5 and "z" comes out. In StartSkipsFirstPair, start 4
// lands on the second "[", giving "b". In NeverOnSecondByte the backslash at byte 2 is a trail
// byte, so the markers are found at bytes 4 and 6, around "y". An empty left marker cuts from byte
// 1 whatever the start, but a start past the end still gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBetweenTest,
    testing::Values(
        BetweenCase{"Plain", "a[b]c", "[", "]", {}, false, "b"},
        BetweenCase{"RightMissing", "a[bc", "[", "]", {}, false, ""},
        BetweenCase{"LeftMissing", "ab]c", "[", "]", {}, false, ""},
        BetweenCase{"RightSoughtOnlyAfterLeft", "x]y[z]w", "[", "]", {}, false, "z"},
        BetweenCase{"AdjacentMarkers", "a[]b", "[", "]", {}, false, ""},
        BetweenCase{"MultiByteMarkers",
                    std::string("<p>") + kZhongWen + "</p>",
                    "<p>",
                    "</p>",
                    {},
                    false,
                    kZhongWen},
        BetweenCase{"QuoteMarkBothSides",
                    "say \"hi\" and \"bye\"",
                    kQuoteMark,
                    kQuoteMark,
                    {},
                    false,
                    "hi"},
        BetweenCase{"QuoteMarkInsideMarker",
                    "<a href=\"/x\">",
                    std::string("href=") + kQuoteMark,
                    kQuoteMark,
                    {},
                    false,
                    "/x"},
        BetweenCase{"StartZero", "[a][b]", "[", "]", 0, false, "a"},
        BetweenCase{"StartOne", "[a][b]", "[", "]", 1, false, "a"},
        BetweenCase{"StartSkipsFirstPair", "[a][b]", "[", "]", 4, false, "b"},
        BetweenCase{"StartPastEnd", "[a][b]", "[", "]", 7, false, ""},
        BetweenCase{"EmptyLeftStartsAtTextStart", "abc]d", "", "]", {}, false, "abc"},
        BetweenCase{"EmptyLeftIgnoresStartPosition", "ab]c]d", "", "]", 4, false, "ab"},
        BetweenCase{"EmptyLeftPastEnd", "abc]", "", "]", 5, false, ""},
        BetweenCase{"EmptyRightGivesNothing", "a[bc", "[", "", {}, false, ""},
        BetweenCase{"CaseMattersByDefault", "<DIV>x</DIV>", "<div>", "</div>", {}, false, ""},
        BetweenCase{"IgnoreCaseFoldsAscii", "<DIV>x</dIv>", "<div>", "</DIV>", {}, true, "x"},
        BetweenCase{"NeverOnSecondByte",
                    std::string(kBackslashTrail) + "x\\y\\",
                    "\\",
                    "\\",
                    {},
                    false,
                    "y"}),
    [](const testing::TestParamInfo<BetweenCase>& info) { return info.param.name; });

// Same meaning of start as in BetweenCase; an empty marker gives empty text.
struct LeftOfCase {
    const char* name;
    std::string text;
    std::string marker;
    std::optional<int> start;
    bool ignoreCase;
    std::string expected;
};

class TextLeftOfTest : public testing::TestWithParam<LeftOfCase> {};

TEST_P(TextLeftOfTest, CutsBeforeMarker) {
    const LeftOfCase& c = GetParam();
    EXPECT_EQ(TextLeftOf(c.text, c.marker, c.start, c.ignoreCase), c.expected);
}

// In StartKeepsTextFromFirstByte the search begins at byte 3, finds the comma at byte 4, and the
// cut still starts at byte 1, giving "a,b". NeverOnSecondByte keeps the whole two-byte character
// because its backslash is not a character start.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLeftOfTest,
    testing::Values(
        LeftOfCase{"Plain", std::string(kZhongWen) + "</a>\r", "</a>", {}, false, kZhongWen},
        LeftOfCase{"MarkerAtStart", "</a>abc", "</a>", {}, false, ""},
        LeftOfCase{"MarkerMissingGivesNothing", "abc", "</a>", {}, false, ""},
        LeftOfCase{"EmptyMarker", "abc", "", {}, false, ""},
        LeftOfCase{"StartZeroAsOne", "a,b,c", ",", 0, false, "a"},
        LeftOfCase{"StartKeepsTextFromFirstByte", "a,b,c", ",", 3, false, "a,b"},
        LeftOfCase{"StartPastEnd", "a,b", ",", 9, false, ""},
        LeftOfCase{"IgnoreCase", "tip</A>", "</a>", {}, true, "tip"},
        LeftOfCase{"NeverOnSecondByte",
                   std::string(kBackslashTrail) + "ab\\c",
                   "\\",
                   {},
                   false,
                   std::string(kBackslashTrail) + "ab"}),
    [](const testing::TestParamInfo<LeftOfCase>& info) { return info.param.name; });

TEST(ConvertQuoteMarksTest, ReplacesEveryMarkAndNothingElse) {
    // Adjacent marks each become a quote, and the lone trailing "#" stays as it is.
    std::string text = std::string("a") + kQuoteMark + "b" + kQuoteMark + kQuoteMark + "#";
    EXPECT_EQ(ConvertQuoteMarks(text), "a\"b\"\"#");
    // The mark's bytes standing across a character boundary are not a mark.
    std::string shifted = std::string("\xB0#") + "\xD2\xFD\xBA\xC5";
    EXPECT_EQ(ConvertQuoteMarks(shifted), shifted);
}

}  // namespace
}  // namespace zorvane
