#include "support/server_answers.h"

namespace zorvane::test_support {

demo::HttpServer::Handler Answer(std::string body, std::vector<std::string> headers) {
    return
        [=](const demo::RecordedRequest&) { return demo::MakeResponse(200, "OK", headers, body); };
}

int UnusedPort() {
    demo::HttpServer server(Answer(""));
    return server.Port();
}

}  // namespace zorvane::test_support
