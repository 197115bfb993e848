#include "text/bytes.h"

#include <algorithm>

namespace zorvane {

std::string BytesToText(const Bytes& bytes) {
    auto end = std::find(bytes.begin(), bytes.end(), 0);
    return std::string(bytes.begin(), end);
}

Bytes TextToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace zorvane
