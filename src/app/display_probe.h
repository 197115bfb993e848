#pragma once

namespace zorvane {

// Whether a window could be shown now: the platform Qt would pick puts windows on a screen,
// and the X display (or Wayland compositor) named in the environment takes connections.
// Asked before any window exists, since Qt ends the process when its display is gone.
bool DisplayAvailable();

}  // namespace zorvane
