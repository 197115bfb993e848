/*
 * Splits a fuzz input front to back into typed arguments; rest_ is a view of the unread bytes, so
 * each call consumes what it reads and the order of calls decides which bytes feed which argument.
 */
#include "fuzz_fields.h"

namespace zorvane::fuzz {

unsigned char FuzzFields::Byte() {
    if (rest_.empty()) {
        // Past the end every byte reads as 0.
        return 0;
    }
    unsigned char byte = static_cast<unsigned char>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
}

int FuzzFields::Int() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        value |= static_cast<std::uint32_t>(Byte()) << shift;
    }
    // Low byte first: 01 00 00 00 gives 1, and FF FF FF FF gives -1.
    return static_cast<int>(value);
}

std::string FuzzFields::Text() {
    std::size_t end = rest_.find('\0');
    std::string text(rest_.substr(0, end));
    // With no zero byte the text takes all remaining bytes; otherwise the zero is consumed too.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return text;
}

std::optional<std::string> FuzzFields::OptionalText() {
    if (!Flag()) {
        return std::nullopt;
    }
    return Text();
}

std::string FuzzFields::Rest() {
    std::string text(rest_);
    rest_ = {};
    return text;
}

std::u16string UnitsOfPairs(std::string_view bytes) {
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Bytes 'A' 'B' give unit 0x4241; an odd last byte is never read.
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return units;
}

}  // namespace zorvane::fuzz
