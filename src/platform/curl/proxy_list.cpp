#include "platform/curl/proxy_list.h"

#include <algorithm>

#include "platform/curl/ascii_text.h"
#include "platform/curl/request_line_checks.h"

namespace zorvane::platform {
namespace {

// "host:port" with a plain host name and a port of 1 to 65535.
bool IsProxyAddress(std::string_view address) {
    // rfind takes the last colon, so "a:b:80" splits into the host "a:b", which IsHostName then
    // rejects.
    size_t colon = address.rfind(':');
    if (colon == std::string_view::npos || !IsHostName(address.substr(0, colon))) {
        return false;
    }
    std::string_view port = address.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // With at most five digits stoi cannot overflow; "99999" still fails the range check, and "0"
    // is refused.
    int number = std::stoi(std::string(port));
    return number >= 1 && number <= 65535;
}

}  // namespace

std::optional<ProxyList> ParseProxyList(std::string_view text) {
    ProxyList list;
    for (std::string_view entry : SplitAny(text, " ;")) {
        size_t equals = entry.find('=');
        std::string scheme =
            equals == std::string_view::npos ? "" : LowerAsciiText(entry.substr(0, equals));
        std::string_view address =
            equals == std::string_view::npos ? entry : entry.substr(equals + 1);
        if (address.starts_with("http://")) {
            address.remove_prefix(7);
        }
        if (!IsProxyAddress(address)) {
            return std::nullopt;
        }
        if (scheme.empty()) {
            // A later bare entry overwrites an earlier one.
            list.forAll = std::string(address);
        } else {
            // emplace keeps the first address given for a repeated scheme: "http=a:1 http=b:2"
            // keeps "a:1".
            list.byScheme.emplace(scheme, std::string(address));
        }
    }
    if (list.forAll.empty() && list.byScheme.empty()) {
        return std::nullopt;
    }
    return list;
}

}  // namespace zorvane::platform
