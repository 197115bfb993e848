#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cookies kept as plain text by the caller: entries "name=value" separated by ";" on input
// (spaces ignored) and by "; " on output.
namespace zorvane {

// The first name=value pair of every "Set-Cookie: " line of a raw header block, as a list.
std::string CollectReceivedCookies(std::string_view headerBlock);

// Received entries replace sent ones of the same name; "name=deleted" removes the name.
// Both arguments lose their spaces; sent is left holding the merged list, which is returned.
std::string MergeCookies(std::string& sent, std::string& received);

// The text before the first "=" (or the whole entry), trimmed of spaces.
std::string CookieName(std::string_view entry);
bool HasCookieName(const std::vector<std::string>& list, std::string_view name);

// The items of text (cut at separator, or into characters) without exact repeats, joined by
// the separator.
std::string UniqueJoin(std::string_view text, std::string_view separator, bool bySeparator);

// One item per character: a double-byte character or a CR LF pair is one item.
std::vector<std::string> SplitCharacters(std::string_view text);

// 1-based position of the first item equal to text, or -1.
int IndexOfText(const std::vector<std::string>& list, std::string_view text);

}  // namespace zorvane
