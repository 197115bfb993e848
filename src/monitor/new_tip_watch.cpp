#include "monitor/new_tip_watch.h"

#include <algorithm>
#include <utility>

#include "monitor/alert_keywords.h"

namespace zorvane {

NewTipWatch::NewTipWatch(std::vector<std::string> alertKeywords)
    : alertKeywords(std::move(alertKeywords)) {}

bool NewTipWatch::Observe(const std::string& found) {
    if (found.empty()) {
        return false;
    }
    previousNewestTip = newestTip;
    newestTip = found;
    return newestTip != previousNewestTip && !previousNewestTip.empty();
}

std::vector<TipRow> NewTipWatch::Look(const std::optional<std::vector<TipRow>>& page) {
    if (!page) {
        return {};
    }
    if (!alertKeywords.empty()) {
        return LookForKeywords(*page);
    }
    if (page->empty() || !Observe(page->front().text)) {
        return {};
    }
    return {page->front()};
}

// The new tips are the rows above the one that was newest at the previous look, found by its
// ID. When that tip has left page 1 (more tips came than a page holds, or it was taken down),
// every row of the page is new.
std::vector<TipRow> NewTipWatch::LookForKeywords(const std::vector<TipRow>& rows) {
    if (rows.empty()) {
        return {};  // a page without tips tells nothing, as a failed read
    }
    std::optional<std::string> seenId = std::exchange(newestId, rows.front().id);
    previousNewestTip = std::exchange(newestTip, rows.front().text);
    if (!seenId) {
        return {};
    }
    auto seen = std::find_if(rows.begin(), rows.end(),
                             [&](const TipRow& row) { return row.id == *seenId; });
    std::vector<TipRow> alerts;
    for (auto row = rows.begin(); row != seen && alerts.size() < kMaxAlertsPerLook; ++row) {
        if (HoldsAlertKeyword(row->text, alertKeywords)) {
            alerts.push_back(*row);
        }
    }
    return alerts;
}

}  // namespace zorvane
