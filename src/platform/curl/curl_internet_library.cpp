/*
 * Implements the handle-based internet library on libcurl. Open makes a session, Connect a
 * connection that copies it, and OpenRequest a request that copies the connection, all kept in one
 * handle table. Each step looks up the previous step's handle by type, so they must be called in
 * that order. SendRequest copies the stored request under the table's mutex, then runs the
 * transfer and its redirects without the lock through SendAll, Perform and Prepare. It then stores
 * the buffered response and rewinds the read offset. ReadFile and QueryRawHeaders only read that
 * stored response and fail while none is stored.
 */
#include "platform/curl/curl_internet_library.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/curl/curl_handles.h"
#include "platform/curl/curl_header_lists.h"
#include "platform/curl/curl_hop.h"
#include "platform/curl/curl_hop_options.h"
#include "platform/curl/curl_perform.h"
#include "platform/curl/curl_redirect_policy.h"
#include "platform/curl/curl_trust_store.h"
#include "platform/curl/internet_handle_table.h"
#include "platform/curl/proxy_list.h"
#include "platform/curl/request_line_checks.h"
#include "platform/curl/sigpipe_block.h"

namespace zorvane::platform {

// Shared by all handles of one instance; limits is set once in the constructor and only read
// afterwards.
struct CurlInternetLibrary::State {
    CurlLimits limits;
    // One cookie share for the instance, so cookies set during one request's exchange are sent on
    // later requests that also allow cookies.
    CurlShare cookieShare{CURL_LOCK_DATA_COOKIE};
    InternetHandleTable handles;

    void Prepare(CURL* easy, const InternetRequest& request, const Hop& hop,
                 std::chrono::milliseconds timeLeft, CurlHeaderList& headers, HopResult& result);
    HopResult Perform(const InternetRequest& request, const Hop& hop,
                      std::chrono::milliseconds timeLeft);
    bool SendAll(InternetRequest& request, Hop hop);
};

namespace {

// The first hop: the request's own URL with the caller's headers and body.
Hop FirstHop(const InternetRequest& request, const char* headers, std::size_t headersLength,
             const void* body, std::size_t bodyLength) {
    bool secure = request.flags & kFlagSecure;
    int port = request.connection.port != 0 ? request.connection.port : (secure ? 443 : 80);
    Hop hop;
    hop.url = std::string(secure ? "https://" : "http://") + request.connection.host + ":" +
              std::to_string(port) + request.path;
    hop.verb = request.verb;
    // Body and headers are copied into the hop, so the caller's buffers need not outlive the call.
    hop.body = body ? std::string(static_cast<const char*>(body), bodyLength) : "";
    hop.headers = headers ? std::string(headers, headersLength) : "";
    return hop;
}

}  // namespace

void CurlInternetLibrary::State::Prepare(CURL* easy, const InternetRequest& request, const Hop& hop,
                                         std::chrono::milliseconds timeLeft,
                                         CurlHeaderList& headers, HopResult& result) {
    curl_easy_setopt(easy, CURLOPT_URL, hop.url.c_str());
    SetHopBasics(easy, limits, timeLeft);
    UseTrustedCertificates(easy);
    SetHopProxy(easy, request.connection.session.proxies, hop.url);
    // Setting CURLOPT_COOKIEFILE to an empty name turns on libcurl's cookie engine without reading
    // any file; together with the share, cookies carry across requests.
    if (!(request.flags & kFlagNoCookies)) {
        curl_easy_setopt(easy, CURLOPT_SHARE, cookieShare.Get());
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    }
    // The header list is owned by Perform and outlives the transfer, because libcurl keeps only
    // the pointer to it.
    bool hasUserAgent = BuildCallerHeaderList(hop.headers, headers);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.Get());
    std::string agent = CleanAgent(request.connection.session.agent);
    // A User-Agent line written by the caller wins over the session's agent; an empty agent sets
    // none.
    if (!hasUserAgent && !agent.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    }
    SetHopMethod(easy, hop);
    // Both callbacks fill the result that Perform owns, which is capped by the limits copied into
    // it.
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHopHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &result);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnHopBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &result);
}

