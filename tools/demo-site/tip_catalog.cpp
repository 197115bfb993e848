/*
 * Computes tip lists and single tips from a time point alone, with no stored state. List positions
 * below kLivePages * kTipsPerPage map to live tips counted back from the newest published minute;
 * later positions map to archive tips counted back from yesterday. FindTip inverts both ID
 * schemes: archive IDs run 1..kArchiveCount, live IDs are kLiveIdBase plus the minute number.
 */
#include "demo-site/tip_catalog.h"

#include <cstdio>
#include <ctime>

#include "demo-site/tip_texts.h"

namespace zorvane::demo {
namespace {

// (12 - 6) pages of 20 give 120 archive tips.
constexpr long long kArchiveCount = (kLastListPage - kLivePages) * kTipsPerPage;
constexpr long long kLiveIdBase = 1000000;          // live IDs lie far above archive IDs
constexpr long long kLiveDetailMinutes = 7 * 1440;  // how long a live tip's page stays up
constexpr long long kBeijingOffset = 8 * 3600;
constexpr long long kDay = 86400;

long long FloorDiv(long long a, long long b) {
    // Rounds toward minus infinity, e.g. FloorDiv(-1, 60) is -1 where -1 / 60 is 0, so times
    // before the epoch still fall in the right minute and day.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

long long Seconds(std::chrono::system_clock::time_point when) {
    return std::chrono::floor<std::chrono::seconds>(when.time_since_epoch()).count();
}

std::tm BeijingTime(long long seconds) {
    // Shifting by the UTC+8 offset and reading the result as UTC gives Beijing wall-clock fields
    // regardless of the process time zone.
    const std::time_t t = static_cast<std::time_t>(seconds + kBeijingOffset);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

std::string Format(long long seconds, const char* format) {
    const std::tm tm = BeijingTime(seconds);
    // 32 bytes hold the longest format used, "YYYY-MM-DD HH:MM:SS" at 19 characters.
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

long long BeijingDay(long long seconds) {
    return FloorDiv(seconds + kBeijingOffset, kDay);
}

std::string_view TextFor(long long n) {
    const auto& texts = TipTexts();
    const long long size = static_cast<long long>(texts.size());
    // The double modulo keeps the index in range for negative n, e.g. n = -1 with size 50 gives
    // 49.
    return texts[static_cast<size_t>(((n % size) + size) % size)];
}

// Live tip number m goes out at a varying second of minute m.
long long PublishedAt(long long m) {
    // The offset is 7m mod 60 seconds, e.g. minute 10 goes out at second 10, since 70 mod 60 is
    // 10.
    return m * 60 + ((m * 7) % 60 + 60) % 60;
}

long long NewestLiveMinute(long long now) {
    const long long minute = FloorDiv(now, 60);
    // If this minute's tip is not out yet, e.g. at second 5 of a minute whose offset is 10, the
    // newest is the previous minute's.
    return PublishedAt(minute) <= now ? minute : minute - 1;
}

Tip LiveTip(long long m, long long now) {
    const long long posted = PublishedAt(m);
    // Tips from the current Beijing day show a time, older ones only the date.
    const bool today = BeijingDay(posted) == BeijingDay(now);
    return {kLiveIdBase + m, Format(posted, today ? "%H:%M:%S" : "%Y-%m-%d"),
            Format(posted, "%Y-%m-%d %H:%M:%S"), std::string(TextFor(m))};
}

// Archive tip j (0 is the newest) is from j / kTipsPerPage + 1 days before today.
Tip ArchiveTip(long long j, long long now) {
    const long long dayStart = BeijingDay(now) * kDay - kBeijingOffset;
    // Starts at 20:00 of the tip's day and goes 420 s back per index: j = 0 is yesterday 20:00, j
    // = 19 yesterday 17:47, j = 20 two days back at 17:40.
    const long long posted = dayStart - (j / kTipsPerPage + 1) * kDay + 20 * 3600 - j * 420;
    // IDs count down from kArchiveCount, so the newest archive tip has ID 120 and the oldest 1;
    // texts are picked 7 apart from offset 3.
    return {kArchiveCount - j, Format(posted, "%Y-%m-%d"), Format(posted, "%Y-%m-%d %H:%M:%S"),
            std::string(TextFor(j * 7 + 3))};
}

}  // namespace

std::vector<Tip> TipsOnListPage(int page, std::chrono::system_clock::time_point now) {
    std::vector<Tip> tips;
    // Out-of-range pages give an empty list rather than an error.
    if (page < 1 || page > kLastListPage) {
        return tips;
    }
    const long long seconds = Seconds(now);
    const long long first = static_cast<long long>(page - 1) * kTipsPerPage;
    for (long long k = first; k < first + kTipsPerPage; ++k) {
        const long long liveCount = static_cast<long long>(kLivePages) * kTipsPerPage;
        // Live positions step back one minute per tip, so with newest minute N page 1 holds
        // minutes N down to N-19.
        tips.push_back(k < liveCount ? LiveTip(NewestLiveMinute(seconds) - k, seconds)
                                     : ArchiveTip(k - liveCount, seconds));
    }
    return tips;
}

std::optional<Tip> FindTip(long long id, std::chrono::system_clock::time_point now) {
    const long long seconds = Seconds(now);
    // kArchiveCount - id undoes ArchiveTip's ID, so ID 120 is archive index 0.
    if (id >= 1 && id <= kArchiveCount) {
        return ArchiveTip(kArchiveCount - id, seconds);
    }
    const long long newest = NewestLiveMinute(seconds);
    const long long m = id - kLiveIdBase;
    // Only live tips already published and less than a week (7 * 1440 minutes) old are found; a
    // future minute or an older one gives nullopt.
    if (id > kArchiveCount && m <= newest && m > newest - kLiveDetailMinutes) {
        return LiveTip(m, seconds);
    }
    return std::nullopt;
}

}  // namespace zorvane::demo
