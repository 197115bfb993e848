#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "platform/curl/curl_handles.h"

namespace zorvane::platform {

// Adds "Name:" for each of `names` the caller did not give: that keeps curl from adding the
// header by itself.
void SuppressCurlDefaults(CurlHeaderList& list, const std::function<bool(std::string_view)>& given,
                          std::initializer_list<const char*> names);

// The caller's header text ("Name: value" lines split by CR LF) as curl's list, each line as
// given; an empty value is written "Name;" so that curl sends it rather than treating it as a
// removal. Accept, Expect, Content-Type and Proxy-Connection curl would add on its own are
// suppressed. Returns whether the text names a User-Agent.
bool BuildCallerHeaderList(std::string_view text, CurlHeaderList& headers);

}  // namespace zorvane::platform
