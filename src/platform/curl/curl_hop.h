#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zorvane::platform {

// One transfer of the internet library: a request, or one redirect it leads to.
struct Hop {
    std::string url;  // absolute
    std::string verb;
    std::string body;
    std::string headers;  // the caller's text
};

// What came back for a hop, filled by the callbacks below.
struct HopResult {
    CURLcode code = CURLE_OK;
    long status = 0;
    bool headersComplete = false;
    bool bodyStarted = false;
    std::string headerBlock;
    std::vector<unsigned char> body;
    std::string redirectUrl;
    size_t maxBodyBytes = 0;
    size_t maxHeaderBytes = 0;
    bool stopAfterHeaders = false;  // the answer to a HEAD sent with a body
    bool stoppedAfterHeaders = false;
};

// CURLOPT_HEADERFUNCTION with a HopResult: keeps the final answer's header block, status line
// included, each line ended by CR LF. Fails the transfer past maxHeaderBytes.
size_t OnHopHeader(char* data, size_t size, size_t count, void* context);

// CURLOPT_WRITEFUNCTION with a HopResult: keeps up to maxBodyBytes, then stops the transfer.
size_t OnHopBody(char* data, size_t size, size_t count, void* context);

}  // namespace zorvane::platform
