/*
 * Checks NewTipWatch in its two modes. Observe takes the newest tip text of each tick and returns
 * whether to alert. Look takes a parsed page, or nullopt for a failed read, and returns the rows
 * to alert about. Both keep what was seen between calls, so each case's inputs are fed in order to
 * one watch. The table cases trace the rules: a first sighting is only remembered, failed reads
 * and empty pages change nothing, and novelty is decided by row id while alerting is decided by
 * keyword.
 */
#include "monitor/new_tip_watch.h"

#include <gtest/gtest.h>

#include <optional>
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

// Collects one alert flag per tick so the whole sequence is compared at once, then checks the tip
// remembered at the end.
TEST_P(NewTipWatchTest, AlertsOnlyWhenASeenTipIsReplaced) {
    NewTipWatch watch;
    std::vector<bool> alerts;
    for (const std::string& found : GetParam().found) {
        alerts.push_back(watch.Observe(found));
    }
    EXPECT_EQ(alerts, GetParam().alerts);
    EXPECT_EQ(watch.NewestTip(), GetParam().newest);
}

// A failed read between sightings of two different texts still alerts when the new text appears.
// Texts compare with case, so a followed by A alerts.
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

// Page 1 as a list of "id:text" rows; nullopt is a failed read.
using Page = std::optional<std::vector<std::string>>;

// Splits each row at its first colon into id and text and gives every row the same time. A row
// without a colon would give npos, and npos + 1 wraps to 0, so id and text would both be the whole
// row.
std::optional<std::vector<TipRow>> Rows(const Page& page) {
    if (!page) {
        return std::nullopt;
    }
    std::vector<TipRow> rows;
    for (const std::string& row : *page) {
        size_t colon = row.find(':');
        rows.push_back({row.substr(0, colon), "10:00:00", row.substr(colon + 1)});
    }
    return rows;
}

struct LookCase {
    const char* name;
    std::vector<std::string> keywords;
    std::vector<Page> looks;
    std::vector<std::vector<std::string>> alerts;  // the texts each look alerts about
};

class NewTipLookTest : public testing::TestWithParam<LookCase> {};

TEST_P(NewTipLookTest, AlertsAboutTheNewTipsItShould) {
    NewTipWatch watch(GetParam().keywords);
    std::vector<std::vector<std::string>> alerts;
    for (const Page& page : GetParam().looks) {
        std::vector<std::string> texts;
        for (const TipRow& tip : watch.Look(Rows(page))) {
            texts.push_back(tip.text);
        }
        alerts.push_back(texts);
    }
    EXPECT_EQ(alerts, GetParam().alerts);
}

const std::vector<std::string> kNone;
// Six of these rows contain deal and one does not; the five-per-look case expects the five newest
// of the six.
const std::vector<std::string> kSix = {"7:deal 7", "6:deal 6", "5:deal 5", "4:deal 4",
                                       "3:deal 3", "2:deal 2", "1:old"};

// With keywords, every unseen matching row alerts, newest first and at most five per look.
// Matching ignores case, as free VPN against vpn shows. Seen ids never alert again, but a repeated
// text under a new id is new. If the last seen row is gone from the page, every row counts as new.
INSTANTIATE_TEST_SUITE_P(
    Pages, NewTipLookTest,
    testing::Values(
        // Without keywords only the newest tip counts, by its text, as Observe has it.
        LookCase{"NewestOnlyWithoutKeywords",
                 {},
                 {{{"1:a"}}, {{"3:c", "2:b", "1:a"}}, {{"3:c", "2:b", "1:a"}}},
                 {kNone, {"c"}, kNone}},
        LookCase{"FailedReadAndEmptyPageAreNoNewsWithoutKeywords",
                 {},
                 {{{"1:a"}}, std::nullopt, {std::vector<std::string>{}}, {{"2:b", "1:a"}}},
                 {kNone, kNone, kNone, {"b"}}},
        LookCase{"OnlyTheMatchingNewTipOfTwo",
                 {"vpn"},
                 {{{"1:old vpn"}}, {{"3:cheap tea", "2:free VPN", "1:old vpn"}}},
                 {kNone, {"free VPN"}}},
        LookCase{"NoMatchNoAlert",
                 {"vpn"},
                 {{{"1:old"}}, {{"3:cheap tea", "2:coffee", "1:old"}}},
                 {kNone, kNone}},
        LookCase{"FirstLookOnlyRemembers", {"deal"}, {{kSix}}, {kNone}},
        LookCase{"EveryMatchingNewTipNewestFirst",
                 {"vpn", "tea"},
                 {{{"1:old"}}, {{"4:tea", "3:coffee", "2:vpn", "1:old"}}},
                 {kNone, {"tea", "vpn"}}},
        LookCase{"AtMostFivePerLook",
                 {"deal"},
                 {{{"1:old"}}, {kSix}},
                 {kNone, {"deal 7", "deal 6", "deal 5", "deal 4", "deal 3"}}},
        LookCase{"OldTipsNeverAlertAgain",
                 {"deal"},
                 {{{"2:deal 2", "1:old"}}, {{"3:other", "2:deal 2", "1:old"}}},
                 {kNone, kNone}},
        LookCase{"FailedReadKeepsWhatWasSeen",
                 {"deal"},
                 {{{"1:old"}}, std::nullopt, {std::vector<std::string>{}}, {{"2:deal", "1:old"}}},
                 {kNone, kNone, kNone, {"deal"}}},
        LookCase{"SeenTipGoneMakesEveryRowNew",
                 {"deal"},
                 {{{"1:old"}}, {{"3:deal 3", "2:deal 2"}}},
                 {kNone, {"deal 3", "deal 2"}}},
        LookCase{"SameTextNewIdStillNew",
                 {"deal"},
                 {{{"1:deal"}}, {{"2:deal", "1:deal"}}},
                 {kNone, {"deal"}}}),
    [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
