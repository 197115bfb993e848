#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zorvane {

// Posts notifications to the desktop's notification service on the session bus and runs a
// notification's callback when the user clicks it. Every call is asynchronous: a slow, absent
// or misbehaving service never holds up the program. Without a service it says so once on
// standard error and goes on.
class DesktopNotifier : public QObject {
    Q_OBJECT

  public:
    // bus is the session bus, which may not be connected.
    explicit DesktopNotifier(QDBusConnection bus, QObject* parent = nullptr);

    void Post(const QString& summary, const QString& body, std::function<void()> onActivated);

  private slots:
    void OnActionInvoked(uint id, const QString& actionKey);
    void OnNotificationClosed(uint id, uint reason);

  private:
    struct Notification {
        QString summary;
        QString body;
        std::function<void()> onActivated;
    };

    bool Connect();
    void AskCapabilities();
    void Send(const Notification& notification);
    void Remember(uint id, std::function<void()> onActivated);
    void ReportUnavailable(const QString& why);

    QDBusConnection bus;
    bool listening = false;
    bool reported = false;
    // Whether the service reads markup in the body; posts wait until it has said so.
    std::optional<bool> bodyMarkup;
    std::vector<Notification> waiting;
    // Callbacks of the notifications still shown, oldest first; a service that never says
    // a notification has closed cannot make this grow without end.
    std::map<uint, std::function<void()>> callbacks;
    std::deque<uint> order;
};

}  // namespace zorvane
