#pragma once

// The list pattern that the program runs over every list page: the tip's ID, its time or
// date, and the rest of the entry's line.
namespace zorvane::bench {

inline constexpr const char* kListPattern =
    "<a href=\"/rpt/(\\d+)\" class=\"list-group-item\"><span class=\"badge.+\">"
    "(\\d+:\\d+:\\d+|\\d+-\\d+-\\d+)</span>(.+)";

// What a row's text column keeps of the pattern's third group: the text before this.
inline constexpr const char* kTextEnd = "</a>";

}  // namespace zorvane::bench
