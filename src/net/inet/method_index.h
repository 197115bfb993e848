#pragma once

#include <string>

namespace zorvane {

// The verb table shared by both request routines: 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS,
// 5 DELETE, 6 TRACE, 7 CONNECT.
int ClampMethodIndex(int method);  // below 0 or above 7 -> 0
std::string MethodVerb(int method);

}  // namespace zorvane
