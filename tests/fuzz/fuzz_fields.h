#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::fuzz {

// Cuts one fuzz input into arguments, front to back: single bytes for flags and choices,
// four-byte numbers, texts ended by a zero byte, and whatever is left. Past the end every
// byte reads as 0, so any input gives a full set of arguments.
class FuzzFields {
  public:
    FuzzFields(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    unsigned char Byte();
    bool Flag() { return (Byte() & 1) != 0; }
    // One of 0 .. count - 1, from one byte.
    int Choice(int count) { return Byte() % count; }
    // Four bytes, low byte first.
    int Int();
    // The bytes up to the next zero byte, which is used up too.
    std::string Text();
    // A flag byte, then a text when it is set.
    std::optional<std::string> OptionalText();
    std::string Rest();

  private:
    std::string_view rest_;
};

// Bytes read as UTF-16 code units, two bytes each, low byte first; an odd last byte is
// dropped. Any unit can come out, lone surrogates included.
std::u16string UnitsOfPairs(std::string_view bytes);

}  // namespace zorvane::fuzz
