#pragma once

#include <memory>
#include <string>

#include "app/app_services.h"

class QMediaPlayer;
class QSystemTrayIcon;

namespace zorvane {

class BackgroundWorkers;
class DesktopNotifier;

// The real services: the default engines for pages, Qt for boxes, files, sound and the tray,
// the desktop's opener for links.
class QtAppServices : public AppServices {
  public:
    // linkOpener is the program that opens links with the one registered for them.
    explicit QtAppServices(std::string linkOpener = "xdg-open");
    // Abandons the reads still running and waits for their workers, which end at once.
    ~QtAppServices() override;

    void RunInBackground(std::function<void()> work, std::function<void()> done) override;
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
    // Gone with the services: nothing is applied once the program has closed.
    std::unique_ptr<BackgroundWorkers> workers;
    std::unique_ptr<QSystemTrayIcon> tray;
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<DesktopNotifier> notifier;
};

}  // namespace zorvane
