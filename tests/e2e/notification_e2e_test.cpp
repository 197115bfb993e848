#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "child_process.h"
#include "demo-site/demo_site.h"
#include "demo-site/http_server.h"
#include "demo-site/tip_catalog.h"
#include "monitor/tip_detail.h"
#include "program_run.h"
#include "support/temp_directory.h"
#include "x_session.h"

namespace zorvane {
namespace {

using namespace std::chrono_literals;
using test_support::AnswerMessages;
using test_support::ChildProcess;
using test_support::FileBytes;
using test_support::RunCommand;

constexpr const char* kNoServiceNote = "no desktop notification service";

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

// The real program under Xvfb with its alert ticked, against a demo site of the test's own on
// a free port whose clock the test moves on so that a new tip tops page 1, and a notification
// server of the test's own on a private session bus. The program is a copy in the test's
// directory with its settings directories there: runs beside each other share nothing.
class NotificationTest : public ::testing::Test {
  protected:
    std::atomic<long long> now{1765500000};
    demo::DemoSite tips{[this] { return Now(); }};
    demo::HttpServer site{tips};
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
                                         test_support::CopyProgramInto(dir.Path())};
        std::vector<std::string> siteOptions = test_support::SiteOptions(site.BaseUrl());
        argv.insert(argv.end(), siteOptions.begin(), siteOptions.end());
        argv.insert(argv.end(), options.begin(), options.end());
        std::vector<std::string> env = test_support::ProgramEnvironment(dir.Path());
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress);
        env.push_back("ZORVANE_ERR=" + ErrorFile().string());
        program = std::make_unique<ChildProcess>(argv, env);
        ASSERT_TRUE(program->Started());
        ASSERT_TRUE(test_support::AnswerMessagesUntilMainWindow(60s))
            << "the main window never appeared";
    }
    std::filesystem::path ErrorFile() const { return dir.Path() / "stderr.txt"; }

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
        size_t reads = ListReads();
        // The box sits at (207, 373) of the client area, under the menu bar.
        ASSERT_TRUE(test_support::ClickInWindow(test_support::MainWindowId(), 215, 22 + 385));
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
    std::filesystem::path detailFile = test_support::DetailFile(dir.Path());
    demo::RecordedRequest detail;
    detail.method = "GET";
    detail.target = "/rpt/" + std::to_string(tip.id);
    std::string page = tips(detail);
    std::string fragment = CutDetailFragment(TextToBytes(page.substr(page.find("\r\n\r\n") + 4)));
    EXPECT_TRUE(WaitFor([&] { return FileBytes(detailFile) == fragment; }, 10s));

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
    EXPECT_EQ(Occurrences(FileBytes(ErrorFile()), kNoServiceNote), 0u);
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
    EXPECT_EQ(Occurrences(FileBytes(ErrorFile()), kNoServiceNote), 1u) << FileBytes(ErrorFile());
}

TEST_F(NotificationTest, NoNotifySendsNone) {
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
