#pragma once

#include <string>
#include <vector>

#include "monitor/settings_sources.h"

namespace zorvane {

// What the command line asks for.
struct CommandLine {
    enum class Action {
        kRun,
        kHelp,
        kVersion,
        // For the menu entry's launcher: whether a settings file names a tips site.
        kQueryConfiguredSite,
        kError,
    };
    Action action = Action::kRun;
    std::string error;  // kError: one line naming the option and what is wrong
    std::vector<SettingsOption> options;
    std::optional<std::string> configFile;
};

// Reads the arguments after the program name, GNU style: "--name value" or "--name=value",
// "--" ends the options. The program takes no other arguments.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The --help text: the options, then the settings files in the order they count.
std::string HelpText(const SettingsFileLocations& files);

// The --version text.
std::string VersionText(const std::string& version);

}  // namespace zorvane
