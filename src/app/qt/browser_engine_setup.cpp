/*
 * Settles, from root status, the existing switch and user-namespace support, whether the browser
 * engine runs sandboxed, and reserves the GL share context.
 */
#include "app/qt/browser_engine_setup.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

#include "app/qt/browser_module.h"
#include "platform/browser_sandbox_choice.h"
#include "platform/user_namespaces.h"

namespace zorvane {
namespace {

constexpr const char* kSandboxSwitch = "QTWEBENGINE_DISABLE_SANDBOX";

}  // namespace

void PrepareBrowserEngine() {
    const platform::BrowserSandboxChoice choice =
        platform::ChooseBrowserSandbox(geteuid() == 0, !qEnvironmentVariableIsEmpty(kSandboxSwitch),
                                       platform::CanCreateUserNamespaces);
    if (!choice.sandboxed) {
        // The switch variable turns the sandbox off.
        qputenv(kSandboxSwitch, "1");
    }
    if (!choice.reason.empty()) {
        std::fprintf(stderr, "zorvane: %s.\n", choice.reason.c_str());
    }
    BrowserModule::ReserveShareContext();
}

}  // namespace zorvane
