#include "monitor/new_tip_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane {
namespace {

struct WatchCase {
    const char* name;
    std::vector<std::string> found;  // the newest text of each tick; "" is a failed read
    std::vector<bool> alerts;
    std::string newest;
};

class NewTipWatchTest : public testing::TestWithParam<WatchCase> {};

TEST_P(NewTipWatchTest, AlertsOnlyWhenASeenTipIsReplaced) {
    NewTipWatch watch;
    std::vector<bool> alerts;
    for (const std::string& found : GetParam().found) {
        alerts.push_back(watch.Observe(found));
    }
    EXPECT_EQ(alerts, GetParam().alerts);
    EXPECT_EQ(watch.NewestTip(), GetParam().newest);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, NewTipWatchTest,
    testing::Values(WatchCase{"FirstTipIsOnlyRemembered", {"a"}, {false}, "a"},
                    WatchCase{"UnchangedTipIsQuiet", {"a", "a", "a"}, {false, false, false}, "a"},
                    WatchCase{"ChangedTipAlertsOnce", {"a", "b", "b"}, {false, true, false}, "b"},
                    WatchCase{"OutageIsNoNews", {"a", "", "a"}, {false, false, false}, "a"},
                    WatchCase{"TipDuringOutageStillAlerts",
                              {"a", "", "", "b"},
                              {false, false, false, true},
                              "b"},
                    WatchCase{"OutageFirstThenTipIsOnlyRemembered", {"", "a"}, {false, false}, "a"},
                    WatchCase{"CaseCounts", {"a", "A"}, {false, true}, "A"}),
    [](const testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
