/*
 * Builds pages that make the list pattern work hard. Each repeated entry opening leaves its badge
 * class open, so it can start a match that never completes; a second builder adds well-formed
 * entries after such a line.
 */
#include "hostile_line_pages.h"

namespace zorvane::bench {
namespace {

const std::string kOpening = "<a href=\"/rpt/1\" class=\"list-group-item\"><span class=\"badge";

}  // namespace

std::string OpeningsLine(std::size_t size) {
    std::string line;
    line.reserve(size + kOpening.size());
    // Whole openings are added until `size` is reached, so the line can overshoot by less than one
    // opening.
    while (line.size() < size) {
        line += kOpening;
    }
    return line;
}

std::string OpeningsThenEntries(std::size_t openings, std::size_t entries) {
    std::string page = OpeningsLine(openings * kOpening.size()) + "\r\n";
    for (std::size_t id = 1; id <= entries; ++id) {
        page +=
            "<a href=\"/rpt/" + std::to_string(id) +
            "\" class=\"list-group-item\"><span class=\"badge pull-right\">12:30:00</span>tip " +
            std::to_string(id) + "</a>\r\n";
    }
    return page;
}

}  // namespace zorvane::bench
