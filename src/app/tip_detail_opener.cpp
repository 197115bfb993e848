#include "app/tip_detail_opener.h"

#include "app/app_services.h"
#include "app/run_directory.h"
#include "monitor/tip_detail.h"
#include "monitor/tip_page.h"

namespace zorvane {

TipDetailOpener::TipDetailOpener(AppServices& services, std::string tipsSite)
    : services(services), tipsSite(std::move(tipsSite)) {}

void TipDetailOpener::Open(const std::string& id) {
    std::string fragment = CutDetailFragment(services.ReadDetailPage(TipDetailUrl(tipsSite, id)));
    services.WriteFile(RunDirectoryFile(kDetailFileName), TextToBytes(fragment));
    if (window) {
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
