/*
 * Cuts a detail page's article out of the page text, between two marker lines. Both markers
 * include the line's carriage return, so they match only pages whose lines end in CR LF.
 */
#include "monitor/tip_detail.h"

#include "text/code_pages.h"
#include "text/text_markers.h"

namespace zorvane {
namespace {

constexpr const char* kLeftMarker = "<div class=\"alert alert-info\" role=\"alert\">\r";
constexpr const char* kRightMarker = " <div class=\"col-md-6 artleft\">\r";

}  // namespace

const char* const kDetailFileName = "\xC4\xDA\xC8\xDD\xD2\xB3.html";

std::string CutDetailFragment(const Bytes& body) {
    return TextBetween(PageText(body), kLeftMarker, kRightMarker);
}

}  // namespace zorvane
