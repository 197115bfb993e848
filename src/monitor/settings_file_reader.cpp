/*
 * Reads a whole settings file through a C stream that its unique_ptr closes on every return, and
 * sorts the outcome into missing, read or failed.
 */
#include "monitor/settings_file_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zorvane {
namespace {

SettingsFileRead Failed(std::string why) {
    SettingsFileRead read;
    read.status = SettingsFileRead::Status::kFailed;
    read.error = std::move(why);
    return read;
}

}  // namespace

SettingsFileRead ReadSettingsFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        // A missing file, or a missing directory on its path, gives the default status, missing.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {};
        }
        return Failed(std::strerror(errno));
    }
    SettingsFileRead read;
    read.status = SettingsFileRead::Status::kRead;
    char buffer[4096];
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        read.text.append(buffer, n);
        // The size is checked after each chunk: a 65536-byte file passes, and one of 65537 bytes
        // fails.
        if (read.text.size() > kMaxSettingsFileBytes) {
            return Failed("larger than " + std::to_string(kMaxSettingsFileBytes / 1024) + " KiB");
        }
        if (n < sizeof buffer) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        return Failed(std::strerror(errno));
    }
    return read;
}

}  // namespace zorvane
