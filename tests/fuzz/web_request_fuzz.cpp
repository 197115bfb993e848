/*
 * Drives WebRequest against FakeInternetLibrary, which records each call and can be set to fail at
 * open, connect or open request. The recorded calls are then checked against what the fuzzed
 * arguments imply. The input fills a Case in a fixed order, RequestTexts hands over the in-out
 * texts, and the post bytes go through a pointer to a local copy. On failure the body must be
 * empty, every text unchanged, and only the handles opened so far closed. Otherwise the headers,
 * body, read count, response headers and cookies are each rebuilt and compared.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "net/inet/cookies.h"
#include "net/inet/method_index.h"
#include "net/inet/url_parts.h"
#include "net/inet/web_request.h"
#include "request_texts.h"
#include "support/fake_internet_library.h"
#include "text/text_search.h"

// WebRequest's planning against the recording library, every argument fuzzed.
// Input: flag bytes for the library's failures (open, connect, open request), noRedirect,
// mergeCookies, completeHeaders, normalizeHeaderNames and whether receivedCookies and
// responseHeaders are supplied; four bytes of method; the optional sendCookies, extraHeaders
// and postBytes (a flag byte, then a text); postText, proxy and URL; the optional header
// block with a byte that may pad it to around the 5000-byte buffer; a chunk count byte and
// the chunks, each with a repeat byte. Texts end at a zero byte.
namespace {

using namespace zorvane;
using fakes::FakeInternetLibrary;

// The fuzzed inputs of one run. The optional fields decide which pointers in args are set, and
// wantReceived and wantResponse ask for the matching outputs.
struct Case {
    bool failOpen, failConnect, failOpenRequest;
    WebRequestArgs args;
    std::optional<std::string> sendCookies, extraHeaders;
    std::optional<Bytes> postBytes;
    bool wantReceived, wantResponse;
    std::string url;
};

std::string CString(const std::string& text) {
    // Keeps only what comes before the first zero byte, for comparing with texts that the recorded
    // calls hold. A text without a zero byte comes back whole.
    return std::string(text.c_str());
}

std::optional<std::string> HeaderBlock(fuzz::FuzzFields& fields) {
    std::optional<std::string> block = fields.OptionalText();
    // A pad of 0 leaves the block as read; any other value pads it with 'x', and a longer block
    // keeps its size.
    int pad = fields.Choice(12);
    if (block && pad > 0) {
        // Sizes from 4994 to 5004 bytes: the block and its zero fit in 5000 bytes or not.
        size_t target = 4993 + static_cast<size_t>(pad);
        block->resize(std::max(block->size(), target), 'x');
    }
    return block;
}

std::vector<std::string> Chunks(fuzz::FuzzFields& fields) {
    // At most five chunks. Each piece is appended repeat + 1 times, so a chunk is empty only when
    // its piece is.
    std::vector<std::string> chunks(static_cast<size_t>(fields.Choice(6)));
    for (std::string& chunk : chunks) {
        std::string piece = fields.Text();
        for (int repeat = fields.Choice(5); repeat >= 0; --repeat) {
            chunk += piece;
        }
    }
    return chunks;
}

// What the routine should read: each chunk cut to one buffer, up to the first empty one.
Bytes ExpectedBody(const std::vector<std::string>& chunks, size_t& reads) {
    Bytes body;
    // Starts at 1 for the final read that returns nothing. Two non-empty chunks before an empty
    // one give 3 reads.
    reads = 1;
    for (const std::string& chunk : chunks) {
        if (chunk.empty()) {
            break;
        }
        ++reads;
        // Only the first 1024 bytes of each chunk are expected, one buffer per read.
        body.insert(body.end(), chunk.begin(),
                    chunk.begin() + std::min<size_t>(chunk.size(), 1024));
    }
    return body;
}

void CheckOpen(const FakeInternetLibrary& library, const Case& c) {
    auto opens = library.CallsOf<fakes::OpenCall>();
    FUZZ_CHECK(opens.size() == 1 && opens[0].agent.has_value() && opens[0].flags == 0);
    // The first eight characters decide the scheme in any case. A URL shorter than eight
    // characters can never count as https.
    bool https = EqualsIgnoreCase(std::string_view(c.url).substr(0, 8), "https://");
    if (c.args.proxy.empty()) {
        FUZZ_CHECK(opens[0].accessType == platform::kAccessDirect);
        FUZZ_CHECK(!opens[0].proxyList && !opens[0].bypassList);
    } else {
        FUZZ_CHECK(opens[0].accessType == platform::kAccessProxy);
        // For a plain http URL the proxy is expected with an http= prefix; for https it is passed
        // as given.
        FUZZ_CHECK(opens[0].proxyList == CString(https ? c.args.proxy : "http=" + c.args.proxy));
        FUZZ_CHECK(opens[0].bypassList == "");
    }
    // The default agent is checked only when the extra headers name no User-Agent.
    if (!c.extraHeaders || !ContainsText(*c.extraHeaders, "User-Agent:", true)) {
        FUZZ_CHECK(opens[0].agent == "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
    }
}

void CheckConnectAndRequest(const FakeInternetLibrary& library, const Case& c) {
    auto connects = library.CallsOf<fakes::ConnectCall>();
    // The checks expect session handle 1, connection 2 and request 3, which matches the close
    // order that CheckCloses checks.
    FUZZ_CHECK(connects.size() == 1 && connects[0].session == 1);
    FUZZ_CHECK(connects[0].host == CString(UrlHost(c.url)) && connects[0].port == UrlPort(c.url));
    FUZZ_CHECK(!connects[0].user && !connects[0].password && connects[0].service == 3);
    // With connect failing, only the session and connect calls are checked.
    if (c.failConnect) {
        return;
    }
    auto requests = library.CallsOf<fakes::OpenRequestCall>();
    FUZZ_CHECK(requests.size() == 1 && requests[0].connection == 2);
    FUZZ_CHECK(requests[0].verb == MethodVerb(c.args.method));
    FUZZ_CHECK(requests[0].objectPath == CString(UrlPath(c.url)));
    FUZZ_CHECK(requests[0].version == "HTTP/1.1" && !requests[0].referrer);
    FUZZ_CHECK(requests[0].acceptTypesNull);
    bool https = EqualsIgnoreCase(std::string_view(c.url).substr(0, 8), "https://");
    // Reload and need-file are always expected. No-cookies is expected only when cookies are sent
    // by hand and no-auto-redirect only with noRedirect. https picks secure instead of
    // ignore-redirect-to-https.
    std::uint32_t flags = platform::kFlagReload | platform::kFlagNeedFile |
                          (c.sendCookies ? platform::kFlagNoCookies : 0) |
                          (c.args.noRedirect ? platform::kFlagNoAutoRedirect : 0) |
                          (https ? platform::kFlagSecure : platform::kFlagIgnoreRedirectToHttps);
    FUZZ_CHECK(requests[0].flags == flags);
}

// Handles are closed innermost first, each once.
void CheckCloses(const FakeInternetLibrary& library, size_t opened) {
    auto closes = library.CallsOf<fakes::CloseCall>();
    FUZZ_CHECK(closes.size() == opened);
    for (size_t i = 0; i < closes.size(); ++i) {
        FUZZ_CHECK(closes[i].handle == opened - i);
    }
    if (opened > 0) {
        FUZZ_CHECK(std::holds_alternative<fakes::CloseCall>(library.calls.back()));
    }
}

void CheckSend(const FakeInternetLibrary& library, const Case& c, const std::string& headers,
               const Bytes* postBytes) {
    auto sends = library.CallsOf<fakes::SendCall>();
    FUZZ_CHECK(sends.size() == 1 && sends[0].request == 3);
    FUZZ_CHECK(sends[0].headers == headers && sends[0].headersLength == headers.size());
    // Method index 0 must send no body and must leave the post bytes as given.
    if (ClampMethodIndex(c.args.method) == 0) {
        FUZZ_CHECK(!sends[0].body && sends[0].bodyLength == 0);
        FUZZ_CHECK(postBytes == nullptr || *postBytes == *c.postBytes);
        return;
    }
    // Non-empty post bytes win over postText. Empty or missing ones fall back to the bytes of
    // postText.
    Bytes expected =
        c.postBytes && !c.postBytes->empty() ? *c.postBytes : TextToBytes(c.args.postText);
    FUZZ_CHECK(sends[0].bodyLength == expected.size());
    FUZZ_CHECK(expected.empty() ? !sends[0].body
                                : sends[0].body == std::string(expected.begin(), expected.end()));
    FUZZ_CHECK(postBytes == nullptr || *postBytes == expected);
}

void CheckHeaders(const Case& c, const std::string& headers) {
    if (c.args.completeHeaders) {
        for (const char* name : {"Accept:", "Referer:", "Accept-Language:"}) {
            FUZZ_CHECK(ContainsText(headers, name, true));
        }
        if (ClampMethodIndex(c.args.method) == 1) {
            FUZZ_CHECK(ContainsText(headers, "Content-Type:", true));
        }
    }
    if (c.sendCookies && !c.sendCookies->empty()) {
        FUZZ_CHECK(headers.ends_with(*c.sendCookies));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzFields fields(data, size);
    Case c;
    c.failOpen = fields.Flag();
    c.failConnect = fields.Flag();
    c.failOpenRequest = fields.Flag();
    fuzz::ReadRequestSwitches(fields, c);
    c.args.method = fields.Int();
    fuzz::ReadTextsToSend(fields, c);
    if (std::optional<std::string> bytes = fields.OptionalText()) {
        c.postBytes = TextToBytes(*bytes);
    }
    c.args.postText = fields.Text();
    c.args.proxy = fields.Text();
    c.url = fields.Text();

    FakeInternetLibrary library;
    library.failOpen = c.failOpen;
    library.failConnect = c.failConnect;
    library.failOpenRequest = c.failOpenRequest;
    library.headerBlock = HeaderBlock(fields);
    library.bodyChunks = Chunks(fields);

    fuzz::RequestTexts texts(c);
    texts.HandTo(c);
    Bytes postBytes = c.postBytes.value_or(Bytes{});
    c.args.postBytes = c.postBytes ? &postBytes : nullptr;

    Bytes body = WebRequest(library, c.url, c.args);

    CheckOpen(library, c);
    // Failures stop at the first failing step, so 0, 1 or 2 handles are expected to be closed.
    bool failed = c.failOpen || c.failConnect || c.failOpenRequest;
    if (failed) {
        FUZZ_CHECK(body.empty() && texts.Untouched(c));
        FUZZ_CHECK(postBytes == c.postBytes.value_or(Bytes{}));
        if (!c.failOpen) {
            CheckConnectAndRequest(library, c);
        }
        CheckCloses(library, c.failOpen ? 0 : c.failConnect ? 1 : 2);
        return 0;
    }
    CheckConnectAndRequest(library, c);
    CheckCloses(library, 3);

    // With extra headers given, the headers sent come back through that text. Without them, they
    // are read from the recorded send call.
    std::string headers =
        c.extraHeaders ? texts.extraHeaders : library.CallsOf<fakes::SendCall>()[0].headers;
    CheckSend(library, c, headers, c.postBytes ? &postBytes : nullptr);
    CheckHeaders(c, headers);

    size_t reads = 0;
    FUZZ_CHECK(body == ExpectedBody(library.bodyChunks, reads));
    FUZZ_CHECK(library.CallsOf<fakes::ReadCall>().size() == reads);
    // A header block that fits, with its zero, in 5000 bytes is expected back cut at a zero byte.
    // A missing or larger block leaves 5000 spaces.
    std::string expectedResponse = library.headerBlock && library.headerBlock->size() < 5000
                                       ? CString(*library.headerBlock)
                                       : std::string(5000, ' ');
    FUZZ_CHECK(!c.wantResponse || texts.response == expectedResponse);

    std::string sent = c.sendCookies.value_or("");
    std::string expectedReceived = CollectReceivedCookies(expectedResponse);
    // Received cookies are merged with the sent ones only when merging is asked for and cookies
    // were sent.
    if (c.args.mergeCookies && c.sendCookies) {
        expectedReceived = MergeCookies(sent, expectedReceived);
    }
    FUZZ_CHECK(!c.wantReceived || texts.received == expectedReceived);
    FUZZ_CHECK(!c.sendCookies || texts.sendCookies == sent);
    return 0;
}
