/*
 * Hands the command line to RunProgram and returns its exit status.
 */
#include "app/startup.h"

int main(int argc, char** argv) {
    return zorvane::RunProgram(argc, argv);
}
