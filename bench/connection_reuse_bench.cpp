// One clock-like HEAD request per iteration against a local server: each request uses a new
// request object, either sharing the process-wide connection cache or opening a fresh
// connection every time.
#include <benchmark/benchmark.h>

#include <string>

#include "demo-site/http_server.h"
#include "net/object/web_request_object.h"
#include "platform/curl/curl_http_request_object.h"

namespace {

using zorvane::platform::ConnectionReuse;

void ClockRequest(benchmark::State& state, ConnectionReuse reuse) {
    zorvane::demo::HttpServer server([](const zorvane::demo::RecordedRequest&) {
        return zorvane::demo::MakeResponse(200, "OK", {"Date: Sat, 01 Jun 2019 03:47:42 GMT"}, "");
    });
    std::string url = server.BaseUrl() + "/";
    zorvane::platform::HttpRequestFactory factory =
        zorvane::platform::CurlHttpRequestFactory(reuse);
    std::string headers;
    zorvane::WebRequestObjectArgs args;
    args.method = 2;
    args.responseHeaders = &headers;
    for (auto _ : state) {
        zorvane::WebRequestObject(factory, url, args);
        if (headers.empty()) {
            state.SkipWithError("request failed");
            break;
        }
    }
    state.counters["connections"] = server.ConnectionCount();
    state.counters["requests"] = static_cast<double>(server.Requests().size());
}

void BM_ClockHead_SharedConnections(benchmark::State& state) {
    ClockRequest(state, ConnectionReuse::kShared);
}
void BM_ClockHead_FreshConnections(benchmark::State& state) {
    ClockRequest(state, ConnectionReuse::kFresh);
}

BENCHMARK(BM_ClockHead_SharedConnections)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClockHead_FreshConnections)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
