#pragma once

#include <memory>
#include <string>

#include "child_process.h"

namespace zorvane::test_support {

// An Xvfb server on a display that it picks itself, so that test runs on one machine never
// race for a display number. It is stopped with SIGTERM at the end, which lets it remove its
// lock file and socket.
class XvfbServer {
  public:
    XvfbServer();

    // ":N", or empty when the server could not be started.
    const std::string& Display() const { return display; }

  private:
    std::unique_ptr<ChildProcess> process;
    std::string display;
};

}  // namespace zorvane::test_support
