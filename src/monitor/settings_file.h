#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

// One key=value line of a settings file.
struct SettingsLine {
    int number = 0;  // counted from 1
    std::string key;
    std::string value;
};

// The lines of a settings file that set something, in file order, and what is wrong with it.
struct SettingsFileContents {
    std::vector<SettingsLine> lines;
    std::vector<std::string> warnings;  // "path:line: ..." for lines that are ignored
    std::optional<std::string> error;   // "path:line: ..." for the first line that is not valid
};

// Reads key=value lines (UTF-8, blanks around key and value ignored, an optional byte-order
// mark). Blank lines and lines whose first visible character is '#' or ';' are skipped, and
// so is a "[General]" header; the lines under any other section header are ignored with a
// warning. Keys that are not settings are ignored with a warning; their values are not looked
// at. The values themselves are checked by the caller.
SettingsFileContents ParseSettingsFile(const std::string& path, std::string_view text);

}  // namespace zorvane
