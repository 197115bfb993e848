#include "app/startup.h"

#include <unistd.h>

#include <QApplication>

#include "app/main_window.h"
#include "app/program_font.h"
#include "app/qt/qt_app_services.h"
#include "app/resources.h"
#include "app/run_directory.h"
#include "platform/com_library.h"

namespace zorvane {
namespace {

// The browser engine refuses to start its sandbox as root; only then is it switched off.
void PrepareBrowserEngine() {
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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

    QtAppServices services;
    MainWindow window(services);
    if (!window.RunCreationHandler()) {
        return 0;
    }
    window.HideToTrayIfMinimised();
    window.ShowCentred();
    QApplication::exec();
    return 0;
}

}  // namespace zorvane
