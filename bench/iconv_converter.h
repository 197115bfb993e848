#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace zorvane::bench {

// One iconv descriptor from UTF-8 or UTF-16LE to another encoding, kept open across calls.
// A character that cannot be converted (malformed, or missing in the target) becomes "?",
// as in the program's conversions.
class IconvConverter {
  public:
    IconvConverter(const char* to, const char* from);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // The whole input converted; `reserve` is the first guess of the output's size.
    std::string Convert(std::string_view in, size_t reserve);

  private:
    size_t CharacterLength(const char* in, size_t left) const;
    void AppendReplacement(std::string& out, size_t& used) const;

    iconv_t cd;
    bool fromUtf8;
    bool toUtf16;
};

}  // namespace zorvane::bench
