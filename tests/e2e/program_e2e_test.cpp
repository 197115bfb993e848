#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "demo-site/demo_site.h"
#include "demo-site/http_server.h"
#include "endpoints.h"
#include "monitor/tip_detail.h"
#include "x_session.h"

namespace zorvane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

constexpr const char* kMainTitle = "Zorvane（可语音提醒）";
constexpr const char* kMessageTitle = "^信息：$";

uint16_t SitePort() {
    std::string site = endpoints::kTipsSite;
    return static_cast<uint16_t>(std::stoi(site.substr(site.rfind(':') + 1)));
}

demo::ServerOptions SiteOptions() {
    demo::ServerOptions options;
    options.port = SitePort();
    return options;
}

std::string ProgramPath() {
    return std::string(ZORVANE_BINARY_DIR) + "/src/zorvane";
}

// The real program under Xvfb against the demo site, driven the way a person would.
class ProgramTest : public ::testing::Test {
  protected:
    // A fixed clock keeps the newest tip where the test expects it.
    demo::DemoSite tips{[] { return std::chrono::system_clock::time_point(1765500000s); }};
    demo::HttpServer site{tips, SiteOptions()};
    std::unique_ptr<ChildProcess> program;

    void Start() {
        program = std::make_unique<ChildProcess>(
            std::vector<std::string>{ProgramPath()},
            std::vector<std::string>{"DISPLAY=" + test_support::TestDisplay(),
                                     "QT_QPA_PLATFORM=xcb"});
        ASSERT_TRUE(program->Started());
    }

    // Closes every message box until the main window shows.
    bool AnswerMessagesUntilMainWindow(std::chrono::seconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!test_support::FindWindows(kMainTitle).empty()) {
                return true;
            }
            std::istringstream boxes(test_support::FindWindows(kMessageTitle));
            for (std::string id; boxes >> id;) {
                test_support::PressKey(id, "Return");
            }
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    std::string MainWindowId() {
        std::istringstream windows(test_support::FindWindows(kMainTitle));
        std::string id;
        windows >> id;
        return id;
    }

    void SaveScreenshot(const std::string& name) {
        QImage shot = test_support::Screenshot();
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

    test_support::PressKey(MainWindowId(), "Escape");
    EXPECT_EQ(program->WaitForExit(20s), 0);
}

std::string FirstTipId(const demo::DemoSite& tips) {
    demo::RecordedRequest request;
    request.method = "GET";
    request.target = "/rptlist";
    std::smatch found;
    std::string page = tips(request);
    std::regex_search(page, found, std::regex("<a href=\"/rpt/(\\d+)\""));
    return found[1];
}

// Whether the process has the browser engine's library mapped.
bool BrowserEngineLoaded(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string all((std::istreambuf_iterator<char>(maps)), {});
    return all.find("libQt6WebEngineCore") != std::string::npos;
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(ProgramTest, DoubleClickingTheFirstTipShowsItsArticle) {
    std::string detailFile = std::string(ZORVANE_BINARY_DIR) + "/src/内容页.html";
    std::remove(detailFile.c_str());
    Start();
    ASSERT_TRUE(AnswerMessagesUntilMainWindow(60s));
    std::string id = FirstTipId(tips);
    ASSERT_FALSE(id.empty());
    // The engine is heavy and only the detail window needs it.
    EXPECT_FALSE(BrowserEngineLoaded(program->Pid())) << "browser engine loaded at start-up";

    std::string geometry =
        test_support::RunCommand("DISPLAY=" + test_support::TestDisplay() +
                                 " xdotool getwindowgeometry --shell " + MainWindowId());
    std::smatch x, y;
    ASSERT_TRUE(std::regex_search(geometry, x, std::regex("X=(\\d+)")));
    ASSERT_TRUE(std::regex_search(geometry, y, std::regex("Y=(\\d+)")));
    // The first row lies under the menu bar and the column header.
    std::string click = "DISPLAY=" + test_support::TestDisplay() + " xdotool mousemove " +
                        std::to_string(std::stoi(x[1]) + 150) + " " +
                        std::to_string(std::stoi(y[1]) + 52) + " click --repeat 2 --delay 80 1";
    test_support::RunCommand(click);

    auto seen = [&] {
        auto requests = site.Requests();
        return std::any_of(requests.begin(), requests.end(), [&](const demo::RecordedRequest& r) {
            return r.target == "/rpt/" + id;
        });
    };
    for (int i = 0; i < 100 && !seen(); ++i) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(seen()) << "the demo site saw no /rpt/" << id;

    demo::RecordedRequest detail;
    detail.method = "GET";
    detail.target = "/rpt/" + id;
    std::string page = tips(detail);
    std::string body = page.substr(page.find("\r\n\r\n") + 4);
    std::this_thread::sleep_for(4s);  // let the browser engine start and paint
    EXPECT_EQ(FileBytes(detailFile), CutDetailFragment(TextToBytes(body)));
    EXPECT_FALSE(FileBytes(detailFile).empty());
    EXPECT_TRUE(BrowserEngineLoaded(program->Pid()));
    SaveScreenshot("e2e-detail-window.png");
}

}  // namespace
}  // namespace zorvane
