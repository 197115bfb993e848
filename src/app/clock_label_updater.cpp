#include "app/clock_label_updater.h"

#include <QLabel>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "endpoints.h"
#include "monitor/network_time.h"

namespace zorvane {

ClockLabelUpdater::ClockLabelUpdater(AppServices& services, QLabel& label)
    : services(services), label(label), reads(services) {}

void ClockLabelUpdater::Tick() {
    reads.Start<std::string>(
        [createRequest = services.RequestObjectFactory()] {
            return DateTimeText(
                GetNetworkTime(std::nullopt, endpoints::kTimeSource, createRequest));
        },
        [this](std::string text) { label.setText(AnsiToQString(text)); });
}

}  // namespace zorvane
