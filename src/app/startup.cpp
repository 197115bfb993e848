#include "app/startup.h"

#include <QApplication>

#include "app/main_window.h"
#include "app/program_font.h"
#include "app/qt/browser_engine_setup.h"
#include "app/qt/qt_app_services.h"
#include "app/resources.h"
#include "app/run_directory.h"
#include "platform/com_library.h"

namespace zorvane {
namespace {

// The name of the installed desktop entry, so that the desktop ties the windows to it and
// shows its icon.
constexpr const char* kDesktopEntry = "io.github.zorvane.Zorvane";

}  // namespace

int RunProgram(int argc, char** argv) {
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntry));
    platform::ComScope componentLibrary;
    InitialiseRunDirectory();
    InitialiseResources();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(ProgramFont());

    QtAppServices services;
    MainWindow window(services, Settings::BuiltIn());
    if (!window.RunCreationHandler()) {
        return 0;
    }
    window.HideToTrayIfMinimised();
    window.ShowCentred();
    QApplication::exec();
    return 0;
}

}  // namespace zorvane
