/*
 * Fuzzes ParseHttpDateRecord in two ways: fields drawn from the input are written in one of three
 * date forms and must parse back to the same record, and the remaining text must parse the same in
 * upper case and leave the record untouched on failure. The field bytes come first, so
 * CheckWritten must run before Rest takes what is left.
 */
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "platform/http_date_parser.h"

// Input: a form byte (0 to 2), bytes for weekday, day, month, year (two), hour, minute,
// second and the spaces around, then a text to parse as it is. The fields are written in
// the chosen form and must be read back; the text must parse the same in any letter case.
namespace {

using zorvane::platform::CalendarRecord;
using zorvane::platform::ParseHttpDateRecord;

constexpr std::array<const char*, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool Same(const CalendarRecord& a, const CalendarRecord& b) {
    return a.year == b.year && a.month == b.month && a.dayOfWeek == b.dayOfWeek && a.day == b.day &&
           a.hour == b.hour && a.minute == b.minute && a.second == b.second &&
           a.milliseconds == b.milliseconds;
}

// Every field is set to 0xBEEF, a value above every range CheckText accepts, so any field a failed
// parse writes is caught.
CalendarRecord Sentinel() {
    CalendarRecord record;
    record.year = record.month = record.dayOfWeek = record.day = 0xBEEF;
    record.hour = record.minute = record.second = record.milliseconds = 0xBEEF;
    return record;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        // Only ASCII letters change; all other bytes stay as they are.
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return text;
}

void CheckText(const std::string& text) {
    CalendarRecord record = Sentinel();
    bool parsed = ParseHttpDateRecord(text, record);
    if (!parsed) {
        FUZZ_CHECK(Same(record, Sentinel()));
    } else {
        FUZZ_CHECK(record.month >= 1 && record.month <= 12 && record.dayOfWeek <= 6);
        // Day, hour, minute and second are bounded only by two digits, not by the calendar.
        FUZZ_CHECK(record.day <= 99 && record.hour <= 99 && record.minute <= 99);
        FUZZ_CHECK(record.second <= 99 && record.year <= 9999 && record.milliseconds == 0);
    }
    CalendarRecord upper = Sentinel();
    FUZZ_CHECK(ParseHttpDateRecord(Upper(text), upper) == parsed);
    // The upper-case reading must match in its result and in every field.
    FUZZ_CHECK(Same(upper, record));
}

// Writes the record's fields in one of the three forms; the expected record gets the year
// as the parser reads it back.
std::string Written(int form, CalendarRecord& expected) {
    char text[96];
    const auto& r = expected;
    const char* month = kMonths[r.month - 1];
    if (form == 0) {
        // Form 0: "Sun, 06 Nov 1994 08:49:37 GMT" style, with a four-digit year.
        std::snprintf(text, sizeof text, "%s, %02u %s %04u %02u:%02u:%02u GMT",
                      kShortDays[r.dayOfWeek], r.day, month, r.year, r.hour, r.minute, r.second);
    } else if (form == 1) {
        // Form 1 writes the year in two digits, weekday in full; 1987 gives 87 and reads back as
        // 1987, while 1949 gives 49 and reads back as 2049.
        unsigned twoDigits = r.year % 100;
        std::snprintf(text, sizeof text, "%s, %02u-%s-%02u %02u:%02u:%02u GMT",
                      kLongDays[r.dayOfWeek], r.day, month, twoDigits, r.hour, r.minute, r.second);
        expected.year =
            static_cast<std::uint16_t>(twoDigits < 50 ? 2000 + twoDigits : 1900 + twoDigits);
    } else {
        // Form 2: month before day, day padded with a space to two places, year last, no zone.
        std::snprintf(text, sizeof text, "%s %s %2u %02u:%02u:%02u %04u", kShortDays[r.dayOfWeek],
                      month, r.day, r.hour, r.minute, r.second, r.year);
    }
    return text;
}

void CheckWritten(zorvane::fuzz::FuzzFields& fields) {
    int form = fields.Choice(3);
    CalendarRecord expected;
    expected.dayOfWeek = static_cast<std::uint16_t>(fields.Choice(7));
    expected.day = static_cast<std::uint16_t>(fields.Choice(100));
    expected.month = static_cast<std::uint16_t>(fields.Choice(12) + 1);
    // Two bytes, low first, modulo 10000, so years run from 0 to 9999.
    expected.year = static_cast<std::uint16_t>((fields.Byte() | fields.Byte() << 8) % 10000);
    expected.hour = static_cast<std::uint16_t>(fields.Choice(100));
    expected.minute = static_cast<std::uint16_t>(fields.Choice(100));
    expected.second = static_cast<std::uint16_t>(fields.Choice(100));
    // Zero to three spaces on each side, which the parser must skip.
    std::string before(static_cast<size_t>(fields.Choice(4)), ' ');
    std::string after(static_cast<size_t>(fields.Choice(4)), ' ');
    std::string text = before + Written(form, expected) + after;
    CalendarRecord record = Sentinel();
    // Every written form must parse, including days and times past their calendar ranges, up to
    // 99.
    FUZZ_CHECK(ParseHttpDateRecord(text, record));
    FUZZ_CHECK(Same(record, expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvane::fuzz::FuzzFields fields(data, size);
    CheckWritten(fields);
    // Whatever is left after the written fields is parsed as it is.
    CheckText(fields.Rest());
    return 0;
}
