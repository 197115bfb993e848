/*
 * Searches and edits code page 936 text byte by byte, treating every byte from 0x80 as the first
 * of a two-byte character. FindText checks the start position and then dispatches. Case-sensitive
 * searches go to FindCaseSensitive, which uses string_view::find and then confirms the hit lies on
 * a character boundary. Folded searches go to FindStepping, which tries MatchesAt at each
 * boundary. ReplaceText, SplitText and ContainsText are built on FindText, and the space helpers
 * share SpaceLengthAt and CharLengthAt to step whole characters.
 */
#include "text/text_search.h"

#include <algorithm>

namespace zorvane {
namespace {

bool IsLeadByte(unsigned char c) {
    // Any high byte counts as a lead byte; the range of the following byte is not checked.
    return c >= 0x80;
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool MatchesAt(std::string_view text, size_t at, std::string_view needle, bool ignoreCase) {
    // A needle that would run past the text never matches, which also keeps the indexing below
    // inside the text.
    if (at + needle.size() > text.size()) {
        return false;
    }
    if (!ignoreCase) {
        return text.compare(at, needle.size(), needle) == 0;
    }
    // Folding steps by the needle's characters: the second byte of a double-byte character
    // is compared exactly, even where it has the value of an ASCII letter.
    for (size_t i = 0; i < needle.size(); ++i) {
        // A lead byte that is the needle's last byte has no partner, so it falls to the folding
        // branch and is compared alone.
        if (IsLeadByte(static_cast<unsigned char>(needle[i])) && i + 1 < needle.size()) {
            if (text.compare(at + i, 2, needle.substr(i, 2)) != 0) {
                return false;
            }
            ++i;
        } else if (FoldAscii(text[at + i]) != FoldAscii(needle[i])) {
            return false;
        }
    }
    return true;
}

// The character boundary at or after `from`, stepping from `boundary`, which is one.
size_t AdvanceBoundary(std::string_view text, size_t boundary, size_t from) {
    // Stepping from a known boundary can overshoot from when a two-byte character straddles it,
    // and the caller uses that overshoot to detect a hit on a second byte.
    while (boundary < from) {
        boundary += IsLeadByte(static_cast<unsigned char>(text[boundary])) ? 2 : 1;
    }
    return boundary;
}

// A lead byte standing last has no second byte and ends every search.
bool IsDanglingLead(std::string_view text, size_t at) {
    return at + 1 == text.size() && IsLeadByte(static_cast<unsigned char>(text[at]));
}

int FindCaseSensitive(std::string_view text, std::string_view needle, size_t start) {
    size_t boundary = start;
    // start is taken as a character boundary. Needle "A" in bytes B0 41 41: find gives 1, the
    // boundary steps from 0 to 2, which is not 1; find then resumes at 2, hits 2, and the result
    // is 3.
    while (boundary < text.size()) {
        size_t hit = text.find(needle, boundary);
        if (hit == std::string_view::npos) {
            return -1;
        }
        boundary = AdvanceBoundary(text, boundary, hit);
        if (boundary == hit) {
            return IsDanglingLead(text, hit) ? -1 : static_cast<int>(hit) + 1;
        }
    }
    return -1;
}

int FindStepping(std::string_view text, std::string_view needle, size_t start) {
    for (size_t at = start; at < text.size();) {
        if (IsDanglingLead(text, at)) {
            return -1;
        }
        if (MatchesAt(text, at, needle, true)) {
            return static_cast<int>(at) + 1;
        }
        // On a miss the scan steps over whole characters, so a match never starts on a second
        // byte.
        at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    }
    return -1;
}

}  // namespace

int FindText(std::string_view text, std::string_view needle, int startPosition, bool ignoreCase) {
    // A start past the end gives -1 before the empty needle is checked, so an empty needle in an
    // empty text is not found.
    size_t start = startPosition < 1 ? 0 : static_cast<size_t>(startPosition) - 1;
    if (start >= text.size()) {
        return -1;
    }
    if (needle.empty()) {
        return 1;
    }
    return ignoreCase ? FindStepping(text, needle, start) : FindCaseSensitive(text, needle, start);
}

bool ContainsText(std::string_view text, std::string_view needle, bool ignoreCase) {
    return FindText(text, needle, 1, ignoreCase) != -1;
}

int FindLastChar(std::string_view text, char c, int limit) {
    int found = -1;
    // limit counts bytes from the start. Scanning from byte 0 keeps the walk on boundaries, so a
    // 0x5C that is the second byte of a character is never reported.
    size_t end = std::min(text.size(), limit < 0 ? size_t{0} : static_cast<size_t>(limit));
    for (size_t at = 0; at < end;) {
        if (text[at] == c) {
            found = static_cast<int>(at) + 1;
        }
        at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    }
    return found;
}

std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to,
                        bool ignoreCase) {
    if (from.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    size_t copied = 0;
    // Each search restarts just past the last replacement, so replaced text is never searched
    // again. "aaa" with "aa" replaced by "b" gives "ba".
    int pos = FindText(text, from, 1, ignoreCase);
    while (pos != -1) {
        size_t at = static_cast<size_t>(pos) - 1;
        result.append(text.substr(copied, at - copied));
        result.append(to);
        copied = at + from.size();
        pos = FindText(text, from, static_cast<int>(copied) + 1, ignoreCase);
    }
    result.append(text.substr(copied));
    return result;
}

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    for (size_t at = 0; at < result.size(); ++at) {
        if (IsLeadByte(static_cast<unsigned char>(result[at]))) {
            ++at;  // a double-byte character passes through untouched
        } else {
            result[at] = FoldAscii(result[at]);
        }
    }
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Lengths must be equal; ASCII letters are folded and two-byte characters must match exactly.
    return a.size() == b.size() && MatchesAt(a, 0, b, true);
}

namespace {

size_t SpaceLengthAt(std::string_view text, size_t at) {
    if (text[at] == ' ') {
        return 1;
    }
    // A full-width space counts only when both of its bytes are present.
    if (at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xA1 &&
        static_cast<unsigned char>(text[at + 1]) == 0xA1) {
        return 2;
    }
    return 0;
}

size_t CharLengthAt(std::string_view text, size_t at) {
    // A lead byte at the very end counts as one byte, so the walks never step past the text.
    bool lead = IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
    return lead ? 2 : 1;
}

}  // namespace

std::string TrimSpaces(std::string_view text) {
    // begin starts at npos so that min picks the first non-space, and end follows the end of the
    // last non-space. A text of spaces only gives an empty result.
    size_t begin = std::string_view::npos;
    size_t end = 0;
    for (size_t at = 0; at < text.size();) {
        size_t space = SpaceLengthAt(text, at);
        size_t step = space ? space : CharLengthAt(text, at);
        if (!space) {
            begin = std::min(begin, at);
            end = at + step;
        }
        at += step;
    }
    return begin == std::string_view::npos ? std::string()
                                           : std::string(text.substr(begin, end - begin));
}

std::string RemoveSpaces(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t space = SpaceLengthAt(text, at);
        size_t step = space ? space : CharLengthAt(text, at);
        if (!space) {
            // Whole characters are kept, so a two-byte character is never split.
            result.append(text.substr(at, step));
        }
        at += step;
    }
    return result;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    size_t begin = 0;
    // Separators are always matched case-sensitively.
    int pos = FindText(text, separator, 1, false);
    while (pos != -1) {
        size_t at = static_cast<size_t>(pos) - 1;
        pieces.emplace_back(text.substr(begin, at - begin));
        begin = at + separator.size();
        pos = FindText(text, separator, static_cast<int>(begin) + 1, false);
    }
    // A separator ending the text adds no empty last piece. "a,,b," split at "," gives "a", "" and
    // "b".
    if (begin < text.size()) {
        pieces.emplace_back(text.substr(begin));
    }
    return pieces;
}

}  // namespace zorvane
