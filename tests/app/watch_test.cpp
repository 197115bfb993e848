#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "app/ansi_text.h"
#include "app/detail_window.h"
#include "app/main_window.h"
#include "app/run_directory.h"
#include "endpoints.h"
#include "fake_app_services.h"
#include "tip_page_fixture.h"

namespace zorvane {
namespace {

using test_support::ListPage;

const std::string kPage1 = std::string(endpoints::kTipsSite) + "/rptlist";
const std::string kPage3 = std::string(endpoints::kTipsSite) + "/rptlist/3";

class WatchTest : public ::testing::Test {
  protected:
    test_support::FakeAppServices services;
    MainWindow window{services, Settings::BuiltIn()};

    QCheckBox* Box() { return window.findChild<QCheckBox*>(QStringLiteral("选择框1")); }
    void Tick() {
        services.readUrls.clear();
        window.OnWatchTick();
    }
    void Newest(const std::string& text) {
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

TEST_F(WatchTest, WithoutTheBoxATickOnlyReloadsThePageShown) {
    Newest("a");
    Tick();
    Newest("b");
    Tick();
    EXPECT_EQ(services.readUrls, std::vector<std::string>{kPage1});
    EXPECT_EQ(services.alertsPlayed, 0);
    EXPECT_TRUE(window.NewestTip().empty());
}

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
    EXPECT_EQ(services.readUrls, (std::vector<std::string>{kPage1, kPage1}));
    EXPECT_EQ(services.alertsPlayed, 0);
}

TEST_F(WatchTest, ChangedTextPlaysOnceAndReloadsTheListTwice) {
    Box()->setChecked(true);
    Newest("old");
    Tick();
    Newest("新线报");
    Tick();
    EXPECT_EQ(services.readUrls, (std::vector<std::string>{kPage1, kPage1, kPage1}));
    EXPECT_EQ(services.alertsPlayed, 1);
    EXPECT_EQ(window.PreviousNewestTip(), "old");
    EXPECT_EQ(window.NewestTip(), QStringToAnsi(QStringLiteral("新线报")));
}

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
    EXPECT_EQ(window.PreviousNewestTip(), "before");
}

// The alert also goes to the desktop: the newest tip's time and text, and a click on the
// notification opens that tip's article.
TEST_F(WatchTest, AnAlertPostsANotificationThatOpensTheTip) {
    SetRunDirectory("/opt/zorvane");
    Box()->setChecked(true);
    Newest("old");
    Tick();
    Newest("新线报");
    Tick();
    ASSERT_EQ(services.notifications.size(), 1u);
    EXPECT_EQ(services.notifications[0].summary, QStringLiteral("最新线报"));
    EXPECT_EQ(services.notifications[0].body, QStringLiteral("10:00:00 新线报"));

    services.pages[std::string(endpoints::kTipsSite) + "/rpt/2"] = TextToBytes("<html></html>");
    services.readUrls.clear();
    services.notifications[0].onActivated();
    EXPECT_EQ(services.readUrls,
              std::vector<std::string>{std::string(endpoints::kTipsSite) + "/rpt/2"});
    ASSERT_NE(window.OpenDetailWindow(), nullptr);
    EXPECT_TRUE(window.OpenDetailWindow()->isVisible());
    delete window.OpenDetailWindow();
}

TEST_F(WatchTest, NoAlertNoNotification) {
    Box()->setChecked(true);
    Newest("same");
    Tick();
    Tick();
    Outage();
    Tick();
    EXPECT_TRUE(services.notifications.empty());
}

// A window made with settings of the test's choosing, on the same fake services.
class KeywordWatchTest : public ::testing::Test {
  protected:
    test_support::FakeAppServices services;
    std::unique_ptr<MainWindow> window;

