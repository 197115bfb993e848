/*
 * Implements the internet library API on curl, with numbered handles for sessions, connections and
 * requests. Open, Connect and OpenRequest each check their inputs and store a copy of the parent,
 * so a request carries its whole session and connection. SendRequest builds an absolute URL from
 * that copy and calls SendAll, which performs each hop with curl's own redirect handling off,
 * decides whether and how to follow a redirect, and keeps one deadline over all hops. The final
 * header block and body are stored on the request under the state mutex, where ReadFile and
 * QueryRawHeaders read them. Cookies are shared across requests unless a request opts out.
 */
#include "platform/curl_internet_library.h"

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvane::platform {
namespace {

// ---- Small text helpers (this layer sits below text/) ----

char Lower(char c) {
    // Only ASCII 'A' to 'Z' change; every other byte is returned as it is.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string LowerText(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), Lower);
    return result;
}

std::string_view Trim(std::string_view text) {
    // Only spaces and tabs are trimmed; CR and LF stay.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    size_t begin = 0;
    // Empty pieces are skipped, whether they come from adjacent or trailing separators: "a;;b "
    // gives "a" and "b", and an empty text gives no pieces.
    while (begin <= text.size()) {
        size_t end = text.find_first_of(separators, begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > begin) {
            pieces.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return pieces;
}

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

bool IsHostName(std::string_view host) {
    return !host.empty() && std::all_of(host.begin(), host.end(), IsHostCharacter);
}

bool IsVerb(std::string_view verb) {
    return !verb.empty() && std::all_of(verb.begin(), verb.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    });
}

// "host:port" with a plain host name and a port of 1 to 65535.
bool IsProxyAddress(std::string_view address) {
    // rfind takes the last colon, so a host containing a colon is left with one and fails
    // IsHostName.
    size_t colon = address.rfind(':');
    if (colon == std::string_view::npos || !IsHostName(address.substr(0, colon))) {
        return false;
    }
    std::string_view port = address.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // At most five digits reach stoi, so it cannot overflow; "70000" then fails the range check.
    int number = std::stoi(std::string(port));
    return number >= 1 && number <= 65535;
}

// Path bytes that may not stand in a request line are percent-encoded.
std::string EncodePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // A missing leading slash is supplied: "x y" becomes "/x%20y".
    std::string result = path.starts_with('/') ? "" : "/";
    for (char c : path) {
        unsigned char byte = static_cast<unsigned char>(c);
        // Control bytes, space, DEL and every byte from 0x80 are encoded; '%' passes through, so
        // an already encoded path is not encoded twice.
        if (byte <= 0x20 || byte >= 0x7F) {
            result += '%';
            result += kHex[byte >> 4];
            result += kHex[byte & 15];
        } else {
            result += c;
        }
    }
    return result;
}

// ---- Proxy list: "host:port" for every scheme, "http=host:port" for one ----

struct ProxyList {
    std::map<std::string, std::string> byScheme;
    std::string forAll;

    std::string For(const std::string& scheme) const {
        auto found = byScheme.find(scheme);
        // An entry for the scheme wins; otherwise the bare entry is used, which may be empty and
        // then means no proxy.
        return found != byScheme.end() ? found->second : forAll;
    }
};

std::optional<ProxyList> ParseProxyList(std::string_view text) {
    ProxyList list;
    for (std::string_view entry : SplitAny(text, " ;")) {
        size_t equals = entry.find('=');
        // Scheme names are lowered so that "HTTP=h:1" matches a lookup for "http".
        std::string scheme =
            equals == std::string_view::npos ? "" : LowerText(entry.substr(0, equals));
        std::string_view address =
            equals == std::string_view::npos ? entry : entry.substr(equals + 1);
        if (address.starts_with("http://")) {
            address.remove_prefix(7);
        }
        if (!IsProxyAddress(address)) {
            return std::nullopt;
        }
        if (scheme.empty()) {
            // The last bare entry wins, while emplace keeps the first address given for a repeated
            // scheme.
            list.forAll = std::string(address);
        } else {
            list.byScheme.emplace(scheme, std::string(address));
        }
    }
    // Text that is empty or holds only separators has no entries and is rejected like a malformed
    // one.
    if (list.forAll.empty() && list.byScheme.empty()) {
        return std::nullopt;
    }
    return list;
}

// ---- Handle objects ----

struct Session {
    std::string agent;
    std::optional<ProxyList> proxies;  // none: direct
};

struct Connection {
    Session session;
    std::string host;
    int port = 0;
};

struct Response {
    std::string headerBlock;
    std::vector<unsigned char> body;
};

struct Request {
    Connection connection;
    std::string verb;
    std::string path;
    std::uint32_t flags = 0;
    std::optional<Response> response;  // after a send that got an answer
    // Bytes of the body already handed out by ReadFile; every SendRequest resets it to 0.
    size_t readOffset = 0;
};

using HandleObject = std::variant<Session, Connection, Request>;

// ---- One transfer ----

struct Hop {
    std::string url;  // absolute
    std::string verb;
    // Held as a string so the body, NUL bytes included, is passed to curl with an explicit length.
    std::string body;
    std::string headers;  // the caller's text
};

struct HopResult {
    CURLcode code = CURLE_OK;
    long status = 0;
    // True right after a blank line closes a header block; a following status line sets it back to
    // false for the next response.
    bool headersComplete = false;
    // Set by the first body byte; header lines after that are trailers.
    bool bodyStarted = false;
    std::string headerBlock;
    std::vector<unsigned char> body;
    std::string redirectUrl;
    // The caps are copied from the limits because the callbacks only see this struct.
    size_t maxBodyBytes = 0;
    size_t maxHeaderBytes = 0;
    bool stopAfterHeaders = false;  // the answer to a HEAD sent with a body
    bool stoppedAfterHeaders = false;
};

bool IsInterimBlock(std::string_view block) {
    size_t space = block.find(' ');
    // Looks at the first digit of the status code: "HTTP/1.1 100 Continue" is interim, "HTTP/1.1
    // 200 OK" is not.
    return space != std::string_view::npos && space + 1 < block.size() && block[space + 1] == '1';
}

size_t OnHeader(char* data, size_t size, size_t count, void* context) {
    auto* result = static_cast<HopResult*>(context);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    bool statusLine = line.starts_with("HTTP/");
    // Once a block is complete, a new status line still starts a fresh block (an interim answer
    // followed by the real one), but only until body bytes have arrived.
    if (result->headersComplete && (result->bodyStarted || !statusLine)) {
        return size * count;  // trailers are not part of the block
    }
    if (statusLine) {
        result->headerBlock.clear();  // an interim answer gives way to the next one
        result->headersComplete = false;
    }
    // The blank line is stored too, so a complete block ends with CR LF CR LF.
    result->headerBlock.append(line).append("\r\n");
    result->headersComplete = line.empty();
    if (result->headersComplete && result->stopAfterHeaders &&
        !IsInterimBlock(result->headerBlock)) {
        result->stoppedAfterHeaders = true;
        // Returning 0 aborts the transfer right after the final header block, and SendAll treats
        // stoppedAfterHeaders as a complete answer; an interim 1xx block does not stop it.
        return 0;
    }
    // The cap counts the whole block, CR LFs included; going over it aborts the transfer.
    return result->headerBlock.size() > result->maxHeaderBytes ? 0 : size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* context) {
    auto* result = static_cast<HopResult*>(context);
    result->bodyStarted = true;
    // The body only ever grows by at most room, so it never exceeds the cap and this subtraction
    // cannot wrap.
    size_t room = result->maxBodyBytes - result->body.size();
    size_t taken = std::min(room, size * count);
    result->body.insert(result->body.end(), data, data + taken);
    // The part that fits is kept before the abort: with a cap of 10, 8 bytes held and a chunk of
    // 5, 2 bytes are kept and 0 is returned, leaving a body of exactly 10 bytes.
    return taken == size * count ? taken : 0;  // over the cap: stop the transfer
}

struct HeaderList {
    curl_slist* list = nullptr;
    bool hasUserAgent = false;
    // Owns the list, which is freed when the struct goes out of scope after the transfer.
    ~HeaderList() { curl_slist_free_all(list); }
    void Add(const std::string& line) {
        // A failed append keeps the existing list and drops the line.
        if (curl_slist* grown = curl_slist_append(list, line.c_str())) {
            list = grown;
        }
    }
};

// The caller's lines as given; an empty value is written "Name;" so that curl sends it
// rather than treating it as a removal. Defaults curl would add on its own are suppressed.
void BuildHeaderList(std::string_view text, HeaderList& headers) {
    std::vector<std::string> names;
    size_t begin = 0;
    while (begin <= text.size()) {
        // Lines are split on CR LF only; a lone LF stays inside a line and gets that line dropped
        // below.
        size_t end = text.find("\r\n", begin);
        std::string_view line =
            text.substr(begin, end == std::string_view::npos ? end : end - begin);
        // After the last line, begin jumps past the end so the loop stops once the final piece is
        // handled.
        begin = end == std::string_view::npos ? text.size() + 1 : end + 2;
        size_t colon = line.find(':');
        // Lines with no colon, with the colon first, or with a stray CR or LF are dropped: ":x"
        // and "broken" are both skipped.
        if (colon == std::string_view::npos || colon == 0 ||
            line.find_first_of("\r\n") != std::string_view::npos) {
            continue;  // empty or broken lines would corrupt the request
        }
        std::string name(Trim(line.substr(0, colon)));
        names.push_back(LowerText(name));
        bool emptyValue = Trim(line.substr(colon + 1)).empty();
        // "X-Empty:  " becomes "X-Empty;", which curl sends as an empty header, while "X-A: 1" is
        // passed unchanged.
        headers.Add(emptyValue ? name + ";" : std::string(line));
    }
    auto has = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Names are compared lower-cased, so a caller's "accept: text/html" keeps Accept from being
    // suppressed.
    for (const char* name : {"Accept", "Expect", "Content-Type", "Proxy-Connection"}) {
        if (!has(LowerText(name).c_str())) {
            headers.Add(std::string(name) + ":");
        }
    }
    // Recorded so Perform leaves the session agent out when the caller already supplied
    // User-Agent.
    headers.hasUserAgent = has("user-agent");
}

std::string CleanAgent(const std::string& agent) {
    // Cut at the first CR or LF, so "a\r\nX: y" becomes "a".
    return agent.substr(0, agent.find_first_of("\r\n"));
}

// Writing to a peer that has gone away must not end the process. curl leaves SIGPIPE alone
// when told not to use signals, so it is blocked on this thread for the transfer and any
// that arrived is taken off before the old mask returns.
class SigpipeBlock {
  public:
    SigpipeBlock() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeBlock() {
        // An already blocked SIGPIPE means the constructor changed nothing, and a pending signal
        // belongs to whoever blocked it, so the destructor leaves both alone.
        if (sigismember(&old_, SIGPIPE)) {
            return;
        }
        timespec zero{};
        // The zero timeout makes this a poll: each pending SIGPIPE is accepted without waiting
        // until none is left.
        while (sigtimedwait(&pipe_, nullptr, &zero) > 0) {
        }
        // The old mask returns only after the drain, so a SIGPIPE raised during the transfer is
        // never delivered.
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

  private:
    sigset_t pipe_;
    sigset_t old_;
};

// Guards the certificate below, which every transfer reads and SetExtraTrustedCertificateForTests
// writes.
std::mutex& ExtraCertificateMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& ExtraCertificate() {
    static std::string pem;
    return pem;
}

std::string ReadWholeFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The system's roots plus the test certificate, or nothing when there is none.
std::string TrustedCertificatesBlob(CURL* easy) {
    // Held while the certificate is read, so a concurrent set is never seen half-written.
    std::lock_guard lock(ExtraCertificateMutex());
    if (ExtraCertificate().empty()) {
        return {};
    }
    char* bundle = nullptr;
    // Asks for the CA bundle path curl uses by default; when there is none the blob holds only the
    // extra certificate.
    curl_easy_getinfo(easy, CURLINFO_CAINFO, &bundle);
    std::string blob = bundle ? ReadWholeFile(bundle) : std::string();
    // A CA blob replaces curl's bundle, so the system roots are read from their file and joined
    // with the extra certificate; the newlines keep the PEM blocks apart.
    return blob + "\n" + ExtraCertificate() + "\n";
}

}  // namespace

struct CurlInternetLibrary::State {
    CurlLimits limits;
    // Cookie share used by every request of this library that does not opt out; freed in the
    // destructor.
    CURLSH* cookieShare = nullptr;
    // One mutex per lock kind, indexed directly by the curl_lock_data value.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> shareLocks;
    // Guards handles and the objects they point to; Find only returns the pointer, and callers
    // lock again before they touch the object.
    std::mutex mutex;
    std::map<InternetHandle, std::shared_ptr<HandleObject>> handles;
    // Starts at 1, so 0 is never a handle and can signal failure.
    InternetHandle nextHandle = 1;

    InternetHandle Add(HandleObject object) {
        std::lock_guard lock(mutex);
        InternetHandle handle = nextHandle++;
        // The shared pointer keeps an object alive for a caller that already found it, even after
        // CloseHandle erases it from the map.
        handles.emplace(handle, std::make_shared<HandleObject>(std::move(object)));
        return handle;
    }

    template <typename T>
    std::shared_ptr<HandleObject> Find(InternetHandle handle) {
        std::lock_guard lock(mutex);
        auto found = handles.find(handle);
        if (found == handles.end() || !std::holds_alternative<T>(*found->second)) {
            return nullptr;
        }
        return found->second;
    }

    HopResult Perform(const Request& request, const Hop& hop, std::chrono::milliseconds timeLeft);
    void SetProxy(CURL* easy, const Request& request, const std::string& url);
    bool SendAll(Request& request, Hop hop);
};

namespace {

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* context) {
    // The context is the shareLocks array registered as CURLSHOPT_USERDATA, indexed by data kind.
    static_cast<std::array<std::mutex, CURL_LOCK_DATA_LAST>*>(context)->at(data).lock();
}

void UnlockShare(CURL*, curl_lock_data data, void* context) {
    static_cast<std::array<std::mutex, CURL_LOCK_DATA_LAST>*>(context)->at(data).unlock();
}

// A HEAD that carries a body is sent as a POST under the name HEAD: curl's own HEAD never
// sends a body. Its answer has no body either, so the header callback ends that transfer.
void SetMethod(CURL* easy, const Hop& hop) {
    // Only a HEAD without a body uses curl's own HEAD mode.
    if (hop.verb == "HEAD" && hop.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        return;
    }
    // POST and PUT send a body even when it is empty; a GET with body "x" goes out in POST mode.
    bool sendsBody = !hop.body.empty() || hop.verb == "POST" || hop.verb == "PUT";
    if (!sendsBody) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(hop.body.size()));
        // c_str gives a valid pointer even for an empty body, and the explicit size lets NUL bytes
        // through.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, hop.body.c_str());
    }
    if (hop.verb != "GET" && hop.verb != "POST") {
        // Replaces POST or GET on the request line; a HEAD with a body goes out as HEAD in POST
        // mode.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, hop.verb.c_str());
    }
}

