#pragma once

#include <string>
#include <vector>

#include "demo-site/http_server.h"

namespace zorvane::test_support {

// Answers every request with 200 OK, the header lines and the body.
demo::HttpServer::Handler Answer(std::string body, std::vector<std::string> headers = {});

// A port on 127.0.0.1 that nothing listens on: taken by a server that is gone again.
int UnusedPort();

}  // namespace zorvane::test_support
