#pragma once

#include "app/browser_control.h"

class QWebEngineView;

namespace zorvane {

// A browser engine view that shows a detail fragment from a web site as a local page: no
// scripts, no access to other local files, images and styles from the web allowed. Files
// without a character-set declaration are read as GBK, as the fragments are written.
class WebBrowserControl : public BrowserControl {
  public:
    WebBrowserControl();
    ~WebBrowserControl() override;

    QWidget* Widget() override;
    void SetAddress(const std::string& path) override;

  private:
    QWebEngineView* view;  // owned by the window it is put in, or by this until then
};

}  // namespace zorvane
