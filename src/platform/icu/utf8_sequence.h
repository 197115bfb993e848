#pragma once

#include <cstddef>

// Reading one UTF-8 sequence, shared by the UTF-8 reader and the direct page conversion so
// that both accept exactly the same bytes.
namespace zorvane::platform {

struct Utf8Sequence {
    char32_t codePoint = 0;
    size_t length = 0;  // 0: the first byte starts no well-formed sequence
};

// The character at the start of [bytes, bytes + left), left > 0. Only shortest forms of
// scalar values count: overlong forms, encoded surrogates, values above U+10FFFF, stray
// continuation bytes and sequences cut off at the end give a length of 0, and the caller
// replaces that one byte and reads on from the next.
inline Utf8Sequence DecodeUtf8Sequence(const unsigned char* bytes, size_t left) {
    const unsigned b0 = bytes[0];
    if (b0 < 0x80) {
        return {b0, 1};
    }
    auto inRange = [&](size_t i, unsigned low, unsigned high) {
        return i < left && bytes[i] >= low && bytes[i] <= high;
    };
    auto tail = [&](size_t i) { return static_cast<char32_t>(bytes[i] & 0x3F); };
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (!inRange(1, 0x80, 0xBF)) {
            return {};
        }
        return {(static_cast<char32_t>(b0 & 0x1F) << 6) | tail(1), 2};
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned low = b0 == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        const unsigned high = b0 == 0xED ? 0x9F : 0xBF;  // no surrogates
        if (!inRange(1, low, high) || !inRange(2, 0x80, 0xBF)) {
            return {};
        }
        return {(static_cast<char32_t>(b0 & 0x0F) << 12) | (tail(1) << 6) | tail(2), 3};
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned low = b0 == 0xF0 ? 0x90 : 0x80;   // no overlong forms
        const unsigned high = b0 == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        if (!inRange(1, low, high) || !inRange(2, 0x80, 0xBF) || !inRange(3, 0x80, 0xBF)) {
            return {};
        }
        return {
            (static_cast<char32_t>(b0 & 0x07) << 18) | (tail(1) << 12) | (tail(2) << 6) | tail(3),
            4};
    }
    return {};
}

}  // namespace zorvane::platform
