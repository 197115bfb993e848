#pragma once

#include <memory>
#include <string>

#include "platform/regex_engine.h"

namespace zorvane {

// Compiled patterns shared across the process: a page analysis compiles its pattern once,
// and every later analysis with the same pattern and settings reuses it. A few recent
// patterns are kept; the engines are immutable once compiled, so sharing them is safe.
std::shared_ptr<const platform::RegexEngine> CompiledRegex(const std::u16string& pattern,
                                                           const platform::RegexSettings& settings);

}  // namespace zorvane
