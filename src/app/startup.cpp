/*
 * Runs the program from command line to exit. The command line is parsed and the settings loaded
 * before any display is touched, so help, version, the site query and a refusal all end there.
 * Only valid settings go on to the Qt application and the main window. A refusal prints one line
 * to standard error and, when a display is available, repeats it in a message box before returning
 * 2.
 */
#include "app/startup.h"

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "app/app_texts.h"
#include "app/command_line.h"
#include "app/display_probe.h"
#include "app/main_window.h"
#include "app/program_font.h"
#include "app/qt/browser_engine_setup.h"
#include "app/qt/qt_app_services.h"
#include "app/resources.h"
#include "app/run_directory.h"
#include "monitor/settings_file_reader.h"
#include "platform/com_library.h"

namespace zorvane {
namespace {

// The name of the installed desktop entry, so that the desktop ties the windows to it and
// shows its icon.
constexpr const char* kDesktopEntry = "io.github.zorvane.Zorvane";
// The exit status of every refusal, whether it comes from the command line or from the settings.
constexpr int kBadSettingsStatus = 2;

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

SettingsEnvironment CurrentSettingsEnvironment() {
    SettingsEnvironment environment{Environment("XDG_CONFIG_HOME"), Environment("XDG_CONFIG_DIRS"),
                                    Environment("HOME")};
    // An unset or empty HOME falls back to the password entry; a relative HOME is kept as given.
    if (!environment.home || environment.home->empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir) {
            environment.home = entry->pw_dir;
        }
    }
    return environment;
}

// One line on standard error and, with a display, the same text in a message box. Nothing
// else has happened yet: no request, no file.
int RefuseSettings(int argc, char** argv, const std::string& problem) {
    std::fprintf(stderr, "zorvane: %s\n", problem.c_str());
    if (DisplayAvailable()) {
        // A QApplication is made here only for the box, because RunWindows is never reached after
        // a refusal.
        QApplication app(argc, argv);
        QMessageBox box(QMessageBox::NoIcon, texts::kMessageTitle, QString::fromStdString(problem),
                        QMessageBox::Ok, nullptr);
        box.setWindowModality(Qt::ApplicationModal);
        box.button(QMessageBox::Ok)->setIcon(QIcon());
        box.exec();
    }
    return kBadSettingsStatus;
}

void Print(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

int RunWindows(int argc, char** argv, Settings settings) {
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntry));
    // The component library scope is a local, so it stays in force for the whole message loop.
    platform::ComScope componentLibrary;
    InitialiseRunDirectory();
    InitialiseResources();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(ProgramFont());

    QtAppServices services;
    MainWindow window(services, std::move(settings));
    // When the creation handler declines, the program ends with 0 and no window is shown.
    if (!window.RunCreationHandler()) {
        return 0;
    }
    window.HideToTrayIfMinimised();
    window.ShowCentred();
    QApplication::exec();
    return 0;
}

}  // namespace

// The command line and the settings are read before anything touches a display, so that
// --help, --version and a refusal work without one.
int RunProgram(int argc, char** argv) {
    CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    SettingsSources sources{line.options, line.configFile, CurrentSettingsEnvironment()};
    switch (line.action) {
        case CommandLine::Action::kHelp:
            Print(stdout, HelpText(LocateSettingsFiles(sources.environment)));
            return 0;
        case CommandLine::Action::kVersion:
            // section(':', 1) keeps everything after the first colon, so "a:b:c" gives "b:c".
            Print(stdout, VersionText(texts::kVersion.section(':', 1).toStdString()));
            return 0;
        case CommandLine::Action::kError:
            return RefuseSettings(argc, argv, line.error);
        default:
            break;
    }
    LoadedSettings loaded = LoadSettings(sources, ReadSettingsFile);
    // Warnings are printed even when an error follows, before the refusal.
    for (const std::string& warning : loaded.warnings) {
        std::fprintf(stderr, "zorvane: warning: %s\n", warning.c_str());
    }
    if (loaded.error) {
        return RefuseSettings(argc, argv, *loaded.error);
    }
    if (line.action == CommandLine::Action::kQueryConfiguredSite) {
        // The query prints nothing: its answer is the exit status, 0 when the tips site came from
        // a settings file and 1 otherwise.
        return loaded.tipsSiteFromFile ? 0 : 1;
    }
    return RunWindows(argc, argv, std::move(loaded.settings));
}

}  // namespace zorvane
