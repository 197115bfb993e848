#include "x_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include "child_process.h"

namespace zorvane::testing {
namespace {

std::string& Display() {
    static std::string display;
    return display;
}

// Starts Xvfb on the first free display from :90 and a Qt application on it, so that the
// tests can take screenshots.
class XSession : public ::testing::Environment {
  public:
    void SetUp() override {
        for (int n = 90; n < 120 && !server; ++n) {
            if (DisplayInUse(n)) {
                continue;
            }
            std::string display = ":" + std::to_string(n);
            server = std::make_unique<ChildProcess>(
                std::vector<std::string>{"Xvfb", display, "-screen", "0", "1920x1080x24",
                                         "-nolisten", "tcp"},
                std::vector<std::string>{});
            if (!WaitForSocket(n)) {
                server.reset();
                continue;
            }
            Display() = display;
        }
        ASSERT_FALSE(Display().empty()) << "no Xvfb display could be started";
        setenv("DISPLAY", Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (geteuid() == 0) {
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        }
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        static int argc = 1;
        static char name[] = "test_e2e";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        app.reset();
        server.reset();
    }

  private:
    // A server killed with SIGKILL (as ChildProcess ends it) leaves its lock file behind; a
    // lock whose process is gone does not keep the display busy, and Xvfb replaces it.
    static bool DisplayInUse(int n) {
        std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
        pid_t pid = 0;
        if (!(lock >> pid)) {
            return lock.is_open();
        }
        return kill(pid, 0) == 0 || errno == EPERM;
    }

    // The socket file may also be left from a killed server, so wait until one accepts.
    static bool WaitForSocket(int n) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%d", n);
        for (int i = 0; i < 100; ++i) {
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (accepted) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<QApplication> app;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new XSession);

}  // namespace

const std::string& TestDisplay() {
    return Display();
}

std::string FindWindows(const std::string& titlePattern) {
    return RunCommand("DISPLAY=" + Display() + " xdotool search --onlyvisible --name '" +
                      titlePattern + "' 2>/dev/null");
}

bool WaitForWindow(const std::string& titlePattern, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!FindWindows(titlePattern).empty()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void PressKey(const std::string& windowId, const std::string& key) {
    RunCommand("DISPLAY=" + Display() + " xdotool windowfocus --sync " + windowId + " key " + key +
               " 2>/dev/null");
}

QImage Screenshot() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

}  // namespace zorvane::testing
