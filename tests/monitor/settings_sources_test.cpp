/*
 * Tests LoadSettings, which layers options, files and built-in defaults into one record, along
 * with LocateSettingsFiles and the disk reader ReadSettingsFile. The loader gets file contents
 * through a callable, so most tests pass the in-memory Files map, which answers each path as
 * missing, unreadable or read. Sources fixes HOME, so the user file is kUserFile and the default
 * system file is kSystemFile. A LoadedSettings carries the record, an optional one-line error, the
 * warnings, and whether tips-site came from a file.
 */
#include "monitor/settings_sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "monitor/settings_file_reader.h"
#include "support/temp_directory.h"
#include "text/code_pages.h"

namespace zorvane {
namespace {

// The user file that a HOME of /home/u gives when XDG_CONFIG_HOME is unset, as the first locate
// case shows.
constexpr const char* kUserFile = "/home/u/.config/zorvane/zorvane.conf";
// The system file used when XDG_CONFIG_DIRS is unset or empty.
constexpr const char* kSystemFile = "/etc/xdg/zorvane/zorvane.conf";

// Files by path; a path that is not there is missing, one mapped to std::nullopt unreadable.
struct Files {
    std::map<std::string, std::optional<std::string>> byPath;

    SettingsFileRead operator()(const std::string& path) const {
        SettingsFileRead read;
        auto found = byPath.find(path);
        if (found == byPath.end()) {
            return read;
        }
        // An unreadable path gets empty text and an error text that the loader quotes after
        // "cannot be read:", as the refusal cases expect.
        read.status =
            found->second ? SettingsFileRead::Status::kRead : SettingsFileRead::Status::kFailed;
        read.text = found->second.value_or("");
        read.error = found->second ? "" : "Permission denied";
        return read;
    }
};

// Builds sources with only HOME set and the given options, each a triple of option name, key and
// value.
SettingsSources Sources(std::vector<SettingsOption> options = {}) {
    SettingsSources sources;
    sources.options = std::move(options);
    sources.environment.home = "/home/u";
    return sources;
}

LoadedSettings Load(const Files& files, const SettingsSources& sources = Sources()) {
    return LoadSettings(sources, files);
}

// With no files and no options every field keeps its built-in value. Notify is on, there are no
// keywords or warnings, and tips-site is not marked as coming from a file.
TEST(SettingsSourcesTest, WithNothingGivenTheRecordIsTheBuilds) {
    LoadedSettings loaded = Load({});
    ASSERT_FALSE(loaded.error);
    const Settings built = Settings::BuiltIn();
    EXPECT_EQ(loaded.settings.tipsSite, built.tipsSite);
    EXPECT_EQ(loaded.settings.versionNoteUrl, built.versionNoteUrl);
    EXPECT_EQ(loaded.settings.makerSite, built.makerSite);
    EXPECT_EQ(loaded.settings.contactUin, built.contactUin);
    EXPECT_EQ(loaded.settings.timeSource, built.timeSource);
    EXPECT_TRUE(loaded.settings.notify);
    EXPECT_TRUE(loaded.settings.alertKeywords.empty());
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_FALSE(loaded.tipsSiteFromFile);
}

// Each source overrides only the keys it names, highest first: option, user file (or the
// --config file), the system directories in $XDG_CONFIG_DIRS order, the build.
TEST(SettingsSourcesTest, EachSourceOverridesTheOnesBelowIt) {
    // Four files set contact-uin to 1 through 4, so each case's winner is plain to see. maker-site
    // and time-source appear in fewer files, to show which layer fills a key that a higher layer
    // leaves unset.
    Files files{{{kSystemFile, "contact-uin=1\nmaker-site=http://sys/\ntime-source=http://sys/"},
                 {"/opt/first/zorvane/zorvane.conf", "contact-uin=2\nnotify=false"},
                 {kUserFile, "contact-uin=3\nmaker-site=http://user/"},
                 {"/tmp/other.conf", "contact-uin=4"}}};
    SettingsSources sources = Sources({{"--contact-uin", "contact-uin", "5"}});
    // Lists /opt/first ahead of /etc/xdg, so the earlier directory wins where both set a key.
    sources.environment.xdgConfigDirs = "/opt/first:/etc/xdg";

    struct Case {
        const char* what;
        bool withOption;
        bool withConfig;
        const char* uin;
        const char* maker;
    } cases[] = {
        {"option over every file", true, false, "5", "http://user/"},
        {"user file over the system files", false, false, "3", "http://user/"},
        {"--config instead of the user file", false, true, "4", "http://sys/"},
    };
    // Each case starts from a copy and drops the option or sets --config as needed. With --config
    // the user file is not read, so maker-site falls back to the system value.
    for (const Case& c : cases) {
        SettingsSources s = sources;
        if (!c.withOption) {
            s.options.clear();
        }
        if (c.withConfig) {
            s.configFile = "/tmp/other.conf";
        }
        LoadedSettings loaded = Load(files, s);
        ASSERT_FALSE(loaded.error) << c.what << ": " << *loaded.error;
        EXPECT_EQ(loaded.settings.contactUin, c.uin) << c.what;
        EXPECT_EQ(loaded.settings.makerSite, c.maker) << c.what;
        EXPECT_EQ(loaded.settings.timeSource, "http://sys/") << c.what;
        EXPECT_FALSE(loaded.settings.notify) << c.what;  // only the first system directory
        EXPECT_EQ(loaded.settings.tipsSite, Settings::BuiltIn().tipsSite) << c.what;
    }

    // Reverses the directory order, drops the option and removes the user file, so contact-uin now
    // comes from /etc/xdg: 1 rather than /opt/first's 2.
    sources.environment.xdgConfigDirs = "/etc/xdg:/opt/first";
    sources.options.clear();
    files.byPath.erase(kUserFile);
    EXPECT_EQ(Load(files, sources).settings.contactUin, "1") << "the first directory wins";
}

// An empty XDG_CONFIG_DIRS acts like an unset one, and a relative XDG_CONFIG_HOME falls back to
// HOME. Relative entries in the directory list are dropped, and a trailing slash adds no extra
// separator. With neither HOME nor XDG_CONFIG_HOME there is no user file.
TEST(SettingsSourcesTest, FilesAreFoundWhereTheXdgVariablesSay) {
    struct Case {
        std::optional<std::string> configHome, configDirs, home;
        std::optional<std::string> user;
        std::vector<std::string> system;
    } cases[] = {
        {std::nullopt, std::nullopt, "/home/u", kUserFile, {kSystemFile}},
        {"/x/cfg", "", "/home/u", "/x/cfg/zorvane/zorvane.conf", {kSystemFile}},
        {"relative",
         "/a/:rel:/b",
         "/home/u",
         kUserFile,
         {"/a/zorvane/zorvane.conf", "/b/zorvane/zorvane.conf"}},
        {std::nullopt, "/", std::nullopt, std::nullopt, {"/zorvane/zorvane.conf"}},
    };
    for (const Case& c : cases) {
        SettingsFileLocations found = LocateSettingsFiles({c.configHome, c.configDirs, c.home});
        EXPECT_EQ(found.userFile, c.user) << c.configHome.value_or("(unset)");
        EXPECT_EQ(found.systemFiles, c.system) << c.configDirs.value_or("(unset)");
    }
}

// Every key's valid and invalid forms, through a user file.
TEST(SettingsSourcesTest, EveryKeyAcceptsItsFormsAndRefusesTheRest) {
    // tips-site takes only a scheme, a host and an optional port; the scheme is matched without
    // case and the port must be 1 to 65535. The other URL keys may carry a path, query or
    // fragment. contact-uin is 1 to 15 digits, notify is exactly true or false, and alert-keywords
    // may be empty.
    struct Case {
        const char* line;
        const char* problem;  // nullptr: accepted
    } cases[] = {
        {"tips-site=http://tips.example.com", nullptr},
        {"tips-site=https://127.0.0.1:8443", nullptr},
        {"tips-site=HTTP://[::1]:80", nullptr},
        {"tips-site=http://tips.example.com/", "has a path, query or fragment"},
        {"tips-site=http://tips.example.com/rptlist", "has a path, query or fragment"},
        {"tips-site=http://tips.example.com?a", "has a path, query or fragment"},
        {"tips-site=ftp://tips.example.com", "does not start with http:// or https://"},
        {"tips-site=tips.example.com", "does not start with http:// or https://"},
        {"tips-site=http://", "has no valid host[:port]"},
        {"tips-site=http://host:0", "has no valid host[:port]"},
        {"tips-site=http://host:65536", "has no valid host[:port]"},
        {"tips-site=http://user@host", "has no valid host[:port]"},
        {"tips-site=http://ho st", "only visible ASCII"},
        {"tips-site=", "is empty"},
        {"version-note-url=https://notes.example.com/n/abc?x=1#y", nullptr},
        {"version-note-url=notes.example.com/n", "does not start with http:// or https://"},
        {"maker-site=https://maker.example.com/", nullptr},
        {"maker-site=javascript:alert(1)", "does not start with http:// or https://"},
        {"time-source=http://time.example.com/", nullptr},
        {"time-source=http://[::1/", "has no valid host[:port]"},
        {"contact-uin=1", nullptr},
        {"contact-uin=123456789012345", nullptr},
        {"contact-uin=1234567890123456", "is not 1 to 15 decimal digits"},
        {"contact-uin=12a", "is not 1 to 15 decimal digits"},
        {"contact-uin=-5", "is not 1 to 15 decimal digits"},
        {"contact-uin=", "is not 1 to 15 decimal digits"},
        {"notify=true", nullptr},
        {"notify=false", nullptr},
        {"notify=yes", "is neither true nor false"},
        {"notify=False", "is neither true nor false"},
        {"alert-keywords=", nullptr},
        {"alert-keywords=京东;  ;pdd", nullptr},
        {"alert-keywords=\xF0\x9F\x98\x80", "lacks"},
    };
    for (const Case& c : cases) {
        LoadedSettings loaded = Load({{{kUserFile, std::string(c.line)}}});
        if (c.problem == nullptr) {
            EXPECT_FALSE(loaded.error) << c.line << ": " << loaded.error.value_or("");
            continue;
        }
        ASSERT_TRUE(loaded.error) << c.line;
        // The key is the text before '='. rfind from position 0 returns 0 only if the error starts
        // with the path, the line and the key.
        std::string key = std::string(c.line).substr(0, std::string(c.line).find('='));
        EXPECT_EQ(loaded.error->rfind(std::string(kUserFile) + ":1: " + key + ": ", 0), 0u)
            << *loaded.error;
        EXPECT_NE(loaded.error->find(c.problem), std::string::npos) << *loaded.error;
        EXPECT_EQ(loaded.error->find('\n'), std::string::npos) << *loaded.error;
    }
}

// Shows the forms the loader stores. The scheme is lowercased while the host keeps its case.
// Keywords are trimmed, empty ones are dropped, non-ASCII ones are converted with Utf8ToAnsi, and
// a keyword's inner space stays.
TEST(SettingsSourcesTest, ValuesReachTheRecordInTheProgramsForms) {
    LoadedSettings loaded =
        Load({{{kUserFile,
                "tips-site=HTTPS://Tips.Example.com:8443\nnotify=false\n"
                "alert-keywords= 京东 ;;\xE3\x80\x80免费\xE3\x80\x80; Free Shipping ;\n"}}});
    ASSERT_FALSE(loaded.error) << *loaded.error;
    EXPECT_EQ(loaded.settings.tipsSite, "https://Tips.Example.com:8443");
    EXPECT_FALSE(loaded.settings.notify);
    EXPECT_EQ(loaded.settings.alertKeywords,
              (std::vector<std::string>{Utf8ToAnsi("京东"), Utf8ToAnsi("免费"), "Free Shipping"}));
    EXPECT_TRUE(loaded.tipsSiteFromFile);
}

// Lines starting with # or ; after leading blanks are comments. Whitespace-only lines and CR LF
// endings are skipped, and spaces around the key and the value are trimmed. A # after a value is
// kept as part of it, and the last line is read even without a line ending.
TEST(SettingsSourcesTest, CommentsBlanksAndTheGeneralHeaderAreSkipped) {
    std::string text =
        "\xEF\xBB\xBF# a comment\r\n"
        "; another = comment\r\n"
        "\r\n"
        "   \t \r\n"
        "[General]\r\n"
        "  contact-uin   =  42  \r\n"
        "  # contact-uin=43\r\n"
        "maker-site=http://maker.example.com/#top\r\n"
        "alert-keywords=a;b # not a comment";
    LoadedSettings loaded = Load({{{kUserFile, text}}});
    ASSERT_FALSE(loaded.error) << *loaded.error;
    EXPECT_EQ(loaded.settings.contactUin, "42");
    EXPECT_EQ(loaded.settings.makerSite, "http://maker.example.com/#top");
    EXPECT_EQ(loaded.settings.alertKeywords, (std::vector<std::string>{"a", "b # not a comment"}));
    EXPECT_TRUE(loaded.warnings.empty());
}

// Keys match with case, so Tips-Site is unknown. Lines under [Window] are skipped with no warning
// of their own, so contact-uin stays 7, and [General] turns reading back on. Each warning carries
// the file's line number.
TEST(SettingsSourcesTest, UnknownKeysAndOtherSectionsAreWarnedAboutAndIgnored) {
    LoadedSettings loaded = Load({{{kUserFile,
                                    "colour=blue\ncontact-uin=7\n[Window]\ncontact-uin=8\n"
                                    "[General]\nTips-Site=http://x\n"}}});
    ASSERT_FALSE(loaded.error) << *loaded.error;
    EXPECT_EQ(loaded.settings.contactUin, "7");
    EXPECT_EQ(loaded.settings.tipsSite, Settings::BuiltIn().tipsSite);
    EXPECT_EQ(
        loaded.warnings,
        (std::vector<std::string>{
            std::string(kUserFile) + ":1: unknown key \"colour\" is ignored",
            std::string(kUserFile) + ":3: section [Window] is ignored; only [General] is read",
            std::string(kUserFile) + ":6: unknown key \"Tips-Site\" is ignored"}));
}

// A missing default file is no error, but a missing --config file is. A bad value is refused even
// in a system file whose key a higher file overrides. Control characters in a quoted value are
// shown as \x escapes with upper-case hex.
TEST(SettingsSourcesTest, FilesThatCannotBeUsedAreRefusedNamingTheFile) {
    struct Case {
        const char* what;
        Files files;
        std::optional<std::string> configFile;
        const char* error;
    } cases[] = {
        {"unreadable user file",
         {{{kUserFile, std::nullopt}}},
         std::nullopt,
         "/home/u/.config/zorvane/zorvane.conf: cannot be read: Permission denied"},
        {"unreadable system file",
         {{{kSystemFile, std::nullopt}}},
         std::nullopt,
         "/etc/xdg/zorvane/zorvane.conf: cannot be read: Permission denied"},
        {"missing --config file",
         {},
         "/tmp/none.conf",
         "/tmp/none.conf: cannot be read: no such file"},
        {"a line without '='",
         {{{kUserFile, "\n\ntips-site http://x\n"}}},
         std::nullopt,
         "/home/u/.config/zorvane/zorvane.conf:3: not a key=value line: \"tips-site http://x\""},
        {"a line that is not UTF-8",
         {{{kUserFile, "alert-keywords=\xBE\xA9\xB6\xAB"}}},
         std::nullopt,
         "/home/u/.config/zorvane/zorvane.conf:1: the line is not UTF-8 text"},
        {"a bad value in a system file that the user file overrides",
         {{{kSystemFile, "contact-uin=x"}, {kUserFile, "contact-uin=9"}}},
         std::nullopt,
         "/etc/xdg/zorvane/zorvane.conf:1: contact-uin: \"x\" is not 1 to 15 decimal digits"},
        {"control characters are shown escaped",
         {{{kUserFile, "notify=\x1b[31m"}}},
         std::nullopt,
         "/home/u/.config/zorvane/zorvane.conf:1: notify: \"\\x1B[31m\" is neither true nor "
         "false"},
    };
    for (const Case& c : cases) {
        SettingsSources sources = Sources();
        sources.configFile = c.configFile;
        LoadedSettings loaded = Load(c.files, sources);
        EXPECT_EQ(loaded.error.value_or("(none)"), c.error) << c.what;
    }
}

// The first option is valid and the second is not, so the error names --time-source. A tips-site
// set by option still leaves tipsSiteFromFile false.
TEST(SettingsSourcesTest, BadOptionsAreRefusedNamingTheOption) {
    LoadedSettings loaded = Load({}, Sources({{"--tips-site", "tips-site", "http://ok"},
                                              {"--time-source", "time-source", "ntp://x"}}));
    EXPECT_EQ(loaded.error.value_or("(none)"),
              "option --time-source: \"ntp://x\" does not start with http:// or https://");
    EXPECT_FALSE(loaded.tipsSiteFromFile) << "an option is not a file";
}

// The disk reader: a missing file is no error, an unreadable one or one too large is.
TEST(SettingsFileReaderTest, TellsMissingFromUnreadable) {
    test_support::TempDirectory dir;
    std::filesystem::path file = dir.Path() / "zorvane.conf";
    EXPECT_EQ(ReadSettingsFile(file.string()).status, SettingsFileRead::Status::kMissing);
    // A path under a file that does not exist yet also counts as missing.
    EXPECT_EQ(ReadSettingsFile((file / "below").string()).status,
              SettingsFileRead::Status::kMissing);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next read.
    std::ofstream(file) << "contact-uin=5\n";
    SettingsFileRead read = ReadSettingsFile(file.string());
    EXPECT_EQ(read.status, SettingsFileRead::Status::kRead);
    EXPECT_EQ(read.text, "contact-uin=5\n");

    // Reading the directory itself fails, and the reader reports the system's error text.
    read = ReadSettingsFile(dir.Path().string());
    EXPECT_EQ(read.status, SettingsFileRead::Status::kFailed);
    EXPECT_EQ(read.error, "Is a directory");

    // One byte over kMaxSettingsFileBytes is refused, and the message gives the limit as 64 KiB.
    std::ofstream(file) << std::string(kMaxSettingsFileBytes + 1, '#');
    read = ReadSettingsFile(file.string());
    EXPECT_EQ(read.status, SettingsFileRead::Status::kFailed);
    EXPECT_EQ(read.error, "larger than 64 KiB");
}

}  // namespace
}  // namespace zorvane
