#pragma once

#include <string_view>
#include <vector>

namespace zorvane::demo {

// Sample deal-tip texts in UTF-8: plain text, no markup, no line breaks.
const std::vector<std::string_view>& TipTexts();

}  // namespace zorvane::demo
