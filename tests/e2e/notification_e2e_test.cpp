#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "demo-site/demo_site.h"
#include "demo-site/http_server.h"
#include "demo-site/tip_catalog.h"
#include "endpoints.h"
#include "monitor/tip_detail.h"
#include "support/temp_directory.h"
#include "x_session.h"

namespace zorvane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::RunCommand;

constexpr const char* kMainTitle = "Zorvane（可语音提醒）";
constexpr const char* kMessageTitle = "^信息：$";
constexpr const char* kNoServiceNote = "no desktop notification service";

uint16_t SitePort() {
    std::string site = endpoints::kTipsSite;
    return static_cast<uint16_t>(std::stoi(site.substr(site.rfind(':') + 1)));
}

demo::ServerOptions SiteOptions() {
    demo::ServerOptions options;
    options.port = SitePort();
    return options;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

// The real program under Xvfb with its alert ticked, against a demo site whose clock the
// test moves on so that a new tip tops page 1, and a notification server of the test's own
// on a private session bus.
class NotificationTest : public ::testing::Test {
  protected:
    std::atomic<long long> now{1765500000};
    demo::DemoSite tips{[this] { return Now(); }};
    demo::HttpServer site{tips, SiteOptions()};
    test_support::TempDirectory dir;
    std::unique_ptr<ChildProcess> bus;
    std::unique_ptr<ChildProcess> dunst;
    std::unique_ptr<ChildProcess> program;

    void TearDown() override {
        program.reset();  // the program first, so it never sees its bus go away
        dunst.reset();
        bus.reset();
    }

    std::string BusAddress() const { return "unix:path=" + (dir.Path() / "bus").string(); }
    std::string DisplayEnv() const { return "DISPLAY=" + test_support::TestDisplay(); }

    // dbus-daemon as dbus-run-session starts it, but at an address the test knows, so that
    // dunstctl can reach the same bus.
    void StartBusAndDunst() {
        bus = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                     "--address=" + BusAddress()},
            std::vector<std::string>{});
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir.Path() / "bus"); }, 10s));
        // Notifications stay until acted on, whatever the test machine's speed.
        std::filesystem::create_directories(dir.Path() / "dunst");
        std::ofstream(dir.Path() / "dunst" / "dunstrc")
            << "[global]\n    font = Monospace 8\n[urgency_normal]\n    timeout = 0\n";
        dunst = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dunst"},
            std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + BusAddress(), DisplayEnv(),
                                     "XDG_CONFIG_HOME=" + dir.Path().string()});
        // Asked of the bus itself: asking dunst would have the bus start a second one.
        std::string hasOwner = "DBUS_SESSION_BUS_ADDRESS='" + BusAddress() +
                               "' dbus-send --print-reply=literal --dest=org.freedesktop.DBus "
                               "/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "
                               "string:org.freedesktop.Notifications";
        ASSERT_TRUE(
            WaitFor([&] { return RunCommand(hasOwner).find("true") != std::string::npos; }, 10s))
            << "dunst never took the notification service's name";
    }

    std::string Dunstctl(const std::string& arguments) {
        return RunCommand("DBUS_SESSION_BUS_ADDRESS='" + BusAddress() + "' dunstctl " + arguments +
                          " 2>/dev/null");
    }
    int DisplayedCount() {
        std::string count = Dunstctl("count displayed");
        return count.empty() ? -1 : std::stoi(count);
    }

    // Standard error goes to a file the test reads.
    void StartProgram(const std::vector<std::string>& options, const std::string& busAddress) {
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>\"$ZORVANE_ERR\"",
                                         std::string(ZORVANE_BINARY_DIR) + "/src/zorvane"};
        argv.insert(argv.end(), options.begin(), options.end());
        program = std::make_unique<ChildProcess>(
            argv, std::vector<std::string>{DisplayEnv(), "QT_QPA_PLATFORM=xcb",
                                           "DBUS_SESSION_BUS_ADDRESS=" + busAddress,
                                           "ZORVANE_ERR=" + ErrorFile().string()});
        ASSERT_TRUE(program->Started());
        ASSERT_TRUE(AnswerMessagesUntilMainWindow(60s)) << "the main window never appeared";
    }
    std::filesystem::path ErrorFile() const { return dir.Path() / "stderr.txt"; }

    bool AnswerMessagesUntilMainWindow(std::chrono::seconds timeout) {
        return WaitFor(
            [&] {
                if (!test_support::FindWindows(kMainTitle).empty()) {
                    return true;
                }
                AnswerMessages();
                return false;
            },
            timeout);
    }
    bool AnswerMessages() {
        std::istringstream boxes(test_support::FindWindows(kMessageTitle));
        bool answered = false;
        for (std::string id; boxes >> id; answered = true) {
            test_support::PressKey(id, "Return");
        }
        return answered;
    }

    size_t ListReads() {
        size_t count = 0;
        for (const demo::RecordedRequest& request : site.Requests()) {
            count += request.target == "/rptlist";
        }
        return count;
    }
    bool DetailRead(const std::string& id) {
        for (const demo::RecordedRequest& request : site.Requests()) {
            if (request.target == "/rpt/" + id) {
                return true;
            }
        }
        return false;
    }

    // Clicks the alert box, confirms its message and waits for the first watch, which only
    // remembers the newest tip (a ticked tick reads page 1 twice).
    void TickTheAlertAndLetTheWatchLook() {
        std::istringstream windows(test_support::FindWindows(kMainTitle));
        std::string window;
        windows >> window;
        std::string geometry =
            RunCommand(DisplayEnv() + " xdotool getwindowgeometry --shell " + window);
        std::smatch x, y;
        ASSERT_TRUE(std::regex_search(geometry, x, std::regex("X=(\\d+)")));
        ASSERT_TRUE(std::regex_search(geometry, y, std::regex("Y=(\\d+)")));
        size_t reads = ListReads();
        // The box sits at (207, 373) of the client area, under the menu bar.
        RunCommand(DisplayEnv() + " xdotool mousemove " + std::to_string(std::stoi(x[1]) + 215) +
                   " " + std::to_string(std::stoi(y[1]) + 22 + 385) + " click 1");
        ASSERT_TRUE(WaitFor([&] { return AnswerMessages(); }, 10s)) << "no message on ticking";
        ASSERT_TRUE(WaitFor([&] { return ListReads() >= reads + 2; }, 25s));
    }

    // Moves the site's clock on so that a new tip tops page 1, and gives it.
    demo::Tip PublishNewTip() {
        std::string before = demo::TipsOnListPage(1, Now()).front().text;
        now += 300;
        demo::Tip newest = demo::TipsOnListPage(1, Now()).front();
        EXPECT_NE(newest.text, before);
        return newest;
    }
    std::chrono::system_clock::time_point Now() const {
        return std::chrono::system_clock::time_point(std::chrono::seconds(now.load()));
    }
};

