/*
 * Scans the keywords in order and stops at the first non-empty one that ContainsText finds in the
 * text.
 */
#include "monitor/alert_keywords.h"

#include "text/text_search.h"

namespace zorvane {

bool HoldsAlertKeyword(std::string_view text, const std::vector<std::string>& keywords) {
    for (const std::string& keyword : keywords) {
        if (!keyword.empty() && ContainsText(text, keyword, true)) {
            return true;
        }
    }
    return false;
}

}  // namespace zorvane
