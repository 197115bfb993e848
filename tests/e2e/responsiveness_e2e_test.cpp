// The window keeps answering while the sites are slow or misbehave: the real program under
// Xvfb, asked every 50 ms for 40 s whether it is alive (_NET_WM_PING).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "demo-site/demo_site.h"
#include "demo-site/http_server.h"
#include "demo-site/path_delays.h"
#include "demo-site/scripted_server.h"
#include "program_run.h"
#include "support/temp_directory.h"
#include "window_ping.h"
#include "x_session.h"

namespace zorvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kProbeFor = 40s;
constexpr auto kProbeEvery = 50ms;
constexpr auto kNoAnswer = 2000ms;  // counted as this late

struct ProbeFigures {
    std::vector<std::chrono::microseconds> latencies;  // sorted

    double ShareWithin(std::chrono::microseconds bound) const {
        auto within = std::upper_bound(latencies.begin(), latencies.end(), bound);
        return static_cast<double>(within - latencies.begin()) / latencies.size();
    }
    std::chrono::microseconds At(double share) const {
        return latencies[static_cast<size_t>(share * (latencies.size() - 1))];
    }
    std::chrono::microseconds Worst() const { return latencies.back(); }
    void Print(const char* name) const {
        std::printf(
            "probe %s: %zu pings, median %.1f ms, 99%% %.1f ms, worst %.1f ms, "
            "%.2f%% within 50 ms\n",
            name, latencies.size(), At(0.5).count() / 1000.0, At(0.99).count() / 1000.0,
            Worst().count() / 1000.0, 100.0 * ShareWithin(50ms));
    }
};

ProbeFigures Probe(const std::string& window) {
    test_support::WindowPing ping(test_support::TestDisplay(), window);
    ProbeFigures figures;
    if (!ping.Connected()) {
        ADD_FAILURE() << "no connection to the display";
        return figures;
    }
    const auto end = Clock::now() + kProbeFor;
    for (auto next = Clock::now(); next < end; next += kProbeEvery) {
        std::this_thread::sleep_until(next);
        figures.latencies.push_back(ping.Ping(kNoAnswer).value_or(kNoAnswer));
        next = std::max(next, Clock::now() - kProbeEvery);  // a late answer does not pile up pings
    }
    std::sort(figures.latencies.begin(), figures.latencies.end());
    return figures;
}

// Adds "Connection: close" so that a scripted server's one answer per connection is expected.
std::string Closing(std::string answer) {
    answer.insert(answer.find("\r\n") + 2, "Connection: close\r\n");
    return answer;
}

// When each path was asked for, since the test began.
class RequestLog {
  public:
    void Add(const std::string& target) {
        std::lock_guard lock(mutex);
        seen.push_back({target, Clock::now()});
    }
    // Requests for the path (exactly, or any list page for "/rptlist") that came after the
    // moment.
    int After(const std::string& path, Clock::time_point moment) const {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const auto& s) {
            bool match = path == "/rptlist" ? s.first.starts_with(path) : s.first == path;
            return match && s.second > moment;
        }));
    }

  private:
    mutable std::mutex mutex;
    std::vector<std::pair<std::string, Clock::time_point>> seen;
};

// The program is a copy in the test's own directory, aimed at a site of the test's own on a
// free port: runs beside each other share nothing.
class MisbehavingSite;

class ResponsivenessTest : public ::testing::Test {
  protected:
    demo::DemoSite tips;
    RequestLog log;
    test_support::TempDirectory dir;
    std::unique_ptr<test_support::ChildProcess> program;

    // Starts the program against the site at base and gives its main window.
    std::string MainWindow(const std::string& base) {
        program = test_support::StartProgramCopy(dir.Path(), test_support::SiteOptions(base),
                                                 test_support::ProbedProgramPath());
        EXPECT_TRUE(program->Started());
        if (!test_support::AnswerMessagesUntilMainWindow(60s)) {
            ADD_FAILURE() << "the main window never appeared";
            return {};
        }
        return test_support::MainWindowId();
    }

    // Starts the program against a site that misbehaves for a while, probes the window
    // meanwhile and checks that no answer took longer than 100 ms.
    void ProbeThroughFault(MisbehavingSite& site, const char* name);
};

