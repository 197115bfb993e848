#pragma once

#include <memory>
#include <string>

#include "app/app_services.h"

class QMediaPlayer;
class QSystemTrayIcon;

namespace zorvane {

class DesktopNotifier;

// The real services: the default engines for pages, Qt for boxes, files, sound and the tray,
// the desktop's opener for links.
class QtAppServices : public AppServices {
  public:
    // linkOpener is the program that opens links with the one registered for them.
    explicit QtAppServices(std::string linkOpener = "xdg-open");
    ~QtAppServices() override;

    Bytes ReadUrl(const std::string& url) override;
    Bytes ReadDetailPage(const std::string& url) override;
    Bytes RequestPage(const std::string& url) override;
    platform::HttpRequestFactory RequestObjectFactory() override;
    void OpenLink(const std::string& link) override;
    void ExitProgram(int code) override;
    void ShowMessage(const std::string& text) override;
    bool WriteFile(const std::string& path, const Bytes& bytes) override;
    void PlayAlertClip() override;
    bool TrayAvailable() override;
    void ShowTrayIcon(const std::string& tooltip, std::function<void(int)> onEvent) override;
    void HideTrayIcon() override;
    void PostNotification(const std::string& summary, const std::string& body,
                          std::function<void()> onActivated) override;
    std::unique_ptr<BrowserControl> CreateBrowserControl() override;

  private:
    std::string linkOpener;
    std::unique_ptr<QSystemTrayIcon> tray;
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<DesktopNotifier> notifier;
};

}  // namespace zorvane
