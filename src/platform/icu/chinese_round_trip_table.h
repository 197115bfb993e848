#pragma once

#include <array>
#include <cstdint>

// What each UTF-16 unit becomes after a trip through code page 936 and back, so that UTF-8
// page text can go to the UTF-16 the regular expressions read in one pass, without the code
// page text in between.
namespace zorvane::platform {

class ChineseRoundTripTable {
  public:
    // Built on first use from the encode and decode tables; safe to call from any thread.
    static const ChineseRoundTripTable& Get();

    // The one unit the trip gives, or 0 when the unit's bytes would not read back as one
    // character on their own (its bytes could then join the next character's).
    char16_t operator[](char16_t unit) const { return units_[unit]; }

    ChineseRoundTripTable(const ChineseRoundTripTable&) = delete;
    ChineseRoundTripTable& operator=(const ChineseRoundTripTable&) = delete;

  private:
    ChineseRoundTripTable();
    std::array<char16_t, 0x10000> units_;
};

}  // namespace zorvane::platform
