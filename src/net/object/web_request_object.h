#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/http_request_object.h"
#include "text/bytes.h"

namespace zorvane {

// Optional arguments of WebRequestObject; field names are the argument names and the
// defaults mean "left out". Pointers are the caller's variables (in/out or out), null when
// left out.
struct WebRequestObjectArgs {
    int method = 0;                          // verb index; out of 0..7 means GET
    std::string postText;                    // body when postBytes is empty
    std::string* sendCookies = nullptr;      // in/out; supplied when not null
    std::string* receivedCookies = nullptr;  // out
    std::string* extraHeaders = nullptr;     // in/out: request lines, CR LF separated
    std::string* responseHeaders = nullptr;  // out
    int* statusCode = nullptr;               // out
    bool noRedirect = false;
    Bytes postBytes;         // body; wins over postText when not empty
    std::string proxy;       // empty: no proxy is set
    int timeoutSeconds = 0;  // per phase; 0 or below: 15 s; -1: object's own
    std::string proxyUser;
    std::string proxyPassword;
    int proxyAuthMode = 1;                                  // 1: Basic "Proxy-Authorization" header
    std::optional<platform::HttpRequestRef> requestObject;  // supplied: used instead of a new one
    bool mergeCookies = true;
    bool completeHeaders = true;
    bool normalizeHeaderNames = true;
};

// One HTTP exchange through a request object; returns the response body. When no request
// object can be had the result is empty and no out-argument is touched; any later failure
// shows only as empty results.
Bytes WebRequestObject(const platform::HttpRequestFactory& createRequest, std::string_view url,
                       const WebRequestObjectArgs& args = {});

// The same over the real request object.
Bytes WebRequestObject(std::string_view url, const WebRequestObjectArgs& args = {});

}  // namespace zorvane
