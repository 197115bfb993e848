/*
 * Drives the main window's watch through a fake service layer and counts what each tick does. Each
 * tick reads the URLs in the fake's page map and plays alerts through the fake. Each test first
 * ticks the checkbox, then swaps page 1 between ticks, and then checks three things: the URLs read
 * during the last tick, the number of alerts played, and the newest and previous tips the window
 * remembers. Removing page 1 from the map makes its read fail, which stands in for a site outage.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "app/ansi_text.h"
#include "app/main_window.h"
#include "endpoints.h"
#include "fake_app_services.h"
#include "tip_page_fixture.h"

namespace zorvane {
namespace {

using test_support::ListPage;

// Page 1 has no number in its path, so it is the bare list URL; later pages add "/N".
const std::string kPage1 = std::string(endpoints::kTipsSite) + "/rptlist";
const std::string kPage3 = std::string(endpoints::kTipsSite) + "/rptlist/3";

// Each test gets a fresh fake and a window on the built-in settings, so no read or alert carries
// over between tests.
class WatchTest : public ::testing::Test {
  protected:
    test_support::FakeAppServices services;
    MainWindow window{services, Settings::BuiltIn()};

    // The watch checkbox, looked up by its object name.
    QCheckBox* Box() { return window.findChild<QCheckBox*>(QStringLiteral("选择框1")); }
    void Tick() {
        // Clearing first leaves readUrls holding only the reads of this one tick.
        services.readUrls.clear();
        window.OnWatchTick();
    }
    void Newest(const std::string& text) {
        // Two rows with the given text in the first, newest row.
        services.pages[kPage1] = ListPage({{"2", "10:00:00", text}, {"1", "09:00:00", "older"}});
    }
    void Outage() { services.pages.erase(kPage1); }
};

TEST_F(WatchTest, TickingTheBoxConfirmsAndClearingItToo) {
    QTest::mouseClick(Box(), Qt::LeftButton);
    QTest::mouseClick(Box(), Qt::LeftButton);
    EXPECT_EQ(services.messages,
              (QStringList{QStringLiteral("开启成功"), QStringLiteral("关闭成功")}));
    EXPECT_TRUE(services.readUrls.empty());  // the watch waits for the next tick
}

// With the watch off, a tick reads only the page the list shows (page 1 here) and remembers
// nothing, so a changed newest tip goes unnoticed.
TEST_F(WatchTest, WithoutTheBoxATickOnlyReloadsThePageShown) {
    Newest("a");
    Tick();
    Newest("b");
    Tick();
    EXPECT_EQ(services.readUrls, std::vector<std::string>{kPage1});
    EXPECT_EQ(services.alertsPlayed, 0);
    EXPECT_TRUE(window.NewestTip().empty());
}

// With the watch on, one read is the watch's read of page 1 and the other is the reload of the
// shown list. The first tip seen only sets the baseline.
TEST_F(WatchTest, FirstWatchRemembersTheNewestTipWithoutAlerting) {
    Box()->setChecked(true);
    Newest("first tip");
    Tick();
    EXPECT_EQ(services.readUrls, (std::vector<std::string>{kPage1, kPage1}));
    EXPECT_EQ(services.alertsPlayed, 0);
    EXPECT_EQ(window.NewestTip(), "first tip");
}

TEST_F(WatchTest, UnchangedTextGivesNoAlertAndOneReload) {
    Box()->setChecked(true);
    Newest("same");
    Tick();
    Tick();
    // These are the reads of the second tick only, because Tick clears the record first.
    EXPECT_EQ(services.readUrls, (std::vector<std::string>{kPage1, kPage1}));
    EXPECT_EQ(services.alertsPlayed, 0);
}

// A change adds one more reload of the list, for three reads in all.
TEST_F(WatchTest, ChangedTextPlaysOnceAndReloadsTheListTwice) {
    Box()->setChecked(true);
    Newest("old");
    Tick();
    Newest("新线报");
    Tick();
    EXPECT_EQ(services.readUrls, (std::vector<std::string>{kPage1, kPage1, kPage1}));
    EXPECT_EQ(services.alertsPlayed, 1);
    EXPECT_EQ(window.PreviousNewestTip(), "old");
    // The remembered tip is held in the ANSI form of the page text, not as the QString.
    EXPECT_EQ(window.NewestTip(), QStringToAnsi(QStringLiteral("新线报")));
}

// The watch always reads page 1, but the reloads follow the page shown in the label. The table
// keeps the page 3 rows and the label stays at 3.
TEST_F(WatchTest, TheWatchReadsPageOneWhileTheListStaysOnPageThree) {
    window.findChild<QLabel*>(QStringLiteral("标签_页数"))->setText("3");
    services.pages[kPage3] = ListPage({{"30", "08:00:00", "page three"}});
    Box()->setChecked(true);
    Newest("old");
    Tick();
    Newest("new");
    Tick();
    EXPECT_EQ(services.readUrls, (std::vector<std::string>{kPage1, kPage3, kPage3}));
    auto* list = window.findChild<QTableWidget*>(QStringLiteral("超级列表框1"));
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 2)->text(), "page three");
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("标签_页数"))->text(), "3");
}

// A failed read of page 1 is no news: it neither alerts nor forgets the last tip seen.
TEST_F(WatchTest, AnOutageNeitherAlertsNorHidesATipThatArrivedDuringIt) {
    Box()->setChecked(true);
    Newest("before");
    Tick();
    Outage();
    Tick();
    EXPECT_EQ(services.alertsPlayed, 0);
    EXPECT_EQ(window.NewestTip(), "before");

    Newest("during");
    Tick();
    // The baseline survived the outage, so the first good read after it compares against "before"
    // and alerts.
    EXPECT_EQ(services.alertsPlayed, 1);
}

TEST_F(WatchTest, AnOutageWithoutNewsEndsSilently) {
    Box()->setChecked(true);
    Newest("before");
    Tick();
    Outage();
    Tick();
    Newest("before");
    Tick();
    EXPECT_EQ(services.alertsPlayed, 0);
    // After the outage, "before" is still the previous tip, so the same text again is no change.
    EXPECT_EQ(window.PreviousNewestTip(), "before");
}

}  // namespace
}  // namespace zorvane
