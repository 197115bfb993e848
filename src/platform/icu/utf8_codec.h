#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16 and back, written out here because the replacement rules must be exactly
// one U+FFFD per malformed byte, which no library converter gives.
namespace zorvane::platform {

// A byte that starts no well-formed sequence becomes U+FFFD and reading goes on with the
// next byte. Zero bytes are ordinary characters.
std::u16string Utf8ToUtf16(std::string_view bytes);

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace zorvane::platform
