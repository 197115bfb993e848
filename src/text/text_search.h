#pragma once

#include <string>
#include <string_view>
#include <vector>

// Searching and small edits on code page 936 texts. Every search steps one character at a
// time: a byte of 0x80 or above starts a two-byte character, so a match never starts on a
// second byte. Positions count bytes from 1; a search that finds nothing gives -1.
namespace zorvane {

// First position of needle at or after startPosition (below 1 counts as 1). Only ASCII
// letters are folded when ignoreCase is set. An empty needle is found at position 1 as
// long as at least one byte is left from startPosition on.
int FindText(std::string_view text, std::string_view needle, int startPosition = 1,
             bool ignoreCase = false);

bool ContainsText(std::string_view text, std::string_view needle, bool ignoreCase = false);

// Position of the last character-aligned occurrence of the one-byte character c among the
// first `limit` bytes, or -1 (a limit of 0 or less finds nothing).
int FindLastChar(std::string_view text, char c, int limit);

// Replaces every occurrence of from, left to right and without overlap.
std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to,
                        bool ignoreCase = false);

std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Spaces are the ASCII space and the full-width space (A1 A1); nothing else.
std::string TrimSpaces(std::string_view text);
std::string RemoveSpaces(std::string_view text);

// Pieces between separators, in order. Empty pieces count, except that a separator at the
// very end gives no empty last piece; an empty text gives no pieces.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

}  // namespace zorvane
