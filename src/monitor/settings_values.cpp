/*
 * Checks one setting's text and applies it to the record, with helpers for URL, port, contact
 * number, flag and keyword values, and for quoting values in messages and testing UTF-8.
 * ApplySetting dispatches on the key. Each branch checks the whole value first and writes the
 * field only on success, so a rejected value leaves the record unchanged. URLs keep their text
 * apart from a lower-cased scheme, and keywords are stored converted to code page 936.
 */
#include "monitor/settings_values.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "text/code_pages.h"

namespace zorvane {
namespace {

constexpr size_t kShownValueBytes = 60;
constexpr size_t kMaxUinDigits = 15;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllOf(std::string_view text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}

bool IsHostNameChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
           c == '_';
}

bool IsAddressChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

bool IsVisibleAscii(char c) {
    return c > 0x20 && c < 0x7F;
}

// Allowing at most five digits keeps stoul in range, and the all-digits check keeps it from
// throwing; the port must be 1 to 65535, so "0" and "65536" are refused.
bool ValidPort(std::string_view port) {
    if (port.empty() || port.size() > 5 || !AllOf(port, IsDigit)) {
        return false;
    }
    return std::stoul(std::string(port)) <= 65535 && std::stoul(std::string(port)) > 0;
}

// host[:port], the host a name, an IPv4 address or a bracketed IPv6 address.
bool ValidAuthority(std::string_view authority) {
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    // A bracketed host ends at the first ']' and may be followed only by ':' and a port:
    // "[::1]:8080" gives host "::1" and port "8080", while "[::1]x" fails.
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            return false;
        }
        hasPort = !after.empty();
        port = hasPort ? after.substr(1) : after;
        if (host.empty() || !AllOf(host, IsAddressChar)) {
            return false;
        }
    } else {
        // Otherwise the first ':' splits the host from the port, so "host:80:90" leaves the port
        // "80:90", which is not all digits and fails.
        size_t colon = authority.find(':');
        hasPort = colon != std::string_view::npos;
        if (hasPort) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        if (host.empty() || !AllOf(host, IsHostNameChar)) {
            return false;
        }
    }
    return !hasPort || ValidPort(port);
}

// The prefix must be given in lower case; only the text's letters are folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
           });
}

// What is wrong with an http(s) URL, or nothing. With siteOnly, only scheme and host[:port].
std::optional<std::string> UrlProblem(std::string_view value, bool siteOnly) {
    if (value.empty()) {
        return std::string("is empty");
    }
    if (!AllOf(value, IsVisibleAscii)) {
        return "may hold only visible ASCII characters, not " + QuotedValue(value);
    }
    size_t schemeEnd = StartsWithNoCase(value, "http://")    ? 7
                       : StartsWithNoCase(value, "https://") ? 8
                                                             : 0;
    if (schemeEnd == 0) {
        return QuotedValue(value) + " does not start with http:// or https://";
    }
    std::string_view rest = value.substr(schemeEnd);
    // The authority runs up to the first '/', '?' or '#', or to the end.
    size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    if (!ValidAuthority(rest.substr(0, authorityEnd))) {
        return QuotedValue(value) + " has no valid host[:port]";
    }
    if (siteOnly && authorityEnd != rest.size()) {
        return QuotedValue(value) + " has a path, query or fragment; give only scheme and host";
    }
    return std::nullopt;
}

// The scheme in lower case, the rest as given.
std::string WithLowerScheme(std::string_view url) {
    std::string result(url);
    for (size_t i = 0; i < result.size() && result[i] != ':'; ++i) {
        if (result[i] >= 'A' && result[i] <= 'Z') {
            result[i] = static_cast<char>(result[i] - 'A' + 'a');
        }
    }
    return result;
}

// Blanks around a keyword: ASCII space, tab and the full-width space (UTF-8 E3 80 80).
std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kWideSpace = "\xE3\x80\x80";
    // The loop repeats until neither end changes, so any mix of the three blanks at either end is
    // removed.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1), trimmed = true;
        } else if (text.substr(0, 3) == kWideSpace) {
            text.remove_prefix(3), trimmed = true;
        }
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1), trimmed = true;
        } else if (text.size() >= 3 && text.substr(text.size() - 3) == kWideSpace) {
            text.remove_suffix(3), trimmed = true;
        }
    }
    return text;
}

