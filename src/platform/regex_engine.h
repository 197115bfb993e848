#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The regular-expression engine behind RegexObject. It works on UTF-16 code units (not
// characters) with an ECMAScript-like dialect: \d \w \s \b are ASCII classes, \uhhhh and
// \xhh are code units, the dot matches anything but a line feed, multiline "^" and "$" stand
// at line feeds and carriage returns, and an empty match moves the next search on by one unit.
namespace zorvane::platform {

struct RegexSettings {
    bool ignoreCase = true;
    bool multiline = true;
    bool global = true;
};

// Where a match or a group stands in the subject, in UTF-16 units. Matches hold places
// rather than copies: a page's matches can cover most of the page, and copies of them
// would double what a large page costs.
struct RegexSpan {
    size_t begin = 0;
    size_t length = 0;

    std::u16string_view In(std::u16string_view subject) const {
        return subject.substr(std::min(begin, subject.size()), length);
    }
};

struct RegexMatch {
    RegexSpan value;
    // One per capturing group; empty for a group that took no part in the match.
    std::vector<RegexSpan> submatches;
};

class RegexEngine {
  public:
    // Bounds on one search. The compiled code counts its steps over the whole search and
    // stops at kMatchLimit: a list page needs a handful per match, and the limit ends any
    // search of the list pattern on a page at the size cap in a small part of the budget.
    // The interpreter, used only where the compiled code cannot run, counts per start
    // position and is bounded by depth and heap as well; there the budget below also holds
    // inside a search.
    static constexpr unsigned kMatchLimit = 1'000'000;
    static constexpr unsigned kDepthLimit = 1'000'000;
    static constexpr unsigned kHeapLimitKiB = 128 * 1024;
    // Many searches that each stay within those bounds could still add up to minutes, so
    // the iteration over one subject ends once this much time has gone; the clock is read
    // between searches.
    static constexpr std::chrono::milliseconds kExecuteBudget{1000};

    RegexEngine(std::u16string pattern, RegexSettings settings);
    ~RegexEngine();
    RegexEngine(const RegexEngine&) = delete;
    RegexEngine& operator=(const RegexEngine&) = delete;

    // False when the pattern was rejected.
    bool IsCompiled() const { return code_ != nullptr; }
    const std::u16string& Pattern() const { return pattern_; }
    const RegexSettings& Settings() const { return settings_; }

    // Every match in order (only the first unless global). When a search goes past the
    // bounds or the budget runs out, the iteration ends there: the matches found before are
    // kept and *cutOff (when given) is set, so that a caller can tell a subject that was not
    // read to its end from one with no more matches.
    std::vector<RegexMatch> Execute(std::u16string_view subject, bool* cutOff = nullptr) const;

  private:
    struct Code;
    std::u16string pattern_;
    RegexSettings settings_;
    std::unique_ptr<Code> code_;
};

}  // namespace zorvane::platform
