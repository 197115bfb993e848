#pragma once

#include <string>

namespace zorvane::platform {

// ICU's name for a Windows code page number (0 and 936 are the same table), or an empty
// text for numbers that cannot name one.
std::string IcuCodePageName(int codePage);

}  // namespace zorvane::platform
