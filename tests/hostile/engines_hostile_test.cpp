// Every hostile behaviour against the three network engines, with short limits.
#include <gtest/gtest.h>

#include <memory>

#include "demo-site/scripted_server.h"
#include "hostile/hostile_case.h"
#include "hostile/reader_checks.h"
#include "net/inet/web_request.h"
#include "net/object/web_request_object.h"
#include "platform/body_cap.h"
#include "platform/curl/curl_http_request_object.h"
#include "platform/curl/curl_internet_library.h"
#include "platform/url_reader.h"

namespace zorvane::test_support {
namespace {

using demo::ScriptedServer;

// Runs every hostile server behaviour against three readers: the URL reader, WebRequest over the
// curl internet library, and WebRequestObject over curl request objects, each with short limits.
// For each case, SetUp warms up all three engines against a well-behaved server, then builds the
// case's Served script and starts a ScriptedServer for it. Each test measures one read of /rptlist
// and checks the bytes against the case's Result for that reader and the reader's body cap. It
// then checks the time against kShortLimit and the memory against that cap's bound.
platform::UrlReaderLimits ShortReaderLimits() {
    platform::UrlReaderLimits limits;
    limits.phaseTimeoutSeconds = 2;
    limits.wholeReadSeconds = std::chrono::seconds(kShortLimit).count();
    return limits;
}

// Connect and stall limits of 2 s and an exchange limit of kShortLimit give the library the same
// limits as the URL reader, so every engine is held to one time bound in CheckBoundsAndReport.
platform::CurlLimits ShortLibraryLimits() {
    platform::CurlLimits limits;
    limits.connectTimeout = std::chrono::seconds(2);
    limits.stallTimeout = std::chrono::seconds(2);
    limits.exchangeTimeout = kShortLimit;
    return limits;
}

// gtest builds a new fixture for each test and case, so the library, the request factory and the
// server are never shared between behaviours.
class EngineHostileTest : public ::testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
        // This must come before the case's server is made and before MeasureRun starts, so
        // one-time setup is never counted as time or memory of the hostile read.
        WarmUp();
        // The Served result is kept in the fixture so that Body() can compare a reader's bytes
        // with the body this script sends.
        served = GetParam().serve();
        server = std::make_unique<ScriptedServer>(served.script);
    }

    // The first request of a process sets up curl and TLS once; that is no growth of a read.
    void WarmUp() {
        ScriptedServer warm(
            demo::hostile::SendBytes(demo::hostile::Share(demo::hostile::OkAnswer("warm"))));
        platform::ReadUrl(warm.BaseUrl() + "/");
        WebRequest(library, warm.BaseUrl() + "/");
        // This call uses default arguments; only the hostile read in RequestObject sets a timeout
        // and output pointers.
        WebRequestObject(objects, warm.BaseUrl() + "/");
    }

    std::string Url() const { return server->BaseUrl() + "/rptlist"; }
    const std::string& Body() const { return *served.body; }

    // The limits are fixed when the library is built, so every WebRequest through this fixture
    // uses the short ones.
    platform::CurlInternetLibrary library{ShortLibraryLimits()};
    platform::HttpRequestFactory objects =
        platform::CurlHttpRequestFactory(platform::ConnectionReuse::kFresh);
    Served served;
    std::unique_ptr<ScriptedServer> server;
};

TEST_P(EngineHostileTest, UrlReader) {
    ReaderRun run =
        MeasureRun([&](ReaderRun& r) { r.body = platform::ReadUrl(Url(), ShortReaderLimits()); });
    std::string result =
        CheckResult(GetParam().urlReader, run, Body(), platform::kPageBodyCap, false);
    CheckBoundsAndReport(GetParam().name, "URL reader", result, run, kShortLimit,
                         MemoryBound(platform::kPageBodyCap));
}

TEST_P(EngineHostileTest, WebRequest) {
    ReaderRun run = MeasureRun([&](ReaderRun& r) {
        WebRequestArgs args;
        args.responseHeaders = &r.responseHeaders;
        r.body = WebRequest(library, Url(), args);
    });
    std::string result =
        CheckResult(GetParam().webRequest, run, Body(), platform::kRequestBodyCap, false);
    if (GetParam().webRequest == Result::kFails) {
        EXPECT_EQ(run.responseHeaders, std::string(5000, ' '));  // no header block came
    }
    CheckBoundsAndReport(GetParam().name, "WebRequest", result, run, kShortLimit,
                         MemoryBound(platform::kRequestBodyCap));
}

TEST_P(EngineHostileTest, RequestObject) {
    ReaderRun run = MeasureRun([&](ReaderRun& r) {
        WebRequestObjectArgs args;
        args.timeoutSeconds = 1;  // four phases: the whole exchange ends after 4 s
        args.statusCode = &r.status;
        args.responseHeaders = &r.responseHeaders;
        r.body = WebRequestObject(objects, Url(), args);
    });
    std::string result =
        CheckResult(GetParam().requestObject, run, Body(), platform::kRequestBodyCap, true);
    CheckBoundsAndReport(GetParam().name, "WebRequestObject", result, run, kShortLimit,
                         MemoryBound(platform::kRequestBodyCap));
}

// The generator names each instantiation after its behaviour, e.g.
// Behaviours/EngineHostileTest.UrlReader/Silent, so a failing row names the hostile server
// directly.
INSTANTIATE_TEST_SUITE_P(Behaviours, EngineHostileTest, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zorvane::test_support
