#pragma once

#include <optional>
#include <string>
#include <vector>

#include "monitor/tip_page.h"

namespace zorvane {

// Remembers the newest tip of page 1 from one watch tick to the next and decides when a new
// one has come.
class NewTipWatch {
  public:
    // The most tips one look alerts about when keywords choose them.
    static constexpr size_t kMaxAlertsPerLook = 5;

    // Without keywords every new newest tip alerts; with them, only new tips whose text
    // holds one of them.
    explicit NewTipWatch(std::vector<std::string> alertKeywords = {});

    // The newest tip text found this tick; true when it differs from the one found before.
    // The first tip seen never alerts. An empty text means page 1 could not be read or
    // analysed: it neither alerts nor replaces the last tip actually seen, so a tip that
    // arrives during an outage still alerts once the page can be read again.
    bool Observe(const std::string& found);

    // One look at the rows of page 1 (nothing: the page could not be read). Gives the tips
    // to alert about, newest first; none means no alert.
    std::vector<TipRow> Look(const std::optional<std::vector<TipRow>>& page);

    const std::string& NewestTip() const { return newestTip; }
    const std::string& PreviousNewestTip() const { return previousNewestTip; }

  private:
    std::vector<TipRow> LookForKeywords(const std::vector<TipRow>& rows);

    std::vector<std::string> alertKeywords;
    std::string newestTip;
    std::string previousNewestTip;
    std::optional<std::string> newestId;  // set once a look with keywords has seen a tip
};

}  // namespace zorvane
