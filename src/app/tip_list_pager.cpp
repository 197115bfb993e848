#include "app/tip_list_pager.h"

#include <QDateTime>
#include <QFont>
#include <QLabel>
#include <QTableWidget>
#include <array>
#include <charconv>
#include <utility>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "app/app_texts.h"
#include "monitor/alert_keywords.h"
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

// What the status panel says after a list read failed; the rows shown are the last good ones.
QString ReadFailedText() {
    return QStringLiteral("列表读取失败（%1）")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")));
}

// The list's three columns, in order.
std::array<const std::string*, 3> Cells(const TipRow& row) {
    return {&row.id, &row.time, &row.text};
}

}  // namespace

TipListPager::TipListPager(AppServices& services, std::string tipsSite, QTableWidget& list,
                           QLabel& pageLabel, QLabel& statusPanel)
    : services(services),
      tipsSite(std::move(tipsSite)),
      list(list),
      pageLabel(pageLabel),
      statusPanel(statusPanel),
      reads(services) {}

std::string TipListPager::PageCaption() const {
    return QStringToAnsi(pageLabel.text());
}

void TipListPager::SetPageCaption(const std::string& caption) {
    pageLabel.setText(AnsiToQString(caption));
}

void TipListPager::LoadTipPage(std::function<void()> then) {
    if (then) {
        waiting.push_back(std::move(then));
    }
    StartRead();
}

void TipListPager::StartRead() {
    std::string caption = PageCaption();
    reads.Start<ReadRows>(
        [&services = services, url = TipListUrl(tipsSite, caption)] {
            return TryAnalyseTipPage(services.ReadUrl(url));
        },
        [this, caption](ReadRows rows) { Finish(caption, std::move(rows)); });
}

// A page chosen while the read ran is read now, and the rows of the page left are dropped:
// the list only ever shows the page its caption names.
void TipListPager::Finish(const std::string& caption, ReadRows rows) {
    if (caption != PageCaption()) {
        StartRead();
        return;
    }
    Apply(rows);
    for (auto& then : std::exchange(waiting, {})) {
        then();
    }
}

// When the rows read are the rows shown, the list is left as it is: the selection and
// scroll position stay, and a reload every 10 seconds costs no repaint.
void TipListPager::Apply(const ReadRows& rows) {
    if (!rows) {
        statusPanel.setText(ReadFailedText());
        return;
    }
    statusPanel.clear();
    if (!Shows(*rows)) {
        Fill(*rows);
    }
}

bool TipListPager::Shows(const std::vector<TipRow>& rows) const {
    if (static_cast<size_t>(list.rowCount()) != rows.size()) {
        return false;
    }
    for (int r = 0; r < list.rowCount(); ++r) {
        int column = 0;
        for (const std::string* cell : Cells(rows[static_cast<size_t>(r)])) {
            const QTableWidgetItem* item = list.item(r, column++);
            if (item == nullptr || item->text() != AnsiToQString(*cell)) {
                return false;
            }
        }
    }
    return true;
}

void TipListPager::Fill(const std::vector<TipRow>& rows) {
    list.setRowCount(0);
    list.setRowCount(static_cast<int>(rows.size()));
    QFont bold = list.font();
    bold.setBold(true);
    for (int r = 0; r < list.rowCount(); ++r) {
        const TipRow& row = rows[static_cast<size_t>(r)];
        bool holdsKeyword = HoldsAlertKeyword(row.text, alertKeywords);
        int column = 0;
        for (const std::string* cell : Cells(row)) {
            auto* item = new QTableWidgetItem(AnsiToQString(*cell));
            if (holdsKeyword) {
                item->setFont(bold);
            }
            list.setItem(r, column++, item);
        }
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
