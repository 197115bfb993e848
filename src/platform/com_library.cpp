/*
 * Keeps a count of initialisations for each thread; an uninitialisation at zero is ignored, so the
 * count never goes below zero.
 */
#include "platform/com_library.h"

namespace zorvane::platform {
namespace {

thread_local int initializationCount = 0;

}  // namespace

void ComInitialize() {
    ++initializationCount;
}

void ComUninitialize() {
    if (initializationCount > 0) {
        --initializationCount;
    }
}

int ComInitializationCount() {
    return initializationCount;
}

}  // namespace zorvane::platform
