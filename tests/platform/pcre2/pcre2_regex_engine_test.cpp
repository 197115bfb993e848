#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/regex_engine.h"

// The engine's bounds end hostile searches quickly and say so, and leave the searches a list
// page needs whole, however long the lines before them.
namespace zorvane {
namespace {

using Clock = std::chrono::steady_clock;

const std::u16string kListPattern =
    u"<a href=\"/rpt/(\\d+)\" class=\"list-group-item\"><span class=\"badge.+\">"
    u"(\\d+:\\d+:\\d+|\\d+-\\d+-\\d+)</span>(.+)";

// One long line of entry openings that never close: every opening is a place to try a match,
// and each try could run to the end of the line and back.
std::u16string UnclosedEntries(int count) {
    std::u16string line;
    for (int i = 0; i < count; ++i) {
        line += u"<a href=\"/rpt/1\" class=\"list-group-item\"><span class=\"badge";
    }
    return line;
}

const std::u16string kLateEntry =
    u"<a href=\"/rpt/7\" class=\"list-group-item\"><span class=\"badge r\">10:00:00</span>late</a>";

class LongLineSearch : public testing::TestWithParam<std::u16string> {};

// However the pattern opens, the line is searched to its end well within the budget, and the
// entry on the next line is found.
TEST_P(LongLineSearch, FindsTheEntryAfterIt) {
    platform::RegexEngine engine(GetParam(), {});
    ASSERT_TRUE(engine.IsCompiled());
    std::u16string subject = UnclosedEntries(60000) + u"\n" + kLateEntry;
    bool cutOff = true;
    auto start = Clock::now();
    std::vector<platform::RegexMatch> matches = engine.Execute(subject, &cutOff);
    EXPECT_LT(Clock::now() - start, platform::RegexEngine::kExecuteBudget);
    EXPECT_FALSE(cutOff);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].submatches[0].In(subject), u"7");
}

INSTANTIATE_TEST_SUITE_P(Openings, LongLineSearch,
                         testing::Values(kListPattern, u"zz|" + kListPattern,
                                         u"(?:" + kListPattern + u")", u"<?" + kListPattern));

// Searches that go past a bound end the iteration as cut off, keeping what was found before:
// nested repeats that backtrack without end, and a group repeated over a line longer than
// the largest stack the compiled code is given.
TEST(Pcre2RegexEngine, SearchesPastTheBoundsAreCutOff) {
    struct Case {
        const char* name;
        std::u16string pattern;
        std::u16string subject;
    };
    const Case cases[] = {
        {"backtracking", u"^(a+)+$", u"aa\n" + std::u16string(40, u'a') + u"b"},
        {"deep group", u"^(?:a|b)+$", u"aa\n" + std::u16string(8'000'000, u'a')},
    };
    for (const Case& c : cases) {
        platform::RegexEngine engine(c.pattern, {});
        bool cutOff = false;
        auto start = Clock::now();
        std::vector<platform::RegexMatch> matches = engine.Execute(c.subject, &cutOff);
        EXPECT_LT(Clock::now() - start, platform::RegexEngine::kExecuteBudget) << c.name;
        EXPECT_TRUE(cutOff) << c.name;
        ASSERT_EQ(matches.size(), 1u) << c.name;
        EXPECT_EQ(matches[0].value.In(c.subject), u"aa") << c.name;
    }
}

TEST(Pcre2RegexEngine, TheBudgetLeavesNormalSearchesWhole) {
    platform::RegexEngine engine(kListPattern, {});
    std::u16string entry =
        u"<a href=\"/rpt/7\" class=\"list-group-item\"><span class=\"badge r\">10:00:00</span>x</a>"
        u"\r\n";
    std::u16string subject;
    for (int i = 0; i < 20000; ++i) {
        subject += entry;
    }
    bool cutOff = true;
    EXPECT_EQ(engine.Execute(subject, &cutOff).size(), 20000u);
    EXPECT_FALSE(cutOff);
}

}  // namespace
}  // namespace zorvane
