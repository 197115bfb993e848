#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zorvane {

// The run directory, worked out once at start-up and made current: the program file's
// directory, or the user's data directory for the program when that one is not the user's
// to write (see run_directory_choice.h). It never ends in a separator; file names are
// joined to it with "/".
void SetRunDirectory(const std::string& directory);
// No run directory: the data directory was refused, and no file is to be written.
void ClearRunDirectory();

// The run directory, "/" and the name (all code page 936); an empty path, which no file
// operation accepts, when there is no run directory.
std::string RunDirectoryFile(std::string_view name);

// A code page 936 path as the file system wants it.
QString FileSystemPath(const std::string& path);

// Works out the directory from the running executable and the environment, makes it current
// and records it; a refused data directory is reported in one line on standard error.
void InitialiseRunDirectory();

}  // namespace zorvane
