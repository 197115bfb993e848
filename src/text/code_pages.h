#pragma once

#include <string>
#include <string_view>

#include "text/bytes.h"

// Conversions between UTF-8, code page 936 texts and wide texts. A wide text is a counted
// byte array of UTF-16 units, low byte first, ending in a zero unit and padded with zero
// bytes. Every input stops at its first zero byte (or zero unit), every text result at its
// first zero byte. A character that the target code page lacks becomes "?".
namespace zorvane {

// Page text (UTF-8) to the program's texts (code page 936).
std::string Utf8ToAnsi(std::string_view text);

// A page body as the program reads it: its bytes up to the first zero byte, as UTF-8,
// converted to code page 936.
std::string PageText(const Bytes& body);

// TextToUtf16(PageText(body)) in one pass: the page text as the regular expressions read
// it, without the code page 936 text in between.
std::u16string PageUnits(const Bytes& body);

// Reads text in codePage, or as UTF-8 when useCodePage is false. The array is at least
// 2 x n bytes long, n being the unit count (terminator included) of the text read as code
// page 936, and always long enough for the whole conversion.
Bytes TextToWide(std::string_view text, int codePage, bool useCodePage);

// Writes the wide text up to its zero unit in codePage, or in code page 936 when useCodePage
// is false. Empty when the code page is not available.
std::string WideToText(const Bytes& wide, int codePage, bool useCodePage);

// Code page 936 text to UTF-16 and back, for code that works on UTF-16 units.
std::u16string TextToUtf16(std::string_view text);
std::string Utf16ToText(std::u16string_view units);

}  // namespace zorvane
