#include "platform/regex_engine.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <chrono>

namespace zorvane::platform {

struct RegexEngine::Code {
    pcre2_code* code = nullptr;
    uint32_t groupCount = 0;
    ~Code() { pcre2_code_free(code); }
};

namespace {

PCRE2_SPTR Units(std::u16string_view text) {
    static const char16_t kEmpty[1] = {u'\0'};
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? kEmpty : text.data());
}

// A quantified anchor stays bare so that the pattern is still rejected.
bool IsQuantifierAt(std::u16string_view pattern, size_t at) {
    return at < pattern.size() &&
           std::u16string_view(u"*+?{").find(pattern[at]) != std::u16string_view::npos;
}

// In multiline mode the script engines' line anchors also stand next to a carriage return,
// while the dot still matches one. The engine knows only one newline convention for both,
// so each anchor outside a character class gets the carriage return added as an
// alternative. The unit after a backslash is never an anchor.
std::u16string AnchorsAtCarriageReturns(std::u16string_view pattern) {
    std::u16string out;
    out.reserve(pattern.size() + 16);
    bool inClass = false;
    for (size_t at = 0; at < pattern.size(); ++at) {
        char16_t c = pattern[at];
        if (c == u'\\' && at + 1 < pattern.size()) {
            out += c;
            out += pattern[++at];
        } else if (inClass) {
            inClass = c != u']';
            out += c;
        } else if (c == u'[') {
            inClass = true;
            out += c;
            // A "^" opening the class negates it; a "]" right after it closes an empty class.
            if (at + 1 < pattern.size() && pattern[at + 1] == u'^') {
                out += pattern[++at];
            }
        } else if ((c == u'^' || c == u'$') && !IsQuantifierAt(pattern, at + 1)) {
            out += c == u'^' ? u"(?:^|(?<=\\r))" : u"(?:$|(?=\\r))";
        } else {
            out += c;
        }
    }
    return out;
}

uint32_t CompileOptions(const RegexSettings& settings) {
    // ALT_BSUX: \uhhhh, \xhh; an empty class matches nothing; a reference to a group that
    // has not matched matches the empty text; $ without multiline only at the very end.
    uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF |
                       PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP;
    if (settings.ignoreCase) {
        options |= PCRE2_CASELESS;
    }
    if (settings.multiline) {
        // ALT_CIRCUMFLEX: "^" also matches after a line feed that ends the subject.
        options |= PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX;
    }
    return options;
}

// Every compiled pattern starts with this callout, which the engine calls at each position
// where a match is tried. The start-of-match scan still skips positions that cannot match,
// so a normal page costs a few calls, while a search that retries a long line from many
// positions is stopped once the iteration's time is up.
constexpr char16_t kDeadlineCallout[] = u"(?C1)";

// Whether an alternation stands at the top level, outside every group and class.
bool HasTopLevelAlternative(std::u16string_view pattern) {
    int depth = 0;
    bool inClass = false;
    for (size_t at = 0; at < pattern.size(); ++at) {
        char16_t c = pattern[at];
        if (c == u'\\') {
            ++at;
        } else if (inClass) {
            inClass = c != u']';
        } else if (c == u'[') {
            inClass = true;
        } else if (c == u'(' || c == u')') {
            depth += c == u'(' ? 1 : -1;
        } else if (c == u'|' && depth == 0) {
            return true;
        }
    }
    return false;
}

// The plain characters that open the pattern, each matched as itself exactly once.
size_t LeadingLiteralLength(std::u16string_view pattern) {
    constexpr std::u16string_view kSpecial = u"\\()[]{}^$.|?*+";
    size_t at = 0;
    while (at < pattern.size() && kSpecial.find(pattern[at]) == std::u16string_view::npos &&
           !IsQuantifierAt(pattern, at + 1)) {
        ++at;
    }
    return at;
}

// The callout goes behind the pattern's opening plain characters: a try that fails on them
// costs little, the search still skips straight to where they stand, and every try that gets
// further passes the callout. With a top-level alternative it opens the pattern instead.
std::u16string WithDeadlineCallout(std::u16string_view pattern) {
    size_t at = HasTopLevelAlternative(pattern) ? 0 : LeadingLiteralLength(pattern);
    std::u16string out(pattern.substr(0, at));
    out += kDeadlineCallout;
    out += pattern.substr(at);
    return out;
}

using Clock = std::chrono::steady_clock;

// The clock is read at every 16th tried position: reading it costs more than most tries.
// A page is at most a few megabytes, so 16 tries take a fraction of the budget at worst.
struct Deadline {
    Clock::time_point at;
    unsigned tries = 0;
};

int CheckDeadline(pcre2_callout_block*, void* data) {
    auto* deadline = static_cast<Deadline*>(data);
    if (++deadline->tries % 16 != 0) {
        return 0;
    }
    return Clock::now() < deadline->at ? 0 : PCRE2_ERROR_CALLOUT;
}

// The JIT's stack, made once per thread and reused by every search on it: making one maps
// and unmaps a megabyte each time.
class ThreadJitStack {
  public:
    ThreadJitStack() : stack_(pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr)) {}
    ~ThreadJitStack() { pcre2_jit_stack_free(stack_); }
    ThreadJitStack(const ThreadJitStack&) = delete;
    ThreadJitStack& operator=(const ThreadJitStack&) = delete;

