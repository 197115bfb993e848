#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "page_row.h"

// The obvious way to turn a page into rows, for comparison: a fresh iconv descriptor for
// each of the two conversion steps (UTF-8 to UTF-16, UTF-16 to code page 936) and a
// std::regex compiled for each page.
namespace zorvane::bench {

class NaivePipeline {
  public:
    static std::string ToCodePage(std::string_view utf8);
    static std::vector<PageRow> Search(const std::string& subject);
    static std::vector<PageRow> Rows(std::string_view body);
};

}  // namespace zorvane::bench
