#pragma once

#include <string>
#include <string_view>

#include "text/bytes.h"

namespace zorvane {

namespace platform {
class InternetLibrary;
}

// The optional arguments of WebRequest; a null pointer means the argument was left out.
struct WebRequestArgs {
    int method = 0;                          // verb table index, out of range = GET
    std::string postText;                    // body text when postBytes is empty
    std::string* sendCookies = nullptr;      // in/out; supplying it turns the library's own
                                             // cookie handling off and merges into it
    std::string* receivedCookies = nullptr;  // out
    std::string* extraHeaders = nullptr;     // in/out: receives the header text sent
    std::string* responseHeaders = nullptr;  // out: raw header block, or 5000 spaces
    bool noRedirect = false;
    Bytes* postBytes = nullptr;  // in/out: wins over postText; receives its bytes when empty
    std::string proxy;           // "host:port"; empty = direct
    bool mergeCookies = true;
    bool completeHeaders = true;
    bool normalizeHeaderNames = true;
};

// One synchronous HTTP or HTTPS exchange; returns the response body whatever the status,
// empty bytes when no request could be made or the exchange failed.
Bytes WebRequest(std::string_view url, const WebRequestArgs& args = {});
Bytes WebRequest(platform::InternetLibrary& library, std::string_view url,
                 const WebRequestArgs& args = {});

}  // namespace zorvane
