/*
 * Checks that RegexObject follows script-engine regex rules on code page 936 subjects. Each table
 * case creates a regex, then compares either the match count and first match or the text
 * ReplaceMatches builds. The cases cover the dot, escapes, ASCII-only classes, empty classes and
 * empty matches, line anchors with multiline on and off, and the $ forms in replacement strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/code_pages.h"
#include "text/regex_object.h"

namespace zorvane {
namespace {

struct DialectCase {
    const char* name;
    std::string pattern;
    std::string subject;
    // Expected MatchCount. first is what MatchText(1, ...) must return, and it is empty when
    // nothing matches.
    int count;
    std::string first;  // text of the first match
};

class RegexDialectTest : public testing::TestWithParam<DialectCase> {};

TEST_P(RegexDialectTest, MatchesLikeAScriptEngine) {
    const DialectCase& c = GetParam();
    RegexObject regex;
    ASSERT_TRUE(regex.Create(c.pattern, c.subject));
    EXPECT_EQ(regex.MatchCount(), c.count);
    EXPECT_EQ(regex.MatchText(1, nullptr, false), c.first);
}

const std::string kZhong = "\xD6\xD0";  // "中"

// In HexEscape, "\x4" has only one hex digit, so it is read as the letters "x4"; the subject's
// A\x04 does not match, while "Ax4" does.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexDialectTest,
    testing::Values(
        DialectCase{"DotStopsAtLineFeed", "a.b", "a\nb", 0, ""},
        DialectCase{"DotTakesCarriageReturn", "a.b", "a\rb", 1, "a\rb"},
        DialectCase{"DollarBeforeEitherLineBreak", "x$", "x\r\nx\nx", 3, "x"},
        DialectCase{"UnicodeEscape", "\\u4E2D+", "a" + kZhong + kZhong, 1, kZhong + kZhong},
        DialectCase{"HexEscape", "\\x41\\x4", "A\x04 Ax4", 1, "Ax4"},
        DialectCase{"ControlEscape", "a\\cJb", "a\nb", 1, "a\nb"},
        DialectCase{"DigitIsAscii", "\\d", "\xA3\xB1", 0, ""},  // full-width one
        DialectCase{"WordIsAscii", "\\w+", kZhong + "ab_9" + kZhong, 1, "ab_9"},
        DialectCase{"SpaceIsAscii", "\\s", "\xA1\xA1", 0, ""},  // full-width space
        DialectCase{"WordBoundary", "\\bab\\b", "xab ab", 1, "ab"},
        DialectCase{"CaselessAscii", "<A HREF", "<a href", 1, "<a href"},
        DialectCase{"EmptyClassMatchesNothing", "a[]", "a", 0, ""},
        DialectCase{"NegatedEmptyClassMatchesAll", "a[^]b", "a\nb", 1, "a\nb"},
        DialectCase{"UnsetBackreferenceIsEmpty", "(a)?b\\1", "b", 1, "b"},
        // An empty match moves the next search on by one unit: "" at 0 and at 1, never "b".
        DialectCase{"EmptyMatchAdvancesOneUnit", "x*|b", "b", 2, ""},
        DialectCase{"EmptyMatchesBetweenCharacters", "a*", "baa", 3, ""}),
    [](const testing::TestParamInfo<DialectCase>& info) { return info.param.name; });

TEST(RegexDialectTest, EmptyMatchesAtEveryUnit) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("a*", "baac"));
    // The matches are "" at 0, "aa" at 1, "" at 3 right after it and "" at the end, giving
    // "-b--c-"; the second match is "aa".
    EXPECT_EQ(regex.ReplaceMatches("-"), "-b--c-");
    EXPECT_EQ(regex.MatchText(2, nullptr, false), "aa");
}

struct AnchorCase {
    const char* name;
    std::string pattern;
    std::string subject;
    // Passed as the fourth argument of Create.
    bool multiline;
    std::string replaced;  // every match replaced with "#"
};

class RegexAnchorTest : public testing::TestWithParam<AnchorCase> {};

// With multiline on, "^" and "$" stand at line feeds and at carriage returns alike, while
// the dot still takes a carriage return.
TEST_P(RegexAnchorTest, AnchorsAtLineBreaks) {
    const AnchorCase& c = GetParam();
    RegexObject regex;
    ASSERT_TRUE(regex.Create(c.pattern, c.subject, {}, c.multiline));
    EXPECT_EQ(regex.ReplaceMatches("#"), c.replaced);
}

// In CaretAtEveryLineStart, "^" on "a\r\nb\n" stands at 0, after the CR, after the LF and at the
// end, so it even stands between CR and LF. In DotStillTakesCarriageReturn the first match is
// "ab\r", because "$" then stands before the LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexAnchorTest,
    testing::Values(AnchorCase{"CaretAfterCarriageReturn", "^x", "a\rx", true, "a\r#"},
                    AnchorCase{"CaretAtEveryLineStart", "^", "a\r\nb\n", true, "#a\r#\n#b\n#"},
                    AnchorCase{"DollarAtEveryLineEnd", "$", "a\r\nb", true, "a#\r#\nb#"},
                    AnchorCase{"AnchorsInsideAGroup", "(^|;)x", "x\rx;x", true, "#\r##"},
                    AnchorCase{"EscapedAndClassAnchorsAreLiteral", "\\^[$^]\\$", "a\r^$$", true,
                               "a\r#"},
                    AnchorCase{"NegatedClassThenCaret", "[^]^", "a\r^", true, "a#^"},
                    AnchorCase{"OffOnlyAtTheEnds", "^x|x$", "x\rx\r\nx", false, "#\rx\r\n#"},
                    AnchorCase{"DotStillTakesCarriageReturn", "^.+$", "ab\r\ncd", true, "#\n#"}),
    [](const testing::TestParamInfo<AnchorCase>& info) { return info.param.name; });

// A quantifier straight after an anchor is a pattern error, so Create returns false with multiline
// on or off.
TEST(RegexAnchorTest, QuantifiedAnchorIsRejected) {
    RegexObject regex;
    EXPECT_FALSE(regex.Create("^*a", "a"));
    EXPECT_FALSE(regex.Create("a$+", "a", {}, false));
}

struct ReplaceCase {
    const char* name;
    std::string replacement;
    std::string expected;
};

class RegexReplaceTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(RegexReplaceTest, ExpandsReplacement) {
    RegexObject regex;
    // Two matches, "12" and "34", each with two one-digit groups.
    ASSERT_TRUE(regex.Create("(\\d)(\\d)", "x12y34"));
    EXPECT_EQ(regex.ReplaceMatches(GetParam().replacement), GetParam().expected);
}

// With only two groups, "$13" becomes group 1 followed by a literal "3", and "$0" and "$3" stay
// literal. "$`" is everything before the match, not just the text since the last match: "x12y" for
// the second match.
INSTANTIATE_TEST_SUITE_P(Cases, RegexReplaceTest,
                         testing::Values(ReplaceCase{"Empty", "", "xy"},
                                         ReplaceCase{"Literal", "ab", "xabyab"},
                                         ReplaceCase{"Groups", "$2$1", "x21y43"},
                                         ReplaceCase{"WholeMatch", "[$&]", "x[12]y[34]"},
                                         ReplaceCase{"Before", "($`)", "x(x)y(x12y)"},
                                         ReplaceCase{"After", "($')", "x(y34)y()"},
                                         ReplaceCase{"Dollar", "$$1", "x$1y$1"},
                                         ReplaceCase{"TwoDigitsFallBackToOne", "$13", "x13y33"},
                                         ReplaceCase{"LeadingZero", "$01", "x1y3"},
                                         ReplaceCase{"MissingGroupIsLiteral", "$3", "x$3y$3"},
                                         ReplaceCase{"GroupZeroIsLiteral", "$0", "x$0y$0"},
                                         ReplaceCase{"OtherDollarIsLiteral", "$x$", "x$x$y$x$"},
                                         ReplaceCase{"ChineseAround", "\xD6\xD0$1",
                                                     "x\xD6\xD0"
                                                     "1y\xD6\xD0"
                                                     "3"}),
                         [](const testing::TestParamInfo<ReplaceCase>& info) {
                             return info.param.name;
                         });

TEST(RegexReplaceTest, TwoDigitGroupWhenItExists) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "abcdefghijk"));
    // With eleven groups, $11 and $10 are read as two digits, but $12 falls back to $1 followed by
    // "2", giving "k", "j" and "a2".
    EXPECT_EQ(regex.ReplaceMatches("$11$10$12"), "kja2");
}

TEST(RegexReplaceTest, UnsetGroupGivesEmptyText) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(a)|(b)", "ab"));
    // In the first match group 2 is unset and gives ""; in the second match group 1 is unset and
    // gives "".
    EXPECT_EQ(regex.ReplaceMatches("[$1$2]"), "[a][b]");
}

}  // namespace
}  // namespace zorvane
