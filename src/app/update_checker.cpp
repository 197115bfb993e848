/*
 * Fetches the version note page in the background and compares its published version with the
 * program's own. It then reports the result and runs the optional callback.
 */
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
      makerSite(std::move(makerSite)),
      reads(services) {}

void UpdateChecker::Check(const std::string& ownVersion, std::function<void(bool)> then) {
    reads.Start<std::string>(
        [&services = services, url = versionNoteUrl] {
            return PublishedVersion(BytesToText(services.RequestPage(url)));
        },
        [this, ownVersion, then = std::move(then)](std::string published) {
            Decide(ownVersion, published, then);
        });
}

void UpdateChecker::Decide(const std::string& ownVersion, const std::string& published,
                           const std::function<void(bool)>& then) {
    // Exact text comparison, so any difference at all counts. When out of date, the message, the
    // maker's site and the exit request come in that order.
    bool upToDate = ownVersion == published;
    if (!upToDate) {
        services.ShowMessage(QStringToAnsi(texts::kOutOfDate));
        services.OpenLink(makerSite);
        services.ExitProgram(0);
    } else {
        services.ShowMessage(QStringToAnsi(texts::kUpToDate));
    }
    if (then) {
        then(upToDate);
    }
}

}  // namespace zorvane
