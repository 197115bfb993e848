/*
 * Case folding, comparison, trimming and splitting for ASCII protocol text, done byte by byte
 * without any locale, so bytes above 127 pass through unchanged.
 */
#include "platform/curl/ascii_text.h"

#include <algorithm>

namespace zorvane::platform {

char LowerAscii(char c) {
    // Only A to Z are folded: adding 32 moves an upper-case ASCII letter to its lower-case form,
    // so 'G' (71) becomes 'g' (103).
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string LowerAsciiText(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), LowerAscii);
    return result;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    size_t begin = 0;
    // Each step takes the text up to the next separator. Because of the end > begin check, runs of
    // separators and either end of the text add nothing: "a,,b," split on "," gives "a" and "b",
    // and an empty text gives no pieces.
    while (begin <= text.size()) {
        size_t end = text.find_first_of(separators, begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > begin) {
            pieces.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return pieces;
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace zorvane::platform
