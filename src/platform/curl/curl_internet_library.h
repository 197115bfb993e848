#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/body_cap.h"
#include "platform/internet_library.h"

namespace zorvane::platform {

// Bounds that keep every exchange finite whatever the server does.
struct CurlLimits {
    std::chrono::milliseconds connectTimeout{15'000};   // TCP and TLS set-up
    std::chrono::seconds stallTimeout{30};              // no byte for this long aborts
    std::chrono::milliseconds exchangeTimeout{30'000};  // a request and its redirects
    std::size_t maxBodyBytes = kRequestBodyCap;         // a larger body fails the send
    std::size_t maxHeaderBytes = 1u << 20;              // a larger header block fails the send
    int maxRedirects = 10;
};

// The internet library on libcurl: synchronous, one transfer per SendRequest, which buffers
// the body for ReadFile. Requests without kFlagNoCookies share one cookie store per
// instance; DefaultInternetLibrary() is the instance for the whole process. Environment proxy
// settings are never used. Thread-safe for different handles.
class CurlInternetLibrary : public InternetLibrary {
  public:
    explicit CurlInternetLibrary(CurlLimits limits = {});
    ~CurlInternetLibrary() override;
    CurlInternetLibrary(const CurlInternetLibrary&) = delete;
    CurlInternetLibrary& operator=(const CurlInternetLibrary&) = delete;

    // Trusts this PEM certificate in addition to the system's roots (empty: only the
    // system's). For tests that serve HTTPS with a certificate made for them; verification
    // itself always stays on.
    static void SetExtraTrustedCertificateForTests(std::string pem);

    InternetHandle Open(const char* agent, int accessType, const char* proxyList,
                        const char* bypassList, std::uint32_t flags) override;
    InternetHandle Connect(InternetHandle session, const char* host, int port, const char* user,
                           const char* password, int service, std::uint32_t flags,
                           std::uintptr_t context) override;
    InternetHandle OpenRequest(InternetHandle connection, const char* verb, const char* objectPath,
                               const char* version, const char* referrer,
                               const char* const* acceptTypes, std::uint32_t flags,
                               std::uintptr_t context) override;
    bool SendRequest(InternetHandle request, const char* headers, std::size_t headersLength,
                     const void* body, std::size_t bodyLength) override;
    bool ReadFile(InternetHandle request, void* buffer, std::size_t bytesToRead,
                  std::size_t* bytesRead) override;
    bool QueryRawHeaders(InternetHandle request, char* buffer, std::size_t* length) override;
    bool CloseHandle(InternetHandle handle) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zorvane::platform
