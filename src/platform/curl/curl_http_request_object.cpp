#include "platform/curl/curl_http_request_object.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/curl/ascii_text.h"
#include "platform/curl/curl_handles.h"
#include "platform/curl/curl_header_lists.h"
#include "platform/curl/curl_request_transfer.h"
#include "platform/curl/sigpipe_block.h"

namespace zorvane::platform {
namespace {

using ByteArray = HttpRequestObject::ByteArray;

constexpr long kMaxRedirects = 10;

bool IsValidHeaderName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0x7F || c == ':';
    });
}

bool IsValidHeaderValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The process-wide connection cache. It is never freed: connections stay open until the
// process ends, and no request object can outlive it.
CURLSH* SharedConnections() {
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
    bool ok = parsed != nullptr && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    curl_url_cleanup(parsed);
    return ok;
}

class CurlHttpRequestObject final : public HttpRequestObject {
  public:
    explicit CurlHttpRequestObject(ConnectionReuse reuse) : reuse_(reuse) {}

    bool SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) override {
        limits_ = {std::max(resolveMs, 0), std::max(connectMs, 0), std::max(sendMs, 0),
                   std::max(receiveMs, 0)};
        return true;
    }

    bool SetProxy(int setting, const std::string& proxy) override {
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
        opened_ = false;
        headers_.clear();
        response_ = {};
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
        return Perform(reinterpret_cast<const char*>(body.data()), body.size());
    }

    ByteArray ResponseBody() override { return response_.body; }
    std::string GetAllResponseHeaders() override {
        return response_.status == 0 ? std::string() : response_.headerLines + "\r\n";
    }
    long Status() override { return response_.status; }
    std::string StatusText() override { return response_.statusText; }

  private:
    bool HasHeader(std::string_view name) const {
        return std::any_of(headers_.begin(), headers_.end(),
                           [&](const HeaderField& h) { return SameIgnoringCase(h.name, name); });
    }

    // HEAD never carries a body; POST and PUT always do, even an empty one.
    bool SendsBody(size_t size) const {
        return verb_ != "HEAD" && (size > 0 || verb_ == "POST" || verb_ == "PUT");
    }

    bool Perform(const char* body, size_t size);
    void SetMethod(CURL* easy, const char* body, size_t size) const;
    void SetConnection(CURL* easy) const;
    void SetCertificateChecks(CURL* easy) const;
    void SetTimeLimits(CURL* easy) const;
    void SetHeaders(CURL* easy, bool withBody, CurlHeaderList& server, CurlHeaderList& proxy) const;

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

void CurlHttpRequestObject::SetMethod(CURL* easy, const char* body, size_t size) const {
    if (verb_ == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);  // never waits for a body
        return;
    }
    SetVerbAndBody(easy, verb_, body, size, SendsBody(size));
}

void CurlHttpRequestObject::SetConnection(CURL* easy) const {
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // An empty proxy also keeps curl from taking one from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy_.c_str());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    SetCertificateChecks(easy);
    SetTimeLimits(easy);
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
    bool ignorePeer = (sslIgnoreFlags_ & kPeerKinds) == kPeerKinds;
    bool ignoreHost = (sslIgnoreFlags_ & kSslIgnoreInvalidCommonName) != 0;
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, ignorePeer ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, ignoreHost ? 0L : 2L);
}

// The connect limit also covers the name look-up; the whole exchange has its own limit.
void CurlHttpRequestObject::SetTimeLimits(CURL* easy) const {
    if (limits_.connectMs > 0) {
        long long connectMs = static_cast<long long>(limits_.connectMs) + limits_.resolveMs;
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs));
    }
    // The phase limits only bound the pauses, so a server that keeps sending a byte now and
    // then could hold a request for ever: the whole exchange ends after the sum of the
    // limits. A phase without a limit leaves the whole exchange without one too.
    bool everyPhaseLimited = limits_.connectMs > 0 && limits_.sendMs > 0 && limits_.receiveMs > 0;
    long long phasesMs = static_cast<long long>(limits_.resolveMs) + limits_.connectMs +
                         limits_.sendMs + limits_.receiveMs;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     everyPhaseLimited ? static_cast<long>(phasesMs) : 0L);
}

void CurlHttpRequestObject::SetHeaders(CURL* easy, bool withBody, CurlHeaderList& server,
                                       CurlHeaderList& proxy) const {
    for (const HeaderField& h : headers_) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        bool forProxy = !proxy_.empty() && SameIgnoringCase(h.name, "Proxy-Authorization");
        (forProxy ? proxy : server).Add(line);
    }
    auto given = [this](std::string_view name) { return HasHeader(name); };
    SuppressCurlDefaults(server, given, {"Accept", "Expect"});
    if (withBody) {
        SuppressCurlDefaults(server, given, {"Content-Type"});
    }
    curl_easy_setopt(easy, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, server.Get());
    curl_easy_setopt(easy, CURLOPT_PROXYHEADER, proxy.Get());
}

bool CurlHttpRequestObject::Perform(const char* body, size_t size) {
    response_ = {};
    if (!opened_) {
        return false;
    }
    EnsureCurlInitialised();
    CurlEasy easy(curl_easy_init());
    if (!easy) {
        return false;
    }
    RequestTransfer transfer;
    transfer.limits = limits_;
    CurlHeaderList server;
    CurlHeaderList proxy;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url_.c_str());
    SetConnection(easy.get());
    SetMethod(easy.get(), body, size);
    SetHeaders(easy.get(), SendsBody(size), server, proxy);
    WatchTransfer(easy.get(), transfer);
    CURLcode code;
    {
        SigpipeBlock noSigpipe;
        code = curl_easy_perform(easy.get());
    }
    if (code != CURLE_OK) {
        return false;
    }
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &transfer.response.status);
    response_ = std::move(transfer.response);
    return true;
}

}  // namespace

HttpRequestRef CreateCurlHttpRequestObject(ConnectionReuse reuse) {
    return std::make_shared<CurlHttpRequestObject>(reuse);
}

HttpRequestFactory CurlHttpRequestFactory(ConnectionReuse reuse) {
    return [reuse] { return CreateCurlHttpRequestObject(reuse); };
}

HttpRequestFactory DefaultHttpRequestFactory() {
    return CurlHttpRequestFactory(ConnectionReuse::kShared);
}

}  // namespace zorvane::platform
