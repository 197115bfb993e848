#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/browser_control.h"
#include "platform/http_request_object.h"
#include "text/bytes.h"

namespace zorvane {

// Everything the program's handlers need from the outside world, behind one seam so the
// handlers can be driven in tests without a network, a sound card or a person.
// Every text passed, paths, URLs and messages included, is code page 936, like every other
// text of the program.
class AppServices {
  public:
    virtual ~AppServices() = default;

    // Runs work away from the window's thread and then done on it, unless the program has
    // closed meanwhile. The reads below may be called from work; nothing else may.
    virtual void RunInBackground(std::function<void()> work, std::function<void()> done) = 0;

    // The plain URL reader: the body whatever the status, empty bytes on any failure.
    virtual Bytes ReadUrl(const std::string& url) = 0;
    // The same reader for a tip's detail page, with the detail page's lower cap on the body.
    virtual Bytes ReadDetailPage(const std::string& url) = 0;

    // The general request routine with every argument but the URL left out: a GET with
    // its default headers, the engine's own cookie store, redirects followed.
    virtual Bytes RequestPage(const std::string& url) = 0;

    // Creates the request objects of the second request routine (the clock's).
    virtual platform::HttpRequestFactory RequestObjectFactory() = 0;

    // Hands a link to the desktop, which opens it with the program registered for it.
    virtual void OpenLink(const std::string& link) = 0;

    // Ends the process at once with the code: no window is shown, no handler runs.
    virtual void ExitProgram(int code) = 0;

    // A message box titled "信息：" with one OK button; returns when it is closed.
    virtual void ShowMessage(const std::string& text) = 0;

    virtual bool WriteFile(const std::string& path, const Bytes& bytes) = 0;

    // Starts the built-in alert clip once and returns while it plays.
    virtual void PlayAlertClip() = 0;

    // Whether the desktop has a notification area to hide the window into.
    virtual bool TrayAvailable() = 0;
    virtual void ShowTrayIcon(const std::string& tooltip, std::function<void(int)> onEvent) = 0;
    virtual void HideTrayIcon() = 0;

    // A desktop notification; onActivated runs when the user clicks it. It never blocks,
    // and without a notification service nothing is shown.
    virtual void PostNotification(const std::string& summary, const std::string& body,
                                  std::function<void()> onActivated) = 0;

    // The browser control of a new detail window.
    virtual std::unique_ptr<BrowserControl> CreateBrowserControl() = 0;
};

}  // namespace zorvane
