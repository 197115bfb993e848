#pragma once

namespace zorvane {

// Settles, before the application object exists, how the browser engine starts: with its
// sandbox where the system allows one, otherwise without it and with one line on standard
// error that says why. Call once.
void PrepareBrowserEngine();

}  // namespace zorvane
