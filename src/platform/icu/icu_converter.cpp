/*
 * Wraps one ICU converter whose callbacks write one U+FFFD per unreadable byte and one '?' per
 * unmappable character. The constructor leaves converter_ null on any setup failure, and then both
 * conversion methods return empty. Each method resets the converter and loops, doubling its buffer
 * on U_BUFFER_OVERFLOW_ERROR.
 */
#include "platform/icu/icu_converter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include "platform/code_page_converter.h"
#include "platform/icu/chinese_fallback_gaps.h"
#include "platform/icu/icu_code_page_name.h"
#include "platform/icu/utf16_units.h"

namespace zorvane::platform {
namespace {

// Other reasons, such as reset, close or clone, pass through untouched.
bool IsConversionError(UConverterCallbackReason reason) {
    return reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR;
}

// Writes one U+FFFD for every byte ICU hands over as not forming a character.
void ReplaceEachByte(const void*, UConverterToUnicodeArgs* args, const char*, int32_t length,
                     UConverterCallbackReason reason, UErrorCode* error) {
    if (!IsConversionError(reason)) {
        return;
    }
    // One write for all of them: a write that fills the output parks the rest in the
    // converter, and a second write would then be refused.
    std::u16string replacements(static_cast<size_t>(length), kReplacementCharacter);
    *error = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, reinterpret_cast<const UChar*>(replacements.data()), length, 0,
                          error);
}

// Writes a single '?' per call whatever the length, so a surrogate pair still gives one byte.
void WriteDefaultCharacter(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                           UChar32, UConverterCallbackReason reason, UErrorCode* error) {
    if (!IsConversionError(reason)) {
        return;
    }
    *error = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, &IcuConverter::kDefaultCharacter, 1, 0, error);
}

}  // namespace

IcuConverter::IcuConverter(int codePage) {
    std::string name = IcuCodePageName(codePage);
    // Numbers of zero or below give no name and leave the converter closed.
    if (name.empty()) {
        return;
    }
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.c_str(), &error);
    if (U_FAILURE(error)) {
        return;
    }
    ucnv_setFallback(converter, true);
    ucnv_setToUCallBack(converter, ReplaceEachByte, nullptr, nullptr, nullptr, &error);
    ucnv_setFromUCallBack(converter, WriteDefaultCharacter, nullptr, nullptr, nullptr, &error);
    // A failure to set either callback closes the converter, so no half-configured converter is
    // kept.
    if (U_FAILURE(error)) {
        ucnv_close(converter);
        return;
    }
    converter_ = converter;
    isChinese_ = codePage == kAnsiCodePage || codePage == kChineseCodePage;
}

IcuConverter::~IcuConverter() {
    if (converter_ != nullptr) {
        ucnv_close(converter_);
    }
}

std::u16string IcuConverter::ToUtf16(std::string_view bytes) {
    if (converter_ == nullptr) {
        return {};
    }
    ucnv_resetToUnicode(converter_);
    // Starting size only; the loop grows it when it is short.
    std::u16string units(bytes.size() + 16, u'\0');
    const char* source = bytes.data();
    const char* sourceEnd = source + bytes.size();
    size_t written = 0;
    // Each pass resumes from where the last one stopped: source has already advanced and written
    // counts the units so far. For example, 100 bytes start with 116 units, and on overflow the
    // buffer doubles to 232 and the next pass continues.
    for (;;) {
        UChar* target = reinterpret_cast<UChar*>(units.data()) + written;
        UChar* targetStart = target;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(converter_, &target, reinterpret_cast<UChar*>(units.data()) + units.size(),
                       &source, sourceEnd, nullptr, true, &error);
        written += static_cast<size_t>(target - targetStart);
        // Any other outcome, failure included, ends the loop and keeps what was written.
        if (error != U_BUFFER_OVERFLOW_ERROR) {
            break;
        }
        units.resize(units.size() * 2);
    }
    units.resize(written);
    return units;
}

std::string IcuConverter::FromUtf16(std::u16string_view units) {
    if (converter_ == nullptr) {
        return {};
    }
    // Declared out here because units may view it during the conversion. An empty result means
    // there was no gap, so units is left as it was.
    std::u16string withoutGaps;
    if (isChinese_) {
        withoutGaps = WithoutChineseFallbackGaps(units, u'?');
        if (!withoutGaps.empty()) {
            units = withoutGaps;
        }
    }
    ucnv_resetFromUnicode(converter_);
    // Starts at two bytes per unit plus 16 spare; the loop below grows it when needed.
    std::string bytes(units.size() * 2 + 16, '\0');
    const UChar* source = reinterpret_cast<const UChar*>(units.data());
    const UChar* sourceEnd = source + units.size();
    size_t written = 0;
    for (;;) {
        char* target = bytes.data() + written;
        char* targetStart = target;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_fromUnicode(converter_, &target, bytes.data() + bytes.size(), &source, sourceEnd,
                         nullptr, true, &error);
        written += static_cast<size_t>(target - targetStart);
        if (error != U_BUFFER_OVERFLOW_ERROR) {
            break;
        }
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(written);
    return bytes;
}

}  // namespace zorvane::platform
