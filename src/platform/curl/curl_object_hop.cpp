/*
 * Applies the request object's redirect rules to an ObjectHop: whether the hop sends a body, which
 * headers hold credentials, and which next hop a redirect leads to.
 */
#include "platform/curl/curl_object_hop.h"

#include "platform/curl/ascii_text.h"
#include "platform/curl/curl_redirect_policy.h"

namespace zorvane::platform {
namespace {

std::string SchemeOf(const std::string& url) {
    auto origin = UrlOrigin(url);
    return origin ? (*origin)[0] : std::string();
}

}  // namespace

bool SendsBody(const ObjectHop& hop) {
    return hop.verb != "HEAD" && (!hop.body.empty() || hop.verb == "POST" || hop.verb == "PUT");
}

bool IsCredential(std::string_view headerName) {
    return SameIgnoringCase(headerName, "Authorization") || SameIgnoringCase(headerName, "Cookie");
}

bool IsDowngrade(const std::string& from, const std::string& to) {
    return SchemeOf(from) == "https" && SchemeOf(to) != "https";
}

std::optional<ObjectHop> FollowRedirect(const ObjectHop& hop, long status,
                                        const std::string& location) {
    // A location that does not parse gives an empty scheme and is refused. Unlike MayFollow, a
    // redirect from http to https needs no flag here.
    std::string to = SchemeOf(location);
    if ((to != "http" && to != "https") || IsDowngrade(hop.url, location)) {
        return std::nullopt;
    }
    ObjectHop next = hop;
    next.url = location;
    bool toGet = status == 303 || ((status == 301 || status == 302) && hop.verb == "POST");
    if (toGet && hop.verb != "HEAD") {
        next.verb = "GET";
        next.body = {};
    }
    // Once set, crossOrigin stays set for every later hop, even one that leads back to the first
    // site.
    next.crossOrigin = hop.crossOrigin || UrlOrigin(hop.url) != UrlOrigin(location);
    return next;
}

}  // namespace zorvane::platform
