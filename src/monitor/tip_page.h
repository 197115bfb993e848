#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text/bytes.h"

namespace zorvane {

// One entry of a list page: ID, time (or date) as the site prints it, and the tip's text.
struct TipRow {
    std::string id;
    std::string time;
    std::string text;
};

// The list page URL for a page caption on the tips site (scheme and host[:port]): "/rptlist"
// for "1", "/rptlist/<caption>" otherwise.
std::string TipListUrl(const std::string& tipsSite, const std::string& pageCaption);

// The detail page URL of a tip ID on the tips site.
std::string TipDetailUrl(const std::string& tipsSite, const std::string& id);

// Every entry of a list page body (UTF-8), in page order, texts in code page 936. The body is
// taken over and let go once it has been converted, before the page is searched.
std::vector<TipRow> AnalyseTipPage(Bytes body);

// The same, or nothing when the page was not read (no bytes) or its analysis was cut off
// before the end of the page: a failed read, which must not pass for an empty page.
std::optional<std::vector<TipRow>> TryAnalyseTipPage(Bytes body);

// The text of the first entry of a list page body, empty when there is none or the page's
// analysis was cut off (which the watch counts as a failed read).
std::string NewestTipText(Bytes body);

}  // namespace zorvane
