#include "platform/code_page_converter.h"

#include "platform/icu/icu_converter.h"
#include "platform/icu/utf8_codec.h"

namespace zorvane::platform {
namespace {

bool IsChinese(int codePage) {
    return codePage == kAnsiCodePage || codePage == kChineseCodePage;
}

// Opening a converter costs far more than a short conversion, so each thread keeps one for
// the code page the program uses all the time.
IcuConverter& ChineseConverter() {
    thread_local IcuConverter converter(kChineseCodePage);
    return converter;
}

}  // namespace

std::optional<std::u16string> MultiByteToUtf16(std::string_view bytes, int codePage) {
    if (codePage == kUtf8CodePage) {
        return Utf8ToUtf16(bytes);
    }
    if (IsChinese(codePage)) {
        return ChineseConverter().ToUtf16(bytes);
    }
    IcuConverter converter(codePage);
    if (!converter.IsOpen()) {
        return std::nullopt;
    }
    return converter.ToUtf16(bytes);
}

std::optional<std::string> Utf16ToMultiByte(std::u16string_view units, int codePage) {
    if (codePage == kUtf8CodePage) {
        return Utf16ToUtf8(units);
    }
    if (IsChinese(codePage)) {
        return ChineseConverter().FromUtf16(units);
    }
    IcuConverter converter(codePage);
    if (!converter.IsOpen()) {
        return std::nullopt;
    }
    return converter.FromUtf16(units);
}

}  // namespace zorvane::platform
