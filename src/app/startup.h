#pragma once

namespace zorvane {

// The whole life of the program: its command line and settings, start-up, message loop,
// exit. Returns 0, or 2 when the command line or the settings are not valid.
int RunProgram(int argc, char** argv);

}  // namespace zorvane
