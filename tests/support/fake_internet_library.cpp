/*
 * Implements the scripted internet library fake: each call is appended to calls as a typed record
 * of its arguments, and Trace turns those records into short lines naming the call and the handle
 * it acted on. Calls that return a handle hand out consecutive numbers unless their fail flag is
 * set, in which case they return 0. ReadFile serves bodyChunks one per call, QueryRawHeaders
 * serves headerBlock with the usual size-query retry, and SendRequest and CloseHandle always
 * succeed.
 */
#include "support/fake_internet_library.h"

#include <algorithm>
#include <cstring>

namespace zorvane::fakes {
namespace {

// Keeps a null pointer apart from an empty string, so a test can tell whether an argument was
// passed at all.
OptionalText Text(const char* text) {
    return text ? OptionalText(text) : std::nullopt;
}

// One overload per call type; std::visit will not compile if a new alternative is added to
// FakeCall without a line here.
struct TraceLine {
    std::string operator()(const OpenCall&) const { return "Open"; }
    std::string operator()(const ConnectCall& c) const { return Line("Connect", c.session); }
    std::string operator()(const OpenRequestCall& c) const {
        return Line("OpenRequest", c.connection);
    }
    std::string operator()(const SendCall& c) const { return Line("SendRequest", c.request); }
    std::string operator()(const ReadCall& c) const { return Line("ReadFile", c.request); }
    std::string operator()(const QueryCall& c) const { return Line("QueryRawHeaders", c.request); }
    std::string operator()(const CloseCall& c) const { return Line("CloseHandle", c.handle); }

    static std::string Line(const char* name, InternetHandle handle) {
        return std::string(name) + " " + std::to_string(handle);
    }
};

}  // namespace

std::vector<std::string> FakeInternetLibrary::Trace() const {
    std::vector<std::string> lines;
    for (const FakeCall& call : calls) {
        lines.push_back(std::visit(TraceLine{}, call));
    }
    return lines;
}

InternetHandle FakeInternetLibrary::Open(const char* agent, int accessType, const char* proxyList,
                                         const char* bypassList, std::uint32_t flags) {
    // A failed Open is still recorded and does not use up a number, so handles stay consecutive
    // among successful calls: with failConnect set, Open gets 1, Connect gets 0 and a following
    // OpenRequest would get 2.
    calls.push_back(OpenCall{Text(agent), accessType, Text(proxyList), Text(bypassList), flags});
    return failOpen ? 0 : nextHandle_++;
}

InternetHandle FakeInternetLibrary::Connect(InternetHandle session, const char* host, int port,
                                            const char* user, const char* password, int service,
                                            std::uint32_t flags, std::uintptr_t context) {
    calls.push_back(ConnectCall{session, Text(host), port, Text(user), Text(password), service,
                                flags, context});
    return failConnect ? 0 : nextHandle_++;
}

InternetHandle FakeInternetLibrary::OpenRequest(InternetHandle connection, const char* verb,
                                                const char* objectPath, const char* version,
                                                const char* referrer,
                                                const char* const* acceptTypes, std::uint32_t flags,
                                                std::uintptr_t context) {
    // Only whether the accept-types array was null is kept; its entries are not read.
    calls.push_back(OpenRequestCall{connection, Text(verb), Text(objectPath), Text(version),
                                    Text(referrer), acceptTypes == nullptr, flags, context});
    return failOpenRequest ? 0 : nextHandle_++;
}

bool FakeInternetLibrary::SendRequest(InternetHandle request, const char* headers,
                                      std::size_t headersLength, const void* body,
                                      std::size_t bodyLength) {
    // A null body is kept as nullopt, so it stays distinct from a non-null body of length 0.
    std::optional<std::string> bodyText;
    if (body) {
        bodyText = std::string(static_cast<const char*>(body), bodyLength);
    }
    // Exactly headersLength bytes are copied, so any embedded null bytes are kept; null headers
    // are logged as empty text with the length still recorded.
    calls.push_back(SendCall{request, headers ? std::string(headers, headersLength) : "",
                             headersLength, bodyText, bodyLength});
    return true;
}

bool FakeInternetLibrary::ReadFile(InternetHandle request, void* buffer, std::size_t bytesToRead,
                                   std::size_t* bytesRead) {
    calls.push_back(ReadCall{request, bytesToRead});
    *bytesRead = 0;
    if (nextChunk_ >= bodyChunks.size()) {
        return true;
    }
    // A chunk longer than the buffer is cut and its rest dropped: with chunks {"abcdef"} and
    // bytesToRead 4, the reads give "abcd" and then 0 bytes.
    const std::string& chunk = bodyChunks[nextChunk_++];
    *bytesRead = std::min(chunk.size(), bytesToRead);
    std::memcpy(buffer, chunk.data(), *bytesRead);
    return true;
}

bool FakeInternetLibrary::QueryRawHeaders(InternetHandle request, char* buffer,
                                          std::size_t* length) {
    // The caller's buffer length is logged before it can be overwritten below.
    calls.push_back(QueryCall{request, *length});
    if (!headerBlock) {
        return false;
    }
    // Too small a buffer fails and reports the size needed, terminator included: for a block
    // "abc", a length of 3 comes back as 4 and false.
    if (headerBlock->size() + 1 > *length) {
        *length = headerBlock->size() + 1;
        return false;
    }
    // The copy includes the terminating null, but on success the reported length excludes it, so
    // "abc" gives back 3.
    std::memcpy(buffer, headerBlock->c_str(), headerBlock->size() + 1);
    *length = headerBlock->size();
    return true;
}

bool FakeInternetLibrary::CloseHandle(InternetHandle handle) {
    // The handle is not checked against those handed out; any value is logged and accepted.
    calls.push_back(CloseCall{handle});
    return true;
}

}  // namespace zorvane::fakes
