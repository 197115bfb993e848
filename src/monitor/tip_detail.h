#pragma once

#include <string>

#include "text/bytes.h"

namespace zorvane {

// The article fragment of a detail page body (UTF-8): the code page 936 text between the
// line that opens the article and the one that opens the side column; empty when either
// marker is missing.
std::string CutDetailFragment(const Bytes& body);

// "内容页.html" in code page 936.
extern const char* const kDetailFileName;

}  // namespace zorvane
