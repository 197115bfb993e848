// Closing the program while its reads hang: it ends at once with code 0 and leaves nothing
// written behind.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "demo-site/demo_site.h"
#include "demo-site/scripted_server.h"
#include "program_run.h"
#include "support/temp_directory.h"
#include "x_session.h"

namespace zorvane {
namespace {

using namespace std::chrono_literals;

// The site answers normally, with Connection: close, until silent is set. From then on it holds
// every request open without a word, counting the detail reads among them.
TEST(ClosingTest, ClosingWithReadsInFlightEndsAtOnceAndWritesNothingAfterwards) {
    demo::DemoSite tips;
    std::atomic<bool> silent{false};
    std::atomic<int> detailReads{0};
    demo::ScriptedServer site(
        [&](const demo::RecordedRequest& request, demo::RawConnection& connection) {
            if (!silent) {
                std::string answer = tips(request);
                // "Connection: close" goes right after the status line, found as the first CRLF
                // plus 2.
                connection.Send(answer.insert(answer.find("\r\n") + 2, "Connection: close\r\n"));
                return;
            }
            if (request.target.starts_with("/rpt/")) {
                ++detailReads;
            }
            // Holding the connection open with no answer keeps the program's read hanging.
            connection.HoldSilently();
        });
    test_support::TempDirectory dir;
    const std::filesystem::path detailFile = test_support::DetailFile(dir.Path());

    auto program = test_support::StartProgramCopy(
        dir.Path(), test_support::SiteOptions(site.BaseUrl()), test_support::ProbedProgramPath());
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(test_support::AnswerMessagesUntilMainWindow(60s));
    const std::string window = test_support::MainWindowId();
    silent = true;
    std::this_thread::sleep_for(1500ms);  // the clock's request now hangs

    ASSERT_TRUE(test_support::ClickInWindow(window, 150, 52, 2));  // the first tip
    // Waits up to 50 × 100 ms = 5 s for the click's detail read to reach the silent site.
    for (int i = 0; i < 50 && detailReads == 0; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_GT(detailReads, 0) << "no detail read in flight";

    const auto closing = std::chrono::steady_clock::now();
    test_support::PressKey(window, "Escape");
    EXPECT_EQ(program->WaitForExit(5s), 0);
    // Escape must end the program with code 0 within 1 s, despite reads that never finish.
    EXPECT_LE(std::chrono::steady_clock::now() - closing, 1s);
    // The site answers again and the test waits 1 s. A detail file then would mean a hung read had
    // still written after the close.
    silent = false;  // answers now would have nobody to reach
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(std::filesystem::exists(detailFile));
}

}  // namespace
}  // namespace zorvane
