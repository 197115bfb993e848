/*
 * Classifies UTF-16 code units and converts between surrogate pairs and code points; the UTF-8
 * codec uses these helpers to build pairs and to split them.
 */
#pragma once

#include <string>

// UTF-16 unit classes and surrogate arithmetic.
namespace zorvane::platform {

constexpr char16_t kReplacementCharacter = u'\uFFFD';

constexpr bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
constexpr bool IsSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
    // Each surrogate carries ten bits. For example, high 0xD83D and low 0xDE00 give 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00);
}

inline void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

}  // namespace zorvane::platform
