#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "child_process.h"

namespace zorvane::test_support {

// The real program under Xvfb, started against the endpoints it was built with. The
// environment variable ZORVANE_PROBE_PROGRAM names another build of it to run instead, so
// that two builds can be measured side by side by the same test.
class ProgramSession {
  public:
    ProgramSession();

    bool Started() const { return process && process->Started(); }
    // Closes every message box until the main window shows; false when it never did.
    bool ReachMainWindow(std::chrono::seconds timeout);
    // The main window's id as xdotool prints it, empty before it shows.
    std::string MainWindowId() const;
    ChildProcess& Process() { return *process; }

  private:
    std::unique_ptr<ChildProcess> process;
};

// The program file the sessions run.
std::string ProgramPath();

// The port of the tips site the program was built for.
uint16_t BuiltSitePort();

}  // namespace zorvane::test_support
