/*
 * Fuzzes ConvertQuoteMarks, TextBetween and TextLeftOf by checking each result against positions
 * found with FindText. FindText positions are 1-based, with -1 for not found, so each check
 * subtracts 1 to get a byte offset. TextBetween gets the raw markers but is compared with their
 * converted forms, while TextLeftOf is compared with the raw marker.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "text/text_markers.h"
#include "text/text_search.h"

// Input: a flag byte (ignore case), a flag byte and four bytes for the optional start
// position, the left and the right marker (each ended by a zero byte), then the text.
namespace {

using namespace zorvane;

constexpr std::string_view kQuoteMark = "#\xD2\xFD\xBA\xC5";

bool SameText(std::string_view a, std::string_view b, bool ignoreCase) {
    return ignoreCase ? EqualsIgnoreCase(a, b) : a == b;
}

void CheckQuoteMarks(std::string_view text) {
    std::string converted = ConvertQuoteMarks(text);
    FUZZ_CHECK(FindText(converted, kQuoteMark) == -1);
    // The check holds when each occurrence of the five-byte mark turns into a single byte. For
    // example, two occurrences shorten the text by 8.
    FUZZ_CHECK((text.size() - converted.size()) % (kQuoteMark.size() - 1) == 0);
    FUZZ_CHECK(converted.size() <= text.size());
}

// The result stands right after the left marker's first occurrence and right before the
// next right marker.
void CheckBetween(std::string_view text, std::string_view leftMarker, std::string_view rightMarker,
                  std::optional<int> start, bool ignoreCase) {
    std::string between = TextBetween(text, leftMarker, rightMarker, start, ignoreCase);
    FUZZ_CHECK(between.size() <= text.size());
    std::string left = ConvertQuoteMarks(leftMarker);
    std::string right = ConvertQuoteMarks(rightMarker);
    if (right.empty()) {
        FUZZ_CHECK(between.empty());
    }
    int p = FindText(text, left, start.value_or(1), ignoreCase);
    if (p == -1) {
        FUZZ_CHECK(between.empty());
        return;
    }
    // This is the byte offset just past the left marker. A match at position 3 with a two-byte
    // marker gives s = 2 + 2 = 4.
    size_t s = static_cast<size_t>(p) - 1 + left.size();
    if (!between.empty()) {
        FUZZ_CHECK(text.substr(s, between.size()) == between);
        FUZZ_CHECK(SameText(text.substr(s + between.size(), right.size()), right, ignoreCase));
        // Searching from s + 1, the 1-based position of offset s, the first right marker must
        // start exactly where the result ends, so no earlier right marker was passed over.
        FUZZ_CHECK(FindText(text, right, static_cast<int>(s) + 1, ignoreCase) ==
                   static_cast<int>(s + between.size()) + 1);
    }
}

void CheckLeftOf(std::string_view text, std::string_view marker, std::optional<int> start,
                 bool ignoreCase) {
    std::string left = TextLeftOf(text, marker, start, ignoreCase);
    FUZZ_CHECK(text.starts_with(left));
    int p = FindText(text, marker, start.value_or(1), ignoreCase);
    FUZZ_CHECK(p == -1 ? left.empty() : left.size() == static_cast<size_t>(p) - 1);
    if (p != -1) {
        FUZZ_CHECK(SameText(text.substr(left.size(), marker.size()), marker, ignoreCase));
    }
    // Only a search from the text's start proves the prefix holds no marker. With a later start,
    // an earlier occurrence can sit inside the prefix, and an empty marker matches everywhere.
    if (p != -1 && start.value_or(1) <= 1 && !marker.empty()) {
        FUZZ_CHECK(FindText(left, marker, 1, ignoreCase) == -1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvane::fuzz::FuzzFields fields(data, size);
    bool ignoreCase = fields.Flag();
    bool hasStart = fields.Flag();
    int startValue = fields.Int();
    std::optional<int> start = hasStart ? std::optional<int>(startValue) : std::nullopt;
    std::string leftMarker = fields.Text();
    std::string rightMarker = fields.Text();
    std::string text = fields.Rest();
    CheckQuoteMarks(text);
    CheckQuoteMarks(leftMarker);
    CheckBetween(text, leftMarker, rightMarker, start, ignoreCase);
    CheckLeftOf(text, leftMarker, start, ignoreCase);
    return 0;
}
