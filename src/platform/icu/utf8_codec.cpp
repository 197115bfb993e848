/*
 * Converts between UTF-8 bytes and UTF-16 units. Decoding reads one sequence at a time with
 * DecodeUtf8Sequence and writes each code point with AppendUtf16. Encoding rejoins surrogate pairs
 * and writes each code point with the local AppendUtf8. Malformed input on either side becomes
 * U+FFFD, so neither direction ever fails.
 */
#include "platform/icu/utf8_codec.h"

#include "platform/icu/utf16_units.h"
#include "platform/icu/utf8_sequence.h"

namespace zorvane::platform {
namespace {

// Picks the shortest form by range. For example, U+00E9 is under 0x800, so it becomes 0xC0|0x03 =
// 0xC3 followed by 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    auto byte = [](char32_t value) { return static_cast<char>(value); };
    if (c < 0x80) {
        out += byte(c);
    } else if (c < 0x800) {
        out += byte(0xC0 | (c >> 6));
        out += byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += byte(0xE0 | (c >> 12));
        out += byte(0x80 | ((c >> 6) & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    } else {
        out += byte(0xF0 | (c >> 18));
        out += byte(0x80 | ((c >> 12) & 0x3F));
        out += byte(0x80 | ((c >> 6) & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    std::u16string units;
    units.reserve(bytes.size());  // never more units than bytes
    size_t i = 0;
    while (i < bytes.size()) {
        Utf8Sequence sequence = DecodeUtf8Sequence(in + i, bytes.size() - i);
        if (sequence.length == 0) {
            units += kReplacementCharacter;
            ++i;
            continue;
        }
        AppendUtf16(units, sequence.codePoint);
        i += sequence.length;
    }
    return units;
}

std::string Utf16ToUtf8(std::u16string_view units) {
    std::string out;
    // Three bytes per unit covers the worst case. A unit on its own needs at most three bytes, and
    // the four bytes of a pair come from two units.
    out.reserve(units.size() * 3);
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high surrogate that is last, or that is not followed by a low one, falls through to
        // the replacement branch.
        if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            c = CombineSurrogates(units[i], units[i + 1]);
            ++i;
        } else if (IsSurrogate(units[i])) {
            c = kReplacementCharacter;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace zorvane::platform
