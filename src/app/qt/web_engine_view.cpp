/*
 * Builds the engine view with a WebFragmentPage and locked-down settings. ShowLocalFile pins both
 * the page's navigation and a request interceptor to the one file. Link clicks pass through the
 * page to the caller's handler.
 */
#include "app/qt/web_engine_view.h"

#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "app/qt/web_fragment_page.h"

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
    // Remote access stays on so the fragment's web images and styles load.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    settings->setDefaultTextEncoding(QStringLiteral("GBK"));
}

}  // namespace

WebEngineView::WebEngineView() : view(new QWebEngineView), page(new WebFragmentPage(view)) {
    view->setPage(page);
    Restrict(view->settings());
}

WebEngineView::~WebEngineView() {
    // Once placed in a window the view belongs to it; only an unplaced view is deleted here.
    if (view && !view->parent()) {
        delete view;
    }
}

QWidget* WebEngineView::Widget() {
    return view;
}

void WebEngineView::ShowLocalFile(const QString& path) {
    QUrl url = QUrl::fromLocalFile(path);
    auto* guard = new LocalFileGuard(view);
    guard->allowed = url;
    page->setUrlRequestInterceptor(guard);
    page->Allow(url);
    view->setUrl(url);
}

void WebEngineView::OnLinkClicked(std::function<void(const QUrl&)> handler) {
    page->OnLinkClicked(std::move(handler));
}

}  // namespace zorvane
