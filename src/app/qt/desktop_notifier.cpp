/*
 * Posts notifications to the session bus's notification service without blocking. The first Post
 * hooks the service's click and close signals and asks for its capabilities. Posts queue until
 * that answer arrives, then go out through Send. Each sent notification's click callback is filed
 * under the id the service returns, in a bounded table that the click and close signals read and
 * trim.
 */
#include "app/qt/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace zorvane {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppName = QStringLiteral("Zorvane");
const QString kAppId = QStringLiteral("io.github.zorvane.Zorvane");
const QString kDefaultAction = QStringLiteral("default");
const QString kOpenLabel = QStringLiteral("查看");
// A service that does not answer within this time counts as absent for that call.
constexpr int kCallTimeoutMs = 5000;
// Beyond 64 remembered callbacks the oldest is dropped; once 16 posts are waiting, further posts
// are dropped.
constexpr size_t kMaxCallbacks = 64;
constexpr size_t kMaxWaiting = 16;

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus(std::move(bus)) {}

void DesktopNotifier::Post(const QString& summary, const QString& body,
                           std::function<void()> onActivated) {
    if (!Connect()) {
        return;
    }
    Notification notification{summary, body, std::move(onActivated)};
    // Tests whether the capability answer has come, not what it says.
    if (bodyMarkup) {
        Send(notification);
    } else if (waiting.size() < kMaxWaiting) {
        waiting.push_back(std::move(notification));
    }
}

bool DesktopNotifier::Connect() {
    if (!bus.isConnected()) {
        ReportUnavailable(QStringLiteral("no session bus"));
        return false;
    }
    if (listening) {
        return true;
    }
    // Set first, so the signal hookup and the capability query happen once per notifier.
    listening = true;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(OnNotificationClosed(uint, uint)));
    AskCapabilities();
    return true;
}

// Without an answer the body is escaped: markup shown as text is better than a tip's text
// taken for markup.
void DesktopNotifier::AskCapabilities() {
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(Call(QStringLiteral("GetCapabilities")), kCallTimeoutMs), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            QDBusPendingReply<QStringList> reply = *call;
            bodyMarkup = reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
            // Taking the queue empties it, so later posts go straight to Send.
            for (const Notification& notification : std::exchange(waiting, {})) {
                Send(notification);
            }
        });
}

void DesktopNotifier::Send(const Notification& notification) {
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), kAppId);
    // Tip texts come from the site: a service that reads markup must show them as they are.
    QString body = *bodyMarkup ? notification.body.toHtmlEscaped() : notification.body;
    QDBusMessage notify = Call(QStringLiteral("Notify"));
    // Notify's arguments in freedesktop order: application name, 0 for a new notification, icon,
    // summary, body, action key and label, hints, and -1 for the service's default timeout.
    notify << kAppName << 0u << kAppId << notification.summary << body
           << QStringList{kDefaultAction, kOpenLabel} << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onActivated = notification.onActivated](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    // A failed or timed-out Notify keeps no callback.
                    ReportUnavailable(reply.error().message());
                } else {
                    Remember(reply.value(), onActivated);
                }
            });
}

void DesktopNotifier::Remember(uint id, std::function<void()> onActivated) {
    // Only a fresh id joins the order; a reused id just replaces its callback, so no id appears
    // twice.
    if (callbacks.insert_or_assign(id, std::move(onActivated)).second) {
        order.push_back(id);
    }
    while (order.size() > kMaxCallbacks) {
        callbacks.erase(order.front());
        order.pop_front();
    }
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& actionKey) {
    auto found = callbacks.find(id);
    // Only the default action on a remembered id runs anything; the entry stays until the service
    // reports the notification closed.
    if (actionKey != kDefaultAction || found == callbacks.end()) {
        return;
    }
    // Run outside the bus's signal delivery: opening a tip reads a page.
    QTimer::singleShot(0, this, found->second);
}

void DesktopNotifier::OnNotificationClosed(uint id, uint /*reason*/) {
    if (callbacks.erase(id) != 0) {
        // Both containers hold the same ids, so this find always succeeds.
        order.erase(std::find(order.begin(), order.end(), id));
    }
}

void DesktopNotifier::ReportUnavailable(const QString& why) {
    // Only the first cause is printed, whether it is a missing bus or a failed call.
    if (reported) {
        return;
    }
    reported = true;
    std::fprintf(stderr,
                 "zorvane: no desktop notification service (%s); new tips are not shown as "
                 "notifications.\n",
                 why.toLocal8Bit().constData());
}

}  // namespace zorvane
