/*
 * Fuzzes Base64Encode with arbitrary bytes and checks the output length, the alphabet, the padding
 * and a full round trip through a small local decoder.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "net/object/base64.h"

// Input: the bytes to encode.
namespace {

using namespace zorvane;

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Decodes well-formed padded Base64; the fuzz target only feeds it what the encoder made.
Bytes Decode(std::string_view text) {
    Bytes bytes;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') {
            break;
        }
        // Each digit adds 6 bits; once 8 or more are pending, the top 8 of them make one byte, and
        // any leftover bits at the end are dropped.
        bits = (bits << 6) | static_cast<unsigned>(kAlphabet.find(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<unsigned char>((bits >> count) & 0xFF));
        }
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, data + size);
    std::string text = Base64Encode(bytes);
    // Every started group of 3 bytes gives 4 characters: 4 bytes give 8.
    FUZZ_CHECK(text.size() == (size + 2) / 3 * 4);
    // Bytes short of a full last group: 4 bytes give 2 '=', 3 bytes give none.
    size_t padding = (3 - size % 3) % 3;
    std::string_view digits = std::string_view(text).substr(0, text.size() - padding);
    FUZZ_CHECK(digits.find_first_not_of(kAlphabet) == std::string_view::npos);
    FUZZ_CHECK(text.substr(digits.size()) == std::string(padding, '='));
    FUZZ_CHECK(Decode(text) == bytes);
    return 0;
}
