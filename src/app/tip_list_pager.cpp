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

// The page is read before the list is touched: nothing can repaint while the read blocks,
// so the emptied list of a reload was never visible anyway. When the rows read are the
// rows shown, the list is left as it is: the selection and scroll position stay, and a
// reload every 10 seconds costs no repaint.
void TipListPager::LoadTipPage() {
    std::vector<TipRow> rows = AnalyseTipPage(services.ReadUrl(TipListUrl(PageCaption())));
    std::vector<QString> cells = CellTexts(rows);
    if (!Shows(cells)) {
        Fill(cells);
    }
}

std::vector<QString> TipListPager::CellTexts(const std::vector<TipRow>& rows) {
    std::vector<QString> cells;
    cells.reserve(rows.size() * kColumns);
    for (const TipRow& row : rows) {
        for (const std::string* cell : {&row.id, &row.time, &row.text}) {
            cells.push_back(AnsiToQString(*cell));
        }
    }
    return cells;
}

bool TipListPager::Shows(const std::vector<QString>& cells) const {
    if (static_cast<size_t>(list.rowCount()) * kColumns != cells.size()) {
        return false;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const QTableWidgetItem* item =
            list.item(static_cast<int>(i / kColumns), static_cast<int>(i % kColumns));
        if (item == nullptr || item->text() != cells[i]) {
            return false;
        }
    }
    return true;
}

void TipListPager::Fill(const std::vector<QString>& cells) {
    list.setRowCount(0);
    list.setRowCount(static_cast<int>(cells.size() / kColumns));
    for (size_t i = 0; i < cells.size(); ++i) {
        list.setItem(static_cast<int>(i / kColumns), static_cast<int>(i % kColumns),
                     new QTableWidgetItem(cells[i]));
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
