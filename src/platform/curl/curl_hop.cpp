/*
 * Header and body callbacks that fill one HopResult as curl reports a transfer. The header
 * callback rebuilds the final answer's block, dropping interim answers and trailers, and can end
 * the transfer once the headers are complete. The body callback marks that the body has begun and
 * appends it under the cap.
 */
#include "platform/curl/curl_hop.h"

#include <algorithm>
#include <string_view>

#include "platform/curl/ascii_text.h"
#include "platform/curl/curl_handles.h"

namespace zorvane::platform {
namespace {

bool IsInterimBlock(std::string_view block) {
    size_t space = block.find(' ');
    // A status code that starts with 1 marks an interim answer, as in "HTTP/1.1 100 Continue".
    return space != std::string_view::npos && space + 1 < block.size() && block[space + 1] == '1';
}

}  // namespace

size_t OnHopHeader(char* data, size_t size, size_t count, void* context) {
    auto* result = static_cast<HopResult*>(context);
    std::string_view line = WithoutLineEnd(std::string_view(data, size * count));
    bool statusLine = line.starts_with("HTTP/");
    if (result->headersComplete && (result->bodyStarted || !statusLine)) {
        return size * count;  // trailers are not part of the block
    }
    if (statusLine) {
        result->headerBlock.clear();  // an interim answer gives way to the next one
        result->headersComplete = false;
    }
    result->headerBlock.append(line).append("\r\n");
    result->headersComplete = line.empty();
    if (result->headersComplete && result->stopAfterHeaders &&
        !IsInterimBlock(result->headerBlock)) {
        result->stoppedAfterHeaders = true;
        // Returning 0 makes curl fail the transfer; stoppedAfterHeaders records that the stop came
        // from this callback and not from the network.
        return 0;
    }
    return result->headerBlock.size() > result->maxHeaderBytes ? 0 : size * count;
}

size_t OnHopBody(char* data, size_t size, size_t count, void* context) {
    auto* result = static_cast<HopResult*>(context);
    result->bodyStarted = true;
    return AppendBody(result->body, data, size * count, result->maxBodyBytes);
}

}  // namespace zorvane::platform
