/*
 * Keeps cookies as plain text lists. Received entries are gathered from Set-Cookie header lines
 * and then merged into the sent list: a received entry replaces a sent one of the same name, and
 * an "=deleted" entry drops that name. Lists are cut on ";", joined with "; " with the trailing
 * separator removed, and exact repeats are dropped as the final step.
 */
#include "net/inet/cookies.h"

#include <unordered_set>

#include "text/text_markers.h"
#include "text/text_search.h"

namespace zorvane {
namespace {

constexpr std::string_view kListSeparator = "; ";
constexpr std::string_view kDeletionMark = "=deleted";

// With attributes present, only the part up to the first ";" is kept, so "Set-Cookie: a=1; Path=/"
// gives "a=1"; otherwise the prefix is removed and the rest is trimmed.
std::string ReceivedCookieValue(std::string_view line) {
    if (ContainsText(line, ";")) {
        return TrimSpaces(TextBetween(line, "Set-Cookie:", ";"));
    }
    return TrimSpaces(ReplaceText(line, "Set-Cookie:", "", true));
}

void DropTrailing(std::string& text, size_t count) {
    // A text shorter than the separator is left untouched, so an empty list stays empty.
    text.resize(text.size() >= count ? text.size() - count : text.size());
}

bool IsDeletionMark(std::string_view entry) {
    return entry.ends_with(kDeletionMark);
}

}  // namespace

std::string CollectReceivedCookies(std::string_view headerBlock) {
    std::string result;
    for (const std::string& line : SplitText(headerBlock, "\r\n")) {
        // Only lines whose text before ": " is exactly "Set-Cookie" count; other headers and other
        // casings of that name are skipped.
        if (TextLeftOf(line, ": ") != "Set-Cookie") {
            continue;
        }
        result += ReceivedCookieValue(line);
        result += kListSeparator;
    }
    DropTrailing(result, kListSeparator.size());
    return result;
}

std::string MergeCookies(std::string& sent, std::string& received) {
    sent = RemoveSpaces(sent);
    received = RemoveSpaces(received);
    std::vector<std::string> working = SplitText(received, ";");
    // Example: sent "a=1; b=2" and received "b=3; a=deleted" give working [b=3, a=deleted]. Both
    // sent names are already present, so nothing is added, and dropping the deletion entry leaves
    // "b=3".
    for (const std::string& old : SplitText(sent, ";")) {
        if (!HasCookieName(working, CookieName(old))) {
            working.push_back(old);
        }
    }
    std::string text;
    for (const std::string& entry : working) {
        if (!IsDeletionMark(entry)) {
            text += entry;
            text += kListSeparator;
        }
    }
    DropTrailing(text, kListSeparator.size());
    sent = UniqueJoin(text, kListSeparator, true);
    return sent;
}

std::string CookieName(std::string_view entry) {
    int equals = FindText(entry, "=");
    if (equals == -1) {
        return TrimSpaces(entry);
    }
    // FindText positions are 1-based, so equals - 1 is the number of bytes before the "=".
    return TrimSpaces(entry.substr(0, static_cast<size_t>(equals) - 1));
}

bool HasCookieName(const std::vector<std::string>& list, std::string_view name) {
    for (const std::string& entry : list) {
        if (CookieName(entry) == name) {
            return true;
        }
    }
    return false;
}

std::string UniqueJoin(std::string_view text, std::string_view separator, bool bySeparator) {
    std::vector<std::string> items =
        bySeparator ? SplitText(text, separator) : SplitCharacters(text);
    // A set gives the same answer as searching the kept items, without the quadratic cost.
    std::unordered_set<std::string> kept;
    std::string result;
    for (const std::string& item : items) {
        if (kept.insert(item).second) {
            result += item;
            result += separator;
        }
    }
    DropTrailing(result, separator.size());
    return result;
}

std::vector<std::string> SplitCharacters(std::string_view text) {
    std::vector<std::string> items;
    for (size_t at = 0; at < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[at]);
        bool pair = at + 1 < text.size() && (c >= 0x81 || (c == '\r' && text[at + 1] == '\n'));
        size_t length = pair ? 2 : 1;
        items.emplace_back(text.substr(at, length));
        at += length;
    }
    return items;
}

int IndexOfText(const std::vector<std::string>& list, std::string_view text) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

}  // namespace zorvane
