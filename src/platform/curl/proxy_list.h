#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::platform {

// Proxies by scheme: "host:port" for every scheme, "http=host:port" for one.
struct ProxyList {
    std::map<std::string, std::string> byScheme;
    std::string forAll;

    // "host:port" for the scheme, or empty for none.
    std::string For(const std::string& scheme) const {
        auto found = byScheme.find(scheme);
        return found != byScheme.end() ? found->second : forAll;
    }
};

// Entries split by spaces or semicolons; an "http://" before the address is allowed. Nothing
// when any entry is not a plain "host:port" or there is none at all.
std::optional<ProxyList> ParseProxyList(std::string_view text);

}  // namespace zorvane::platform
