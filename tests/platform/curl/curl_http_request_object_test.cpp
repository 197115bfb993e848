/*
 * Drives the curl-backed request object against servers on the local machine. It checks that the
 * four phase limits only bound the exchange as a sum, so a slow answer is read whole while an
 * endless drip is cut off. On redirects, an HTTPS-to-HTTP hop is never taken and the 302 itself
 * becomes the answer, a 303 turns a POST into a bodiless GET, and Cookie and Authorization headers
 * stop at the first hop that leaves the caller's host and port. The Downgrade fixture pairs a
 * self-signed TLS server with the plain server it points to.
 */
#include "platform/curl/curl_http_request_object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "demo-site/hostile_scripts.h"
#include "demo-site/http_server.h"
#include "demo-site/scripted_server.h"
#include "demo-site/test_certificate.h"
#include "support/server_answers.h"
#include "support/trickling_server.h"

// The real request object against a server on 127.0.0.1 that never pauses long enough for
// a phase limit to fire.
namespace zorvane {
namespace {

using namespace std::chrono_literals;
using test_support::TricklingServer;

TEST(CurlHttpRequestObject, ASlowDripAnswerEndsWithinTheSumOfThePhaseLimits) {
    // The server's pauses stay under every 200 ms phase limit, so only the overall sum can end the
    // exchange; the 4 s bound leaves room above the 1.1 s sum.
    TricklingServer server(50ms, 10s);
    platform::HttpRequestRef request =
        platform::CreateCurlHttpRequestObject(platform::ConnectionReuse::kFresh);
    request->SetTimeouts(200, 200, 200, 500);  // 1.1 s in all
    ASSERT_TRUE(request->Open("GET", server.Url(), false));

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(request->Send(std::string()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    // After a failed Send the object reports status 0 and keeps none of the bytes that arrived
    // before the cut.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_TRUE(request->ResponseBody().empty());
}

// The limit on the whole exchange is the sum of all four phase limits, receiving included: an
// answer that takes longer than any one phase, but pauses only briefly, is read in full.
TEST(CurlHttpRequestObject, AnAnswerWithinTheSumOfThePhaseLimitsIsReadWhole) {
    const std::string body(20, 'b');
    demo::ScriptedServer server(
        demo::hostile::Drip(demo::hostile::Share(demo::hostile::Head("200 OK", {}, body.size())),
                            demo::hostile::Share(body), 1, 50ms));  // about 1 s in all
    platform::HttpRequestRef request =
        platform::CreateCurlHttpRequestObject(platform::ConnectionReuse::kFresh);
    request->SetTimeouts(300, 300, 300, 900);  // 1.8 s in all; no phase as long as the answer
    ASSERT_TRUE(request->Open("GET", server.BaseUrl() + "/", false));

    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(request->Send(std::string()));
    // Taking longer than 900 ms, the longest single phase limit, shows that the answer outlived
    // each phase on its own and was still read.
    EXPECT_GT(std::chrono::steady_clock::now() - start, 900ms);
    EXPECT_EQ(request->Status(), 200);
    auto received = request->ResponseBody();
    EXPECT_EQ(std::string(received.begin(), received.end()), body);
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

using demo::HttpServer;

// Members are declared in this order so that cert exists before secure's options read it; secure's
// handler reads plain's URL only when a request arrives.
struct Downgrade {
    demo::TestCertificate cert = demo::MakeSelfSignedCertificate();
    HttpServer plain{test_support::Answer("plain")};
    // Every request to the TLS server gets a 302 whose Location points at the plain server, so any
    // hop that is taken is a downgrade.
    HttpServer secure{[this](const demo::RecordedRequest&) {
                          return demo::MakeResponse(
                              302, "Found", {"Location: " + plain.BaseUrl() + "/x"}, "moved");
                      },
                      demo::ServerOptions{.certificatePem = cert.certificatePem,
                                          .privateKeyPem = cert.privateKeyPem}};

    // Builds a GET to the TLS server with certificate errors ignored, because the certificate is
    // self-signed, and with redirect following on or off; Send is left to the caller.
    platform::HttpRequestRef Request(bool followRedirects) {
        platform::HttpRequestRef request = platform::CreateCurlHttpRequestObject();
        request->Open("GET", secure.BaseUrl() + "/", false);
        request->SetOption(platform::HttpRequestObject::kOptionSslErrorIgnoreFlags,
                           platform::HttpRequestObject::kSslIgnoreAll);
        request->SetOption(platform::HttpRequestObject::kOptionEnableRedirects,
                           followRedirects ? 1 : 0);
        return request;
    }
};

TEST(CurlHttpRequestObjectRedirects, FromHttpsToHttpIsRefusedAndTheRedirectIsTheAnswer) {
    Downgrade servers;
    // The outcome must be the same with following on and off: the 302, its text, body and Location
    // header are what the caller sees.
    for (bool follow : {true, false}) {
        platform::HttpRequestRef request = servers.Request(follow);
        ASSERT_TRUE(request->Send(std::string()));
        EXPECT_EQ(request->Status(), 302);
        EXPECT_EQ(request->StatusText(), "Found");
        auto body = request->ResponseBody();
        EXPECT_EQ(std::string(body.begin(), body.end()), "moved");
        EXPECT_NE(request->GetAllResponseHeaders().find("Location: http://"), std::string::npos);
    }
    // Across both rounds not a single request reached the plain server.
    EXPECT_EQ(servers.plain.Requests().size(), 0u);
}

TEST(CurlHttpRequestObjectRedirects, PlainRedirectsAreFollowedHopByHop) {
    HttpServer target(test_support::Answer("arrived"));
    HttpServer first([&](const demo::RecordedRequest&) {
        return demo::MakeResponse(303, "See Other", {"Location: " + target.BaseUrl() + "/t"}, "");
    });
    platform::HttpRequestRef request = platform::CreateCurlHttpRequestObject();
    // A POST with a body and a credential header, answered by first with a 303 to a server on
    // another port.
    ASSERT_TRUE(request->Open("POST", first.BaseUrl() + "/", false));
    request->SetRequestHeader("Authorization", "Basic eDp5");
    ASSERT_TRUE(request->Send(std::string("data")));
    EXPECT_EQ(request->Status(), 200);
    auto body = request->ResponseBody();
    EXPECT_EQ(std::string(body.begin(), body.end()), "arrived");
    // Only the target's record is checked; it must hold exactly the one follow-up request.
    std::vector<demo::RecordedRequest> requests = target.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "GET /t HTTP/1.1");  // a 303 goes on as a GET
    EXPECT_EQ(requests[0].body, "");
    for (const std::string& line : requests[0].headerLines) {
        EXPECT_NE(line.rfind("Authorization", 0), 0u);  // another port is another site
    }
}

// Once a redirect has left the caller's site, the caller's Cookie and Authorization stay
// behind for every later hop, also those that stay within the other site.
TEST(CurlHttpRequestObjectRedirects, HopsWithinTheOtherSiteCarryNoCredentials) {
    // /1 redirects within this same server to the relative /2; any other target gets the final
    // 200.
    HttpServer other([](const demo::RecordedRequest& request) {
        if (request.target == "/1") {
            return demo::MakeResponse(302, "Found", {"Location: /2"}, "");
        }
        return demo::MakeResponse(200, "OK", {}, "arrived");
    });
    HttpServer first([&](const demo::RecordedRequest&) {
        return demo::MakeResponse(302, "Found", {"Location: " + other.BaseUrl() + "/1"}, "");
    });
    platform::HttpRequestRef request = platform::CreateCurlHttpRequestObject();
    ASSERT_TRUE(request->Open("GET", first.BaseUrl() + "/", false));
    request->SetRequestHeader("Cookie", "s=1");
    request->SetRequestHeader("Authorization", "Basic eDp5");
    ASSERT_TRUE(request->Send(std::string()));
    EXPECT_EQ(request->Status(), 200);

    // Counts header lines starting with Cookie: or Authorization:, so 2 means both were sent and 0
    // means neither.
    auto credentials = [](const demo::RecordedRequest& request) {
        int found = 0;
        for (const std::string& line : request.headerLines) {
            found += line.rfind("Cookie:", 0) == 0 || line.rfind("Authorization:", 0) == 0;
        }
        return found;
    };
    ASSERT_EQ(first.Requests().size(), 1u);
    EXPECT_EQ(credentials(first.Requests()[0]), 2);
    std::vector<demo::RecordedRequest> hops = other.Requests();
    // The first hop arrives from first's redirect and the second is other's own relative redirect;
    // neither may carry the caller's headers.
    ASSERT_EQ(hops.size(), 2u);
    for (const demo::RecordedRequest& hop : hops) {
        EXPECT_EQ(credentials(hop), 0) << hop.requestLine;
    }
}

}  // namespace
}  // namespace zorvane
