#pragma once

#include <string>
#include <vector>

#include "demo-site/http_server.h"

namespace zorvane::test_support {

// Answers every request with 200 OK, the header lines and the body.
demo::HttpServer::Handler Answer(std::string body, std::vector<std::string> headers = {});

// Answers every request with the status, reason, header lines and body.
demo::HttpServer::Handler Answer(int status, std::string reason, std::vector<std::string> lines,
                                 std::string body = "");

// The Host line a client sends to the server.
std::string HostLine(const demo::HttpServer& server);

// The clock's request headers and a fixed Date answer line.
inline const std::string kMsie9AgentLine =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
inline const std::string kFixedDateLine = "Date: Sat, 01 Jun 2019 03:47:42 GMT";

// A port on 127.0.0.1 that nothing listens on: taken by a server that is gone again.
int UnusedPort();

}  // namespace zorvane::test_support
