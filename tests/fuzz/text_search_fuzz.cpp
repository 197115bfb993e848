/*
 * Fuzzes FindText, FindLastChar, ReplaceText, the case and space helpers and SplitText from one
 * fuzzed text, needle and start. Search results are compared with a plain reference search that
 * walks the text one character at a time. In it, a byte of 0x80 or more leads a two-byte
 * character, and ASCII letters fold only when case is ignored. Positions are 1-based, with -1 for
 * not found. The reference never reports a match that begins on a trailing byte.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "text/text_search.h"

// Input: a flag byte (ignore case), a four-byte start position, the needle and the
// replacement (each ended by a zero byte), then the text.
namespace {

using namespace zorvane;

bool IsLead(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The needle at `at`, folding ASCII letters but comparing a double-byte character exactly.
bool SameAt(std::string_view text, size_t at, std::string_view needle, bool ignoreCase) {
    if (at + needle.size() > text.size()) {
        return false;
    }
    for (size_t j = 0; j < needle.size(); ++j) {
        // When ignoring case, a lead byte and the byte after it are compared as a pair without
        // folding, so a double-byte character's second byte is not folded as if it were a letter.
        if (ignoreCase && IsLead(needle[j]) && j + 1 < needle.size()) {
            if (text.substr(at + j, 2) != needle.substr(j, 2)) {
                return false;
            }
            ++j;
        } else if ((ignoreCase ? Fold(text[at + j]) != Fold(needle[j])
                               : text[at + j] != needle[j])) {
            return false;
        }
    }
    return true;
}

// The search written plainly: one character at a time from the start position.
int ReferenceFind(std::string_view text, std::string_view needle, int start, bool ignoreCase) {
    // Any start below 1 counts as 1. Start 5 begins at offset 4.
    size_t at = start < 1 ? 0 : static_cast<size_t>(start) - 1;
    if (at >= text.size()) {
        return -1;
    }
    // An empty needle is reported at position 1 for any start inside the text, not at the start
    // itself.
    if (needle.empty()) {
        return 1;
    }
    for (; at < text.size(); at += IsLead(text[at]) ? 2 : 1) {
        // A lead byte in the last position has no follower, so the search ends there with no
        // match.
        if (IsLead(text[at]) && at + 1 == text.size()) {
            return -1;
        }
        if (SameAt(text, at, needle, ignoreCase)) {
            return static_cast<int>(at) + 1;
        }
    }
    return -1;
}

void CheckFind(std::string_view text, std::string_view needle, int start) {
    int exact = FindText(text, needle, start, false);
    int folded = FindText(text, needle, start, true);
    FUZZ_CHECK(exact == ReferenceFind(text, needle, start, false));
    FUZZ_CHECK(folded == ReferenceFind(text, needle, start, true));
    if (exact != -1) {
        // Folding only widens what matches, so the folded search finds the same match or an
        // earlier one.
        FUZZ_CHECK(folded != -1 && folded <= exact);
    }
    if (exact != -1 && !needle.empty()) {
        FUZZ_CHECK(text.substr(static_cast<size_t>(exact) - 1, needle.size()) == needle);
    }
    if (folded != -1 && !needle.empty()) {
        FUZZ_CHECK(
            EqualsIgnoreCase(text.substr(static_cast<size_t>(folded) - 1, needle.size()), needle));
    }
    FUZZ_CHECK(ContainsText(text, needle, false) == (FindText(text, needle, 1, false) != -1));
    FUZZ_CHECK(ContainsText(text, needle, true) == (FindText(text, needle, 1, true) != -1));
}

void CheckFindLastChar(std::string_view text, char c, int limit) {
    int found = FindLastChar(text, c, limit);
    int expected = -1;
    // Only character starts before the limit count, so a byte equal to c that trails a lead byte
    // is skipped. The last qualifying start wins.
    for (size_t at = 0; at < text.size() && static_cast<long long>(at) < limit;
         at += IsLead(text[at]) ? 2 : 1) {
        if (text[at] == c) {
            expected = static_cast<int>(at) + 1;
        }
    }
    FUZZ_CHECK(found == expected);
}

void CheckReplace(std::string_view text, std::string_view from, std::string_view to,
                  bool ignoreCase) {
    std::string replaced = ReplaceText(text, from, to, ignoreCase);
    size_t count = 0;
    if (!from.empty()) {
        // Counts matches that do not overlap by resuming right after each one. A match at 3 with a
        // two-byte needle resumes at 5.
        for (int pos = FindText(text, from, 1, ignoreCase); pos != -1;
             pos = FindText(text, from, pos + static_cast<int>(from.size()), ignoreCase)) {
            ++count;
        }
    }
    // Each replacement swaps from.size() bytes for to.size() bytes. For example, a text of 10 with
    // 2 matches of a 3-byte needle replaced by 1 byte gives 6, and both sides equal 12.
    FUZZ_CHECK(replaced.size() + count * from.size() == text.size() + count * to.size());
    FUZZ_CHECK(ReplaceText(text, from, from, false) == text);
}

void CheckCaseAndSpaces(std::string_view text) {
    std::string lower = ToLowerAscii(text);
    FUZZ_CHECK(lower.size() == text.size());
    FUZZ_CHECK(ToLowerAscii(lower) == lower);
    FUZZ_CHECK(EqualsIgnoreCase(text, lower));

    std::string trimmed = TrimSpaces(text);
    FUZZ_CHECK(text.find(trimmed) != std::string_view::npos);
    FUZZ_CHECK(TrimSpaces(trimmed) == trimmed);
    std::string removed = RemoveSpaces(text);
    FUZZ_CHECK(RemoveSpaces(removed) == removed);
    // The spaces left after trimming are the inner ones, so removing them from the trimmed text
    // gives the same result as removing them from the whole text.
    FUZZ_CHECK(RemoveSpaces(trimmed) == removed);
    FUZZ_CHECK(FindText(removed, " ") == -1);
}

// The pieces joined by the separator give the text back, less a separator at its very end.
void CheckSplit(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces = SplitText(text, separator);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        joined += (i == 0 ? "" : std::string(separator)) + pieces[i];
    }
    FUZZ_CHECK(joined == text || joined + std::string(separator) == text);
    FUZZ_CHECK(!text.empty() || pieces.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvane::fuzz::FuzzFields fields(data, size);
    bool ignoreCase = fields.Flag();
    int start = fields.Int();
    std::string needle = fields.Text();
    std::string replacement = fields.Text();
    std::string text = fields.Rest();
    CheckFind(text, needle, start);
    CheckFind(text, needle, 1);
    CheckFindLastChar(text, needle.empty() ? ':' : needle[0], start);
    CheckReplace(text, needle, replacement, ignoreCase);
    CheckCaseAndSpaces(text);
    CheckSplit(text, needle);
    return 0;
}
