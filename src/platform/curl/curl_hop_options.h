#pragma once

#include <curl/curl.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/curl/curl_hop.h"
#include "platform/curl/curl_internet_library.h"
#include "platform/curl/proxy_list.h"

namespace zorvane::platform {

// What every hop is sent with: http and https only, HTTP/1.1, the path as given, redirects
// left to the caller, no signals, the time limits, and full certificate checks.
void SetHopBasics(CURL* easy, const CurlLimits& limits, std::chrono::milliseconds timeLeft);

// The proxy the list names for the URL's scheme, or none at all; proxies from the
// environment are never used.
void SetHopProxy(CURL* easy, const std::optional<ProxyList>& proxies, const std::string& url);

// The verb, and the body for every verb that carries one. A HEAD that carries a body is sent
// as a POST under the name HEAD: curl's own HEAD never sends a body. Its answer has no body
// either, so the header callback ends that transfer.
void SetHopMethod(CURL* easy, const Hop& hop);

}  // namespace zorvane::platform
