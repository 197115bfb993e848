#include "hostile/hostile_pages.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace zorvane::test_support {

std::string ListEntry(const std::string& id, const std::string& time, const std::string& text) {
    return "<a href=\"/rpt/" + id +
           "\" class=\"list-group-item\"><span class=\"badge pull-right\">" + time + "</span>" +
           text + "</a>\r\n";
}

std::string ListAndDetailPage(const std::vector<std::string>& entryTexts,
                              const std::string& article) {
    std::string page = "<html><body>\r\n<div class=\"list-group\">\r\n";
    for (std::size_t i = 0; i < entryTexts.size(); ++i) {
        page += ListEntry(std::to_string(i + 1), "12:00:00", entryTexts[i]);
    }
    page += "</div>\r\n";
    page += std::string(kDetailLeftMarker) + "\n" + article + "\r\n";
    page += std::string(kDetailRightMarker) + "\n</body></html>\r\n";
    return page;
}

std::string ListPageOfSize(std::size_t size, const std::string& text) {
    constexpr std::size_t kCommentFrame = 9;  // "<!--", "-->" and CR LF
    const std::string open = "<html><body>\r\n";
    const std::string close = "</body></html>\r\n";
    std::string page = open;
    for (int id = 1;; ++id) {
        std::string entry = ListEntry(std::to_string(id), "12:00:00", text);
        if (page.size() + entry.size() + close.size() + kCommentFrame > size) {
            break;
        }
        page += entry;
    }
    const std::size_t padding = size - page.size() - close.size() - kCommentFrame;
    return page + "<!--" + std::string(padding, ' ') + "-->\r\n" + close;
}

std::string ListPageWithEntries(std::size_t count) {
    std::string page = "<html><body>\r\n";
    page.reserve(count * 84);
    // As short as an entry gets ("badge.+" needs a character after "badge", the text may be
    // empty), so that 100,000 of them fit under the page cap.
    for (std::size_t id = 1; id <= count; ++id) {
        page += "<a href=\"/rpt/" + std::to_string(id) +
                "\" class=\"list-group-item\"><span class=\"badgeb\">1:2:3</span></a>\n";
    }
    return page + "</body></html>\r\n";
}

// Every piece opens an entry, so the pattern starts at each one; its "badge.+" runs to the end
// of the line and then steps back over every '">' there, none of which is followed by a time.
std::string BacktrackingListPage(std::size_t size) {
    const std::string piece =
        "<a href=\"/rpt/1\" class=\"list-group-item\"><span class=\"badge\">x\">y\">z\">";
    std::string page;
    page.reserve(size + piece.size());
    while (page.size() < size) {
        page += piece;
    }
    return page;
}

std::string GzipOfZeros(std::size_t inflatedSize) {
    z_stream stream{};
    // 15 window bits plus 16: a gzip wrapper instead of zlib's own.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    std::size_t left = inflatedSize;
    int flush = Z_NO_FLUSH;
    do {
        if (stream.avail_in == 0 && flush == Z_NO_FLUSH) {
            const std::size_t now = std::min(left, zeros.size());
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            stream.avail_in = static_cast<uInt>(now);
            left -= now;
            flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, flush);
        out.append(buffer, sizeof buffer - stream.avail_out);
    } while (!(flush == Z_FINISH && stream.avail_out != 0));
    deflateEnd(&stream);
    return out;
}

std::vector<std::string> CookieFlood(std::size_t count) {
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        lines.push_back("Set-Cookie: c" + std::to_string(i) + "=v" + std::to_string(i) +
                        "; path=/");
    }
    return lines;
}

}  // namespace zorvane::test_support
