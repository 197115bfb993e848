/*
 * Parses HTTP/1.x request heads from a growing buffer. ParseRequestHead finds the blank line that
 * ends the head, splits it into lines, checks the request line and every header line and takes the
 * body size from Content-Length. It returns kIncomplete while more bytes could still complete the
 * head, kBad once the head is malformed or over a limit, and kComplete with head and body sizes
 * otherwise. HeaderValue, HasToken, WantsContinue and KeepsAliveAfter answer questions on lines
 * already split.
 */
#include "demo-site/http_request_parser.h"

#include <algorithm>
#include <cctype>

namespace zorvane::demo {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// End of the head (just past its blank line), accepting bare LF line ends too.
std::optional<size_t> FindHeadEnd(std::string_view buffer) {
    // An LF followed by LF or by CR LF is the blank line: in "GET / HTTP/1.1\r\n\r\n" the first LF
    // is at 15 and CR LF follows at 16, giving an end of 18.
    for (size_t i = buffer.find('\n'); i != std::string_view::npos; i = buffer.find('\n', i + 1)) {
        if (buffer.substr(i + 1, 1) == "\n") {
            return i + 2;
        }
        if (buffer.substr(i + 1, 2) == "\r\n") {
            return i + 3;
        }
    }
    return std::nullopt;
}

std::vector<std::string> SplitLines(std::string_view head) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Text after the last LF is dropped; a head that ends in its blank line yields that empty line
    // as the last entry.
    for (size_t end = head.find('\n'); end != std::string_view::npos;
         end = head.find('\n', start)) {
        std::string_view line = head.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool ParseRequestLine(const std::string& line, RecordedRequest& request) {
    const size_t first = line.find(' ');
    // Exactly two spaces are required: "GET  / HTTP/1.1" with a doubled space finds a third space
    // and fails.
    const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos) {
        return false;
    }
    request.requestLine = line;
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, second - first - 1);
    request.version = line.substr(second + 1);
    const std::string& v = request.version;
    // "HTTP/", a digit, a dot and a digit, eight characters in all, as in "HTTP/1.1".
    const bool versionOk = v.size() == 8 && v.compare(0, 5, "HTTP/") == 0 &&
                           std::isdigit(static_cast<unsigned char>(v[5])) && v[6] == '.' &&
                           std::isdigit(static_cast<unsigned char>(v[7]));
    return versionOk && !request.method.empty() && !request.target.empty() &&
           std::all_of(request.method.begin(), request.method.end(), IsTokenChar);
}

bool IsHeaderLine(const std::string& line) {
    const size_t colon = line.find(':');
    // The name before the colon must be non-empty token characters, so a line without a colon or
    // starting with a space fails.
    return colon != std::string::npos && colon > 0 &&
           std::all_of(line.begin(), line.begin() + static_cast<long>(colon), IsTokenChar);
}

// Content-Length as a plain decimal within the body limit; every copy must agree.
std::optional<size_t> ContentLength(const std::vector<std::string>& headerLines) {
    std::optional<size_t> length;
    for (const std::string& line : headerLines) {
        const size_t colon = line.find(':');
        if (!EqualsNoCase(std::string_view(line).substr(0, colon), "Content-Length")) {
            continue;
        }
        const std::string_view value = Trim(std::string_view(line).substr(colon + 1));
        // At most nine digits keeps the value under one billion, so stoul cannot overflow and the
        // limit check sees the true number.
        if (value.empty() || value.size() > 9 ||
            value.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        const size_t parsed = std::stoul(std::string(value));
        // Repeated Content-Length lines pass only when they agree; "5" and then "6" make the head
        // bad.
        if (parsed > kMaxBodyBytes || (length && *length != parsed)) {
            return std::nullopt;
        }
        length = parsed;
    }
    // No Content-Length line means a body of zero bytes.
    return length.value_or(0);
}

ParsedHead Bad() {
    ParsedHead head;
    head.status = HeadStatus::kBad;
    return head;
}

}  // namespace

ParsedHead ParseRequestHead(std::string_view buffer) {
    const std::optional<size_t> end = FindHeadEnd(buffer);
    if (!end) {
        // Without a complete head, more than kMaxHeadBytes already received is bad; fewer means
        // wait for more.
        return buffer.size() > kMaxHeadBytes ? Bad() : ParsedHead{};
    }
    if (*end > kMaxHeadBytes) {
        return Bad();
    }
    std::vector<std::string> lines = SplitLines(buffer.substr(0, *end));
    // SplitLines ends with the empty line that closes the head; it is dropped here.
    lines.pop_back();  // the blank line
    ParsedHead head;
    if (lines.empty() || !ParseRequestLine(lines.front(), head.request)) {
        return Bad();
    }
    head.request.headerLines.assign(lines.begin() + 1, lines.end());
    if (!std::all_of(head.request.headerLines.begin(), head.request.headerLines.end(),
                     IsHeaderLine)) {
        return Bad();
    }
    // Chunked request bodies are not supported; refusing them keeps framing unambiguous.
    const std::optional<size_t> length = ContentLength(head.request.headerLines);
    // Any Transfer-Encoding line makes the head bad, whatever its value.
    if (!length || HeaderValue(head.request.headerLines, "Transfer-Encoding")) {
        return Bad();
    }
    head.status = HeadStatus::kComplete;
    head.headLength = *end;
    head.contentLength = *length;
    return head;
}

std::optional<std::string> HeaderValue(const std::vector<std::string>& headerLines,
                                       std::string_view name) {
    for (const std::string& line : headerLines) {
        const size_t colon = line.find(':');
        if (colon != std::string::npos &&
            EqualsNoCase(std::string_view(line).substr(0, colon), name)) {
            return std::string(Trim(std::string_view(line).substr(colon + 1)));
        }
    }
    return std::nullopt;
}

bool HasToken(std::string_view value, std::string_view token) {
    size_t start = 0;
    // The <= lets an empty value or a trailing comma give one last empty item, which matches only
    // an empty token.
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string_view::npos) {
            comma = value.size();
        }
        if (EqualsNoCase(Trim(value.substr(start, comma - start)), token)) {
            return true;
        }
        start = comma + 1;
    }
    return false;
}

bool WantsContinue(const ParsedHead& head) {
    const auto expect = HeaderValue(head.request.headerLines, "Expect");
    // Only an HTTP/1.1 request with a body and an Expect value of exactly 100-continue (case
    // ignored) waits.
    return head.request.version == "HTTP/1.1" && head.contentLength > 0 && expect &&
           EqualsNoCase(*expect, "100-continue");
}

bool KeepsAliveAfter(const RecordedRequest& request, std::string_view response) {
    if (request.version != "HTTP/1.1") {
        return false;
    }
    const auto requestConnection = HeaderValue(request.headerLines, "Connection");
    if (requestConnection && HasToken(*requestConnection, "close")) {
        return false;
    }
    // The response head is read from the returned text itself; text without CR LF CR LF counts as
    // closing.
    const size_t headEnd = response.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) {
        return false;
    }
    // headEnd + 2 keeps the CR LF of the last header line, so SplitLines yields that line too.
    std::vector<std::string> lines = SplitLines(response.substr(0, headEnd + 2));
    lines.erase(lines.begin());  // the status line
    const auto responseConnection = HeaderValue(lines, "Connection");
    // Keep-alive also needs a Content-Length in the response, so the client can tell where the
    // body ends without waiting for the close.
    return HeaderValue(lines, "Content-Length").has_value() &&
           !(responseConnection && HasToken(*responseConnection, "close"));
}

}  // namespace zorvane::demo
