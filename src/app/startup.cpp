#include "app/startup.h"

#include <unistd.h>

#include <QApplication>

#include "app/main_window.h"
#include "app/program_font.h"
#include "app/resources.h"
#include "app/run_directory.h"
#include "platform/com_library.h"
#include "platform/qt/browser_module.h"
#include "platform/qt/qt_app_services.h"

namespace zorvane {
namespace {

// The browser engine refuses to start its sandbox as root; only then is it switched off.
// The engine itself is loaded, and the GL context it shares made, only when the first detail
// window opens.
void PrepareBrowserEngine() {
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    platform::BrowserModule::ReserveShareContext();
}

}  // namespace

int RunProgram(int argc, char** argv) {
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    platform::ComScope componentLibrary;
    InitialiseRunDirectory();
    InitialiseResources();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(ProgramFont());

    platform::QtAppServices services;
    MainWindow window(services);
    if (!window.RunCreationHandler()) {
        return 0;
    }
    window.OnPositionChanged();
    window.ShowCentred();
    QApplication::exec();
    return 0;
}

}  // namespace zorvane
