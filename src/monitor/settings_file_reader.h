#pragma once

#include <string>

#include "monitor/settings_sources.h"

namespace zorvane {

// Settings files are small; a larger one is refused rather than read into memory.
inline constexpr size_t kMaxSettingsFileBytes = 64 * 1024;

// Reads a settings file from disk: missing when it (or a directory on its path) does not
// exist, failed when it exists but cannot be read whole (no permission, a directory, larger
// than the limit).
SettingsFileRead ReadSettingsFile(const std::string& path);

}  // namespace zorvane
