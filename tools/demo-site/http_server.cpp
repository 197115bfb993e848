/*
 * Serves HTTP on a LoopbackListener: each accepted connection runs Serve on its own thread, which
 * wraps the socket in a SocketStream, with TLS when a certificate or key is given. ServeRequests
 * then reads heads with ParseRequestHead, reads bodies, records each request under the mutex and
 * writes the handler's response until the connection should end. Requests and WaitForRequests read
 * the shared record through the same mutex and condition variable.
 */
#include "demo-site/http_server.h"

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <mutex>

#include "demo-site/http_request_parser.h"
#include "demo-site/loopback_listener.h"
#include "demo-site/socket_stream.h"

namespace zorvane::demo {
namespace {

// A peer that has gone away must not kill the process when we write to it over TLS.
void IgnoreBrokenPipeOnThisThread() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    // Blocks SIGPIPE for this connection thread only, so a write to a closed peer fails instead of
    // ending the process.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

const std::string kBadRequest = MakeResponse(
    400, "Bad Request", {"Content-Type: text/plain", "Connection: close"}, "bad request\n");

std::unique_ptr<TlsContext> MakeTls(const ServerOptions& options) {
    // Both strings empty means plain HTTP; otherwise TlsContext receives them.
    if (options.certificatePem.empty() && options.privateKeyPem.empty()) {
        return nullptr;
    }
    return std::make_unique<TlsContext>(options.certificatePem, options.privateKeyPem);
}

}  // namespace

class HttpServer::Impl {
  public:
    Impl(Handler handler, ServerOptions options);

    bool TlsOn() const { return tls_ != nullptr; }

  private:
    void Serve(int fd, int index);
    void ServeRequests(SocketStream& stream, int index);
    bool ReadUntil(SocketStream& stream, std::string& buffer, size_t size);
    bool Stopping() const { return listener.Stopping(); }
    void Record(RecordedRequest request);
    std::string Answer(const RecordedRequest& request);

    Handler handler_;
    ServerOptions options_;
    std::unique_ptr<TlsContext> tls_;

  public:
    mutable std::mutex mutex;
    mutable std::condition_variable requestAdded;
    std::vector<RecordedRequest> requests;
    // Made last and so stopped first: every connection has ended before the rest goes.
    LoopbackListener listener;
};

HttpServer::Impl::Impl(Handler handler, ServerOptions options)
    : handler_(std::move(handler)),
      options_(std::move(options)),
      tls_(MakeTls(options_)),
      listener(options_.port, [this](int fd, int index) { Serve(fd, index); }) {}

void HttpServer::Impl::Serve(int fd, int index) {
    IgnoreBrokenPipeOnThisThread();
    SocketStream stream(fd, tls_.get());
    if (stream.Handshake()) {
        ServeRequests(stream, index);
    }
    // Run closes the descriptor after Serve returns in any case.
    if (!Stopping()) {
        stream.Close();
    }
}

void HttpServer::Impl::ServeRequests(SocketStream& stream, int index) {
    std::string buffer;
    for (;;) {
        // Stray line ends between requests are allowed and ignored.
        buffer.erase(0, buffer.find_first_not_of("\r\n"));
        ParsedHead head = ParseRequestHead(buffer);
        while (head.status == HeadStatus::kIncomplete) {
            // Reading ends when the peer closes, a read fails or the listener starts to stop; a
            // partial head is then dropped unrecorded.
            if (!stream.ReadSome(buffer) || Stopping()) {
                return;
            }
            buffer.erase(0, buffer.find_first_not_of("\r\n"));
            head = ParseRequestHead(buffer);
        }
        if (head.status == HeadStatus::kBad) {
            if (options_.silent) {
                // A silent server gives no reply even to a bad head: it reads and discards bytes
                // until the peer goes or the server stops, so it never closes first.
                while (stream.ReadSome(buffer) && !Stopping()) {
                    buffer.clear();
                }
            } else {
                stream.WriteAll(kBadRequest);
            }
            return;
        }
        const size_t total = head.headLength + head.contentLength;
        // 100 Continue goes out only while the body has not fully arrived; a client that already
        // sent everything gets none.
        if (!options_.silent && buffer.size() < total && WantsContinue(head) &&
            !stream.WriteAll("HTTP/1.1 100 Continue\r\n\r\n")) {
            return;
        }
        if (!ReadUntil(stream, buffer, total)) {
            return;
        }
        RecordedRequest request = std::move(head.request);
        request.body = buffer.substr(head.headLength, head.contentLength);
        request.raw = buffer.substr(0, total);
        request.connectionIndex = index;
        // Bytes past total stay in the buffer as the start of the next pipelined request.
        buffer.erase(0, total);
        // Recorded before the handler runs, so a waiter sees the request even when the answer
        // fails.
        Record(request);
        if (options_.silent) {
            // Silent mode never answers and goes on reading further requests on the same
            // connection.
            continue;
        }
        const std::string response = Answer(request);
        // The connection ends when the write fails or the request or response rules out
        // keep-alive.
        if (!stream.WriteAll(response) || !KeepsAliveAfter(request, response)) {
            return;
        }
    }
}

bool HttpServer::Impl::ReadUntil(SocketStream& stream, std::string& buffer, size_t size) {
    while (buffer.size() < size) {
        if (!stream.ReadSome(buffer) || Stopping()) {
            return false;
        }
    }
    return true;
}

void HttpServer::Impl::Record(RecordedRequest request) {
    std::lock_guard lock(mutex);
    requests.push_back(std::move(request));
    requestAdded.notify_all();
}

std::string HttpServer::Impl::Answer(const RecordedRequest& request) {
    try {
        return handler_(request);
    } catch (...) {
        return MakeResponse(500, "Internal Server Error",
                            {"Content-Type: text/plain", "Connection: close"}, "handler failed\n");
    }
}

HttpServer::HttpServer(Handler handler, ServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(handler), std::move(options))) {}

HttpServer::~HttpServer() = default;

uint16_t HttpServer::Port() const {
    return impl_->listener.Port();
}

std::string HttpServer::BaseUrl() const {
    return std::string(impl_->TlsOn() ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(Port());
}

std::vector<RecordedRequest> HttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

int HttpServer::ConnectionCount() const {
    return impl_->listener.ConnectionCount();
}

bool HttpServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    // The predicate guards against spurious wakeups and returns true at once when enough requests
    // are already recorded.
    return impl_->requestAdded.wait_for(lock, timeout,
                                        [&] { return impl_->requests.size() >= count; });
}

std::string MakeResponse(int status, std::string_view reason,
                         const std::vector<std::string>& headerLines, std::string_view body) {
    std::string response = "HTTP/1.1 " + std::to_string(status) + " ";
    response.append(reason).append("\r\n");
    bool hasLength = false;
    for (const std::string& line : headerLines) {
        response.append(line).append("\r\n");
        // Each line is checked alone, case ignored, so a caller's own Content-Length suppresses
        // the computed one even when it differs from the body size.
        hasLength = hasLength || HeaderValue({line}, "Content-Length").has_value();
    }
    if (!hasLength) {
        response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    response.append("\r\n").append(body);
    return response;
}

}  // namespace zorvane::demo
