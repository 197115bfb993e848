#include <QLabel>
#include <QStatusBar>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "app/app_texts.h"
#include "app/main_window.h"
#include "endpoints.h"
#include "monitor/network_time.h"
#include "monitor/update_check.h"

namespace zorvane {

// The program's own version is what its status bar shows; any difference from the note
// page, an unreadable page included, ends the program.
bool MainWindow::CheckForUpdate() {
    std::string published = PublishedVersion(FetchPageText(VersionNoteUrl()));
    auto* panel = 状态条1->findChild<QLabel*>(QStringLiteral("状态条1_0"));
    std::string own = QStringToAnsi(panel->text());
    if (own != published) {
        services.ShowMessage(texts::kOutOfDate);
        OpenLink(MakerSite());
        services.ExitProgram(0);
        return false;
    }
    services.ShowMessage(texts::kUpToDate);
    return true;
}

std::string MainWindow::FetchPageText(const std::string& url) {
    return BytesToText(services.RequestPage(url));
}

void MainWindow::OpenLink(const std::string& link) {
    services.OpenLink(link);
}

void MainWindow::OnClockTick() {
    DateTime now =
        GetNetworkTime(std::nullopt, endpoints::kTimeSource, services.RequestObjectFactory());
    标签_北京时间->setText(AnsiToQString(DateTimeText(now)));
}

}  // namespace zorvane
