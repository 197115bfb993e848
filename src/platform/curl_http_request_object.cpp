/*
 * Implements HttpRequestObject over curl, with a fresh easy handle for every Send. Open validates
 * the verb and URL and clears earlier headers and the previous response; SetTimeouts, SetProxy,
 * SetOption and SetRequestHeader only record settings. Send then configures the handle through
 * SetConnection, SetMethod and SetHeaders and runs the transfer synchronously. A Transfer value
 * shared by the header, body, pre-request and progress callbacks collects the answer and keeps the
 * idle clock; only a successful transfer replaces the stored response. In shared mode,
 * connections, DNS entries and TLS sessions are pooled through one process-wide curl share.
 */
#include "platform/curl_http_request_object.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <string_view>

namespace zorvane::platform {
namespace {

using Clock = std::chrono::steady_clock;
using ByteArray = HttpRequestObject::ByteArray;

// Whatever a server sends, a response never grows past these; a larger one counts as a
// failed request.
constexpr size_t kMaxBodyBytes = size_t{64} << 20;
// Checked in OnHeader against the lines kept for the current response, each counted with its CR
// LF; a new status line clears them, so interim answers do not add up.
constexpr size_t kMaxHeaderBytes = size_t{1} << 20;
constexpr long kMaxRedirects = 10;

// The object's own limits, in force until SetTimeouts is called.
constexpr int kDefaultResolveMs = 0;
// With these defaults SetConnection sets a connect limit of 60000 ms (resolve 0 added) and a
// whole-exchange limit of the larger of 120000 ms and the floor.
constexpr int kDefaultConnectMs = 60000;
constexpr int kDefaultSendMs = 30000;
constexpr int kDefaultReceiveMs = 30000;

char FoldAscii(char c) {
    // Adding 32 maps ASCII 'A' to 'Z' onto 'a' to 'z'; every other byte, non-ASCII included, is
    // unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool SameName(std::string_view a, std::string_view b) {
    // Compares header names case-insensitively in ASCII only: "content-type" matches
    // "Content-Type".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

bool IsValidHeaderName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        // Control bytes, space, DEL and ':' would break the "Name: value" line; bytes from 0x80
        // upward are allowed.
        return b <= 0x20 || b == 0x7F || c == ':';
    });
}

bool IsValidHeaderValue(std::string_view value) {
    // The explicit length of 3 keeps the NUL in the set; a plain literal would end before it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void EnsureCurlInitialised() {
    static std::once_flag once;
    // call_once makes curl_global_init run exactly once, even when several threads create handles
    // at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The process-wide connection cache. It is never freed: connections stay open until the
// process ends, and no request object can outlive it.
class SharedConnections {
  public:
    static CURLSH* Handle() {
        // A function-local static, so construction is thread-safe and happens on first use; the
        // object is never deleted.
        static SharedConnections* instance = new SharedConnections();
        return instance->share_;
    }

  private:
    SharedConnections() {
        EnsureCurlInitialised();
        share_ = curl_share_init();
        curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &Lock);
        curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Unlock);
        // curl passes this pointer back to Lock and Unlock as their last argument, which is how
        // MutexFor reaches locks_.
        curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        // Connections, DNS entries and TLS sessions are pooled across every easy handle attached
        // to this share; cookies are not shared.
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    static std::mutex& MutexFor(void* self, curl_lock_data data) {
        auto& locks = static_cast<SharedConnections*>(self)->locks_;
        // The modulo keeps any lock kind inside the array, even a value at or past
        // CURL_LOCK_DATA_LAST.
        return locks[static_cast<size_t>(data) % locks.size()];
    }
    // Shared and exclusive access are not told apart: every request takes the kind's mutex
    // exclusively.
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        MutexFor(self, data).lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self) { MutexFor(self, data).unlock(); }

    CURLSH* share_ = nullptr;
    // One mutex per data kind, so work on the DNS cache does not wait on the connection cache.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

struct HeaderField {
    std::string name;
    std::string value;
};

struct Limits {
    int resolveMs = kDefaultResolveMs;
    int connectMs = kDefaultConnectMs;
    int sendMs = kDefaultSendMs;
    int receiveMs = kDefaultReceiveMs;
};

struct Response {
    ByteArray body;
    std::string headerLines;  // the current response's lines, each ended by CR LF
    std::string statusText;
    // Stays 0 until a transfer succeeds; GetAllResponseHeaders reads 0 as meaning there is no
    // answer.
    long status = 0;
};

