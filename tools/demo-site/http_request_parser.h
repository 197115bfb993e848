#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demo-site/http_server.h"

// Reading HTTP/1.x request heads and deciding about keep-alive, without any socket.
namespace zorvane::demo {

inline constexpr size_t kMaxHeadBytes = 64 * 1024;
inline constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;

enum class HeadStatus { kIncomplete, kComplete, kBad };

struct ParsedHead {
    HeadStatus status = HeadStatus::kIncomplete;
    size_t headLength = 0;     // bytes of the head, blank line included
    size_t contentLength = 0;  // body bytes that follow the head
    RecordedRequest request;   // request line, its parts and the header lines
};

// Looks at the bytes received so far, which start with the request line.
ParsedHead ParseRequestHead(std::string_view buffer);

// The value of the first header line called name (case ignored), spaces trimmed.
std::optional<std::string> HeaderValue(const std::vector<std::string>& headerLines,
                                       std::string_view name);

// Whether a comma-separated header value lists token (case ignored).
bool HasToken(std::string_view value, std::string_view token);

// The client waits for an interim "100 Continue" before it sends the body.
bool WantsContinue(const ParsedHead& head);

// Whether the connection stays open after this response to this request.
bool KeepsAliveAfter(const RecordedRequest& request, std::string_view response);

}  // namespace zorvane::demo