HopResult CurlInternetLibrary::State::Perform(const InternetRequest& request, const Hop& hop,
                                              std::chrono::milliseconds timeLeft) {
    HopResult result;
    result.maxBodyBytes = limits.maxBodyBytes;
    result.maxHeaderBytes = limits.maxHeaderBytes;
    result.stopAfterHeaders = hop.verb == "HEAD" && !hop.body.empty();
    CurlEasy easy(curl_easy_init());
    // With no easy handle no transfer runs, and the result carries CURLE_OUT_OF_MEMORY with status
    // 0.
    if (!easy) {
        result.code = CURLE_OUT_OF_MEMORY;
        return result;
    }
    CurlHeaderList headers;
    Prepare(easy.get(), request, hop, timeLeft, headers, result);
    {
        // SIGPIPE is blocked only while the transfer runs.
        SigpipeBlock noSigpipe;
        result.code = PerformTransfer(easy.get());
    }
    // Read even after a failed transfer, so a response whose headers arrived keeps its status.
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
    char* location = nullptr;
    // The redirect URL belongs to the easy handle, so it is copied into the result.
    if (curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
        result.redirectUrl = location;
    }
    return result;
}

// One time limit covers the request and every redirect it leads to.
bool CurlInternetLibrary::State::SendAll(InternetRequest& request, Hop hop) {
    using Clock = std::chrono::steady_clock;
    // One deadline for the whole exchange: each redirect gets only what earlier hops left of
    // exchangeTimeout.
    Clock::time_point deadline = Clock::now() + limits.exchangeTimeout;
    for (int redirects = 0;; ++redirects) {
        auto timeLeft =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The limit never drops below 1 ms, so a hop that starts at or past the deadline still
        // gets a positive limit rather than zero or a negative value.
        HopResult result = Perform(request, hop, std::max(timeLeft, std::chrono::milliseconds(1)));
        // A failure before the headers were complete is reported as no answer, and the response
        // stays empty.
        if (result.code != CURLE_OK && !result.headersComplete) {
            return false;
        }
        std::optional<Hop> next;
        bool complete = result.code == CURLE_OK || result.stoppedAfterHeaders;
        // Redirects start at 0, so with maxRedirects 10 at most 11 transfers run, and the eleventh
        // answer is returned as it is, even when it is itself a redirect.
        if (!(request.flags & kFlagNoAutoRedirect) && redirects < limits.maxRedirects && complete &&
            Clock::now() < deadline) {
            next = NextHop(hop, result, request.flags);
        }
        if (!next) {
            // A body cut short by a broken connection or the cap is handed out as far as
            // it came, like a read that fails part-way.
            request.response =
                InternetResponse{std::move(result.headerBlock), std::move(result.body)};
            return true;
        }
        hop = std::move(*next);
    }
}

CurlInternetLibrary::CurlInternetLibrary(CurlLimits limits) {
    // Curl is set up before State is created, because State's cookie share is made with it.
    EnsureCurlInitialised();
    state_ = std::make_unique<State>();
    state_->limits = limits;
}

CurlInternetLibrary::~CurlInternetLibrary() = default;

void CurlInternetLibrary::SetExtraTrustedCertificateForTests(std::string pem) {
    SetExtraTrustedCertificate(std::move(pem));
}

InternetHandle CurlInternetLibrary::Open(const char* agent, int accessType, const char* proxyList,
                                         const char*, std::uint32_t) {
    // A null agent becomes empty; the bypass list and flags are not used.
    InternetSession session{agent ? agent : "", std::nullopt};
    // Only direct access and access through a proxy list that parses are accepted; anything else
    // returns 0, the failure handle.
    if (accessType == kAccessProxy) {
        session.proxies = ParseProxyList(proxyList ? proxyList : "");
        if (!session.proxies) {
            return 0;
        }
    } else if (accessType != kAccessDirect) {
        return 0;
    }
    return state_->handles.Add(std::move(session));
}

InternetHandle CurlInternetLibrary::Connect(InternetHandle session, const char* host, int port,
                                            const char*, const char*, int service, std::uint32_t,
                                            std::uintptr_t) {
    auto object = state_->handles.Find<InternetSession>(session);
    // Only HTTP service and ports 0 to 65535 pass; port 0 later means the scheme's default port.
    // The session is copied, so the connection keeps the session as it was at this moment.
    if (!object || !host || !IsHostName(host) || service != kServiceHttp || port < 0 ||
        port > 65535) {
        return 0;
    }
    return state_->handles.Add(InternetConnection{std::get<InternetSession>(*object), host, port});
}

