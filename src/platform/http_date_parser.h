#pragma once

#include <cstdint>
#include <string_view>

namespace zorvane::platform {

// A calendar record of eight 16-bit fields in this order. Day of week counts from Sunday = 0.
struct CalendarRecord {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// Parses an HTTP date in any of its three forms, with spaces allowed around it:
//   RFC 1123  "Sat, 01 Jun 2019 03:47:42 GMT"
//   RFC 850   "Saturday, 01-Jun-19 03:47:42 GMT"  (years 00-49 are 2000-2049)
//   asctime   "Sat Jun  1 03:47:42 2019"
// The fields are taken as written, not range-checked beyond their digit counts. Text in any
// other form leaves the record untouched and gives false.
bool ParseHttpDateRecord(std::string_view text, CalendarRecord& record);

}  // namespace zorvane::platform
