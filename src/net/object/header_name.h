#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// The trimmed text before the first ":" of a header line, or "" when there is none. The
// search is character-aware, so the second byte of a double-byte character never matches.
std::string HeaderName(std::string_view line);

}  // namespace zorvane
