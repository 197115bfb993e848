#pragma once

#include <string>
#include <utility>
#include <vector>

class QLabel;
class QTableWidget;

namespace zorvane {

class AppServices;
struct TipRow;

// The tip list and its page number: fills the list from the page shown and steps through
// pages 1 to 99.
class TipListPager {
  public:
    TipListPager(AppServices& services, std::string tipsSite, QTableWidget& list,
                 QLabel& pageLabel);

    // Rows whose text holds one of these are shown in bold.
    void SetAlertKeywords(std::vector<std::string> keywords) {
        alertKeywords = std::move(keywords);
    }

    void LoadTipPage();
    void NextPage();
    void PreviousPage();

  private:
    std::string PageCaption() const;
    void SetPageCaption(const std::string& caption);
    bool Shows(const std::vector<TipRow>& rows) const;
    void Fill(const std::vector<TipRow>& rows);

    AppServices& services;
    std::string tipsSite;
    QTableWidget& list;
    QLabel& pageLabel;
    std::vector<std::string> alertKeywords;
};

}  // namespace zorvane
