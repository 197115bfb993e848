#pragma once

#include <array>
#include <cstdint>

// What the ICU converter makes of code page 936 bytes, one entry for every pair of bytes,
// read from the converter once per process so that the direct conversions need no
// converter call per character.
namespace zorvane::platform {

class ChineseDecodeTable {
  public:
    struct Entry {
        char16_t unit = 0;
        std::uint8_t bytes = 1;   // bytes used: 1 for a single byte or a lead byte that
                                  // has no valid second byte (which is read again), else 2
        std::uint8_t copies = 1;  // how many times unit is written, never more than bytes
    };

    // Built on first use; safe to call from any thread.
    static const ChineseDecodeTable& Get();

    // The character starting with first when second follows it.
    const Entry& Pair(unsigned char first, unsigned char second) const {
        return pairs_[static_cast<unsigned>(first) << 8 | second];
    }
    // The character starting with the input's last byte.
    const Entry& Last(unsigned char byte) const { return last_[byte]; }

    ChineseDecodeTable(const ChineseDecodeTable&) = delete;
    ChineseDecodeTable& operator=(const ChineseDecodeTable&) = delete;

  private:
    ChineseDecodeTable();

    std::array<Entry, 0x10000> pairs_;
    std::array<Entry, 0x100> last_;
};

}  // namespace zorvane::platform
