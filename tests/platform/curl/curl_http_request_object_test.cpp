#include "platform/curl/curl_http_request_object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/trickling_server.h"

// The real request object against a server on 127.0.0.1 that never pauses long enough for
// a phase limit to fire.
namespace zorvane {
namespace {

using namespace std::chrono_literals;
using test_support::TricklingServer;

TEST(CurlHttpRequestObject, ASlowDripAnswerEndsWithinTheSumOfThePhaseLimits) {
    TricklingServer server(50ms, 10s);
    platform::HttpRequestRef request =
        platform::CreateCurlHttpRequestObject(platform::ConnectionReuse::kFresh);
    request->SetTimeouts(200, 200, 200, 500);  // 1.1 s in all
    ASSERT_TRUE(request->Open("GET", server.Url(), false));

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(request->Send(std::string()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    EXPECT_EQ(request->Status(), 0);
    EXPECT_TRUE(request->ResponseBody().empty());
}

}  // namespace
}  // namespace zorvane
