/*
 * Decides whether a hop of the internet library follows a redirect and builds the next hop.
 * UrlOrigin splits a URL with libcurl's URL parser. MayFollow judges the change of scheme. NextHop
 * builds the next Hop, changing the verb where the status requires it and dropping credential
 * headers when the origin changes.
 */
#include "platform/curl/curl_redirect_policy.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "platform/curl/ascii_text.h"
#include "platform/internet_library.h"

namespace zorvane::platform {
namespace {

// Drops the CR LF lines whose name, meaning the trimmed, lower-cased text before the first colon,
// is in names. A final line without CR LF gets one. Example: "A: 1\r\nCookie: x" with cookie gives
// "A: 1\r\n".
std::string WithoutLines(std::string_view text, std::initializer_list<std::string_view> names) {
    std::string kept;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = std::min(text.find("\r\n", begin), text.size());
        std::string_view line = text.substr(begin, end - begin);
        std::string name = LowerAsciiText(TrimBlanks(line.substr(0, line.find(':'))));
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            kept.append(line).append("\r\n");
        }
        begin = end + 2;
    }
    return kept;
}

}  // namespace

bool IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<std::array<std::string, 3>> UrlOrigin(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        return std::nullopt;
    }
    std::optional<std::array<std::string, 3>> origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        std::array<std::string, 3> parts;
        const CURLUPart names[] = {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT};
        bool complete = true;
        for (int i = 0; i < 3; ++i) {
            char* part = nullptr;
            complete =
                complete && curl_url_get(parsed, names[i], &part, CURLU_DEFAULT_PORT) == CURLUE_OK;
            parts[i] = part ? LowerAsciiText(part) : "";
            curl_free(part);
        }
        if (complete) {
            origin = parts;
        }
    }
    curl_url_cleanup(parsed);
    return origin;
}

bool MayFollow(const std::string& from, const std::string& to, std::uint32_t flags) {
    // https to https is followed, http to https only with the flag, and http to http always; https
    // to http and any other scheme are never followed.
    if (to == "https") {
        return from == "https" || (flags & kFlagIgnoreRedirectToHttps);
    }
    return to == "http" && from == "http";
}

std::optional<Hop> NextHop(const Hop& hop, const HopResult& result, std::uint32_t flags) {
    if (!IsRedirectStatus(result.status) || result.redirectUrl.empty()) {
        return std::nullopt;
    }
    auto from = UrlOrigin(hop.url);
    auto to = UrlOrigin(result.redirectUrl);
    if (!from || !to || !MayFollow((*from)[0], (*to)[0], flags)) {
        return std::nullopt;
    }
    Hop next = hop;
    next.url = result.redirectUrl;
    // A 303, or a 301 or 302 after POST, becomes a GET without body; a 307 or 308 keeps verb and
    // body, and HEAD stays HEAD.
    bool toGet = result.status == 303 ||
                 ((result.status == 301 || result.status == 302) && hop.verb == "POST");
    if (toGet && hop.verb != "HEAD") {
        next.verb = "GET";
        next.body.clear();
    }
    // Origins compare scheme, host and port. Stripped headers are not restored on later hops, even
    // ones that return to the first site.
    if (*from != *to) {
        // Credentials the caller wrote for one site are not handed to another.
        next.headers = WithoutLines(hop.headers, {"cookie", "authorization"});
    }
    return next;
}

}  // namespace zorvane::platform
