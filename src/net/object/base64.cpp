/*
 * Encodes bytes as Base64 three at a time; a final group of one or two bytes is padded.
 */
#include "net/object/base64.h"

#include <array>

namespace zorvane {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void AppendGroup(std::string& out, unsigned b0, unsigned b1, unsigned b2) {
    // Each index is six bits: b0 without its low two; those two with b1's high four; b1's low four
    // with b2's high two; then b2's low six.
    out += kAlphabet[b0 >> 2];
    out += kAlphabet[((b0 & 3) << 4) + (b1 >> 4)];
    out += kAlphabet[((b1 & 15) << 2) + (b2 >> 6)];
    out += kAlphabet[b2 & 63];
}

}  // namespace

std::string Base64Encode(const Bytes& bytes) {
    std::string out;
    if (bytes.empty()) {
        return out;
    }
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        AppendGroup(out, bytes[i], bytes[i + 1], bytes[i + 2]);
    }
    size_t rest = bytes.size() - i;
    if (rest == 0) {
        return out;
    }
    // The last group is padded with zero bytes; "=" replaces the characters they produced.
    std::array<unsigned, 2> tail = {bytes[i], rest == 2 ? bytes[i + 1] : 0u};
    AppendGroup(out, tail[0], tail[1], 0);
    // Example: "Ma" (0x4D 0x61) leaves rest 2 and gives "TWEA" from the zero-padded group; its
    // last 3 - 2 = 1 character becomes "=", giving "TWE=".
    out.replace(out.size() - (3 - rest), 3 - rest, 3 - rest, '=');
    return out;
}

}  // namespace zorvane
