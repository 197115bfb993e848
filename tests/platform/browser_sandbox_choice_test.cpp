/*
 * Runs ChooseBrowserSandbox over a table of root, user switch-off and namespace-support cases.
 * Each case checks the decision, the reason text and how often the namespace probe ran. The table
 * shows that the user's switch-off wins over root and leaves no reason, and that the probe is
 * asked only when neither of them settles the answer.
 */
#include "platform/browser_sandbox_choice.h"

#include <gtest/gtest.h>

namespace zorvane::platform {
namespace {

struct SandboxCase {
    const char* name;
    bool root, switchedOff, namespaces;
    bool sandboxed;
    const char* reasonHolds;  // nullptr: no reason given
    bool probes;
};

TEST(BrowserSandboxChoiceTest, KeepsTheSandboxWhereItCanAndSaysWhyNot) {
    const SandboxCase cases[] = {
        {"ordinary user with namespaces", false, false, true, true, nullptr, true},
        {"ordinary user without namespaces", false, false, false, false, "user namespaces", true},
        {"root", true, false, true, false, "root user", false},
        {"switched off by the user", false, true, true, false, nullptr, false},
        {"root, switched off by the user", true, true, false, false, nullptr, false},
    };
    for (const SandboxCase& c : cases) {
        int probes = 0;
        // The probe lambda counts its calls, so a row can show that the choice never asked about
        // namespaces.
        const BrowserSandboxChoice choice = ChooseBrowserSandbox(c.root, c.switchedOff, [&] {
            ++probes;
            return c.namespaces;
        });
        EXPECT_EQ(choice.sandboxed, c.sandboxed) << c.name;
        if (c.reasonHolds) {
            EXPECT_NE(choice.reason.find(c.reasonHolds), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(choice.reason, "") << c.name;
        }
        EXPECT_EQ(probes, c.probes ? 1 : 0) << c.name;
    }
}

}  // namespace
}  // namespace zorvane::platform
