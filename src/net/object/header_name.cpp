/*
 * Returns a header line's name: the trimmed bytes before its first colon, using 1-based positions.
 */
#include "net/object/header_name.h"

#include "text/text_search.h"

namespace zorvane {

std::string HeaderName(std::string_view line) {
    int colon = FindText(line, ":");
    if (colon == -1) {
        return {};
    }
    return TrimSpaces(line.substr(0, static_cast<size_t>(colon) - 1));
}

}  // namespace zorvane
