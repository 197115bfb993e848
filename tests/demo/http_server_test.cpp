/*
 * Tests HttpServer over real loopback sockets with a raw client. The handler sees each parsed
 * request as a RecordedRequest and returns the full response bytes, usually built with
 * MakeResponse. The server records every accepted request with its connection index. The tests
 * cover keep-alive and pipelining, when a connection is closed, request parsing and 400 rejection,
 * 100-continue, handler exceptions, the silent mode, shutdown with open connections, port binding,
 * and MakeResponse.
 */
#include "demo-site/http_server.h"

#include <gtest/gtest.h>

#include <string>

#include "raw_client.h"

namespace zorvane::demo {
namespace {

using namespace std::chrono_literals;
using test_support::RawClient;

// The body is the request target, so each response shows which request it answers.
std::string EchoTarget(const RecordedRequest& request) {
    return MakeResponse(200, "OK", {"Content-Type: text/plain"}, request.target);
}

TEST(HttpServerTest, KeepAliveServesTwoRequestsOnOneConnection) {
    HttpServer server(EchoTarget);
    RawClient client(server.Port());
    ASSERT_TRUE(client.connected());

    client.Send("GET /one HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(client.ReadResponse(),
              "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
              "Content-Length: 4\r\n\r\n/one");
    client.Send("GET /two HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(client.ReadResponse(),
              "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
              "Content-Length: 4\r\n\r\n/two");
    // After two HTTP/1.1 exchanges without a close header, the connection stays open.
    EXPECT_FALSE(client.ClosedWithin(100ms));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].connectionIndex, 0);
    EXPECT_EQ(requests[1].connectionIndex, 0);
    EXPECT_EQ(server.ConnectionCount(), 1);
}

TEST(HttpServerTest, PipelinedRequestsAreAnsweredInOrder) {
    HttpServer server(EchoTarget);
    RawClient client(server.Port());
    // Both requests arrive in one send. The second asks for a close, so ReadToEnd ends after its
    // answer, and "/b" being last shows the order.
    client.Send("GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\nConnection: close\r\n\r\n");
    const std::string all = client.ReadToEnd();
    EXPECT_NE(all.find("\r\n\r\n/a"), std::string::npos);
    EXPECT_TRUE(all.ends_with("\r\n\r\n/b"));
}

struct CloseCase {
    const char* name;
    std::string request;
    std::string response;
    bool closes;
};