std::string SchemeOf(const std::string& url) {
    return url.substr(0, url.find("://"));
}

}  // namespace

void CurlInternetLibrary::State::SetProxy(CURL* easy, const Request& request,
                                          const std::string& url) {
    const std::optional<ProxyList>& proxies = request.connection.session.proxies;
    // The proxy is looked up by the hop's own scheme, so a redirect from http to https can switch
    // proxies.
    std::string proxy = proxies ? proxies->For(SchemeOf(url)) : std::string();
    if (proxy.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");  // "" also keeps environment proxies out
        // "*" keeps every host away from any proxy, including no-proxy settings taken from the
        // environment.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_PROXY, ("http://" + proxy).c_str());
    curl_easy_setopt(easy, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    // An empty no-proxy list sends every host through the proxy, whatever the environment says.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    // The proxy's CONNECT answer stays out of the header callback, so the block holds only the
    // server's answer.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
}

HopResult CurlInternetLibrary::State::Perform(const Request& request, const Hop& hop,
                                              std::chrono::milliseconds timeLeft) {
    HopResult result;
    result.maxBodyBytes = limits.maxBodyBytes;
    result.maxHeaderBytes = limits.maxHeaderBytes;
    // A HEAD with a body goes out in POST mode, so OnHeader has to end the transfer itself once
    // the final headers arrive.
    result.stopAfterHeaders = hop.verb == "HEAD" && !hop.body.empty();
    CURL* easy = curl_easy_init();
    if (!easy) {
        // No header block is completed, so SendAll reports the send as failed.
        result.code = CURLE_OUT_OF_MEMORY;
        return result;
    }
    curl_easy_setopt(easy, CURLOPT_URL, hop.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // SendAll follows redirects itself, checking schemes and removing credentials between hops.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // The path was already encoded by OpenRequest; this keeps curl from merging "/./" or "/../"
    // segments.
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    // The remaining exchange time from SendAll, always at least 1 ms, because 0 would mean no
    // limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeLeft.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // A rate below 1 byte per second for this many seconds aborts the transfer.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallTimeout.count()));
    // Verification always stays on; only the set of trusted roots changes below.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string trusted = TrustedCertificatesBlob(easy);
    if (!trusted.empty()) {
        // CURL_BLOB_COPY makes curl copy the data, so the local string only has to live through
        // this call.
        curl_blob blob{trusted.data(), trusted.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    SetProxy(easy, request, hop.url);
    // kFlagNoCookies keeps the request off the shared jar entirely, so no cookies are sent or
    // stored.
    if (!(request.flags & kFlagNoCookies)) {
        curl_easy_setopt(easy, CURLOPT_SHARE, cookieShare);
        // An empty file name turns on curl's cookie engine without reading any file.
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    }
    HeaderList headers;
    BuildHeaderList(hop.headers, headers);
    // The list is freed only when headers goes out of scope at the end of this function, after
    // curl_easy_cleanup.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);
    std::string agent = CleanAgent(request.connection.session.agent);
    // The session agent is used only when the caller gave no User-Agent line and the agent is not
    // empty after being cut at a line break.
    if (!headers.hasUserAgent && !agent.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    }
    SetMethod(easy, hop);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &result);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &result);

    {
        SigpipeBlock noSigpipe;
        result.code = curl_easy_perform(easy);
    }
    // Read even after a failed transfer, because the header block may be complete and SendAll can
    // still use the answer.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    char* location = nullptr;
    // curl fills this from a redirect's Location, resolved against the hop URL, even though it
    // does not follow it.
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
        result.redirectUrl = location;
    }
    curl_easy_cleanup(easy);
    return result;
}

namespace {

bool IsRedirectStatus(long status) {
    // 304 and any other 3xx code are not followed.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Scheme, host and port of an absolute URL, lower case, port always given.
std::optional<std::array<std::string, 3>> UrlOrigin(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        return std::nullopt;
    }
    std::optional<std::array<std::string, 3>> origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        std::array<std::string, 3> parts;
        const CURLUPart names[] = {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT};
        bool complete = true;
        for (int i = 0; i < 3; ++i) {
            char* part = nullptr;
            complete =
                complete && curl_url_get(parsed, names[i], &part, CURLU_DEFAULT_PORT) == CURLUE_OK;
            parts[i] = part ? LowerText(part) : "";
            curl_free(part);
        }
        if (complete) {
            // If any part is missing there is no origin, and NextHop does not follow.
            origin = parts;
        }
    }
    curl_url_cleanup(parsed);
    return origin;
}

// Plain http never follows from https; https only from http with permission.
bool MayFollow(const std::string& from, const std::string& to, std::uint32_t flags) {
    if (to == "https") {
        // An http to https redirect needs kFlagIgnoreRedirectToHttps; https to https always
        // passes.
        return from == "https" || (flags & kFlagIgnoreRedirectToHttps);
    }
    // https to http is refused, and so is any other scheme.
    return to == "http" && from == "http";
}

std::string WithoutLines(std::string_view text, std::initializer_list<std::string_view> names) {
    std::string kept;
    size_t begin = 0;
    while (begin < text.size()) {
        // A last line without CR LF runs to the end, and end + 2 then passes the size and stops
        // the loop.
        size_t end = std::min(text.find("\r\n", begin), text.size());
        std::string_view line = text.substr(begin, end - begin);
        // The name is the text before the first colon, trimmed and lower-cased; a line without a
        // colon is compared whole.
        std::string name = LowerText(Trim(line.substr(0, line.find(':'))));
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            kept.append(line).append("\r\n");
        }
        begin = end + 2;
    }
    return kept;
}

// The next hop of a redirect, or nothing when it is not to be followed.
std::optional<Hop> NextHop(const Hop& hop, const HopResult& result, std::uint32_t flags) {
    if (!IsRedirectStatus(result.status) || result.redirectUrl.empty()) {
        return std::nullopt;
    }
    auto from = UrlOrigin(hop.url);
    auto to = UrlOrigin(result.redirectUrl);
    if (!from || !to || !MayFollow((*from)[0], (*to)[0], flags)) {
        return std::nullopt;
    }
    Hop next = hop;
    next.url = result.redirectUrl;
    // 303 always turns into GET, while 301 and 302 do so only for POST; a 302 after PUT repeats
    // the PUT with its body.
    bool toGet = result.status == 303 ||
                 ((result.status == 301 || result.status == 302) && hop.verb == "POST");
    // A HEAD keeps its verb and body on every redirect.
    if (toGet && hop.verb != "HEAD") {
        next.verb = "GET";
        next.body.clear();
    }
    if (*from != *to) {
        // Credentials the caller wrote for one site are not handed to another.
        next.headers = WithoutLines(hop.headers, {"cookie", "authorization"});
    }
    return next;
}

}  // namespace

