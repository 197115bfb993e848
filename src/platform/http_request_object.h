#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The HTTP request object that the second request routine drives call by call. It is our
// own engine; the interface is what the routine relies on. Every call that fails reports
// nothing and yields an empty value (false, "", 0, no bytes); nothing throws.
namespace zorvane::platform {

class HttpRequestObject {
  public:
    using ByteArray = std::vector<unsigned char>;

    // Proxy setting that names one proxy server for every request.
    static constexpr int kProxySettingProxy = 2;
    // Option indices and the value that ignores every kind of certificate error.
    static constexpr int kOptionSslErrorIgnoreFlags = 4;
    static constexpr int kOptionEnableRedirects = 6;
    static constexpr int kSslIgnoreUnknownAuthority = 0x0100;
    static constexpr int kSslIgnoreWrongUsage = 0x0200;
    static constexpr int kSslIgnoreInvalidCommonName = 0x1000;
    static constexpr int kSslIgnoreInvalidDate = 0x2000;
    static constexpr int kSslIgnoreAll = 0x3300;

    virtual ~HttpRequestObject() = default;

    // Limits in milliseconds for each phase; 0 means no limit for that phase.
    virtual bool SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) = 0;
    virtual bool SetProxy(int setting, const std::string& proxy) = 0;
    // Prepares a request; only synchronous requests (async false) are supported. Clears the
    // headers and the response of the previous request.
    virtual bool Open(const std::string& verb, const std::string& url, bool async) = 0;
    virtual bool SetOption(int option, int value) = 0;
    // A later value for the same name (letter case ignored) replaces the earlier one. An
    // empty name, or a name or value that would break the header block, is refused.
    virtual bool SetRequestHeader(const std::string& name, const std::string& value) = 0;
    // Both return once the response has arrived or a limit expired.
    virtual bool Send(const std::string& body) = 0;
    virtual bool Send(const ByteArray& body) = 0;

    virtual ByteArray ResponseBody() = 0;
    // The final response's header lines without the status line, each ended by CR LF, and
    // an empty line after the last one.
    virtual std::string GetAllResponseHeaders() = 0;
    virtual long Status() = 0;
    virtual std::string StatusText() = 0;
};

// A counted reference: copies share the object, the last one released frees it.
using HttpRequestRef = std::shared_ptr<HttpRequestObject>;

// Creates a new request object; a null reference when that fails.
using HttpRequestFactory = std::function<HttpRequestRef()>;

// Creates request objects of the engine that is linked in.
HttpRequestFactory DefaultHttpRequestFactory();

}  // namespace zorvane::platform
