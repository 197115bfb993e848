/*
 * Makes one HTTP exchange through a platform internet library. Session, connection and request
 * handles are opened and held by HandleChain. The caller's header text is then completed and
 * normalised, the body is sent and read, and the raw response headers are queried. The handles are
 * closed before cookies are collected from those headers and, when asked, merged into the caller's
 * sent cookies. The caller's header, cookie and post-byte variables are written in place.
 */
#include "net/inet/web_request.h"

#include <algorithm>
#include <array>

#include "net/inet/cookies.h"
#include "net/inet/headers.h"
#include "net/inet/method_index.h"
#include "net/inet/url_parts.h"
#include "platform/internet_library.h"
#include "text/text_markers.h"
#include "text/text_search.h"

namespace zorvane {
namespace {

using platform::InternetHandle;
using platform::InternetLibrary;

constexpr std::string_view kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
constexpr std::size_t kReadChunk = 1024;
constexpr std::size_t kHeaderBufferSize = 5000;
constexpr int kPost = 1;

bool IsHttpsUrl(std::string_view url) {
    return EqualsIgnoreCase(url.substr(0, 8), "https://");
}

std::string UserAgent(const std::string& extraHeaders) {
    if (!ContainsText(extraHeaders, "User-Agent:", true)) {
        return std::string(kDefaultAgent);
    }
    // Appending CR LF lets a User-Agent line in last place still end at a marker; an empty result
    // falls back to the text after the first ":" of the whole header text.
    std::string agent = TrimSpaces(TextBetween(extraHeaders + "\r\n", "User-Agent:", "\r\n"));
    return agent.empty() ? HeaderValue(extraHeaders) : agent;
}

std::uint32_t RequestFlags(bool cookiesSupplied, bool noRedirect, bool https) {
    // Reload and need-file are always set. No-cookies is added whenever a cookie variable is
    // supplied, even an empty one. Each request gets exactly one of the secure or
    // ignore-redirect-to-HTTPS flags.
    std::uint32_t flags = platform::kFlagReload | platform::kFlagNeedFile;
    if (cookiesSupplied) {
        flags |= platform::kFlagNoCookies;
    }
    if (noRedirect) {
        flags |= platform::kFlagNoAutoRedirect;
    }
    flags |= https ? platform::kFlagSecure : platform::kFlagIgnoreRedirectToHttps;
    return flags;
}

void AppendMissing(std::string& headers, std::string_view name, std::string_view line) {
    if (!ContainsText(headers, name, true)) {
        headers += "\r\n";
        headers += line;
    }
}

void CompleteHeaders(std::string& headers, std::string_view url, int method) {
    if (headers.empty()) {
        // Empty headers start from the Accept line, so the lines appended after it are not
        // preceded by a lone CR LF.
        headers = "Accept: */*";
    }
    AppendMissing(headers, "Accept:", "Accept: */*");
    AppendMissing(headers, "Referer:", "Referer: " + std::string(url));
    AppendMissing(headers, "Accept-Language:", "Accept-Language: zh-cn");
    if (method == kPost) {
        AppendMissing(headers, "Content-Type:", "Content-Type: application/x-www-form-urlencoded");
    }
}

void AddCookieLine(std::string& headers, const std::string& sendCookies) {
    // Cookie text that already carries "Cookie:" is appended as its own line; otherwise the header
    // name is added in front.
    headers += ContainsText(sendCookies, "Cookie:") ? "\r\n" : "\r\nCookie: ";
    headers += sendCookies;
}

// The three handles of one call, closed innermost first on every way out.
class HandleChain {
  public:
    explicit HandleChain(InternetLibrary& library) : library_(library) {}
    HandleChain(const HandleChain&) = delete;
    HandleChain& operator=(const HandleChain&) = delete;
    ~HandleChain() { CloseAll(); }

    InternetHandle Hold(InternetHandle handle) {
        // Failed opens (0) are not stored, so CloseAll closes only live handles; the three slots
        // cover session, connection and request.
        if (handle != 0) {
            handles_[count_++] = handle;
        }
        return handle;
    }

    void CloseAll() {
        // Closing in reverse order releases the request before its connection and session. Because
        // count_ reaches 0, the destructor closes nothing a second time after an explicit
        // CloseAll.
        while (count_ > 0) {
            library_.CloseHandle(handles_[--count_]);
        }
    }

