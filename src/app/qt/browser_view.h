#pragma once

#include <functional>

class QString;
class QUrl;
class QWidget;

namespace zorvane {

// What the separately loaded browser module hands out: a view that shows one local file.
// Only Qt and standard types cross the module's edge, so the module carries no code of the
// program's own.
class BrowserView {
  public:
    virtual ~BrowserView() = default;
    virtual QWidget* Widget() = 0;
    virtual void ShowLocalFile(const QString& path) = 0;
    // Called with each web link the user clicks; the view itself stays on its file.
    virtual void OnLinkClicked(std::function<void(const QUrl&)> handler) = 0;
};

// The module's one entry point, a C symbol: creates a view owned by the caller.
using CreateBrowserViewFunction = BrowserView* (*)();
inline constexpr const char* kCreateBrowserViewSymbol = "zorvane_create_browser_view";

}  // namespace zorvane
