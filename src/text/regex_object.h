#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com_library.h"
#include "platform/regex_engine.h"

namespace zorvane {

// Runs a regular expression over a text once and hands out the matches and their
// sub-matches by 1-based number. Texts are code page 936; the engine works on UTF-16.
// Nothing reports an error: failures give false, 0 or an empty text.
class RegexObject {
  public:
    RegexObject() = default;

    // Case is ignored, and multiline and global mode are on, unless given otherwise.
    // False when the pattern is rejected. Replaces whatever an earlier call kept.
    bool Create(std::string_view pattern, std::string_view subject,
                std::optional<bool> caseSensitive = {}, std::optional<bool> multiline = {},
                std::optional<bool> global = {}, std::optional<bool> convertQuoteMarks = {});

    // Create on a subject given as UTF-16 units, as TextToUtf16 gives them: for a caller
    // that has the text in that form already.
    bool CreateOnUnits(std::string_view pattern, std::u16string subject,
                       std::optional<bool> caseSensitive = {}, std::optional<bool> multiline = {},
                       std::optional<bool> global = {}, std::optional<bool> convertQuoteMarks = {});

    std::string GetPattern() const;

    // The subject with the kept matches replaced. In the replacement, $1..$99, $&, $`, $'
    // and $$ stand for a group, the match, the text before and after it, and a dollar.
    std::string ReplaceMatches(std::string_view replacement = {}) const;

    int MatchCount() const;

    // The match's text. With wantPosition, *position gets the 0-based byte offset where the
    // text is found again in the subject, searching from the match's index, or -2.
    std::string MatchText(int matchIndex, int* position, bool wantPosition) const;
    std::string SubmatchText(int matchIndex, int submatchIndex, int* position,
                             bool wantPosition) const;

    // The number of capturing groups, read from the first match; 0 when nothing matched.
    int SubmatchCount() const;

    // True when the last Create stopped before the end of the subject because a search went
    // past the engine's bounds or its time ran out: the matches kept are then only those
    // found before, and "no match" does not mean the subject holds none.
    bool WasCutOff() const { return cutOff_; }

  private:
    const platform::RegexMatch* Match(int matchIndex) const;
    int FindAgain(const std::string& text, int firstIndex) const;

    // Declared first so that it is set up before, and torn down after, the references.
    platform::ComScope com_;
    std::shared_ptr<const platform::RegexEngine> engine_;
    std::shared_ptr<const std::vector<platform::RegexMatch>> matches_;
    std::u16string subject_;
    bool cutOff_ = false;
};

}  // namespace zorvane
