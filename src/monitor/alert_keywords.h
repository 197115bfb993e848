#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

// Whether a tip's text holds one of the alert keywords. Only ASCII letters are folded, and a
// keyword is never found starting on the second byte of a two-byte character. Empty keywords
// match nothing.
bool HoldsAlertKeyword(std::string_view text, const std::vector<std::string>& keywords);

}  // namespace zorvane