// One time limit covers the request and every redirect it leads to.
bool CurlInternetLibrary::State::SendAll(Request& request, Hop hop) {
    using Clock = std::chrono::steady_clock;
    // Taken once, before the first hop; each hop gets whatever time remains of it.
    Clock::time_point deadline = Clock::now() + limits.exchangeTimeout;
    for (int redirects = 0;; ++redirects) {
        auto timeLeft =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // At least 1 ms, since 0 would tell curl there is no limit; a hop started after the
        // deadline times out almost at once.
        HopResult result = Perform(request, hop, std::max(timeLeft, std::chrono::milliseconds(1)));
        // A failure before a complete header block means there is no answer; a failure after one
        // still returns what came.
        if (result.code != CURLE_OK && !result.headersComplete) {
            return false;
        }
        std::optional<Hop> next;
        // A HEAD with a body that was stopped after its headers counts as complete; other partial
        // answers are returned but never followed.
        bool complete = result.code == CURLE_OK || result.stoppedAfterHeaders;
        // With maxRedirects 2, redirects answered to the first two requests may be followed; a
        // redirect answered to the third request is returned as it is.
        if (!(request.flags & kFlagNoAutoRedirect) && redirects < limits.maxRedirects && complete &&
            Clock::now() < deadline) {
            next = NextHop(hop, result, request.flags);
        }
        if (!next) {
            // A body cut short by a broken connection or the cap is handed out as far as
            // it came, like a read that fails part-way.
            request.response = Response{std::move(result.headerBlock), std::move(result.body)};
            return true;
        }
        hop = std::move(*next);
    }
}

