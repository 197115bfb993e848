#include "app/tip_list_pager.h"

#include <QLabel>
#include <QTableWidget>
#include <charconv>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "app/app_texts.h"
#include "monitor/tip_page.h"

namespace zorvane {
namespace {

// The caption always holds 1 to 99; anything else would count as page 1.
int PageNumber(const std::string& caption) {
    int number = 1;
    auto [end, error] = std::from_chars(caption.data(), caption.data() + caption.size(), number);
    bool whole = error == std::errc() && end == caption.data() + caption.size();
    return whole && number >= 1 && number <= 99 ? number : 1;
}

}  // namespace

TipListPager::TipListPager(AppServices& services, QTableWidget& list, QLabel& pageLabel)
    : services(services), list(list), pageLabel(pageLabel) {}

std::string TipListPager::PageCaption() const {
    return QStringToAnsi(pageLabel.text());
}

void TipListPager::SetPageCaption(const std::string& caption) {
    pageLabel.setText(AnsiToQString(caption));
}

void TipListPager::LoadTipPage() {
    list.setRowCount(0);
    std::vector<TipRow> rows = AnalyseTipPage(services.ReadUrl(TipListUrl(PageCaption())));
    list.setRowCount(static_cast<int>(rows.size()));
    int r = 0;
    for (const TipRow& row : rows) {
        const std::string* cells[] = {&row.id, &row.time, &row.text};
        for (int column = 0; column < 3; ++column) {
            list.setItem(r, column, new QTableWidgetItem(AnsiToQString(*cells[column])));
        }
        ++r;
    }
}

void TipListPager::NextPage() {
    std::string caption = PageCaption();
    if (caption == "99") {
        services.ShowMessage(QStringToAnsi(texts::kNoMorePages));
        return;
    }
    SetPageCaption(std::to_string(PageNumber(caption) + 1));
    LoadTipPage();
}

void TipListPager::PreviousPage() {
    std::string caption = PageCaption();
    if (caption == "1") {
        services.ShowMessage(QStringToAnsi(texts::kFirstPage));
        return;
    }
    SetPageCaption(std::to_string(PageNumber(caption) - 1));
    LoadTipPage();
}

}  // namespace zorvane
