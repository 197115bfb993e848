/*
 * Character checks and cleanup applied to host names, verbs, paths and agent strings before they
 * go into a request line or a header.
 */
#include "platform/curl/request_line_checks.h"

#include <algorithm>

namespace zorvane::platform {
namespace {

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

}  // namespace

bool IsHostName(std::string_view host) {
    return !host.empty() && std::all_of(host.begin(), host.end(), IsHostCharacter);
}

bool IsVerb(std::string_view verb) {
    return !verb.empty() && std::all_of(verb.begin(), verb.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    });
}

std::string EncodePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // A path without a leading slash gets one, so "a b" becomes "/a%20b".
    std::string result = path.starts_with('/') ? "" : "/";
    for (char c : path) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            result += '%';
            // Each such byte becomes three characters, high nibble first: a tab (0x09) becomes
            // "%09". '%' itself is never encoded, so a path that is already encoded passes through
            // unchanged.
            result += kHex[byte >> 4];
            result += kHex[byte & 15];
        } else {
            result += c;
        }
    }
    return result;
}

std::string CleanAgent(const std::string& agent) {
    // When there is no line break, find_first_of returns npos, and substr with that length keeps
    // the whole string.
    return agent.substr(0, agent.find_first_of("\r\n"));
}

}  // namespace zorvane::platform
