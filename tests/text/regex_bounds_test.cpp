#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zorvane
