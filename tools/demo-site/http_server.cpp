#include "demo-site/http_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "demo-site/http_request_parser.h"
#include "demo-site/loopback_socket.h"
#include "demo-site/socket_stream.h"

namespace zorvane::demo {
namespace {

// A peer that has gone away must not kill the process when we write to it over TLS.
void IgnoreBrokenPipeOnThisThread() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

const std::string kBadRequest = MakeResponse(
    400, "Bad Request", {"Content-Type: text/plain", "Connection: close"}, "bad request\n");

}  // namespace

class HttpServer::Impl {
  public:
    Impl(Handler handler, ServerOptions options);
    ~Impl();

    uint16_t port = 0;
    bool tlsOn = false;
    mutable std::mutex mutex;
    mutable std::condition_variable requestAdded;
    std::vector<RecordedRequest> requests;
    int connections = 0;

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void AcceptLoop();
    bool AcceptOne();
    void JoinFinishedWorkers();
    void Serve(int fd, int index);
    void ServeRequests(SocketStream& stream, int index);
    bool ReadUntil(SocketStream& stream, std::string& buffer, size_t size);
    void Record(RecordedRequest request);
    std::string Answer(const RecordedRequest& request);

    Handler handler_;
    ServerOptions options_;
    std::unique_ptr<TlsContext> tls_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::set<int> openFds_;  // under mutex
    std::vector<Worker> workers_;
    std::thread acceptThread_;
};

HttpServer::Impl::Impl(Handler handler, ServerOptions options)
    : handler_(std::move(handler)), options_(std::move(options)) {
    if (!options_.certificatePem.empty() || !options_.privateKeyPem.empty()) {
        tls_ = std::make_unique<TlsContext>(options_.certificatePem, options_.privateKeyPem);
        tlsOn = true;
    }
    listenFd_ = ListenOnLoopback(options_.port);
    port = BoundPort(listenFd_);
    if (pipe2(wakeFds_, O_CLOEXEC) != 0) {
        close(listenFd_);
        throw std::runtime_error("HttpServer: no pipe");
    }
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpServer::Impl::~Impl() {
    {
        std::lock_guard lock(mutex);
        stopping_ = true;
        // Unblocks every read, write and handshake that waits on a client.
        for (int fd : openFds_) {
            shutdown(fd, SHUT_RDWR);
        }
    }
    const char wake = 'x';
    [[maybe_unused]] auto written = write(wakeFds_[1], &wake, 1);
    acceptThread_.join();
    for (Worker& worker : workers_) {
        worker.thread.join();
    }
    close(listenFd_);
    close(wakeFds_[0]);
    close(wakeFds_[1]);
}

void HttpServer::Impl::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (stopping_ || (fds[1].revents & POLLIN) || !AcceptOne()) {
            return;
        }
    }
}

// False once the server is stopping.
bool HttpServer::Impl::AcceptOne() {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    int index = 0;
    {
        std::lock_guard lock(mutex);
        if (stopping_) {
            close(fd);
            return false;
        }
        openFds_.insert(fd);
        index = connections++;
    }
    JoinFinishedWorkers();
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([this, fd, index, done] {
                            Serve(fd, index);
                            *done = true;
                        }),
                        done});
    return true;
}

void HttpServer::Impl::JoinFinishedWorkers() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!*worker.done) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

void HttpServer::Impl::Serve(int fd, int index) {
    IgnoreBrokenPipeOnThisThread();
    {
        SocketStream stream(fd, tls_.get());
        if (stream.Handshake()) {
            ServeRequests(stream, index);
        }
        if (!stopping_) {
            stream.Close();
        }
    }
    std::lock_guard lock(mutex);
    openFds_.erase(fd);
    close(fd);
}

void HttpServer::Impl::ServeRequests(SocketStream& stream, int index) {
    std::string buffer;
    for (;;) {
        // Stray line ends between requests are allowed and ignored.
        buffer.erase(0, buffer.find_first_not_of("\r\n"));
        ParsedHead head = ParseRequestHead(buffer);
        while (head.status == HeadStatus::kIncomplete) {
            if (!stream.ReadSome(buffer) || stopping_) {
                return;
            }
            buffer.erase(0, buffer.find_first_not_of("\r\n"));
            head = ParseRequestHead(buffer);
        }
        if (head.status == HeadStatus::kBad) {
            if (options_.silent) {
                while (stream.ReadSome(buffer) && !stopping_) {
                    buffer.clear();
                }
            } else {
                stream.WriteAll(kBadRequest);
            }
            return;
        }
        const size_t total = head.headLength + head.contentLength;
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
        buffer.erase(0, total);
        Record(request);
        if (options_.silent) {
            continue;
        }
        const std::string response = Answer(request);
        if (!stream.WriteAll(response) || !KeepsAliveAfter(request, response)) {
            return;
        }
    }
}

bool HttpServer::Impl::ReadUntil(SocketStream& stream, std::string& buffer, size_t size) {
    while (buffer.size() < size) {
        if (!stream.ReadSome(buffer) || stopping_) {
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
    return impl_->port;
}

std::string HttpServer::BaseUrl() const {
    return std::string(impl_->tlsOn ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(impl_->port);
}

std::vector<RecordedRequest> HttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

int HttpServer::ConnectionCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connections;
}

bool HttpServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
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
        hasLength = hasLength || HeaderValue({line}, "Content-Length").has_value();
    }
    if (!hasLength) {
        response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    response.append("\r\n").append(body);
    return response;
}

}  // namespace zorvane::demo
