/*
 * Q_INIT_RESOURCE cannot be used inside a namespace, so a global helper calls it.
 */
#include "app/resources.h"

#include <QtGlobal>

static void InitialiseZorvaneResources() {
    Q_INIT_RESOURCE(zorvane);
}

namespace zorvane {

void InitialiseResources() {
    InitialiseZorvaneResources();
}

}  // namespace zorvane
