#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "text/code_pages.h"

// Input: a code-page choice byte, a flag byte, then the text. The text's bytes, taken in
// pairs, are also the UTF-16 units for the conversions from UTF-16.
namespace {

using namespace zorvane;

constexpr int kCodePages[] = {0, 936, 65001, 1252, 1251, 932, 950, -1, 12345};

std::string_view UpToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// The units of a wide text up to its zero unit.
std::u16string UnitsOfWide(const Bytes& wide) {
    std::u16string units;
    for (size_t i = 0; i + 1 < wide.size() && (wide[i] != 0 || wide[i + 1] != 0); i += 2) {
        units += static_cast<char16_t>(wide[i] | wide[i + 1] << 8);
    }
    return units;
}

Bytes WideOf(std::u16string_view units) {
    Bytes wide;
    for (char16_t unit : units) {
        wide.push_back(static_cast<unsigned char>(unit & 0xFF));
        wide.push_back(static_cast<unsigned char>(unit >> 8));
    }
    wide.insert(wide.end(), {0, 0});
    return wide;
}

// A wide text is whole units, ends in a zero unit and holds every unit of the reading.
void CheckWideShape(const Bytes& wide) {
    FUZZ_CHECK(wide.size() >= 2 && wide.size() % 2 == 0);
    FUZZ_CHECK(wide[wide.size() - 2] == 0 && wide.back() == 0);
}

void CheckUtf8Path(const std::string& text) {
    std::string_view input = UpToZero(text);
    std::string ansi = Utf8ToAnsi(text);
    FUZZ_CHECK(ansi == WideToText(TextToWide(text, 0, false), 936, true));
    FUZZ_CHECK(ansi == PageText(TextToBytes(text)));
    FUZZ_CHECK(ansi.size() <= 2 * input.size());
    FUZZ_CHECK(ansi.find('\0') == std::string::npos);
}

void CheckChinesePaths(const std::string& text) {
    std::string_view input = UpToZero(text);
    std::u16string units = TextToUtf16(text);
    FUZZ_CHECK(units == UnitsOfWide(TextToWide(text, 936, true)));
    FUZZ_CHECK(units.size() <= input.size());
    FUZZ_CHECK(units.find(u'\0') == std::u16string::npos);

    // Read, written and read again: nothing changes after the first reading.
    std::u16string again = TextToUtf16(Utf16ToText(units));
    std::u16string expectedAgain = units;
    std::replace(expectedAgain.begin(), expectedAgain.end(), u'\uFFFD', u'?');
    FUZZ_CHECK(again == expectedAgain);

    std::u16string pairs = zorvane::fuzz::UnitsOfPairs(text);
    std::u16string_view pairsToZero = std::u16string_view(pairs).substr(0, pairs.find(u'\0'));
    std::string back = Utf16ToText(pairs);
    FUZZ_CHECK(back == WideToText(WideOf(pairs), 936, true));
    FUZZ_CHECK(back.size() <= 2 * pairsToZero.size());
    FUZZ_CHECK(back.find('\0') == std::string::npos);
}

void CheckAnyCodePage(const std::string& text, int codePage, bool useCodePage) {
    Bytes wide = TextToWide(text, codePage, useCodePage);
    CheckWideShape(wide);
    std::string written = WideToText(wide, codePage, useCodePage);
    FUZZ_CHECK(written.find('\0') == std::string::npos);
    FUZZ_CHECK(written.size() <= 3 * UnitsOfWide(wide).size());
    if (useCodePage && codePage == 65001) {
        // UTF-8 out and back in gives the same units: a UTF-8 reading has no lone surrogate.
        FUZZ_CHECK(wide == TextToWide(text, 0, false));
        FUZZ_CHECK(UnitsOfWide(TextToWide(written, 65001, true)) == UnitsOfWide(wide));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvane::fuzz::FuzzFields fields(data, size);
    int codePage = kCodePages[fields.Choice(std::size(kCodePages))];
    bool useCodePage = fields.Flag();
    std::string text = fields.Rest();
    CheckUtf8Path(text);
    CheckChinesePaths(text);
    CheckAnyCodePage(text, codePage, useCodePage);
    return 0;
}
