/*
 * Slices code page 936 text at markers found by FindText, converting its 1-based positions into
 * 0-based substr offsets. Only TextBetween converts the quote mark in its markers.
 */
#include "text/text_markers.h"

#include "text/text_search.h"

namespace zorvane {
namespace {

// "#引号" in code page 936.
constexpr std::string_view kQuoteMark = "#\xD2\xFD\xBA\xC5";

}  // namespace

std::string ConvertQuoteMarks(std::string_view text) {
    return ReplaceText(text, kQuoteMark, "\"");
}

std::string TextBetween(std::string_view text, std::string_view leftMarker,
                        std::string_view rightMarker, std::optional<int> startPosition,
                        bool ignoreCase) {
    std::string left = ConvertQuoteMarks(leftMarker);
    std::string right = ConvertQuoteMarks(rightMarker);
    int p = FindText(text, left, startPosition.value_or(1), ignoreCase);
    if (p == -1) {
        return {};
    }
    int s = p + static_cast<int>(left.size());
    int q = FindText(text, right, s, ignoreCase);
    // An empty right marker makes FindText return 1, which is never above s. Adjacent markers give
    // q == s. Both cases give an empty result.
    if (q == -1 || q <= s) {
        return {};
    }
    // With text "a[bc]" and markers "[" and "]": p = 2, s = 3 and q = 5, so substr(2, 2) gives
    // "bc".
    return std::string(text.substr(static_cast<size_t>(s) - 1, static_cast<size_t>(q - s)));
}

std::string TextLeftOf(std::string_view text, std::string_view marker,
                       std::optional<int> startPosition, bool ignoreCase) {
    int p = FindText(text, marker, startPosition.value_or(1), ignoreCase);
    if (p == -1) {
        return {};
    }
    // A marker at position 1 gives an empty text.
    return std::string(text.substr(0, static_cast<size_t>(p) - 1));
}

}  // namespace zorvane
