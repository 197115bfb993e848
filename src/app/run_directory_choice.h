#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvane {

// What decides where the program keeps its files, gathered by the caller. Paths are in the
// file system's own encoding.
struct RunDirectorySituation {
    std::string programDirectory;                 // where the program file lies
    std::vector<std::string> installDirectories;  // where an installed program file lies
    std::optional<std::string> xdgDataHome;       // $XDG_DATA_HOME, absent when unset
    std::optional<std::string> home;              // the user's home directory
};

// The file-system operations the choice needs, so that tests can refuse or record them.
struct DirectoryAccess {
    std::function<bool(const std::string&)> isWritable;
    // Creates the directory and any missing parents, each with mode 0700; true when it exists
    // as a directory afterwards.
    std::function<bool(const std::string&)> makePrivateDirectory;
    // Why the directory is not the user's own private one (a directory itself, not a
    // symbolic link, owned by the user, mode 0700), or empty when it is.
    std::function<std::string(const std::string&)> whyNotPrivate;
};

// access(2), mkdir(2) and lstat(2).
DirectoryAccess SystemDirectoryAccess();

struct RunDirectoryChoice {
    std::optional<std::string> directory;  // absent when the data directory is refused
    std::string refusal;                   // then one line that says why
};

// The program's own directory while the user may write there and it is not an install
// directory (a build tree, an unpacked folder). Otherwise the user's data directory for the
// program, $XDG_DATA_HOME/zorvane or ~/.local/share/zorvane, created on the way; a relative
// XDG_DATA_HOME is ignored as the XDG rules say. A data directory that is not the user's
// private one is refused: another user could read the files or swap them. Without any
// usable home the program's directory is kept: its writes then fail quietly, as any failed
// write does.
RunDirectoryChoice ChooseRunDirectory(const RunDirectorySituation& situation,
                                      const DirectoryAccess& access);

// The situation of this process: $XDG_DATA_HOME, and $HOME or else the password entry's home.
RunDirectorySituation CurrentSituation(std::string programDirectory,
                                       std::vector<std::string> installDirectories);

}  // namespace zorvane
