/*
 * Runs GetNetworkTime through the curl-backed request factory against a local HttpServer that
 * answers with a fixed Date line and records each request and connection. One test checks the raw
 * request: a HEAD with an empty body whose headers are Host, then the four set headers in order.
 * Its Referer is the requested URL, not the second argument. The other test checks that three
 * clock reads, each with a new factory, share one connection only in the shared reuse mode.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "demo-site/http_server.h"
#include "monitor/network_time.h"
#include "platform/curl/curl_http_request_object.h"
#include "support/server_answers.h"

// The clock's request over the real request object, against servers on 127.0.0.1.
namespace zorvane {
namespace {

using demo::HttpServer;
using demo::MakeResponse;
using demo::RecordedRequest;
using testing::ElementsAre;

using test_support::Answer;
using test_support::HostLine;
const std::string& kAgentLine = test_support::kMsie9AgentLine;
const std::string& kDateLine = test_support::kFixedDateLine;

TEST(NetworkTimeWire, ClockRequestCarriesExactlyItsFourHeadersPlusHost) {
    HttpServer server(Answer(200, "OK", {kDateLine}));
    std::string url = server.BaseUrl() + "/";
    DateTime time = GetNetworkTime(url, "unused", platform::CurlHttpRequestFactory());

    EXPECT_EQ(time, DateTime(2019, 6, 1, 11, 47, 42));
    ASSERT_EQ(server.Requests().size(), 1u);
    const RecordedRequest request = server.Requests()[0];
    EXPECT_EQ(request.requestLine, "HEAD / HTTP/1.1");
    EXPECT_THAT(request.headerLines, ElementsAre(HostLine(server), "Accept: */*", "Referer: " + url,
                                                 "Accept-Language: zh-cn", kAgentLine));
    EXPECT_EQ(request.body, "");
}

struct ReuseCase {
    platform::ConnectionReuse reuse;
    int connections;
};

class NetworkTimeReuse : public testing::TestWithParam<ReuseCase> {};

// Each tick builds a new factory. kShared expects all three requests over one connection, and
// kFresh expects three connections.
TEST_P(NetworkTimeReuse, NewRequestObjectsShareConnectionsWhenAsked) {
    HttpServer server(Answer(200, "OK", {kDateLine}));
    for (int tick = 0; tick < 3; ++tick) {
        GetNetworkTime(server.BaseUrl() + "/", "",
                       platform::CurlHttpRequestFactory(GetParam().reuse));
    }
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.ConnectionCount(), GetParam().connections);
}

INSTANTIATE_TEST_SUITE_P(Modes, NetworkTimeReuse,
                         testing::Values(ReuseCase{platform::ConnectionReuse::kShared, 1},
                                         ReuseCase{platform::ConnectionReuse::kFresh, 3}));

}  // namespace
}  // namespace zorvane