TEST_F(NotificationTest, ANewTipIsNotifiedAndItsActionOpensTheTip) {
    StartBusAndDunst();
    StartProgram({}, BusAddress());
    TickTheAlertAndLetTheWatchLook();
    demo::Tip tip = PublishNewTip();

    ASSERT_TRUE(WaitFor([&] { return DisplayedCount() >= 1; }, 30s)) << "no notification";
    Dunstctl("action 0");
    ASSERT_TRUE(WaitFor([&] { return DetailRead(std::to_string(tip.id)); }, 20s))
        << "the notification's action did not read /rpt/" << tip.id;
    std::filesystem::path detailFile =
        std::filesystem::path(ZORVANE_BINARY_DIR) / "src" / "内容页.html";
    demo::RecordedRequest detail;
    detail.method = "GET";
    detail.target = "/rpt/" + std::to_string(tip.id);
    std::string page = tips(detail);
    std::string fragment = CutDetailFragment(TextToBytes(page.substr(page.find("\r\n\r\n") + 4)));
    EXPECT_TRUE(WaitFor([&] { return FileText(detailFile) == fragment; }, 10s));

    Dunstctl("close-all");
    std::string history;
    ASSERT_TRUE(WaitFor(
        [&] {
            history = Dunstctl("history");
            return history.find(tip.text) != std::string::npos;
        },
        10s))
        << history;
    EXPECT_NE(history.find(tip.stamp + " " + tip.text), std::string::npos) << history;
    EXPECT_NE(history.find("\"Zorvane\""), std::string::npos) << history;
    std::cout << "dunstctl history:\n" << history << std::endl;
    EXPECT_EQ(Occurrences(FileText(ErrorFile()), kNoServiceNote), 0u);
}

// Without a session bus an alert is only heard: the program says so once and goes on.
TEST_F(NotificationTest, WithoutASessionBusTheProgramGoesOn) {
    StartProgram({}, "unix:path=" + (dir.Path() / "no-bus").string());
    TickTheAlertAndLetTheWatchLook();
    for (int alert = 0; alert < 2; ++alert) {
        size_t reads = ListReads();
        PublishNewTip();
        // An alert's tick reads page 1 three times: the watch and two reloads.
        ASSERT_TRUE(WaitFor([&] { return ListReads() >= reads + 3; }, 30s));
    }
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(program->WaitForExit(0ms)) << "the program ended";
    EXPECT_EQ(Occurrences(FileText(ErrorFile()), kNoServiceNote), 1u) << FileText(ErrorFile());
}

// Disabled until the command line takes --no-notify: the program ignores the option until
// then and notifies as usual.
TEST_F(NotificationTest, DISABLED_NoNotifySendsNone) {
    StartBusAndDunst();
    StartProgram({"--no-notify"}, BusAddress());
    TickTheAlertAndLetTheWatchLook();
    size_t reads = ListReads();
    PublishNewTip();
    ASSERT_TRUE(WaitFor([&] { return ListReads() >= reads + 3; }, 30s)) << "no alert";
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(DisplayedCount(), 0);
    EXPECT_EQ(Dunstctl("count history"), "0\n");
}

}  // namespace
}  // namespace zorvane
