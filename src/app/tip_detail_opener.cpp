#include "app/tip_detail_opener.h"

#include <utility>

#include "app/app_services.h"
#include "app/run_directory.h"
#include "monitor/tip_detail.h"
#include "monitor/tip_page.h"

namespace zorvane {

TipDetailOpener::TipDetailOpener(AppServices& services, std::string tipsSite)
    : services(services), tipsSite(std::move(tipsSite)), reads(services) {}

void TipDetailOpener::Open(const std::string& id) {
    bool started = reads.Start<std::string>(
        [&services = services, url = TipDetailUrl(tipsSite, id)] {
            return CutDetailFragment(services.ReadDetailPage(url));
        },
        [this, id](std::string fragment) { Finish(id, fragment); });
    if (!started) {
        chosenMeanwhile = id;
    }
}

void TipDetailOpener::Finish(const std::string& id, const std::string& fragment) {
    std::optional<std::string> next = std::exchange(chosenMeanwhile, std::nullopt);
    if (next && *next != id) {
        Open(*next);
        return;
    }
    Show(fragment);
}

void TipDetailOpener::Show(const std::string& fragment) {
    services.WriteFile(RunDirectoryFile(kDetailFileName), TextToBytes(fragment));
    if (window) {
        // The open window shows the tip just chosen (by a double-click or a notification),
        // not the one it was opened with.
        window->ShowTipDetailFile();
        BringForward();
        return;
    }
    window = NewWindow();
    window->ShowTipDetailFile();
    window->ShowCentred();
}

// Links clicked in the article open in the desktop's browser, like the menu's links.
DetailWindow* TipDetailOpener::NewWindow() {
    std::unique_ptr<BrowserControl> browser = services.CreateBrowserControl();
    browser->OnLinkClicked(
        [&services = services](const std::string& link) { services.OpenLink(link); });
    return new DetailWindow(std::move(browser));
}

void TipDetailOpener::BringForward() {
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}

}  // namespace zorvane
