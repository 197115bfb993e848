/*
 * Checks that MainWindow takes every address it contacts and the credit it shows from the Settings
 * record it is constructed with. OtherSettings changes the tips site, the version note, the maker
 * site, the contact number and the time source. The test then drives the creation handler, the
 * list, watch and detail reads, both link menu actions and a clock tick through FakeAppServices.
 * Each URL the fake records must carry the changed host. The credit labels must show the changed
 * contact number, while the second test shows the built-in record's number.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTableWidget>

#include "app/main_window.h"
#include "fake_app_services.h"
#include "support/fake_http_request_object.h"
#include "text/bytes.h"

namespace zorvane {
namespace {

using test_support::FakeAppServices;

Settings OtherSettings() {
    Settings settings = Settings::BuiltIn();
    settings.tipsSite = "https://tips.example.com:8443";
    settings.versionNoteUrl = "https://notes.example.com/n/1";
    settings.makerSite = "https://maker.example.com/";
    settings.contactUin = "987654321";
    settings.timeSource = "http://time.example.com/";
    return settings;
}

// Every address the window uses, and the credit it shows, come from the record it is given.
TEST(SettingsUseTest, EveryEndpointAndTheCreditFollowTheRecord) {
    FakeAppServices services;
    fakes::FakeHttpRequestFactory clockRequests;
    services.requestFactory = clockRequests.Factory();
    // The note carries the same version that UpdateCheckTest treats as current, so the creation
    // handler returns true and the later reads run.
    services.requestPages["https://notes.example.com/n/1"] = TextToBytes("【版本:1.2】");
    MainWindow window(services, OtherSettings());

    ASSERT_TRUE(window.RunCreationHandler());
    // Setting the page-count label to 2 makes LoadTipPage read "/rptlist/2", the second URL
    // expected below.
    window.findChild<QLabel*>(QStringLiteral("标签_页数"))->setText(QStringLiteral("2"));
    window.LoadTipPage();
    window.CheckNewestTip();
    window.OpenTipDetail();
    EXPECT_EQ(services.requestedUrls, std::vector<std::string>{"https://notes.example.com/n/1"});
    // In order: the creation handler's first list page, LoadTipPage's page 2, CheckNewestTip's
    // list read, and OpenTipDetail's detail address with no id after "/rpt/".
    EXPECT_EQ(services.readUrls, (std::vector<std::string>{
                                     "https://tips.example.com:8443/rptlist",
                                     "https://tips.example.com:8443/rptlist/2",
                                     "https://tips.example.com:8443/rptlist",
                                     "https://tips.example.com:8443/rpt/",
                                 }));

    for (const char* name : {"官方网站", "联系我们"}) {
        window.findChild<QAction*>(QString::fromUtf8(name))->trigger();
    }
    EXPECT_EQ(services.openedLinks,
              (std::vector<std::string>{
                  "https://maker.example.com/",
                  "tencent://AddContact/?fromId=50&fromSubId=1&subcmd=all&uin=987654321"}));

    window.OnClockTick();
    bool opened = false;
    // The fake factory logs each call as text. The clock counts as having asked the time source
    // only if some call starts with "Open" and names the configured URL.
    for (const std::string& call : *clockRequests.calls) {
        opened = opened || (call.rfind("Open", 0) == 0 &&
                            call.find("http://time.example.com/") != std::string::npos);
    }
    EXPECT_TRUE(opened) << "the clock did not ask the time source";

    // The credit is built from contactUin. It must appear both as one label's text and as another
    // label's tooltip.
    const QString credit = QStringLiteral("Zorvane 工作室  联系账号:987654321");
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("状态条1_2"))->text(), credit);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("状态条1_3"))->toolTip(), credit);
}

// The build's record gives the credit line the window has always shown.
TEST(SettingsUseTest, TheBuiltInRecordShowsTheBuildsCredit) {
    FakeAppServices services;
    MainWindow window(services, Settings::BuiltIn());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("状态条1_2"))->text(),
              QStringLiteral("Zorvane 工作室  联系账号:") +
                  QString::fromStdString(Settings::BuiltIn().contactUin));
}

}  // namespace
}  // namespace zorvane
