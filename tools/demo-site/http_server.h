#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "demo-site/test_certificate.h"

// A small HTTP/1.1 server on 127.0.0.1 for tests, benchmarks and the demo site. It records
// every request it reads and answers with whatever raw response text the handler returns.
namespace zorvane::demo {

struct RecordedRequest {
    std::string requestLine;               // "GET /rptlist HTTP/1.0"
    std::string method, target, version;   // "GET", "/rptlist", "HTTP/1.0"
    std::vector<std::string> headerLines;  // as received, without CR LF, in order
    std::string body;                      // read by Content-Length (none: empty)
    std::string raw;                       // every byte received for this request
    int connectionIndex = 0;               // 0-based number of the accepted connection
};

struct ServerOptions {
    uint16_t port = 0;           // 0: any free port
    std::string certificatePem;  // with privateKeyPem: serve HTTPS
    std::string privateKeyPem;
    bool silent = false;  // accept and read, never answer, never close first
};

// Binds 127.0.0.1 only and serves on its own threads: one accepts, one per connection.
// Throws std::runtime_error when it cannot listen or the certificate does not load.
// The destructor stops everything, also connections that a client keeps open.
class HttpServer {
  public:
    using Handler = std::function<std::string(const RecordedRequest&)>;  // whole raw response

    explicit HttpServer(Handler handler, ServerOptions options = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t Port() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT"
    std::vector<RecordedRequest> Requests() const;  // thread-safe copy
    int ConnectionCount() const;                    // connections accepted so far
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// "HTTP/1.1 <status> <reason>\r\n" + each header line + "\r\n", a Content-Length line when
// none is given, "\r\n", body.
std::string MakeResponse(int status, std::string_view reason,
                         const std::vector<std::string>& headerLines, std::string_view body);

}  // namespace zorvane::demo
