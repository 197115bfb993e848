/*
 * Runs the curl request object against a loopback server that keeps sending bytes, checking that
 * the four phase limits together cap how long the exchange can take. TricklingServer binds a free
 * port on its own, serves one connection on a worker thread, and is stopped from its destructor.
 * The server never goes quiet for longer than one limit, so only the overall bound can end the
 * request.
 */
#include "platform/curl_http_request_object.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// The real request object against a server on 127.0.0.1 that never pauses long enough for
// a phase limit to fire.
namespace zorvane {
namespace {

using namespace std::chrono_literals;

// Answers the first connection with a header block announcing a large body, then sends it
// one byte at a time, each well inside the receive limit, until stopped or `giveUpAfter`.
class TricklingServer {
  public:
    // With the address zeroed, sin_port is 0 and the system picks a free port, which getsockname
    // then reads back into port_. The worker thread starts only once port_ is known.
    TricklingServer(std::chrono::milliseconds interval, std::chrono::milliseconds giveUpAfter) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        listen(listener_, 1);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, interval, giveUpAfter] { Serve(interval, giveUpAfter); });
    }

    // Setting stop_ first ends the send loop, and shutting the listener down wakes an accept that
    // is still waiting. Joining before close means the thread never works on a closed descriptor.
    ~TricklingServer() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    void Serve(std::chrono::milliseconds interval, std::chrono::milliseconds giveUpAfter) {
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        std::string request;
        char buffer[1024];
        // Reads until the blank line that ends the request headers, or until the client closes or
        // recv fails.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        // Announces a million bytes, far more than the trickle can send: at 50 ms a byte, 10 s
        // gives about 200. The client therefore keeps waiting for more body.
        std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n";
        // MSG_NOSIGNAL turns a client that has gone away into a failed send instead of SIGPIPE,
        // and a failed send ends the loop.
        bool open = send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
        auto end = std::chrono::steady_clock::now() + giveUpAfter;
        // Ends when the client has closed, when the destructor sets stop_, or when giveUpAfter has
        // passed.
        while (open && !stop_ && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(interval);
            open = send(client, "x", 1, MSG_NOSIGNAL) == 1;
        }
        close(client);
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

TEST(CurlHttpRequestObject, ASlowDripAnswerEndsWithinTheSumOfThePhaseLimits) {
    TricklingServer server(50ms, 10s);
    platform::HttpRequestRef request =
        platform::CreateCurlHttpRequestObject(platform::ConnectionReuse::kFresh, 0ms);
    // 200 + 200 + 200 + 500 ms make 1.1 s. The 4 s bound below leaves room for thread and loopback
    // delays.
    request->SetTimeouts(200, 200, 200, 500);  // 1.1 s in all
    ASSERT_TRUE(request->Open("GET", server.Url(), false));

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(request->Send(std::string()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    // On a timeout the object reports status 0 and no body, not the 200 and the bytes it has
    // already seen.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_TRUE(request->ResponseBody().empty());
}

}  // namespace
}  // namespace zorvane
