#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "demo-site/demo_site.h"
#include "demo-site/http_server.h"
#include "endpoints.h"
#include "x_session.h"

namespace zorvane {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;

constexpr const char* kMainTitle = "Zorvane（可语音提醒）";
constexpr const char* kMessageTitle = "^信息：$";

uint16_t SitePort() {
    std::string site = endpoints::kTipsSite;
    return static_cast<uint16_t>(std::stoi(site.substr(site.rfind(':') + 1)));
}

std::string ProgramPath() {
    return std::string(ZORVANE_BINARY_DIR) + "/src/zorvane";
}

// The real program under Xvfb against the demo site, driven the way a person would.
class ProgramTest : public ::testing::Test {
  protected:
    demo::HttpServer site{demo::DemoSite(), demo::ServerOptions{SitePort()}};
    std::unique_ptr<ChildProcess> program;

    void Start() {
        program = std::make_unique<ChildProcess>(
            std::vector<std::string>{ProgramPath()},
            std::vector<std::string>{"DISPLAY=" + testing::TestDisplay(), "QT_QPA_PLATFORM=xcb"});
        ASSERT_TRUE(program->Started());
    }

    // Closes every message box until the main window shows.
    bool AnswerMessagesUntilMainWindow(std::chrono::seconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!testing::FindWindows(kMainTitle).empty()) {
                return true;
            }
            std::istringstream boxes(testing::FindWindows(kMessageTitle));
            for (std::string id; boxes >> id;) {
                testing::PressKey(id, "Return");
            }
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    void SaveScreenshot(const std::string& name) {
        QImage shot = testing::Screenshot();
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(
            shot.save(QString::fromStdString(std::string(ZORVANE_BINARY_DIR) + "/" + name)));
    }
};

TEST_F(ProgramTest, ShowsTheListFromTheDemoSiteAndEndsWithZeroOnEscape) {
    Start();
    ASSERT_TRUE(AnswerMessagesUntilMainWindow(60s)) << "the main window never appeared";

    auto requests = site.Requests();
    auto list = std::find_if(requests.begin(), requests.end(),
                             [](const demo::RecordedRequest& r) { return r.target == "/rptlist"; });
    ASSERT_NE(list, requests.end()) << "the demo site saw no /rptlist request";
    EXPECT_EQ(list->method, "GET");
    EXPECT_EQ(list->version, "HTTP/1.0");
    EXPECT_NE(std::find(list->headerLines.begin(), list->headerLines.end(),
                        "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"),
              list->headerLines.end());

    std::this_thread::sleep_for(500ms);  // let the list paint
    SaveScreenshot("e2e-main-window.png");

    std::istringstream windows(testing::FindWindows(kMainTitle));
    std::string id;
    windows >> id;
    testing::PressKey(id, "Escape");
    EXPECT_EQ(program->WaitForExit(20s), 0);
}

}  // namespace
}  // namespace zorvane
