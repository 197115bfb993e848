#pragma once

#include <memory>

#include "app/browser_control.h"
#include "app/qt/browser_view.h"

namespace zorvane {

// The detail window's browser control: a restricted browser engine view (see WebEngineView)
// from the browser module, which is loaded when the first control is made. Without the
// module the control is a blank widget.
class WebBrowserControl : public BrowserControl {
  public:
    WebBrowserControl();
    ~WebBrowserControl() override;

    QWidget* Widget() override;
    void SetAddress(const std::string& path) override;
    void OnLinkClicked(std::function<void(const std::string& link)> handler) override;

  private:
    std::unique_ptr<BrowserView> view;
    QWidget* blank = nullptr;  // only without a view; owned like the view's widget
};

}  // namespace zorvane
