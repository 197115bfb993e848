#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "monitor/tip_page.h"

// A list page's analysis tells a page that holds no entries from one it could not read to
// the end: the first is an empty list, the second a failed read.
namespace zorvane {
namespace {

const std::string kOpening = "<a href=\"/rpt/1\" class=\"list-group-item\"><span class=\"badge";

std::string Entry(int id) {
    return "<a href=\"/rpt/" + std::to_string(id) +
           "\" class=\"list-group-item\"><span class=\"badge pull-right\">12:30:0" +
           std::to_string(id % 10) + "</span>tip " + std::to_string(id) + "</a>\r\n";
}

std::string Entries(int from, int to) {
    std::string lines;
    for (int id = from; id <= to; ++id) {
        lines += Entry(id);
    }
    return lines;
}

// One line the list pattern cannot finish within its step limit: an opening followed by
// megabytes of '">' and the start of a time, each a place where the entry might go on.
std::string UnfinishableLine() {
    std::string line = kOpening;
    while (line.size() < (std::size_t{4} << 20)) {
        line += "\">1:";
    }
    return line + "\r\n";
}

std::string OpeningsLine(int count) {
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += kOpening;
    }
    return line + "\r\n";
}

struct Case {
    const char* name;
    std::string page;
    std::optional<std::size_t> rows;  // what TryAnalyseTipPage gives; none for a failed read
    std::size_t rowsFound;            // what AnalyseTipPage gives
    std::string newest;
};

TEST(TipPageAnalysisTest, CutOffPagesAreFailedReads) {
    const Case cases[] = {
        {"entries", "<html>\r\n" + Entries(1, 3) + "</html>\r\n", 3, 3, "tip 1"},
        {"no entries", "<html><body>nothing today</body></html>\r\n", 0, 0, ""},
        // Each opening is tried and given up quickly; the entries after the line are read.
        {"20,000 openings on one line", OpeningsLine(20000) + Entries(1, 20), 20, 20, "tip 1"},
        {"unfinishable line", UnfinishableLine() + Entries(1, 2), std::nullopt, 0, ""},
        // The entries read before the cut stay readable, but the page still counts as failed.
        {"entries before an unfinishable line", Entries(1, 2) + UnfinishableLine(), std::nullopt, 2,
         ""},
    };
    for (const Case& c : cases) {
        const Bytes body = TextToBytes(c.page);
        std::optional<std::vector<TipRow>> rows = TryAnalyseTipPage(body);
        EXPECT_EQ(rows.has_value(), c.rows.has_value()) << c.name;
        if (rows && c.rows) {
            EXPECT_EQ(rows->size(), *c.rows) << c.name;
        }
        EXPECT_EQ(AnalyseTipPage(body).size(), c.rowsFound) << c.name;
        EXPECT_EQ(NewestTipText(body), c.newest) << c.name;
    }
    EXPECT_FALSE(TryAnalyseTipPage({}).has_value());
}

}  // namespace
}  // namespace zorvane
