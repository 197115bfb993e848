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

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexDialectTest,
    testing::Values(
        DialectCase{"DotStopsAtLineFeed", "a.b", "a\nb", 0, ""},
        DialectCase{"DotTakesCarriageReturn", "a.b", "a\rb", 1, "a\rb"},
        DialectCase{"DollarAtLineFeedOnly", "x$", "x\r\nx\nx", 2, "x"},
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
    EXPECT_EQ(regex.ReplaceMatches("-"), "-b--c-");
    EXPECT_EQ(regex.MatchText(2, nullptr, false), "aa");
}

struct ReplaceCase {
    const char* name;
    std::string replacement;
    std::string expected;
};

class RegexReplaceTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(RegexReplaceTest, ExpandsReplacement) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(\\d)(\\d)", "x12y34"));
    EXPECT_EQ(regex.ReplaceMatches(GetParam().replacement), GetParam().expected);
}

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
    EXPECT_EQ(regex.ReplaceMatches("$11$10$12"), "kja2");
}

TEST(RegexReplaceTest, UnsetGroupGivesEmptyText) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(a)|(b)", "ab"));
    EXPECT_EQ(regex.ReplaceMatches("[$1$2]"), "[a][b]");
}

}  // namespace
}  // namespace zorvane
