// The real services' workers: reads off the window's thread, results on it, and a close that
// abandons what still runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/qt/qt_app_services.h"
#include "demo-site/demo_site.h"
#include "demo-site/http_server.h"
#include "demo-site/scripted_server.h"
#include "monitor/network_time.h"
#include "monitor/tip_detail.h"
#include "monitor/tip_page.h"
#include "monitor/update_check.h"

namespace zorvane {
namespace {

using Clock = std::chrono::steady_clock;

TEST(QtAppBackgroundTest, WorkRunsOffTheWindowThreadAndItsResultOnIt) {
    QtAppServices services;
    const std::thread::id window = std::this_thread::get_id();
    std::thread::id worker;
    std::thread::id applied;
    bool done = false;
    services.RunInBackground([&] { worker = std::this_thread::get_id(); },
                             [&] {
                                 applied = std::this_thread::get_id();
                                 done = true;
                             });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_NE(worker, window);
    EXPECT_EQ(applied, window);
}

// Both request routines that the handlers call from a worker, against a server that never
// answers: the services' end stops them at once, and their results are never applied.
TEST(QtAppBackgroundTest, ClosingAbandonsHangingReadsAndDropsTheirResults) {
    demo::ScriptedServer silent([](const demo::RecordedRequest&, demo::RawConnection& connection) {
        connection.HoldSilently();
    });
    const std::function<void(AppServices&, const std::string&)> reads[] = {
        [](AppServices& s, const std::string& url) { s.ReadUrl(url); },
        [](AppServices& s, const std::string& url) { s.RequestPage(url); },
    };
    int heard = 0;
    for (const auto& read : reads) {
        std::atomic<bool> readEnded{false};
        bool applied = false;
        Clock::time_point closing;
        {
            QtAppServices services;
            services.RunInBackground(
                [&, url = silent.BaseUrl() + "/rptlist"] {
                    read(services, url);
                    readEnded = true;
                },
                [&] { applied = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return silent.RequestCount() > heard; }, 5000));
            heard = silent.RequestCount();
            closing = Clock::now();
        }
        EXPECT_TRUE(readEnded);
        EXPECT_LE(Clock::now() - closing, std::chrono::milliseconds(500));
        QCoreApplication::processEvents();
        EXPECT_FALSE(applied);
    }
}

// Abandoning belongs to the services that closed: the next ones read as usual.
TEST(QtAppBackgroundTest, ServicesMadeAfterAClosedOneReadAgain) {
    { QtAppServices closed; }
    demo::ScriptedServer site([](const demo::RecordedRequest&, demo::RawConnection& connection) {
        connection.Send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    QtAppServices services;
    Bytes body;
    bool done = false;
    services.RunInBackground([&] { body = services.ReadUrl(site.BaseUrl() + "/"); },
                             [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(BytesToText(body), "ok");
}

std::string Flat(const std::vector<TipRow>& rows) {
    std::string flat;
    for (const TipRow& row : rows) {
        flat += row.id + '|' + row.time + '|' + row.text + '\n';
    }
    return flat;
}

// What the handlers' reads do on the workers, every kind at once and several times over (the
// list, the watch, the detail page, the note page and the clock): each gives what it gives
// alone. Under ThreadSanitizer this is the check that they share nothing unguarded.
TEST(QtAppBackgroundTest, TheHandlersReadsRunSideBySide) {
    // A fixed clock keeps the tips where they are for the whole test.
    demo::HttpServer site{demo::DemoSite(
        [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1765500000)); })};
    const std::string base = site.BaseUrl();
    QtAppServices services;
    const platform::HttpRequestFactory createRequest = services.RequestObjectFactory();
    AppServices& reads = services;
    const auto rows = TryAnalyseTipPage(reads.ReadUrl(base + "/rptlist"));
    ASSERT_TRUE(rows && !rows->empty());
    const std::string detailUrl = base + "/rpt/" + rows->front().id;
    const std::function<std::string()> kinds[] = {
        [&] {
            return Flat(TryAnalyseTipPage(reads.ReadUrl(base + "/rptlist"))
                            .value_or(std::vector<TipRow>{}));
        },
        [&] { return NewestTipText(reads.ReadUrl(base + "/rptlist")); },
        [&] { return CutDetailFragment(reads.ReadUrl(detailUrl)); },
        [&] { return PublishedVersion(BytesToText(reads.RequestPage(base + "/note"))); },
    };
    std::vector<std::string> alone;
    for (const auto& kind : kinds) {
        alone.push_back(kind());
        EXPECT_FALSE(alone.back().empty());
    }
    constexpr int kRounds = 3;
    int finished = 0;
    int expected = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < std::size(kinds); ++k) {
            services.RunInBackground([&, k] { EXPECT_EQ(kinds[k](), alone[k]) << "kind " << k; },
                                     [&finished] { ++finished; });
            ++expected;
        }
        services.RunInBackground(
            [&] {
                std::string time = DateTimeText(GetNetworkTime(base + "/", "", createRequest));
                EXPECT_FALSE(time.starts_with("100")) << "no Date read";
            },
            [&finished] { ++finished; });
        ++expected;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished == expected; }, 30000));
}

}  // namespace
}  // namespace zorvane
