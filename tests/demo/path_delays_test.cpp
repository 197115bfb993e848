/*
 * Tests PathDelays: Add accepts only an entry of a path starting with '/', an '=' and a plain
 * count of milliseconds from 0 to 60000. For then gives the delay of the longest added path that
 * starts the target, or 0 when none does.
 */
#include "demo-site/path_delays.h"

#include <gtest/gtest.h>

namespace zorvane::demo {
namespace {

using std::chrono::milliseconds;

TEST(PathDelaysTest, TakesOnlyAPathAndABoundedNumberOfMilliseconds) {
    const struct {
        const char* entry;
        bool taken;
    } cases[] = {
        {"/rptlist=600", true}, {"/=0", true},     {"/a=b=60000", true}, {"/=60001", false},
        {"rptlist=600", false}, {"=600", false},   {"/rptlist", false},  {"/rptlist=", false},
        {"/=-1", false},        {"/=12ms", false}, {"/= 5", false},      {"", false},
    };
    for (const auto& c : cases) {
        PathDelays delays;
        EXPECT_EQ(delays.Add(c.entry), c.taken) << c.entry;
        // Empty() must mirror whether Add took the entry, so a rejected entry leaves nothing
        // behind.
        EXPECT_EQ(delays.Empty(), !c.taken) << c.entry;
    }
}

TEST(PathDelaysTest, TheLongestPathThatStartsTheTargetDecides) {
    PathDelays delays;
    ASSERT_TRUE(delays.Add("/=200"));
    ASSERT_TRUE(delays.Add("/rptlist=600"));
    ASSERT_TRUE(delays.Add("/rptlist/7=50"));
    EXPECT_EQ(delays.For("/rptlist"), milliseconds(600));
    EXPECT_EQ(delays.For("/rptlist/2"), milliseconds(600));
    EXPECT_EQ(delays.For("/rptlist/7"), milliseconds(50));
    // "/rptlist" does not start "/rpt/11", so only "/" matches and its 200 ms applies.
    EXPECT_EQ(delays.For("/rpt/11"), milliseconds(200));
    EXPECT_EQ(delays.For("/"), milliseconds(200));

    PathDelays listOnly;
    ASSERT_TRUE(listOnly.Add("/rptlist=600"));
    // With no "/" entry, a target no added path starts gets 0, as does any target on an empty
    // PathDelays.
    EXPECT_EQ(listOnly.For("/note"), milliseconds(0));
    EXPECT_EQ(PathDelays().For("/rptlist"), milliseconds(0));
}

}  // namespace
}  // namespace zorvane::demo
