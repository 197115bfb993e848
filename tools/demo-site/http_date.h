#pragma once

#include <chrono>
#include <string>

namespace zorvane::demo {

// RFC 1123 date in GMT, as the Date header carries it: "Sat, 01 Jun 2019 03:47:42 GMT".
std::string HttpDate(std::chrono::system_clock::time_point when);

}  // namespace zorvane::demo
