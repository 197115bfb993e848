#pragma once

#include <string>
#include <vector>

namespace zorvane {

// What the program watches and how it tells of new tips, read once at start-up from the
// command line, the user's and the system's settings files and the build's defaults. Every
// part of the program receives this record; none reads a file, an option or the environment
// itself.
struct Settings {
    std::string tipsSite;        // scheme and host[:port], no trailing slash
    std::string versionNoteUrl;  // the version note page
    std::string makerSite;       // the maker's web site
    std::string contactUin;      // the messenger account number, 1 to 15 digits
    std::string timeSource;      // the clock's time source
    bool notify = true;          // a desktop notification with every alert
    // Code page 936 texts; none means every new newest tip alerts.
    std::vector<std::string> alertKeywords;

    // The build's own values, with nothing read from anywhere.
    static Settings BuiltIn();
};

}  // namespace zorvane
