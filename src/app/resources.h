#pragma once

namespace zorvane {

// Registers the icons and the alert clip built into the program. The resource file is
// compiled into a static library, whose initialiser the linker would otherwise drop.
void InitialiseResources();

}  // namespace zorvane