// One transfer in flight: what the callbacks fill and the idle clock they keep.
struct Transfer {
    Response response;
    Limits limits;
    // False until OnConnected first runs; until then OnProgress applies no idle limit.
    bool connected = false;
    Clock::time_point lastActivity = Clock::now();
    // The totals seen last; a change in either one counts as activity and restarts the idle clock.
    curl_off_t lastUp = 0;
    curl_off_t lastDown = 0;
};

std::string StatusTextOf(std::string_view statusLine) {
    // Splits "HTTP/1.1 404 Not Found" at its first two spaces and returns the text after the
    // second, "Not Found"; "HTTP/2 200" has no second space and yields an empty string.
    size_t code = statusLine.find(' ');
    if (code == std::string_view::npos) {
        return {};
    }
    size_t reason = statusLine.find(' ', code + 1);
    return reason == std::string_view::npos ? std::string()
                                            : std::string(statusLine.substr(reason + 1));
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    size_t length = size * count;
    std::string_view line(data, length);
    // curl passes each line with its CR LF; stripping both turns the blank line that ends the
    // headers into an empty view, which is not stored.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    // Any header line counts as activity for the idle check.
    transfer.lastActivity = Clock::now();
    Response& response = transfer.response;
    if (line.starts_with("HTTP/")) {
        // Each status line starts a new response (redirects, interim answers): only the last
        // one's header block is kept.
        response.headerLines.clear();
        response.statusText = StatusTextOf(line);
    } else if (!line.empty()) {
        // The 2 counts the CR LF appended below. Returning fewer bytes than were given makes curl
        // abort with a write error, so Send fails.
        if (response.headerLines.size() + line.size() + 2 > kMaxHeaderBytes) {
            return 0;
        }
        response.headerLines.append(line).append("\r\n");
    }
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& body = static_cast<Transfer*>(user)->response.body;
    size_t length = size * count;
    // The whole chunk is refused rather than stored in part; returning 0 aborts curl_easy_perform,
    // so an oversized body fails Send and nothing is kept.
    if (body.size() + length > kMaxBodyBytes) {
        return 0;
    }
    body.insert(body.end(), data, data + length);
    return length;
}

// Called once the connection is ready and before each request goes out (also after a
// redirect): from here on the idle clock runs.
int OnConnected(void* user, char*, char*, int, int) {
    auto& transfer = *static_cast<Transfer*>(user);
    transfer.connected = true;
    transfer.lastActivity = Clock::now();
    // Any other return value would abort the request before it is sent.
    return CURL_PREREQFUNC_OK;
}

// Stops a transfer on which nothing has moved for longer than the phase's limit: the send
// limit while the body goes out, the receive limit while waiting for and reading the answer.
// Connecting has its own limit.
int OnProgress(void* user, curl_off_t, curl_off_t down, curl_off_t upTotal, curl_off_t up) {
    auto& transfer = *static_cast<Transfer*>(user);
    Clock::time_point now = Clock::now();
    // Returning 0 lets the transfer continue. curl calls this callback periodically even when no
    // bytes move, which is what makes an idle check possible.
    if (!transfer.connected) {
        return 0;
    }
    if (down != transfer.lastDown || up != transfer.lastUp) {
        transfer.lastDown = down;
        transfer.lastUp = up;
        transfer.lastActivity = now;
    }
    // curl knows an upload size and has not finished the upload: with upTotal 1000 and up 400 the
    // send limit applies, and once up reaches 1000 the receive limit does.
    bool sending = upTotal > 0 && up < upTotal;
    int limitMs = sending ? transfer.limits.sendMs : transfer.limits.receiveMs;
    auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - transfer.lastActivity);
    // A limit of 0 turns the idle check off; a non-zero return makes curl abort the transfer, so
    // Send fails.
    return (limitMs > 0 && idle.count() > limitMs) ? 1 : 0;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

void Append(HeaderList& list, const std::string& line) {
    // curl_slist_append returns the list head, or null on failure, in which case the old list is
    // kept and the line is dropped.
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown != nullptr) {
        // For a non-empty list the returned head is the same pointer, and reset with it would free
        // the list, so ownership is released first.
        list.release();
        list.reset(grown);
    }
}

bool IsUrlUsable(const std::string& url) {
    // Only http and https URLs pass, with the scheme matched case-insensitively; curl's parser
    // then rejects malformed ones.
    if (!StartsWithIgnoreCase(url, "http://") && !StartsWithIgnoreCase(url, "https://")) {
        return false;
    }
    CURLU* parsed = curl_url();
    bool ok = parsed != nullptr && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    curl_url_cleanup(parsed);
    return ok;
}

class CurlHttpRequestObject final : public HttpRequestObject {
  public:
    // wholeExchangeFloor is a lower bound on the total time limit, whatever SetTimeouts sets.
    CurlHttpRequestObject(ConnectionReuse reuse, std::chrono::milliseconds wholeExchangeFloor)
        : reuse_(reuse), wholeExchangeFloor_(wholeExchangeFloor) {}

