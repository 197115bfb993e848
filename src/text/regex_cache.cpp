/*
 * Keeps the eight most recently used compiled regular expressions, keyed by pattern and all three
 * settings, so that a repeated pattern skips compilation. A mutex serialises lookups and
 * insertions.
 */
#include "text/regex_cache.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace zorvane {
namespace {

constexpr size_t kKept = 8;

bool SameSettings(const platform::RegexSettings& a, const platform::RegexSettings& b) {
    return a.ignoreCase == b.ignoreCase && a.multiline == b.multiline && a.global == b.global;
}

}  // namespace

std::shared_ptr<const platform::RegexEngine> CompiledRegex(
    const std::u16string& pattern, const platform::RegexSettings& settings) {
    static std::mutex mutex;
    static std::vector<std::shared_ptr<const platform::RegexEngine>> recent;  // newest last
    std::lock_guard lock(mutex);
    auto found = std::find_if(recent.begin(), recent.end(), [&](const auto& engine) {
        return engine->Pattern() == pattern && SameSettings(engine->Settings(), settings);
    });
    if (found != recent.end()) {
        // A hit moves to the back, so the front always holds the least recently used entry.
        std::rotate(found, found + 1, recent.end());
        return recent.back();
    }
    // A pattern that fails to compile is still cached and returned, and IsCompiled tells such an
    // engine apart.
    auto engine = std::make_shared<const platform::RegexEngine>(pattern, settings);
    if (recent.size() == kKept) {
        recent.erase(recent.begin());
    }
    recent.push_back(engine);
    return engine;
}

}  // namespace zorvane
