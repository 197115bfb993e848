#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/regex_engine.h"

// The engine's time budget holds inside a single search, not only between searches.
namespace zorvane {
namespace {

using Clock = std::chrono::steady_clock;

const std::u16string kListPattern =
    u"<a href=\"/rpt/(\\d+)\" class=\"list-group-item\"><span class=\"badge.+\">"
    u"(\\d+:\\d+:\\d+|\\d+-\\d+-\\d+)</span>(.+)";

// One long line of entry openings that never close: every opening is a place to try a match,
// and each try runs to the end of the line and back, so one search would take hours.
std::u16string UnclosedEntries(int count) {
    std::u16string line;
    for (int i = 0; i < count; ++i) {
        line += u"<a href=\"/rpt/1\" class=\"list-group-item\"><span class=\"badge";
    }
    return line;
}

class HostileSearch : public testing::TestWithParam<std::u16string> {};

// However the pattern opens, a try that gets past its opening is watched by the clock.
TEST_P(HostileSearch, EndsWithTheBudget) {
    platform::RegexEngine engine(GetParam(), {});
    ASSERT_TRUE(engine.IsCompiled());
    std::u16string subject = UnclosedEntries(60000) + u"\n" +
                             u"<a href=\"/rpt/7\" class=\"list-group-item\"><span "
                             u"class=\"badge r\">10:00:00</span>late</a>";
    auto start = Clock::now();
    std::vector<platform::RegexMatch> matches = engine.Execute(subject);
    auto taken = Clock::now() - start;
    EXPECT_LT(taken, platform::RegexEngine::kExecuteBudget + std::chrono::seconds(2));
    EXPECT_TRUE(matches.empty());  // cut off before the entry on the next line
}

INSTANTIATE_TEST_SUITE_P(Openings, HostileSearch,
                         testing::Values(kListPattern, u"zz|" + kListPattern,
                                         u"(?:" + kListPattern + u")", u"<?" + kListPattern));

TEST(Pcre2RegexEngine, TheBudgetLeavesNormalSearchesWhole) {
    platform::RegexEngine engine(kListPattern, {});
    std::u16string entry =
        u"<a href=\"/rpt/7\" class=\"list-group-item\"><span class=\"badge r\">10:00:00</span>x</a>"
        u"\r\n";
    std::u16string subject;
    for (int i = 0; i < 20000; ++i) {
        subject += entry;
    }
    EXPECT_EQ(engine.Execute(subject).size(), 20000u);
}

}  // namespace
}  // namespace zorvane
