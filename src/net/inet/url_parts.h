#pragma once

#include <optional>
#include <string>
#include <string_view>

// Cuts a URL text into what a connection needs. Only "http://" and "https://" are known;
// nothing here fails, a malformed URL just gives a strange host, port or path.
namespace zorvane {

// The host in lower case. stripSubdomains keeps the last two labels; keepPort keeps ":port".
// A supplied suffixLevels (any value) keeps the last suffixLevels + 2 labels instead
// (suffixLevels + 1 with stripSubdomains).
std::string UrlHost(std::string_view url, bool stripSubdomains = false, bool keepPort = false,
                    std::optional<int> suffixLevels = {});

// The number after the host's last ":", or 443 / 80 by scheme when there is none.
int UrlPort(std::string_view url);

// Everything from the first "/" after the host, in the URL's own case; "/" when there is none.
std::string UrlPath(std::string_view url);

}  // namespace zorvane
