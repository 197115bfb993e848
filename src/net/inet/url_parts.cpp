/*
 * Splits a URL into host, port and path. The standard host reader lowercases the URL and cuts it
 * between the scheme and the first "/"; the suffix reader counts dots back from the end. UrlPort
 * and UrlPath both start from UrlHost.
 */
#include "net/inet/url_parts.h"

#include <climits>
#include <vector>

#include "text/text_markers.h"
#include "text/text_search.h"

namespace zorvane {
namespace {

std::string HostFromSchemeUrl(std::string u) {
    if (u.empty() || u.back() != '/') {
        u += '/';
    }
    if (u.starts_with("https://")) {
        return TextBetween(u, "https://", "/");
    }
    // A text without a scheme anywhere is taken as plain HTTP.
    if (!ContainsText(u, "http://")) {
        u.insert(0, "http://");
    }
    return TextBetween(u, "http://", "/");
}

std::string LastTwoLabels(const std::string& host) {
    std::vector<std::string> pieces = SplitText(host, ".");
    if (pieces.size() < 2) {
        return host;
    }
    return pieces[pieces.size() - 2] + "." + pieces.back();
}

std::string StandardHost(std::string_view url, bool stripSubdomains) {
    std::string host = HostFromSchemeUrl(ToLowerAscii(url));
    return stripSubdomains ? LastTwoLabels(host) : host;
}

// Position of the last "." within the first limit - 1 bytes; -1 stays -1.
int DotBefore(const std::string& u, int position) {
    return position == -1 ? -1 : FindLastChar(u, '.', position - 1);
}

std::string SuffixHost(std::string_view url, bool stripSubdomains, int suffixLevels) {
    std::string u = ReplaceText(ReplaceText(ToLowerAscii(url), "http://", ""), "https://", "");
    if (ContainsText(u, "/")) {
        u = TextLeftOf(u, "/");
    }
    // Example with suffixLevels 0 on "a.b.example.com": s stays 15 and d is 12, so stripSubdomains
    // gives "com"; otherwise d2 is 4 and the result is "example.com". A position of -1 means no
    // dot was found.
    int n = static_cast<int>(u.size());
    int s = n;
    for (int level = 0; level < suffixLevels && s != -1; ++level) {
        s = DotBefore(u, s);
    }
    int d = DotBefore(u, s);
    if (d == -1) {
        return u;
    }
    if (stripSubdomains) {
        return u.substr(static_cast<size_t>(d));
    }
    int d2 = DotBefore(u, d);
    return d2 == -1 ? u : u.substr(static_cast<size_t>(d2));
}

// Leading spaces and a sign accepted, digits read up to the first non-digit, 0 without any;
// values beyond 32 bits are clamped.
int ReadDecimal(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // The running value stops at INT_MAX + 1, so a long digit run cannot overflow and a
        // negative reading can still reach INT_MIN: "-99999999999" gives INT_MIN and "99999999999"
        // gives INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

}  // namespace

std::string UrlHost(std::string_view url, bool stripSubdomains, bool keepPort,
                    std::optional<int> suffixLevels) {
    std::string host = suffixLevels ? SuffixHost(url, stripSubdomains, *suffixLevels)
                                    : StandardHost(url, stripSubdomains);
    // Without keepPort, everything from the first ":" is dropped, so "a.com:8080" becomes "a.com".
    if (!keepPort && ContainsText(host, ":")) {
        host = TextLeftOf(host, ":");
    }
    return host;
}

int UrlPort(std::string_view url) {
    std::string host = UrlHost(url, false, true);
    int colon = FindLastChar(host, ':', static_cast<int>(host.size()));
    if (colon != -1) {
        // The 1-based colon used as an offset starts just after it, so "h.com:8080" reads 8080.
        return ReadDecimal(std::string_view(host).substr(static_cast<size_t>(colon)));
    }
    // The default port is chosen from the URL's first five bytes, ignoring case, so a URL without
    // a scheme gets 80.
    return EqualsIgnoreCase(url.substr(0, 5), "https") ? 443 : 80;
}

namespace {

// Where the host may start: after a leading scheme, so that a host such as "h" or "tp" is
// not found inside the scheme itself.
int HostSearchStart(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (EqualsIgnoreCase(url.substr(0, scheme.size()), scheme)) {
            return static_cast<int>(scheme.size()) + 1;
        }
    }
    return 1;
}

}  // namespace

std::string UrlPath(std::string_view url) {
    std::string host = UrlHost(url);
    int a = FindText(url, host, HostSearchStart(url), true);
    int b = FindText(url, "/", a == -1 ? 1 : a, true);
    if (b > 0) {
        return std::string(url.substr(static_cast<size_t>(b) - 1));
    }
    return "/";
}

}  // namespace zorvane
