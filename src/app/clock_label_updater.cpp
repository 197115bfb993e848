/*
 * Runs the clock's network-time read through BackgroundRead and writes its text to the label on
 * the window's thread.
 */
#include "app/clock_label_updater.h"

#include <QLabel>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "monitor/network_time.h"

namespace zorvane {

ClockLabelUpdater::ClockLabelUpdater(AppServices& services, QLabel& label, std::string timeSource)
    : services(services), label(label), timeSource(std::move(timeSource)), reads(services) {}

void ClockLabelUpdater::Tick() {
    reads.Start<std::string>(
        [createRequest = services.RequestObjectFactory(), source = timeSource] {
            return DateTimeText(GetNetworkTime(std::nullopt, source, createRequest));
        },
        [this](std::string text) { label.setText(AnsiToQString(text)); });
}

}  // namespace zorvane