    static pcre2_jit_stack* Get() {
        thread_local ThreadJitStack owner;
        return owner.stack_;
    }

  private:
    pcre2_jit_stack* stack_;
};

class MatchResources {
  public:
    MatchResources(pcre2_code* code, Deadline* deadline)
        : data_(pcre2_match_data_create_from_pattern(code, nullptr)),
          context_(pcre2_match_context_create(nullptr)),
          stack_(ThreadJitStack::Get()) {
        if (context_ != nullptr) {
            pcre2_set_match_limit(context_, RegexEngine::kMatchLimit);
            pcre2_set_depth_limit(context_, RegexEngine::kDepthLimit);
            pcre2_set_heap_limit(context_, RegexEngine::kHeapLimitKiB);
            pcre2_set_callout(context_, &CheckDeadline, deadline);
            if (stack_ != nullptr) {
                pcre2_jit_stack_assign(context_, nullptr, stack_);
            }
        }
    }
    ~MatchResources() {
        pcre2_match_context_free(context_);
        pcre2_match_data_free(data_);
    }
    MatchResources(const MatchResources&) = delete;
    MatchResources& operator=(const MatchResources&) = delete;

    bool IsReady() const { return data_ != nullptr && context_ != nullptr; }
    pcre2_match_data* Data() const { return data_; }
    pcre2_match_context* Context() const { return context_; }

  private:
    pcre2_match_data* data_;
    pcre2_match_context* context_;
    pcre2_jit_stack* stack_;
};

// Positive when a match was found; anything else (no match, a bound reached) ends the
// iteration.
int Search(const pcre2_code* code, const MatchResources& resources, std::u16string_view subject,
           size_t start) {
    int rc = pcre2_match(code, Units(subject), subject.size(), start, 0, resources.Data(),
                         resources.Context());
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        // The interpreter keeps its frames on the heap, bounded by the depth and heap limits.
        rc = pcre2_match(code, Units(subject), subject.size(), start, PCRE2_NO_JIT,
                         resources.Data(), resources.Context());
    }
    return rc;
}

RegexSpan Piece(const PCRE2_SIZE* ovector, size_t group) {
    PCRE2_SIZE begin = ovector[2 * group];
    PCRE2_SIZE end = ovector[2 * group + 1];
    if (begin == PCRE2_UNSET || end <= begin) {
        return {};
    }
    return {begin, end - begin};
}

RegexMatch MakeMatch(const PCRE2_SIZE* ovector, int rc, uint32_t groupCount) {
    RegexMatch match;
    match.value = Piece(ovector, 0);
    match.value.begin = ovector[0];  // an empty match keeps its place
    match.submatches.reserve(groupCount);
    for (uint32_t group = 1; group <= groupCount; ++group) {
        bool set = group < static_cast<uint32_t>(rc);
        match.submatches.push_back(set ? Piece(ovector, group) : RegexSpan{});
    }
    return match;
}

}  // namespace

RegexEngine::RegexEngine(std::u16string pattern, RegexSettings settings)
    : pattern_(std::move(pattern)), settings_(settings) {
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (context == nullptr) {
        return;
    }
    // Only a line feed ends a line, so the dot matches a carriage return.
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    std::u16string compiled =
        WithDeadlineCallout(settings_.multiline ? AnchorsAtCarriageReturns(pattern_) : pattern_);
    pcre2_code* code = pcre2_compile(Units(compiled), compiled.size(), CompileOptions(settings_),
                                     &error, &errorOffset, context);
    pcre2_compile_context_free(context);
    if (code == nullptr) {
        return;
    }
    code_ = std::make_unique<Code>();
    code_->code = code;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &code_->groupCount);
    // Without JIT support the interpreter runs the same searches, only slower.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
}

RegexEngine::~RegexEngine() = default;

std::vector<RegexMatch> RegexEngine::Execute(std::u16string_view subject) const {
    std::vector<RegexMatch> matches;
    if (!code_) {
        return matches;
    }
    Deadline deadline{Clock::now() + kExecuteBudget};
    MatchResources resources(code_->code, &deadline);
    if (!resources.IsReady()) {
        return matches;
    }
    size_t start = 0;
    while (start <= subject.size() && Clock::now() < deadline.at) {
        int rc = Search(code_->code, resources, subject, start);
        if (rc <= 0) {
            break;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(resources.Data());
        matches.push_back(MakeMatch(ovector, rc, code_->groupCount));
        if (!settings_.global) {
            break;
        }
        // After an empty match the next search starts one unit further on.
        start = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
    }
    return matches;
}

}  // namespace zorvane::platform
