/*
 * Asks the time source for its headers with a HEAD request and turns the Date header into the
 * clock's time.
 */
#include "monitor/network_time.h"

#include "net/object/web_request_object.h"
#include "text/text_markers.h"

namespace zorvane {
namespace {

constexpr int kBeijingOffsetHours = 8;

}  // namespace

DateTime GetNetworkTime(const std::optional<std::string>& url, std::string_view timeSource,
                        const platform::HttpRequestFactory& createRequest) {
    std::string target = url.value_or(std::string(timeSource));
    std::string responseHeaders;
    WebRequestObjectArgs args;
    args.method = 2;  // HEAD
    args.responseHeaders = &responseHeaders;
    args.completeHeaders = true;
    WebRequestObject(createRequest, target, args);
    // A missing Date header gives empty text, which parses to 100-01-01 00:00:00 and so yields
    // 08:00 on that day.
    std::string dateText = TextBetween(responseHeaders, "Date:", "\r\n");
    return AddHours(ParseHttpDate(dateText), kBeijingOffsetHours);
}

}  // namespace zorvane
