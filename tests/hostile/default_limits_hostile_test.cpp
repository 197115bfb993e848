// The real limits, for the two behaviours that only time ends: a server that never answers and
// one that drips its body. Every reader runs at the same time, so the test takes about 30 s.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <thread>

#include "app/main_window.h"
#include "demo-site/scripted_server.h"
#include "hostile/reader_checks.h"
#include "hostile/server_backed_services.h"
#include "net/inet/web_request.h"
#include "net/object/web_request_object.h"
#include "platform/curl/curl_http_request_object.h"
#include "platform/url_reader.h"

namespace zorvane::test_support {
namespace {

namespace hostile = demo::hostile;
using demo::ScriptedServer;
using std::chrono::seconds;

struct Job {
    std::string behaviour;
    std::string reader;
    seconds limit;  // what ends the read
    std::function<Bytes(ReaderRun&)> read;
    ReaderRun run = {};
};

ReaderRun Timed(const std::function<Bytes(ReaderRun&)>& read) {
    ReaderRun run;
    auto start = std::chrono::steady_clock::now();
    run.body = read(run);
    run.took = std::chrono::steady_clock::now() - start;
    return run;
}

Bytes ObjectGet(const std::string& url, int timeoutSeconds, ReaderRun& run) {
    WebRequestObjectArgs args;
    args.timeoutSeconds = timeoutSeconds;
    args.statusCode = &run.status;
    return WebRequestObject(platform::CurlHttpRequestFactory(platform::ConnectionReuse::kFresh),
                            url, args);
}

TEST(DefaultLimitsTest, EveryReaderEndsWithinItsOwnLimits) {
    ScriptedServer silent(hostile::StaySilent());
    auto body = hostile::Share(std::string(1000, 'd'));
    ScriptedServer drip(hostile::Drip(hostile::Share(hostile::Head("200 OK", {}, body->size())),
                                      body, 2, seconds(1)));
    const std::string quiet = silent.BaseUrl() + "/rptlist";
    const std::string slow = drip.BaseUrl() + "/rptlist";
    std::vector<Job> jobs = {
        // The phase limit: no byte for 15 s.
        {"Silent", "URL reader (default limits)", seconds(15),
         [&](ReaderRun&) { return platform::ReadUrl(quiet); }},
        // The whole read: 30 s however the bytes trickle.
        {"DrippingBody", "URL reader (default limits)", seconds(30),
         [&](ReaderRun&) { return platform::ReadUrl(slow); }},
        {"Silent", "WebRequest (default limits)", seconds(30),
         [&](ReaderRun&) { return WebRequest(quiet); }},
        {"DrippingBody", "WebRequest (default limits)", seconds(30),
         [&](ReaderRun&) { return WebRequest(slow); }},
        // The receive phase, 15 s of the clock's four.
        {"Silent", "WebRequestObject (default limits)", seconds(15),
         [&](ReaderRun& run) { return ObjectGet(quiet, 0, run); }},
        // With the default 15 s a phase the whole exchange may take 60 s; 7 s a phase shows
        // the same sum of four in 28 s.
        {"DrippingBody", "WebRequestObject (7 s a phase)", seconds(28),
         [&](ReaderRun& run) { return ObjectGet(slow, 7, run); }},
    };
    std::vector<std::thread> threads;
    for (Job& job : jobs) {
        threads.emplace_back([&job] { job.run = Timed(job.read); });
    }

    ServerBackedServices services;
    services.site = drip.BaseUrl();
    MainWindow window(services, Settings::BuiltIn());
    auto start = std::chrono::steady_clock::now();
    window.LoadTipPage();
    std::chrono::duration<double> listTook = std::chrono::steady_clock::now() - start;
    for (std::thread& thread : threads) {
        thread.join();
    }

    EXPECT_EQ(window.findChild<QTableWidget*>(QStringLiteral("超级列表框1"))->rowCount(), 0);
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_LT(listTook, seconds(30) + kTimeMargin);
    ReaderRun list;
    list.took = listTook;
    ReportRow("DrippingBody", "list page (LoadTipPage, default limits)", "0 rows, no message",
              list);
    for (const Job& job : jobs) {
        EXPECT_LT(job.run.took, job.limit + kTimeMargin) << job.behaviour << " " << job.reader;
        const std::string& served = *body;
        EXPECT_TRUE(std::equal(job.run.body.begin(), job.run.body.end(), served.begin()));
        // Only WebRequest hands out a body cut short, as far as it came.
        EXPECT_TRUE(job.reader.starts_with("WebRequest (") || job.run.body.empty()) << job.reader;
        EXPECT_LE(job.run.status, 0);
        ReportRow(
            job.behaviour, job.reader,
            job.run.body.empty() ? "empty" : "first " + std::to_string(job.run.body.size()) + " B",
            job.run);
    }
}

}  // namespace
}  // namespace zorvane::test_support
