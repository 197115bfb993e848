#pragma once

#include <QWidget>
#include <memory>

#include "app/browser_control.h"

namespace zorvane {

// The tip detail window: 1920 × 1080, resizable, one browser control of a fixed
// 1920 × 1080 at 0,0, which the window clips when it is made smaller.
class DetailWindow : public QWidget {
    Q_OBJECT

  public:
    explicit DetailWindow(std::unique_ptr<BrowserControl> browser);

    // The "created" handler: shows the detail file written just before.
    void ShowTipDetailFile();
    void ShowCentred();
    BrowserControl& Browser() { return *超文本浏览框1; }

  private:
    std::unique_ptr<BrowserControl> 超文本浏览框1;
};

}  // namespace zorvane
