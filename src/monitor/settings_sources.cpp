/*
 * Builds the loaded settings by layering sources over the built-in record: the system files, then
 * the user file or the named file, then the command-line options. Every value goes through
 * ApplySetting in turn, so a later value overwrites an earlier one. The first problem sets the
 * record's error and stops loading, while warnings from files read before it are kept.
 */
#include "monitor/settings_sources.h"

#include <algorithm>

#include "monitor/settings_file.h"
#include "monitor/settings_values.h"

namespace zorvane {
namespace {

constexpr const char* kFileInDirectory = "/zorvane/zorvane.conf";
constexpr const char* kDefaultSystemDirectory = "/etc/xdg";

// A variable that is unset, empty or relative does not count.
bool IsAbsolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}

// Reads one file into the record; false (with the error set) when the file is not valid.
bool ApplyFile(const std::string& path, bool mustExist, const SettingsFileReader& read,
               LoadedSettings& loaded) {
    SettingsFileRead file = read(path);
    // An absent optional file is simply skipped; an absent required one, the --config file, fails
    // with "no such file".
    if (file.status == SettingsFileRead::Status::kMissing && !mustExist) {
        return true;
    }
    if (file.status != SettingsFileRead::Status::kRead) {
        std::string why =
            file.status == SettingsFileRead::Status::kMissing ? "no such file" : file.error;
        loaded.error = path + ": cannot be read: " + why;
        return false;
    }
    SettingsFileContents contents = ParseSettingsFile(path, file.text);
    // Warnings are kept before the error check, so a failing file still reports the lines it
    // ignored.
    loaded.warnings.insert(loaded.warnings.end(), contents.warnings.begin(),
                           contents.warnings.end());
    if (contents.error) {
        loaded.error = contents.error;
        return false;
    }
    for (const SettingsLine& line : contents.lines) {
        if (auto problem = ApplySetting(loaded.settings, line.key, line.value)) {
            loaded.error =
                path + ":" + std::to_string(line.number) + ": " + line.key + ": " + *problem;
            return false;
        }
        // This stays true once any file line sets tips-site, even when a later file or option
        // overrides that value.
        loaded.tipsSiteFromFile = loaded.tipsSiteFromFile || line.key == kTipsSiteKey;
    }
    return true;
}

bool ApplyOptions(const std::vector<SettingsOption>& options, LoadedSettings& loaded) {
    for (const SettingsOption& option : options) {
        if (auto problem = ApplySetting(loaded.settings, option.key, option.value)) {
            loaded.error = "option " + option.name + ": " + *problem;
            return false;
        }
    }
    return true;
}

}  // namespace

SettingsFileLocations LocateSettingsFiles(const SettingsEnvironment& environment) {
    SettingsFileLocations locations;
    if (IsAbsolute(environment.xdgConfigHome)) {
        locations.userFile = *environment.xdgConfigHome + kFileInDirectory;
    } else if (IsAbsolute(environment.home)) {
        locations.userFile = *environment.home + "/.config" + kFileInDirectory;
    }
    std::string directories = environment.xdgConfigDirs.value_or("");
    if (directories.empty()) {
        directories = kDefaultSystemDirectory;
    }
    // Using <= also walks the last entry, where find gives npos and min clips end to the size. For
    // example, "/etc/xdg/:rel::/" gives "/etc/xdg/zorvane/zorvane.conf" and
    // "/zorvane/zorvane.conf", and skips the relative and the empty entries.
    for (size_t start = 0; start <= directories.size();) {
        size_t end = std::min(directories.find(':', start), directories.size());
        std::string directory = directories.substr(start, end - start);
        start = end + 1;
        if (directory.empty() || directory.front() != '/') {
            continue;  // relative entries do not count
        }
        while (!directory.empty() && directory.back() == '/') {
            directory.pop_back();
        }
        locations.systemFiles.push_back(directory + kFileInDirectory);
    }
    return locations;
}

LoadedSettings LoadSettings(const SettingsSources& sources, const SettingsFileReader& read) {
    LoadedSettings loaded;
    loaded.settings = Settings::BuiltIn();
    SettingsFileLocations locations = LocateSettingsFiles(sources.environment);
    // The system files are walked backwards, so the first directory of the variable is applied
    // last and its values win.
    for (auto file = locations.systemFiles.rbegin(); file != locations.systemFiles.rend(); ++file) {
        if (!ApplyFile(*file, false, read, loaded)) {
            return loaded;
        }
    }
    if (sources.configFile) {
        if (!ApplyFile(*sources.configFile, true, read, loaded)) {
            return loaded;
        }
    } else if (locations.userFile && !ApplyFile(*locations.userFile, false, read, loaded)) {
        return loaded;
    }
    // The result is not needed here: a failing option has already set loaded.error, and nothing
    // follows it.
    ApplyOptions(sources.options, loaded);
    return loaded;
}

}  // namespace zorvane
