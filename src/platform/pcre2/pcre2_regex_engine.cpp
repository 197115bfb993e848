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

using Clock = std::chrono::steady_clock;

// Without compiled code the interpreter restarts its step count at every start position, so
// the step limit alone does not bound a search that tries many of them. There the pattern is
// compiled with a callout before each item, and the callout ends the search when the budget
// is spent; it reads the clock at every 256th call, as a call costs far less than a reading.
struct Deadline {
    Clock::time_point at;
    unsigned calls = 0;
};

int CheckDeadline(pcre2_callout_block*, void* data) {
    auto* deadline = static_cast<Deadline*>(data);
    if (++deadline->calls % 256 != 0) {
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

// A search that needs more room than the thread's stack (a group repeated over a long line)
// runs once more on a larger one, made for it alone; past that it counts as cut off.
constexpr size_t kLargeJitStackBytes = 16 * 1024 * 1024;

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
            pcre2_jit_stack_assign(context_, nullptr, stack_);
        }
    }
    ~MatchResources() {
        pcre2_match_context_free(context_);
        pcre2_match_data_free(data_);
        if (large_ != nullptr) {
            pcre2_jit_stack_free(large_);
        }
    }
    MatchResources(const MatchResources&) = delete;
    MatchResources& operator=(const MatchResources&) = delete;

    bool IsReady() const { return data_ != nullptr && context_ != nullptr; }
    pcre2_match_data* Data() const { return data_; }
    pcre2_match_context* Context() const { return context_; }

    // Moves the searches on to the larger stack; false when they are on it already or it
    // cannot be made.
    bool UseLargeStack() {
        if (large_ != nullptr) {
            return false;
        }
        large_ = pcre2_jit_stack_create(32 * 1024, kLargeJitStackBytes, nullptr);
        if (large_ == nullptr) {
            return false;
        }
        pcre2_jit_stack_assign(context_, nullptr, large_);
        return true;
    }

  private:
    pcre2_match_data* data_;
    pcre2_match_context* context_;
    pcre2_jit_stack* stack_;
    pcre2_jit_stack* large_ = nullptr;
};

// Positive when a match was found, PCRE2_ERROR_NOMATCH when there is none; anything else
// (a bound reached) ends the iteration as cut off.
int Search(const pcre2_code* code, MatchResources& resources, std::u16string_view subject,
           size_t start) {
    int rc = pcre2_match(code, Units(subject), subject.size(), start, 0, resources.Data(),
                         resources.Context());
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT && resources.UseLargeStack()) {
        rc = pcre2_match(code, Units(subject), subject.size(), start, 0, resources.Data(),
                         resources.Context());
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

pcre2_code* Compile(std::u16string_view pattern, uint32_t options) {
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (context == nullptr) {
        return nullptr;
    }
    // Only a line feed ends a line, so the dot matches a carriage return.
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code =
        pcre2_compile(Units(pattern), pattern.size(), options, &error, &errorOffset, context);
    pcre2_compile_context_free(context);
    return code;
}

}  // namespace

RegexEngine::RegexEngine(std::u16string pattern, RegexSettings settings)
    : pattern_(std::move(pattern)), settings_(settings) {
    std::u16string compiled = settings_.multiline ? AnchorsAtCarriageReturns(pattern_) : pattern_;
    pcre2_code* code = Compile(compiled, CompileOptions(settings_));
    if (code == nullptr) {
        return;
    }
    if (pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) {
        // The interpreter runs the same searches, slower, and needs the deadline callouts.
        pcre2_code_free(code);
        code = Compile(compiled, CompileOptions(settings_) | PCRE2_AUTO_CALLOUT);
        if (code == nullptr) {
            return;
        }
    }
    code_ = std::make_unique<Code>();
    code_->code = code;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &code_->groupCount);
}

RegexEngine::~RegexEngine() = default;

std::vector<RegexMatch> RegexEngine::Execute(std::u16string_view subject, bool* cutOff) const {
    std::vector<RegexMatch> matches;
    bool stopped = false;
    if (code_) {
        Deadline deadline{Clock::now() + kExecuteBudget};
        MatchResources resources(code_->code, &deadline);
        stopped = !resources.IsReady();
        for (size_t start = 0; !stopped && start <= subject.size();) {
            if (Clock::now() >= deadline.at) {
                stopped = true;
                break;
            }
            int rc = Search(code_->code, resources, subject, start);
            if (rc <= 0) {
                stopped = rc != PCRE2_ERROR_NOMATCH;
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
    }
    if (cutOff != nullptr) {
        *cutOff = stopped;
    }
    return matches;
}

}  // namespace zorvane::platform
