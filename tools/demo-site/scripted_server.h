#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "demo-site/http_server.h"
#include "demo-site/raw_connection.h"

// A plain HTTP server on 127.0.0.1 whose answers are scripts over the raw connection, so that
// it can behave as a broken or hostile server does: answer slowly, never, with malformed
// bytes, or break off with a reset. One request per connection.
namespace zorvane::demo {

class ScriptedServer {
  public:
    // Runs on the connection's own thread once a request head has arrived; the connection
    // is closed when it returns (with a reset if the script asked for one).
    using Script = std::function<void(const RecordedRequest&, RawConnection&)>;

    // port 0: any free port. Throws std::runtime_error when it cannot listen.
    explicit ScriptedServer(Script script, uint16_t port = 0);
    // Stops every connection, also those a script is still serving.
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    uint16_t Port() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
    int RequestCount() const;     // request heads received so far

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zorvane::demo
