#pragma once

#include <string>

namespace zorvane {

// Remembers the newest tip of page 1 from one watch tick to the next and decides when a new
// one has come.
class NewTipWatch {
  public:
    // The newest tip text found this tick; true when it differs from the one found before.
    // The first tip seen never alerts. An empty text means page 1 could not be read or
    // analysed: it neither alerts nor replaces the last tip actually seen, so a tip that
    // arrives during an outage still alerts once the page can be read again.
    bool Observe(const std::string& found);

    const std::string& NewestTip() const { return newestTip; }
    const std::string& PreviousNewestTip() const { return previousNewestTip; }

  private:
    std::string newestTip;
    std::string previousNewestTip;
};

}  // namespace zorvane
