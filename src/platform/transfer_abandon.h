#pragma once

namespace zorvane::platform {

// A process-wide switch that ends every network transfer at once, for a program that is
// closing while reads still run on its workers: a transfer in progress stops within a few
// tens of milliseconds and fails as any other failed transfer does, and none starts while
// the switch is on.
void SetTransfersAbandoned(bool abandoned);
bool TransfersAbandoned();

}  // namespace zorvane::platform
