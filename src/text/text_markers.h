#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvane {

// The text between the first leftMarker at or after startPosition and the next rightMarker
// after it; empty when either is missing. "#引号" in a marker stands for a double quote.
std::string TextBetween(std::string_view text, std::string_view leftMarker,
                        std::string_view rightMarker, std::optional<int> startPosition = {},
                        bool ignoreCase = false);

// The text in front of the first marker at or after startPosition; empty when the marker
// is missing, so callers never mistake "not found" for the whole text.
std::string TextLeftOf(std::string_view text, std::string_view marker,
                       std::optional<int> startPosition = {}, bool ignoreCase = false);

// Replaces every "#引号" (code page 936) with a double quote.
std::string ConvertQuoteMarks(std::string_view text);

}  // namespace zorvane
