#include "app/clock_label_updater.h"

#include <QLabel>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "monitor/network_time.h"

namespace zorvane {

ClockLabelUpdater::ClockLabelUpdater(AppServices& services, QLabel& label, std::string timeSource)
    : services(services), label(label), timeSource(std::move(timeSource)) {}

void ClockLabelUpdater::Tick() {
    DateTime now = GetNetworkTime(std::nullopt, timeSource, services.RequestObjectFactory());
    label.setText(AnsiToQString(DateTimeText(now)));
}

}  // namespace zorvane
