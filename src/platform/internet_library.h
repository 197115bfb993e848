#pragma once

#include <cstddef>
#include <cstdint>

// The internet library that WebRequest drives: sessions, connections and requests behind
// opaque handles, one synchronous exchange per request. A handle of 0 means failure.
namespace zorvane::platform {

using InternetHandle = std::uintptr_t;

// Access types of a session.
constexpr int kAccessDirect = 1;
constexpr int kAccessProxy = 3;

// The only service a connection offers.
constexpr int kServiceHttp = 3;

// Request flags.
constexpr std::uint32_t kFlagReload = 0x80000000;                 // never answer from a cache
constexpr std::uint32_t kFlagNeedFile = 0x00000010;               // body may be kept in a file
constexpr std::uint32_t kFlagNoCookies = 0x00080000;              // no cookie handling at all
constexpr std::uint32_t kFlagNoAutoRedirect = 0x00200000;         // hand back the 3xx itself
constexpr std::uint32_t kFlagSecure = 0x00800000;                 // TLS, certificate checked
constexpr std::uint32_t kFlagIgnoreRedirectToHttps = 0x00004000;  // may follow http -> https

class InternetLibrary {
  public:
    virtual ~InternetLibrary() = default;

    // proxyList and bypassList may be null; with kAccessProxy the list is "host:port" or
    // "http=host:port" (entries separated by spaces or ";").
    virtual InternetHandle Open(const char* agent, int accessType, const char* proxyList,
                                const char* bypassList, std::uint32_t flags) = 0;

    // Port 0 means the scheme's default port.
    virtual InternetHandle Connect(InternetHandle session, const char* host, int port,
                                   const char* user, const char* password, int service,
                                   std::uint32_t flags, std::uintptr_t context) = 0;

    virtual InternetHandle OpenRequest(InternetHandle connection, const char* verb,
                                       const char* objectPath, const char* version,
                                       const char* referrer, const char* const* acceptTypes,
                                       std::uint32_t flags, std::uintptr_t context) = 0;

    // Header lines separated by CR LF, sent as given; body may be null when bodyLength is 0.
    // Performs the whole exchange; false when no response was obtained.
    virtual bool SendRequest(InternetHandle request, const char* headers, std::size_t headersLength,
                             const void* body, std::size_t bodyLength) = 0;

    // Copies up to bytesToRead bytes of the body; *bytesRead is 0 at the end or on failure.
    virtual bool ReadFile(InternetHandle request, void* buffer, std::size_t bytesToRead,
                          std::size_t* bytesRead) = 0;

    // Writes the final response's status line and header lines, each ended by CR LF, the
    // closing empty line and a terminating zero, and sets *length to the block's length.
    // When the block and its zero do not fit in *length bytes, or there is no response, it
    // fails and leaves the buffer untouched (setting *length to the size needed, if known).
    virtual bool QueryRawHeaders(InternetHandle request, char* buffer, std::size_t* length) = 0;

    virtual bool CloseHandle(InternetHandle handle) = 0;
};

// The process-wide library of the engine that is linked in.
InternetLibrary& DefaultInternetLibrary();

}  // namespace zorvane::platform
