/*
 * Maps a verb index to its text. Out-of-range indexes are clamped to 0 first, so MethodVerb never
 * reads outside the eight-entry table and falls back to GET.
 */
#include "net/inet/method_index.h"

#include <array>
#include <string_view>

namespace zorvane {
namespace {

constexpr std::array<std::string_view, 8> kVerbs = {"GET",     "POST",   "HEAD",  "PUT",
                                                    "OPTIONS", "DELETE", "TRACE", "CONNECT"};

}  // namespace

int ClampMethodIndex(int method) {
    return (method < 0 || method >= static_cast<int>(kVerbs.size())) ? 0 : method;
}

std::string MethodVerb(int method) {
    return std::string(kVerbs[ClampMethodIndex(method)]);
}

}  // namespace zorvane
