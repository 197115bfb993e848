#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/background_read.h"
#include "monitor/tip_page.h"

class QLabel;
class QTableWidget;

namespace zorvane {

// The tip list and its page number: fills the list from the page shown and steps through
// pages 1 to 99. The page is read off the window's thread, one read at a time; a failed read
// keeps the rows shown and says so in the status panel.
class TipListPager {
  public:
    TipListPager(AppServices& services, std::string tipsSite, QTableWidget& list, QLabel& pageLabel,
                 QLabel& statusPanel);

    // Rows whose text holds one of these are shown in bold.
    void SetAlertKeywords(std::vector<std::string> keywords) {
        alertKeywords = std::move(keywords);
    }

    // Reloads the page shown, unless a list read is running: that one then reads the page
    // shown once it ends. then runs once the list shows the page shown.
    void LoadTipPage(std::function<void()> then = nullptr);
    void NextPage();
    void PreviousPage();

  private:
    using ReadRows = std::optional<std::vector<TipRow>>;

    void StartRead();
    void Finish(const std::string& caption, ReadRows rows);
    void Apply(const ReadRows& rows);
    std::string PageCaption() const;
    void SetPageCaption(const std::string& caption);
    bool Shows(const std::vector<TipRow>& rows) const;
    void Fill(const std::vector<TipRow>& rows);

    AppServices& services;
    std::string tipsSite;
    QTableWidget& list;
    QLabel& pageLabel;
    QLabel& statusPanel;
    BackgroundRead reads;
    std::vector<std::function<void()>> waiting;
    std::vector<std::string> alertKeywords;
};

}  // namespace zorvane
