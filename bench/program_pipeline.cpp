/*
 * Exposes the program's own code to the bench. AnalyseTipPage gives the rows or just their count,
 * Utf8ToAnsi the conversion, and a RegexObject over code page text the search alone. Each result
 * is turned into PageRow so all pipelines compare alike.
 */
#include "program_pipeline.h"

#include "list_pattern.h"
#include "monitor/tip_page.h"
#include "text/code_pages.h"
#include "text/regex_object.h"
#include "text/text_markers.h"

namespace zorvane::bench {

size_t ProgramPageToRows(const PageBody& body) {
    return AnalyseTipPage(body).size();
}

std::vector<PageRow> ProgramRows(const PageBody& body) {
    std::vector<PageRow> rows;
    for (TipRow& row : AnalyseTipPage(body)) {
        // The TipRow vector is a temporary, so its fields are moved out rather than copied.
        rows.push_back({std::move(row.id), std::move(row.time), std::move(row.text)});
    }
    return rows;
}

std::string ProgramUtf8ToAnsi(std::string_view text) {
    return Utf8ToAnsi(text);
}

std::vector<PageRow> ProgramSearch(std::string_view subject) {
    RegexObject regex;
    regex.Create(kListPattern, subject);
    std::vector<PageRow> rows;
    int count = regex.MatchCount();
    // Matches are numbered from 1, and submatches 1 to 3 are the pattern's groups. The text cell
    // is cut before "</a>", as in the other pipelines.
    for (int i = 1; i <= count; ++i) {
        rows.push_back({regex.SubmatchText(i, 1, nullptr, false),
                        regex.SubmatchText(i, 2, nullptr, false),
                        TextLeftOf(regex.SubmatchText(i, 3, nullptr, false), kTextEnd)});
    }
    return rows;
}

}  // namespace zorvane::bench
