#pragma once

#include <string_view>
#include <vector>

#include "platform/body_cap.h"

namespace zorvane::platform {

struct UrlReaderLimits {
    long phaseTimeoutSeconds = 15;       // connecting, and any stretch without a byte
    size_t maxBodyBytes = kPageBodyCap;  // a larger body fails the read
    long wholeReadSeconds = 30;          // a server that trickles bytes cannot hold it longer
};

// One HTTP/1.0 GET with "Accept: */*" and the MSIE 6.0 agent, no cache and no proxy (not
// even one from the environment). Returns the body whatever the status, and empty bytes on
// any failure, including a limit being reached.
std::vector<unsigned char> ReadUrl(std::string_view url, const UrlReaderLimits& limits = {});

}  // namespace zorvane::platform
