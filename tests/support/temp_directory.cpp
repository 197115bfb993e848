/*
 * Creates a unique directory under the system temp directory with mkdtemp and deletes it
 * recursively on destruction.
 */
#include "support/temp_directory.h"

#include <stdlib.h>

namespace zorvane::test_support {

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-XXXXXX").string();
    // If mkdtemp fails, path stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) {
        path = pattern;
    }
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    if (!path.empty()) {
        std::filesystem::remove_all(path, ignored);
    }
}

}  // namespace zorvane::test_support
