#pragma once

#include <QPointer>
#include <string>

#include "app/detail_window.h"

namespace zorvane {

class AppServices;

// Fetches a tip's detail page, saves its fragment as the detail file and shows it in the
// one detail window, which it opens the first time and brings forward after that.
class TipDetailOpener {
  public:
    TipDetailOpener(AppServices& services, std::string tipsSite);

    void Open(const std::string& id);
    DetailWindow* Window() const { return window; }

  private:
    DetailWindow* NewWindow();
    void BringForward();

    AppServices& services;
    std::string tipsSite;
    QPointer<DetailWindow> window;
};

}  // namespace zorvane
