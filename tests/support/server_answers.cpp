/*
 * Builds canned handlers for the demo HTTP server. Each Answer lambda captures its status, reason,
 * header lines and body by value and gives the same response to any request; HostLine and
 * UnusedPort derive connection details from a server.
 */
#include "support/server_answers.h"

namespace zorvane::test_support {

demo::HttpServer::Handler Answer(std::string body, std::vector<std::string> headers) {
    return
        [=](const demo::RecordedRequest&) { return demo::MakeResponse(200, "OK", headers, body); };
}

demo::HttpServer::Handler Answer(int status, std::string reason, std::vector<std::string> lines,
                                 std::string body) {
    return [=](const demo::RecordedRequest&) {
        return demo::MakeResponse(status, reason, lines, body);
    };
}

std::string HostLine(const demo::HttpServer& server) {
    return "Host: 127.0.0.1:" + std::to_string(server.Port());
}

int UnusedPort() {
    demo::HttpServer server(Answer(""));
    return server.Port();
}

}  // namespace zorvane::test_support
