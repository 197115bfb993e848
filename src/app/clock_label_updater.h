#pragma once

#include <string>

class QLabel;

namespace zorvane {

class AppServices;

// Sets the clock label to the Beijing time read from the network, once a tick.
class ClockLabelUpdater {
  public:
    ClockLabelUpdater(AppServices& services, QLabel& label, std::string timeSource);

    void Tick();

  private:
    AppServices& services;
    QLabel& label;
    std::string timeSource;
};

}  // namespace zorvane
