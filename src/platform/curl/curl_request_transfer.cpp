#include "platform/curl/curl_request_transfer.h"

#include <string_view>

#include "platform/body_cap.h"
#include "platform/curl/ascii_text.h"
#include "platform/curl/curl_handles.h"

namespace zorvane::platform {
namespace {

using Clock = RequestTransfer::Clock;

constexpr size_t kMaxHeaderBytes = size_t{1} << 20;

std::string StatusTextOf(std::string_view statusLine) {
    size_t code = statusLine.find(' ');
    if (code == std::string_view::npos) {
        return {};
    }
    size_t reason = statusLine.find(' ', code + 1);
    return reason == std::string_view::npos ? std::string()
                                            : std::string(statusLine.substr(reason + 1));
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<RequestTransfer*>(user);
    size_t length = size * count;
    std::string_view line = WithoutLineEnd(std::string_view(data, length));
    transfer.lastActivity = Clock::now();
    ReceivedResponse& response = transfer.response;
    if (line.starts_with("HTTP/")) {
        // Each status line starts a new response (redirects, interim answers): only the last
        // one's header block is kept.
        response.headerLines.clear();
        response.statusText = StatusTextOf(line);
    } else if (!line.empty()) {
        if (response.headerLines.size() + line.size() + 2 > kMaxHeaderBytes) {
            return 0;
        }
        response.headerLines.append(line).append("\r\n");
    }
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& body = static_cast<RequestTransfer*>(user)->response.body;
    return AppendBody(body, data, size * count, kRequestBodyCap);
}

// Called once the connection is ready and before each request goes out (also after a
// redirect): from here on the idle clock runs.
int OnConnected(void* user, char*, char*, int, int) {
    auto& transfer = *static_cast<RequestTransfer*>(user);
    transfer.connected = true;
    transfer.lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// Stops a transfer on which nothing has moved for longer than the phase's limit: the send
// limit while the body goes out, the receive limit while waiting for and reading the answer.
// Connecting has its own limit.
int OnProgress(void* user, curl_off_t, curl_off_t down, curl_off_t upTotal, curl_off_t up) {
    auto& transfer = *static_cast<RequestTransfer*>(user);
    Clock::time_point now = Clock::now();
    if (!transfer.connected) {
        return 0;
    }
    if (down != transfer.lastDown || up != transfer.lastUp) {
        transfer.lastDown = down;
        transfer.lastUp = up;
        transfer.lastActivity = now;
    }
    bool sending = upTotal > 0 && up < upTotal;
    int limitMs = sending ? transfer.limits.sendMs : transfer.limits.receiveMs;
    auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - transfer.lastActivity);
    return (limitMs > 0 && idle.count() > limitMs) ? 1 : 0;
}

}  // namespace

void WatchTransfer(CURL* easy, RequestTransfer& transfer) {
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &OnConnected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
}

}  // namespace zorvane::platform
