#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/curl/curl_hop.h"

namespace zorvane::platform {

bool IsRedirectStatus(long status);

// Scheme, host and port of an absolute URL, lower case, port always given.
std::optional<std::array<std::string, 3>> UrlOrigin(const std::string& url);

// Whether a redirect from one scheme to another is followed: plain http never follows from
// https; https only from http with kFlagIgnoreRedirectToHttps.
bool MayFollow(const std::string& from, const std::string& to, std::uint32_t flags);

// The next hop of a redirect, or nothing when it is not to be followed.
std::optional<Hop> NextHop(const Hop& hop, const HopResult& result, std::uint32_t flags);

}  // namespace zorvane::platform
