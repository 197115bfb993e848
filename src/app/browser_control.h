#pragma once

#include <QString>
#include <string>

class QWidget;

namespace zorvane {

// The detail window's browser: a widget that shows the document at a local path.
class BrowserControl {
  public:
    virtual ~BrowserControl() = default;
    virtual QWidget* Widget() = 0;
    // A code page 936 path of a local file.
    virtual void SetAddress(const std::string& path) = 0;
};

}  // namespace zorvane
