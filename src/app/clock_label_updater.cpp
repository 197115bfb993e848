#include "app/clock_label_updater.h"

#include <QLabel>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "endpoints.h"
#include "monitor/network_time.h"

namespace zorvane {

ClockLabelUpdater::ClockLabelUpdater(AppServices& services, QLabel& label)
    : services(services), label(label) {}

void ClockLabelUpdater::Tick() {
    DateTime now =
        GetNetworkTime(std::nullopt, endpoints::kTimeSource, services.RequestObjectFactory());
    label.setText(AnsiToQString(DateTimeText(now)));
}

}  // namespace zorvane
