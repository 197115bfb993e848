/*
 * Combines the encode and decode tables into one entry per UTF-16 unit: the single unit that comes
 * back after encoding and decoding it, or 0 when its bytes are not self-contained. Each byte value
 * is checked against all 256 followers once. Every unit then looks up its own bytes, reusing that
 * per-byte result for one-byte encodings.
 */
#include "platform/icu/chinese_round_trip_table.h"

#include "platform/icu/chinese_decode_table.h"
#include "platform/icu/chinese_encode_table.h"

namespace zorvane::platform {
namespace {

// Exactly this many bytes are used and one unit is written once.
bool IsOneUnit(const ChineseDecodeTable::Entry& entry, unsigned bytes) {
    return entry.bytes == bytes && entry.copies == 1;
}

// A single byte reads back the same way whatever follows it, at the end of a text included,
// or it counts as not simple.
char16_t SingleByteUnit(const ChineseDecodeTable& decode, unsigned char byte) {
    const ChineseDecodeTable::Entry& last = decode.Last(byte);
    if (!IsOneUnit(last, 1)) {
        return 0;
    }
    // A lead byte fails here, because its pairs use two bytes.
    for (unsigned next = 0; next < 0x100; ++next) {
        const ChineseDecodeTable::Entry& entry =
            decode.Pair(byte, static_cast<unsigned char>(next));
        if (!IsOneUnit(entry, 1) || entry.unit != last.unit) {
            return 0;
        }
    }
    return last.unit;
}

}  // namespace

const ChineseRoundTripTable& ChineseRoundTripTable::Get() {
    static const ChineseRoundTripTable table;
    return table;
}

ChineseRoundTripTable::ChineseRoundTripTable() {
    const ChineseEncodeTable& encode = ChineseEncodeTable::Get();
    const ChineseDecodeTable& decode = ChineseDecodeTable::Get();
    // Zero-initialised, so a byte that is not simple maps to 0.
    std::array<char16_t, 0x100> singles{};
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        singles[byte] = SingleByteUnit(decode, static_cast<unsigned char>(byte));
    }
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        const std::uint16_t bytes = encode[static_cast<char16_t>(unit)];
        // Covers one-byte encodings, including the default character for units the code page
        // lacks.
        if (bytes <= 0xFF) {
            units_[unit] = singles[bytes];
            continue;
        }
        const ChineseDecodeTable::Entry& entry =
            decode.Pair(static_cast<unsigned char>(bytes >> 8), static_cast<unsigned char>(bytes));
        // The pair must use both bytes and give one unit; otherwise 0 makes the caller take the
        // two-step way.
        units_[unit] = IsOneUnit(entry, 2) ? entry.unit : 0;
    }
}

}  // namespace zorvane::platform
