#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "monitor/tip_detail.h"
#include "text/code_pages.h"
#include "text/text_search.h"

// Input: a detail page body, as the site would send it (UTF-8).
namespace {

constexpr std::string_view kLeftMarker = "<div class=\"alert alert-info\" role=\"alert\">\r";
constexpr std::string_view kRightMarker = " <div class=\"col-md-6 artleft\">\r";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvane;
    Bytes body(data, data + size);
    std::string fragment = CutDetailFragment(body);
    std::string page = PageText(body);
    FUZZ_CHECK(fragment.size() <= page.size());
    if (!fragment.empty()) {
        // The fragment stands between the markers, and the first right marker after the
        // left one ends it.
        std::string framed = std::string(kLeftMarker) + fragment + std::string(kRightMarker);
        FUZZ_CHECK(page.find(framed) != std::string::npos);
        FUZZ_CHECK(FindText(fragment, kRightMarker) == -1);
    }
    return 0;
}
