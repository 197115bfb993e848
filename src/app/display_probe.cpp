#include "app/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zorvane {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Whether a local stream socket at the path takes a connection; abstract names start with '@'.
bool SocketAnswers(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    if (path.front() == '@') {
        address.sun_path[0] = '\0';
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return answers;
}

// ":N" or ":N.S" is a local X server, reached by its socket; any other form (a host name, a
// forwarded display) is taken as given.
bool XDisplayAnswers(const std::string& display) {
    if (display.empty() || display.front() != ':') {
        return !display.empty();
    }
    std::string number = display.substr(1, display.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const std::string path = "/tmp/.X11-unix/X" + number;
    return SocketAnswers("@" + path) || SocketAnswers(path);
}

bool WaylandAnswers(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    std::string runtime = Variable("XDG_RUNTIME_DIR");
    return SocketAnswers(name.front() == '/' ? name : runtime + "/" + name);
}

}  // namespace

bool DisplayAvailable() {
    // On the off-screen platforms a message box would wait for a click that cannot come.
    std::string platform = Variable("QT_QPA_PLATFORM");
    if (platform.rfind("wayland", 0) == 0) {
        return WaylandAnswers(Variable("WAYLAND_DISPLAY"));
    }
    if (!platform.empty() && platform.rfind("xcb", 0) != 0) {
        return false;
    }
    if (!Variable("DISPLAY").empty()) {
        return XDisplayAnswers(Variable("DISPLAY"));
    }
    return platform.empty() && WaylandAnswers(Variable("WAYLAND_DISPLAY"));
}

}  // namespace zorvane
