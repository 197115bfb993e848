#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

// A counted byte array: page bodies, file contents, request bodies.
using Bytes = std::vector<unsigned char>;

// The bytes up to the first zero byte, or all of them when there is none.
std::string BytesToText(const Bytes& bytes);

// The text's bytes without a terminator.
Bytes TextToBytes(std::string_view text);

}  // namespace zorvane
