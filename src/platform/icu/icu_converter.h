#pragma once

#include <string>
#include <string_view>

struct UConverter;

// One ICU converter for a Windows code page, set up the way the platform's code-page calls
// behave: best-fit (fallback) mappings on, one U+FFFD for each byte that forms no character,
// and "?" for each character the code page lacks (a surrogate pair counts as one character).
namespace zorvane::platform {

class IcuConverter {
  public:
    static constexpr char kDefaultCharacter = '?';

    // Code page 936 is ICU's "windows-936-2000", which keeps the platform's best-fit
    // mappings and user-defined areas; other code pages are looked up as "windows-N".
    explicit IcuConverter(int codePage);
    ~IcuConverter();
    IcuConverter(const IcuConverter&) = delete;
    IcuConverter& operator=(const IcuConverter&) = delete;

    // False when ICU does not know the code page.
    bool IsOpen() const { return converter_ != nullptr; }

    // Each call starts from a reset converter, so one converter serves any number of calls
    // on its thread.
    std::u16string ToUtf16(std::string_view bytes);
    std::string FromUtf16(std::u16string_view units);

  private:
    UConverter* converter_ = nullptr;
    bool isChinese_ = false;  // code page 936, whose fallback gaps give the default character
};

}  // namespace zorvane::platform
