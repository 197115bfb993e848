#pragma once

#include <string>
#include <vector>

#include "text/bytes.h"

namespace zorvane::test_support {

struct PageEntry {
    std::string id;
    std::string time;
    std::string text;  // UTF-8
};

// A list page in the site's markup: UTF-8, CR LF line ends, one entry per line.
inline Bytes ListPage(const std::vector<PageEntry>& entries) {
    std::string html = "<html><body>\r\n<div class=\"list-group\">\r\n";
    for (const PageEntry& e : entries) {
        html += "<a href=\"/rpt/" + e.id +
                "\" class=\"list-group-item\"><span class=\"badge pull-right\">" + e.time +
                "</span>" + e.text + "</a><span class=\"hint\">x</span></a>\r\n";
    }
    html += "</div>\r\n</body></html>\r\n";
    return TextToBytes(html);
}

}  // namespace zorvane::test_support
