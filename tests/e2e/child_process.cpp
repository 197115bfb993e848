/*
 * Starts a program with posix_spawnp under an environment of extra entries followed by the
 * inherited ones, then tracks its pid to wait for or stop it. pid is -1 when spawning failed or
 * the child has been reaped, and every method checks it first. RunCommand separately captures a
 * shell command's output.
 */
#include "child_process.h"

#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace zorvane::test_support {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& extraEnv) {
    // The extra entries are listed ahead of inherited entries that have the same name.
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) {
        env.emplace_back(*e);
    }
    std::vector<char*> args;
    std::vector<char*> envp;
    for (const std::string& a : argv) {
        // posix_spawnp takes non-const char pointers. The strings in argv and env outlive the
        // call, so the pointers stay valid.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    for (const std::string& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    args.push_back(nullptr);
    envp.push_back(nullptr);
    // posix_spawnp searches PATH when args[0] has no slash.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) {
        pid = -1;
    }
}

ChildProcess::~ChildProcess() {
    Stop(std::chrono::seconds(10));
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            // A signal death is reported as 128 plus the signal number, so SIGTERM (15) gives 143.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // Polls with WNOHANG every 50 ms until the deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

void ChildProcess::Stop(std::chrono::milliseconds timeout) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    if (WaitForExit(timeout)) {
        return;
    }
    // SIGKILL comes only after the child ignored SIGTERM for the whole timeout. The blocking
    // waitpid then reaps it.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string RunCommand(const std::string& command) {
    std::string output;
    // If popen fails, the result is an empty string.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, n);
        }
        pclose(pipe);
    }
    return output;
}

}  // namespace zorvane::test_support
