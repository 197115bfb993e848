/*
 * Implements the request object on top of curl. Open checks and stores the verb and URL,
 * SetRequestHeader collects headers, and Send runs the exchange hop by hop, each hop on a fresh
 * easy handle with its own header lists. Redirects are followed here rather than by curl, so each
 * Location passes the redirect policy before the next hop, and one deadline covers every hop. The
 * last hop's response is kept for the getters until the next Open or Send resets it. Connections
 * are either pooled in one process-wide share handle or made fresh for each hop.
 */
#include "platform/curl/curl_http_request_object.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/curl/ascii_text.h"
#include "platform/curl/curl_handles.h"
#include "platform/curl/curl_header_lists.h"
#include "platform/curl/curl_object_hop.h"
#include "platform/curl/curl_perform.h"
#include "platform/curl/curl_redirect_policy.h"
#include "platform/curl/curl_request_transfer.h"
#include "platform/curl/sigpipe_block.h"

namespace zorvane::platform {
namespace {

using ByteArray = HttpRequestObject::ByteArray;

// Ten redirects are followed; an eleventh redirect answer fails the exchange.
constexpr long kMaxRedirects = 10;

// A name must be a non-empty run of bytes above space, excluding DEL and the colon; Open applies
// the same check to the verb.
bool IsValidHeaderName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0x7F || c == ':';
    });
}

bool IsValidHeaderValue(std::string_view value) {
    // The explicit length of 3 makes the NUL byte part of the set; a plain string literal would
    // end the set at that byte.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The process-wide connection cache. It is never freed: connections stay open until the
// process ends, and no request object can outlive it.
CURLSH* SharedConnections() {
    // The share is created on first use and lets every shared-reuse object share connections, DNS
    // results and TLS sessions.
    static CurlShare* share =
        new CurlShare{CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION};
    return share->Get();
}

struct HeaderField {
    std::string name;
    std::string value;
};

bool IsUrlUsable(const std::string& url) {
    if (!StartsWithIgnoringCase(url, "http://") && !StartsWithIgnoringCase(url, "https://")) {
        return false;
    }
    CURLU* parsed = curl_url();
    // The scheme test runs first, then curl must parse the whole URL; the URL handle is freed
    // whichever way the parse goes.
    bool ok = parsed != nullptr && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    curl_url_cleanup(parsed);
    return ok;
}

using Clock = std::chrono::steady_clock;

class CurlHttpRequestObject final : public HttpRequestObject {
  public:
    explicit CurlHttpRequestObject(ConnectionReuse reuse) : reuse_(reuse) {}

    bool SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) override {
        // Negative values are clamped to 0, which the time-limit code treats as no limit for that
        // phase.
        limits_ = {std::max(resolveMs, 0), std::max(connectMs, 0), std::max(sendMs, 0),
                   std::max(receiveMs, 0)};
        return true;
    }

    bool SetProxy(int setting, const std::string& proxy) override {
        // kProxySettingProxy stores the proxy text, settings 0 and 1 clear it, and any other value
        // is refused and leaves the proxy unchanged.
        if (setting == kProxySettingProxy) {
            proxy_ = proxy;
            return true;
        }
        if (setting == 0 || setting == 1) {  // default or direct: no proxy
            proxy_.clear();
            return true;
        }
        return false;
    }

    bool Open(const std::string& verb, const std::string& url, bool async) override {
        // Earlier state is cleared before the arguments are checked, so a failed Open leaves the
        // object closed, with no headers and no response.
        opened_ = false;
        headers_.clear();
        response_ = {};
        // Only synchronous use is supported, so an asynchronous Open fails.
        if (async || verb.empty() || !IsValidHeaderName(verb) || !IsUrlUsable(url)) {
            return false;
        }
        verb_ = verb;
        url_ = url;
        opened_ = true;
        return true;
    }

    bool SetOption(int option, int value) override {
        if (option == kOptionEnableRedirects) {
            followRedirects_ = value != 0;
            return true;
        }
        if (option == kOptionSslErrorIgnoreFlags) {
            sslIgnoreFlags_ = value;
            return true;
        }
        return false;
    }

    bool SetRequestHeader(const std::string& name, const std::string& value) override {
        if (!opened_ || !IsValidHeaderName(name) || !IsValidHeaderValue(value)) {
            return false;
        }
        // Setting a header a second time, under any case, replaces its value and keeps its first
        // position and its first spelling.
        auto same = std::find_if(headers_.begin(), headers_.end(), [&](const HeaderField& h) {
            return SameIgnoringCase(h.name, name);
        });
        if (same != headers_.end()) {
            same->value = value;
        } else {
            headers_.push_back({name, value});
        }
        return true;
    }

    bool Send(const std::string& body) override { return Perform(body.data(), body.size()); }
    bool Send(const ByteArray& body) override {
        // Both overloads pass a pointer and a length to Perform, so text bodies and byte bodies
        // are sent alike.
        return Perform(reinterpret_cast<const char*>(body.data()), body.size());
    }

    ByteArray ResponseBody() override { return response_.body; }
    std::string GetAllResponseHeaders() override {
        // A status of 0 means no answer was received and gives empty text; otherwise one CR LF is
        // appended after the stored header lines.
        return response_.status == 0 ? std::string() : response_.headerLines + "\r\n";
    }
    long Status() override { return response_.status; }
    std::string StatusText() override { return response_.statusText; }

  private:
    bool HasHeader(std::string_view name) const {
        return std::any_of(headers_.begin(), headers_.end(),
                           [&](const HeaderField& h) { return SameIgnoringCase(h.name, name); });
    }

    bool Perform(const char* body, size_t size);
    std::optional<ReceivedResponse> PerformHop(const ObjectHop& hop, Clock::time_point deadline,
                                               std::string& location) const;
    void SetMethod(CURL* easy, const ObjectHop& hop) const;
    void SetConnection(CURL* easy) const;
    void SetCertificateChecks(CURL* easy) const;
    bool SetTimeLimits(CURL* easy, Clock::time_point deadline) const;
    Clock::time_point ExchangeDeadline() const;
    void SetHeaders(CURL* easy, const ObjectHop& hop, CurlHeaderList& server,
                    CurlHeaderList& proxy) const;

    ConnectionReuse reuse_;
    PhaseLimits limits_;
    std::string proxy_;
    std::string verb_;
    std::string url_;
    bool opened_ = false;
    bool followRedirects_ = true;
    int sslIgnoreFlags_ = 0;
    std::vector<HeaderField> headers_;
    ReceivedResponse response_;
};