TEST(HttpServerTest, ClosesOnlyWhenRequestOrResponseSaysSo) {
    // HTTP/1.0 closes even when keep-alive is asked for. Connection tokens are matched in any
    // case, also inside a list. A close header from the handler counts too, and a response without
    // Content-Length is followed by a close.
    const CloseCase cases[] = {
        {"1.1 default", "GET / HTTP/1.1\r\n\r\n", MakeResponse(200, "OK", {}, "x"), false},
        {"1.0", "GET / HTTP/1.0\r\n\r\n", MakeResponse(200, "OK", {}, "x"), true},
        {"1.0 keep-alive asked", "GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
         MakeResponse(200, "OK", {}, "x"), true},
        {"request close", "GET / HTTP/1.1\r\nConnection: Keep-Alive, CLOSE\r\n\r\n",
         MakeResponse(200, "OK", {}, "x"), true},
        {"response close", "GET / HTTP/1.1\r\n\r\n",
         MakeResponse(200, "OK", {"connection: close"}, "x"), true},
        {"response without length", "GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK\r\n\r\nx", true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda holds c by reference; each server is destroyed at the end of its iteration,
        // before c moves on.
        HttpServer server([&](const RecordedRequest&) { return c.response; });
        RawClient client(server.Port());
        client.Send(c.request);
        std::string received;
        // A long wait when a close is expected, and a short one to show that the connection stays
        // open.
        EXPECT_EQ(client.ClosedWithin(c.closes ? 3000ms : 200ms, &received), c.closes);
        EXPECT_EQ(received, c.response);  // byte for byte as the handler returned it
    }
}

TEST(HttpServerTest, RecordsEveryFieldOfARequest) {
    HttpServer server(EchoTarget);
    const std::string sent =
        "POST /form?a=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Empty:\r\n"
        "Content-Length: 5\r\n\r\nhello";
    {
        RawClient client(server.Port());
        client.Send(sent);
        client.ReadResponse();
    }
    RawClient second(server.Port());
    second.Send("GET / HTTP/1.0\r\n\r\n");
    second.ReadToEnd();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const RecordedRequest& r = requests[0];
    EXPECT_EQ(r.requestLine, "POST /form?a=1 HTTP/1.1");
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/form?a=1");
    EXPECT_EQ(r.version, "HTTP/1.1");
    // Header lines are kept verbatim and in order, including one with an empty value.
    EXPECT_EQ(r.headerLines,
              (std::vector<std::string>{"Host: 127.0.0.1", "X-Empty:", "Content-Length: 5"}));
    EXPECT_EQ(r.body, "hello");
    // raw holds the whole request as received, body included.
    EXPECT_EQ(r.raw, sent);
    EXPECT_EQ(r.connectionIndex, 0);
    EXPECT_EQ(requests[1].connectionIndex, 1);
    EXPECT_TRUE(requests[1].body.empty());
    EXPECT_EQ(server.ConnectionCount(), 2);
}

TEST(HttpServerTest, BodyArrivingInPiecesIsReadWhole) {
    HttpServer server(EchoTarget);
    RawClient client(server.Port());
    client.Send("PUT /p HTTP/1.1\r\nContent-Length: 6\r\n\r\nab");
    // The request is not recorded until all Content-Length bytes have arrived.
    ASSERT_FALSE(server.WaitForRequests(1, 100ms));
    client.Send("cdef");
    ASSERT_TRUE(server.WaitForRequests(1, 3000ms));
    EXPECT_EQ(server.Requests()[0].body, "abcdef");
}

TEST(HttpServerTest, AnswersExpectContinueBeforeTheBody) {
    HttpServer server(EchoTarget);
    RawClient client(server.Port());
    client.Send("POST /e HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n");
    // The interim 100 answer comes before the client sends the body, and the final answer follows
    // the body.
    EXPECT_EQ(client.ReadResponse(), "HTTP/1.1 100 Continue\r\n\r\n");
    client.Send("ok");
    EXPECT_TRUE(client.ReadResponse().ends_with("/e"));
    EXPECT_EQ(server.Requests().at(0).body, "ok");
}

TEST(HttpServerTest, BadRequestsGet400AndClose) {
    // A head of more than 70 KiB, complete with its blank line.
    const std::string hugeHead =
        "GET / HTTP/1.1\r\nX-Big: " + std::string(70 * 1024, 'a') + "\r\n\r\n";
    // Each case is sent on a fresh connection to one shared server. The cases are a bad request
    // line, no version, an extra field, a non-HTTP version, a header without a colon, a negative
    // length, conflicting lengths, a length of 16 MiB plus one, chunked encoding, and oversized
    // heads.
    const std::string cases[] = {
        "NONSENSE\r\n\r\n",
        "GET /x\r\n\r\n",
        "GET /x HTTP/1.1 extra\r\n\r\n",
        "GET /x FTP/1.0\r\n\r\n",
        "GET /x HTTP/1.1\r\nno colon here\r\n\r\n",
        "POST /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
        "POST /x HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello",
        "POST /x HTTP/1.1\r\nContent-Length: 16777217\r\n\r\n",
        "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
        hugeHead,
        "GET / HTTP/1.1\r\nX-Big: " + std::string(70 * 1024, 'b'),  // head never ends
    };
    HttpServer server(EchoTarget);
    for (const std::string& request : cases) {
        SCOPED_TRACE(request.substr(0, 60));
        RawClient client(server.Port());
        client.Send(request);
        std::string received;
        EXPECT_TRUE(client.ClosedWithin(3000ms, &received));
        EXPECT_TRUE(received.starts_with("HTTP/1.1 400 Bad Request\r\n")) << received;
    }
    // A rejected request is never recorded or passed to the handler.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpServerTest, HandlerExceptionGives500) {
    HttpServer server([](const RecordedRequest&) -> std::string { throw 1; });
    RawClient client(server.Port());
    client.Send("GET / HTTP/1.1\r\n\r\n");
    // ReadToEnd returns, so after the 500 the connection is closed.
    EXPECT_TRUE(client.ReadToEnd().starts_with("HTTP/1.1 500 "));
}

TEST(HttpServerTest, SilentServerReadsButNeverAnswersNorCloses) {
    ServerOptions silent;
    silent.silent = true;
    // Held by a unique_ptr so the server can be destroyed in the middle of the test.
    auto server = std::make_unique<HttpServer>(EchoTarget, silent);
    RawClient client(server->Port());
    client.Send("GET /quiet HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(server->WaitForRequests(1, 3000ms));
    EXPECT_EQ(server->Requests()[0].target, "/quiet");
    std::string received;
    EXPECT_FALSE(client.ClosedWithin(300ms, &received));
    EXPECT_EQ(received, "");
    server.reset();  // must return although the client still holds the connection
    EXPECT_TRUE(client.ClosedWithin(3000ms));
}

TEST(HttpServerTest, StopsWhileClientsHoldIdleAndHalfSentConnections) {
    // Shutdown has to cope with three cases: a connection that sent nothing, one cut off
    // mid-header, and one that was already served and is kept alive.
    auto server = std::make_unique<HttpServer>(EchoTarget);
    RawClient idle(server->Port());
    RawClient halfSent(server->Port());
    halfSent.Send("GET /slow HTTP/1.1\r\nHost:");
    RawClient afterResponse(server->Port());
    afterResponse.Send("GET / HTTP/1.1\r\n\r\n");
    afterResponse.ReadResponse();
    server.reset();
    EXPECT_TRUE(idle.ClosedWithin(3000ms));
    EXPECT_TRUE(halfSent.ClosedWithin(3000ms));
    EXPECT_TRUE(afterResponse.ClosedWithin(3000ms));
}

TEST(HttpServerTest, BindsLoopbackOnTheGivenPortAndRejectsABusyOne) {
    HttpServer first(EchoTarget);
    // With no port given, the server picks a free nonzero port on loopback.
    EXPECT_NE(first.Port(), 0);
    EXPECT_EQ(first.BaseUrl(), "http://127.0.0.1:" + std::to_string(first.Port()));
    ServerOptions samePort;
    samePort.port = first.Port();
    // A port that is already bound makes construction throw.
    EXPECT_THROW(HttpServer(EchoTarget, samePort), std::runtime_error);
}

TEST(MakeResponseTest, AddsContentLengthOnlyWhenMissing) {
    // Content-Length is added after the given headers.
    EXPECT_EQ(MakeResponse(404, "Not Found", {"A: b"}, "xyz"),
              "HTTP/1.1 404 Not Found\r\nA: b\r\nContent-Length: 3\r\n\r\nxyz");
    // An existing Content-Length, in any case, is kept as given even if it does not match the
    // body.
    EXPECT_EQ(MakeResponse(200, "OK", {"content-length: 10"}, ""),
              "HTTP/1.1 200 OK\r\ncontent-length: 10\r\n\r\n");
}

}  // namespace
}  // namespace zorvane::demo
