#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "text/regex_object.h"

namespace zorvane {
namespace {

// "(a+)+$" on a long run of "a" followed by "b" backtracks through every way of splitting
// the run, which would take longer than anyone waits. The engine's bound ends the search
// there; what matched before is kept.
TEST(RegexBoundsTest, CatastrophicBacktrackingEndsTheSearchKeepingEarlierMatches) {
    std::string subject = "aa\n" + std::string(40, 'a') + "b\naaa";
    RegexObject regex;
    ASSERT_TRUE(regex.Create("^(a+)+$", subject));
    EXPECT_EQ(regex.MatchCount(), 1);
    EXPECT_EQ(regex.MatchText(1, nullptr, false), "aa");
    EXPECT_EQ(regex.SubmatchText(1, 1, nullptr, false), "aa");
    EXPECT_TRUE(regex.WasCutOff());

    // A later Create that reads its subject to the end says so.
    ASSERT_TRUE(regex.Create("^(a+)+$", "aa\nb\naaa"));
    EXPECT_EQ(regex.MatchCount(), 2);
    EXPECT_FALSE(regex.WasCutOff());
}

// Only a search that stops early counts as cut off: not one that runs out of subject, nor a
// single search when global mode is off, nor a pattern that is rejected.
TEST(RegexBoundsTest, NormalEndsAreNotCutOff) {
    RegexObject regex;
    ASSERT_TRUE(regex.Create("a", "banana", {}, {}, false));
    EXPECT_EQ(regex.MatchCount(), 1);
    EXPECT_FALSE(regex.WasCutOff());
    ASSERT_TRUE(regex.Create("x*", "abc"));
    EXPECT_EQ(regex.MatchCount(), 4);
    EXPECT_FALSE(regex.WasCutOff());
    EXPECT_FALSE(regex.Create("a(", std::string(40, 'a') + "b"));
    EXPECT_FALSE(regex.WasCutOff());
}

// A long line that repeats a group needs more backtracking room than the compiled code's
// stack has; the search goes on in the interpreter instead of giving up.
TEST(RegexBoundsTest, LongRepeatedGroupStillMatches) {
    std::string run(300000, 'a');
    run[1000] = 'b';
    RegexObject regex;
    ASSERT_TRUE(regex.Create("(?:a|b)+", "x" + run + "\ny"));
    ASSERT_EQ(regex.MatchCount(), 1);
    EXPECT_EQ(regex.MatchText(1, nullptr, false), run);
}

// Hostile subjects must not hold the caller for long: one search that backtracks without end,
// and many searches that each backtrack a long way, though within the engine's per-search
// bounds, before they find their match (all 20000 would take many seconds). Both are cut off
// well within the limit; the second finds some matches first, so it does run many searches.
TEST(RegexBoundsTest, HostileSubjectsAreCutOffInBoundedTime) {
    constexpr int kRepeats = 20000;
    std::string manySearches;
    for (int i = 0; i < kRepeats; ++i) {
        manySearches += std::string(17, 'a') + "b\na\n";
    }
    struct Case {
        const char* name;
        std::string subject;
        int leastMatches;
    };
    for (const Case& c : {Case{"one search", std::string(40, 'a') + "b", 0},
                          Case{"many searches", manySearches, 1}}) {
        RegexObject regex;
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(regex.Create("^(a+)+$", c.subject)) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.name;
        EXPECT_GE(regex.MatchCount(), c.leastMatches) << c.name;
        EXPECT_LT(regex.MatchCount(), kRepeats) << c.name;
        EXPECT_TRUE(regex.WasCutOff()) << c.name;
    }
}

}  // namespace
}  // namespace zorvane