// Global init runs once per process, however many libraries are constructed.
CurlInternetLibrary::CurlInternetLibrary(CurlLimits limits) : state_(std::make_unique<State>()) {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    state_->limits = limits;
    state_->cookieShare = curl_share_init();
    // Only cookies go through this share; with a new easy handle per hop and no shared
    // connections, every hop opens its own connection.
    curl_share_setopt(state_->cookieShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(state_->cookieShare, CURLSHOPT_LOCKFUNC, LockShare);
    curl_share_setopt(state_->cookieShare, CURLSHOPT_UNLOCKFUNC, UnlockShare);
    // The lock callbacks reach the mutex array through this pointer; state_ keeps the array at a
    // fixed address for the library's lifetime.
    curl_share_setopt(state_->cookieShare, CURLSHOPT_USERDATA, &state_->shareLocks);
}

CurlInternetLibrary::~CurlInternetLibrary() {
    curl_share_cleanup(state_->cookieShare);
}

void CurlInternetLibrary::SetExtraTrustedCertificateForTests(std::string pem) {
    // Affects every CurlInternetLibrary in the process, and applies to transfers that start after
    // the call.
    std::lock_guard lock(ExtraCertificateMutex());
    ExtraCertificate() = std::move(pem);
}

InternetHandle CurlInternetLibrary::Open(const char* agent, int accessType, const char* proxyList,
                                         const char*, std::uint32_t) {
    // A null agent becomes empty, which Perform treats as no agent.
    Session session{agent ? agent : "", std::nullopt};
    if (accessType == kAccessProxy) {
        // A null list parses as empty text and fails, so a proxy session without a usable entry
        // returns 0.
        session.proxies = ParseProxyList(proxyList ? proxyList : "");
        if (!session.proxies) {
            return 0;
        }
    } else if (accessType != kAccessDirect) {
        // Only direct and proxy access are supported.
        return 0;
    }
    return state_->Add(std::move(session));
}

InternetHandle CurlInternetLibrary::Connect(InternetHandle session, const char* host, int port,
                                            const char*, const char*, int service, std::uint32_t,
                                            std::uintptr_t) {
    auto object = state_->Find<Session>(session);
    // Port 0 is accepted and means the scheme's default port, which SendRequest picks.
    if (!object || !host || !IsHostName(host) || service != kServiceHttp || port < 0 ||
        port > 65535) {
        return 0;
    }
    // The session is copied, so closing its handle does not affect this connection.
    return state_->Add(Connection{std::get<Session>(*object), host, port});
}

InternetHandle CurlInternetLibrary::OpenRequest(InternetHandle connection, const char* verb,
                                                const char* objectPath, const char*, const char*,
                                                const char* const*, std::uint32_t flags,
                                                std::uintptr_t) {
    auto object = state_->Find<Connection>(connection);
    // A null verb defaults to GET.
    std::string method = verb ? verb : "GET";
    if (!object || !IsVerb(method)) {
        return 0;
    }
    Request request;
    request.connection = std::get<Connection>(*object);
    request.verb = method;
    // The path is encoded once here and later sent as it is, because Perform sets PATH_AS_IS.
    request.path = EncodePath(objectPath ? objectPath : "/");
    request.flags = flags;
    return state_->Add(std::move(request));
}

bool CurlInternetLibrary::SendRequest(InternetHandle request, const char* headers,
                                      std::size_t headersLength, const void* body,
                                      std::size_t bodyLength) {
    auto object = state_->Find<Request>(request);
    if (!object) {
        return false;
    }
    // The exchange runs on a copy, so the mutex is not held during network work and other handles
    // stay usable meanwhile.
    Request copy;
    {
        std::lock_guard lock(state_->mutex);
        copy = std::get<Request>(*object);
    }
    bool secure = copy.flags & kFlagSecure;
    int port = copy.connection.port != 0 ? copy.connection.port : (secure ? 443 : 80);
    Hop hop;
    hop.url = std::string(secure ? "https://" : "http://") + copy.connection.host + ":" +
              std::to_string(port) + copy.path;
    hop.verb = copy.verb;
    // The body is copied with its length, so it may contain NUL bytes.
    hop.body = body ? std::string(static_cast<const char*>(body), bodyLength) : "";
    hop.headers = headers ? std::string(headers, headersLength) : "";
    copy.response.reset();
    // Runs without the mutex; if the handle is closed meanwhile, the shared pointer still keeps
    // the object alive for the store below.
    bool answered = state_->SendAll(copy, std::move(hop));
    std::lock_guard lock(state_->mutex);
    Request& stored = std::get<Request>(*object);
    // A failed send stores no response, because SendAll leaves the copy's response reset; ReadFile
    // and QueryRawHeaders then return false.
    stored.response = std::move(copy.response);
    stored.readOffset = 0;
    return answered;
}

bool CurlInternetLibrary::ReadFile(InternetHandle request, void* buffer, std::size_t bytesToRead,
                                   std::size_t* bytesRead) {
    *bytesRead = 0;
    auto object = state_->Find<Request>(request);
    if (!object) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    Request& stored = std::get<Request>(*object);
    if (!stored.response) {
        return false;
    }
    const std::vector<unsigned char>& body = stored.response->body;
    // readOffset never passes the body size, so the subtraction cannot wrap; at the end, reads
    // return true with 0 bytes.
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
    auto object = state_->Find<Request>(request);
    if (!object) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    const Request& stored = std::get<Request>(*object);
    if (!stored.response) {
        return false;
    }
    const std::string& block = stored.response->headerBlock;
    // The size needed includes the terminating NUL: a 100-byte block needs 101, which is reported
    // through length when the buffer is too small.
    if (block.size() + 1 > *length) {
        *length = block.size() + 1;
        return false;
    }
    // On success, length is set to the block's size without the NUL.
    std::memcpy(buffer, block.c_str(), block.size() + 1);
    *length = block.size();
    return true;
}

bool CurlInternetLibrary::CloseHandle(InternetHandle handle) {
    std::lock_guard lock(state_->mutex);
    // Erasing only drops the table's reference; a SendRequest already running keeps its own
    // pointer to the object, and children keep their copies.
    return state_->handles.erase(handle) == 1;
}

InternetLibrary& SystemInternetLibrary() {
    // A single instance for the process, built on first use with the constructor's default limits.
    static CurlInternetLibrary library;
    return library;
}

}  // namespace zorvane::platform
