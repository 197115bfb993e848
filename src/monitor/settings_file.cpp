/*
 * Turns settings file text into numbered key=value lines, warnings and at most one error. The
 * byte-order mark is dropped first, then the text is split into lines, and each line is trimmed
 * and classed in turn. A section header decides whether the lines after it count. The first
 * invalid line stops parsing, and the result keeps the lines and warnings gathered up to that
 * point.
 */
#include "monitor/settings_file.h"

#include "monitor/settings_values.h"

namespace zorvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kGeneralSection = "[General]";

// Only spaces and tabs are trimmed; an all-blank line becomes empty and is then skipped as blank.
std::string_view Trim(std::string_view text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

std::string Where(const std::string& path, int number) {
    return path + ":" + std::to_string(number) + ": ";
}

// Splits the text into lines, each without its LF or CR LF.
std::vector<std::string_view> Lines(std::string_view text) {
    // A last line without LF is still returned, and a trailing LF adds no extra empty line,
    // because the loop stops once the text is empty.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

}  // namespace

SettingsFileContents ParseSettingsFile(const std::string& path, std::string_view text) {
    SettingsFileContents contents;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    bool inOtherSection = false;
    // Every physical line is counted, blank and comment lines too, so messages point at the file's
    // own line numbers.
    int number = 0;
    for (std::string_view raw : Lines(text)) {
        ++number;
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            continue;
        }
        if (!IsUtf8(line)) {
            contents.error = Where(path, number) + "the line is not UTF-8 text";
            return contents;
        }
        if (line.front() == '[' && line.back() == ']') {
            // A later [General] makes the lines after it count again; the trimmed header must
            // match exactly, so "[general]" or "[ General ]" counts as another section.
            inOtherSection = line != kGeneralSection;
            if (inOtherSection) {
                contents.warnings.push_back(Where(path, number) + "section " + std::string(line) +
                                            " is ignored; only [General] is read");
            }
            continue;
        }
        // A line without '=' is an error even under an ignored section, because this test comes
        // before the section check.
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            contents.error = Where(path, number) + "not a key=value line: " + QuotedValue(line);
            return contents;
        }
        std::string key(Trim(line.substr(0, equals)));
        if (inOtherSection) {
            continue;
        }
        if (!IsSettingKey(key)) {
            contents.warnings.push_back(Where(path, number) + "unknown key " + QuotedValue(key) +
                                        " is ignored");
            continue;
        }
        contents.lines.push_back({number, key, std::string(Trim(line.substr(equals + 1)))});
    }
    return contents;
}

}  // namespace zorvane
