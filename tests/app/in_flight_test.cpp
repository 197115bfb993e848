// The rules for reads that run while the window goes on: at most one of each kind, paging and
// double-clicks that come while a read runs, and results that arrive after the window closed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

#include "app/main_window.h"
#include "app/run_directory.h"
#include "endpoints.h"
#include "fake_app_services.h"
#include "tip_page_fixture.h"

namespace zorvane {
namespace {

using test_support::ListPage;

const std::string kSite = endpoints::kTipsSite;
const std::string kPage1 = kSite + "/rptlist";

std::string DetailPage(const std::string& article) {
    return "<div class=\"alert alert-info\" role=\"alert\">\r" + article +
           " <div class=\"col-md-6 artleft\">\r\n";
}

class InFlightTest : public ::testing::Test {
  protected:
    test_support::FakeAppServices services;
    std::unique_ptr<MainWindow> window =
        std::make_unique<MainWindow>(services, Settings::BuiltIn());

    void SetUp() override {
        SetRunDirectory("/opt/zorvane");
        services.pages[kPage1] = ListPage({{"11", "1:1:1", "first"}, {"12", "1:1:2", "second"}});
        window->LoadTipPage();
        services.readUrls.clear();
        services.deferReads = true;
    }
    void TearDown() override { delete window->OpenDetailWindow(); }
    void FinishAll() {
        while (services.FinishRead()) {
        }
    }
    QTableWidget* List() { return window->findChild<QTableWidget*>(QStringLiteral("超级列表框1")); }
    QLabel* Label(const char* name) { return window->findChild<QLabel*>(QString::fromUtf8(name)); }
    void Click(const char* button) {
        window->findChild<QPushButton*>(QString::fromUtf8(button))->click();
    }
};

// The window's thread never reads: a handler only starts its read.
TEST_F(InFlightTest, HandlersReturnBeforeTheirReadRuns) {
    window->LoadTipPage();
    window->OnClockTick();
    window->OpenTipDetail();
    EXPECT_TRUE(services.readUrls.empty());
    EXPECT_EQ(services.pendingReads.size(), 3u);
}

// A tick that finds its last read running starts none and says nothing; the next one reads.
TEST_F(InFlightTest, TickDuringItsRunningReadStartsNone) {
    struct Case {
        const char* name;
        std::function<void(MainWindow&)> tick;
    };
    const Case cases[] = {
        {"clock", [](MainWindow& w) { w.OnClockTick(); }},
        {"reload", [](MainWindow& w) { w.OnWatchTick(); }},
        {"watch",
         [](MainWindow& w) {
             w.findChild<QCheckBox*>(QStringLiteral("选择框1"))->setChecked(true);
             w.OnWatchTick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tick(*window);
        c.tick(*window);
        EXPECT_EQ(services.pendingReads.size(), 1u);
        FinishAll();
        c.tick(*window);
        EXPECT_EQ(services.pendingReads.size(), 1u);
        FinishAll();
        EXPECT_TRUE(services.messages.isEmpty());
    }
}

// With the box ticked, the watch's page 1 and the reload still come in today's order, and a
// reload that runs while the tick waits is not doubled.
TEST_F(InFlightTest, WatchTickReadsPageOneThenReloadsOneAfterTheOther) {
    window->findChild<QCheckBox*>(QStringLiteral("选择框1"))->setChecked(true);
    window->OnWatchTick();
    ASSERT_TRUE(services.FinishRead());
    EXPECT_EQ(services.readUrls, std::vector<std::string>{kPage1});
    window->OnWatchTick();  // still reloading: starts nothing
    FinishAll();
    EXPECT_EQ(services.readUrls, (std::vector<std::string>{kPage1, kPage1}));
}

// Paging while a list read runs: the running read's rows are dropped, the page chosen last
// is read once it ends, and only that page is shown.
TEST_F(InFlightTest, PagingDuringAListReadShowsOnlyTheLastChosenPage) {
    services.pages[kSite + "/rptlist/3"] = ListPage({{"31", "3:3:3", "third page"}});
    window->LoadTipPage();
    Click("按钮1");
    Click("按钮1");
    EXPECT_EQ(Label("标签_页数")->text(), "3");
    ASSERT_TRUE(services.FinishRead());
    EXPECT_EQ(List()->item(0, 2)->text(), "first");  // nothing of the old read applied
    FinishAll();
    EXPECT_EQ(services.readUrls, (std::vector<std::string>{kPage1, kSite + "/rptlist/3"}));
    ASSERT_EQ(List()->rowCount(), 1);
    EXPECT_EQ(List()->item(0, 2)->text(), "third page");
}

TEST_F(InFlightTest, SecondDoubleClickDuringADetailReadOpensTheTipClickedLast) {
    services.pages[kSite + "/rpt/11"] = TextToBytes(DetailPage("eleven"));
    services.pages[kSite + "/rpt/12"] = TextToBytes(DetailPage("twelve"));
    List()->selectRow(0);
    window->OpenTipDetail();
    List()->selectRow(1);
    window->OpenTipDetail();
    FinishAll();
    EXPECT_EQ(services.readUrls, (std::vector<std::string>{kSite + "/rpt/11", kSite + "/rpt/12"}));
    ASSERT_EQ(services.writtenFiles.size(), 1u);
    EXPECT_EQ(BytesToText(services.writtenFiles.begin()->second), "twelve");
    EXPECT_EQ(services.browsersCreated, 1);
}

// Reads that end after the window has gone change nothing and write nothing.
TEST_F(InFlightTest, ReadsEndingAfterTheWindowClosedAreDropped) {
    services.pages[kSite + "/rpt/11"] = TextToBytes(DetailPage("eleven"));
    List()->selectRow(0);
    window->OpenTipDetail();
    window->LoadTipPage();
    window->OnClockTick();
    window.reset();
    FinishAll();
    EXPECT_TRUE(services.writtenFiles.empty());
    EXPECT_EQ(services.browsersCreated, 0);
    window = std::make_unique<MainWindow>(services, Settings::BuiltIn());
}

}  // namespace
}  // namespace zorvane