  private:
    InternetLibrary& library_;
    std::array<InternetHandle, 3> handles_{};
    std::size_t count_ = 0;
};

InternetHandle OpenSession(InternetLibrary& library, const std::string& agent,
                           const std::string& proxy, bool https) {
    if (proxy.empty()) {
        return library.Open(agent.c_str(), platform::kAccessDirect, nullptr, nullptr, 0);
    }
    // For HTTPS the proxy text is passed as given; for HTTP it is prefixed with "http=".
    std::string proxyList = https ? proxy : "http=" + proxy;
    return library.Open(agent.c_str(), platform::kAccessProxy, proxyList.c_str(), "", 0);
}

// Session, connection and request; the request handle, or 0 when one of them failed.
InternetHandle OpenHandles(InternetLibrary& library, HandleChain& handles, std::string_view url,
                           const WebRequestArgs& args, const std::string& agent, bool https) {
    InternetHandle session = handles.Hold(OpenSession(library, agent, args.proxy, https));
    if (session == 0) {
        return 0;
    }
    std::string host = UrlHost(url);
    InternetHandle connection = handles.Hold(library.Connect(
        session, host.c_str(), UrlPort(url), nullptr, nullptr, platform::kServiceHttp, 0, 0));
    if (connection == 0) {
        return 0;
    }
    std::string verb = MethodVerb(args.method);
    std::string path = UrlPath(url);
    std::uint32_t flags = RequestFlags(args.sendCookies != nullptr, args.noRedirect, https);
    return handles.Hold(library.OpenRequest(connection, verb.c_str(), path.c_str(), "HTTP/1.1",
                                            nullptr, nullptr, flags, 0));
}

// Defaults, then names, then the cookie line, which is never capitalised.
void PrepareHeaders(std::string& headers, std::string_view url, const WebRequestArgs& args,
                    int method) {
    if (args.completeHeaders) {
        CompleteHeaders(headers, url, method);
    }
    if (args.normalizeHeaderNames) {
        headers = NormalizeHeaderNames(headers);
    }
    if (args.sendCookies && !args.sendCookies->empty()) {
        AddCookieLine(headers, *args.sendCookies);
    }
}

void Send(InternetLibrary& library, InternetHandle request, const std::string& headers, int method,
          const std::string& postText, Bytes& postBytes) {
    // Index 0 (GET) sends the headers only; any other verb sends a body.
    if (method == 0) {
        library.SendRequest(request, headers.data(), headers.size(), nullptr, 0);
        return;
    }
    if (postBytes.empty()) {
        // An empty byte variable is filled from postText, so a caller's postBytes receives the
        // converted text. An empty body is passed as a null pointer with length 0.
        postBytes = TextToBytes(postText);
    }
    library.SendRequest(request, headers.data(), headers.size(),
                        postBytes.empty() ? nullptr : postBytes.data(), postBytes.size());
}

Bytes ReadBody(InternetLibrary& library, InternetHandle request) {
    Bytes body;
    std::array<unsigned char, kReadChunk> buffer{};
    for (;;) {
        std::size_t count = 0;
        library.ReadFile(request, buffer.data(), buffer.size(), &count);
        // A read that returns no bytes ends the loop, whether at the end or on failure; min caps a
        // count larger than the buffer.
        if (count == 0) {
            return body;
        }
        body.insert(body.end(), buffer.begin(), buffer.begin() + std::min(count, buffer.size()));
    }
}

// The raw header block, or the untouched 5000 spaces when it does not fit or is missing.
std::string ReadResponseHeaders(InternetLibrary& library, InternetHandle request) {
    std::string buffer(kHeaderBufferSize, ' ');
    // When nothing is written, the extra NUL after the 5000 offered bytes ends the text; the copy
    // made from c_str stops at the first NUL in the buffer.
    buffer.push_back('\0');
    std::size_t length = kHeaderBufferSize;
    library.QueryRawHeaders(request, buffer.data(), &length);
    return std::string(buffer.c_str());
}

}  // namespace

Bytes WebRequest(std::string_view url, const WebRequestArgs& args) {
    return WebRequest(platform::DefaultInternetLibrary(), url, args);
}

Bytes WebRequest(InternetLibrary& library, std::string_view url, const WebRequestArgs& args) {
    int method = ClampMethodIndex(args.method);
    bool https = IsHttpsUrl(url);
    std::string noHeaders;
    std::string& headers = args.extraHeaders ? *args.extraHeaders : noHeaders;

    HandleChain handles(library);
    // UserAgent reads the headers before PrepareHeaders edits them, so the agent comes from the
    // caller's own text.
    InternetHandle request = OpenHandles(library, handles, url, args, UserAgent(headers), https);
    if (request == 0) {
        // A failed open returns before any out-argument is written.
        return {};
    }
    PrepareHeaders(headers, url, args, method);
    Bytes noPostBytes;
    Send(library, request, headers, method, args.postText,
         args.postBytes ? *args.postBytes : noPostBytes);
    Bytes body = ReadBody(library, request);
    std::string noResponseHeaders;
    std::string& responseHeaders = args.responseHeaders ? *args.responseHeaders : noResponseHeaders;
    // The headers are queried after the body is read and before CloseAll, while the request handle
    // is still open.
    responseHeaders = ReadResponseHeaders(library, request);
    handles.CloseAll();

    std::string noReceivedCookies;
    std::string& receivedCookies = args.receivedCookies ? *args.receivedCookies : noReceivedCookies;
    receivedCookies = CollectReceivedCookies(responseHeaders);
    if (args.mergeCookies && args.sendCookies) {
        // With merging, receivedCookies ends up holding the merged list, the same text
        // MergeCookies leaves in sendCookies.
        receivedCookies = MergeCookies(*args.sendCookies, receivedCookies);
    }
    return body;
}

}  // namespace zorvane
