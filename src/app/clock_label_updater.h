#pragma once

class QLabel;

namespace zorvane {

class AppServices;

// Sets the clock label to the Beijing time read from the network, once a tick.
class ClockLabelUpdater {
  public:
    ClockLabelUpdater(AppServices& services, QLabel& label);

    void Tick();

  private:
    AppServices& services;
    QLabel& label;
};

}  // namespace zorvane
