#include "app/update_checker.h"

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "app/app_texts.h"
#include "monitor/update_check.h"

namespace zorvane {

UpdateChecker::UpdateChecker(AppServices& services) : services(services), reads(services) {}

void UpdateChecker::Check(const std::string& ownVersion, std::function<void(bool)> then) {
    reads.Start<std::string>(
        [&services = services, url = VersionNoteUrl()] {
            return PublishedVersion(BytesToText(services.RequestPage(url)));
        },
        [this, ownVersion, then = std::move(then)](std::string published) {
            Decide(ownVersion, published, then);
        });
}

void UpdateChecker::Decide(const std::string& ownVersion, const std::string& published,
                           const std::function<void(bool)>& then) {
    bool upToDate = ownVersion == published;
    if (!upToDate) {
        services.ShowMessage(QStringToAnsi(texts::kOutOfDate));
        services.OpenLink(MakerSite());
        services.ExitProgram(0);
    } else {
        services.ShowMessage(QStringToAnsi(texts::kUpToDate));
    }
    if (then) {
        then(upToDate);
    }
}

}  // namespace zorvane
