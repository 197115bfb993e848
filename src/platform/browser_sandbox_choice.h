#pragma once

#include <functional>
#include <string>

namespace zorvane::platform {

struct BrowserSandboxChoice {
    bool sandboxed = true;
    std::string reason;  // why it runs without: said to the user; empty when the user chose it
};

// The browser engine keeps its sandbox wherever it can start one. It cannot for the root
// user, nor where the system forbids user namespaces; the namespace probe runs only when
// the answer depends on it.
BrowserSandboxChoice ChooseBrowserSandbox(bool runsAsRoot, bool switchedOffByUser,
                                          const std::function<bool()>& userNamespacesWork);

}  // namespace zorvane::platform
