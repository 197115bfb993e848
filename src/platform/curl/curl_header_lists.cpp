/*
 * Turns caller header text into a curl header list. Each usable line is added as given and its
 * lower-cased name is recorded; those recorded names then decide which of curl's default headers
 * are blanked out.
 */
#include "platform/curl/curl_header_lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/curl/ascii_text.h"

namespace zorvane::platform {

void SuppressCurlDefaults(CurlHeaderList& list, const std::function<bool(std::string_view)>& given,
                          std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!given(name)) {
            list.Add(std::string(name) + ":");
        }
    }
}

bool BuildCallerHeaderList(std::string_view text, CurlHeaderList& headers) {
    std::vector<std::string> names;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find("\r\n", begin);
        std::string_view line =
            text.substr(begin, end == std::string_view::npos ? end : end - begin);
        // After the last line, begin is set past the size so the loop ends. A trailing CR LF
        // therefore yields one more empty line, which the colon check drops.
        begin = end == std::string_view::npos ? text.size() + 1 : end + 2;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0 ||
            line.find_first_of("\r\n") != std::string_view::npos) {
            continue;  // empty or broken lines would corrupt the request
        }
        std::string name(TrimBlanks(line.substr(0, colon)));
        names.push_back(LowerAsciiText(name));
        // A value made only of blanks counts as empty too, so "X-Tag:  " is sent as "X-Tag;".
        bool emptyValue = TrimBlanks(line.substr(colon + 1)).empty();
        headers.Add(emptyValue ? name + ";" : std::string(line));
    }
    auto has = [&](std::string_view name) {
        return std::find(names.begin(), names.end(), LowerAsciiText(name)) != names.end();
    };
    SuppressCurlDefaults(headers, has, {"Accept", "Expect", "Content-Type", "Proxy-Connection"});
    return has("user-agent");
}

}  // namespace zorvane::platform
