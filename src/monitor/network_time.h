#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "monitor/date_time.h"
#include "platform/http_request_object.h"

namespace zorvane {

// The clock label's time: the Date header of a HEAD request to the time source, plus 8
// hours. `url` left out uses `timeSource`.
DateTime GetNetworkTime(const std::optional<std::string>& url, std::string_view timeSource,
                        const platform::HttpRequestFactory& createRequest);

}  // namespace zorvane
