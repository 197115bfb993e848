/*
 * Chooses where the program keeps its files. It uses its own directory when that is writable and
 * is not an install directory; otherwise it uses a per-user data directory, which it creates and
 * then checks is private. ChooseRunDirectory reaches the file system only through the
 * DirectoryAccess callbacks, which SystemDirectoryAccess fills with real system calls.
 * CurrentSituation gathers the environment that the choice reads. Paths are compared and joined as
 * plain text.
 */
#include "app/run_directory_choice.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace zorvane {
namespace {

constexpr const char* kProgramName = "zorvane";

// Keeps at least one character, so "/" and "///" both stay "/" while "/a//" becomes "/a".
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool IsAbsolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}

// "/" and "/x/" both take a name with a single slash.
std::string Join(const std::string& directory, const std::string& name) {
    const std::string base = WithoutTrailingSlashes(directory);
    return (base == "/" ? "" : base) + "/" + name;
}

// An absolute XDG_DATA_HOME wins, and a relative one falls through to HOME. With home "/home/u"
// the program name is joined under "/home/u/.local/share".
std::optional<std::string> UserDataDirectory(const RunDirectorySituation& situation) {
    if (IsAbsolute(situation.xdgDataHome)) {
        return Join(*situation.xdgDataHome, kProgramName);
    }
    if (IsAbsolute(situation.home)) {
        return Join(Join(*situation.home, ".local/share"), kProgramName);
    }
    return std::nullopt;
}

bool IsInstallDirectory(const RunDirectorySituation& situation) {
    // Compared as text after dropping trailing slashes, so "/opt/x/" matches an entry "/opt/x",
    // but a symbolic link to it does not.
    const std::string program = WithoutTrailingSlashes(situation.programDirectory);
    return std::any_of(situation.installDirectories.begin(), situation.installDirectories.end(),
                       [&](const std::string& d) { return WithoutTrailingSlashes(d) == program; });
}

bool IsDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// mkdir applies the umask, which could leave a directory the owner cannot write; the mode is
// set again so that each directory made here is exactly 0700.
bool MakePrivateDirectory(const std::string& path) {
    // Walks each prefix that ends before a slash: for "/a/b" it tries "/a", then "/a/b", then the
    // whole path once more after find returns npos. A prefix that already exists gives EEXIST and
    // is passed over.
    std::size_t slash = 0;
    do {
        slash = path.find('/', slash + 1);
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) == 0) {
            chmod(prefix.c_str(), 0700);
        } else if (errno != EEXIST) {
            return false;
        }
    } while (slash != std::string::npos);
    return IsDirectory(path);
}

std::string WhyNotPrivate(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        return "cannot be created";
    }
    if (S_ISLNK(status.st_mode)) {
        return "is a symbolic link";
    }
    if (!S_ISDIR(status.st_mode)) {
        return "is not a directory";
    }
    // Ownership is checked against the effective user. Every permission bit must match, setuid,
    // setgid and sticky included, so mode 0755 gives "has mode 0755, not 0700".
    if (status.st_uid != geteuid()) {
        return "belongs to another user";
    }
    const unsigned mode = status.st_mode & 07777;
    if (mode != 0700) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", mode);
        return std::string("has mode ") + octal + ", not 0700";
    }
    return "";
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> PasswordHome() {
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? std::optional<std::string>(entry->pw_dir) : std::nullopt;
}

}  // namespace

DirectoryAccess SystemDirectoryAccess() {
    // access(2) checks the real user's rights. Execute is asked for too, because creating files
    // inside a directory needs it.
    return {[](const std::string& path) { return access(path.c_str(), W_OK | X_OK) == 0; },
            MakePrivateDirectory, WhyNotPrivate};
}

RunDirectoryChoice ChooseRunDirectory(const RunDirectorySituation& situation,
                                      const DirectoryAccess& access) {
    if (!IsInstallDirectory(situation) && access.isWritable(situation.programDirectory)) {
        return {situation.programDirectory, ""};
    }
    const std::optional<std::string> data = UserDataDirectory(situation);
    if (!data) {
        return {situation.programDirectory, ""};
    }
    // The result is not looked at: a failed creation shows up in the check below, where a failing
    // lstat reads "cannot be created".
    access.makePrivateDirectory(*data);
    const std::string why = access.whyNotPrivate(*data);
    if (!why.empty()) {
        return {std::nullopt, "the data directory " + *data + " " + why +
                                  ", so it is not used and no detail page is saved"};
    }
    return {*data, ""};
}

RunDirectorySituation CurrentSituation(std::string programDirectory,
                                       std::vector<std::string> installDirectories) {
    RunDirectorySituation situation;
    situation.programDirectory = std::move(programDirectory);
    situation.installDirectories = std::move(installDirectories);
    situation.xdgDataHome = Environment("XDG_DATA_HOME");
    situation.home = Environment("HOME");
    if (!IsAbsolute(situation.home)) {
        situation.home = PasswordHome();
    }
    return situation;
}

}  // namespace zorvane
