#pragma once

#include <cstddef>

namespace zorvane::platform {

// The largest response body any reader keeps: far above a real page, and a bound on what a
// broken or hostile server can make the program hold.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;

}  // namespace zorvane::platform
