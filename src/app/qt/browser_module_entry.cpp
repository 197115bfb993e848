// The entry point of the browser module (a shared library of its own, so that the browser
// engine and the GL stack it pulls in are loaded only when a detail window first opens).
#include <QtGlobal>

#include "app/qt/web_engine_view.h"

extern "C" Q_DECL_EXPORT zorvane::BrowserView* zorvane_create_browser_view() {
    return new zorvane::WebEngineView;
}
