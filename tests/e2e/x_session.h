#pragma once

#include <QImage>
#include <chrono>
#include <string>

namespace zorvane::test_support {

// The Xvfb display the end-to-end tests run on (":N"), started once for the whole run.
const std::string& TestDisplay();

// Window ids of visible windows whose title matches the pattern, via xdotool.
std::string FindWindows(const std::string& titlePattern);
bool WaitForWindow(const std::string& titlePattern, std::chrono::milliseconds timeout);

// Focuses the window and types a key (an xdotool key name such as "Return").
void PressKey(const std::string& windowId, const std::string& key);
// Clicks the first button `clicks` times in a row at (x, y) from the window's top left corner;
// false when the window's place could not be read.
bool ClickInWindow(const std::string& windowId, int x, int y, int clicks = 1);

// The whole screen.
QImage Screenshot();

}  // namespace zorvane::test_support
