#pragma once

#include <optional>
#include <string>
#include <string_view>

// The hops of one exchange of the request object and the rules for following a redirect.
namespace zorvane::platform {

// One request of an exchange: the first, or one that a redirect leads to.
struct ObjectHop {
    std::string url;
    std::string verb;
    std::string_view body;
    bool crossOrigin = false;  // credentials written for the first site stay behind
};

// HEAD never carries a body; POST and PUT always do, even an empty one.
bool SendsBody(const ObjectHop& hop);

// Headers that hold credentials for one site: Authorization and Cookie.
bool IsCredential(std::string_view headerName);

// Whether a redirect leaves HTTPS.
bool IsDowngrade(const std::string& from, const std::string& to);

// The hop a redirect leads to, or nothing when it is not followed: from HTTPS only to HTTPS,
// and only to http or https. A 303, and a 301 or 302 after a POST, go on as a GET.
std::optional<ObjectHop> FollowRedirect(const ObjectHop& hop, long status,
                                        const std::string& location);

}  // namespace zorvane::platform
