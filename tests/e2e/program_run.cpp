/*
 * Starts copies of the program and steers them through start-up. StartProgramCopy copies the
 * program into a test directory with CopyProgramInto, puts the options after the copy's path, and
 * starts it with ProgramEnvironment's display and settings directories inside that directory.
 * AnswerMessagesUntilMainWindow then polls the display, pressing Return in message boxes, until
 * the main window's title appears; MainWindowId gives that window for later key presses.
 */
#include "program_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "x_session.h"

namespace zorvane::test_support {

std::string ProgramPath() {
    return std::string(ZORVANE_BINARY_DIR) + "/src/zorvane";
}

std::string ProbedProgramPath() {
    const char* other = std::getenv("ZORVANE_PROBE_PROGRAM");
    // An unset variable and an empty one both fall back to the built program.
    return other && *other ? other : ProgramPath();
}

// Each option and its value are separate argv entries; for a base B the note URL is B/note and the
// maker site and time source are B/.
std::vector<std::string> SiteOptions(const std::string& base) {
    return {"--tips-site",  base,       "--version-note-url", base + "/note",
            "--maker-site", base + "/", "--time-source",      base + "/"};
}

std::string CopyProgramInto(const std::filesystem::path& dir, const std::string& program) {
    std::filesystem::path copy = dir / "zorvane";
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    // Outside the build tree the program looks for its module only in its own directory.
    const char* module = "libzorvane_browser.so";
    std::error_code ignored;
    // Any earlier link of that name is removed first, ignoring errors, because create_symlink
    // fails when the name exists; this lets a directory be reused, as copy_file already overwrites
    // the program.
    std::filesystem::remove(dir / module, ignored);
    std::filesystem::create_symlink(std::filesystem::path(program).parent_path() / module,
                                    dir / module);
    return copy.string();
}

std::vector<std::string> ProgramEnvironment(const std::filesystem::path& dir) {
    // Both settings variables point inside dir, so only files the test writes there are read.
    return {"DISPLAY=" + TestDisplay(), "QT_QPA_PLATFORM=xcb",
            "XDG_CONFIG_HOME=" + (dir / "config").string(),
            "XDG_CONFIG_DIRS=" + (dir / "xdg").string()};
}

std::filesystem::path UserSettingsFile(const std::filesystem::path& dir) {
    // Must stay in step with the XDG_CONFIG_HOME that ProgramEnvironment sets.
    return dir / "config" / "zorvane" / "zorvane.conf";
}

std::unique_ptr<ChildProcess> StartProgramCopy(const std::filesystem::path& dir,
                                               const std::vector<std::string>& options,
                                               const std::string& program) {
    std::vector<std::string> argv{CopyProgramInto(dir, program)};
    argv.insert(argv.end(), options.begin(), options.end());
    return std::make_unique<ChildProcess>(argv, ProgramEnvironment(dir));
}

std::filesystem::path DetailFile(const std::filesystem::path& dir) {
    return dir / "内容页.html";
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Parent directories are created, so a settings file can be written before any run.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool AnswerMessages() {
    std::istringstream boxes(FindWindows(kMessageTitle));
    bool answered = false;
    // The increment sets answered only after an id was read, so with no boxes it stays false.
    for (std::string id; boxes >> id; answered = true) {
        PressKey(id, "Return");
    }
    return answered;
}

bool AnswerMessagesUntilMainWindow(std::chrono::seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Each 200 ms round first checks for the main window, then answers every box, so boxes shown
    // during start-up cannot stall it; the deadline is checked only between rounds.
    while (std::chrono::steady_clock::now() < deadline) {
        if (!FindWindows(kMainTitle).empty()) {
            return true;
        }
        AnswerMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

std::string MainWindowId() {
    std::istringstream windows(FindWindows(kMainTitle));
    std::string id;
    // Ids are whitespace-separated; a missing window leaves id empty.
    windows >> id;
    return id;
}

}  // namespace zorvane::test_support
