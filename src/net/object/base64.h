#pragma once

#include <string>

#include "text/bytes.h"

namespace zorvane {

// Standard Base64 (RFC 4648 section 4): "=" padding, no line breaks, any byte values.
std::string Base64Encode(const Bytes& bytes);

}  // namespace zorvane
