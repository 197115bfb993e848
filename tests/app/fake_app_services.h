#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "platform/body_cap.h"

namespace zorvane::test_support {

// Records the addresses it is sent to; a plain widget stands in for the engine.
class FakeBrowser : public BrowserControl {
  public:
    explicit FakeBrowser(std::vector<std::string>* addresses) : addresses(addresses) {}
    ~FakeBrowser() override {
        if (widget && !widget->parent()) {
            delete widget;
        }
    }
    QWidget* Widget() override { return widget; }
    void SetAddress(const std::string& path) override { addresses->push_back(path); }
    void OnLinkClicked(std::function<void(const std::string&)> handler) override {
        onLinkClicked = std::move(handler);
    }
    // What a click on a web link in the page does.
    void ClickLink(const std::string& link) {
        if (onLinkClicked) {
            onLinkClicked(link);
        }
    }

  private:
    QWidget* widget = new QWidget;
    std::function<void(const std::string&)> onLinkClicked;
    std::vector<std::string>* addresses;
};

// Records every call and answers from scripted pages; unknown URLs read as failures.
// Background reads run at once unless deferReads is set: then they wait, in the order they
// were started, until FinishRead() runs the oldest (its read, then its result).
class FakeAppServices : public AppServices {
  public:
    bool deferReads = false;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> pendingReads;

    void RunInBackground(std::function<void()> work, std::function<void()> done) override {
        if (!deferReads) {
            work();
            done();
            return;
        }
        pendingReads.emplace_back(std::move(work), std::move(done));
    }
    // False when no read was waiting.
    bool FinishRead() {
        if (pendingReads.empty()) {
            return false;
        }
        auto [work, done] = std::move(pendingReads.front());
        pendingReads.pop_front();
        work();
        done();
        return true;
    }

    std::map<std::string, Bytes> pages;
    std::vector<std::string> readUrls;
    QStringList messages;
    std::function<void(const QString&)> onMessage;
    std::map<std::string, Bytes> writtenFiles;
    bool failWrites = false;
    int alertsPlayed = 0;
    bool trayAvailable = true;
    bool trayShown = false;
    QString trayTooltip;
    std::function<void(int)> trayHandler;
    std::vector<std::string> browserAddresses;
    int browsersCreated = 0;
    FakeBrowser* lastBrowser = nullptr;  // owned by its detail window

    // The general request routine and the clock's request objects.
    std::map<std::string, Bytes> requestPages;
    std::vector<std::string> requestedUrls;
    platform::HttpRequestFactory requestFactory = [] { return platform::HttpRequestRef(); };
    std::vector<std::string> openedLinks;
    std::vector<int> exitCodes;

    struct Notification {
        QString summary;
        QString body;
        std::function<void()> onActivated;
    };
    std::vector<Notification> notifications;

    Bytes RequestPage(const std::string& url) override {
        requestedUrls.push_back(url);
        auto it = requestPages.find(url);
        return it == requestPages.end() ? Bytes{} : it->second;
    }
    platform::HttpRequestFactory RequestObjectFactory() override { return requestFactory; }
    void OpenLink(const std::string& link) override { openedLinks.push_back(link); }
    void ExitProgram(int code) override { exitCodes.push_back(code); }

    Bytes ReadUrl(const std::string& url) override {
        readUrls.push_back(url);
        auto it = pages.find(url);
        return it == pages.end() ? Bytes{} : it->second;
    }
    // The real reader's detail cap: a larger page is a failed read.
    Bytes ReadDetailPage(const std::string& url) override {
        Bytes page = ReadUrl(url);
        return page.size() > platform::kDetailBodyCap ? Bytes{} : page;
    }
    void ShowMessage(const std::string& text) override {
        messages.append(AnsiToQString(text));
        if (onMessage) {
            onMessage(messages.back());
        }
    }
    bool WriteFile(const std::string& path, const Bytes& bytes) override {
        if (failWrites || path.empty()) {  // no run directory: the real write fails too
            return false;
        }
        writtenFiles[path] = bytes;
        return true;
    }
    void PlayAlertClip() override { ++alertsPlayed; }
    bool TrayAvailable() override { return trayAvailable; }
    void ShowTrayIcon(const std::string& tooltip, std::function<void(int)> onEvent) override {
        trayShown = true;
        trayTooltip = AnsiToQString(tooltip);
        trayHandler = std::move(onEvent);
    }
    void HideTrayIcon() override { trayShown = false; }
    void PostNotification(const std::string& summary, const std::string& body,
                          std::function<void()> onActivated) override {
        notifications.push_back(
            {AnsiToQString(summary), AnsiToQString(body), std::move(onActivated)});
    }
    std::unique_ptr<BrowserControl> CreateBrowserControl() override {
        ++browsersCreated;
        auto browser = std::make_unique<FakeBrowser>(&browserAddresses);
        lastBrowser = browser.get();
        return browser;
    }
};

}  // namespace zorvane::test_support
