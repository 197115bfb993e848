/*
 * Gives the end-to-end tests one Xvfb display and one QApplication on it for the whole run, plus
 * helpers that drive windows through the xdotool command line and grab the screen. A gtest global
 * environment starts the server, exports DISPLAY and the Qt platform settings, and only then
 * builds the QApplication, because Qt reads them at construction. Every helper prefixes its
 * xdotool command with the display kept by Display(), so each helper can be called only after
 * SetUp has run. TearDown drops the application before the server.
 */
#include "x_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <thread>

#include "child_process.h"
#include "xvfb_server.h"

namespace zorvane::test_support {
namespace {

// A function-local static, so the display text exists before any caller uses it, whatever order
// the globals are initialised in.
std::string& Display() {
    static std::string display;
    return display;
}

// Starts Xvfb and a Qt application on it for the whole run, so that the tests can take
// screenshots.
class XSession : public ::testing::Environment {
  public:
    void SetUp() override {
        server = std::make_unique<XvfbServer>();
        Display() = server->Display();
        if (Display().empty()) {
            // A failed set-up would only mark every test skipped, and a run with no display
            // must not pass: end the whole program as failed.
            std::fprintf(stderr, "Xvfb could not be started\n");
            std::exit(1);
        }
        setenv("DISPLAY", Display().c_str(), 1);
        // These variables must be set before the QApplication below is built, since it picks its
        // platform and display when constructed.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (geteuid() == 0) {
            // Qt WebEngine's sandbox does not run as root, so it is turned off only when the tests
            // run with user id 0.
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        }
        // Qt accepts this attribute only before the application object exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // Static because QApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "test_e2e";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    // The application lets go of the display before the server is stopped.
    void TearDown() override {
        app.reset();
        server.reset();
    }

  private:
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<QApplication> app;
};

// Runs during static initialisation, so the environment is registered before the tests start;
// gtest takes ownership of the new object.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new XSession);

}  // namespace

const std::string& TestDisplay() {
    return Display();
}

std::string FindWindows(const std::string& titlePattern) {
    // The pattern goes inside single quotes; the output is the matching window ids, one per line,
    // and is empty when none match or xdotool fails.
    return RunCommand("DISPLAY=" + Display() + " xdotool search --onlyvisible --name '" +
                      titlePattern + "' 2>/dev/null");
}

bool WaitForWindow(const std::string& titlePattern, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls every 100 ms; a zero timeout returns false without a single search.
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

bool ClickInWindow(const std::string& windowId, int x, int y, int clicks) {
    std::string geometry =
        RunCommand("DISPLAY=" + Display() + " xdotool getwindowgeometry --shell " + windowId);
    std::smatch left, top;
    // The --shell output holds lines such as "X=120" and "Y=45"; (x, y) are added to those to get
    // screen coordinates.
    if (!std::regex_search(geometry, left, std::regex("X=(\\d+)")) ||
        !std::regex_search(geometry, top, std::regex("Y=(\\d+)"))) {
        return false;
    }
    // For clicks = 2 this gives "--repeat 2 --delay 80 ", two clicks 80 ms apart; one click adds
    // nothing.
    std::string repeat = clicks > 1 ? "--repeat " + std::to_string(clicks) + " --delay 80 " : "";
    RunCommand("DISPLAY=" + Display() + " xdotool mousemove " +
               std::to_string(std::stoi(left[1]) + x) + " " +
               std::to_string(std::stoi(top[1]) + y) + " click " + repeat + "1");
    return true;
}

QImage Screenshot() {
    // Window id 0 grabs the root window, which is the whole 1920x1080 screen.
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

}  // namespace zorvane::test_support
