#include "app/qt/qt_app_services.h"

#include <unistd.h>

#include <QAudioOutput>
#include <QBuffer>
#include <QDBusConnection>
#include <QFile>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/ansi_text.h"
#include "app/app_texts.h"
#include "app/qt/background_workers.h"
#include "app/qt/desktop_notifier.h"
#include "app/qt/web_browser_control.h"
#include "app/run_directory.h"
#include "net/inet/web_request.h"
#include "platform/body_cap.h"
#include "platform/url_reader.h"

namespace zorvane {
namespace {

int TrayEventCode(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return 1;
        case QSystemTrayIcon::DoubleClick:
            return 2;
        case QSystemTrayIcon::Context:
            return 3;
        default:
            return 0;
    }
}

bool WriteAll(int fd, const Bytes& bytes) {
    const unsigned char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0 && errno != EINTR) {
            return false;
        }
        if (written > 0) {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    return true;
}

}  // namespace

// Each kind of read runs at most once at a time, so a handful of workers never queue.
constexpr std::size_t kWorkers = 8;

QtAppServices::QtAppServices(std::string linkOpener)
    : linkOpener(std::move(linkOpener)), workers(std::make_unique<BackgroundWorkers>(kWorkers)) {}

QtAppServices::~QtAppServices() = default;

void QtAppServices::RunInBackground(std::function<void()> work, std::function<void()> done) {
    workers->Run(std::move(work), std::move(done));
}

Bytes QtAppServices::ReadUrl(const std::string& url) {
    return platform::ReadUrl(url);
}

Bytes QtAppServices::ReadDetailPage(const std::string& url) {
    platform::UrlReaderLimits limits;
    limits.maxBodyBytes = platform::kDetailBodyCap;
    return platform::ReadUrl(url, limits);
}

Bytes QtAppServices::RequestPage(const std::string& url) {
    return WebRequest(url);
}

platform::HttpRequestFactory QtAppServices::RequestObjectFactory() {
    return platform::DefaultHttpRequestFactory();
}

// The link goes to the desktop's opener exactly as given: a URL parser on the way would
// lower-case what it takes for a host ("tencent://AddContact/..." would arrive as
// "tencent://addcontact/...").
void QtAppServices::OpenLink(const std::string& link) {
    QProcess::startDetached(QString::fromStdString(linkOpener), {AnsiToQString(link)});
}

// Nothing of the program needs tearing down here, and running the toolkit's destructors
// from inside a handler would let other handlers run.
void QtAppServices::ExitProgram(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

void QtAppServices::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, texts::kMessageTitle, AnsiToQString(text), QMessageBox::Ok,
                    nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Ok)->setIcon(QIcon());  // some styles decorate the button
    box.exec();
}

// The bytes go to a new file beside the target, which is then renamed over it: whatever
// stood at the path, a symbolic link planted there included, is replaced and never written
// through.
bool QtAppServices::WriteFile(const std::string& path, const Bytes& bytes) {
    if (path.empty()) {
        return false;
    }
    std::string temporary = QFile::encodeName(FileSystemPath(path)).toStdString();
    const std::string target = temporary;
    temporary += ".XXXXXX";
    const int fd = mkstemp(temporary.data());  // O_EXCL: never opens an existing name
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    if (close(fd) == 0 && written && rename(temporary.c_str(), target.c_str()) == 0) {
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

// The clip plays straight from the program's resources: a file written, played and deleted
// at once can vanish before the player has opened it.
void QtAppServices::PlayAlertClip() {
    if (!player) {
        player = std::make_unique<QMediaPlayer>();
        auto* output = new QAudioOutput(player.get());
        player->setAudioOutput(output);
        auto* buffer = new QBuffer(player.get());
        QFile clip(QStringLiteral(":/alert.mp3"));
        if (clip.open(QIODevice::ReadOnly)) {
            buffer->setData(clip.readAll());
        }
        buffer->open(QIODevice::ReadOnly);
        player->setSourceDevice(buffer, QUrl(QStringLiteral("alert.mp3")));
    }
    player->stop();
    player->setPosition(0);
    player->play();
}

bool QtAppServices::TrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtAppServices::ShowTrayIcon(const std::string& tooltip, std::function<void(int)> onEvent) {
    tray = std::make_unique<QSystemTrayIcon>(QIcon(QStringLiteral(":/tray.ico")));
    tray->setToolTip(AnsiToQString(tooltip));
    QObject::connect(tray.get(), &QSystemTrayIcon::activated,
                     [onEvent](QSystemTrayIcon::ActivationReason reason) {
                         if (int code = TrayEventCode(reason)) {
                             onEvent(code);
                         }
                     });
    tray->show();
}

void QtAppServices::HideTrayIcon() {
    // Removed later: this runs inside the icon's own activation signal.
    if (tray) {
        tray->hide();
        tray.release()->deleteLater();
    }
}

void QtAppServices::PostNotification(const std::string& summary, const std::string& body,
                                     std::function<void()> onActivated) {
    // The bus is joined at the first notification: a program that never alerts never
    // touches it.
    if (!notifier) {
        notifier = std::make_unique<DesktopNotifier>(QDBusConnection::sessionBus());
    }
    notifier->Post(AnsiToQString(summary), AnsiToQString(body), std::move(onActivated));
}

std::unique_ptr<BrowserControl> QtAppServices::CreateBrowserControl() {
    return std::make_unique<WebBrowserControl>();
}

}  // namespace zorvane
