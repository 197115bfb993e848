#pragma once

#include <string>

namespace zorvane::bench {

// One row of the tip list as every pipeline gives it: code page 936 texts.
struct PageRow {
    std::string id;
    std::string time;
    std::string text;
    bool operator==(const PageRow&) const = default;
};

}  // namespace zorvane::bench
