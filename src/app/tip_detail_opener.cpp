#include "app/tip_detail_opener.h"

#include <utility>

#include "app/app_services.h"
#include "app/run_directory.h"
#include "monitor/tip_detail.h"
#include "monitor/tip_page.h"

namespace zorvane {

TipDetailOpener::TipDetailOpener(AppServices& services) : services(services), reads(services) {}

void TipDetailOpener::Open(const std::string& id) {
    bool started = reads.Start<std::string>(
        [&services = services, url = TipDetailUrl(id)] {
            return CutDetailFragment(services.ReadUrl(url));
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
