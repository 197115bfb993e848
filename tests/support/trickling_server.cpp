/*
 * Runs a one-connection loopback server on its own thread. The constructor binds port 0 so the
 * system picks a free port, reads that port back and starts Serve. Serve reads one request head,
 * promises a large body and sends it one byte per interval. The destructor stops that thread and
 * joins it.
 */
#include "support/trickling_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zorvane::test_support {

TricklingServer::TricklingServer(std::chrono::milliseconds interval,
                                 std::chrono::milliseconds giveUpAfter) {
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

TricklingServer::~TricklingServer() {
    stop_ = true;
    // Setting stop_ first and then shutting the listener down wakes an accept that is still
    // waiting, so join returns; a running trickle stops after at most one more interval.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
}

void TricklingServer::Serve(std::chrono::milliseconds interval,
                            std::chrono::milliseconds giveUpAfter) {
    int client = accept(listener_, nullptr, nullptr);
    if (client < 0) {
        return;
    }
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        request.append(buffer, static_cast<size_t>(n));
    }
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n";
    bool open = send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
    auto end = std::chrono::steady_clock::now() + giveUpAfter;
    // Ends when a send fails, when stop_ is set or at the deadline; with MSG_NOSIGNAL a closed
    // peer shows up as a failed send rather than SIGPIPE.
    while (open && !stop_ && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(interval);
        open = send(client, "x", 1, MSG_NOSIGNAL) == 1;
    }
    close(client);
}

}  // namespace zorvane::test_support
