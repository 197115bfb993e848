#include "app/qt/web_fragment_page.h"

namespace zorvane {
namespace {

QUrl WithoutAnchor(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment);
}

// Stands in for the new window a link asks for: it takes the link's address and is gone.
// Only a click opens a window in a page without scripts.
class NewWindowCatcher : public QWebEnginePage {
  public:
    NewWindowCatcher(QObject* parent, std::function<void(const QUrl&)> handOn)
        : QWebEnginePage(parent), handOn(std::move(handOn)) {}

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool) override {
        if (type == NavigationTypeLinkClicked || type == NavigationTypeTyped) {
            handOn(url);
        }
        deleteLater();
        return false;
    }

  private:
    std::function<void(const QUrl&)> handOn;
};

}  // namespace

WebFragmentPage::WebFragmentPage(QObject* parent) : QWebEnginePage(parent) {}

void WebFragmentPage::Allow(const QUrl& file) {
    allowed = WithoutAnchor(file);
}

void WebFragmentPage::OnLinkClicked(std::function<void(const QUrl&)> handler) {
    onLinkClicked = std::move(handler);
}

// A refresh line or a redirect arrives as a redirect or "other", never as a click: only
// what the user clicked is handed on.
bool WebFragmentPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                              bool isMainFrame) {
    if (IsAllowed(url)) {
        return true;
    }
    if (type == NavigationTypeLinkClicked) {
        HandOn(url);
        return false;
    }
    // A frame of the article loads and reloads its own content; the window itself does not
    // leave the file.
    return !isMainFrame && type != NavigationTypeFormSubmitted;
}

QWebEnginePage* WebFragmentPage::createWindow(WebWindowType) {
    return new NewWindowCatcher(this, [this](const QUrl& url) { HandOn(url); });
}

bool WebFragmentPage::IsAllowed(const QUrl& url) const {
    return !allowed.isEmpty() && WithoutAnchor(url) == allowed;
}

// Only web links go on: a local file or another scheme named by a web page is not for the
// desktop to open.
void WebFragmentPage::HandOn(const QUrl& url) const {
    const QString scheme = url.scheme();
    if (onLinkClicked && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        onLinkClicked(url);
    }
}

}  // namespace zorvane
