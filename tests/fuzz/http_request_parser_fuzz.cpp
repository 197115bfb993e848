/*
 * Fuzzes the request head parser and the keep-alive decision: the input is split into a response
 * head and the client's bytes, and the bytes are parsed once. A complete head is parsed again from
 * its own prefix and from one byte less, which shows the reported boundary is exact. A head that
 * is not complete must report zero lengths. An incomplete one can only come from a buffer no
 * longer than kMaxHeadBytes. Keep-alive is allowed only for HTTP/1.1. The header helpers run on
 * each parsed line only to reach crashes, and their results are ignored.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "demo-site/http_request_parser.h"
#include "fuzz_check.h"
#include "fuzz_fields.h"

// Input: a response head (ended by a zero byte) for the keep-alive decision, then the bytes
// a client sent, which start with the request line.
namespace {

using namespace zorvane::demo;

void CheckComplete(std::string_view buffer, const ParsedHead& head) {
    const RecordedRequest& request = head.request;
    FUZZ_CHECK(head.headLength > 0 && head.headLength <= buffer.size());
    FUZZ_CHECK(head.headLength <= kMaxHeadBytes && head.contentLength <= kMaxBodyBytes);
    FUZZ_CHECK(request.requestLine ==
               request.method + " " + request.target + " " + request.version);
    FUZZ_CHECK(buffer.starts_with(request.requestLine));
    FUZZ_CHECK(request.version.size() == 8 && request.version.starts_with("HTTP/"));
    // The head alone parses the same, and no shorter prefix holds a whole head.
    ParsedHead alone = ParseRequestHead(buffer.substr(0, head.headLength));
    FUZZ_CHECK(alone.status == HeadStatus::kComplete && alone.headLength == head.headLength);
    FUZZ_CHECK(alone.request.headerLines == request.headerLines);
    // headLength is at least 1 here, so this prefix is never negative. Dropping the head's last
    // byte must leave it unfinished.
    ParsedHead shorter = ParseRequestHead(buffer.substr(0, head.headLength - 1));
    FUZZ_CHECK(shorter.status == HeadStatus::kIncomplete);
    if (WantsContinue(head)) {
        FUZZ_CHECK(request.version == "HTTP/1.1" && head.contentLength > 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvane::fuzz::FuzzFields fields(data, size);
    std::string response = fields.Text();
    std::string buffer = fields.Rest();
    ParsedHead head = ParseRequestHead(buffer);
    if (head.status == HeadStatus::kComplete) {
        CheckComplete(buffer, head);
    } else {
        FUZZ_CHECK(head.headLength == 0 && head.contentLength == 0);
    }
    if (head.status == HeadStatus::kIncomplete) {
        FUZZ_CHECK(buffer.size() <= kMaxHeadBytes);
    }
    bool keepsAlive = KeepsAliveAfter(head.request, response);
    FUZZ_CHECK(!keepsAlive || head.request.version == "HTTP/1.1");
    for (const std::string& line : head.request.headerLines) {
        HasToken(line, "close");
        HeaderValue(head.request.headerLines, line.substr(0, line.find(':')));
    }
    return 0;
}