void CurlHttpRequestObject::SetMethod(CURL* easy, const ObjectHop& hop) const {
    // A HEAD never sends a body here, even when Send was given one.
    if (hop.verb == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);  // never waits for a body
        return;
    }
    SetVerbAndBody(easy, hop.verb, hop.body.data(), hop.body.size(), SendsBody(hop));
}

void CurlHttpRequestObject::SetConnection(CURL* easy) const {
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // An empty proxy also keeps curl from taking one from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy_.c_str());
    // Redirects are followed hop by hop here, so that each one can be checked first.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    SetCertificateChecks(easy);
    // Shared objects pool their connections for the whole process; in the other mode each hop
    // opens a new connection and forbids its reuse, so nothing carries over between requests.
    if (reuse_ == ConnectionReuse::kShared) {
        curl_easy_setopt(easy, CURLOPT_SHARE, SharedConnections());
    } else {
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
}

void CurlHttpRequestObject::SetCertificateChecks(CURL* easy) const {
    // Chain, date and usage are one check in curl: it is skipped only when all three kinds
    // may be ignored.
    constexpr int kPeerKinds =
        kSslIgnoreUnknownAuthority | kSslIgnoreWrongUsage | kSslIgnoreInvalidDate;
    // Flags holding only the unknown-authority bit, for example, still verify the peer: all three
    // peer bits are needed to turn that check off. The host-name check has a flag of its own.
    bool ignorePeer = (sslIgnoreFlags_ & kPeerKinds) == kPeerKinds;
    bool ignoreHost = (sslIgnoreFlags_ & kSslIgnoreInvalidCommonName) != 0;
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, ignorePeer ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, ignoreHost ? 0L : 2L);
}

// The phase limits only bound the pauses, so a server that keeps sending a byte now and then
// could hold a request for ever: the whole exchange, redirects included, ends after the sum
// of the limits. A phase without a limit leaves the whole exchange without one too.
Clock::time_point CurlHttpRequestObject::ExchangeDeadline() const {
    // The resolve limit is not required here, because the connect limit covers the look-up; it
    // only adds to the sum.
    bool everyPhaseLimited = limits_.connectMs > 0 && limits_.sendMs > 0 && limits_.receiveMs > 0;
    if (!everyPhaseLimited) {
        return Clock::time_point::max();
    }
    // The sum is taken in long long so that four large int limits cannot overflow. With 1000,
    // 2000, 3000 and 4000 ms, the exchange ends 10 seconds after it starts.
    long long phasesMs = static_cast<long long>(limits_.resolveMs) + limits_.connectMs +
                         limits_.sendMs + limits_.receiveMs;
    return Clock::now() + std::chrono::milliseconds(phasesMs);
}

// The connect limit also covers the name look-up. False when no time is left.
bool CurlHttpRequestObject::SetTimeLimits(CURL* easy, Clock::time_point deadline) const {
    if (limits_.connectMs > 0) {
        // Resolve 500 ms and connect 2000 ms, for example, give curl a connect timeout of 2500 ms.
        long long connectMs = static_cast<long long>(limits_.connectMs) + limits_.resolveMs;
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs));
    }
    if (deadline == Clock::time_point::max()) {
        return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The time left shrinks with each hop, so later redirects get only what the earlier hops left
    // over.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    // A result of zero or less fails the hop before it starts, since curl would read a timeout of
    // 0 as no timeout at all.
    return left.count() > 0;
}

