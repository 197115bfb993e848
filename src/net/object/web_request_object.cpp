/*
 * Makes one HTTP exchange through a request object, either created by the factory or supplied by
 * the caller, inside a COM scope. The object gets its timeouts and proxy, is opened, and gets its
 * options. It then receives the proxy credentials, the cookie header and the completed, normalised
 * header lines one by one, and the body is sent. ReadResponse then takes the body, headers and
 * status, gathers and merges cookies, and writes only the out-arguments the caller supplied.
 */
#include "net/object/web_request_object.h"

#include <algorithm>
#include <limits>

#include "net/inet/cookies.h"
#include "net/inet/headers.h"
#include "net/inet/method_index.h"
#include "net/object/base64.h"
#include "net/object/header_name.h"
#include "platform/com_library.h"
#include "platform/http_request_object.h"
#include "text/text_search.h"

namespace zorvane {
namespace {

using platform::HttpRequestObject;
using platform::HttpRequestRef;

constexpr int kPostMethod = 1;
constexpr int kDefaultTimeoutMs = 15000;
constexpr int kKeepObjectTimeouts = -1;

struct DefaultLine {
    std::string_view search;
    std::string_view line;
};

constexpr DefaultLine kAccept = {"Accept:", "Accept: */*"};
constexpr DefaultLine kLanguage = {"Accept-Language:", "Accept-Language: zh-cn"};
constexpr DefaultLine kAgent = {"User-Agent:",
                                "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"};
constexpr DefaultLine kContentType = {"Content-Type:",
                                      "Content-Type: application/x-www-form-urlencoded"};

void AppendUnlessPresent(std::string& headers, std::string_view search, std::string_view line) {
    if (!ContainsText(headers, search, true)) {
        headers.append("\r\n").append(line);
    }
}

// Each check sees the text as the previous one left it.
void CompleteHeaders(std::string& headers, std::string_view url, int method) {
    // Unlike WebRequest's CompleteHeaders, there is no empty-text case, so empty headers begin
    // with CR LF, and a User-Agent line is added as well; SetHeaderLines skips empty pieces.
    AppendUnlessPresent(headers, kAccept.search, kAccept.line);
    AppendUnlessPresent(headers, "Referer:", "Referer: " + std::string(url));
    AppendUnlessPresent(headers, kLanguage.search, kLanguage.line);
    AppendUnlessPresent(headers, kAgent.search, kAgent.line);
    if (method == kPostMethod) {
        AppendUnlessPresent(headers, kContentType.search, kContentType.line);
    }
}

void SetTimeouts(HttpRequestObject& request, int timeoutSeconds) {
    if (timeoutSeconds == kKeepObjectTimeouts) {
        return;
    }
    // Saturates rather than overflows for a limit beyond what the milliseconds can hold.
    long long ms = timeoutSeconds >= 1 ? timeoutSeconds * 1000LL : kDefaultTimeoutMs;
    int limit = static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
    request.SetTimeouts(limit, limit, limit, limit);
}

void SetProxyCredentials(HttpRequestObject& request, const WebRequestObjectArgs& args) {
    // Credentials are sent only with a proxy, a user name and mode 1; the header carries the
    // Base64 of the "user:password" bytes.
    if (args.proxy.empty() || args.proxyUser.empty() || args.proxyAuthMode != 1) {
        return;
    }
    Bytes credentials = TextToBytes(args.proxyUser + ":" + args.proxyPassword);
    request.SetRequestHeader("Proxy-Authorization", "Basic " + Base64Encode(credentials));
}

void SetCookieHeader(HttpRequestObject& request, std::string& sendCookies) {
    if (!sendCookies.empty() && ContainsText(sendCookies, "Cookie:", true)) {
        // The "Cookie:" prefix is removed from the caller's variable itself, because the header
        // name is passed separately; an empty cookie text is still set as the header.
        sendCookies = ReplaceText(sendCookies, "Cookie:", "", true);
    }
    request.SetRequestHeader("Cookie", sendCookies);
}

bool IsKeepAliveLine(std::string_view piece) {
    // Only an exact "Connection" name with the exact value "keep-alive" is dropped; other casings
    // are sent.
    return HeaderName(piece) == "Connection" && HeaderValue(piece) == "keep-alive";
}

void SetHeaderLines(HttpRequestObject& request, const std::string& headers) {
    // Text without CR LF is set as a single line.
    if (!ContainsText(headers, "\r\n")) {
        request.SetRequestHeader(HeaderName(headers), HeaderValue(headers));
        return;
    }
    for (const std::string& piece : SplitText(headers, "\r\n")) {
        if (piece.empty() || IsKeepAliveLine(piece)) {
            continue;
        }
        request.SetRequestHeader(HeaderName(piece), HeaderValue(piece));
    }
}

void Send(HttpRequestObject& request, const WebRequestObjectArgs& args) {
    // Non-empty postBytes win; otherwise Send gets postText, even when it is empty.
    if (!args.postBytes.empty()) {
        request.Send(args.postBytes);
    } else {
        request.Send(args.postText);
    }
}

HttpRequestRef ObtainRequest(const platform::HttpRequestFactory& createRequest,
                             const WebRequestObjectArgs& args) {
    // A supplied object is used even when a factory exists; with neither, nullptr makes the caller
    // return empty results.
    if (args.requestObject.has_value()) {
        return *args.requestObject;
    }
    return createRequest ? createRequest() : nullptr;
}

void ReadResponse(HttpRequestObject& request, const WebRequestObjectArgs& args, Bytes& body) {
    body = request.ResponseBody();
    std::string headers = request.GetAllResponseHeaders();
    // Status and status text are read after the body and headers; the status text's result is not
    // kept.
    long status = request.Status();
    request.StatusText();
    std::string received = CollectReceivedCookies(headers);
    // Merging also rewrites the caller's sendCookies, and the merged list is what receivedCookies
    // receives.
    if (args.mergeCookies && args.sendCookies != nullptr) {
        received = MergeCookies(*args.sendCookies, received);
    }
    if (args.responseHeaders != nullptr) {
        *args.responseHeaders = std::move(headers);
    }
    if (args.statusCode != nullptr) {
        *args.statusCode = static_cast<int>(status);
    }
    if (args.receivedCookies != nullptr) {
        *args.receivedCookies = std::move(received);
    }
}

}  // namespace

Bytes WebRequestObject(const platform::HttpRequestFactory& createRequest, std::string_view url,
                       const WebRequestObjectArgs& args) {
    // Declared first so that it ends last: the request object is released before it.
    platform::ComScope com;
    // MethodVerb clamps by itself; the clamped index is used only to decide whether Content-Type
    // is added.
    std::string verb = MethodVerb(args.method);
    int method = ClampMethodIndex(args.method);
    HttpRequestRef request = ObtainRequest(createRequest, args);
    if (!request) {
        return {};
    }
    std::string localHeaders;
    std::string& headers = args.extraHeaders != nullptr ? *args.extraHeaders : localHeaders;
    std::string urlText(url);

    SetTimeouts(*request, args.timeoutSeconds);
    if (!args.proxy.empty()) {
        request->SetProxy(HttpRequestObject::kProxySettingProxy, args.proxy);
    }
    request->Open(verb, urlText, false);
    if (args.noRedirect) {
        request->SetOption(HttpRequestObject::kOptionEnableRedirects, 0);
    }
    request->SetOption(HttpRequestObject::kOptionSslErrorIgnoreFlags,
                       HttpRequestObject::kSslIgnoreAll);
    if (args.completeHeaders) {
        CompleteHeaders(headers, url, method);
    }
    if (args.normalizeHeaderNames) {
        headers = NormalizeHeaderNames(headers);
    }
    SetProxyCredentials(*request, args);
    if (args.sendCookies != nullptr) {
        SetCookieHeader(*request, *args.sendCookies);
    }
    SetHeaderLines(*request, headers);
    Send(*request, args);

    Bytes body;
    ReadResponse(*request, args, body);
    return body;
}

Bytes WebRequestObject(std::string_view url, const WebRequestObjectArgs& args) {
    return WebRequestObject(platform::DefaultHttpRequestFactory(), url, args);
}

}  // namespace zorvane
