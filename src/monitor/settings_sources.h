#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "monitor/settings.h"

namespace zorvane {

// A settings file as it was found.
struct SettingsFileRead {
    enum class Status { kMissing, kRead, kFailed };
    Status status = Status::kMissing;
    std::string text;   // kRead: the whole file
    std::string error;  // kFailed: why, in a few words
};
using SettingsFileReader = std::function<SettingsFileRead(const std::string& path)>;

// The environment variables that place the settings files; absent when unset.
struct SettingsEnvironment {
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> xdgConfigDirs;
    std::optional<std::string> home;
};

// Where the settings files are looked for, highest precedence first.
struct SettingsFileLocations {
    std::optional<std::string> userFile;  // none without a usable home
    std::vector<std::string> systemFiles;
};

// $XDG_CONFIG_HOME/zorvane/zorvane.conf (~/.config/... when unset or not absolute) and
// zorvane/zorvane.conf in each absolute directory of $XDG_CONFIG_DIRS (/etc/xdg when unset
// or empty), in that variable's order.
SettingsFileLocations LocateSettingsFiles(const SettingsEnvironment& environment);

// A setting given on the command line.
struct SettingsOption {
    std::string name;  // as the user wrote it, "--tips-site"
    std::string key;   // "tips-site"
    std::string value;
};

struct SettingsSources {
    std::vector<SettingsOption> options;    // in command-line order; a later one wins
    std::optional<std::string> configFile;  // read instead of the user file; must exist
    SettingsEnvironment environment;
};

struct LoadedSettings {
    Settings settings;
    std::vector<std::string> warnings;  // one line each
    std::optional<std::string> error;   // the first problem, one line; settings then unusable
    bool tipsSiteFromFile = false;      // a user or system file names the tips site
};

// The built-in record overridden by the system files (the first directory of
// $XDG_CONFIG_DIRS wins), then the user file (or the --config file), then the options. Every
// value of every source is checked, also one that a higher source overrides.
LoadedSettings LoadSettings(const SettingsSources& sources, const SettingsFileReader& read);

}  // namespace zorvane