void CurlHttpRequestObject::SetHeaders(CURL* easy, const ObjectHop& hop, CurlHeaderList& server,
                                       CurlHeaderList& proxy) const {
    for (const HeaderField& h : headers_) {
        // Headers that IsCredential picks out are left off any hop marked crossOrigin.
        if (hop.crossOrigin && IsCredential(h.name)) {
            continue;
        }
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        // Proxy-Authorization goes to the proxy list only when a proxy is set; without one it is
        // sent to the server like any other header.
        bool forProxy = !proxy_.empty() && SameIgnoringCase(h.name, "Proxy-Authorization");
        (forProxy ? proxy : server).Add(line);
    }
    auto given = [this](std::string_view name) { return HasHeader(name); };
    // Accept and Expect are blanked unless the caller set them; Content-Type is blanked, under the
    // same condition, only on hops that send a body.
    SuppressCurlDefaults(server, given, {"Accept", "Expect"});
    if (SendsBody(hop)) {
        SuppressCurlDefaults(server, given, {"Content-Type"});
    }
    // CURLHEADER_SEPARATE keeps server headers out of the proxy's CONNECT request and proxy
    // headers out of the request to the server.
    curl_easy_setopt(easy, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, server.Get());
    curl_easy_setopt(easy, CURLOPT_PROXYHEADER, proxy.Get());
}

// Follows redirects one hop at a time, as the routine's own object does: never from HTTPS to
// plain HTTP (the redirect's own answer is then the result, as with redirects off), at most
// kMaxRedirects of them, all within one time limit.
bool CurlHttpRequestObject::Perform(const char* body, size_t size) {
    // The old response is cleared first, so a failed Send leaves Status at 0 and the header text
    // empty.
    response_ = {};
    if (!opened_) {
        return false;
    }
    EnsureCurlInitialised();
    Clock::time_point deadline = ExchangeDeadline();
    // The first hop carries the verb and URL from Open and the body from Send; FollowRedirect
    // builds each later hop from the one before it.
    ObjectHop hop{url_, verb_, std::string_view(body, size)};
    for (int redirects = 0;; ++redirects) {
        std::string location;
        std::optional<ReceivedResponse> received = PerformHop(hop, deadline, location);
        if (!received) {
            return false;
        }
        std::optional<ObjectHop> next;
        // A redirect is followed only when redirects are on, the status is a redirect status and
        // curl resolved a Location.
        if (followRedirects_ && IsRedirectStatus(received->status) && !location.empty()) {
            if (redirects == kMaxRedirects) {
                return false;  // a redirect loop is a failed exchange
            }
            next = FollowRedirect(hop, received->status, location);
            // When FollowRedirect gives no next hop, a downgrade from HTTPS to HTTP keeps the
            // redirect answer as the result, and anything else fails the exchange.
            if (!next && !IsDowngrade(hop.url, location)) {
                return false;  // a scheme other than http and https
            }
        }
        if (!next) {
            response_ = std::move(*received);
            return true;
        }
        hop = std::move(*next);
    }
}

std::optional<ReceivedResponse> CurlHttpRequestObject::PerformHop(const ObjectHop& hop,
                                                                  Clock::time_point deadline,
                                                                  std::string& location) const {
    // Each hop gets its own easy handle, which CurlEasy releases on every return path.
    CurlEasy easy(curl_easy_init());
    if (!easy) {
        return std::nullopt;
    }
    RequestTransfer transfer;
    transfer.limits = limits_;
    // curl keeps only pointers to these header lists, so they are owned by this frame and outlive
    // PerformTransfer.
    CurlHeaderList server;
    CurlHeaderList proxy;
    curl_easy_setopt(easy.get(), CURLOPT_URL, hop.url.c_str());
    SetConnection(easy.get());
    // The time check comes after the connection options and before the method and headers, so a
    // deadline that has run out fails the hop without sending anything.
    if (!SetTimeLimits(easy.get(), deadline)) {
        return std::nullopt;
    }
    SetMethod(easy.get(), hop);
    SetHeaders(easy.get(), hop, server, proxy);
    WatchTransfer(easy.get(), transfer);
    CURLcode code;
    {
        SigpipeBlock noSigpipe;
        code = PerformTransfer(easy.get());
    }
    if (code != CURLE_OK) {
        return std::nullopt;
    }
    // The status is read only after curl reports success; any curl error returns no response at
    // all.
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &transfer.response.status);
    char* redirect = nullptr;
    // With FOLLOWLOCATION off, CURLINFO_REDIRECT_URL gives the Location curl resolved against the
    // hop's URL; without one, location stays empty.
    if (curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect) {
        location = redirect;
    }
    return std::move(transfer.response);
}

}  // namespace

HttpRequestRef CreateCurlHttpRequestObject(ConnectionReuse reuse) {
    return std::make_shared<CurlHttpRequestObject>(reuse);
}

HttpRequestFactory CurlHttpRequestFactory(ConnectionReuse reuse) {
    // Each call of the factory makes a new object with the same reuse mode.
    return [reuse] { return CreateCurlHttpRequestObject(reuse); };
}

HttpRequestFactory DefaultHttpRequestFactory() {
    // By default every object uses the process-wide connection cache.
    return CurlHttpRequestFactory(ConnectionReuse::kShared);
}

}  // namespace zorvane::platform
