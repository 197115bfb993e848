#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "net/inet/url_parts.h"
#include "text/text_search.h"

// Input: flag bytes for stripSubdomains, keepPort and whether suffixLevels is supplied, four
// bytes of suffixLevels, then the URL.
namespace {

using namespace zorvane;

bool IsLead(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

// Dots at character starts; a dot in the last byte ends no label, as suffix mode counts.
long long Labels(std::string_view host) {
    long long dots = 0;
    for (size_t at = 0; at + 1 < host.size(); at += IsLead(host[at]) ? 2 : 1) {
        dots += host[at] == '.' ? 1 : 0;
    }
    return dots + 1;
}

void CheckHost(std::string_view url, bool strip, bool keepPort, std::optional<int> levels) {
    std::string host = UrlHost(url, strip, keepPort, levels);
    FUZZ_CHECK(ToLowerAscii(host) == host);
    FUZZ_CHECK(host.size() <= url.size());
    if (!keepPort) {
        FUZZ_CHECK(FindText(host, ":") == -1);
    }
    if (levels) {
        // Suffix mode keeps at most the last levels + 2 labels (levels + 1 when stripping).
        long long kept = std::max(0LL, static_cast<long long>(*levels)) + (strip ? 1 : 2);
        FUZZ_CHECK(Labels(host) <= kept);
        if (keepPort) {
            FUZZ_CHECK(UrlHost(url, false, true, 1 << 30).ends_with(host));
        }
    } else if (strip) {
        FUZZ_CHECK(Labels(host) <= 2);
    }
}

void CheckPortAndPath(std::string_view url) {
    std::string withPort = UrlHost(url, false, true);
    int port = UrlPort(url);
    if (FindLastChar(withPort, ':', static_cast<int>(withPort.size())) == -1) {
        FUZZ_CHECK(port == 80 || port == 443);
    }
    std::string path = UrlPath(url);
    FUZZ_CHECK(!path.empty() && path[0] == '/');
    FUZZ_CHECK(path == "/" || url.ends_with(path));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvane::fuzz::FuzzFields fields(data, size);
    bool strip = fields.Flag();
    bool keepPort = fields.Flag();
    bool hasLevels = fields.Flag();
    int levelsValue = fields.Int();
    std::optional<int> levels = hasLevels ? std::optional<int>(levelsValue) : std::nullopt;
    std::string url = fields.Rest();
    CheckHost(url, strip, keepPort, levels);
    CheckHost(url, false, false, std::nullopt);
    CheckPortAndPath(url);
    return 0;
}
