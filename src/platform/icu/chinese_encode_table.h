#pragma once

#include <array>
#include <cstdint>

// Code page 936 bytes for every UTF-16 unit, read from the ICU converter once per process
// so that the direct conversions need no converter call per character.
namespace zorvane::platform {

class ChineseEncodeTable {
  public:
    // Built on first use; safe to call from any thread.
    static const ChineseEncodeTable& Get();

    // One byte (a value up to FF) or two (lead byte in the high half). Units the code page
    // lacks, surrogates included, give the default character.
    std::uint16_t operator[](char16_t unit) const { return entries_[unit]; }

    ChineseEncodeTable(const ChineseEncodeTable&) = delete;
    ChineseEncodeTable& operator=(const ChineseEncodeTable&) = delete;

  private:
    ChineseEncodeTable();

    std::array<std::uint16_t, 0x10000> entries_;
};

}  // namespace zorvane::platform
