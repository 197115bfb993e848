#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace zorvane::test_support {

// Title patterns of the program's main window and of its message boxes.
inline constexpr const char* kMainTitle = "Zorvane（可语音提醒）";
inline constexpr const char* kMessageTitle = "^信息：$";

// The program as built.
std::string ProgramPath();
// The program the probes measure: the one the environment variable ZORVANE_PROBE_PROGRAM
// names, so that two builds can be measured side by side by the same test, else the one built.
std::string ProbedProgramPath();

// The options that aim every endpoint at a site.
std::vector<std::string> SiteOptions(const std::string& base);

// Copies program into dir, with the browser module from beside it linked beside the copy, and
// gives the copy's path. The copy's directory is its run directory, so runs beside each other
// share no detail file.
std::string CopyProgramInto(const std::filesystem::path& dir,
                            const std::string& program = ProgramPath());

// The environment of a run in dir: the test display, and settings directories inside dir so
// that the user's and the system's own files do not count.
std::vector<std::string> ProgramEnvironment(const std::filesystem::path& dir);
std::filesystem::path UserSettingsFile(const std::filesystem::path& dir);
// Starts a copy of program in dir with the options, in dir's environment.
std::unique_ptr<ChildProcess> StartProgramCopy(const std::filesystem::path& dir,
                                               const std::vector<std::string>& options,
                                               const std::string& program = ProgramPath());
// The detail file a copy in dir writes.
std::filesystem::path DetailFile(const std::filesystem::path& dir);

void WriteFile(const std::filesystem::path& path, const std::string& text);
std::string FileBytes(const std::filesystem::path& path);

// Presses Return in every message box shown; whether there was one.
bool AnswerMessages();
// Answers message boxes until the main window shows.
bool AnswerMessagesUntilMainWindow(std::chrono::seconds timeout);
// The first main window's id, empty without one.
std::string MainWindowId();

}  // namespace zorvane::test_support
