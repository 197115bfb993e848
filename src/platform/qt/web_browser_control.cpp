/*
 * Hosts a browser view, or an empty widget when no view can be made, and shows local files in the
 * view.
 */
#include "platform/qt/web_browser_control.h"

#include <QWidget>

#include "app/run_directory.h"
#include "platform/qt/browser_module.h"

namespace zorvane::platform {

WebBrowserControl::WebBrowserControl() : view(BrowserModule::CreateView()) {
    if (!view) {
        blank = new QWidget;
    }
}

WebBrowserControl::~WebBrowserControl() {
    // A parent deletes its children, so only a blank widget without a parent is freed here.
    if (blank && !blank->parent()) {
        delete blank;
    }
}

QWidget* WebBrowserControl::Widget() {
    return view ? view->Widget() : blank;
}

void WebBrowserControl::SetAddress(const std::string& path) {
    if (view) {
        view->ShowLocalFile(FileSystemPath(path));
    }
}

}  // namespace zorvane::platform
