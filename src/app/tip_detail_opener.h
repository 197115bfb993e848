#pragma once

#include <QPointer>
#include <optional>
#include <string>

#include "app/background_read.h"
#include "app/detail_window.h"

namespace zorvane {

// Fetches a tip's detail page, saves its fragment as the detail file and shows it in the
// one detail window, which it opens the first time and brings forward after that. One page
// is read at a time: a tip chosen while one is read is the one shown when the read ends.
class TipDetailOpener {
  public:
    TipDetailOpener(AppServices& services, std::string tipsSite);

    void Open(const std::string& id);
    DetailWindow* Window() const { return window; }

  private:
    DetailWindow* NewWindow();
    void Finish(const std::string& id, const std::string& fragment);
    void Show(const std::string& fragment);
    void BringForward();

    AppServices& services;
    std::string tipsSite;
    QPointer<DetailWindow> window;
    BackgroundRead reads;
    std::optional<std::string> chosenMeanwhile;
};

}  // namespace zorvane
