/*
 * Builds, once per process, a table from every UTF-16 unit to its code page 936 bytes by running
 * all units except surrogates through a single ICU conversion with fallbacks on and unmappable
 * units skipped. Get hands out one static instance, which C++ builds only once even when threads
 * call it at the same time. The constructor then reads the converter's offsets back into the table
 * and finally forces the fallback gaps to the default character.
 */
#include "platform/icu/chinese_encode_table.h"

#include <unicode/ucnv.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/code_page_converter.h"
#include "platform/icu/chinese_fallback_gaps.h"
#include "platform/icu/icu_code_page_name.h"
#include "platform/icu/icu_converter.h"
#include "platform/icu/utf16_units.h"

namespace zorvane::platform {

const ChineseEncodeTable& ChineseEncodeTable::Get() {
    static const ChineseEncodeTable table;
    return table;
}

// All units go through the converter in one call; the offsets say which unit gave which
// bytes. Units the converter skips keep the default character.
ChineseEncodeTable::ChineseEncodeTable() {
    // Only units the converter writes overwrite this, so surrogates and skipped units stay at the
    // default character.
    entries_.fill(static_cast<std::uint16_t>(IcuConverter::kDefaultCharacter));
    std::u16string units;
    for (char32_t u = 0; u < 0x10000; ++u) {
        if (!IsSurrogate(static_cast<char16_t>(u))) {
            units += static_cast<char16_t>(u);
        }
    }
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(
        ucnv_open(IcuCodePageName(kChineseCodePage).c_str(), &error), &ucnv_close);
    ucnv_setFallback(converter.get(), true);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr,
                          &error);
    // Four bytes per unit leaves the one call room to spare. If the call fails anyway, the table
    // stays all default characters.
    std::string bytes(units.size() * 4, '\0');
    std::vector<int32_t> offsets(bytes.size());
    char* target = bytes.data();
    const UChar* source = reinterpret_cast<const UChar*>(units.data());
    ucnv_fromUnicode(converter.get(), &target, bytes.data() + bytes.size(), &source,
                     source + units.size(), offsets.data(), true, &error);
    if (U_FAILURE(error)) {
        return;
    }
    const size_t written = static_cast<size_t>(target - bytes.data());
    // Consecutive bytes with the same offset came from one unit. For example, offsets 5, 5 give a
    // two-byte entry for units[5].
    for (size_t j = 0; j < written;) {
        size_t end = j + 1;
        while (end < written && offsets[end] == offsets[j]) {
            ++end;
        }
        auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
        char16_t unit = units[static_cast<size_t>(offsets[j])];
        if (end - j == 1) {
            entries_[unit] = byte(j);
        } else if (end - j == 2 && byte(j) != 0) {
            entries_[unit] = static_cast<std::uint16_t>(byte(j) << 8 | byte(j + 1));
        }
        j = end;
    }
    // Runs after the converter's pass, undoing the control bytes it wrote for these units.
    for (char16_t gap : kChineseFallbackGaps) {
        entries_[gap] = static_cast<std::uint16_t>(IcuConverter::kDefaultCharacter);
    }
}

}  // namespace zorvane::platform
