/*
 * Runs the built demo site executable as a child process and checks it from outside. The checks
 * cover the address line it prints, its answers over the socket, its exit code after SIGINT or
 * SIGTERM, its rejection of bad arguments, the delay option and the fault log. ProgramRun owns the
 * child and the read end of its stdout pipe. Tests read the output line by line with FirstLine and
 * collect the exit code with Wait. Each test is skipped when the executable has not been built.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "raw_client.h"

namespace zorvane::demo {
namespace {

// Path of the executable in the build tree, fixed at compile time by the build directory macro.
const std::string kProgram = ZORVANE_BINARY_DIR "/tools/demo-site/zorvane-demo-site";

// The demo site program as a child process with its standard output on a pipe.
class ProgramRun {
  public:
    // On any failure before the fork, the object keeps pid -1 and no pipe.
    explicit ProgramRun(std::vector<std::string> arguments) {
        int out[2];
        // O_CLOEXEC keeps both pipe ends from surviving exec. dup2 gives the child's stdout a
        // fresh descriptor without that flag, so only fd 1 stays open in the program.
        if (pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = fork();
        // Child side: stdout goes to the pipe and stderr is discarded, so only the program's
        // stdout lines reach the tests.
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDERR_FILENO);
            // argv[0] is the program path. The argument pointers come from this process's own copy
            // of the vector and stay valid up to execv.
            std::vector<char*> argv = {const_cast<char*>(kProgram.c_str())};
            for (std::string& a : arguments) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            execv(kProgram.c_str(), argv.data());
            // Exit code 127 is reached only if execv fails.
            _exit(127);
        }
        // The parent closes its write end, so a read sees end of file once the child exits or
        // closes stdout.
        close(out[1]);
        out_ = out[0];
    }
    // A child that was never waited for is killed and reaped here, so a failed assertion leaves no
    // running program or zombie.
    ~ProgramRun() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }

    // Standard output up to the first line end, or what came before a 10 s silence.
    std::string FirstLine() {
        std::string line;
        char c;
        pollfd p{out_, POLLIN, 0};
        while (poll(&p, 1, 10000) > 0 && read(out_, &c, 1) == 1) {
            line += c;
            if (c == '\n') {
                break;
            }
        }
        return line;
    }
    void Signal(int signal) { kill(pid_, signal); }
    // The exit code, or -1 when the process did not exit normally.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
};

// Parameterized by the signal number that should stop the program.
class DemoSiteProgramTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        if (access(kProgram.c_str(), X_OK) != 0) {
            GTEST_SKIP() << "build zorvane-demo-site first: " << kProgram;
        }
    }
};

TEST_P(DemoSiteProgramTest, AnnouncesItsAddressServesAndExitsCleanlyOnSignal) {
    // Port 0 lets the program choose a free port, which it reports in its first line.
    ProgramRun run({"--port", "0"});
    std::smatch m;
    const std::string line = run.FirstLine();
    ASSERT_TRUE(std::regex_match(
        line, m, std::regex(R"(demo site listening on http://127\.0\.0\.1:(\d+)\n)")))
        << line;
    // The captured port from the announcement is used to connect.
    test_support::RawClient client(static_cast<uint16_t>(std::stoi(m[1])));
    client.Send("GET /note HTTP/1.0\r\n\r\n");
    EXPECT_NE(client.ReadToEnd().find("【版本:1.2】"), std::string::npos);
    run.Signal(GetParam());
    // Both stop signals must end the program with exit code 0.
    EXPECT_EQ(run.Wait(), 0);
}

// The announce test runs once with SIGINT and once with SIGTERM.
INSTANTIATE_TEST_SUITE_P(StopSignals, DemoSiteProgramTest, ::testing::Values(SIGINT, SIGTERM));

TEST(DemoSiteProgramArgumentsTest, RejectsBadArgumentsWithUsage) {
    if (access(kProgram.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "build zorvane-demo-site first";
    }
    // Covers missing values, ports outside 0 to 65535, a non-number, an unknown flag, a zero fault
    // count, and delay values that lack a path or have a non-numeric time.
    const std::vector<std::vector<std::string>> cases = {
        {"--port"},         {"--port", "70000"},
        {"--port", "-1"},   {"--port", "x"},
        {"--verbose"},      {"--faults"},
        {"--faults", "0"},  {"--delay"},
        {"--delay", "600"}, {"--delay", "/rptlist=x"}};
    for (const auto& arguments : cases) {
        ProgramRun run(arguments);
        // A rejected argument list prints nothing on stdout. The usage text goes to stderr, which
        // is discarded, and the exit code is 2.
        EXPECT_EQ(run.FirstLine(), "");
        EXPECT_EQ(run.Wait(), 2);
    }
}

// A delayed path answers after its delay, and the others at once.
TEST(DemoSiteProgramDelayTest, HoldsTheAnswersOfADelayedPath) {
    if (access(kProgram.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "build zorvane-demo-site first";
    }
    // The delay names /rptlist, and the test expects page 2, under that prefix, to be held as
    // well.
    ProgramRun run({"--port", "0", "--delay", "/rptlist=600"});
    std::smatch m;
    const std::string line = run.FirstLine();
    ASSERT_TRUE(std::regex_match(
        line, m, std::regex(R"(demo site listening on http://127\.0\.0\.1:(\d+)\n)")))
        << line;
    const auto port = static_cast<uint16_t>(std::stoi(m[1]));
    // Measures one whole request, from connect to the server's close, and also checks that each
    // answer is a 200.
    auto timed = [port](const char* request) {
        const auto start = std::chrono::steady_clock::now();
        test_support::RawClient client(port);
        client.Send(request);
        const std::string answer = client.ReadToEnd();
        EXPECT_NE(answer.find("200 OK"), std::string::npos) << request;
        return std::chrono::steady_clock::now() - start;
    };
    EXPECT_GE(timed("GET /rptlist/2 HTTP/1.0\r\n\r\n"), std::chrono::milliseconds(600));
    EXPECT_LT(timed("GET /note HTTP/1.0\r\n\r\n"), std::chrono::milliseconds(500));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 0);
}

// For soak runs: the cycle of faults shows in the log, and the version note is answered
// normally even while every other path is silent.
TEST(DemoSiteProgramFaultsTest, LogsItsPhasesAndAlwaysAnswersTheNote) {
    if (access(kProgram.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "build zorvane-demo-site first";
    }
    ProgramRun run({"--port", "0", "--faults", "2"});
    std::smatch m;
    const std::string line = run.FirstLine();
    ASSERT_TRUE(std::regex_match(
        line, m, std::regex(R"(demo site with faults listening on http://127\.0\.0\.1:(\d+)\n)")))
        << line;
    const auto port = static_cast<uint16_t>(std::stoi(m[1]));
    // Each phase change is one log line, and both come before any request, hence the zero counts.
    EXPECT_EQ(run.FirstLine(), "phase: normal (requests so far: 0 list pages, 0 others)\n");
    EXPECT_EQ(run.FirstLine(), "phase: silence (requests so far: 0 list pages, 0 others)\n");
    test_support::RawClient list(port);
    list.Send("GET /rptlist HTTP/1.0\r\n\r\n");
    test_support::RawClient note(port);
    note.Send("GET /note HTTP/1.0\r\n\r\n");
    EXPECT_NE(note.ReadToEnd().find("【版本:1.2】"), std::string::npos);
    std::string received;
    // During the silence phase the list request neither gets bytes nor sees the connection closed
    // within 500 ms.
    EXPECT_FALSE(list.ClosedWithin(std::chrono::milliseconds(500), &received));
    EXPECT_EQ(received, "");
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 0);
}

}  // namespace
}  // namespace zorvane::demo
