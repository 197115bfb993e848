#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The demo site's tips. The newest pages hold live tips, one published every minute or so
// and derived from the clock alone, so that every request at the same moment sees the same
// list and a tip's ID keeps its text. Older pages hold an archive with dates instead of times.
namespace zorvane::demo {

inline constexpr int kTipsPerPage = 20;
inline constexpr int kLivePages = 6;
inline constexpr int kLastListPage = 12;

struct Tip {
    long long id = 0;
    std::string stamp;     // Beijing time "HH:MM:SS" when published today, else "YYYY-MM-DD"
    std::string postedAt;  // "YYYY-MM-DD HH:MM:SS", Beijing time
    std::string text;      // UTF-8, no markup
};

// The tips of list page `page` (1 is the newest), newest first; none outside 1..kLastListPage.
std::vector<Tip> TipsOnListPage(int page, std::chrono::system_clock::time_point now);

// A tip that has been published by `now`, by its ID.
std::optional<Tip> FindTip(long long id, std::chrono::system_clock::time_point now);

}  // namespace zorvane::demo
