/*
 * Runs the built program, or the one ZORVANE_PROBE_PROGRAM names, under the test display with the
 * endpoints compiled into it and no settings directories of its own. ReachMainWindow dismisses
 * message boxes until the main window shows, and BuiltSitePort reads the compiled tips site's
 * port.
 */
#include "program_session.h"

#include <cstdlib>
#include <sstream>
#include <thread>

#include "endpoints.h"
#include "x_session.h"

namespace zorvane::test_support {
namespace {

constexpr const char* kMainTitle = "Zorvane（可语音提醒）";
constexpr const char* kMessageTitle = "^信息：$";

}  // namespace

std::string ProgramPath() {
    const char* other = std::getenv("ZORVANE_PROBE_PROGRAM");
    // An unset or empty variable falls back to the build directory's program.
    return other && *other ? other : std::string(ZORVANE_BINARY_DIR) + "/src/zorvane";
}

ProgramSession::ProgramSession()
    : process(std::make_unique<ChildProcess>(
          std::vector<std::string>{ProgramPath()},
          std::vector<std::string>{"DISPLAY=" + TestDisplay(), "QT_QPA_PLATFORM=xcb"})) {}

// Each 200 ms round returns true once the main window exists, else presses Return in every message
// box.
bool ProgramSession::ReachMainWindow(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!MainWindowId().empty()) {
            return true;
        }
        std::istringstream boxes(FindWindows(kMessageTitle));
        for (std::string id; boxes >> id;) {
            PressKey(id, "Return");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

std::string ProgramSession::MainWindowId() const {
    std::istringstream windows(FindWindows(kMainTitle));
    std::string id;
    windows >> id;
    return id;
}

uint16_t BuiltSitePort() {
    const std::string site = endpoints::kTipsSite;
    // Parses what follows the last colon: a site ending in ":8080" gives 8080; std::stoi throws
    // when no digits follow.
    return static_cast<uint16_t>(std::stoi(site.substr(site.rfind(':') + 1)));
}

}  // namespace zorvane::test_support
