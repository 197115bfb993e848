#include "text/code_pages.h"

#include <algorithm>

#include "platform/code_page_converter.h"

namespace zorvane {
namespace {

std::string_view UpToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::u16string UnitsOfWide(const Bytes& wide) {
    std::u16string units;
    units.reserve(wide.size() / 2);
    for (size_t i = 0; i + 1 < wide.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(wide[i] | (wide[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        units.push_back(unit);
    }
    return units;
}

}  // namespace

// The same result as WideToText(TextToWide(text, 0, false), 936, true), in one pass.
std::string Utf8ToAnsi(std::string_view text) {
    return platform::Utf8ToChineseCodePage(text);
}

// Straight from the bytes: a page can be megabytes long, and a copy of it as text first
// would only add to what the program holds while it works on the page.
std::string PageText(const Bytes& body) {
    std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
    return Utf8ToAnsi(UpToZero(bytes));
}

std::u16string PageUnits(const Bytes& body) {
    std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
    return platform::Utf8ToChineseCodePageUtf16(bytes);
}

Bytes TextToWide(std::string_view text, int codePage, bool useCodePage) {
    std::string_view input = UpToZero(text);
    int source = useCodePage ? codePage : platform::kUtf8CodePage;
    // The length the array has always had: the ANSI reading's units plus the terminator.
    size_t ansiUnits =
        platform::MultiByteToUtf16(input, platform::kAnsiCodePage).value_or(u"").size() + 1;
    std::u16string units = platform::MultiByteToUtf16(input, source).value_or(u"");
    // Malformed UTF-8 can give more units than the ANSI reading; never cut the text short.
    Bytes wide(2 * std::max(ansiUnits, units.size() + 1), 0);
    for (size_t i = 0; i < units.size(); ++i) {
        wide[2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
        wide[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
    }
    return wide;
}

std::string WideToText(const Bytes& wide, int codePage, bool useCodePage) {
    int target = useCodePage ? codePage : platform::kAnsiCodePage;
    std::u16string units = UnitsOfWide(wide);
    if (units.empty()) {
        return {};
    }
    std::string text = platform::Utf16ToMultiByte(units, target).value_or("");
    return std::string(UpToZero(text));
}

std::u16string TextToUtf16(std::string_view text) {
    return platform::ChineseCodePageToUtf16(text);
}

std::string Utf16ToText(std::u16string_view units) {
    return platform::Utf16ToChineseCodePage(units);
}

}  // namespace zorvane
