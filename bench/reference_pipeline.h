#pragma once

#include <string>
#include <vector>

#include "page_row.h"
#include "program_pipeline.h"

// The program's page → rows as it stood before the fast paths, on today's code-page engine:
// the two-step conversion through UTF-16 (TextToWide, then WideToText), the list pattern
// compiled for every analysis, the subject and every cell converted by the engine's
// converters. The baseline that the program's pipeline is measured against.
namespace zorvane::bench {

std::vector<PageRow> ReferenceRows(const PageBody& body);

// The reference conversion alone: Utf8ToAnsi's two steps.
std::string ReferenceUtf8ToAnsi(const std::string& text);

}  // namespace zorvane::bench
