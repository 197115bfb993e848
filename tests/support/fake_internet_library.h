#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/internet_library.h"

namespace zorvane::fakes {

using platform::InternetHandle;

// Text arguments that may be null are kept as nullopt.
using OptionalText = std::optional<std::string>;

struct OpenCall {
    OptionalText agent;
    int accessType;
    OptionalText proxyList;
    OptionalText bypassList;
    std::uint32_t flags;
};
struct ConnectCall {
    InternetHandle session;
    OptionalText host;
    int port;
    OptionalText user;
    OptionalText password;
    int service;
    std::uint32_t flags;
    std::uintptr_t context;
};
struct OpenRequestCall {
    InternetHandle connection;
    OptionalText verb;
    OptionalText objectPath;
    OptionalText version;
    OptionalText referrer;
    bool acceptTypesNull;
    std::uint32_t flags;
    std::uintptr_t context;
};
struct SendCall {
    InternetHandle request;
    std::string headers;  // headersLength bytes
    std::size_t headersLength;
    std::optional<std::string> body;  // nullopt for a null pointer
    std::size_t bodyLength;
};
struct ReadCall {
    InternetHandle request;
    std::size_t bytesToRead;
};
struct QueryCall {
    InternetHandle request;
    std::size_t length;
};
struct CloseCall {
    InternetHandle handle;
};

using FakeCall =
    std::variant<OpenCall, ConnectCall, OpenRequestCall, SendCall, ReadCall, QueryCall, CloseCall>;

// Records every call with its arguments, in order, and answers from a script. Handles are
// numbered from 1 in the order they are handed out (session 1, connection 2, request 3).
class FakeInternetLibrary : public platform::InternetLibrary {
  public:
    // Script.
    bool failOpen = false;
    bool failConnect = false;
    bool failOpenRequest = false;
    std::vector<std::string> bodyChunks;     // one chunk per read (cut to bytesToRead)
    std::optional<std::string> headerBlock;  // nullopt: the query fails

    std::vector<FakeCall> calls;

    // "Open", "Connect 1", "OpenRequest 2", "SendRequest 3", "ReadFile 3",
    // "QueryRawHeaders 3", "CloseHandle 3"... one entry per call.
    std::vector<std::string> Trace() const;

    template <typename Call>
    std::vector<Call> CallsOf() const {
        std::vector<Call> found;
        for (const FakeCall& call : calls) {
            if (const Call* typed = std::get_if<Call>(&call)) {
                found.push_back(*typed);
            }
        }
        return found;
    }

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
    InternetHandle nextHandle_ = 1;
    std::size_t nextChunk_ = 0;
};

}  // namespace zorvane::fakes
