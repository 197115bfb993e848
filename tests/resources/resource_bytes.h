#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "text/bytes.h"

namespace zorvane {

// The whole content of a file under resources/ in the source tree; empty when unreadable.
inline Bytes ReadResource(const std::string& name) {
    std::ifstream in(std::string(ZORVANE_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::uint32_t ReadLe16(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}

inline std::uint32_t ReadLe32(const Bytes& bytes, std::size_t at) {
    return ReadLe16(bytes, at) | ReadLe16(bytes, at + 2) << 16;
}

// True when the bytes hold `marker` anywhere in [from, to).
inline bool HoldsMarker(const Bytes& bytes, std::string_view marker, std::size_t from = 0,
                        std::size_t to = SIZE_MAX) {
    to = std::min(to, bytes.size());
    for (std::size_t at = from; at + marker.size() <= to; ++at) {
        if (std::equal(marker.begin(), marker.end(), bytes.begin() + at)) {
            return true;
        }
    }
    return false;
}

}  // namespace zorvane
