#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace zorvane {

// The detail window's browser: a widget that shows the document at a local path.
class BrowserControl {
  public:
    virtual ~BrowserControl() = default;
    virtual QWidget* Widget() = 0;
    // A code page 936 path of a local file; an empty path shows nothing.
    virtual void SetAddress(const std::string& path) = 0;
    // Called with each web link the user clicks (its URL, code page 936), which does not
    // load in the control itself.
    virtual void OnLinkClicked(std::function<void(const std::string& link)> handler) = 0;
};

}  // namespace zorvane
