#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversion between code-page bytes and UTF-16, standing in for the system's code-page
// functions. Code page 0 is the system ANSI code page, which for this program is 936. Code
// page 936 is the platform's table: best-fit mappings (U+00A5 to A3 A4), the user-defined
// areas (U+E000 to AA A1 and back), 80 for the euro sign and FF for U+F8F5.
namespace zorvane::platform {

constexpr int kAnsiCodePage = 0;
constexpr int kChineseCodePage = 936;
constexpr int kUtf8CodePage = 65001;

// Reads bytes in codePage. Bytes that do not form a character (malformed UTF-8, a code page
// 936 lead byte without a valid second byte, a sequence cut off at the end) become U+FFFD,
// one per byte. Zero bytes are converted like any other. Empty when the code page is not
// available.
std::optional<std::u16string> MultiByteToUtf16(std::string_view bytes, int codePage);

// Writes UTF-16 in codePage. A character that the code page lacks becomes "?"; an unpaired
// surrogate becomes "?" too, or U+FFFD in UTF-8. Empty when the code page is not available.
std::optional<std::string> Utf16ToMultiByte(std::u16string_view units, int codePage);

// Direct conversions for the page path, each in one pass without a converter call per
// character. They stop at the first zero byte or unit and otherwise give exactly what the two
// functions above give: Utf8ToChineseCodePage(s) is Utf16ToMultiByte(MultiByteToUtf16(s,
// kUtf8CodePage), kChineseCodePage).
std::string Utf8ToChineseCodePage(std::string_view utf8);
std::u16string ChineseCodePageToUtf16(std::string_view bytes);
// ChineseCodePageToUtf16(Utf8ToChineseCodePage(utf8)) in one pass.
std::u16string Utf8ToChineseCodePageUtf16(std::string_view utf8);
std::string Utf16ToChineseCodePage(std::u16string_view units);

}  // namespace zorvane::platform
