#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "page_row.h"

// The program's own page → rows and its steps. Only program_pipeline.cpp includes the
// program's headers, so that it is the one place to change when they move.
namespace zorvane::bench {

// A page body as the program gets it from the URL reader.
using PageBody = std::vector<unsigned char>;

// The program's page → rows; gives the number of rows.
size_t ProgramPageToRows(const PageBody& body);

// The same, with the rows, for comparing the pipelines.
std::vector<PageRow> ProgramRows(const PageBody& body);

// The program's UTF-8 to code page 936 conversion.
std::string ProgramUtf8ToAnsi(std::string_view text);

// The program's regular-expression object run over a code page 936 text, with the rows'
// cells taken out as the list fills them.
std::vector<PageRow> ProgramSearch(std::string_view subject);

}  // namespace zorvane::bench
