#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::test_support {

// A program started with extra environment variables; stopped if still running at the end.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid > 0; }
    pid_t Pid() const { return pid; }
    // The exit code once the process has ended within the timeout.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    // Asks the process to end (SIGTERM) so that it can clean up after itself, and kills it
    // only when it has not ended within the timeout.
    void Stop(std::chrono::milliseconds timeout);

  private:
    pid_t pid = -1;
};

// Runs a command through the shell and returns what it printed.
std::string RunCommand(const std::string& command);

}  // namespace zorvane::test_support
