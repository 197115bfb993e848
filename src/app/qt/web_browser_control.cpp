#include "app/qt/web_browser_control.h"

#include <QWidget>

#include "app/qt/browser_module.h"
#include "app/run_directory.h"

namespace zorvane {

WebBrowserControl::WebBrowserControl() : view(BrowserModule::CreateView()) {
    if (!view) {
        blank = new QWidget;
    }
}

WebBrowserControl::~WebBrowserControl() {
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

}  // namespace zorvane
