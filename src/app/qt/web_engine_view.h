#pragma once

#include "app/qt/browser_view.h"

class QWebEngineView;

namespace zorvane {

class WebFragmentPage;

// A browser engine view that shows a detail fragment from a web site as a local page: no
// scripts, no access to other local files, images and styles from the web allowed, and no
// way away from the file (see WebFragmentPage). Files without a character-set declaration
// are read as GBK, as the fragments are written. Lives in the browser module, loaded when
// the first detail window opens.
class WebEngineView : public BrowserView {
  public:
    WebEngineView();
    ~WebEngineView() override;

    QWidget* Widget() override;
    void ShowLocalFile(const QString& path) override;
    void OnLinkClicked(std::function<void(const QUrl&)> handler) override;

  private:
    QWebEngineView* view;   // owned by the window it is put in, or by this until then
    WebFragmentPage* page;  // owned by the view
};

}  // namespace zorvane
