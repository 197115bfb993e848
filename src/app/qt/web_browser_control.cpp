#include "app/qt/web_browser_control.h"

#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "app/run_directory.h"

namespace zorvane {
namespace {

// Lets a local page load nothing local but itself.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    QUrl allowed;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl& url = info.requestUrl();
        if (url.isLocalFile() &&
            url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) != allowed) {
            info.block(true);
        }
    }
};

void Restrict(QWebEngineSettings* settings) {
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    settings->setDefaultTextEncoding(QStringLiteral("GBK"));
}

}  // namespace

WebBrowserControl::WebBrowserControl() : view(new QWebEngineView) {
    Restrict(view->settings());
}

WebBrowserControl::~WebBrowserControl() {
    if (view && !view->parent()) {
        delete view;
    }
}

QWidget* WebBrowserControl::Widget() {
    return view;
}

void WebBrowserControl::SetAddress(const std::string& path) {
    QUrl url = QUrl::fromLocalFile(FileSystemPath(path));
    auto* guard = new LocalFileGuard(view);
    guard->allowed = url;
    view->page()->setUrlRequestInterceptor(guard);
    view->setUrl(url);
}

}  // namespace zorvane
