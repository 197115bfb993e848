#pragma once

#include <memory>

#include "app/app_services.h"

class QMediaPlayer;
class QSystemTrayIcon;

namespace zorvane::platform {

// The real services: curl for pages, Qt for boxes, files, sound and the tray.
class QtAppServices : public AppServices {
  public:
    QtAppServices();
    ~QtAppServices() override;

    Bytes ReadUrl(const std::string& url) override;
    Bytes RequestPage(const std::string& url) override;
    platform::HttpRequestFactory RequestObjectFactory() override;
    void OpenLink(const std::string& link) override;
    void ExitProgram(int code) override;
    void ShowMessage(const QString& text) override;
    bool WriteFile(const std::string& path, const Bytes& bytes) override;
    void PlayAlertClip() override;
    bool TrayAvailable() override;
    void ShowTrayIcon(const QString& tooltip, std::function<void(int)> onEvent) override;
    void HideTrayIcon() override;
    std::unique_ptr<BrowserControl> CreateBrowserControl() override;

  private:
    std::unique_ptr<QSystemTrayIcon> tray;
    std::unique_ptr<QMediaPlayer> player;
};

}  // namespace zorvane::platform
