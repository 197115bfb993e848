#include "app/update_checker.h"

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "app/app_texts.h"
#include "monitor/update_check.h"

namespace zorvane {

UpdateChecker::UpdateChecker(AppServices& services) : services(services) {}

bool UpdateChecker::Check(const std::string& ownVersion) {
    std::string published = PublishedVersion(BytesToText(services.RequestPage(VersionNoteUrl())));
    if (ownVersion != published) {
        services.ShowMessage(QStringToAnsi(texts::kOutOfDate));
        services.OpenLink(MakerSite());
        services.ExitProgram(0);
        return false;
    }
    services.ShowMessage(QStringToAnsi(texts::kUpToDate));
    return true;
}

}  // namespace zorvane
