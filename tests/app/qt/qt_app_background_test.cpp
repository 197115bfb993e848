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
#include "demo-site/scripted_server.h"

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

}  // namespace
}  // namespace zorvane
