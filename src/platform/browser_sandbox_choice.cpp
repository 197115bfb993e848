/*
 * Decides whether the browser engine keeps its sandbox: the user's own switch is checked first,
 * then the root user, then the namespace probe. Only the user's switch leaves the reason empty.
 */
#include "platform/browser_sandbox_choice.h"

namespace zorvane::platform {

BrowserSandboxChoice ChooseBrowserSandbox(bool runsAsRoot, bool switchedOffByUser,
                                          const std::function<bool()>& userNamespacesWork) {
    if (switchedOffByUser) {
        return {false, ""};
    }
    if (runsAsRoot) {
        return {false,
                "the detail window's browser engine runs without its sandbox, which cannot start "
                "for the root user"};
    }
    // This check comes last so that the probe never runs once an earlier check has decided.
    if (!userNamespacesWork()) {
        return {false,
                "the detail window's browser engine runs without its sandbox, because this "
                "system does not let an ordinary user create user namespaces (see the sysctl "
                "settings kernel.unprivileged_userns_clone and user.max_user_namespaces)"};
    }
    return {true, ""};
}

}  // namespace zorvane::platform