    void Open(std::vector<std::string> keywords, bool notify = true) {
        Settings settings = Settings::BuiltIn();
        settings.alertKeywords = std::move(keywords);
        settings.notify = notify;
        window = std::make_unique<MainWindow>(services, settings);
        window->findChild<QCheckBox*>(QStringLiteral("选择框1"))->setChecked(true);
    }
    void Page(const std::vector<test_support::PageEntry>& entries) {
        services.pages[kPage1] = ListPage(entries);
    }
    QTableWidget* List() { return window->findChild<QTableWidget*>(QStringLiteral("超级列表框1")); }
};

TEST_F(KeywordWatchTest, TwoNewTipsOnlyTheSecondMatchingAlertsOnceWithIt) {
    Open({"vpn", QStringToAnsi(QStringLiteral("京东"))});
    Page({{"1", "09:00:00", "old"}});
    window->OnWatchTick();
    Page({{"3", "10:02:00", "cheap tea"}, {"2", "10:01:00", "free VPN"}, {"1", "09:00:00", "old"}});
    window->OnWatchTick();
    EXPECT_EQ(services.alertsPlayed, 1);
    ASSERT_EQ(services.notifications.size(), 1u);
    EXPECT_EQ(services.notifications[0].body, QStringLiteral("10:01:00 free VPN"));
}

TEST_F(KeywordWatchTest, NewTipsWithoutAKeywordGiveNoAlert) {
    Open({"vpn"});
    Page({{"1", "09:00:00", "old"}});
    window->OnWatchTick();
    Page({{"3", "10:02:00", "cheap tea"},
          {"2", "10:01:00", "京东 coffee"},
          {"1", "09:00:00", "old"}});
    window->OnWatchTick();
    EXPECT_EQ(services.alertsPlayed, 0);
    EXPECT_TRUE(services.notifications.empty());
}

TEST_F(KeywordWatchTest, EachMatchingNewTipGetsItsNotificationAndOneSound) {
    Open({QStringToAnsi(QStringLiteral("京东"))});
    Page({{"1", "09:00:00", "old"}});
    window->OnWatchTick();
    Page({{"3", "10:02:00", "京东 milk"}, {"2", "10:01:00", "京东 tea"}, {"1", "09:00:00", "old"}});
    window->OnWatchTick();
    EXPECT_EQ(services.alertsPlayed, 1);
    ASSERT_EQ(services.notifications.size(), 2u);
    EXPECT_EQ(services.notifications[0].body, QStringLiteral("10:02:00 京东 milk"));
    EXPECT_EQ(services.notifications[1].body, QStringLiteral("10:01:00 京东 tea"));
}

TEST_F(KeywordWatchTest, RowsHoldingAKeywordAreBold) {
    Open({"vpn"});
    Page({{"2", "10:01:00", "free VPN"}, {"1", "09:00:00", "cheap tea"}});
    window->LoadTipPage();
    ASSERT_EQ(List()->rowCount(), 2);
    for (int column = 0; column < 3; ++column) {
        EXPECT_TRUE(List()->item(0, column)->font().bold()) << column;
        EXPECT_FALSE(List()->item(1, column)->font().bold()) << column;
    }
}

TEST_F(KeywordWatchTest, WithoutKeywordsNoRowIsBold) {
    Open({});
    Page({{"2", "10:01:00", "free VPN"}});
    window->LoadTipPage();
    ASSERT_EQ(List()->rowCount(), 1);
    EXPECT_FALSE(List()->item(0, 2)->font().bold());
}

TEST_F(KeywordWatchTest, NotifyOffStillSoundsButPostsNothing) {
    for (auto keywords : {std::vector<std::string>{}, std::vector<std::string>{"vpn"}}) {
        services.alertsPlayed = 0;
        Open(keywords, false);
        Page({{"1", "09:00:00", "old"}});
        window->OnWatchTick();
        Page({{"2", "10:01:00", "free VPN"}, {"1", "09:00:00", "old"}});
        window->OnWatchTick();
        EXPECT_EQ(services.alertsPlayed, 1);
        EXPECT_TRUE(services.notifications.empty());
    }
}

}  // namespace
}  // namespace zorvane
