/*
 * Checks MainWindow's version check, menu commands and clock against FakeAppServices. Note puts a
 * body under the version-note URL. RunCreationHandler reads it and returns true only for a note
 * with the build's version, showing the up-to-date and start-up messages. For any other note it
 * returns false after one message, opening the maker site and recording exit code 0. The clock
 * tests hand the services a fake request factory and read the Beijing-time label.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenuBar>

#include "app/main_window.h"
#include "endpoints.h"
#include "fake_app_services.h"
#include "support/fake_http_request_object.h"
#include "tip_page_fixture.h"

namespace zorvane {
namespace {

// These texts are compared exactly with the messages the fake records, in order.
const QString kUpToDate = QStringLiteral("是最新版本");
const QString kOutOfDate = QStringLiteral("不是最新版，请到网站搜索【Zorvane】更新最新版");
const QString kStartup = QStringLiteral("由于采集网络问题，有时候打开缓慢，请耐心等待即可！");

class UpdateCheckTest : public ::testing::Test {
  protected:
    test_support::FakeAppServices services;
    MainWindow window{services, Settings::BuiltIn()};

    void Note(const std::string& body) {
        services.requestPages[endpoints::kVersionNoteUrl] = TextToBytes(body);
    }
};

TEST_F(UpdateCheckTest, TheSameVersionSaysSoAndStartUpGoesOn) {
    Note("<p>最新版本【版本:1.2】下载【其他】</p>");
    EXPECT_TRUE(window.RunCreationHandler());
    // On a current version, the up-to-date message comes first and the start-up notice follows it.
    EXPECT_EQ(services.messages, (QStringList{kUpToDate, kStartup}));
    EXPECT_EQ(services.requestedUrls, std::vector<std::string>{endpoints::kVersionNoteUrl});
    EXPECT_TRUE(services.openedLinks.empty());
    EXPECT_TRUE(services.exitCodes.empty());
    EXPECT_EQ(services.readUrls.size(), 1u);  // the first list page
}

class OutOfDateTest : public UpdateCheckTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OutOfDateTest, AnyOtherNoteEndsTheProgramAfterOpeningTheMakersSite) {
    // A null parameter leaves the note URL with no registered body at all.
    if (GetParam()) {
        Note(GetParam());
    }
    // 99 is only a value the callback would overwrite. If it stays, the callback never ran.
    size_t linksAtMessage = 99;
    services.onMessage = [&](const QString&) { linksAtMessage = services.openedLinks.size(); };
    EXPECT_FALSE(window.RunCreationHandler());
    EXPECT_EQ(services.messages, QStringList{kOutOfDate});
    EXPECT_EQ(linksAtMessage, 0u);  // the site opens after the message is closed
    EXPECT_EQ(services.openedLinks, std::vector<std::string>{endpoints::kMakerSite});
    EXPECT_EQ(services.exitCodes, std::vector<int>{0});
    EXPECT_TRUE(services.readUrls.empty());
    EXPECT_FALSE(window.isVisible());
}

// Only the exact form "【版本:1.2】" passes. A newer number, a space inside the bracket, another
// bracket in front, missing brackets and an empty body all end the program.
INSTANTIATE_TEST_SUITE_P(Notes, OutOfDateTest,
                         ::testing::Values("【版本:1.3】", "【 版本:1.2】", "【说明】【版本:1.2】",
                                           "版本:1.2", "", nullptr /* unreachable */));

TEST_F(UpdateCheckTest, MenuCommandsCheckAgainAndOpenTheirLinks) {
    Note("【版本:1.2】");
    // The actions are looked up by object name. Triggering them in this order yields one
    // up-to-date message and then the two links, maker site first.
    for (const char* name : {"检测更新", "官方网站", "联系我们"}) {
        auto* action = window.findChild<QAction*>(QString::fromUtf8(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    EXPECT_EQ(services.messages, QStringList{kUpToDate});
    EXPECT_EQ(services.openedLinks,
              (std::vector<std::string>{
                  endpoints::kMakerSite,
                  std::string("tencent://AddContact/?fromId=50&fromSubId=1&subcmd=all&uin=") +
                      endpoints::kContactUin}));
}

TEST_F(UpdateCheckTest, TheClockTickShowsBeijingTimeFromTheDateHeader) {
    fakes::FakeHttpRequestFactory factory;
    // 03:47:42 GMT plus eight hours gives the 11:47:42 shown in the label below.
    factory.response.headers = "Server: x\r\nDate: Sat, 01 Jun 2019 03:47:42 GMT\r\n\r\n";
    factory.response.status = 200;
    services.requestFactory = factory.Factory();
    window.OnClockTick();
    auto* label = window.findChild<QLabel*>(QStringLiteral("标签_北京时间"));
    EXPECT_EQ(label->text(), QStringLiteral("2019年6月1日11时47分42秒"));
    ASSERT_FALSE(factory.calls->empty());
    // The Open call is checked at index 1 when the fake logged more than one call, and at index 0
    // otherwise.
    EXPECT_EQ(factory.calls->at(factory.calls->size() > 1 ? 1 : 0).substr(0, 4), "Open");
}

TEST_F(UpdateCheckTest, AFailedClockRequestShowsTheEarliestDatePlusEightHours) {
    fakes::FakeHttpRequestFactory factory;
    // With request creation failing, no Date is read. The label shows the year-100 date plus eight
    // hours, as the test name says.
    factory.failCreation = true;
    services.requestFactory = factory.Factory();
    window.OnClockTick();
    auto* label = window.findChild<QLabel*>(QStringLiteral("标签_北京时间"));
    EXPECT_EQ(label->text(), QStringLiteral("100年1月1日8时"));
}

}  // namespace
}  // namespace zorvane
