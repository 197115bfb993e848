/*
 * Parses the program's arguments into a CommandLine. Options that take a value become
 * SettingsOption entries, except --config, which sets the settings file path. Flags choose the
 * action. The first malformed argument ends parsing with a kError result carrying one line of
 * text. When several action flags appear, the one with the lowest Rank wins whatever their order.
 * HelpText and VersionText build the texts printed for those actions; the help text lists the
 * settings files it is handed.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <optional>

#include "monitor/settings_values.h"

namespace zorvane {
namespace {

// The options that set a setting and take a value; each is named after its key.
constexpr std::array<std::string_view, 6> kValueOptions = {kTipsSiteKey,   kVersionNoteUrlKey,
                                                           kMakerSiteKey,  kContactUinKey,
                                                           kTimeSourceKey, kAlertKeywordsKey};
constexpr std::string_view kConfigOption = "config";
constexpr std::string_view kNoNotifyOption = "no-notify";
constexpr std::string_view kQueryOption = "has-configured-site";

// --config takes a value but is not a setting, so it is checked apart from the setting keys.
bool TakesValue(std::string_view name) {
    return name == kConfigOption ||
           std::find(kValueOptions.begin(), kValueOptions.end(), name) != kValueOptions.end();
}

CommandLine Error(std::string text) {
    CommandLine line;
    line.action = CommandLine::Action::kError;
    line.error = std::move(text);
    return line;
}

// Options without a value.
std::optional<CommandLine::Action> FlagAction(std::string_view name) {
    if (name == "help") {
        return CommandLine::Action::kHelp;
    }
    if (name == "version") {
        return CommandLine::Action::kVersion;
    }
    if (name == kQueryOption) {
        return CommandLine::Action::kQueryConfiguredSite;
    }
    // --no-notify is a setting written as a flag: it keeps the run action, and ParseCommandLine
    // adds notify=false for it.
    if (name == kNoNotifyOption) {
        return CommandLine::Action::kRun;
    }
    return std::nullopt;
}

// Help and version win over everything else, as with GNU programs; then the query.
int Rank(CommandLine::Action action) {
    switch (action) {
        case CommandLine::Action::kHelp:
            return 0;
        case CommandLine::Action::kVersion:
            return 1;
        case CommandLine::Action::kQueryConfiguredSite:
            return 2;
        default:
            // kRun ranks last, so any other flag replaces the default action. For example, "-v
            // --help" ends with kHelp, since 0 is less than 1.
            return 3;
    }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Since the program takes no plain arguments, anything after "--" is an error; a trailing
        // "--" alone is accepted.
        if (argument == "--") {
            if (i + 1 < arguments.size()) {
                return Error("unexpected argument " + QuotedValue(arguments[i + 1]));
            }
            break;
        }
        // Only -h and -v are short options. Anything else not starting with "--" is reported as an
        // unknown option when it starts with '-' and has more than one character, and otherwise as
        // a stray argument, so a lone "-" counts as an argument.
        bool isShort = argument == "-h" || argument == "-v";
        if (!isShort && argument.rfind("--", 0) != 0) {
            return Error(argument.size() > 1 && argument[0] == '-'
                             ? "unknown option " + QuotedValue(argument)
                             : "unexpected argument " + QuotedValue(argument));
        }
        size_t equals = argument.find('=');
        // Without '=', equals is npos, and npos - 2 as a length makes substr take the rest. For
        // example, "--tips-site=x" gives "tips-site" and "--help" gives "help".
        std::string name = argument == "-h"   ? "help"
                           : argument == "-v" ? "version"
                                              : argument.substr(2, equals - 2);
        if (TakesValue(name)) {
            std::string value;
            // An inline value may be empty ("--maker-site=" gives ""). A separate value is always
            // the next argument, even if it looks like an option, which is then consumed unparsed.
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return Error("option --" + name + " needs a value");
            }
            // A repeated --config keeps the last file, while repeated settings are all kept in
            // options, in order.
            if (name == kConfigOption) {
                line.configFile = value;
            } else {
                // Each entry holds the option as spelled with its dashes, the key it sets (the
                // name itself) and the value.
                line.options.push_back({"--" + name, name, value});
            }
            continue;
        }
        std::optional<CommandLine::Action> action = FlagAction(name);
        if (!action) {
            // The reported option drops any "=value" part.
            return Error("unknown option " + QuotedValue(argument.substr(0, equals)));
        }
        // Flags refuse an inline value, such as "--help=1", even when the name is known.
        if (equals != std::string::npos) {
            return Error("option --" + name + " takes no value");
        }
        if (name == kNoNotifyOption) {
            line.options.push_back({"--no-notify", std::string(kNotifyKey), "false"});
        }
        if (Rank(*action) < Rank(line.action)) {
            line.action = *action;
        }
    }
    return line;
}

std::string HelpText(const SettingsFileLocations& files) {
    std::string text =
        "Usage: zorvane [OPTION]...\n"
        "Watch a deal tips site: list its tips, speak an alert when a new one comes and show\n"
        "a tip's article.\n"
        "\n"
        "      --tips-site URL         the tips site: http:// or https://, host[:port], no path\n"
        "      --version-note-url URL  the page that publishes the newest version\n"
        "      --maker-site URL        the maker's web site\n"
        "      --contact-uin DIGITS    the maker's messenger account number, 1 to 15 digits\n"
        "      --time-source URL       the web server whose Date header sets the clock\n"
        "      --no-notify             no desktop notification with an alert\n"
        "      --alert-keywords LIST   alert only for new tips holding one of these keywords,\n"
        "                                separated by ';'\n"
        "      --config FILE           read FILE instead of the user's settings file\n"
        "  -h, --help                  show this help and exit\n"
        "  -v, --version               show the version and exit\n"
        "\n"
        "Each setting is taken from the first of these that gives it: the options, the\n"
        "user's settings file, the system's settings files in this order, the value built\n"
        "into the program. The files read are:\n";
    // The user file is listed only when one is known; the system files follow in the order given,
    // which the text calls the order they count.
    if (files.userFile) {
        text += "  " + *files.userFile + "\n";
    }
    for (const std::string& file : files.systemFiles) {
        text += "  " + file + "\n";
    }
    text +=
        "A settings file holds key=value lines; the keys are the option names without \"--\"\n"
        "(notify=false for --no-notify). Lines starting with '#' or ';' are comments.\n"
        "\n"
        "Exit status: 0 when the program ends normally, 2 when its settings are not valid.\n";
    return text;
}

std::string VersionText(const std::string& version) {
    return "zorvane " + version + "\n";
}

}  // namespace zorvane
