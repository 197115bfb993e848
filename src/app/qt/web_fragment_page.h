#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

namespace zorvane {

// The page of a detail view, which stays on the one local file it is given: a fragment from
// the web must not take the window to a page of the site's choosing (a refresh line, a
// redirect, a form). Web links the user clicks go to the handler instead of loading here;
// every other navigation away is refused.
class WebFragmentPage : public QWebEnginePage {
    Q_OBJECT

  public:
    explicit WebFragmentPage(QObject* parent = nullptr);

    // The local file the page may show; navigations within it (to an anchor) stay allowed.
    void Allow(const QUrl& file);
    void OnLinkClicked(std::function<void(const QUrl&)> handler);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // A link that asks for a new window (target="_blank", a middle click) is handed on too.
    QWebEnginePage* createWindow(WebWindowType type) override;

  private:
    bool IsAllowed(const QUrl& url) const;
    void HandOn(const QUrl& url) const;

    QUrl allowed;
    std::function<void(const QUrl&)> onLinkClicked;
};

}  // namespace zorvane
