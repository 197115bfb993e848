#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/code_page_converter.h"
#include "platform/icu/ascii_runs.h"
#include "platform/icu/chinese_decode_table.h"
#include "platform/icu/chinese_encode_table.h"
#include "platform/icu/chinese_round_trip_table.h"
#include "platform/icu/icu_converter.h"
#include "platform/icu/utf16_units.h"
#include "platform/icu/utf8_sequence.h"

// The direct conversions walk the input once into a buffer sized for the longest possible
// result (left uninitialised: filling it first would cost as much as the conversion), copy ASCII in
// runs and look every other character up in the tables, which hold exactly what the converter gives
// for each character on its own.
namespace zorvane::platform {
namespace {

inline void PutEntry(std::uint16_t entry, char* out, size_t& k) {
    if (entry > 0xFF) {
        out[k] = static_cast<char>(entry >> 8);
        out[k + 1] = static_cast<char>(entry & 0xFF);
        k += 2;
    } else {
        out[k++] = static_cast<char>(entry);
    }
}

// Widens text to UTF-16 a chunk at a time into a buffer that stays in the cache, copying
// ASCII runs and handing each run of other bytes to run(i, limit, chunk, k). That converts
// the characters that start before limit, at most as many units as bytes plus one for a
// character that runs over, and returns false to give the text up (nullopt).
template <typename Run>
std::optional<std::u16string> WidenInChunks(const unsigned char* in, size_t n, Run& run) {
    std::u16string units;
    units.reserve(n);  // never more units than bytes
    constexpr size_t kChunk = 4096;
    char16_t chunk[kChunk + 1];
    size_t i = 0;
    while (i < n) {
        const size_t limit = std::min(n, i + kChunk);
        size_t k = 0;
        while (i < limit) {
            WidenAsciiBytes(in, limit, i, chunk, k);
            if (!run(i, limit, chunk, k)) {
                return std::nullopt;
            }
        }
        units.append(chunk, k);
    }
    return units;
}

}  // namespace

std::string Utf8ToChineseCodePage(std::string_view utf8) {
    utf8 = utf8.substr(0, utf8.find('\0'));
    const ChineseEncodeTable& table = ChineseEncodeTable::Get();
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    // Every sequence gives at most as many bytes as it has, except a malformed byte if its
    // replacement character took two bytes.
    const std::uint16_t replacement = table[kReplacementCharacter];
    std::unique_ptr<char[]> buffer(new char[replacement > 0xFF ? 2 * n : n]);
    char* out = buffer.get();
    size_t i = 0;
    size_t k = 0;
    while (true) {
        CopyAsciiBytes(in, n, i, out, k);
        if (i == n) {
            break;
        }
        do {  // the whole run of non-ASCII characters
            const Utf8Sequence sequence = DecodeUtf8Sequence(in + i, n - i);
            if (sequence.length == 0) {
                PutEntry(replacement, out, k);
                ++i;
            } else if (sequence.codePoint > 0xFFFF) {
                out[k++] = IcuConverter::kDefaultCharacter;  // 936 has nothing beyond U+FFFF
                i += sequence.length;
            } else {
                PutEntry(table[static_cast<char16_t>(sequence.codePoint)], out, k);
                i += sequence.length;
            }
        } while (i < n && in[i] >= 0x80);
    }
    return std::string(out, k);
}

std::u16string ChineseCodePageToUtf16(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    const ChineseDecodeTable& table = ChineseDecodeTable::Get();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // Chinese text comes in runs of double-byte characters: stay in this loop for the whole
    // run rather than trying for ASCII after every character.
    auto run = [&](size_t& i, size_t limit, char16_t* chunk, size_t& k) {
        while (i < limit && in[i] >= 0x80) {
            const ChineseDecodeTable::Entry& entry =
                i + 1 < n ? table.Pair(in[i], in[i + 1]) : table.Last(in[i]);
            chunk[k++] = entry.unit;
            if (entry.copies > 1) [[unlikely]] {
                chunk[k++] = entry.unit;  // two bytes that form no character: one each
            }
            i += entry.bytes;
        }
        return true;
    };
    return *WidenInChunks(in, n, run);
}

// Each UTF-8 sequence (or malformed byte) gives exactly one unit, its own trip through the
// code page. A character whose bytes could join the next one's takes the two-step way for
// the whole text; the code page has none today, but the tables decide, not this function.
std::u16string Utf8ToChineseCodePageUtf16(std::string_view utf8) {
    utf8 = utf8.substr(0, utf8.find('\0'));
    const ChineseRoundTripTable& table = ChineseRoundTripTable::Get();
    const char16_t replacement = table[kReplacementCharacter];
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    auto run = [&](size_t& i, size_t limit, char16_t* chunk, size_t& k) {
        while (i < limit && in[i] >= 0x80) {
            const Utf8Sequence sequence = DecodeUtf8Sequence(in + i, n - i);
            char16_t unit = replacement;
            if (sequence.length == 0) {
                ++i;
            } else {
                unit = sequence.codePoint > 0xFFFF
                           ? static_cast<char16_t>(IcuConverter::kDefaultCharacter)
                           : table[static_cast<char16_t>(sequence.codePoint)];
                i += sequence.length;
            }
            if (unit == 0) [[unlikely]] {
                return false;
            }
            chunk[k++] = unit;
        }
        return true;
    };
    std::optional<std::u16string> units = WidenInChunks(in, n, run);
    return units ? std::move(*units) : ChineseCodePageToUtf16(Utf8ToChineseCodePage(utf8));
}

std::string Utf16ToChineseCodePage(std::u16string_view units) {
    const ChineseEncodeTable& table = ChineseEncodeTable::Get();
    const char16_t* in = units.data();
    const size_t n = units.size();
    std::unique_ptr<char[]> buffer(new char[2 * n]);  // at most two bytes per unit
    char* out = buffer.get();
    size_t i = 0;
    size_t k = 0;
    while (true) {
        NarrowAsciiUnits(in, n, i, out, k);  // stops at a zero unit too
        if (i == n || in[i] == 0) {
            break;
        }
        if (IsHighSurrogate(in[i]) && i + 1 < n && IsLowSurrogate(in[i + 1])) {
            out[k++] = IcuConverter::kDefaultCharacter;  // 936 has nothing beyond U+FFFF
            i += 2;
        } else {
            PutEntry(table[in[i]], out, k);
            ++i;
        }
    }
    return std::string(out, k);
}

}  // namespace zorvane::platform
