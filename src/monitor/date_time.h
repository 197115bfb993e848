#pragma once

#include <string>
#include <string_view>

// The clock's dates: a calendar date-time, its label text, and HTTP dates.
namespace zorvane {

// A Gregorian date in the years 100 to 9999 and a time of day in whole seconds. Every field
// is clamped when it is made, so making one never fails.
class DateTime {
  public:
    DateTime(int year, int month, int day, int hour, int minute, int second);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    int Hour() const { return hour_; }
    int Minute() const { return minute_; }
    int Second() const { return second_; }

    bool operator==(const DateTime&) const = default;

  private:
    int year_, month_, day_, hour_, minute_, second_;
};

// Rolls over into the next (or previous) day, month and year; stays within the years
// 100 to 9999.
DateTime AddHours(const DateTime& time, int hours);

// "2019年6月1日11时47分42秒" in code page 936; trailing zero time fields are left out.
std::string DateTimeText(const DateTime& time);

// The date-time of an HTTP date as written (no time zone conversion). Text that is not an
// HTTP date gives the earliest date-time, 100-01-01 00:00:00.
DateTime ParseHttpDate(std::string_view text);

}  // namespace zorvane
