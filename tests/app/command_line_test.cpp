/*
 * Table-driven checks of ParseCommandLine, HelpText and VersionText. Each case feeds an argument
 * list and compares the resulting action, the options recorded as name=value, the config file and,
 * for refusals, the exact one-line error text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, ReadsOptionsTheGnuWay) {
    struct Case {
        std::vector<std::string> arguments;
        // Options before --help are still recorded while the action becomes kHelp. A repeated
        // option is recorded once per use, in order. The value-less --no-notify is recorded with
        // the value false. A value-taking option takes the next argument even when it looks like
        // an option, as "--contact-uin --help" shows.
        Action action;
        std::vector<std::string> options;  // "name=value" as recorded
        // std::nullopt means no --config was given. "--config=" gives an empty file name that is
        // still present, and the following "--" ends option reading without error.
        std::optional<std::string> configFile;
    } cases[] = {
        {{}, Action::kRun, {}, std::nullopt},
        {{"--help"}, Action::kHelp, {}, std::nullopt},
        {{"-h"}, Action::kHelp, {}, std::nullopt},
        {{"--version"}, Action::kVersion, {}, std::nullopt},
        {{"-v"}, Action::kVersion, {}, std::nullopt},
        {{"--tips-site", "http://a", "--help"}, Action::kHelp, {"--tips-site=http://a"}, {}},
        {{"--tips-site", "http://a", "--tips-site=http://b"},
         Action::kRun,
         {"--tips-site=http://a", "--tips-site=http://b"},
         std::nullopt},
        {{"--version-note-url=http://n/", "--maker-site", "http://m/", "--contact-uin", "7",
          "--time-source", "http://t/", "--alert-keywords", "a; b", "--no-notify"},
         Action::kRun,
         {"--version-note-url=http://n/", "--maker-site=http://m/", "--contact-uin=7",
          "--time-source=http://t/", "--alert-keywords=a; b", "--no-notify=false"},
         std::nullopt},
        {{"--config", "/tmp/z.conf"}, Action::kRun, {}, "/tmp/z.conf"},
        {{"--config=", "--"}, Action::kRun, {}, ""},
        {{"--has-configured-site"}, Action::kQueryConfiguredSite, {}, std::nullopt},
        {{"--contact-uin", "--help"}, Action::kRun, {"--contact-uin=--help"}, std::nullopt},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.arguments);
        // Failures are labelled by the first argument only.
        std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        // The error text is streamed so that an unexpected kError shows its reason.
        EXPECT_EQ(line.action, c.action) << shown << " " << line.error;
        std::vector<std::string> options;
        for (const SettingsOption& option : line.options) {
            options.push_back(option.name + "=" + option.value);
        }
        EXPECT_EQ(options, c.options) << shown;
        EXPECT_EQ(line.configFile, c.configFile) << shown;
    }
    // key drops the dashes and the "no-" prefix, while name keeps the option as typed.
    EXPECT_EQ(ParseCommandLine({"--no-notify"}).options.at(0).key, "notify");
    EXPECT_EQ(ParseCommandLine({"--maker-site=x"}).options.at(0).key, "maker-site");
}

TEST(CommandLineTest, RefusesWhatItDoesNotKnowInOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        // The expected text must match the whole error line exactly.
        const char* error;
    } cases[] = {
        {{"--tips-site"}, "option --tips-site needs a value"},
        {{"--config"}, "option --config needs a value"},
        {{"--colour"}, "unknown option \"--colour\""},
        {{"--colour=red"}, "unknown option \"--colour\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"--no-notify=true"}, "option --no-notify takes no value"},
        {{"--help=1"}, "option --help takes no value"},
        {{"http://tips"}, "unexpected argument \"http://tips\""},
        {{"--", "x"}, "unexpected argument \"x\""},
        {{"--bad\nline"}, "unknown option \"--bad\\x0Aline\""},
        {{"--help", "--colour"}, "unknown option \"--colour\""},
    };
    // A newline inside an argument is shown escaped as \x0A so the error stays on one line. An
    // unknown option after --help still ends in kError.
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.action, Action::kError) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLineTest, HelpNamesEveryOptionAndTheFilesItReads) {
    // The first argument is the user's config file, followed by the system files in the order to
    // be listed.
    std::string help = HelpText({"/home/u/.config/zorvane/zorvane.conf",
                                 {"/etc/xdg/zorvane/zorvane.conf", "/opt/zorvane/zorvane.conf"}});
    for (const char* option : {"--tips-site URL", "--version-note-url URL", "--maker-site URL",
                               "--contact-uin DIGITS", "--time-source URL", "--no-notify",
                               "--alert-keywords LIST", "--config FILE", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // Each path must stand on its own indented line, with the user file before the system files
    // and the system files in the order given.
    size_t user = help.find("\n  /home/u/.config/zorvane/zorvane.conf\n");
    size_t system = help.find("\n  /etc/xdg/zorvane/zorvane.conf\n");
    size_t other = help.find("\n  /opt/zorvane/zorvane.conf\n");
    ASSERT_NE(user, std::string::npos);
    EXPECT_LT(user, system);
    EXPECT_LT(system, other);
    // The version text is the program name, a space, the version and a newline.
    EXPECT_EQ(VersionText("1.2"), "zorvane 1.2\n");
}

}  // namespace
}  // namespace zorvane
