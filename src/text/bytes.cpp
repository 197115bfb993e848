/*
 * Converts between byte arrays and strings, and cuts text at the first zero byte.
 */
#include "text/bytes.h"

#include <cstring>

namespace zorvane {

std::string BytesToText(const Bytes& bytes) {
    if (bytes.empty()) {
        return {};  // no data pointer to search
    }
    const auto* zero =
        static_cast<const unsigned char*>(std::memchr(bytes.data(), 0, bytes.size()));
    // For example, the bytes 'a', 'b', 0, 'c' give "ab". With no zero byte, the whole array is
    // kept.
    size_t length = zero ? static_cast<size_t>(zero - bytes.data()) : bytes.size();
    return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

Bytes TextToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace zorvane