// A time source 200 ms away and a tips site 600 ms away: the window answers as if they were
// next door.
TEST_F(ResponsivenessTest, FarSiteNeverHoldsTheWindow) {
    demo::PathDelays delays;
    ASSERT_TRUE(delays.Add("/=200"));
    ASSERT_TRUE(delays.Add("/rptlist=600"));
    demo::HttpServer site([&](const demo::RecordedRequest& request) {
        log.Add(request.target);
        std::this_thread::sleep_for(delays.For(request.target));
        return tips(request);
    });
    std::string window = MainWindow(site.BaseUrl());
    ASSERT_FALSE(window.empty());
    ProbeFigures figures = Probe(window);
    figures.Print("far site (200 ms time source, 600 ms list)");
    EXPECT_GE(figures.ShareWithin(50ms), 0.99);
    EXPECT_LE(figures.Worst(), 100ms);
    EXPECT_GT(log.After("/rptlist", Clock::now() - kProbeFor), 2);
}

// A server that misbehaves on one path for a while, then answers normally again.
class MisbehavingSite {
  public:
    using Fault = std::function<void(const demo::RecordedRequest&, demo::RawConnection&,
                                     const std::string& answer)>;

    MisbehavingSite(demo::DemoSite& tips, RequestLog& log, std::string path, Fault fault)
        : server([this, &tips, &log, path = std::move(path), fault = std::move(fault)](
                     const demo::RecordedRequest& request, demo::RawConnection& connection) {
              log.Add(request.target);
              std::string answer = Closing(tips(request));
              bool faulty = request.target == path ||
                            (path == "/rptlist" && request.target.starts_with(path));
              if (faulty && !Recovered()) {
                  fault(request, connection, answer);
              } else {
                  connection.Send(answer);
              }
          }) {}

    void StartFault(std::chrono::seconds length) { recoversAt = Clock::now() + length; }
    bool Recovered() const { return Clock::now() >= recoversAt.load(); }
    Clock::time_point RecoversAt() const { return recoversAt; }
    std::string BaseUrl() const { return server.BaseUrl(); }

  private:
    std::atomic<Clock::time_point> recoversAt{Clock::time_point::min()};
    demo::ScriptedServer server;
};

constexpr auto kFaultFor = 25s;

void ResponsivenessTest::ProbeThroughFault(MisbehavingSite& site, const char* name) {
    std::string window = MainWindow(site.BaseUrl());
    ASSERT_FALSE(window.empty());
    site.StartFault(kFaultFor);
    ProbeFigures figures = Probe(window);
    figures.Print(name);
    EXPECT_LE(figures.Worst(), 100ms);
}

// The list page trickles a byte every 200 ms and never ends while the fault lasts.
TEST_F(ResponsivenessTest, TricklingListPageNeverHoldsTheWindowAndTheListRecovers) {
    MisbehavingSite site(
        tips, log, "/rptlist",
        [&](const demo::RecordedRequest&, demo::RawConnection& connection, const std::string&) {
            connection.Send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n");
            while (!site.Recovered() && connection.Send("<")) {
                connection.Pause(200ms);
            }
            connection.Reset();  // a read cut off: a failed one
        });
    ProbeThroughFault(site, "trickling list page");
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_GE(log.After("/rptlist", site.RecoversAt()), 1) << "no list read after the recovery";
    EXPECT_GE(log.After("/", site.RecoversAt()), 3) << "the clock did not come back";
}

// The time source sends one header line a second and no Date while the fault lasts; the
// answer it is dripping ends properly once it recovers.
TEST_F(ResponsivenessTest, DrippingTimeSourceNeverHoldsTheWindowAndTheClockRecovers) {
    MisbehavingSite site(tips, log, "/",
                         [&](const demo::RecordedRequest&, demo::RawConnection& connection,
                             const std::string& answer) {
                             connection.Send("HTTP/1.1 200 OK\r\n");
                             for (int n = 0; !site.Recovered(); ++n) {
                                 if (!connection.Send("X-Drip: " + std::to_string(n) + "\r\n") ||
                                     !connection.Pause(1s)) {
                                     return;
                                 }
                             }
                             connection.Send(answer.substr(answer.find("\r\n") + 2));
                         });
    ProbeThroughFault(site, "dripping time source");
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_GE(log.After("/", site.RecoversAt()), 3) << "the clock did not come back";
    EXPECT_GE(log.After("/rptlist", site.RecoversAt()), 1);
}

}  // namespace
}  // namespace zorvane
