#pragma once

namespace zorvane {

// The whole life of the program: start-up, message loop, exit. Always returns 0.
int RunProgram(int argc, char** argv);

}  // namespace zorvane
