#include "app/qt/desktop_notifier.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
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
    // What was written so far; the capture goes on.
    std::string Peek() const {
        std::fflush(stderr);
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Text() {
        Restore();
        return Peek();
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
        // A bus that starts no services: a call to a name nobody owns fails at once instead of
        // starting whatever notification server the machine has installed.
        std::ofstream(dir->Path() / "bus.conf")
            << "<busconfig><type>session</type><listen>" << Address()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        daemon = new QProcess;
        daemon->start(
            QStringLiteral("dbus-daemon"),
            {QString::fromStdString("--config-file=" + (dir->Path() / "bus.conf").string()),
             QStringLiteral("--nofork")});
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
    }
    void ClickDefault(uint id) {
        Emit(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    }
    // Clicks notification id until its callback has set ran: the program then knows the
    // number of every notification posted before it too, as it takes the answers in order.
    void ClickUntilRun(uint id, const bool& ran) {
        for (int attempt = 0; attempt < 100 && !ran; ++attempt) {
            ClickDefault(id);
            QTest::qWaitFor([&] { return ran; }, 100);
        }
        ASSERT_TRUE(ran) << "the program never learnt notification " << id;
    }
    // Whether every call the program made so far has had its answer handled: a call to the
    // bus itself, answered after those, and handled after them.
    bool AnswersHandled() {
        bool answered = false;
        auto* watcher = new QDBusPendingCallWatcher(
            Connection(QStringLiteral("program"))
                .asyncCall(QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"))));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                         [&answered](QDBusPendingCallWatcher* call) {
                             answered = true;
                             call->deleteLater();
                         });
        bool handled = QTest::qWaitFor([&] { return answered; }, 10000);
        if (!handled) {
            delete watcher;
        }
        return handled;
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
// notifications and closed ones run nothing. Each check ends with a click that must run: the
// program handles the signals in order, so one that wrongly ran a callback shows before it.
TEST_F(DesktopNotifierTest, TheDefaultActionRunsThatNotificationsCallback) {
    Serve();
    std::vector<int> runs;
    bool probed = false;
    notifier.Post(QStringLiteral("s"), QStringLiteral("first"), [&] { runs.push_back(7); });
    notifier.Post(QStringLiteral("s"), QStringLiteral("second"), [&] { runs.push_back(8); });
    notifier.Post(QStringLiteral("s"), QStringLiteral("probe"), [&] { probed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notified.size() == 3; }, 5000));
    ClickUntilRun(9, probed);

    Emit(QStringLiteral("ActionInvoked"), {7u, QStringLiteral("other")});
    ClickDefault(99);
    ClickDefault(8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runs.empty(); }, 5000));
    EXPECT_EQ(runs, std::vector<int>{8});

    Emit(QStringLiteral("NotificationClosed"), {7u, 2u});
    ClickDefault(7);
    probed = false;
    ClickDefault(9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probed; }, 5000));
    EXPECT_EQ(runs, std::vector<int>{8});
}

TEST_F(DesktopNotifierTest, NobodyOwningTheNameIsToldOnceAndLaterPostsStillGo) {
    StandardErrorCapture errors(dir->Path() / "stderr.txt");
    for (int i = 0; i < 3; ++i) {
        notifier.Post(QStringLiteral("s"), QStringLiteral("unheard"), [] {});
    }
    // The first refusal has been told: all three posts have gone out. Their refusals must all
    // be handled before the name gets an owner, or the later ones would reach it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.Peek().empty(); }, 10000));
    ASSERT_TRUE(AnswersHandled());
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
