#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "monitor/tip_page.h"
#include "text/text_search.h"

// Input: a list page body, as the site would send it (UTF-8).
namespace {

using namespace zorvane;

// The shortest text an entry can match: every fixed part of the list pattern with one
// character for each "+".
constexpr std::size_t kShortestEntry =
    std::string_view(
        "<a href=\"/rpt/1\" class=\"list-group-item\"><span class=\"badge.\">"
        "1-1-1</span>.")
        .size();

bool AllOf(const std::string& text, std::string_view allowed) {
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

void CheckRow(const TipRow& row) {
    FUZZ_CHECK(!row.id.empty() && AllOf(row.id, "0123456789"));
    FUZZ_CHECK(row.time.size() >= 5 && AllOf(row.time, "0123456789:-"));
    // The text is cut before its first "</a>" and never runs past the end of a line.
    FUZZ_CHECK(FindText(row.text, "</a>") == -1);
    FUZZ_CHECK(row.text.find('\n') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes body(data, data + size);
    std::vector<TipRow> rows = AnalyseTipPage(body);
    FUZZ_CHECK(rows.size() * kShortestEntry <= size);
    for (const TipRow& row : rows) {
        CheckRow(row);
    }
    // A page whose analysis was cut off is a failed read, which gives no newest text.
    std::optional<std::vector<TipRow>> read = TryAnalyseTipPage(body);
    FUZZ_CHECK(!read || read->size() == rows.size());
    const bool hasNewest = read && !read->empty();
    FUZZ_CHECK(NewestTipText(body) == (hasNewest ? rows.front().text : std::string()));
    return 0;
}
