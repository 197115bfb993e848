#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <charconv>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "app/app_texts.h"
#include "app/main_window.h"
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

bool MainWindow::RunCreationHandler() {
    if (!CheckForUpdate()) {
        return false;
    }
    services.ShowMessage(texts::kStartupNotice);
    LoadTipPage();
    return true;
}

std::string MainWindow::PageCaption() const {
    return QStringToAnsi(标签_页数->text());
}

void MainWindow::SetPageCaption(const std::string& caption) {
    标签_页数->setText(AnsiToQString(caption));
}

void MainWindow::LoadTipPage() {
    超级列表框1->setRowCount(0);
    std::vector<TipRow> rows = AnalyseTipPage(services.ReadUrl(TipListUrl(PageCaption())));
    超级列表框1->setRowCount(static_cast<int>(rows.size()));
    int r = 0;
    for (const TipRow& row : rows) {
        const std::string* cells[] = {&row.id, &row.time, &row.text};
        for (int column = 0; column < 3; ++column) {
            超级列表框1->setItem(r, column, new QTableWidgetItem(AnsiToQString(*cells[column])));
        }
        ++r;
    }
}

void MainWindow::OnNextPage() {
    std::string caption = PageCaption();
    if (caption == "99") {
        services.ShowMessage(texts::kNoMorePages);
        return;
    }
    SetPageCaption(std::to_string(PageNumber(caption) + 1));
    LoadTipPage();
}

void MainWindow::OnPreviousPage() {
    std::string caption = PageCaption();
    if (caption == "1") {
        services.ShowMessage(texts::kFirstPage);
        return;
    }
    SetPageCaption(std::to_string(PageNumber(caption) - 1));
    LoadTipPage();
}

// Without a notification area the window stays minimised in the taskbar: hidden with no
// icon to bring it back, it could only be killed.
void MainWindow::OnPositionChanged() {
    if (!isMinimized() || !isVisible() || !services.TrayAvailable()) {
        return;
    }
    hide();
    services.ShowTrayIcon(texts::kTrayTooltip, [this](int code) { OnTrayEvent(code); });
}

void MainWindow::OnTrayEvent(int code) {
    if (code != 1) {
        return;
    }
    showNormal();
    QRect screenArea = screen()->geometry();
    QSize outer = frameGeometry().size();
    move(screenArea.left() + (screenArea.width() - outer.width()) / 2,
         screenArea.top() + (screenArea.height() - outer.height()) / 2);
    activateWindow();
    services.HideTrayIcon();
}

void MainWindow::OnWatchTick() {
    if (选择框1->isChecked()) {
        CheckNewestTip();
    }
    LoadTipPage();
}

// An empty newest text means page 1 could not be read or analysed; it neither alerts nor
// replaces the last tip actually seen, so a tip that arrives during an outage still sounds.
void MainWindow::CheckNewestTip() {
    std::string found = NewestTipText(services.ReadUrl(TipListUrl("1")));
    if (found.empty()) {
        return;
    }
    previousNewestTip = newestTip;
    newestTip = found;
    if (newestTip != previousNewestTip && !previousNewestTip.empty()) {
        LoadTipPage();
        services.PlayAlertClip();
    }
}

void MainWindow::OnAlertSwitch() {
    services.ShowMessage(选择框1->isChecked() ? texts::kAlertOn : texts::kAlertOff);
}

}  // namespace zorvane
