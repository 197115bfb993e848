#pragma once

#include <string>
#include <vector>

#include "page_row.h"
#include "program_pipeline.h"

// The program's page → rows and its Utf8ToAnsi as they stood before the fast paths, on the
// iconv code-page engine of that time: the baseline for "today's" figures, run side by side.
namespace zorvane::bench {

std::vector<PageRow> IconvEraRows(const PageBody& body);
std::string IconvEraUtf8ToAnsi(const std::string& text);

}  // namespace zorvane::bench
