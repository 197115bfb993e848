#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "net/inet/headers.h"
#include "text/text_search.h"

// Input: request header text, lines separated by CR LF.
namespace {

using namespace zorvane;

bool StartsCharacter(std::string_view text, size_t position) {
    size_t at = 0;
    while (at < position) {
        at += static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1;
    }
    return at == position;
}

void CheckNormalized(const std::string& text) {
    std::string normalized = NormalizeHeaderNames(text);
    FUZZ_CHECK(normalized.size() <= text.size());
    // No line break after the last line (a CR LF held by a double-byte character is text).
    FUZZ_CHECK(!normalized.ends_with("\r\n") ||
               !StartsCharacter(normalized, normalized.size() - 2));
    FUZZ_CHECK(NormalizeHeaderNames(normalized) == normalized);
    // Only letters change, and only to upper case; every line kept has its ":".
    FUZZ_CHECK(EqualsIgnoreCase(ToLowerAscii(normalized), normalized));
    for (const std::string& line : SplitText(normalized, "\r\n")) {
        FUZZ_CHECK(FindText(line, ":") != -1);
    }
}

void CheckValueAndCapital(const std::string& text) {
    std::string value = HeaderValue(text);
    FUZZ_CHECK(value.size() <= text.size());
    FUZZ_CHECK(TrimSpaces(value) == value);
    FUZZ_CHECK(FindText(text, ":") != -1 || value.empty());

    std::string capital = CapitalizeFirst(text);
    FUZZ_CHECK(capital.size() == text.size());
    FUZZ_CHECK(text.empty() || capital.substr(1) == text.substr(1));
    FUZZ_CHECK(CapitalizeFirst(capital) == capital);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CheckNormalized(text);
    CheckValueAndCapital(text);
    return 0;
}
