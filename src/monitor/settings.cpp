/*
 * Fills the record from the endpoints constants only; notify keeps its default of true and
 * alertKeywords stays empty, so every new newest tip alerts.
 */
#include "monitor/settings.h"

#include "endpoints.h"

namespace zorvane {

Settings Settings::BuiltIn() {
    Settings settings;
    settings.tipsSite = endpoints::kTipsSite;
    settings.versionNoteUrl = endpoints::kVersionNoteUrl;
    settings.makerSite = endpoints::kMakerSite;
    settings.contactUin = endpoints::kContactUin;
    settings.timeSource = endpoints::kTimeSource;
    return settings;
}

}  // namespace zorvane
