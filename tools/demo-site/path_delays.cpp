/*
 * Parses PATH=MS entries into a list and answers, for a request target, the delay of the longest
 * path prefix it matches.
 */
#include "demo-site/path_delays.h"

#include <charconv>

namespace zorvane::demo {

bool PathDelays::Add(std::string_view entry) {
    // rfind takes the last '=', so a path may itself contain '=': "/rptlist=600" gives path
    // "/rptlist" and 600 ms.
    const std::size_t equals = entry.rfind('=');
    if (equals == std::string_view::npos || equals == 0 || entry.front() != '/') {
        return false;
    }
    const std::string_view digits = entry.substr(equals + 1);
    long long ms = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
    // Parse errors, trailing text such as "600ms", negative values and values above kMaxDelay all
    // fail here.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || ms < 0 ||
        ms > kMaxDelay.count()) {
        return false;
    }
    delays_.push_back({std::string(entry.substr(0, equals)), std::chrono::milliseconds(ms)});
    return true;
}

std::chrono::milliseconds PathDelays::For(std::string_view target) const {
    const Delay* best = nullptr;
    for (const Delay& delay : delays_) {
        // On equal length the earlier entry stays, since only a strictly longer path replaces
        // best; no match gives zero.
        if (target.starts_with(delay.path) && (!best || delay.path.size() > best->path.size())) {
            best = &delay;
        }
    }
    return best ? best->wait : std::chrono::milliseconds(0);
}

}  // namespace zorvane::demo
