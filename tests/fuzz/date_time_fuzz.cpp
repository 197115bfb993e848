/*
 * Fuzzes DateTime against a reference: arbitrary field values must be brought into a valid date,
 * AddHours must match hour steps on a plain second count, and DateTimeText must read back to the
 * same date. It also checks HTTP date parsing against the record parser. The reference turns dates
 * into seconds since 1970 and back with the civil-days formulas, which work on a year that starts
 * in March so that leap days fall at its end.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "monitor/date_time.h"
#include "platform/http_date_parser.h"

// Input: four bytes each for year, month, day, hour, minute, second and an hour offset, then
// a text to read as an HTTP date.
namespace {

using namespace zorvane;

// Days since 1970-01-01 of a proleptic Gregorian date, and back, in plain integer steps.
long long DaysFromCivil(long long y, long long m, long long d) {
    // January and February count as months 11 and 12 of the year before.
    y -= m <= 2 ? 1 : 0;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    // Day of the March-based year: January 1 (m = 1) gives (153 * 10 + 2) / 5 = 306.
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 traces to era 4 and day of era 135080; 4 * 146097 + 135080 = 719468, so the
    // result is 0.
    return era * 146097 + doe - 719468;
}

DateTime CivilFromSeconds(long long seconds) {
    // Floor division for negative counts: -1 gives day -1 and rest 86399, i.e. 1969-12-31
    // 23:59:59.
    long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    long long rest = seconds - days * 86400;
    long long z = days + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp < 10 ? mp + 3 : mp - 9;
    long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return DateTime(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d),
                    static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                    static_cast<int>(rest % 60));
}

long long SecondsOf(const DateTime& t) {
    return DaysFromCivil(t.Year(), t.Month(), t.Day()) * 86400 + t.Hour() * 3600LL +
           t.Minute() * 60LL + t.Second();
}

// AddHours worked out on a plain second count, held within the years 100 to 9999.
DateTime ReferenceAddHours(const DateTime& t, int hours) {
    const long long first = SecondsOf(DateTime(100, 1, 1, 0, 0, 0));
    const long long last = SecondsOf(DateTime(9999, 12, 31, 23, 59, 59));
    // Out-of-range results are held at the first or last second of years 100 to 9999, the range
    // CheckFields accepts.
    return CivilFromSeconds(std::clamp(SecondsOf(t) + hours * 3600LL, first, last));
}

void CheckFields(const DateTime& t) {
    FUZZ_CHECK(t.Year() >= 100 && t.Year() <= 9999 && t.Month() >= 1 && t.Month() <= 12);
    FUZZ_CHECK(t.Day() >= 1 && t.Hour() >= 0 && t.Hour() <= 23);
    FUZZ_CHECK(t.Minute() >= 0 && t.Minute() <= 59 && t.Second() >= 0 && t.Second() <= 59);
    // The day exists in its month.
    FUZZ_CHECK(CivilFromSeconds(SecondsOf(t)) == t);
}

// Reads the label back: numbers each followed by its two-byte unit, zero fields left out
// at the end.
void CheckText(const DateTime& t) {
    std::string text = DateTimeText(t);
    int fields[6] = {0, 0, 0, 0, 0, 0};
    int count = 0;
    size_t at = 0;
    while (at < text.size() && count < 6) {
        size_t digits = text.find_first_not_of("0123456789", at);
        // Each field needs at least one digit and must be followed by its two-byte unit.
        FUZZ_CHECK(digits != at && digits != std::string::npos && digits + 2 <= text.size());
        fields[count++] = std::stoi(text.substr(at, digits - at));
        at = digits + 2;
    }
    // Year, month and day are always written; left-out trailing fields read as 0 in the DateTime
    // below.
    FUZZ_CHECK(at == text.size() && count >= 3);
    FUZZ_CHECK(DateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]) == t);
}

void CheckHttpDate(const std::string& text) {
    platform::CalendarRecord record;
    bool parsed = platform::ParseHttpDateRecord(text, record);
    DateTime expected = parsed ? DateTime(record.year, record.month, record.day, record.hour,
                                          record.minute, record.second)
                               : DateTime(100, 1, 1, 0, 0, 0);
    FUZZ_CHECK(ParseHttpDate(text) == expected);
}

void CheckRoundTripThroughHttpDate(const DateTime& t) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // The weekday is always written as "Sun", so the check holds only when the parser accepts a
    // weekday that does not fit the date.
    std::snprintf(text, sizeof text, "Sun, %02d %s %04d %02d:%02d:%02d GMT", t.Day(),
                  kMonths[t.Month() - 1], t.Year(), t.Hour(), t.Minute(), t.Second());
    FUZZ_CHECK(ParseHttpDate(text) == t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvane::fuzz::FuzzFields fields(data, size);
    // Raw four-byte values of any sign; the DateTime constructor must turn them into a valid date,
    // which CheckFields checks.
    int year = fields.Int();
    int month = fields.Int();
    int day = fields.Int();
    int hour = fields.Int();
    int minute = fields.Int();
    int second = fields.Int();
    int hours = fields.Int();
    DateTime t(year, month, day, hour, minute, second);
    CheckFields(t);
    DateTime later = AddHours(t, hours);
    CheckFields(later);
    FUZZ_CHECK(later == ReferenceAddHours(t, hours));
    // Zero hours must leave the date unchanged.
    FUZZ_CHECK(AddHours(t, 0) == t);
    CheckText(t);
    CheckText(later);
    CheckRoundTripThroughHttpDate(t);
    CheckHttpDate(fields.Rest());
    return 0;
}
