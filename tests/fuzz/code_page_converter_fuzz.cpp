/*
 * Fuzzes the code-page conversions with one code page, picked from a fixed list, and one input
 * read both as multibyte text and as UTF-16 units. CheckReading and CheckWriting test each
 * direction's result bounds and UTF-8 round trips. CheckDirectPaths holds each one-step conversion
 * to the same result as the two-step path built from MultiByteToUtf16 and Utf16ToMultiByte.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "platform/code_page_converter.h"

// Input: a code-page choice byte, then the bytes to convert. The same bytes, taken in pairs,
// are the UTF-16 units to write. Zero bytes stay in: the seam converts them like any other.
namespace {

using namespace zorvane::platform;

// Three named constants plus other values, some of them zero or below, so that failing code pages
// are reached as well.
constexpr int kCodePages[] = {
    kAnsiCodePage, kChineseCodePage, kUtf8CodePage, 1252, 1251, 932, 949, 950, -7, 4242};

bool IsSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

// What UTF-8 keeps of UTF-16: surrogate pairs, and U+FFFD for every unpaired surrogate.
std::u16string PairedOnly(std::u16string_view units) {
    std::u16string kept;
    for (size_t i = 0; i < units.size(); ++i) {
        bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() &&
                    units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (pair) {
            // The pair is taken whole and i moves past its low half.
            kept += units.substr(i++, 2);
        } else {
            kept += IsSurrogate(units[i]) ? u'\uFFFD' : units[i];
        }
    }
    return kept;
}

size_t Count(std::string_view text, char c) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

size_t Count(std::u16string_view units, char16_t c) {
    return static_cast<size_t>(std::count(units.begin(), units.end(), c));
}

void CheckReading(std::string_view bytes, int codePage) {
    std::optional<std::u16string> units = MultiByteToUtf16(bytes, codePage);
    bool known =
        codePage == kAnsiCodePage || codePage == kChineseCodePage || codePage == kUtf8CodePage;
    if (known) {
        FUZZ_CHECK(units.has_value());
        // A converted text has no more units than the input had bytes, and every zero byte comes
        // out as exactly one zero unit.
        FUZZ_CHECK(units->size() <= bytes.size());
        FUZZ_CHECK(Count(*units, u'\0') == Count(bytes, '\0'));
    }
    // Every non-positive code page other than kAnsiCodePage must fail to read.
    if (codePage <= 0 && codePage != kAnsiCodePage) {
        FUZZ_CHECK(!units.has_value());
    }
    // A code page that reads also writes.
    FUZZ_CHECK(units.has_value() == Utf16ToMultiByte(u"x", codePage).has_value());
}

void CheckWriting(std::u16string_view units, int codePage) {
    std::optional<std::string> bytes = Utf16ToMultiByte(units, codePage);
    if (!bytes) {
        return;
    }
    // Bounds each written unit at three bytes.
    FUZZ_CHECK(bytes->size() <= 3 * units.size());
    if (codePage == kUtf8CodePage) {
        // Back in from UTF-8, the units equal the input with each lone surrogate replaced by
        // U+FFFD.
        FUZZ_CHECK(MultiByteToUtf16(*bytes, kUtf8CodePage) == PairedOnly(units));
    }
}

// The direct conversions stop at the first zero and otherwise match the two-step path.
void CheckDirectPaths(std::string_view bytes, std::u16string_view units) {
    // find gives npos when there is no zero, and substr then keeps the whole text.
    std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::u16string_view unitsToZero = units.substr(0, units.find(u'\0'));
    // The dereferences rely on UTF-8 reading always succeeding, which CheckReading asserts for the
    // known code pages.
    FUZZ_CHECK(Utf8ToChineseCodePage(bytes) ==
               Utf16ToMultiByte(*MultiByteToUtf16(text, kUtf8CodePage), kChineseCodePage));
    FUZZ_CHECK(ChineseCodePageToUtf16(bytes) == MultiByteToUtf16(text, kChineseCodePage));
    FUZZ_CHECK(Utf8ToChineseCodePageUtf16(bytes) ==
               MultiByteToUtf16(
                   *Utf16ToMultiByte(*MultiByteToUtf16(text, kUtf8CodePage), kChineseCodePage),
                   kChineseCodePage));
    FUZZ_CHECK(Utf16ToChineseCodePage(units) == Utf16ToMultiByte(unitsToZero, kChineseCodePage));
    // kAnsiCodePage is expected to convert exactly like kChineseCodePage, in both directions.
    FUZZ_CHECK(MultiByteToUtf16(bytes, kAnsiCodePage) == MultiByteToUtf16(bytes, kChineseCodePage));
    FUZZ_CHECK(Utf16ToMultiByte(units, kAnsiCodePage) == Utf16ToMultiByte(units, kChineseCodePage));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvane::fuzz::FuzzFields fields(data, size);
    // One byte modulo the ten entries picks the code page.
    int codePage = kCodePages[fields.Choice(std::size(kCodePages))];
    std::string bytes = fields.Rest();
    // The same bytes are taken again in pairs, so one input drives both directions.
    std::u16string units = zorvane::fuzz::UnitsOfPairs(bytes);
    CheckReading(bytes, codePage);
    CheckWriting(units, codePage);
    CheckDirectPaths(bytes, units);
    return 0;
}
