#include "monitor/new_tip_watch.h"

namespace zorvane {

bool NewTipWatch::Observe(const std::string& found) {
    if (found.empty()) {
        return false;
    }
    previousNewestTip = newestTip;
    newestTip = found;
    return newestTip != previousNewestTip && !previousNewestTip.empty();
}

}  // namespace zorvane
