#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Page bodies and header lines that hostile servers send, built once per test program.
namespace zorvane::test_support {

// The two lines between which the detail page's article stands.
inline constexpr const char* kDetailLeftMarker =
    "<div class=\"alert alert-info\" role=\"alert\">\r";
inline constexpr const char* kDetailRightMarker = " <div class=\"col-md-6 artleft\">\r";

// One list entry line in the site's markup, CR LF at the end.
std::string ListEntry(const std::string& id, const std::string& time, const std::string& text);

// A page that is a list page with these entry texts (ids 1, 2, ... and time 12:00:00) and
// a detail page with this article (UTF-8 as given, bytes not checked).
std::string ListAndDetailPage(const std::vector<std::string>& entryTexts,
                              const std::string& article);

// A list page of exactly `size` bytes filled with entries whose texts are `text`, padded
// with a comment.
std::string ListPageOfSize(std::size_t size, const std::string& text);

// `count` short entries, one per line: ids 1..count.
std::string ListPageWithEntries(std::size_t count);

// About `size` bytes on one line that the list pattern tries from many places and that
// make it backtrack over the whole rest of the line each time; no entry matches.
std::string BacktrackingListPage(std::size_t size);

// A gzip stream of `inflatedSize` zero bytes: tiny, and huge once inflated.
std::string GzipOfZeros(std::size_t inflatedSize);

// `count` Set-Cookie header lines with different names.
std::vector<std::string> CookieFlood(std::size_t count);

}  // namespace zorvane::test_support
