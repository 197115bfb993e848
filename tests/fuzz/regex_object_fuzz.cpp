#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "text/code_pages.h"
#include "text/regex_object.h"
#include "text/text_markers.h"
#include "text/text_search.h"

// Input: one byte per optional setting of Create (case-sensitive, multiline, global, convert
// quote marks: 0 left out, 1 false, 2 true, by the byte mod 3), the pattern and the
// replacement (each ended by a zero byte), then the subject.
namespace {

using namespace zorvane;

std::optional<bool> Setting(zorvane::fuzz::FuzzFields& fields) {
    switch (fields.Choice(3)) {
        case 0:
            return std::nullopt;
        case 1:
            return false;
        default:
            return true;
    }
}

// The subject as the object sees it: through UTF-16 and back.
std::string RoundTrip(std::string_view text) {
    return Utf16ToText(TextToUtf16(text));
}

void CheckFailed(const RegexObject& regex) {
    int position = 7;
    FUZZ_CHECK(regex.MatchCount() == 0);
    FUZZ_CHECK(regex.SubmatchCount() == 0);
    FUZZ_CHECK(regex.MatchText(1, &position, true).empty() && position == -2);
    FUZZ_CHECK(regex.SubmatchText(1, 1, nullptr, false).empty());
    FUZZ_CHECK(regex.ReplaceMatches("x").empty());
}

// Where the object says it found a text again, that text is there.
void CheckPosition(const std::string& subject, const std::string& text, int position,
                   bool ignoreCase) {
    FUZZ_CHECK(position == -2 || (position >= 0 && static_cast<size_t>(position) < subject.size()));
    if (position >= 0) {
        std::string_view found = std::string_view(subject).substr(position, text.size());
        FUZZ_CHECK(ignoreCase ? EqualsIgnoreCase(found, text) : found == text);
    }
}

void CheckMatches(const RegexObject& regex, const std::string& subject, bool global,
                  bool ignoreCase) {
    int count = regex.MatchCount();
    FUZZ_CHECK(count >= 0 && static_cast<size_t>(count) <= TextToUtf16(subject).size() + 1);
    FUZZ_CHECK(global || count <= 1);
    int groups = regex.SubmatchCount();
    FUZZ_CHECK(count > 0 || groups == 0);
    for (int i = 1; i <= std::min(count, 8); ++i) {
        int position = 0;
        std::string match = regex.MatchText(i, &position, true);
        FUZZ_CHECK(match.size() <= subject.size());
        CheckPosition(subject, match, position, ignoreCase);
        for (int k = 1; k <= std::min(groups, 4); ++k) {
            std::string submatch = regex.SubmatchText(i, k, &position, true);
            FUZZ_CHECK(submatch.size() <= subject.size());
            CheckPosition(subject, submatch, position, ignoreCase);
        }
        FUZZ_CHECK(regex.SubmatchText(i, groups + 1, nullptr, false).empty());
        FUZZ_CHECK(regex.SubmatchText(i, 0, nullptr, false).empty());
    }
    FUZZ_CHECK(regex.MatchText(0, nullptr, false).empty());
    FUZZ_CHECK(regex.MatchText(count + 1, nullptr, false).empty());
}

void CheckReplace(const RegexObject& regex, const std::string& subject,
                  const std::string& replacement) {
    // Every match put back as itself gives the subject back.
    FUZZ_CHECK(regex.ReplaceMatches("$&") == subject);
    // "$`" and "$'" repeat the subject per match, so the output grows with matches x length;
    // keep each run small.
    size_t units = TextToUtf16(subject).size() + 1;
    size_t matches = static_cast<size_t>(regex.MatchCount());
    if (matches * units * (replacement.size() + 1) < 4'000'000) {
        regex.ReplaceMatches(replacement);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvane::fuzz::FuzzFields fields(data, size);
    std::optional<bool> caseSensitive = Setting(fields);
    std::optional<bool> multiline = Setting(fields);
    std::optional<bool> global = Setting(fields);
    std::optional<bool> convertQuoteMarks = Setting(fields);
    std::string pattern = fields.Text();
    std::string replacement = fields.Text();
    std::string subject = fields.Rest();

    RegexObject regex;
    FUZZ_CHECK(regex.GetPattern().empty() && regex.MatchCount() == 0);
    bool created =
        regex.Create(pattern, subject, caseSensitive, multiline, global, convertQuoteMarks);
    std::string written = convertQuoteMarks.value_or(false) ? ConvertQuoteMarks(pattern) : pattern;
    FUZZ_CHECK(regex.GetPattern() == RoundTrip(written));
    if (!created) {
        CheckFailed(regex);
        return 0;
    }
    std::string seen = RoundTrip(subject);
    CheckMatches(regex, seen, global.value_or(true), !caseSensitive.value_or(false));
    CheckReplace(regex, seen, replacement);
    return 0;
}
