/*
 * Implements the clamped DateTime, hour arithmetic through the std::chrono calendar, the label
 * text and HTTP date parsing. The constructor clamps every field, and AddHours and ParseHttpDate
 * build their results through it, so they never yield an invalid date.
 */
#include "monitor/date_time.h"

#include <algorithm>
#include <chrono>

#include "platform/http_date_parser.h"

namespace zorvane {
namespace {

// The year range every DateTime is held to; AddHours also saturates at these bounds.
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;

// Code page 936 forms of 年 月 日 时 分 秒.
constexpr std::string_view kYear = "\xC4\xEA";
constexpr std::string_view kMonth = "\xD4\xC2";
constexpr std::string_view kDay = "\xC8\xD5";
constexpr std::string_view kHour = "\xCA\xB1";
constexpr std::string_view kMinute = "\xB7\xD6";
constexpr std::string_view kSecond = "\xC3\xEB";

// The last day of the given month, leap years included: (2019, 2) gives 28 and (2020, 2) gives 29.
int LastDayOfMonth(int year, int month) {
    using namespace std::chrono;
    return static_cast<int>(unsigned{
        year_month_day_last(std::chrono::year(year),
                            month_day_last(std::chrono::month(static_cast<unsigned>(month))))
            .day()});
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : year_(std::clamp(year, kMinYear, kMaxYear)),
      month_(std::clamp(month, 1, 12)),
      day_(std::clamp(day, 1, 31)),
      hour_(std::clamp(hour, 0, 23)),
      minute_(std::clamp(minute, 0, 59)),
      second_(std::clamp(second, 0, 59)) {
    // The day is clamped to 1 to 31 first and then to the month's length, so (2019, 2, 30) becomes
    // 28 February.
    day_ = std::min(day_, LastDayOfMonth(year_, month_));
}

DateTime AddHours(const DateTime& time, int hours) {
    using namespace std::chrono;
    auto days = sys_days(year_month_day(std::chrono::year(time.Year()),
                                        std::chrono::month(static_cast<unsigned>(time.Month())),
                                        std::chrono::day(static_cast<unsigned>(time.Day()))));
    // The time becomes seconds since the epoch, so any number of hours, negative included, rolls
    // over days, months and years. For example, 2019-12-31 20:00 plus 8 gives 2020-01-01 04:00.
    sys_seconds moment = days + std::chrono::hours(time.Hour()) +
                         std::chrono::minutes(time.Minute()) + std::chrono::seconds(time.Second()) +
                         std::chrono::hours(hours);
    // Bounds first: a moment far outside them would not fit the calendar's year type.
    const sys_seconds earliest = sys_days(std::chrono::year(kMinYear) / January / 1);
    const sys_seconds latest = sys_days(std::chrono::year(kMaxYear) / December / 31) + 86399s;
    if (moment > latest) {
        return DateTime(kMaxYear, 12, 31, 23, 59, 59);
    }
    if (moment < earliest) {
        return DateTime(kMinYear, 1, 1, 0, 0, 0);
    }
    // floor, not truncation: moments before 1970 are negative, and rounding down keeps the time of
    // day between 0 and 86399 seconds.
    auto day = floor<std::chrono::days>(moment);
    year_month_day date(day);
    hh_mm_ss clock(moment - day);
    return DateTime(static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                    static_cast<int>(unsigned{date.day()}), static_cast<int>(clock.hours().count()),
                    static_cast<int>(clock.minutes().count()),
                    static_cast<int>(clock.seconds().count()));
}

std::string DateTimeText(const DateTime& time) {
    std::string text = std::to_string(time.Year()) + std::string(kYear) +
                       std::to_string(time.Month()) + std::string(kMonth) +
                       std::to_string(time.Day()) + std::string(kDay);
    // Zero fields are dropped only from the end. 11:00:00 writes just the hour, while 11:00:05
    // still writes the zero minute before the seconds.
    if (time.Second() == 0 && time.Minute() == 0 && time.Hour() == 0) {
        return text;
    }
    text += std::to_string(time.Hour()) + std::string(kHour);
    if (time.Second() == 0 && time.Minute() == 0) {
        return text;
    }
    text += std::to_string(time.Minute()) + std::string(kMinute);
    if (time.Second() == 0) {
        return text;
    }
    return text + std::to_string(time.Second()) + std::string(kSecond);
}

DateTime ParseHttpDate(std::string_view text) {
    platform::CalendarRecord record;
    platform::ParseHttpDateRecord(text, record);  // a failed parse leaves the zeros
    // A zero month and day clamp up to 1, and a zero year clamps up to 100.
    return DateTime(record.year, record.month, record.day, record.hour, record.minute,
                    record.second);
}

}  // namespace zorvane
