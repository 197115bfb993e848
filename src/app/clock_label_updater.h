#pragma once

#include <string>

#include "app/background_read.h"

class QLabel;

namespace zorvane {

// Sets the clock label to the Beijing time read from the network, once a tick. A tick that
// finds the last request still running starts none: the label shows the latest answer.
class ClockLabelUpdater {
  public:
    ClockLabelUpdater(AppServices& services, QLabel& label, std::string timeSource);

    void Tick();

  private:
    AppServices& services;
    QLabel& label;
    std::string timeSource;
    BackgroundRead reads;
};

}  // namespace zorvane
