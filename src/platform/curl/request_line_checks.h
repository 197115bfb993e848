#pragma once

#include <string>
#include <string_view>

namespace zorvane::platform {

// Letters, digits, '-', '.' and '_' only: nothing that could change what a URL means.
bool IsHostName(std::string_view host);

// Letters, '-' and '_' only.
bool IsVerb(std::string_view verb);

// The path with a leading '/', its bytes that may not stand in a request line
// percent-encoded.
std::string EncodePath(std::string_view path);

// The agent up to its first line break: a header value cannot hold one.
std::string CleanAgent(const std::string& agent);

}  // namespace zorvane::platform