    bool SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) override {
        // Negative values clamp to 0. A send or receive limit of 0 disables that idle check, and a
        // connect limit of 0 leaves curl's own connect timeout in place.
        limits_ = {std::max(resolveMs, 0), std::max(connectMs, 0), std::max(sendMs, 0),
                   std::max(receiveMs, 0)};
        return true;
    }

    bool SetProxy(int setting, const std::string& proxy) override {
        // The string is handed to curl as given, without parsing.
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
        // Earlier state is cleared before validation, so a failed Open leaves the object unopened
        // and a later Send returns false.
        opened_ = false;
        headers_.clear();
        response_ = {};
        // Only synchronous requests are supported. The verb only has to pass the header-name
        // check: any token without controls, spaces or ':' is accepted.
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
        // Headers may only be set after a successful Open, which also clears them.
        if (!opened_ || !IsValidHeaderName(name) || !IsValidHeaderValue(value)) {
            return false;
        }
        // A repeated name, in any case, replaces the earlier value and keeps the first spelling
        // and position.
        auto same = std::find_if(headers_.begin(), headers_.end(),
                                 [&](const HeaderField& h) { return SameName(h.name, name); });
        if (same != headers_.end()) {
            same->value = value;
        } else {
            headers_.push_back({name, value});
        }
        return true;
    }

    // Each Send runs a complete synchronous transfer and replaces the stored response.
    bool Send(const std::string& body) override { return Perform(body.data(), body.size()); }
    bool Send(const ByteArray& body) override {
        return Perform(reinterpret_cast<const char*>(body.data()), body.size());
    }

    // Returns a copy; the stored body stays available for later calls.
    ByteArray ResponseBody() override { return response_.body; }
    std::string GetAllResponseHeaders() override {
        // Adds the blank line that ends a header block; before any answer, or after a failed Send,
        // the result is an empty string.
        return response_.status == 0 ? std::string() : response_.headerLines + "\r\n";
    }
    long Status() override { return response_.status; }
    std::string StatusText() override { return response_.statusText; }

  private:
    bool HasHeader(std::string_view name) const {
        return std::any_of(headers_.begin(), headers_.end(),
                           [&](const HeaderField& h) { return SameName(h.name, name); });
    }

    // HEAD never carries a body; POST and PUT always do, even an empty one.
    bool SendsBody(size_t size) const {
        // A GET with 3 bytes sends them; a DELETE with no bytes sends no body at all.
        return verb_ != "HEAD" && (size > 0 || verb_ == "POST" || verb_ == "PUT");
    }

    bool Perform(const char* body, size_t size);
    void SetMethod(CURL* easy, const char* body, size_t size) const;
    void SetConnection(CURL* easy) const;
    void SetHeaders(CURL* easy, bool withBody, HeaderList& server, HeaderList& proxy) const;

    ConnectionReuse reuse_;
    std::chrono::milliseconds wholeExchangeFloor_;
    Limits limits_;
    std::string proxy_;
    std::string verb_;
    std::string url_;
    bool opened_ = false;
    bool followRedirects_ = true;
    int sslIgnoreFlags_ = 0;
    std::vector<HeaderField> headers_;
    Response response_;
};

void CurlHttpRequestObject::SetMethod(CURL* easy, const char* body, size_t size) const {
    if (verb_ == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);  // never waits for a body
        return;
    }
    bool sendsBody = SendsBody(size);
    if (sendsBody) {
        // POST mode with an explicit size sends the bytes as given, NUL bytes included, instead of
        // reading them as a C string.
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
        // A non-null pointer is needed even for an empty body; with a null pointer curl would read
        // the body through its read callback.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, size > 0 ? body : "");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // POST mode would otherwise put POST on the request line; CUSTOMREQUEST writes the caller's
    // verb instead, such as PUT or DELETE.
    if (verb_ != "GET" && verb_ != "POST") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb_.c_str());
    } else if (verb_ == "GET" && sendsBody) {
        // A GET with a body runs in POST mode, so its verb has to be put back.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
    }
}