std::optional<std::string> ApplyKeywords(Settings& settings, std::string_view value) {
    if (!IsUtf8(value)) {
        return QuotedValue(value) + " is not UTF-8 text";
    }
    std::vector<std::string> keywords;
    // Splits on ';' and includes the last piece; empty pieces are skipped, so "a;;b" gives two
    // keywords and an empty value gives none.
    for (size_t start = 0; start <= value.size();) {
        size_t end = std::min(value.find(';', start), value.size());
        std::string_view keyword = TrimBlanks(value.substr(start, end - start));
        start = end + 1;
        if (keyword.empty()) {
            continue;
        }
        std::string converted = Utf8ToAnsi(keyword);
        // The converter writes "?" for a character code page 936 lacks: such a keyword
        // would match something else than the user wrote.
        if (std::count(converted.begin(), converted.end(), '?') !=
            std::count(keyword.begin(), keyword.end(), '?')) {
            return QuotedValue(keyword) + " holds a character that the tips' code page lacks";
        }
        keywords.push_back(std::move(converted));
    }
    // The whole list is replaced only once every keyword is valid, so a later alert-keywords value
    // supersedes an earlier one and a rejected value changes nothing.
    settings.alertKeywords = std::move(keywords);
    return std::nullopt;
}

std::optional<std::string> ApplyUrl(std::string& field, std::string_view value, bool siteOnly) {
    if (std::optional<std::string> problem = UrlProblem(value, siteOnly)) {
        return problem;
    }
    field = WithLowerScheme(value);
    return std::nullopt;
}

}  // namespace

bool IsSettingKey(std::string_view key) {
    constexpr std::array kKeys = {kTipsSiteKey,     kVersionNoteUrlKey, kMakerSiteKey,
                                  kContactUinKey,   kTimeSourceKey,     kNotifyKey,
                                  kAlertKeywordsKey};
    // An exact, case-sensitive match against the seven keys.
    return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

std::optional<std::string> ApplySetting(Settings& settings, std::string_view key,
                                        std::string_view value) {
    if (key == kTipsSiteKey) {
        return ApplyUrl(settings.tipsSite, value, true);
    }
    if (key == kVersionNoteUrlKey) {
        return ApplyUrl(settings.versionNoteUrl, value, false);
    }
    if (key == kMakerSiteKey) {
        return ApplyUrl(settings.makerSite, value, false);
    }
    if (key == kTimeSourceKey) {
        return ApplyUrl(settings.timeSource, value, false);
    }
    if (key == kContactUinKey) {
        // Leading zeros are accepted; only the length and the digits are checked.
        if (value.empty() || value.size() > kMaxUinDigits || !AllOf(value, IsDigit)) {
            return QuotedValue(value) + " is not 1 to 15 decimal digits";
        }
        settings.contactUin = value;
        return std::nullopt;
    }
    if (key == kNotifyKey) {
        // Only lower-case "true" or "false" is accepted.
        if (value != "true" && value != "false") {
            return QuotedValue(value) + " is neither true nor false";
        }
        settings.notify = value == "true";
        return std::nullopt;
    }
    if (key == kAlertKeywordsKey) {
        return ApplyKeywords(settings, value);
    }
    // ParseSettingsFile filters out unknown file keys before this point, so keys from files do not
    // reach this line.
    return "is not a setting";
}

std::string QuotedValue(std::string_view value) {
    std::string quoted = "\"";
    // The cut counts bytes, and bytes from 0x80 up are copied unchanged. A tab is shown as \x09,
    // and a 61-byte value shows 60 bytes and then "..." before the closing quote.
    for (size_t i = 0; i < value.size() && i < kShownValueBytes; ++i) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '"') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    if (value.size() > kShownValueBytes) {
        quoted += "...";
    }
    return quoted + "\"";
}

bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length; continuation bytes 0x80 to 0xBF and bytes from 0xF8 up
        // give 0 and fail.
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three and
        // 0x07 for four.
        unsigned int code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        constexpr std::array<unsigned int, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
        // This rejects overlong forms, such as C0 80, which decodes to 0, below 0x80 for two
        // bytes. It also rejects surrogates and values above 0x10FFFF, such as F4 90 80 80.
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace zorvane
