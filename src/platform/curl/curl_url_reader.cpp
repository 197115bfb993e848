#include <curl/curl.h>

#include <algorithm>
#include <string>

#include "platform/curl/curl_handles.h"
#include "platform/curl/curl_perform.h"
#include "platform/curl/sigpipe_block.h"
#include "platform/url_reader.h"

namespace zorvane::platform {
namespace {

constexpr const char* kAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

struct Sink {
    CURL* easy = nullptr;
    std::vector<unsigned char> body;
    size_t cap = 0;
};

// Room for the announced length (never more than the cap) in one piece: growing a page of
// megabytes step by step would leave the process holding about twice its size.
void ReserveAnnouncedLength(Sink& sink) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(sink.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length > 0) {
        sink.body.reserve(std::min(static_cast<size_t>(length), sink.cap));
    }
}

// An oversized body fails the read: the callback stops the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    if (sink->body.capacity() == 0) {
        ReserveAnnouncedLength(*sink);
    }
    return AppendBody(sink->body, data, size * count, sink->cap);
}

}  // namespace

std::vector<unsigned char> ReadUrl(std::string_view url, const UrlReaderLimits& limits) {
    EnsureCurlInitialised();
    CurlEasy easy(curl_easy_init());
    if (!easy) {
        return {};
    }
    // Replaces curl's own Accept line; the reader sends no other header of its own.
    CurlHeaderList headers;
    headers.Add("Accept: */*");
    Sink sink;
    sink.easy = easy.get();
    sink.cap = limits.maxBodyBytes;
    std::string target(url);
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, target.c_str());
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(e, CURLOPT_USERAGENT, kAgent);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.Get());
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits.phaseTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.phaseTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, limits.wholeReadSeconds);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    CURLcode code;
    {
        SigpipeBlock noSigpipe;
        code = PerformTransfer(e);
    }
    if (code != CURLE_OK) {
        return {};
    }
    return std::move(sink.body);
}

}  // namespace zorvane::platform
