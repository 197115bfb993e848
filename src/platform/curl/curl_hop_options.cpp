/*
 * Sets curl's options for one hop of the internet library: fixed basics bounded by the time left,
 * a proxy picked by the URL's scheme, and the method with its body.
 */
#include "platform/curl/curl_hop_options.h"

#include "platform/curl/curl_handles.h"

namespace zorvane::platform {
namespace {

std::string SchemeOf(const std::string& url) {
    return url.substr(0, url.find("://"));
}

}  // namespace

void SetHopBasics(CURL* easy, const CurlLimits& limits, std::chrono::milliseconds timeLeft) {
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeLeft.count()));
    // A rate below 1 byte a second, kept up for stallTimeout's count in seconds, aborts a stalled
    // transfer before the overall limit runs out.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
}

void SetHopProxy(CURL* easy, const std::optional<ProxyList>& proxies, const std::string& url) {
    std::string proxy = proxies ? proxies->For(SchemeOf(url)) : std::string();
    if (proxy.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");  // "" also keeps environment proxies out
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        return;
    }
    // The proxy is always reached as an HTTP proxy; CURLOPT_SUPPRESS_CONNECT_HEADERS keeps its
    // CONNECT answer out of the header callback.
    curl_easy_setopt(easy, CURLOPT_PROXY, ("http://" + proxy).c_str());
    curl_easy_setopt(easy, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
}

void SetHopMethod(CURL* easy, const Hop& hop) {
    if (hop.verb == "HEAD" && hop.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        return;
    }
    // POST and PUT send a body even when it is empty; a HEAD with a body reaches this line and is
    // sent as a POST named HEAD.
    bool sendsBody = !hop.body.empty() || hop.verb == "POST" || hop.verb == "PUT";
    SetVerbAndBody(easy, hop.verb, hop.body.c_str(), hop.body.size(), sendsBody);
}

}  // namespace zorvane::platform