void CurlHttpRequestObject::SetConnection(CURL* easy) const {
    // Both the first request and every redirect are limited to http and https.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // An empty proxy also keeps curl from taking one from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy_.c_str());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Chain, date and usage are one check in curl: it is skipped only when all three kinds
    // may be ignored.
    constexpr int kPeerKinds =
        kSslIgnoreUnknownAuthority | kSslIgnoreWrongUsage | kSslIgnoreInvalidDate;
    // Flags with unknown-authority and invalid-date set but without wrong-usage still leave peer
    // verification on.
    bool ignorePeer = (sslIgnoreFlags_ & kPeerKinds) == kPeerKinds;
    bool ignoreHost = (sslIgnoreFlags_ & kSslIgnoreInvalidCommonName) != 0;
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, ignorePeer ? 0L : 1L);
    // A value of 2 requires the certificate to name the host; 0 skips that check.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, ignoreHost ? 0L : 2L);
    if (limits_.connectMs > 0) {
        // The connect limit also covers name resolution, so both are added: resolve 2000 plus
        // connect 5000 gives 7000 ms.
        long long connectMs = static_cast<long long>(limits_.connectMs) + limits_.resolveMs;
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs));
    }
    long long phasesMs = static_cast<long long>(limits_.resolveMs) + limits_.connectMs +
                         limits_.sendMs + limits_.receiveMs;
    // Summing into long long keeps four int limits from overflowing. If all four are 30000 the sum
    // is 120000 ms, and a floor of 180000 raises it to 180000; if everything is 0, curl gets 0,
    // which sets no total limit.
    long long wholeMs = std::max<long long>(phasesMs, wholeExchangeFloor_.count());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(wholeMs));
    if (reuse_ == ConnectionReuse::kShared) {
        curl_easy_setopt(easy, CURLOPT_SHARE, SharedConnections::Handle());
    } else {
        // Without the share, every Send opens its own connection and closes it afterwards.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
}

void CurlHttpRequestObject::SetHeaders(CURL* easy, bool withBody, HeaderList& server,
                                       HeaderList& proxy) const {
    for (const HeaderField& h : headers_) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        // Proxy-Authorization goes only to the proxy, and only when one is set; without a proxy it
        // stays among the server's headers.
        bool forProxy = !proxy_.empty() && SameName(h.name, "Proxy-Authorization");
        Append(forProxy ? proxy : server, line);
    }
    // "Name:" removes a header curl would add by itself.
    if (!HasHeader("Accept")) {
        Append(server, "Accept:");
    }
    if (!HasHeader("Expect")) {
        Append(server, "Expect:");
    }
    if (withBody && !HasHeader("Content-Type")) {
        Append(server, "Content-Type:");
    }
    // SEPARATE keeps server headers away from the proxy and proxy headers away from the server.
    curl_easy_setopt(easy, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, server.get());
    curl_easy_setopt(easy, CURLOPT_PROXYHEADER, proxy.get());
}

bool CurlHttpRequestObject::Perform(const char* body, size_t size) {
    // The previous response is dropped first, so any failure below leaves a status of 0 and empty
    // headers and body.
    response_ = {};
    if (!opened_) {
        return false;
    }
    EnsureCurlInitialised();
    EasyHandle easy(curl_easy_init());
    if (!easy) {
        return false;
    }
    // curl holds pointers to transfer and to both header lists, so these locals must stay alive
    // until curl_easy_perform returns.
    Transfer transfer;
    transfer.limits = limits_;
    HeaderList server;
    HeaderList proxy;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url_.c_str());
    SetConnection(easy.get());
    // SetMethod and SetHeaders both go through SendsBody, so the empty Content-Type line is added
    // exactly when a body goes out.
    SetMethod(easy.get(), body, size);
    SetHeaders(easy.get(), SendsBody(size), server, proxy);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy.get(), CURLOPT_PREREQFUNCTION, &OnConnected);
    curl_easy_setopt(easy.get(), CURLOPT_PREREQDATA, &transfer);
    // curl does not call progress callbacks by default; without this, OnProgress would never run
    // and the send and receive limits would not apply.
    curl_easy_setopt(easy.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy.get(), CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy.get(), CURLOPT_XFERINFODATA, &transfer);
    // Every curl error fails the Send and leaves response_ empty, including an oversized header or
    // body refused by a callback and an idle limit hit in OnProgress.
    if (curl_easy_perform(easy.get()) != CURLE_OK) {
        return false;
    }
    // The status is the final response's, after any redirects that were followed.
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &transfer.response.status);
    response_ = std::move(transfer.response);
    return true;
}

}  // namespace

HttpRequestRef CreateCurlHttpRequestObject(ConnectionReuse reuse,
                                           std::chrono::milliseconds wholeExchangeFloor) {
    // Each call returns an independent object with its own settings and response.
    return std::make_shared<CurlHttpRequestObject>(reuse, wholeExchangeFloor);
}

HttpRequestFactory CurlHttpRequestFactory(ConnectionReuse reuse) {
    // The floor is not passed here, so objects from this factory get the declared default for it.
    return [reuse] { return CreateCurlHttpRequestObject(reuse); };
}

}  // namespace zorvane::platform
