/*
 * Fuzzes HeaderName with one arbitrary line, checking it against the text before the first ":" and
 * against a line rebuilt from the name and HeaderValue.
 */
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "net/inet/headers.h"
#include "net/object/header_name.h"
#include "text/text_search.h"

// Input: one header line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvane;
    std::string line(reinterpret_cast<const char*>(data), size);
    std::string name = HeaderName(line);
    int colon = FindText(line, ":");
    if (colon == -1) {
        FUZZ_CHECK(name.empty());
        return 0;
    }
    // The trimmed text before the first ":", which it therefore never holds.
    std::string before = line.substr(0, static_cast<size_t>(colon) - 1);
    // FindText's result is taken as a 1-based position, so colon - 1 bytes are the ones before the
    // ":".
    FUZZ_CHECK(name == TrimSpaces(before));
    FUZZ_CHECK(before.find(name) != std::string::npos);
    FUZZ_CHECK(FindText(name, ":") == -1);
    // A line rebuilt from the name and the value must give the same name again.
    FUZZ_CHECK(HeaderName(name + ":" + HeaderValue(line)) == name);
    return 0;
}
