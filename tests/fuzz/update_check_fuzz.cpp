/*
 * Fuzzes PublishedVersion with a note given as UTF-8 and checks the version against the note
 * converted by Utf8ToAnsi. A non-empty version must appear framed by kOpen and kClose and must
 * hold no kClose. It must also start right after the first kOpen in the converted page.
 */
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "monitor/update_check.h"
#include "text/code_pages.h"
#include "text/text_search.h"

// Input: a version note page (UTF-8 text).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvane;
    constexpr std::string_view kOpen = "\xA1\xBE";   // 【
    constexpr std::string_view kClose = "\xA1\xBF";  // 】
    std::string note(reinterpret_cast<const char*>(data), size);
    std::string version = PublishedVersion(note);
    std::string page = Utf8ToAnsi(note);
    FUZZ_CHECK(version.size() <= page.size());
    if (!version.empty()) {
        FUZZ_CHECK(page.find(std::string(kOpen) + version + std::string(kClose)) !=
                   std::string::npos);
        FUZZ_CHECK(FindText(version, kClose) == -1);
        // The first opening bracket is the one taken.
        size_t after = static_cast<size_t>(FindText(page, kOpen)) - 1 + kOpen.size();
        FUZZ_CHECK(page.compare(after, version.size(), version) == 0);
    }
    return 0;
}
