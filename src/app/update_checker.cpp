#include "app/update_checker.h"

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "app/app_texts.h"
#include "monitor/update_check.h"

namespace zorvane {

UpdateChecker::UpdateChecker(AppServices& services, std::string versionNoteUrl,
                             std::string makerSite)
    : services(services),
      versionNoteUrl(std::move(versionNoteUrl)),
      makerSite(std::move(makerSite)) {}

bool UpdateChecker::Check(const std::string& ownVersion) {
    std::string published = PublishedVersion(BytesToText(services.RequestPage(versionNoteUrl)));
    if (ownVersion != published) {
        services.ShowMessage(QStringToAnsi(texts::kOutOfDate));
        services.OpenLink(makerSite);
        services.ExitProgram(0);
        return false;
    }
    services.ShowMessage(QStringToAnsi(texts::kUpToDate));
    return true;
}

}  // namespace zorvane
