/*
 * Tidies request header text. Each name is upper-cased at its first byte and after each "-", the
 * colon and the value after it are copied unchanged, and lines without a colon are left out.
 */
#include "net/inet/headers.h"

#include <vector>

#include "text/text_search.h"

namespace zorvane {
namespace {

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// A "-" is never the second byte of a double-byte character, so the byte after one always
// starts a character.
std::string CapitalizeNamePieces(std::string_view name) {
    std::string result(name);
    for (size_t i = 0; i < result.size(); ++i) {
        if (i == 0 || result[i - 1] == '-') {
            result[i] = UpperAscii(result[i]);
        }
    }
    return result;
}

}  // namespace

std::string HeaderValue(std::string_view text) {
    int colon = FindText(text, ":");
    if (colon == -1) {
        return {};
    }
    // The 1-based colon position, used as an offset, starts the value just after the colon.
    return TrimSpaces(text.substr(static_cast<size_t>(colon)));
}

std::string CapitalizeFirst(std::string_view text) {
    std::string result(text);
    if (!result.empty()) {
        result[0] = UpperAscii(result[0]);
    }
    return result;
}

std::string NormalizeHeaderNames(std::string_view text) {
    std::string result;
    for (const std::string& line : SplitText(text, "\r\n")) {
        int colon = FindText(line, ":");
        if (colon == -1) {
            continue;
        }
        // Example: in "accept-language: zh" the colon is at 16, so the 15-byte name becomes
        // "Accept-Language" and ": zh" follows unchanged.
        size_t nameLength = static_cast<size_t>(colon) - 1;
        if (!result.empty()) {
            result += "\r\n";
        }
        result += CapitalizeNamePieces(std::string_view(line).substr(0, nameLength));
        result += std::string_view(line).substr(nameLength);
    }
    return result;
}

}  // namespace zorvane
