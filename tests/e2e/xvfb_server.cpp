#include "xvfb_server.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace zorvane::test_support {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kStartTimeout{30000};

// The first line written to the descriptor, or "" at end of file or when the time is up.
std::string ReadLine(int fd, milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return {};
        }
        pollfd ready{fd, POLLIN, 0};
        int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        char buffer[32];
        ssize_t n = polled > 0 ? read(fd, buffer, sizeof buffer) : -1;
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return {};
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    return text.substr(0, text.find('\n'));
}

bool IsDisplayNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

XvfbServer::XvfbServer() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    // Only the write end goes to Xvfb; once the parent closes its copy, end of file on the
    // read end means Xvfb gave up before it was ready.
    fcntl(ends[1], F_SETFD, 0);
    // -displayfd: Xvfb takes the first free display and writes its number when it accepts
    // connections. -terminate: it also ends by itself once its last client has gone, so it
    // does not outlive a test program that was killed before it could stop the server.
    process = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0",
                                 "1920x1080x24", "-nolisten", "tcp", "-terminate"},
        std::vector<std::string>{});
    close(ends[1]);
    std::string number = process->Started() ? ReadLine(ends[0], kStartTimeout) : "";
    close(ends[0]);
    if (IsDisplayNumber(number)) {
        display = ":" + number;
    } else {
        process.reset();
    }
}

}  // namespace zorvane::test_support
