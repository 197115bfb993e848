#include "app/qt/desktop_notifier.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "support/temp_directory.h"

namespace zorvane {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// A notification service on the test's own bus: records every Notify and answers with
// numbers from 7 on.
class RecordingService : public QDBusVirtualObject {
  public:
    QStringList capabilities = {QStringLiteral("body"), QStringLiteral("actions")};
    std::vector<QList<QVariant>> notified;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QStringLiteral("GetCapabilities")) {
            return connection.send(message.createReply(capabilities));
        }
        if (message.member() == QStringLiteral("Notify")) {
            notified.push_back(message.arguments());
            return connection.send(
                message.createReply(QVariant::fromValue(static_cast<uint>(6 + notified.size()))));
        }
        return false;
    }
};

// What the code under test writes to standard error meanwhile.
class StandardErrorCapture {
  public:
    explicit StandardErrorCapture(std::filesystem::path file) : file(std::move(file)) {
        std::fflush(stderr);
        saved = dup(2);
        int fd = open(this->file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~StandardErrorCapture() { Restore(); }
    std::string Text() {
        Restore();
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    void Restore() {
        if (saved >= 0) {
            std::fflush(stderr);
            dup2(saved, 2);
            close(saved);
            saved = -1;
        }
    }
    std::filesystem::path file;
    int saved = -1;
};

// One private bus for the suite, a service connection and a program connection on it.
class DesktopNotifierTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new test_support::TempDirectory;
        daemon = new QProcess;
        daemon->start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QString::fromStdString("--address=" + Address())});
        QTest::qWaitFor([] { return std::filesystem::exists(dir->Path() / "bus"); }, 10000);
    }
    static void TearDownTestSuite() {
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        daemon->kill();
        daemon->waitForFinished();
        delete daemon;
        delete dir;
    }
    static std::string Address() { return "unix:path=" + (dir->Path() / "bus").string(); }
    static QDBusConnection Connection(const QString& name) {
        return QDBusConnection::connectToBus(QString::fromStdString(Address()), name);
    }

    void SetUp() override { ASSERT_TRUE(Connection(QStringLiteral("service")).isConnected()); }
    void TearDown() override {
        QDBusConnection serviceBus = Connection(QStringLiteral("service"));
        serviceBus.unregisterService(kService);
        serviceBus.unregisterObject(kPath);
    }
    void Serve() {
        QDBusConnection serviceBus = Connection(QStringLiteral("service"));
        ASSERT_TRUE(serviceBus.registerVirtualObject(kPath, &service));
        ASSERT_TRUE(serviceBus.registerService(kService));
    }
    void Emit(const QString& name, const QList<QVariant>& arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(
            kPath, QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(arguments);
        Connection(QStringLiteral("service")).send(signal);
        QTest::qWait(200);
    }

    static inline test_support::TempDirectory* dir = nullptr;
    static inline QProcess* daemon = nullptr;
    RecordingService service;
    DesktopNotifier notifier{Connection(QStringLiteral("program"))};
};

TEST_F(DesktopNotifierTest, NotifyCarriesTheProgramsNameIconTipAndDefaultAction) {
    Serve();
    notifier.Post(QStringLiteral("最新线报"), QStringLiteral("10:00:00 京东 a<b & c"), [] {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notified.size() == 1; }, 5000));
    const QList<QVariant>& call = service.notified[0];
    ASSERT_EQ(call.size(), 8);
    EXPECT_EQ(call[0].toString(), QStringLiteral("Zorvane"));
    EXPECT_EQ(call[1].toUInt(), 0u);
    EXPECT_EQ(call[2].toString(), QStringLiteral("io.github.zorvane.Zorvane"));
    EXPECT_EQ(call[3].toString(), QStringLiteral("最新线报"));
    // This service reads no markup: the text goes as it is.
    EXPECT_EQ(call[4].toString(), QStringLiteral("10:00:00 京东 a<b & c"));
    EXPECT_EQ(call[5].toStringList(),
              (QStringList{QStringLiteral("default"), QStringLiteral("查看")}));
    EXPECT_EQ(call[7].toInt(), -1);
}

TEST_F(DesktopNotifierTest, AServiceThatReadsMarkupGetsTheTextEscaped) {
    service.capabilities.append(QStringLiteral("body-markup"));
    Serve();
    notifier.Post(QStringLiteral("s"), QStringLiteral("<b>a</b> & c"), [] {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notified.size() == 1; }, 5000));
    EXPECT_EQ(service.notified[0][4].toString(), QStringLiteral("&lt;b&gt;a&lt;/b&gt; &amp; c"));
}

// The default action of a notification runs its own callback; other actions, other
// notifications and closed ones run nothing.
TEST_F(DesktopNotifierTest, TheDefaultActionRunsThatNotificationsCallback) {
    Serve();
    std::vector<int> runs;
    notifier.Post(QStringLiteral("s"), QStringLiteral("first"), [&] { runs.push_back(7); });
    notifier.Post(QStringLiteral("s"), QStringLiteral("second"), [&] { runs.push_back(8); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notified.size() == 2; }, 5000));
    QTest::qWait(200);  // the answers with the numbers reach the program

    Emit(QStringLiteral("ActionInvoked"), {7u, QStringLiteral("other")});
    Emit(QStringLiteral("ActionInvoked"), {99u, QStringLiteral("default")});
    EXPECT_TRUE(runs.empty());
    Emit(QStringLiteral("ActionInvoked"), {8u, QStringLiteral("default")});
    EXPECT_EQ(runs, std::vector<int>{8});
    Emit(QStringLiteral("NotificationClosed"), {7u, 2u});
    Emit(QStringLiteral("ActionInvoked"), {7u, QStringLiteral("default")});
    EXPECT_EQ(runs, std::vector<int>{8});
}

TEST_F(DesktopNotifierTest, NobodyOwningTheNameIsToldOnceAndLaterPostsStillGo) {
    StandardErrorCapture errors(dir->Path() / "stderr.txt");
    for (int i = 0; i < 3; ++i) {
        notifier.Post(QStringLiteral("s"), QStringLiteral("unheard"), [] {});
    }
    QTest::qWait(1000);
    std::string text = errors.Text();
    EXPECT_EQ(text.find("zorvane: no desktop notification service"), 0u) << text;
    EXPECT_EQ(text.find("zorvane:", 1), std::string::npos) << text;

    Serve();
    notifier.Post(QStringLiteral("s"), QStringLiteral("heard"), [] {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notified.size() == 1; }, 5000));
    EXPECT_EQ(service.notified[0][4].toString(), QStringLiteral("heard"));
}

TEST(DesktopNotifierWithoutBusTest, NoSessionBusIsToldOnce) {
    test_support::TempDirectory dir;
    DesktopNotifier notifier(QDBusConnection::connectToBus(
        QString::fromStdString("unix:path=" + (dir.Path() / "none").string()),
        QStringLiteral("none")));
    StandardErrorCapture errors(dir.Path() / "stderr.txt");
    notifier.Post(QStringLiteral("s"), QStringLiteral("b"), [] {});
    notifier.Post(QStringLiteral("s"), QStringLiteral("b"), [] {});
    std::string text = errors.Text();
    EXPECT_EQ(text,
              "zorvane: no desktop notification service (no session bus); new tips are not "
              "shown as notifications.\n");
}

}  // namespace
}  // namespace zorvane
