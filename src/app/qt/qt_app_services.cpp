#include "app/qt/qt_app_services.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "app/ansi_text.h"
#include "app/app_texts.h"
#include "app/qt/web_browser_control.h"
#include "app/run_directory.h"
#include "net/inet/web_request.h"
#include "platform/url_reader.h"

namespace zorvane::platform {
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

}  // namespace

QtAppServices::QtAppServices() = default;
QtAppServices::~QtAppServices() = default;

Bytes QtAppServices::ReadUrl(const std::string& url) {
    return platform::ReadUrl(url);
}

Bytes QtAppServices::RequestPage(const std::string& url) {
    return WebRequest(url);
}

platform::HttpRequestFactory QtAppServices::RequestObjectFactory() {
    return DefaultHttpRequestFactory();
}

void QtAppServices::OpenLink(const std::string& link) {
    QDesktopServices::openUrl(QUrl(AnsiToQString(link)));
}

// Nothing of the program needs tearing down here, and running the toolkit's destructors
// from inside a handler would let other handlers run.
void QtAppServices::ExitProgram(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

void QtAppServices::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, texts::kMessageTitle, text, QMessageBox::Ok, nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Ok)->setIcon(QIcon());  // some styles decorate the button
    box.exec();
}

bool QtAppServices::WriteFile(const std::string& path, const Bytes& bytes) {
    QFile file(FileSystemPath(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    qint64 size = static_cast<qint64>(bytes.size());
    return file.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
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

void QtAppServices::ShowTrayIcon(const QString& tooltip, std::function<void(int)> onEvent) {
    tray = std::make_unique<QSystemTrayIcon>(QIcon(QStringLiteral(":/tray.ico")));
    tray->setToolTip(tooltip);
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

std::unique_ptr<BrowserControl> QtAppServices::CreateBrowserControl() {
    return std::make_unique<WebBrowserControl>();
}

}  // namespace zorvane::platform
