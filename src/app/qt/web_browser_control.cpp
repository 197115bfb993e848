/*
 * Wraps a view from the browser module as the detail window's control, falling back to a bare
 * widget, and turns clicked links into code page 936 strings.
 */
#include "app/qt/web_browser_control.h"

#include <QUrl>
#include <QWidget>

#include "app/ansi_text.h"
#include "app/qt/browser_module.h"
#include "app/run_directory.h"

namespace zorvane {

WebBrowserControl::WebBrowserControl() : view(BrowserModule::CreateView()) {
    if (!view) {
        blank = new QWidget;
    }
}

WebBrowserControl::~WebBrowserControl() {
    // A window that the blank widget is placed in owns it; only an unplaced one is deleted here.
    if (blank && !blank->parent()) {
        delete blank;
    }
}

QWidget* WebBrowserControl::Widget() {
    return view ? view->Widget() : blank;
}

void WebBrowserControl::SetAddress(const std::string& path) {
    // An empty path, as RunDirectoryFile gives without a run directory, is ignored.
    if (view && !path.empty()) {
        view->ShowLocalFile(FileSystemPath(path));
    }
}

// The URL in its encoded form is plain ASCII, so it comes through code page 936 unchanged.
void WebBrowserControl::OnLinkClicked(std::function<void(const std::string& link)> handler) {
    if (view) {
        view->OnLinkClicked([handler = std::move(handler)](const QUrl& url) {
            handler(QStringToAnsi(url.toString(QUrl::FullyEncoded)));
        });
    }
}

}  // namespace zorvane
