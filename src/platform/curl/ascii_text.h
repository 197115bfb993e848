#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvane::platform {

// ASCII text helpers for protocol text (header names, schemes, proxy lists). This layer sits
// below text/, so it keeps its own.

char LowerAscii(char c);
std::string LowerAsciiText(std::string_view text);
bool SameIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// Without the spaces and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

// The non-empty pieces between any of the separator characters.
std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators);

// Without the CR and LF characters at its end.
std::string_view WithoutLineEnd(std::string_view line);

}  // namespace zorvane::platform
