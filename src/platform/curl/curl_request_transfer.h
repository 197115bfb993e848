#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/http_request_object.h"

namespace zorvane::platform {

// The request object's phase limits in milliseconds (0: none); these defaults hold until
// SetTimeouts is called.
struct PhaseLimits {
    int resolveMs = 0;
    int connectMs = 60000;
    int sendMs = 30000;
    int receiveMs = 30000;
};

// The last response of a transfer (redirects and interim answers give way to the next).
struct ReceivedResponse {
    HttpRequestObject::ByteArray body;
    std::string headerLines;  // each ended by CR LF, without the status line
    std::string statusText;
    long status = 0;
};

// One transfer of the request object in flight: what the callbacks below fill and the idle
// clock they keep. A response never grows past kRequestBodyCap of body or 1 MiB of header lines,
// whatever a server sends; a larger one fails the transfer.
struct RequestTransfer {
    using Clock = std::chrono::steady_clock;

    ReceivedResponse response;
    PhaseLimits limits;
    bool connected = false;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastUp = 0;
    curl_off_t lastDown = 0;
};

// Sets the callbacks that fill `transfer` and stop it once it has been idle too long.
void WatchTransfer(CURL* easy, RequestTransfer& transfer);

}  // namespace zorvane::platform
