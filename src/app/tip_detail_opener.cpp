#include "app/tip_detail_opener.h"

#include "app/app_services.h"
#include "app/run_directory.h"
#include "monitor/tip_detail.h"
#include "monitor/tip_page.h"

namespace zorvane {

TipDetailOpener::TipDetailOpener(AppServices& services, std::string tipsSite)
    : services(services), tipsSite(std::move(tipsSite)) {}

void TipDetailOpener::Open(const std::string& id) {
    std::string fragment = CutDetailFragment(services.ReadUrl(TipDetailUrl(tipsSite, id)));
    services.WriteFile(RunDirectoryFile(kDetailFileName), TextToBytes(fragment));
    if (window) {
        BringForward();
        return;
    }
    window = new DetailWindow(services.CreateBrowserControl());
    window->ShowTipDetailFile();
    window->ShowCentred();
}

void TipDetailOpener::BringForward() {
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}

}  // namespace zorvane
