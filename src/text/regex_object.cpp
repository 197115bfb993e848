/*
 * Runs one regular expression over one subject and answers later questions from the stored result.
 * Create converts the code page 936 subject to UTF-16 and hands it to CreateOnUnits, which builds
 * the settings, gets an engine from the process-wide cache, keeps the subject and runs the engine
 * once into a shared const vector of matches. Every later query reads only subject_ and matches_:
 * Match turns a 1-based number into a pointer into that vector for MatchText, SubmatchText and
 * SubmatchCount. ReplaceMatches walks the matches in order, copying the gaps and expanding each
 * replacement through Expand, and texts are converted back to code page 936 on the way out.
 */
#include "text/regex_object.h"

#include <algorithm>
#include <utility>

#include "text/code_pages.h"
#include "text/regex_cache.h"
#include "text/text_markers.h"
#include "text/text_search.h"

namespace zorvane {
namespace {

// Only ASCII digits count, so a full-width digit after a dollar leaves the dollar literal.
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The group a "$" at `at` refers to, and how many digits name it: two digits when that
// group exists, else one, else none (the dollar is then literal).
std::pair<size_t, size_t> GroupReference(std::u16string_view text, size_t at, size_t groups) {
    // A dollar in the last unit, or one followed by a non-digit, names no group.
    if (at + 1 >= text.size() || !IsDigit(text[at + 1])) {
        return {0, 0};
    }
    size_t one = static_cast<size_t>(text[at + 1] - u'0');
    // Two digits win only when that group exists. With 3 groups, "$12" gives two = 12, which is
    // out of range, so it falls back to group 1 using one digit and the "2" stays literal; with 12
    // groups it takes group 12.
    if (at + 2 < text.size() && IsDigit(text[at + 2])) {
        size_t two = one * 10 + static_cast<size_t>(text[at + 2] - u'0');
        if (two >= 1 && two <= groups) {
            return {two, 2};
        }
    }
    // "$0" gives one = 0, which lies outside 1..groups, so it stays literal, as does any single
    // digit above the group count.
    return one >= 1 && one <= groups ? std::pair<size_t, size_t>{one, 1}
                                     : std::pair<size_t, size_t>{0, 0};
}

// Appends what "$" followed by its code at `at` stands for; returns the units used, or 0
// when the dollar is literal.
size_t ExpandDollar(std::u16string_view replacement, size_t at, std::u16string_view subject,
                    const platform::RegexMatch& match, std::u16string& out) {
    // References are checked against the groups this match actually captured.
    auto [group, digits] = GroupReference(replacement, at, match.submatches.size());
    if (digits > 0) {
        // group is 1-based; GroupReference returns digits above 0 only with group in 1..size, so
        // the index is in range.
        out += match.submatches[group - 1].In(subject);
        return 1 + digits;
    }
    // A lone dollar at the very end is literal.
    if (at + 1 >= replacement.size()) {
        return 0;
    }
    size_t begin = match.value.begin;
    switch (replacement[at + 1]) {
        case u'$':
            out += u'$';
            return 2;
        case u'&':
            out += match.value.In(subject);
            return 2;
        case u'`':
            // "$`" takes the subject from its start up to the match start.
            out += subject.substr(0, begin);
            return 2;
        case u'\'':
            // "$'" takes the subject from the match end; the min keeps substr's position within
            // the subject.
            out += subject.substr(std::min(subject.size(), begin + match.value.length));
            return 2;
        default:
            // Returning 0 makes Expand copy the dollar alone and treat the next unit as ordinary
            // text, so "$x" stays "$x".
            return 0;
    }
}

std::u16string Expand(std::u16string_view replacement, std::u16string_view subject,
                      const platform::RegexMatch& match) {
    std::u16string out;
    // Each step consumes either one expansion or one literal unit. For example, "$$1" gives "$1":
    // the "$$" is consumed as a pair before the digit is reached, and the "1" is then copied
    // literally.
    for (size_t at = 0; at < replacement.size();) {
        size_t used =
            replacement[at] == u'$' ? ExpandDollar(replacement, at, subject, match, out) : 0;
        if (used == 0) {
            out += replacement[at];
            used = 1;
        }
        at += used;
    }
    return out;
}

}  // namespace

// The subject is converted once here, so all match offsets afterwards count UTF-16 units of the
// converted text.
bool RegexObject::Create(std::string_view pattern, std::string_view subject,
                         std::optional<bool> caseSensitive, std::optional<bool> multiline,
                         std::optional<bool> global, std::optional<bool> convertQuoteMarks) {
    return CreateOnUnits(pattern, TextToUtf16(subject), caseSensitive, multiline, global,
                         convertQuoteMarks);
}

bool RegexObject::CreateOnUnits(std::string_view pattern, std::u16string subject,
                                std::optional<bool> caseSensitive, std::optional<bool> multiline,
                                std::optional<bool> global, std::optional<bool> convertQuoteMarks) {
    platform::RegexSettings settings;
    // With nothing given, ignoreCase is true (caseSensitive defaults to false), and multiline and
    // global are both on.
    settings.ignoreCase = !caseSensitive.value_or(false);
    settings.multiline = multiline.value_or(true);
    settings.global = global.value_or(true);
    // Earlier results are dropped first, so after a rejected pattern MatchCount is 0 rather than a
    // count left over from the previous subject.
    engine_.reset();
    matches_.reset();
    cutOff_ = false;

    // Quote marks are converted on the code page 936 pattern bytes, before the UTF-16 conversion.
    std::string text =
        convertQuoteMarks.value_or(false) ? ConvertQuoteMarks(pattern) : std::string(pattern);
    // An equal pattern with equal settings can be served from the cache instead of being compiled
    // again.
    engine_ = CompiledRegex(TextToUtf16(text), settings);
    subject_ = std::move(subject);
    if (!engine_->IsCompiled()) {
        return false;
    }
    // Execute runs once over the whole subject and may set cutOff_; the vector is shared as const
    // and is not changed afterwards.
    matches_ = std::make_shared<const std::vector<platform::RegexMatch>>(
        engine_->Execute(subject_, &cutOff_));
    return true;
}

std::string RegexObject::GetPattern() const {
    // Before any Create there is no engine and the result is empty. Otherwise it is the engine's
    // pattern, after any quote-mark conversion.
    return engine_ ? Utf16ToText(engine_->Pattern()) : std::string();
}

std::string RegexObject::ReplaceMatches(std::string_view replacement) const {
    // Without a successful Create the result is empty, not the subject.
    if (!matches_) {
        return {};
    }
    std::u16string with = TextToUtf16(replacement);
    std::u16string out;
    // copied marks how much of subject_ is already in out. For example, subject "a1b2", pattern
    // "\d" and replacement "<$&>" give the gaps "a" and "b" and the expansions "<1>" and "<2>",
    // producing "a<1>b<2>".
    size_t copied = 0;
    for (const platform::RegexMatch& match : *matches_) {
        size_t begin = match.value.begin;
        out.append(subject_, copied, begin - copied);
        out += Expand(with, subject_, match);
        copied = begin + match.value.length;
    }
    // This appends the text after the last match; with no matches the whole subject comes back.
    out.append(subject_, copied);
    return Utf16ToText(out);
}

int RegexObject::MatchCount() const {
    return matches_ ? static_cast<int>(matches_->size()) : 0;
}

const platform::RegexMatch* RegexObject::Match(int matchIndex) const {
    // Numbers are 1-based; 0, negatives and numbers past the count all give null.
    if (!matches_ || matchIndex < 1 || matchIndex > MatchCount()) {
        return nullptr;
    }
    return &(*matches_)[static_cast<size_t>(matchIndex) - 1];
}

int RegexObject::FindAgain(const std::string& text, int firstIndex) const {
    // The index counts UTF-16 units but is taken as a byte position, as callers expect.
    int found = FindText(Utf16ToText(subject_), text, firstIndex, engine_->Settings().ignoreCase);
    // FindText's 1-based position becomes 0-based and its -1 becomes -2; a hit at position 5 gives
    // 4.
    return found == -1 ? -2 : found - 1;
}

std::string RegexObject::MatchText(int matchIndex, int* position, bool wantPosition) const {
    const platform::RegexMatch* match = Match(matchIndex);
    std::string text = match ? Utf16ToText(match->value.In(subject_)) : std::string();
    // The position is written only when it is asked for and a pointer is given. An unknown match
    // number writes -2.
    if (wantPosition && position != nullptr) {
        *position = match ? FindAgain(text, static_cast<int>(match->value.begin)) : -2;
    }
    return text;
}

std::string RegexObject::SubmatchText(int matchIndex, int submatchIndex, int* position,
                                      bool wantPosition) const {
    const platform::RegexMatch* match = Match(matchIndex);
    // A submatch number outside 1 to this match's group count gives an empty text, and -2 when a
    // position is wanted.
    bool inRange = match && submatchIndex >= 1 &&
                   static_cast<size_t>(submatchIndex) <= match->submatches.size();
    std::string text =
        inRange
            ? Utf16ToText(match->submatches[static_cast<size_t>(submatchIndex) - 1].In(subject_))
            : std::string();
    // The search for a submatch's text starts from the whole match's begin, not from the group's
    // own.
    if (wantPosition && position != nullptr) {
        *position = inRange ? FindAgain(text, static_cast<int>(match->value.begin)) : -2;
    }
    return text;
}

int RegexObject::SubmatchCount() const {
    // The count comes from match 1, so with no matches it is 0 even when the pattern has groups.
    const platform::RegexMatch* first = Match(1);
    return first ? static_cast<int>(first->submatches.size()) : 0;
}

}  // namespace zorvane