InternetHandle CurlInternetLibrary::OpenRequest(InternetHandle connection, const char* verb,
                                                const char* objectPath, const char*, const char*,
                                                const char* const*, std::uint32_t flags,
                                                std::uintptr_t) {
    auto object = state_->handles.Find<InternetConnection>(connection);
    // A null verb means GET and a null path means /; the version, referrer and accept types are
    // not used.
    std::string method = verb ? verb : "GET";
    if (!object || !IsVerb(method)) {
        return 0;
    }
    InternetRequest request;
    request.connection = std::get<InternetConnection>(*object);
    request.verb = method;
    request.path = EncodePath(objectPath ? objectPath : "/");
    request.flags = flags;
    return state_->handles.Add(std::move(request));
}

bool CurlInternetLibrary::SendRequest(InternetHandle request, const char* headers,
                                      std::size_t headersLength, const void* body,
                                      std::size_t bodyLength) {
    auto object = state_->handles.Find<InternetRequest>(request);
    if (!object) {
        return false;
    }
    // Working on a copy keeps the table's mutex free during the transfer, so other handles are not
    // blocked by a slow server.
    InternetRequest copy;
    {
        std::lock_guard lock(state_->handles.Mutex());
        copy = std::get<InternetRequest>(*object);
    }
    Hop hop = FirstHop(copy, headers, headersLength, body, bodyLength);
    // Cleared first, so a send that gets no answer stores an empty response and the previous one
    // is dropped.
    copy.response.reset();
    bool answered = state_->SendAll(copy, std::move(hop));
    std::lock_guard lock(state_->handles.Mutex());
    InternetRequest& stored = std::get<InternetRequest>(*object);
    stored.response = std::move(copy.response);
    // Each send starts reading from the start of its new body.
    stored.readOffset = 0;
    return answered;
}

bool CurlInternetLibrary::ReadFile(InternetHandle request, void* buffer, std::size_t bytesToRead,
                                   std::size_t* bytesRead) {
    *bytesRead = 0;
    auto object = state_->handles.Find<InternetRequest>(request);
    if (!object) {
        return false;
    }
    std::lock_guard lock(state_->handles.Mutex());
    InternetRequest& stored = std::get<InternetRequest>(*object);
    if (!stored.response) {
        return false;
    }
    const std::vector<unsigned char>& body = stored.response->body;
    // Example: a body of 10 bytes, offset 8 and a request for 5 copy 2 bytes and move the offset
    // to 10; the next call returns true with 0 bytes read, which marks the end.
    size_t count = std::min(bytesToRead, body.size() - stored.readOffset);
    if (count > 0) {
        std::memcpy(buffer, body.data() + stored.readOffset, count);
    }
    stored.readOffset += count;
    *bytesRead = count;
    return true;
}

bool CurlInternetLibrary::QueryRawHeaders(InternetHandle request, char* buffer,
                                          std::size_t* length) {
    auto object = state_->handles.Find<InternetRequest>(request);
    if (!object) {
        return false;
    }
    std::lock_guard lock(state_->handles.Mutex());
    const InternetRequest& stored = std::get<InternetRequest>(*object);
    if (!stored.response) {
        return false;
    }
    const std::string& block = stored.response->headerBlock;
    // The size needed includes the terminating NUL: a 99-byte block with *length 99 fails and sets
    // 100. With 100 the call copies 100 bytes and sets *length to 99.
    if (block.size() + 1 > *length) {
        *length = block.size() + 1;
        return false;
    }
    std::memcpy(buffer, block.c_str(), block.size() + 1);
    *length = block.size();
    return true;
}

bool CurlInternetLibrary::CloseHandle(InternetHandle handle) {
    return state_->handles.Remove(handle);
}

InternetLibrary& DefaultInternetLibrary() {
    // Built with the default limits on first use; local-static initialisation in C++ runs once
    // even when first called from several threads.
    static CurlInternetLibrary library;
    return library;
}

}  // namespace zorvane::platform
