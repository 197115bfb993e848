#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "demo-site/demo_site.h"
#include "demo-site/http_server.h"
#include "monitor/tip_detail.h"
#include "program_run.h"
#include "support/temp_directory.h"
#include "x_session.h"

namespace zorvane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::FileBytes;
using test_support::kMessageTitle;
using test_support::MainWindowId;
using test_support::ProgramPath;
using test_support::SiteOptions;
using test_support::WriteFile;

// The real program under Xvfb against the demo site, driven the way a person would. Each test
// has its own demo site on a free port, its own settings directories (so the user's own
// files do not count) and its own copy of the program, whose directory is its run directory:
// runs beside each other share nothing.
class ProgramTest : public ::testing::Test {
  protected:
    // A fixed clock keeps the newest tip where the test expects it.
    demo::DemoSite tips{[] { return std::chrono::system_clock::time_point(1765500000s); }};
    demo::HttpServer site{tips};
    test_support::TempDirectory dir;
    std::unique_ptr<ChildProcess> program;

    std::filesystem::path UserSettingsFile() const {
        return test_support::UserSettingsFile(dir.Path());
    }
    std::filesystem::path DetailFile() const { return test_support::DetailFile(dir.Path()); }

    void Start() { Start(SiteOptions(site.BaseUrl())); }

    void Start(const std::vector<std::string>& options) {
        program = test_support::StartProgramCopy(dir.Path(), options);
        ASSERT_TRUE(program->Started());
    }

    bool SiteSaw(const std::string& method, const std::string& target) const {
        auto requests = site.Requests();
        return std::any_of(requests.begin(), requests.end(), [&](const demo::RecordedRequest& r) {
            return r.method == method && r.target == target;
        });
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
    ASSERT_TRUE(test_support::AnswerMessagesUntilMainWindow(60s))
        << "the main window never appeared";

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

TEST_F(ProgramTest, DoubleClickingTheFirstTipShowsItsArticle) {
    std::filesystem::path detailFile = DetailFile();
    Start();
    ASSERT_TRUE(test_support::AnswerMessagesUntilMainWindow(60s));
    std::string id = FirstTipId(tips);
    ASSERT_FALSE(id.empty());
    // The engine is heavy and only the detail window needs it.
    EXPECT_FALSE(BrowserEngineLoaded(program->Pid())) << "browser engine loaded at start-up";

    // The first row lies under the menu bar and the column header.
    ASSERT_TRUE(test_support::ClickInWindow(MainWindowId(), 150, 52, 2));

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

// The program reads the user's settings file: every endpoint follows it, nothing else aims
// the program at this test's site.
TEST_F(ProgramTest, AUserSettingsFileAimsTheProgramAtItsSite) {
    const std::string base = site.BaseUrl();
    WriteFile(UserSettingsFile(), "# the test's own site\n[General]\ntips-site=" + base +
                                      "\nversion-note-url=" + base + "/note\nmaker-site=" + base +
                                      "/\ntime-source=" + base + "/\ncontact-uin=987654321\n");
    Start({});
    ASSERT_TRUE(test_support::AnswerMessagesUntilMainWindow(60s))
        << "the main window never appeared";
    auto seenAll = [&] {
        return SiteSaw("GET", "/note") && SiteSaw("GET", "/rptlist") && SiteSaw("HEAD", "/");
    };
    for (int i = 0; i < 50 && !seenAll(); ++i) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(SiteSaw("GET", "/note")) << "no version note request";
    EXPECT_TRUE(SiteSaw("GET", "/rptlist")) << "no list request";
    EXPECT_TRUE(SiteSaw("HEAD", "/")) << "no clock request";
    test_support::PressKey(MainWindowId(), "Escape");
    EXPECT_EQ(program->WaitForExit(20s), 0);
}

// A bad value is refused before anything happens: a message, status 2, no request.
TEST_F(ProgramTest, ABadSettingEndsWithStatusTwoBeforeAnyRequest) {
    WriteFile(UserSettingsFile(), "contact-uin=12ab\n");
    Start(SiteOptions(site.BaseUrl()));
    ASSERT_TRUE(test_support::WaitForWindow(kMessageTitle, 30s)) << "no message box";
    std::istringstream boxes(test_support::FindWindows(kMessageTitle));
    std::string box;
    boxes >> box;
    test_support::PressKey(box, "Return");
    EXPECT_EQ(program->WaitForExit(20s), 2);
    EXPECT_TRUE(site.Requests().empty()) << "the site saw " << site.Requests().front().requestLine;
    EXPECT_FALSE(std::filesystem::exists(DetailFile()));
}

// Without any display: help and version print and end with 0, a bad option ends with 2 and
// one line on standard error, each at once.
TEST(ProgramWithoutDisplayTest, HelpVersionAndABadOptionNeedNoDisplay) {
    test_support::TempDirectory dir;
    struct Case {
        const char* argument;
        int status;
        const char* printed;
    } cases[] = {
        {"--help", 0, "Usage: zorvane [OPTION]..."},
        {"--version", 0, "zorvane 1.2\n"},
        {"--colour", 2, "zorvane: unknown option \"--colour\"\n"},
    };
    for (const Case& c : cases) {
        std::string command = "cd " + dir.Path().string() +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                              ProgramPath() + " " + c.argument + " >out 2>err; echo $?";
        auto start = std::chrono::steady_clock::now();
        std::string status = test_support::RunCommand(command);
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(status, std::to_string(c.status) + "\n") << c.argument;
        EXPECT_LT(took, 1s) << c.argument;
        std::ifstream out(dir.Path() / (c.status == 0 ? "out" : "err"));
        std::string printed((std::istreambuf_iterator<char>(out)), {});
        EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
        if (c.status != 0) {
            EXPECT_EQ(printed, c.printed) << "one line";
        }
    }
}

}  // namespace
}  // namespace zorvane
